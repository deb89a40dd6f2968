#pragma once
#include "data/db.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QSet>
#include <optional>

// Which documents the register shows. An empty filter shows them all.
struct RegisterFilter {
    // Words typed by the user; every word must appear, case and Polish
    // accents ignored, in "Numer nadany", "Opis", the payer or recipient or
    // one of the two category names.
    QString text;
    int okres = 0; // 0: every period
    int nrRk = 0;  // 0: every cash report
    QString kind;  // "KP", "KW", "WB"; empty: every kind
    // The documents with a ledger line in the chosen category; none chosen
    // when empty.
    std::optional<QSet<int>> categoryDocs;

    bool IsEmpty() const;
};

// Figures of the lines shown: their number and the sums of the two amount
// columns, in grosze.
struct RegisterSums {
    int count = 0;
    qint64 in = 0;
    qint64 out = 0;
};

// The register's lines (one per document, as the register query reads
// them), held in memory and shown read-only; with a filter, only the
// matching ones. Rows of the view are the lines shown.
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    using QAbstractTableModel::QAbstractTableModel;
    struct Column {
        const char* field;
        QString title;
        int width;
    };
    static const QVector<Column>& Columns();

    // Takes the whole register.
    void SetRows(Rows rows);
    // Replaces every line of document nrDok and later with rows, the
    // register's lines from nrDok on: what an action changed.
    void ReplaceFrom(int nrDok, Rows rows);
    // Adds the lines that lie before the first one held, from a read of the
    // whole register, and takes the rest of that read where it differs.
    // Returns how many lines were added in front of those shown.
    int CompleteFrom(Rows all);
    // Every line held, shown or not.
    const Rows& AllRows() const { return rows_; }
    // The line shown at row; an empty record outside the rows shown.
    DbRow Line(int row) const;
    // The lowest document number held; 0 when empty.
    int FirstNrDok() const;
    int LastNrDok() const;

    void SetFilter(RegisterFilter filter);
    // The documents of the chosen category as they are numbered after a
    // change, for the lines read next; nothing when no category is chosen.
    void SetCategoryDocs(QSet<int> docs);
    // The row shown of the first line of document nrDok; -1 when not shown.
    int RowOf(int nrDok) const;
    const RegisterFilter& Filter() const { return filter_; }
    bool IsFiltered() const { return !filter_.IsEmpty(); }
    RegisterSums Sums() const;

    // The periods and cash reports present, ascending, each period with the
    // date of its first line.
    QVector<QPair<int, QDate>> Periods() const;
    QVector<int> CashReports() const;

    // The lines shown, as the CSV export writes them: the column titles,
    // then one line per document with dates dd.mm.yyyy and amounts with a
    // decimal comma.
    QVector<QStringList> Table() const;

    // Lower case, Polish letters without their accents ("Łódź" -> "lodz").
    static QString Fold(const QString& text);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  signals:
    // The lines shown or their figures changed.
    void Changed();

  private:
    // What the filter needs of a line, worked out once when it is read.
    struct Key {
        int nrDok = 0;
        int okres = 0;
        int nrRk = 0;
        QString kind;
        QString folded; // the searched fields, folded, separated by '\n'
        qint64 in = 0;
        qint64 out = 0;
    };
    // The fields the model reads, the twelve columns first.
    enum Field {
        Data,
        NrDok,
        RodzajDok,
        Numer,
        NrKw,
        NrRk,
        Opis,
        Przychod,
        Rozchod,
        NazwaK,
        NazwaP,
        PozostaleSr,
        Okres,
        Kto,
        FieldCount
    };
    // Where each field stands in the rows: every batch comes from the
    // register query, so one look-up serves all its rows.
    void LearnLayout(const DbRow& row);
    QVariant Value(const DbRow& row, int field) const { return row.value(at_[field]); }
    Key KeyOf(const DbRow& row) const;
    bool Matches(const Key& key, const QStringList& words) const;
    QStringList Words() const;
    // Appends rows and returns the indices among them that match.
    QVector<int> Append(Rows rows);
    // The first line of document nrDok or later.
    int FirstIndexFrom(int nrDok) const;

    Rows rows_;
    QVector<Key> keys_;
    QVector<int> shown_; // indices into rows_, ascending
    RegisterFilter filter_;
    int at_[FieldCount] = {};
};
