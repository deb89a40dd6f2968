#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

// One row of a result: its values and the names of its columns, shared by
// every row of the result.
class DbRow {
  public:
    DbRow() = default;
    DbRow(std::shared_ptr<const QStringList> columns, QVector<QVariant> values)
        : columns_(std::move(columns)), values_(std::move(values)) {}

    bool isEmpty() const { return values_.isEmpty(); }
    int count() const { return values_.size(); }
    QString fieldName(int i) const { return columns_ ? columns_->value(i) : QString(); }
    // The column's position, names compared without regard to case; -1 when missing.
    int indexOf(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }

    QVariant value(int i) const { return values_.value(i); }
    QVariant value(const QString& name) const { return value(indexOf(name)); }
    bool isNull(int i) const { return i < 0 || i >= values_.size() || values_[i].isNull(); }
    bool isNull(const QString& name) const { return isNull(indexOf(name)); }
    void setValue(int i, const QVariant& v) {
        if (i >= 0 && i < values_.size())
            values_[i] = v;
    }
    void setValue(const QString& name, const QVariant& v) { setValue(indexOf(name), v); }
    // Adds a column (for rows made by hand, in tests and reports).
    void append(const QString& name, const QVariant& v = QVariant());

  private:
    std::shared_ptr<const QStringList> columns_;
    QVector<QVariant> values_;
};

using Rows = QVector<DbRow>;
