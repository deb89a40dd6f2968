/*
 * A dialog that offers school years in a combo box, each item carrying the year it begins in as
 * its data. Offer fills the box and picks an entry, ChosenYear reads that data back, and the two
 * buttons end the dialog with accept or reject.
 */
#include "shell/rokszkolny.h"

#include "data/db.h"

#include <QComboBox>
#include <QPushButton>

TRokSzkolny::TRokSzkolny(QWidget* parent)
    : TForm(parent, "RokSzkolny", QStringLiteral("Sprawozdanie roczne"), 300, 130) {
    AddLabel(this, QStringLiteral("Rok szkolny:"), QRect(24, 28, 90, 22));
    ComboRok = new QComboBox(this);
    ComboRok->setObjectName(QStringLiteral("ComboRok"));
    ComboRok->setGeometry(120, 26, 150, 24);
    PokazBut = AddButton(this, "PokazBut", QStringLiteral("Pokaż"), QRect(62, 78, 100, 34));
    ZamknijBut = AddButton(this, "ZamknijBut", QStringLiteral("Zamknij"), QRect(170, 78, 100, 34));
    connect(PokazBut, &QPushButton::clicked, this, &TRokSzkolny::PokazButClick);
    connect(ZamknijBut, &QPushButton::clicked, this, &TRokSzkolny::ZamknijButClick);
}

void TRokSzkolny::Offer(const QVector<int>& firstYears, int chosen) {
    ComboRok->clear();
    for (int year : firstYears)
        ComboRok->addItem(TDB::SchoolYearLabel(9, year), year);
    const int at = ComboRok->findData(chosen);
    // When chosen is not offered, the last entry is picked. When no years are offered at all,
    // count is 0, so the index becomes -1, nothing is selected and ChosenYear returns 0.
    ComboRok->setCurrentIndex(at >= 0 ? at : ComboRok->count() - 1);
}

int TRokSzkolny::ChosenYear() const {
    return ComboRok->currentData().toInt();
}

void TRokSzkolny::PokazButClick() {
    accept();
}

void TRokSzkolny::ZamknijButClick() {
    reject();
}
