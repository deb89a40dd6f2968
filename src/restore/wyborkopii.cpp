/*
 * Builds a modal list of backup copies and keeps one ChosenCopy per row in copies_, in the same
 * order as the tree's top-level items, so a row index picks its copy. Document counts start as an
 * ellipsis and are filled in after the dialog is shown, one row per zero-delay timer tick, by
 * restoring each copy into the temporary folder. counted_ is the next row to read and is shared by
 * that timer chain and CountAll.
 */
#include "restore/wyborkopii.h"

#include "data/copies.h"

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

TWyborKopii::TWyborKopii(const QString& programDir, const DbAccount& account, QWidget* parent)
    : QDialog(parent), programDir_(programDir), account_(account) {
    setObjectName(QStringLiteral("WyborKopii"));
    setWindowTitle(QStringLiteral("Wybór kopii"));
    setFixedSize(480, 320);

    Label1 = new QLabel(QStringLiteral("Wybierz kopię danych do odtworzenia:"), this);
    Label1->setGeometry(12, 10, 456, 20);
    ListaKopii = new QTreeWidget(this);
    ListaKopii->setObjectName(QStringLiteral("ListaKopii"));
    ListaKopii->setGeometry(12, 34, 456, 228);
    ListaKopii->setRootIsDecorated(false);
    ListaKopii->setHeaderLabels(
        {QStringLiteral("Kopia"), QStringLiteral("Data wykonania"), QStringLiteral("Dokumentów")});
    ListaKopii->header()->resizeSection(0, 200);
    ListaKopii->header()->resizeSection(1, 130);

    DearchiwizujBut = new QPushButton(QStringLiteral("Dearchiwizuj"), this);
    DearchiwizujBut->setObjectName(QStringLiteral("DearchiwizujBut"));
    DearchiwizujBut->setGeometry(260, 274, 100, 34);
    AnulujBut = new QPushButton(QStringLiteral("Anuluj"), this);
    AnulujBut->setObjectName(QStringLiteral("AnulujBut"));
    AnulujBut->setGeometry(368, 274, 100, 34);
    connect(DearchiwizujBut, &QPushButton::clicked, this, &TWyborKopii::DearchiwizujButClick);
    connect(AnulujBut, &QPushButton::clicked, this, &TWyborKopii::AnulujButClick);
    connect(ListaKopii, &QTreeWidget::itemDoubleClicked, this,
            &TWyborKopii::DearchiwizujButClick);

    for (const Copies::Copy& c : Copies::List(programDir)) {
        // Each copy is appended in step with its tree item, and Chosen and CountRow rely on the
        // two staying aligned.
        copies_.append({c.path, c.made, -1});
        auto* item = new QTreeWidgetItem(
            ListaKopii, {QFileInfo(c.path).fileName(),
                         c.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")), QStringLiteral("…")});
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    if (ListaKopii->topLevelItemCount() > 0)
        ListaKopii->setCurrentItem(ListaKopii->topLevelItem(0));
    // With no copies the accept button stays disabled.
    DearchiwizujBut->setEnabled(!copies_.isEmpty());
}

ChosenCopy TWyborKopii::Chosen() const {
    const int row = ListaKopii->indexOfTopLevelItem(ListaKopii->currentItem());
    // With no current item the row is -1 and an empty copy is returned.
    return row >= 0 ? copies_.at(row) : ChosenCopy{};
}

void TWyborKopii::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Queued with zero delay, so counting starts only after the dialog has been drawn.
    QTimer::singleShot(0, this, &TWyborKopii::CountNext);
}

void TWyborKopii::CountRow(int row) {
    const LedgerFigures f = FiguresOfCopy(copies_[row].path, QDir::tempPath(), account_);
    // A copy that cannot be read gets -1, which the restore question then leaves out, and its row
    // is marked as damaged with the reason in its tooltip.
    copies_[row].documents = f.Ok() ? f.Documents() : -1;
    QTreeWidgetItem* item = ListaKopii->topLevelItem(row);
    item->setText(2, f.Ok() ? QString::number(f.Documents()) : QStringLiteral("uszkodzona"));
    if (!f.Ok())
        item->setToolTip(2, f.error);
}

// One copy at a time, so the list stays usable between them.
void TWyborKopii::CountNext() {
    // Stops once the dialog is hidden, for example accepted or cancelled. counted_ keeps its
    // place, so a later show or CountAll resumes from the next row.
    if (!isVisible() || counted_ >= copies_.size())
        return;
    CountRow(counted_++);
    QTimer::singleShot(0, this, &TWyborKopii::CountNext);
}

void TWyborKopii::CountAll() {
    while (counted_ < copies_.size())
        CountRow(counted_++);
}

void TWyborKopii::DearchiwizujButClick() {
    // The button and a double-click both land here, and without a current item nothing happens.
    if (ListaKopii->currentItem())
        accept();
}

void TWyborKopii::AnulujButClick() { reject(); }
