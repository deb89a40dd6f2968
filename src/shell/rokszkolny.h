#pragma once
#include "shell/form.h"

class QComboBox;

// Chooses the school year of the yearly summary among those the ledger has.
class TRokSzkolny : public TForm {
    Q_OBJECT
  public:
    explicit TRokSzkolny(QWidget* parent = nullptr);

    QComboBox* ComboRok = nullptr;
    QPushButton* PokazBut = nullptr;
    QPushButton* ZamknijBut = nullptr;

    // Offers the school years beginning in the given years, with `chosen`
    // selected when offered (the last one otherwise).
    void Offer(const QVector<int>& firstYears, int chosen);
    // The year the chosen school year begins in.
    int ChosenYear() const;

  public slots:
    void PokazButClick();
    void ZamknijButClick();
};
