// The backup: the copy in Kopia/ORVA.GBK, the program working on afterwards,
// and a failed backup that keeps the last good copy and says so.
#include "backup/archiwizacja.h"
#include "common/files.h"
#include "common/holder.h"
#include "common/ledgerbuilder.h"
#include "common/testdb.h"
#include "common/testwindow.h"
#include "data/gbak.h"
#include "shell/docview.h"
#include "shell/startup.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

namespace {

// Hidden files are listed too, so a leftover temporary file from a backup would show up in the
// comparisons.
QStringList KopiaFiles(const TestDb& t) {
    return QDir(t.folder() + QStringLiteral("/Kopia")).entryList(QDir::Files | QDir::Hidden);
}

// Planted as the previous backup; a failed backup must leave exactly these bytes in place.
const QByteArray kPrevious = "the last good copy";

} // namespace

class ArchiwizacjaTest : public QObject {
    Q_OBJECT
  private slots:
    // Restores the tool name after each test, since the "tool" rows point it at a path that does
    // not exist.
    void cleanup() { Gbak::Program = QStringLiteral("gbak"); }
    void madeAfterDataModuleAndOpenedFromMenu();
    void backupWritesCopyAndProgramWorksOn_data();
    void backupWritesCopyAndProgramWorksOn();
    void failedBackupKeepsLastCopy_data();
    void failedBackupKeepsLastCopy();
};

void ArchiwizacjaTest::madeAfterDataModuleAndOpenedFromMenu() {
    QTemporaryDir dir;
    QStringList order;
    for (const StartupStep& step : StartupSteps(dir.path()))
        order << step.name;
    // The backup dialog must be the startup step right after the data module TDB.
    QCOMPARE(order.indexOf(QStringLiteral("TArchiwizacja")),
             order.indexOf(QStringLiteral("TDB")) + 1);

    TestDb t;
    TestWindow w(t);
    Archiwizacja = new TArchiwizacja(&w.main());
    QVERIFY(w.main().Archiwizujdane1->isEnabled());
    QStringList seen;
    // The dialog is modal, so trigger below blocks. This timer runs inside the dialog's event
    // loop, records its title, labels and button texts, then closes it.
    QTimer::singleShot(0, [&] {
        if (auto* d = qobject_cast<TArchiwizacja*>(QApplication::activeModalWidget())) {
            seen << d->windowTitle();
            for (QLabel* l : {d->Label1, d->Label2, d->Label3, d->Label4, d->Label5})
                seen << l->text();
            seen << d->ArchBut->text() << d->ZamknijBut->text();
            d->ZamknijButClick();
        }
    });
    w.main().Archiwizujdane1->trigger();
    QCOMPARE(seen, QStringList({"Archiwizacja", "Archiwizacja danych",
                                "Uwaga, nikt nie może pracować w programie.",
                                "Aby dalej pracować w programie, należy po wykonaniu",
                                "archiwizacji lub dearchiwizacji zamknąć porgram",
                                "i uruchomić go ponownie.", "Wykonaj", "Zamknij"}));
    QVERIFY(!QFile::exists(Gbak::BackupPath(t.folder()))); // closing does nothing else
    delete Archiwizacja;
    Archiwizacja = nullptr;
}

void ArchiwizacjaTest::backupWritesCopyAndProgramWorksOn_data() {
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("previousCopy");
    QTest::newRow("local database, copy replaced") << "" << true;
    QTest::newRow("no Kopia folder yet") << "" << false;
    // No Firebird server answers here: the program uses the file beside it,
    // and so must the backup tool.
    QTest::newRow("localhost without a server") << "localhost" << true;
}

