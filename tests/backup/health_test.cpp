// The check after an unclean end: a database left with page errors by a
// process killed in the middle of a large write is found at the next start,
// rebuilt from a verified copy, validates clean and holds the same
// documents; the damaged file is kept. A clean end leaves nothing to check.
#include "backup/startchecks.h"
#include "common/files.h"
#include "common/testdb.h"
#include "common/testwindow.h"
#include "data/copies.h"
#include "data/gbak.h"
#include "data/health.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <csignal>

namespace {

const DbAccount kAdmin{QStringLiteral("SYSDBA"), QStringLiteral("qornubixe")};

// 60 000 ledger rows: an update of all of them no longer fits the engine's
// page cache, so pages reach the file before the commit.
void LargeLedger(TestDb& t) {
    t.db().Disconnect();
    QVERIFY(RunTool(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), t.path()},
                    kAdmin).ok);
    // The block's own variable is written ": I": ":I" would be a parameter.
    t.Run({"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 60000) DO BEGIN "
           "INSERT INTO DOKUMENT (DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJDOK,RODZAJP,RODZAJK,"
           "NUMER,OPIS,POZOSTALESR,OKRES,NRRK,KTO) VALUES (CURRENT_DATE,10,0,: I+1,: I+2,'KP',1,1,"
           "'N'||: I,'opis '||: I,(: I+1)*10,1,1,'kto'); I = I + 1; END END"});
    t.db().Disconnect();
}

// A process in the middle of a large write, killed: an uncommitted update
// of every row, then SIGKILL.
void KilledInTheMiddleOfAWrite(const QString& path) {
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.setProcessEnvironment(ToolEnvironment(kAdmin));
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), path});
    QVERIFY(isql.waitForStarted());
    isql.write("UPDATE DOKUMENT SET OPIS = OPIS || ' zmieniony opis dokumentu', "
               "KTO = KTO || ' ktoś jeszcze';\nSELECT 'UPDATED' FROM RDB$DATABASE;\n");
    QByteArray said;
    while (!said.contains("UPDATED") && isql.waitForReadyRead(60000))
        said += isql.readAll();
    QVERIFY2(said.contains("UPDATED"), said.constData());
    ::kill(static_cast<pid_t>(isql.processId()), SIGKILL);
    isql.waitForFinished();
}

// Every row of the ledger folded into a few numbers by the database itself
// (reading 60 000 rows one by one through Qt's driver takes minutes).
QString Fingerprint(TDB& db) {
    const Rows rows = db.Select(QStringLiteral(
        "SELECT COUNT(*), SUM(MOD(HASH(ID_DOKUMENT || '|' || COALESCE(DATA, '') || '|' || "
        "PRZYCHOD || '|' || ROZCHOD || '|' || NRDOK || '|' || NRPOZ || '|' || RODZAJP || '|' || "
        "RODZAJK || '|' || RODZAJDOK || '|' || COALESCE(NUMER, '') || '|' || COALESCE(OPIS, '') "
        "|| '|' || COALESCE(POZOSTALESR, '') || '|' || OKRES || '|' || COALESCE(NRRK, '') || "
        "'|' || COALESCE(KTO, '') || '|' || COALESCE(NRKW, '')), 1000000007)) FROM DOKUMENT"));
    return rows.first().value(0).toString() + QLatin1Char('/') + rows.first().value(1).toString();
}

} // namespace

class HealthTest : public QObject {
    Q_OBJECT
  private slots:
    void damagedDatabaseRebuiltAtStart();
    void cleanEndLeavesNothingToCheck();
};

void HealthTest::damagedDatabaseRebuiltAtStart() {
    TestDb t;
    LargeLedger(t);
    const QString before = Fingerprint(t.db());
    t.db().Disconnect();
    Health::Mark(t.folder()); // the killed program's marker
    KilledInTheMiddleOfAWrite(t.path());
    const Gfix::Validation damaged = Gfix::Validate(t.path(), kAdmin);
    QVERIFY2(damaged.ok && !damaged.damage.isEmpty(), qPrintable(damaged.output));

    {
        // What the main window runs before its register opens (a register of
        // 60 000 rows read through Qt's driver would take minutes here).
        CheckAfterUncleanEnd();
        QCOMPARE(t.ui().messages.size(), 2);
        const ScriptedDialogs::Message told = t.ui().messages.first();
        QCOMPARE(told.caption, QStringLiteral("Ostrzeżenie"));
        QVERIFY2(told.text.startsWith(QStringLiteral(
                     "Program Orva nie został ostatnio poprawnie zamknięty (np. zanik zasilania), "
                     "a sprawdzenie bazy danych wykazało błędy w jej budowie (")),
                 qPrintable(told.text));
        const ScriptedDialogs::Message done = t.ui().messages.last();
        QCOMPARE(done.icon, MsgIcon::Information);
        QVERIFY2(done.text.startsWith(QStringLiteral("Baza danych została odbudowana z kopii ")),
                 qPrintable(done.text));
        QVERIFY2(done.text.contains(QStringLiteral("(dokumentów: 60000)")), qPrintable(done.text));
        QCOMPARE(Fingerprint(t.db()), before);
    }
    t.db().Disconnect();
    const Gfix::Validation after = Gfix::Validate(t.path(), kAdmin);
    QVERIFY2(after.ok && after.damage.isEmpty(), qPrintable(after.output));
    const QStringList kept = QDir(t.folder()).entryList({QStringLiteral("ORVA-*.GDB")}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    QCOMPARE(PermissionBits(QDir(t.folder()).filePath(kept.first())), 0640);
    QVERIFY(Copies::NewestVerified(t.folder()).isValid());
}

void HealthTest::cleanEndLeavesNothingToCheck() {
    TestDb t;
    t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,RODZAJP,RODZAJK) VALUES (1,2,'KP',1,1)"});
    for (int start = 1; start <= 2; ++start) {
        QVERIFY(!Health::UncleanEnd(t.folder()));
        {
            TestWindow w(t);
            QVERIFY(Health::UncleanEnd(t.folder()));
        }
        QCOMPARE(t.ui().messages.size(), 0);
    }
    // A marker over a sound database: checked, nothing said, nothing rebuilt.
    Health::Mark(t.folder());
    {
        TestWindow w(t);
    }
    QCOMPARE(t.ui().messages.size(), 0);
    QCOMPARE(QDir(t.folder()).entryList({QStringLiteral("ORVA-*.GDB")}, QDir::Files), QStringList());
    QVERIFY(!QDir(Copies::Folder(t.folder())).exists());
}

QTEST_MAIN(HealthTest)
#include "health_test.moc"
