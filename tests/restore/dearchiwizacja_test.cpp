// The restore program: the copies offered, newest first, with the number of
// documents read from each; the chosen copy comes back in place of the
// database after a question, the database it replaces is kept, and nothing
// changes while the database is in use or when the copy cannot be restored.
#include "backup/archiwizacja.h"
#include "common/files.h"
#include "common/holder.h"
#include "common/ledgerbuilder.h"
#include "common/testdb.h"
#include "common/testwindow.h"
#include "data/gbak.h"
#include "data/copies.h"
#include "restore/form1.h"
#include "restore/wyborkopii.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// A ledger of a few documents backed up by the program's own backup.
void LedgerWithBackup(TestDb& t) {
    // The default-kind document is written twice, so the ledger has three documents, matching the
    // "(dokumentów: 3)" that the restore reports later.
    TestDoc paid;
    paid.kind = QStringLiteral("KW");
    paid.out = 40.5;
    TestDoc received;
    received.in = 120;
    received.in2 = 0.99;
    WriteLedger(t, {received, paid, received});
    TArchiwizacja backup;
    // The backup must report exactly one message; Clear then leaves the message list to the
    // restore alone.
    backup.ArchButClick();
    QCOMPARE(t.ui().messages.size(), 1);
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Archiwizacja"));
    t.ui().Clear();
}

// Databases kept beside the program, and what a restore left behind.
QStringList Kept(const TestDb& t) {
    // The databases a restore put aside are kept beside the live one under ORVA-*.GDB names.
    return QDir(t.folder()).entryList({QStringLiteral("ORVA-*.GDB")}, QDir::Files);
}
QStringList Leftovers(const TestDb& t) {
    // AllEntries and Hidden also catch folders and hidden files, so any temporary entry left by a
    // restore shows up.
    return QDir(t.folder())
        .entryList({QStringLiteral("ORVA-dearchiwizacja-*")}, QDir::AllEntries | QDir::Hidden);
}

// Clicks "Dearchiwizuj" and, in the list of copies, takes the one in `row`
// once every count is read; `listed` gets "name|date|documents" of each.
void ClickAndChoose(TForm1& f, int row, QStringList* listed = nullptr) {
    // Queued before the click, the timer fires once the modal copy list's own event loop runs
    // inside LMDSpeedButton1Click. If no TWyborKopii is active because the restore was refused
    // earlier, nothing is chosen.
    QTimer::singleShot(0, &f, [=] {
        auto* c = qobject_cast<TWyborKopii*>(QApplication::activeModalWidget());
        if (!c)
            return;
        // All counts are read first, so the third column holds each copy's document count.
        c->CountAll();
        for (int i = 0; listed && i < c->ListaKopii->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = c->ListaKopii->topLevelItem(i);
            *listed << QStringList{item->text(0), item->text(1), item->text(2)}.join('|');
        }
        // Records which row was selected before the test changes it.
        if (listed)
            *listed << QStringLiteral("chosen %1")
                           .arg(c->ListaKopii->indexOfTopLevelItem(c->ListaKopii->currentItem()));
        c->ListaKopii->setCurrentItem(c->ListaKopii->topLevelItem(row));
        c->DearchiwizujButClick();
    });
    f.LMDSpeedButton1Click();
}

} // namespace

class DearchiwizacjaTest : public QObject {
    Q_OBJECT
  private slots:
    void window();
    void restoreGivesBackTheBackedUpRows_data();
    void restoreGivesBackTheBackedUpRows();
    void nothingChangesWhenRefused_data();
    void nothingChangesWhenRefused();
    void copiesListedAndChosenOneRestored();

  private:
    QTemporaryDir guardDir_;
    // A lock file in its own temporary folder; a test can hold it through SingleInstance to act as
    // a running Orva.
    QString Guard() const { return guardDir_.filePath(QStringLiteral("Orva.lock")); }
};

void DearchiwizacjaTest::window() {
    ScriptedDialogs ui;
    // The folder is never read here; only the window's layout is checked.
    TForm1 f(QStringLiteral("/nowhere"), ui);
    QCOMPARE(f.windowTitle(), QStringLiteral("Dearchiwizacja"));
    QCOMPARE(f.size(), QSize(290, 140));
    QCOMPARE(f.LMDSpeedButton1->text(), QStringLiteral("Dearchiwizuj"));
    QCOMPARE(f.LMDSpeedButton1->size(), QSize(97, 33));
}

