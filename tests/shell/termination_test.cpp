// SIGTERM closes Orva as "Zamknij" does: dialogs closed unsaved, a running
// backup let finish; and the real program ends on it although Firebird's
// client installs its own handler when it connects.
#include "common/entrywindows.h"
#include "common/testdb.h"
#include "data/busy.h"
#include "documents/addkp.h"
#include "shell/main.h"
#include "shell/singleinstance.h"
#include "shell/termination.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <csignal>

class TerminationTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void idleProgramCloses();
    void openDialogIsClosedUnsaved();
    void runningBackupIsLetFinish();
    void realProgramEndsOnSigterm();
};

void TerminationTest::initTestCase() {
    QApplication::setQuitOnLastWindowClosed(false); // the test goes on
}

void TerminationTest::idleProgramCloses() {
    TestDb t;
    EntryWindows w(t);
    QVERIFY(t.db().Connect()); // Firebird's handlers are in place now
    Termination::Install();
    QVERIFY(w.main().isVisible());
    ::raise(SIGTERM);
    QTRY_VERIFY(!w.main().isVisible());
    QVERIFY(t.ui().messages.isEmpty());
}

void TerminationTest::openDialogIsClosedUnsaved() {
    TestDb t;
    EntryWindows w(t);
    QVERIFY(t.db().Connect());
    Termination::Install();
    bool closedBySignal = false;
    QVERIFY(Within([&] { w.main().DodajKP1Click(); }, AddKp, [&] {
        AddKp->EdWartoscP->setText(QStringLiteral("12,50"));
        ::raise(SIGTERM);
        QTRY_VERIFY(!AddKp->isVisible());
        closedBySignal = true;
    }));
    QVERIFY(closedBySignal);
    QTRY_VERIFY(!w.main().isVisible());
    QCOMPARE(t.Value(QStringLiteral("SELECT COUNT(*) FROM DOKUMENT")).toInt(), 0);
}

void TerminationTest::runningBackupIsLetFinish() {
    TestDb t;
    EntryWindows w(t);
    Termination::Install();
    {
        const BusyScope backup;
        ::raise(SIGTERM);
        QTest::qWait(300); // the event loop turns while the tool works
        QVERIFY(w.main().isVisible());
    }
    QTRY_VERIFY(!w.main().isVisible());
}

// The program itself, in a folder of its own with a fresh database: it ends
// on SIGTERM with exit code 0 and leaves neither its guard nor the database
// held. Without a handler of its own it would not end at all (Firebird's
// takes the signal).
void TerminationTest::realProgramEndsOnSigterm() {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Orva"));
    QVERIFY(QFile::copy(QStringLiteral(ORVA_BIN_DIR "/Orva"), program));
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::ExeOwner));
    const QString database = dir.filePath(QStringLiteral("ORVA.GDB"));
    QVERIFY(QFile::copy(TestDb::Template(), database));
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);

    QProcess orva;
    orva.setProcessChannelMode(QProcess::ForwardedChannels);
    orva.start(program, {});
    QVERIFY(orva.waitForStarted(10000));
    // Up and connected: the guard is taken and the database file is open.
    const QString fds = QStringLiteral("/proc/%1/fd").arg(orva.processId());
    const auto holdsDatabase = [&] {
        for (const QFileInfo& fd : QDir(fds).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
            if (fd.symLinkTarget() == database)
                return true;
        }
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(holdsDatabase(), 30000);
    QTest::qWait(500);
    QVERIFY(orva.state() == QProcess::Running);

    QElapsedTimer clock;
    clock.start();
    ::kill(static_cast<pid_t>(orva.processId()), SIGTERM);
    const bool ended = orva.waitForFinished(15000);
    if (!ended) {
        ::kill(static_cast<pid_t>(orva.processId()), SIGKILL);
        orva.waitForFinished(5000);
    }
    QVERIFY2(ended, "Orva did not end on SIGTERM");
    QCOMPARE(orva.exitStatus(), QProcess::NormalExit);
    QCOMPARE(orva.exitCode(), 0);
    qInfo("Orva ended %lld ms after SIGTERM", static_cast<long long>(clock.elapsed()));
    SingleInstance next(SingleInstance::DefaultPath(dir.path()));
    QVERIFY(next.Acquire());
    next.Release();
    QFile::remove(SingleInstance::DefaultPath(dir.path()));
    TDB db(dir.path());
    QVERIFY2(db.Connect(), qPrintable(db.LastConnectError()));
}

QTEST_MAIN(TerminationTest)
#include "termination_test.moc"
