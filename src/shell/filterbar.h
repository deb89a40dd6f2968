#pragma once
#include "shell/registermodel.h"

#include <QHash>
#include <QWidget>

class QComboBox;
class QLineEdit;

// A category to choose in the filter: revenue or cost, and its key.
struct CategoryChoice {
    bool revenue = true;
    int id = 0;
    QString name;
};

// The bar above the register that narrows it down: words to look for, and
// choices of period, cash report, kind of document and category.
class TFilterBar : public QWidget {
    Q_OBJECT
  public:
    explicit TFilterBar(QWidget* parent = nullptr);

    QLineEdit* EdSzukaj = nullptr;
    QComboBox* ComboOkres = nullptr;
    QComboBox* ComboRk = nullptr;
    QComboBox* ComboRodzaj = nullptr;
    QComboBox* ComboKategoria = nullptr;

    // Offers the periods, cash reports and categories given; what is chosen
    // stays chosen while it is still offered.
    void FillChoices(const QVector<QPair<int, QDate>>& periods, const QVector<int>& cashReports,
                     const QVector<CategoryChoice>& categories);
    // The filter as chosen, without the category's documents.
    RegisterFilter Filter() const;
    // The chosen category; id 0 when none.
    CategoryChoice Category() const;
    // Everything back to "all", without a Changed signal.
    void Clear();

  signals:
    void Changed();

  private:
    QComboBox* AddCombo(const char* name, const QString& label, int width);
    void Refill(QComboBox* combo, const QVector<QPair<QString, QVariant>>& items);

    QHash<QComboBox*, QVector<QPair<QString, QVariant>>> offered_;
};