void DearchiwizacjaTest::restoreGivesBackTheBackedUpRows_data() {
    QTest::addColumn<QString>("database");
    QTest::newRow("database in place") << "in place";
    QTest::newRow("database lost") << "lost";
    QTest::newRow("database damaged") << "damaged";
}

void DearchiwizacjaTest::restoreGivesBackTheBackedUpRows() {
    QFETCH(QString, database);
    TestDb t;
    LedgerWithBackup(t);
    const QString backedUp = LedgerSnapshot(t.db());
    // Work after the backup: the restore goes back before it, but keeps it.
    t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,RODZAJP,RODZAJK,PRZYCHOD,ROZCHOD) "
           "SELECT MAX(NRDOK)+1,MAX(NRPOZ)+1,'KP',1,1,7,0 FROM DOKUMENT",
           "UPDATE SYSCOUNT SET DOCID=DOCID+1"});
    // The later state is what the database put aside must still hold.
    const QString later = LedgerSnapshot(t.db());
    QVERIFY(later != backedUp);
    // The test's own connection is closed, so it does not count as a user of the database.
    t.db().Disconnect();
    if (database == QLatin1String("lost"))
        QVERIFY(QFile::remove(t.path()));
    // Answers are used in order: the first agrees to replace the database, and the damaged case
    // adds a second for restoring anyway. That is why it ends with 3 messages instead of 2.
    t.ui().Answer(true); // replace the database
    if (database == QLatin1String("damaged")) {
        QVERIFY(WriteFile(t.path(), "not a database"));
        t.ui().Answer(true); // restore it anyway
    }

    TForm1 f(t.folder(), t.ui());
    f.GuardPath = Guard();
    f.show();
    ClickAndChoose(f, 0);

    const ScriptedDialogs::Message m = t.ui().messages.last();
    QCOMPARE(m.caption, QStringLiteral("Dearchiwizacja"));
    QCOMPARE(m.icon, MsgIcon::Information);
    QVERIFY2(m.text.contains(QStringLiteral("(dokumentów: 3)")), qPrintable(m.text));
    QCOMPARE(t.ui().messages.size(), database == QLatin1String("damaged") ? 3 : 2);
    QVERIFY(t.ui().messages.first().question);
    QVERIFY2(t.ui().messages.first().text.contains(QStringLiteral("danymi z kopii ORVA.GBK z dnia ")),
             qPrintable(t.ui().messages.first().text));
    // After a successful restore the window hides.
    QVERIFY(!f.isVisible());
    QCOMPARE(LedgerSnapshot(t.db()), backedUp);
    QCOMPARE(Leftovers(t), QStringList());
    // The restore releases the guard, so it can be taken again.
    QVERIFY(SingleInstance(Guard()).Acquire()); // Orva may start again

    const QStringList kept = Kept(t);
    // With the database lost there is nothing to put aside, and the restored file gets mode 0660.
    if (database == QLatin1String("lost")) {
        QCOMPARE(kept, QStringList());
        QCOMPARE(PermissionBits(t.path()), 0660);
        return;
    }
    QCOMPARE(kept.size(), 1);
    const QString keptPath = QDir(t.folder()).filePath(kept.first());
    // The restored database takes the replaced file's mode, while the copy put aside gets 0640.
    QCOMPARE(PermissionBits(t.path()), 0600); // as the file it replaced, the fixture's
    QCOMPARE(PermissionBits(keptPath), 0640);
    QVERIFY2(
        m.text.contains(
            QStringLiteral("Poprzednia baza danych została zachowana w pliku %1.").arg(keptPath)),
        qPrintable(m.text));
    // A damaged database is put aside byte for byte.
    if (database == QLatin1String("damaged")) {
        QCOMPARE(ReadFile(keptPath), QByteArray("not a database"));
        return;
    }
    // The kept copy is opened as ORVA.GDB in a separate folder, leaving the live database alone;
    // it still holds the extra KP written after the backup.
    QTemporaryDir other;
    QVERIFY(QFile::copy(keptPath, other.filePath(QStringLiteral("ORVA.GDB"))));
    TDB old(other.path());
    QCOMPARE(LedgerSnapshot(old), later);
}

