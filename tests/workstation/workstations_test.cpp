// Several workstations on one Firebird server (the private test server),
// each a process of its own running Orva's windows (orva_workstation):
// nobody waits on another for long, nothing saved is lost, numbers and
// balances stay whole, a killed workstation leaves the ledger as before or
// as after its action. Sized for CI; ORVA_WORKSTATIONS_FULL=1 runs the full
// size (200 documents each, a 30 s stall, a 20 000-document ledger).
#include "common/ledgercheck.h"
#include "common/testdb.h"
#include "common/testserver.h"
#include "../bench/ledgergen.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <csignal>
#include <memory>

namespace {

bool Full() { return qEnvironmentVariableIntValue("ORVA_WORKSTATIONS_FULL") != 0; }

const char* const kBusy = "Inne stanowisko właśnie zapisuje zmiany w dokumentach.";

// One attempt as a workstation logged it.
struct Attempt {
    QString tag, kind, outcome, message;
    int attempt = 0;
    qint64 ms = 0;
    bool kept = false;
};

QVector<Attempt> ReadLog(const QString& path) {
    QVector<Attempt> all;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return all;
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList p = line.split(QLatin1Char('\t'));
        if (p.size() < 7)
            continue;
        all.append({p[0], p[1], p[3], p[6], p[2].toInt(), p[4].toLongLong(), p[5] == QLatin1String("1")});
    }
    return all;
}

// A workstation process over the program folder.
class Workstation {
public:
    explicit Workstation(const QString& folder, const QStringList& args) {
        p_.setProcessChannelMode(QProcess::SeparateChannels);
        p_.setReadChannel(QProcess::StandardOutput);
        p_.start(QStringLiteral(ORVA_BIN_DIR "/orva_workstation"), QStringList{folder} + args);
    }
    ~Workstation() {
        if (p_.state() != QProcess::NotRunning) {
            Signal(SIGKILL);
            p_.waitForFinished(10000);
        }
    }
    // Waits for a line of its output.
    bool WaitFor(const QByteArray& line, int ms = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            while (p_.canReadLine()) {
                if (p_.readLine().trimmed() == line)
                    return true;
            }
            if (p_.state() == QProcess::NotRunning && !p_.canReadLine())
                return false;
            p_.waitForReadyRead(100);
        }
        return false;
    }
    bool Finish(int ms) {
        const bool ended = p_.waitForFinished(ms);
        if (!ended || p_.exitCode() != 0)
            qWarning("workstation: %s", p_.readAllStandardError().constData());
        return ended && p_.exitStatus() == QProcess::NormalExit;
    }
    void Signal(int signal) { ::kill(static_cast<pid_t>(p_.processId()), signal); }
    void Write(const QByteArray& text) {
        p_.write(text);
        p_.waitForBytesWritten(1000);
    }

private:
    QProcess p_;
};

// The program folder of a database the private server serves, with its
// stale.ini naming the server. The file was made through the embedded
// engine; nothing holds it once the fixture's connection is closed.
struct ServerLedger {
    TestDb t;
    QString folder() const { return t.folder(); }
    explicit ServerLedger(int documents) {
        if (documents > 0)
            GenerateLedger(t.db(), documents, qMax(1, documents / 2000), 11);
        t.Run({QStringLiteral("INSERT INTO PRZYCHODY (NAZWA,POCZATEKPRZYCH,US) VALUES ('Darowizny',0,0)")});
        t.db().Disconnect();
        QString why;
        const QString server = TestServer::Address(&why);
        if (server.isEmpty())
            qFatal("%s", qPrintable(why));
        TDB::WriteServerName(t.folder(), server);
    }
    // A connection through the server, as another workstation sees it.
    std::unique_ptr<TDB> Open() {
        auto db = std::make_unique<TDB>(t.folder());
        db->SetUi(&t.ui());
        if (!db->Connect())
            qFatal("%s", qPrintable(db->LastConnectError()));
        return db;
    }
};

