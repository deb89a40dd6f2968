/*
 * Creates and frees the program's global document-entry windows for a test, and runs test steps
 * inside modal dialogs. Within starts a zero-delay timer before it runs a command that opens a
 * dialog, so the timer fires inside that dialog's own event loop. SaveThrough is built on Within:
 * it fills the dialog and presses save there. EntryWindows creates the windows over Main when it
 * is constructed and frees them when it is destroyed.
 */
#include "common/entrywindows.h"

#include "documents/addfv.h"
#include "documents/addkp.h"
#include "documents/addwb.h"
#include "documents/szukajf.h"
#include "documents/wyborkto.h"
#include "shell/docview.h"

#include <QApplication>
#include "data/dbrow.h"
#include <QTimer>

void CreateDocumentWindows(QWidget* parent) {
    AddKp = new TAddKp(parent);
    SzukajF = new TSzukajF(parent);
    AddFv = new TAddFv(parent);
    AddWb = new TAddWb(parent);
    WyborKto = new TWyborKto(parent);
}

// The globals are set back to null after deletion, so code that checks them afterwards finds no
// window left.
void DeleteDocumentWindows() {
    delete WyborKto;
    delete AddWb;
    delete AddFv;
    delete SzukajF;
    delete AddKp;
    WyborKto = nullptr;
    AddWb = nullptr;
    AddFv = nullptr;
    SzukajF = nullptr;
    AddKp = nullptr;
}

EntryWindows::EntryWindows(TestDb& t) : window_(t) {
    CreateDocumentWindows(Main);
}

EntryWindows::~EntryWindows() {
    DeleteDocumentWindows();
}

void SelectDocument(int nrdok) {
    DocView->CompleteLoad();
    // Each row whose NRDOK matches becomes current in turn, so if there are duplicates the last
    // match stays selected.
    for (int row = 0; row < DocView->Qglowna->rowCount(); ++row)
        if (DocView->Qglowna->Line(row).value(QStringLiteral("NRDOK")).toInt() == nrdok)
            DocView->SetCurrentRow(row);
}

int SelectedDocument() {
    return DocView->SelectedNrDok();
}

bool Within(const std::function<void()>& command, QDialog* dialog,
            const std::function<void()>& inside) {
    bool shown = false;
    // A timer of this call only: a dialog that never shows leaves nothing
    // behind to fire in a later one.
    QTimer timer;
    timer.setSingleShot(true);
    // When no dialog is given, the lambda takes whichever modal widget is active when it fires.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QDialog* shownDialog =
            dialog ? dialog : qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!shownDialog || !shownDialog->isVisible())
            return;
        shown = true;
        inside();
        if (shownDialog->isVisible()) // closed as "Wyjdź" would, asking nothing
            shownDialog->done(QDialog::Rejected);
    });
    // With a zero delay, the timeout is handled by the first event loop that runs. When command
    // opens a modal dialog, that loop is the dialog's, so the steps run while the dialog shows.
    timer.start(0);
    command();
    return shown;
}

bool SaveThrough(const std::function<void()>& command, TEntryDialog* dialog,
                 const std::function<void()>& fill) {
    bool closedBySave = false;
    const bool shown = Within(command, dialog, [&] {
        fill();
        QMetaObject::invokeMethod(dialog, "ZapiszButClick");
        // A save that closes the dialog makes this true. A save that leaves the dialog open makes
        // it false, and Within then rejects the dialog.
        closedBySave = !dialog->isVisible();
    });
    return shown && closedBySave;
}