void DearchiwizacjaTest::nothingChangesWhenRefused_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<QString>("told");
    QTest::addColumn<bool>("asked"); // before the refusal
    // Each row gives the setup, the error icon, a piece of the error text and whether the question
    // came first; the "no" row has no error, only the question.
    QTest::newRow("no backup") << "no backup" << MsgIcon::Exclamation << "Nie ma kopii danych"
                               << false;
    QTest::newRow("Orva running")
        << "Orva running" << MsgIcon::Exclamation
        << "Program Orva jest uruchomiony na tym komputerze. Zamknij go i wykonaj dearchiwizację "
           "ponownie."
        << false;
    QTest::newRow("database held by another program")
        << "held" << MsgIcon::Exclamation << "jest używana przez inny program" << true;
    QTest::newRow("workstation of a server, database here as well")
        << "workstation" << MsgIcon::Exclamation
        << "Program korzysta z bazy danych na serwerze „sekretariat”." << false;
    QTest::newRow("workstation of a server")
        << "workstation, no database" << MsgIcon::Exclamation
        << "Program korzysta z bazy danych na serwerze „sekretariat”." << false;
    QTest::newRow("password file readable by everyone")
        << "world" << MsgIcon::Exclamation
        << "zawiera hasło do bazy danych, a może go odczytać każdy" << false;
    QTest::newRow("damaged backup")
        << "damaged backup" << MsgIcon::Error
        << "Odtworzenie danych z kopii nie powiodło się; baza danych pozostała bez zmian." << true;
    QTest::newRow("answered no") << "no" << MsgIcon::None << "" << true;
}