// Every row of the ledger and the counter, to compare whole states.
QString Snapshot(TDB& db) {
    QStringList lines;
    for (const DbRow& r : db.Select(QStringLiteral("SELECT * FROM DOKUMENT ORDER BY ID_DOKUMENT"))) {
        QStringList values;
        for (int i = 0; i < r.count(); ++i)
            values << r.value(i).toString();
        lines << values.join(QLatin1Char('|'));
    }
    lines << db.Scalar(QStringLiteral("SELECT DOCID FROM SYSCOUNT WHERE ID_SYSCOUNT='5'")).toString();
    return lines.join(QLatin1Char('\n'));
}

// Waits until the server has let go of every other attachment (a killed
// workstation's included), so that the file may be replaced afterwards.
bool WaitAlone(TDB& db) {
    for (int i = 0; i < 300; ++i) {
        if (db.Scalar(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG=0 AND "
                                     "MON$ATTACHMENT_ID<>CURRENT_CONNECTION"))
                .toInt() == 0)
            return true;
        QTest::qWait(100);
    }
    return false;
}

// The first line of a message is the treasurer's; Polish texts of the
// program carry Polish letters, Firebird's own (English) texts do not.
bool Polish(const QString& message) {
    static const QRegularExpression letters(QStringLiteral("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]"));
    return message.split(QStringLiteral(" | ")).first().contains(letters);
}

} // namespace

class WorkstationsTest : public QObject {
    Q_OBJECT
private slots:
    void fourSaveWhileOneInsertsAndDeletes();
    void stalledWorkstationDelaysNobody_data();
    void stalledWorkstationDelaysNobody();
    void killedInsertBeforeLeavesLedgerWhole();
};

void WorkstationsTest::fourSaveWhileOneInsertsAndDeletes() {
    const int savers = 4;
    const int each = Full() ? 200 : 25;
    const int edits = Full() ? 40 : 8;
    ServerLedger ledger(12);
    QTemporaryDir logs;
    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<Workstation>> stations;
    for (int id = 1; id <= savers; ++id)
        stations.push_back(std::make_unique<Workstation>(
            ledger.folder(), QStringList{"save", QString::number(id), QString::number(each),
                                         QString::number(100 + id), logs.filePath(QStringLiteral("w%1").arg(id))}));
    stations.push_back(std::make_unique<Workstation>(
        ledger.folder(), QStringList{"edit", "5", QString::number(edits), "99", logs.filePath("e5")}));
    for (auto& s : stations)
        QVERIFY(s->Finish(Full() ? 1800000 : 480000));
    const qint64 seconds = clock.elapsed() / 1000;

    QVector<Attempt> all;
    for (const char* name : {"w1", "w2", "w3", "w4", "e5"})
        all += ReadLog(logs.filePath(QLatin1String(name)));
    QSet<QString> saved, refusedAtLast, deleted, tried;
    qint64 longest = 0;
    int attempts = 0, refusals = 0;
    QSet<QString> refusalTexts;
    for (const Attempt& a : all) {
        longest = qMax(longest, a.ms);
        if (a.kind == QLatin1String("DEL")) {
            if (a.outcome == QLatin1String("deleted"))
                deleted << a.tag;
            else {
                ++refusals;
                refusalTexts << a.message;
                QVERIFY2(Polish(a.message), qPrintable(a.message));
            }
            continue;
        }
        tried << a.tag;
        ++attempts;
        if (a.outcome == QLatin1String("saved")) {
            saved << a.tag;
            refusedAtLast.remove(a.tag);
        } else {
            ++refusals;
            refusedAtLast << a.tag;
            refusalTexts << a.message;
            QVERIFY2(Polish(a.message), qPrintable(a.tag + QStringLiteral(": ") + a.message));
            // A refusal that keeps the dialog open keeps what was typed.
            QVERIFY2(a.outcome != QLatin1String("refused") || a.kept,
                     qPrintable(a.tag + QStringLiteral(": input lost after a refusal")));
        }
    }
    QCOMPARE(tried.size(), savers * each + edits);

    auto db = ledger.Open();
    QCOMPARE(CheckLedger(*db), QString());
    QCOMPARE(CheckDocCounter(*db), QString());
    // One document per tag, one tag per document.
    QCOMPARE(db->Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT NRDOK FROM DOKUMENT GROUP BY NRDOK "
                                       "HAVING COUNT(DISTINCT OPIS)>1 OR COUNT(DISTINCT NRPOZ)>1)"))
                 .toInt(),
             0);
    QSet<QString> present;
    for (const DbRow& r : db->Select(QStringLiteral(
             "SELECT OPIS,COUNT(DISTINCT NRDOK) FROM DOKUMENT WHERE OPIS STARTING WITH 'W' OR OPIS STARTING "
             "WITH 'E' GROUP BY OPIS"))) {
        QCOMPARE(r.value(1).toInt(), 1);
        present << r.value(0).toString().trimmed();
    }
    const QSet<QString> expected = saved - deleted;
    const QSet<QString> lost = expected - present;
    const QSet<QString> phantom = present - expected;
    qInfo("%d workstations + 1 inserting and deleting, %lld s: %d documents tried, %d attempts, %d saved, "
          "%d refused in the end, %d deleted again, %d held, %d lost, %d unexpected, %d refusals, longest "
          "wait %lld ms",
          savers, static_cast<long long>(seconds), int(tried.size()), attempts, int(saved.size()),
          int(refusedAtLast.size()), int(deleted.size()), int(present.size()), int(lost.size()),
          int(phantom.size()), refusals, static_cast<long long>(longest));
    for (const QString& text : refusalTexts)
        qInfo("refusal: %s", qPrintable(text));
    for (const QString& tag : lost) {
        for (const Attempt& a : all)
            if (a.tag == tag)
                qInfo("lost %s: %s attempt %d %s %lld ms [%s]", qPrintable(tag), qPrintable(a.kind), a.attempt,
                      qPrintable(a.outcome), static_cast<long long>(a.ms), qPrintable(a.message));
        for (const DbRow& r : db->Select(QStringLiteral("SELECT NRDOK,NUMER,OPIS FROM DOKUMENT WHERE NUMER=:T"),
                                              {{QStringLiteral("T"), tag}}))
            qInfo("  row with its number: %d %s [%s]", r.value(0).toInt(), qPrintable(r.value(1).toString()),
                  qPrintable(r.value(2).toString()));
    }
    QVERIFY2(lost.isEmpty(), qPrintable(QStringList(lost.values()).join(' ')));
    QVERIFY2(phantom.isEmpty(), qPrintable(QStringList(phantom.values()).join(' ')));
}

