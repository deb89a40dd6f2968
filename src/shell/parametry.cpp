/*
 * Edits the workstation flags held in the PARAMETRY table: two check boxes, one per flag. FormShow
 * fills them from the first row of PARAMETRY. ZapiszButClick writes both flags back and commits.
 * Only after a successful commit does it reopen the register and copy the flags into the main
 * window's AutoKp and ManualRk. The "Ręczne zamykanie RK" box is stored in the AUTORK column.
 */
#include "shell/parametry.h"

#include "data/db.h"
#include "shell/main.h"

#include <QCheckBox>
#include <QPushButton>

TParametry* Parametry = nullptr;

TParametry::TParametry(QWidget* parent)
    : TForm(parent, "Parametry", QStringLiteral("Parametry"), 391, 235) {
    CheckKp = AddCheck(this, "CheckKp", QStringLiteral("Automatyczne nadawanie nr KP"),
                       QRect(32, 40, 330, 22));
    CheckRk =
        AddCheck(this, "CheckRk", QStringLiteral("Ręczne zamykanie RK"), QRect(32, 76, 330, 22));
    ZapiszBut =
        AddFlatButton(this, "ZapiszBut", QStringLiteral("Zapisz"), QRect(167, 176, 100, 34), QStyle::SP_DialogSaveButton);
    ZamknijBut =
        AddFlatButton(this, "ZamknijBut", QStringLiteral("Wyjdź"), QRect(275, 176, 100, 34), QStyle::SP_DialogCloseButton);
    QWidget::setTabOrder(CheckKp, CheckRk);
    QWidget::setTabOrder(CheckRk, ZapiszBut);
    QWidget::setTabOrder(ZapiszBut, ZamknijBut);
    connect(ZapiszBut, &QPushButton::clicked, this, &TParametry::ZapiszButClick);
    connect(ZamknijBut, &QPushButton::clicked, this, &TParametry::ZamknijButClick);
}

void TParametry::FormShow() {
    Rows rows;
    DB->RunAction([&] { rows = DB->Select(QStringLiteral("SELECT * FROM PARAMETRY")); });
    // When PARAMETRY returns no row, value(0) gives a default DbRow, so there are no stored flags
    // to show.
    const DbRow row = rows.value(0);
    CheckKp->setChecked(row.value(QStringLiteral("AUTOKP")).toInt() != 0);
    CheckRk->setChecked(row.value(QStringLiteral("AUTORK")).toInt() != 0);
    CheckKp->setFocus();
}

void TParametry::ZapiszButClick() {
    const int autoKp = CheckKp->isChecked() ? 1 : 0;
    const int manualRk = CheckRk->isChecked() ? 1 : 0;
    bool saved = false;
    DB->RunAction([&] {
        // The UPDATE has no WHERE clause, so it writes the flags into every PARAMETRY row, while
        // FormShow reads only the first.
        DB->Exec(QStringLiteral("UPDATE PARAMETRY\nSET AUTOKP=:AUTOKP,AUTORK=:AUTORK"),
                 {{QStringLiteral("AUTOKP"), autoKp}, {QStringLiteral("AUTORK"), manualRk}});
        saved = DB->CommitWork();
    });
    // What was not stored must not steer this workstation either.
    if (!saved)
        return;
    // Main is checked because the dialog may run without a main window. In that case only the
    // database and the register take the new values.
    ReopenRegister();
    if (Main) {
        Main->AutoKp = autoKp;
        Main->ManualRk = manualRk;
    }
    accept();
}

void TParametry::ZamknijButClick() {
    reject();
}
