/*
 * Restores a backup copy over the database file in the program folder, with the user's consent,
 * and reports every outcome through the dialogs object. The short overload builds a ChosenCopy for
 * the standard backup path, with its file time and an unknown document count, and hands it to the
 * full overload. The full overload checks four things in order: that the copy exists, that any
 * configured server is this computer, that the account can be read, and that the single-instance
 * guard can be taken. It then asks the user, passes a ReplaceRequest to ReplaceDatabase and
 * reports the outcome.
 */
#include "restore/dearchiwizacja.h"

#include "data/credentials.h"
#include "data/db.h"
#include "data/gbak.h"
#include "data/replace.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Names a copy in messages as its file name followed by the day and minute it was made, in
// dd.MM.yyyy HH:mm form.
QString Shown(const ChosenCopy& copy) {
    return QStringLiteral("%1 z dnia %2")
        .arg(QFileInfo(copy.path).fileName(),
             copy.made.toString(QStringLiteral("dd.MM.yyyy HH:mm")));
}

} // namespace

bool RestoreDatabase(const QString& programDir, UserDialogs& ui, const QString& guardPath) {
    const QString backup = Gbak::BackupPath(programDir);
    // A documents value of -1 makes the question below leave out the document count.
    return RestoreDatabase(programDir, ui, guardPath,
                           ChosenCopy{backup, QFileInfo(backup).lastModified(), -1});
}

bool RestoreDatabase(const QString& programDir, UserDialogs& ui, const QString& guardPath,
                     const ChosenCopy& copy) {
    // Every refusal shows a warning and returns false. The lambda holds ui by reference, so it is
    // valid only during this call.
    const auto refuse = [&ui](const QString& text) {
        ui.Show(QStringLiteral("Błąd"), text, MsgIcon::Exclamation);
        return false;
    };

    if (!QFileInfo::exists(copy.path))
        return refuse(QStringLiteral("Nie ma kopii danych %1.\nKopię wykonuje program Orva: "
                                     "Administracja > Archiwizuj dane.")
                          .arg(QDir::toNativeSeparators(copy.path)));
    // An empty name means a local database. A named server passes only when it is this computer,
    // and it is then handed on as the local server.
    const QString server = TDB::ReadServerName(programDir).trimmed();
    if (!server.isEmpty() && !ServerOnThisComputer(server))
        return refuse(QStringLiteral("Program korzysta z bazy danych na serwerze „%1”. "
                                     "Dearchiwizację należy wykonać na tym serwerze, w folderze "
                                     "programu.")
                          .arg(server));
    QString accountError;
    const DbAccount account = ReadAccount(programDir, &accountError);
    // A failed read is judged by the error text, not by the returned account.
    if (!accountError.isEmpty())
        return refuse(accountError);
    // Held until the end, so Orva cannot start here while the files change.
    SingleInstance guard(guardPath);
    // The guard is tried after the cheaper tests, and it is released when it goes out of scope at
    // any return.
    if (!guard.Acquire())
        return refuse(QStringLiteral("Program Orva jest uruchomiony na tym komputerze. Zamknij "
                                     "go i wykonaj dearchiwizację ponownie."));

    const QString database = QDir(programDir).absoluteFilePath(QStringLiteral("ORVA.GDB"));
    QString question = QStringLiteral("Czy zastąpić bazę danych %1 danymi z kopii %2")
                           .arg(QDir::toNativeSeparators(database), Shown(copy));
    if (copy.documents >= 0)
        question += QStringLiteral(" (dokumentów: %1)").arg(copy.documents);
    question += QStringLiteral("?\nObecna baza danych zostanie zachowana w folderze programu.");
    // Declining is not an error: the function returns false with no message.
    if (!ui.Ask(QStringLiteral("Ostrzeżenie"), question))
        return false;

    ReplaceRequest request;
    request.programDir = programDir;
    request.backup = copy.path;
    request.account = account;
    if (!server.isEmpty())
        request.localServer = server;
    // ReplaceDatabase calls this, if at all, when the present database cannot be opened, and its
    // answer decides whether the replacement goes on. It holds ui and database by reference, so it
    // is valid only during this call.
    request.replaceUnopenable = [&ui, &database](const QString& why) {
        return ui.Ask(QStringLiteral("Ostrzeżenie"),
                      QStringLiteral("Obecnej bazy danych %1 nie można otworzyć:\n%2\n\nCzy "
                                     "odtworzyć ją z kopii? Obecny plik zostanie zachowany.")
                          .arg(QDir::toNativeSeparators(database), why));
    };
    const ReplaceOutcome outcome = ReplaceDatabase(request);
    if (!outcome.ok) {
        // An empty error text shows nothing. A refused outcome gets a warning icon and any other
        // failure an error icon.
        if (!outcome.error.isEmpty())
            ui.Show(QStringLiteral("Błąd"), outcome.error,
                    outcome.refused ? MsgIcon::Exclamation : MsgIcon::Error);
        return false;
    }

    // The count here comes from the outcome, so it is reported even when the copy's own count was
    // unknown before.
    QString text = QStringLiteral("Dane zostały odtworzone z kopii %1 (dokumentów: %2).")
                       .arg(Shown(copy))
                       .arg(outcome.documents);
    if (!outcome.kept.isEmpty())
        text += QStringLiteral("\nPoprzednia baza danych została zachowana w pliku %1.")
                    .arg(QDir::toNativeSeparators(outcome.kept));
    ui.Show(QStringLiteral("Dearchiwizacja"), text, MsgIcon::Information);
    return true;
}