void WorkstationsTest::stalledWorkstationDelaysNobody_data() {
    QTest::addColumn<int>("release");
    QTest::newRow("continued") << int(SIGCONT);
    QTest::newRow("killed") << int(SIGKILL);
}

// A workstation that took the ledger lock and then hangs: every other save
// ends within a few seconds with the Polish busy message, the input kept;
// once it goes on (and commits) or dies, the others save.
void WorkstationsTest::stalledWorkstationDelaysNobody() {
    QFETCH(int, release);
    const int stallMs = Full() ? 30000 : 8000;
    ServerLedger ledger(12);
    QTemporaryDir logs;
    Workstation stalled(ledger.folder(), {"hold"});
    QVERIFY(stalled.WaitFor("held"));
    stalled.Signal(SIGSTOP);
    QElapsedTimer stall;
    stall.start();

    qint64 longest = 0;
    int refusedDuringStall = 0;
    int round = 0;
    while (stall.elapsed() < stallMs - 6000 || round == 0) {
        ++round;
        std::vector<std::unique_ptr<Workstation>> others;
        for (int id = 1; id <= 2; ++id)
            others.push_back(std::make_unique<Workstation>(
                ledger.folder(), QStringList{"save", QString::number(10 * round + id), "1",
                                             QString::number(round * 7 + id),
                                             logs.filePath(QStringLiteral("r%1").arg(round)), "1"}));
        for (auto& s : others)
            QVERIFY(s->Finish(120000));
        for (const Attempt& a : ReadLog(logs.filePath(QStringLiteral("r%1").arg(round)))) {
            longest = qMax(longest, a.ms);
            QCOMPARE(a.outcome, QStringLiteral("refused"));
            QVERIFY2(a.message.startsWith(QString::fromUtf8(kBusy)), qPrintable(a.message));
            QVERIFY(a.kept);
            QVERIFY2(a.ms <= 6000, qPrintable(QStringLiteral("%1 ms").arg(a.ms)));
            ++refusedDuringStall;
        }
    }
    while (stall.elapsed() < stallMs)
        QTest::qWait(100);
    stalled.Signal(release);
    if (release == SIGCONT) {
        stalled.Write("go\n"); // its treasurer finishes the action
        QVERIFY(stalled.WaitFor("released"));
    }

    std::vector<std::unique_ptr<Workstation>> after;
    for (int id = 1; id <= 2; ++id)
        after.push_back(std::make_unique<Workstation>(
            ledger.folder(),
            QStringList{"save", QString::number(90 + id), "2", QString::number(id), logs.filePath("after"), "1"}));
    for (auto& s : after)
        QVERIFY(s->Finish(120000));
    int savedAfter = 0;
    for (const Attempt& a : ReadLog(logs.filePath("after"))) {
        QVERIFY2(a.outcome == QLatin1String("saved"), qPrintable(a.message));
        ++savedAfter;
    }
    QCOMPARE(savedAfter, 4);
    auto db = ledger.Open();
    QCOMPARE(CheckLedger(*db), QString());
    qInfo("stalled %d ms: %d saves refused meanwhile, longest %lld ms; after %s: %d of 4 saved", stallMs,
          refusedDuringStall, static_cast<long long>(longest), release == SIGCONT ? "SIGCONT" : "SIGKILL",
          savedAfter);
}

