// Restoring and backing up where a Firebird server (the private test server
// on 127.0.0.1) may hold the database for workstations: the restore is
// refused while anyone is attached, through the server or the embedded
// engine; it goes through, table by table the same as the backup, when
// nobody is, also while the server keeps the idle database open; backups
// through the server use the account from stale.ini.
#include "backup/archiwizacja.h"
#include "common/files.h"
#include "common/holder.h"
#include "common/ledgerbuilder.h"
#include "common/testdb.h"
#include "common/testserver.h"
#include "common/testwindow.h"
#include "data/copies.h"
#include "data/gbak.h"
#include "restore/dearchiwizacja.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

const DbAccount kAdmin{QStringLiteral("SYSDBA"), QStringLiteral("qornubixe")};

// A ledger on the server and its backup, made through the server.
QString LedgerWithBackup(TestDb& t) {
    WriteLedger(t, {Kp(120), Kw(40.5), Wb(10, 5), Kp(0.99)});
    t.db().EnsureConnected();
    const BackupOutcome b = MakeVerifiedBackup(t.db(), kAdmin, QDateTime::currentDateTime());
    if (!b.ok)
        qFatal("backup failed: %s", qPrintable(b.error));
    const QString snapshot = TablesSnapshot(t.db());
    t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,RODZAJP,RODZAJK,PRZYCHOD,ROZCHOD) "
           "SELECT MAX(NRDOK)+1,MAX(NRPOZ)+1,'KP',1,1,7,0 FROM DOKUMENT"});
    t.db().Disconnect();
    return snapshot;
}

QStringList Kept(const TestDb& t) {
    return QDir(t.folder()).entryList({QStringLiteral("ORVA-*.GDB")}, QDir::Files);
}

} // namespace

class ServerRestoreTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        QString why;
        if (TestServer::Address(&why).isEmpty())
            QFAIL(qPrintable(why));
    }
    void refusedWhileAnyoneIsAttached_data();
    void refusedWhileAnyoneIsAttached();
    void restoredWhenNobodyIsAttached_data();
    void restoredWhenNobodyIsAttached();
    void backupWithAccountFromStaleIni_data();
    void backupWithAccountFromStaleIni();

  private:
    QTemporaryDir guardDir_;
    QString Guard() const { return guardDir_.filePath(QStringLiteral("Orva.lock")); }
};

void ServerRestoreTest::refusedWhileAnyoneIsAttached_data() {
    QTest::addColumn<bool>("throughServer");
    QTest::addColumn<QString>("told");
    QTest::newRow("a workstation through the server")
        << true << "Połączenia z bazą danych:\n127.0.0.1/";
    QTest::newRow("a program through the embedded engine") << false << "already opened";
}

void ServerRestoreTest::refusedWhileAnyoneIsAttached() {
    QFETCH(bool, throughServer);
    QFETCH(QString, told);
    TestDb t(TestDb::Through::Server);
    LedgerWithBackup(t);
    const QString before = TablesSnapshot(t.db());
    t.db().Disconnect();
    auto other = std::make_unique<DatabaseHolder>(throughServer ? TestServer::DatabaseName(t.path())
                                                                 : t.path());
    QVERIFY(other->Holds());

    t.ui().Answer(true);
    QVERIFY(!RestoreDatabase(t.folder(), t.ui(), Guard()));

    QCOMPARE(t.ui().messages.size(), 2);
    const ScriptedDialogs::Message m = t.ui().messages.last();
    QCOMPARE(m.caption, QStringLiteral("Błąd"));
    QCOMPARE(m.icon, MsgIcon::Exclamation);
    QVERIFY2(m.text.startsWith(QStringLiteral("Baza danych %1 jest używana przez inny program. "
                                              "Zamknij program Orva na wszystkich komputerach")
                                   .arg(t.path())),
             qPrintable(m.text));
    QVERIFY2(m.text.contains(told), qPrintable(m.text));
    QCOMPARE(Kept(t), QStringList());
    if (throughServer) // the workstation works on, on the same database
        QVERIFY(other->Holds());
    other.reset();
    QCOMPARE(TablesSnapshot(t.db()), before);
}