void ArchiwizacjaTest::backupWritesCopyAndProgramWorksOn() {
    QFETCH(QString, server);
    QFETCH(bool, previousCopy);
    TestDb t;
    WriteLedger(t, {{}, {}, {}});
    // The local-database rows leave the server name empty; the "localhost" row must still back up
    // the file beside the program.
    t.db().ServerName = server;
    const QString copy = Gbak::BackupPath(t.folder());
    if (previousCopy)
        QVERIFY(WriteFile(copy, kPrevious));
    TestWindow w(t);
    QCOMPARE(DocView->Qglowna->rowCount(), 3);
    // Saved meanwhile; the register shows it only once it reads the ledger again.
    t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,RODZAJP,RODZAJK) "
           "SELECT MAX(NRDOK)+1,MAX(NRPOZ)+1,'KP',1,1 FROM DOKUMENT"});
    QCOMPARE(DocView->Qglowna->rowCount(), 3);

    TArchiwizacja d(&w.main());
    d.show();
    d.ArchButClick(); // the program's own connection must be closed, or gbak is refused

    QCOMPARE(t.ui().messages.size(), 1);
    const ScriptedDialogs::Message m = t.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Archiwizacja"));
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.text,
             QStringLiteral("Archiwizacja danych zakończona pomyślnie.\nKopia: %1").arg(copy));
    QVERIFY(!d.isVisible());
    // Exactly one file is left in Kopia: the new copy replaced the old one and left nothing else
    // beside it.
    QCOMPARE(KopiaFiles(t), QStringList{QStringLiteral("ORVA.GBK")});
    QVERIFY(ReadFile(copy).size() > 1000);
    // Any member of the data folder's group may restore it, not only its maker.
    QVERIFY(QFileInfo(copy).permissions() & QFileDevice::ReadGroup);
    QVERIFY(t.db().IsConnected());
    // After the backup the register has read the ledger again: the inserted document makes 4 rows,
    // and the current row is the last one, row 3.
    QCOMPARE(DocView->Qglowna->rowCount(), 4);
    QCOMPARE(DocView->CurrentRow(), 3);
}

void ArchiwizacjaTest::failedBackupKeepsLastCopy_data() {
    QTest::addColumn<QString>("cause");
    QTest::addColumn<bool>("previousCopy");
    QTest::addColumn<QString>("told");
    QTest::addColumn<int>("messages");
    QTest::newRow("database missing")
        << "missing" << true << "Poprzednia kopia %1 pozostała bez zmian." << 2;
    QTest::newRow("no gbak") << "tool" << true << "Poprzednia kopia %1 pozostała bez zmian." << 1;
    QTest::newRow("no gbak, no copy yet") << "tool" << false << "Kopia nie została zapisana." << 1;
    QTest::newRow("database held by another program")
        << "held" << true << "kopia nie została wykonana" << 1;
}

void ArchiwizacjaTest::failedBackupKeepsLastCopy() {
    QFETCH(QString, cause);
    QFETCH(bool, previousCopy);
    QFETCH(QString, told);
    QFETCH(int, messages);
    TestDb t;
    WriteLedger(t, {{}});
    const QString copy = Gbak::BackupPath(t.folder());
    if (previousCopy)
        QVERIFY(WriteFile(copy, kPrevious));
    // Connected first, so every cause starts from a working program.
    t.db().EnsureConnected();
    std::unique_ptr<DatabaseHolder> holder;
    if (cause == QLatin1String("missing")) {
        QVERIFY(QFile::rename(t.path(), t.path() + QStringLiteral(".moved")));
    } else if (cause == QLatin1String("tool")) {
        Gbak::Program = QStringLiteral("/nonexistent/gbak");
    } else {
        // The program's own connection is dropped, and another holder opens the file so the backup
        // cannot get it.
        t.db().Disconnect();
        holder = std::make_unique<DatabaseHolder>(t.path());
        QVERIFY(holder->Holds());
    }

    TArchiwizacja d;
    d.show();
    d.ArchButClick();

    QCOMPARE(t.ui().messages.size(), messages);
    const ScriptedDialogs::Message m = t.ui().messages.first();
    QCOMPARE(m.caption, QStringLiteral("Błąd"));
    QCOMPARE(m.icon, MsgIcon::Error);
    // The template's %1 is replaced with the copy's path before matching.
    QVERIFY2(m.text.contains(told.replace(QStringLiteral("%1"), copy)), qPrintable(m.text));
    if (cause == QLatin1String("missing")) {
        QVERIFY2(m.text.contains(t.path()), qPrintable(m.text)); // gbak's own words
        QVERIFY(t.ui().messages.last().text.startsWith(
            QStringLiteral("Nie można ponownie połączyć się z bazą danych.")));
    }
    // When the tool cannot even start, the program must still be connected afterwards.
    if (cause == QLatin1String("tool"))
        QVERIFY(t.db().IsConnected());
    // The earlier copy is untouched, or still absent when there was none, and Kopia holds nothing
    // else.
    QCOMPARE(ReadFile(copy), previousCopy ? kPrevious : QByteArray());
    QCOMPARE(KopiaFiles(t), previousCopy ? QStringList{QStringLiteral("ORVA.GBK")} : QStringList());
}

QTEST_MAIN(ArchiwizacjaTest)
#include "archiwizacja_test.moc"
