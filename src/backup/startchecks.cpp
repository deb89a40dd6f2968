#include "backup/startchecks.h"

#include "data/copies.h"
#include "data/db.h"
#include "data/gbak.h"
#include "data/health.h"
#include "data/replace.h"
#include "shell/main.h"

#include <QDir>
#include <QLabel>
#include <QSettings>

bool AskAboutDueBackup = true;

namespace {

bool LocalDatabase() {
    const QString server = DB->ServerName.trimmed();
    return server.isEmpty() || ServerOnThisComputer(server);
}

bool LedgerHasDocuments() {
    try {
        return !DB->Scalar(QStringLiteral("SELECT FIRST 1 1 FROM DOKUMENT")).isNull();
    } catch (const DbError&) {
        return false;
    }
}

// Removes the clean-end marker when the main window goes, which is how the
// program ends normally ("Zamknij", closing the window, SIGTERM).
class CleanEnd : public QObject {
  public:
    CleanEnd(const QString& programDir, QObject* owner) : QObject(owner), dir_(programDir) {
        Health::Mark(dir_);
    }
    ~CleanEnd() override { Health::Unmark(dir_); }

  private:
    QString dir_;
};

// The day the reminder was last shown, in stale.ini.
const QString kReminded = QStringLiteral("KOPIA/Przypomniano");

bool RemindedToday(const QString& programDir, const QDate& today) {
    QSettings ini(QDir(programDir).filePath(QStringLiteral("stale.ini")), QSettings::IniFormat);
    return ini.value(kReminded).toString() == today.toString(Qt::ISODate);
}

void MarkReminded(const QString& programDir, const QDate& today) {
    {
        QSettings ini(QDir(programDir).filePath(QStringLiteral("stale.ini")),
                      QSettings::IniFormat);
        ini.setValue(kReminded, today.toString(Qt::ISODate));
    }
    ProtectAccountFile(programDir);
}

} // namespace

void CheckAfterUncleanEnd() {
    const QString dir = DB->ProgramDir();
    if (!Health::UncleanEnd(dir) || !LocalDatabase())
        return;
    QString accountError;
    const DbAccount account = ReadAccount(dir, &accountError);
    if (!accountError.isEmpty())
        return;
    DB->Disconnect(); // the embedded engine lets one process at a time have the file
    const Gfix::Validation v = Gfix::Validate(LocalDatabasePath(dir), account);
    // Not checked (the file is held elsewhere, or missing): the marker stays
    // and the next start tries again.
    if (!v.ok || v.damage.isEmpty())
        return;
    DB->Ui().Show(QStringLiteral("Ostrzeżenie"),
                  QStringLiteral("Program Orva nie został ostatnio poprawnie zamknięty (np. zanik "
                                 "zasilania), a sprawdzenie bazy danych wykazało błędy w jej "
                                 "budowie (%1).\nZapisane dokumenty są całe, ale bazę trzeba "
                                 "odbudować: program wykona teraz sprawdzoną kopię danych, "
                                 "odtworzy z niej bazę danych, a uszkodzony plik zachowa obok.")
                      .arg(v.damage),
                  MsgIcon::Exclamation);
    if (!DB->Connect()) {
        DB->Ui().Show(QStringLiteral("Błąd"),
                      QStringLiteral("Nie można połączyć się z bazą danych; baza nie została "
                                     "odbudowana.\n%1")
                          .arg(DB->LastConnectError()),
                      MsgIcon::Error);
        return;
    }
    const Health::Rebuild r =
        Health::RebuildFromVerifiedCopy(*DB, account, QDateTime::currentDateTime());
    if (!r.ok) {
        DB->Ui().Show(QStringLiteral("Błąd"),
                      QStringLiteral("Odbudowa bazy danych nie powiodła się; program pracuje na "
                                     "dotychczasowym pliku. Wykonaj archiwizację danych i "
                                     "skontaktuj się z pomocą.\n\n%1")
                          .arg(r.error),
                      MsgIcon::Error);
        return;
    }
    QString text = QStringLiteral("Baza danych została odbudowana z kopii %1 (dokumentów: %2).\n"
                                  "Uszkodzony plik zachowano jako %3.")
                       .arg(QDir::toNativeSeparators(r.copy))
                       .arg(r.documents)
                       .arg(QDir::toNativeSeparators(r.kept));
    if (!r.damageAfter.isEmpty())
        text += QStringLiteral("\nSprawdzenie nowej bazy danych nadal wykazuje błędy: %1")
                    .arg(r.damageAfter);
    DB->Ui().Show(QStringLiteral("Ostrzeżenie"), text,
                  r.damageAfter.isEmpty() ? MsgIcon::Information : MsgIcon::Error);
}

void ShowBackupAge(TMain* main, const QDateTime& now) {
    if (!main || !main->StatusPanel2)
        return;
    const QString text = BackupDueText(Copies::NewestVerified(DB->ProgramDir()), now,
                                       LedgerHasDocuments());
    main->StatusPanel2->setText(text);
    main->StatusPanel2->setToolTip(text.isEmpty()
                                       ? QString()
                                       : QStringLiteral("Administracja > Archiwizuj dane"));
}

void AfterRegisterOpened(TMain* main, const QDateTime& now) {
    const QString dir = DB->ProgramDir();
    if (LocalDatabase() && AttachedEmbedded(*DB))
        new CleanEnd(dir, main);

    ShowBackupAge(main, now);
    if (!AskAboutDueBackup || main->StatusPanel2->text().isEmpty() ||
        RemindedToday(dir, now.date()))
        return;
    MarkReminded(dir, now.date());
    const QDateTime newest = Copies::NewestVerified(dir);
    const QString state =
        newest.isValid()
            ? QStringLiteral("Ostatnia sprawdzona kopia danych została wykonana %1 dni temu (%2).")
                  .arg(newest.date().daysTo(now.date()))
                  .arg(newest.toString(QStringLiteral("dd.MM.yyyy HH:mm")))
            : QStringLiteral("Nie ma jeszcze żadnej sprawdzonej kopii danych.");
    if (DB->Ui().Ask(QStringLiteral("Ostrzeżenie"),
                     state + QStringLiteral("\nCzy wykonać teraz archiwizację danych "
                                            "(Administracja > Archiwizuj dane)?\n\nPo "
                                            "odpowiedzi „Nie” program nie przypomni o tym do "
                                            "końca dnia.")))
        main->Archiwizujdane1Click();
}