// kill -9 of a workstation in the middle of an insert-before on a large
// ledger, at several moments: the ledger is exactly as before or exactly as
// after the insert.
void WorkstationsTest::killedInsertBeforeLeavesLedgerWhole() {
    const int documents = Full() ? 20000 : 1000;
    // Fractions of the time from "Zapisz" to the register shown again; the
    // commit comes well before the end of it, hence the early moments.
    const QVector<double> moments = Full() ? QVector<double>{0.01, 0.03, 0.06, 0.1, 0.15, 0.2, 0.3, 0.5, 0.8}
                                           : QVector<double>{0.02, 0.08, 0.2, 0.5};
    ServerLedger ledger(documents);
    const QString database = ledger.t.path();
    const QString pristine = database + QStringLiteral(".pristine");
    QVERIFY(QFile::copy(database, pristine));
    QTemporaryDir logs;
    QString before, after;
    {
        auto db = ledger.Open();
        before = Snapshot(*db);
    }
    // The whole action once, for the state after and its duration.
    qint64 duration = 0;
    {
        Workstation w(ledger.folder(), {"insert-before", "2", logs.filePath("full")});
        QVERIFY(w.WaitFor("saving", 120000));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(w.WaitFor("saved", 300000));
        duration = clock.elapsed();
        QVERIFY(w.Finish(60000));
        auto db = ledger.Open();
        QVERIFY(WaitAlone(*db));
        after = Snapshot(*db);
    }
    QVERIFY(before != after);

    int asBefore = 0, asAfter = 0;
    for (double moment : moments) {
        QVERIFY(QFile::remove(database));
        QVERIFY(QFile::copy(pristine, database));
        Workstation w(ledger.folder(), {"insert-before", "2", logs.filePath("killed")});
        QVERIFY(w.WaitFor("saving", 120000));
        QTest::qWait(int(duration * moment));
        w.Signal(SIGKILL);
        w.Finish(30000);
        auto db = ledger.Open();
        QVERIFY(WaitAlone(*db));
        const QString now = Snapshot(*db);
        QVERIFY2(now == before || now == after, qPrintable(QStringLiteral("killed at %1 of the action").arg(moment)));
        (now == before ? asBefore : asAfter) += 1;
    }
    qInfo("insert-before on %d documents takes %lld ms; killed at %d moments: %d as before, %d as after, 0 "
          "otherwise",
          documents, static_cast<long long>(duration), int(moments.size()), asBefore, asAfter);
}

QTEST_MAIN(WorkstationsTest)
#include "workstations_test.moc"