void ServerRestoreTest::restoredWhenNobodyIsAttached_data() {
    QTest::addColumn<bool>("serverKeepsItOpen");
    QTest::newRow("idle server") << false;
    // The server keeps the file after the last workstation left: it is shut
    // down through the server for the swap.
    QTest::newRow("server lingering on the database") << true;
}

void ServerRestoreTest::restoredWhenNobodyIsAttached() {
    QFETCH(bool, serverKeepsItOpen);
    TestDb t(TestDb::Through::Server);
    if (serverKeepsItOpen)
        t.Run({"ALTER DATABASE SET LINGER TO 60"});
    const QString backedUp = LedgerWithBackup(t);
    const QString later = TablesSnapshot(t.db());
    t.db().Disconnect();
    if (serverKeepsItOpen) // held by the server though nobody is attached
        QVERIFY(!DatabaseHolder(t.path()).Holds());

    t.ui().Answer(true);
    QVERIFY2(RestoreDatabase(t.folder(), t.ui(), Guard()),
             qPrintable(t.ui().Texts().join('\n')));

    QCOMPARE(t.ui().messages.last().caption, QStringLiteral("Dearchiwizacja"));
    QCOMPARE(TablesSnapshot(t.db()), backedUp); // through the server, at once
    const QStringList kept = Kept(t);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(PermissionBits(QDir(t.folder()).filePath(kept.first())), 0640);
    t.db().Disconnect();
    // The database put aside holds the later work and opens as it was.
    QTemporaryDir other;
    QVERIFY(QFile::copy(QDir(t.folder()).filePath(kept.first()),
                        other.filePath(QStringLiteral("ORVA.GDB"))));
    TDB old(other.path());
    old.ServerName.clear();
    QVERIFY2(old.Connect(), qPrintable(old.LastConnectError()));
    QCOMPARE(TablesSnapshot(old), later);
}

void ServerRestoreTest::backupWithAccountFromStaleIni_data() {
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("told");
    QTest::newRow("the council's account") << "Skarbnik-2025" << "";
    QTest::newRow("wrong password")
        << "zle" << "Serwer bazy danych „127.0.0.1/%1” nie przyjął konta „ORVA” albo jego hasła.";
}

void ServerRestoreTest::backupWithAccountFromStaleIni() {
    QFETCH(QString, password);
    QFETCH(QString, told);
    TestDb t(TestDb::Through::Server);
    WriteLedger(t, {Kp(5), Kp(6)});
    t.Run({"CREATE OR ALTER USER ORVA PASSWORD 'Skarbnik-2025'"});
    QStringList grants;
    for (const char* table : {"DOKUMENT", "STANP", "SYSCOUNT", "PARAMETRY", "PRZYCHODY", "KOSZTY",
                              "TEMPRK", "TEMPK"})
        grants << QStringLiteral("GRANT ALL ON %1 TO ORVA").arg(QLatin1String(table));
    grants << QStringLiteral("GRANT RDB$ADMIN TO ORVA"); // may back the database up
    t.Run(grants);
    const QString ini = QDir(t.folder()).filePath(QStringLiteral("stale.ini"));
    QVERIFY(WriteFile(ini, ReadFile(ini) + "U=ORVA\nP=" + password.toUtf8() + "\n"));
    QVERIFY(ProtectAccountFile(t.folder()));
    QCOMPARE(PermissionBits(ini) & 0007, 0);

    TArchiwizacja d;
    d.ArchButClick();

    QCOMPARE(t.ui().messages.size(), 1);
    const ScriptedDialogs::Message m = t.ui().messages.first();
    if (told.isEmpty()) {
        QVERIFY2(m.caption == QStringLiteral("Archiwizacja"), qPrintable(m.text));
        QVERIFY(QFile::exists(Gbak::BackupPath(t.folder())));
        return;
    }
    const QString port = TestServer::Address().section(QLatin1Char('/'), 1);
    QCOMPARE(m.caption, QStringLiteral("Błąd"));
    QVERIFY2(m.text.contains(told.arg(port)), qPrintable(m.text));
    QVERIFY(!QFile::exists(Gbak::BackupPath(t.folder())));
}

QTEST_MAIN(ServerRestoreTest)
#include "server_test.moc"
