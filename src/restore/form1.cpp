/*
 * Shows a small window whose one button starts a restore. The handler reads the database account
 * and builds the copy chooser. With no copies, it lets RestoreDatabase report that there is none;
 * otherwise it restores the copy the user picks. A busy flag blocks closing while this runs, and
 * the window closes itself only after a successful restore.
 */
#include "restore/form1.h"

#include "restore/dearchiwizacja.h"
#include "restore/wyborkopii.h"
#include "shell/busybar.h"

#include <QCloseEvent>
#include <QProgressBar>
#include <QPushButton>

TForm1::TForm1(const QString& programDir, UserDialogs& ui, QWidget* parent)
    : QWidget(parent), programDir_(programDir), ui_(ui) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Dearchiwizacja"));
    setFixedSize(290, 140);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(12);
    setFont(font);

    LMDSpeedButton1 = new QPushButton(QStringLiteral("Dearchiwizuj"), this);
    LMDSpeedButton1->setObjectName(QStringLiteral("LMDSpeedButton1"));
    LMDSpeedButton1->setGeometry(96, 36, 97, 33);
    connect(LMDSpeedButton1, &QPushButton::clicked, this, &TForm1::LMDSpeedButton1Click);

    ProgressBar = NewBusyBar(this, QRect(24, 92, 242, 16));
}

void TForm1::LMDSpeedButton1Click() {
    // busy_ stays set for the whole handler, because the chooser's modal loop and the restore's
    // dialogs let a close request through, and closeEvent ignores such requests meanwhile.
    busy_ = true;
    LMDSpeedButton1->setEnabled(false);
    bool done = false;
    QString accountError;
    const DbAccount account = ReadAccount(programDir_, &accountError);
    TWyborKopii chooser(programDir_, account, this);
    if (!accountError.isEmpty()) {
        ui_.Show(QStringLiteral("Błąd"), accountError, MsgIcon::Exclamation);
    } else if (chooser.Empty()) {
        done = RestoreDatabase(programDir_, ui_, GuardPath); // says there is no copy
    } else if (chooser.exec() == QDialog::Accepted) {
        // The busy bar is visible only while the chosen copy is being restored.
        ProgressBar->show();
        done = RestoreDatabase(programDir_, ui_, GuardPath, chooser.Chosen());
        ProgressBar->hide();
    }
    LMDSpeedButton1->setEnabled(true);
    busy_ = false;
    // After a refusal the window stays, so the restore can be tried again
    // once Orva is closed.
    if (done)
        close();
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (busy_)
        event->ignore();
    else
        QWidget::closeEvent(event);
}