void DearchiwizacjaTest::nothingChangesWhenRefused() {
    QFETCH(QString, cause);
    QFETCH(MsgIcon, icon);
    QFETCH(QString, told);
    QFETCH(bool, asked);
    TestDb t;
    LedgerWithBackup(t);
    const QString before = LedgerSnapshot(t.db());
    // Every case except "no" agrees to the question if it is asked.
    t.ui().Answer(cause != QLatin1String("no"));
    t.db().Disconnect();
    const QString moved = t.path() + QStringLiteral(".moved");
    // Created in every case, but held only for "Orva running".
    SingleInstance orva(Guard());
    std::unique_ptr<DatabaseHolder> holder;
    if (cause == QLatin1String("no backup"))
        QVERIFY(QDir(Copies::Folder(t.folder())).removeRecursively());
    if (cause == QLatin1String("damaged backup"))
        QVERIFY(WriteFile(Gbak::BackupPath(t.folder()), "not a backup"));
    if (cause == QLatin1String("Orva running"))
        QVERIFY(orva.Acquire());
    if (cause == QLatin1String("held")) {
        holder = std::make_unique<DatabaseHolder>(t.path());
        QVERIFY(holder->Holds());
    }
    const QString ini = QDir(t.folder()).filePath(QStringLiteral("stale.ini"));
    // Both workstation cases name a server; the second also moves the database away.
    if (cause.startsWith(QLatin1String("workstation")))
        TDB::WriteServerName(t.folder(), QStringLiteral("sekretariat"));
    if (cause == QLatin1String("workstation, no database"))
        QVERIFY(QFile::rename(t.path(), moved));
    if (cause == QLatin1String("world")) {
        QVERIFY(WriteFile(ini, "[SERWER]\nS=localhost\nU=ORVA\nP=tajne\n"));
        // The account file is left readable by others.
        QFile::setPermissions(ini, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    }

    TForm1 f(t.folder(), t.ui());
    f.GuardPath = Guard();
    f.show();
    ClickAndChoose(f, 0);

    // One question when asked, plus one error when there is text to tell.
    QCOMPARE(t.ui().messages.size(), (asked ? 1 : 0) + (told.isEmpty() ? 0 : 1));
    // When no question is asked, the first message is the error itself.
    QCOMPARE(t.ui().messages.first().question, asked);
    if (!told.isEmpty()) {
        const ScriptedDialogs::Message m = t.ui().messages.last();
        QCOMPARE(m.caption, QStringLiteral("Błąd"));
        QCOMPARE(m.icon, icon);
        QVERIFY2(m.text.contains(told), qPrintable(m.text));
    }
    QVERIFY(f.isVisible()); // to try again once the cause is gone
    QVERIFY(f.LMDSpeedButton1->isEnabled());
    // The holder and the guard are released before the snapshot opens the database.
    holder.reset();
    orva.Release();
    if (cause == QLatin1String("workstation, no database")) {
        // The refused restore must not create a database in place of the moved one.
        QVERIFY(!QFile::exists(t.path()));
        QVERIFY(QFile::rename(moved, t.path()));
    }
    // Whichever case wrote stale.ini, it is removed before the snapshot opens the database.
    QFile::remove(ini);
    QCOMPARE(LedgerSnapshot(t.db()), before);
    QCOMPARE(Kept(t), QStringList());
    QCOMPARE(Leftovers(t), QStringList());
}

void DearchiwizacjaTest::copiesListedAndChosenOneRestored() {
    TestDb t;
    // One fixed time, so the dates in the list can be compared exactly.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList ledgers; // as each backup saw it
    QStringList dated;
    WriteLedger(t, {Kp(10)});
    // Three backups dated two days ago, yesterday and now, holding 1, 2 and 3 documents; each one
    // after the first adds a KP.
    for (int n = 1; n <= 3; ++n) {
        if (n > 1)
            t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,RODZAJP,RODZAJK,PRZYCHOD,ROZCHOD) "
                   "SELECT MAX(NRDOK)+1,MAX(NRPOZ)+1,'KP',1,1,7,0 FROM DOKUMENT"});
        t.db().EnsureConnected();
        const BackupOutcome b = MakeVerifiedBackup(t.db(), {"SYSDBA", "qornubixe"}, now.addDays(n - 3));
        QVERIFY2(b.ok, qPrintable(b.error));
        // The snapshot after each backup is what restoring that copy must give back.
        ledgers << LedgerSnapshot(t.db());
        dated << QFileInfo(b.dated).fileName();
    }
    const QString kopia = Copies::Folder(t.folder());
    // Junk named as a copy from 30 days ago is listed as "uszkodzona", with the date taken from
    // its name, since the file itself was just written.
    QVERIFY(WriteFile(QDir(kopia).filePath(Copies::DatedName(now.addDays(-30))), "not a copy"));
    // A name outside the dated pattern is not listed at all, so the list has five copies.
    QVERIFY(WriteFile(QDir(kopia).filePath(QStringLiteral("ORVA-moja.GBK")), "not ours"));
    t.db().Disconnect();

    t.ui().Answer(true);
    TForm1 f(t.folder(), t.ui());
    f.GuardPath = Guard();
    f.show();
    QStringList listed;
    // Row 0 is the current ORVA.GBK, followed by the dated copies newest first, so row 3 holds one
    // document.
    ClickAndChoose(f, 3, &listed); // the copy of two days ago

    const auto shown = [](const QDateTime& d) {
        return d.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    };
    // The current copy is dated by its file time and holds the latest backup's three documents.
    const QDateTime current = QFileInfo(Gbak::BackupPath(t.folder())).lastModified();
    QCOMPARE(listed, QStringList({"ORVA.GBK|" + shown(current) + "|3",
                                  dated[2] + "|" + shown(now) + "|3",
                                  dated[1] + "|" + shown(now.addDays(-1)) + "|2",
                                  dated[0] + "|" + shown(now.addDays(-2)) + "|1",
                                  Copies::DatedName(now.addDays(-30)) + "|" +
                                      shown(now.addDays(-30)) + "|uszkodzona",
                                  "chosen 0"}));
    // Only the question and the result are shown.
    QCOMPARE(t.ui().messages.size(), 2);
    QVERIFY2(t.ui().messages.first().text.contains(
                 QStringLiteral("danymi z kopii %1 z dnia %2 (dokumentów: 1)?")
                     .arg(dated[0], shown(now.addDays(-2)))),
             qPrintable(t.ui().messages.first().text));
    QCOMPARE(t.ui().messages.last().caption, QStringLiteral("Dearchiwizacja"));
    // The ledger is back to the first backup, with its single document.
    QCOMPARE(LedgerSnapshot(t.db()), ledgers[0]);
}

QTEST_MAIN(DearchiwizacjaTest)
#include "dearchiwizacja_test.moc"
