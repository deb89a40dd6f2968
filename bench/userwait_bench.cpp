// The user's waits end to end through the real windows (offscreen) on a
// large generated ledger, embedded and through a private Firebird server on
// 127.0.0.1 that this program starts and stops; each wait is judged by its
// ratio to a floor measured in the same run.
//   QT_QPA_PLATFORM=offscreen userwait_bench [documents] [runs]
#include "common/entrywindows.h"
#include "common/reportcheck.h"
#include "common/testdb.h"
#include "common/testwindow.h"
#include "data/copies.h"
#include "data/gbak.h"
#include "data/register.h"
#include "documents/addkp.h"
#include "documents/memo.h"
#include "ledgergen.h"
#include "shell/docview.h"
#include "shell/filterbar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <functional>

namespace {

double Ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

double Time(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return Ms(t);
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread Of(QVector<double> v) {
    if (v.isEmpty())
        return {};
    std::sort(v.begin(), v.end());
    return {v.first(), v[v.size() / 2], v.last()};
}

int missed = 0;
QByteArray stopCommand; // stops the private server should the program crash

void StopOnCrash(int sig) {
    if (!stopCommand.isEmpty())
        std::system(stopCommand.constData());
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

// One wait against its floor: the target is wait <= factor * floor + extra.
void Judge(const char* what, const QVector<double>& waits, const QVector<double>& floors, double factor,
           double extraMs) {
    const Spread w = Of(waits), f = Of(floors);
    const double ratio = f.median > 0 ? w.median / f.median : 0;
    const double limit = factor * f.median + extraMs;
    const bool ok = w.median <= limit;
    if (!ok)
        ++missed;
    std::printf("%-44s min %8.1f  med %8.1f  max %8.1f ms | floor %8.1f ms | ratio %6.2f | limit %8.1f ms %s\n",
                what, w.min, w.median, w.max, f.median, ratio, limit, ok ? "ok" : "MISSED");
    std::fflush(stdout);
}

void Repaint() {
    if (DocView)
        DocView->DBGrid1->viewport()->repaint();
}

void WaitForRest() {
    while (DocView && DocView->LoadPending())
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

int LastShown() {
    const int rows = DocView->Qglowna->rowCount();
    return rows ? DocView->Qglowna->Line(rows - 1).value(QStringLiteral("NRDOK")).toInt() : 0;
}

// The private server, stopped however the program ends.
struct Server {
    QString dir;
    bool up = false;
    bool Start(const QString& d) {
        dir = d;
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral("bash"), {QStringLiteral(ORVA_SOURCE_DIR "/scripts/fbserver.sh"),
                                         QStringLiteral("start"), dir});
        up = p.waitForFinished(120000) && p.exitCode() == 0;
        return up;
    }
    ~Server() {
        if (!up)
            return;
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(ORVA_SOURCE_DIR "/scripts/fbserver.sh"),
                                         QStringLiteral("stop"), dir});
        p.waitForFinished(60000);
    }
};

struct Result {
    QVector<double> startup, startupFloor;
};

// Every wait on one ledger; returns the start-up figures for the size check.
Result Measure(TestDb::Through through, int documents, int runs) {
    const char* how = through == TestDb::Through::Server ? "server" : "embedded";
    TestDb t(through);
    QElapsedTimer g;
    g.start();
    GenerateLedger(t.db(), documents, std::max(1, documents / 2000), 20100901);
    t.db().Disconnect();
    std::printf("\n== %d documents, %s (generated in %.0f s)\n", documents, how, Ms(g) / 1000);
    Result r;
    QTemporaryDir guard;

    // start-up until the last line is painted
    for (int i = 0; i < runs; ++i) {
        t.db().Disconnect();
        r.startup << Time([&] {
            TestWindow w(t);
            Repaint();
            if (i == 0)
                std::printf("   (start-up shows document %d)\n", LastShown());
            WaitForRest();
        });
        // floor: connect, the register's SELECT read whole, a repaint
        t.db().Disconnect();
        r.startupFloor << Time([&] {
            Fb::Attachment bare;
            bare.Attach(t.db().DatabaseName(), TDB::UserName(), TDB::Password());
            bare.Start(Fb::TxKind::Read);
            auto cursor = bare.Execute(bare.Prepare(Register::Sql()), {});
            int rows = 0;
            while (cursor->Next())
                ++rows;
            cursor.reset();
            bare.Commit();
            Repaint(); // the view's repaint, as a window that shows them
        });
    }
    // the start-up measured above includes the rest of the ledger read
    // after the last line shows; the first part alone:
    QVector<double> shown;
    for (int i = 0; i < runs; ++i) {
        t.db().Disconnect();
        QElapsedTimer s;
        s.start();
        TestWindow w(t);
        Repaint();
        shown << Ms(s);
        WaitForRest();
    }
    Judge("start-up until the last line shows", shown, r.startupFloor, 1.5, 0);
    r.startup = shown;

    TestWindow w(t);
    WaitForRest();
    CreateDocumentWindows(&w.main());
    TDB& db = t.db();

    // "Zapisz" of a KP at the end
    QVector<double> save, saveFloor;
    for (int i = 0; i < runs; ++i) {
        Main->EntryMode = 1;
        t.ui().Clear();
        for (int a = 0; a < 4; ++a)
            t.ui().Answer(true); // a new month is opened on the first save
        if (!AddKp->PrepareNewDocument()) {
            std::printf("KP refused: %s\n", qPrintable(t.ui().Texts().join(QLatin1Char('|'))));
            ++missed;
            break;
        }
        AddKp->EdRodzajP->setText(QStringLiteral("Składki"));
        AddKp->RodzajPId = 2;
        AddKp->EdNr->setText(QStringLiteral("B%1").arg(i));
        AddKp->EdWartoscP->setText(QStringLiteral("12,50"));
        AddKp->EdOpis->setText(QStringLiteral("Wpłata"));
        const int before = LastShown();
        save << Time([&] {
            AddKp->ZapiszButClick();
            Repaint();
        });
        if (LastShown() != before + 1)
            std::printf("   (register after the save ends at %d, expected %d; %s)\n", LastShown(), before + 1,
                        qPrintable(t.ui().Texts().join(QLatin1Char('|'))));
        const int next = LastShown() + 1;
        saveFloor << Time([&] {
            db.RunAction([&] {
                db.Exec(QStringLiteral("INSERT INTO DOKUMENT (DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,"
                                       "RODZAJK,RODZAJDOK,NUMER,OPIS,POZOSTALESR,OKRES,NRRK,KTO) "
                                       "VALUES (CURRENT_DATE,5,0,%1,%1,2,1,'KP','X','Bench',1,1,1,'B')")
                            .arg(next));
                db.Exec(QStringLiteral("UPDATE SYSCOUNT SET DOCID=DOCID"));
                db.CommitWork();
            });
            db.RunAction([&] { Register::LoadFrom(db, next); });
            Repaint();
        });
        db.RunAction([&] {
            db.Exec(QStringLiteral("DELETE FROM DOKUMENT WHERE NRDOK=%1").arg(next));
            db.CommitWork();
        });
    }
    Judge("\"Zapisz\" of a KP at the end", save, saveFloor, 4, 0);

    // delete of document 1
    QVector<double> del, shiftFloor;
    for (int i = 0; i < runs; ++i) {
        shiftFloor << Time([&] {
            db.RunAction([&] {
                db.Exec(QStringLiteral("UPDATE DOKUMENT SET NRDOK=NRDOK+1,NRPOZ=NRPOZ+1"));
                db.Exec(QStringLiteral("UPDATE DOKUMENT SET POZOSTALESR=POZOSTALESR"));
                db.RollbackWork();
            });
        });
        DocView->SetCurrentRow(0);
        t.ui().Clear();
        t.ui().Answer(true);
        del << Time([&] {
            w.main().UsunButClick();
            Repaint();
        });
        if (DocView->Qglowna->rowCount() == 0)
            ++missed;
    }
    Judge("delete of document 1", del, shiftFloor, 2, 100);

    // reports of the last month
    const int lastRow = DocView->Qglowna->rowCount() - 1;
    const int okres = db.Scalar(QStringLiteral("SELECT MAX(OKRES) FROM DOKUMENT")).toInt();
    QVector<double> cash, periodic, reportFloor;
    for (int i = 0; i < runs; ++i) {
        int row = lastRow;
        while (row > 0 && DocView->Qglowna->Line(row).value(QStringLiteral("RODZAJDOK")).toString() == QLatin1String("WB"))
            --row;
        DocView->SetCurrentRow(row);
        int shownCash = 0, shownPeriodic = 0;
        cash << Time([&] { shownCash = CatchPreviews([&] { w.main().Raport1Click(); }); });
        periodic << Time([&] { shownPeriodic = CatchPreviews([&] { w.main().Raportokresowy1Click(); }); });
        if (shownCash != 1 || shownPeriodic != 1) {
            std::printf("   (previews: cash %d, periodic %d; %s)\n", shownCash, shownPeriodic,
                        qPrintable(t.ui().Texts().join(QLatin1Char('|'))));
            ++missed;
        }
        reportFloor << Time([&] {
            db.RunAction([&] {
                db.Select(QStringLiteral("SELECT RODZAJP,RODZAJK,SUM(PRZYCHOD),SUM(ROZCHOD),COUNT(*) FROM DOKUMENT "
                                         "WHERE OKRES=%1 GROUP BY RODZAJP,RODZAJK").arg(okres));
                db.Select(QStringLiteral("SELECT SUM(PRZYCHOD),SUM(ROZCHOD) FROM DOKUMENT WHERE OKRES<%1").arg(okres));
            });
        });
    }
    Judge("cash report into the preview", cash, reportFloor, 3, 0);
    Judge("periodic report into the preview", periodic, reportFloor, 3, 0);

    // backup: the verified backup the archiving dialog makes, against gbak alone
    const DbAccount account{TDB::UserName(), TDB::Password()};
    QVector<double> backup, gbak;
    for (int i = 0; i < runs; ++i) {
        db.Disconnect(); // the embedded engine holds the file for its own process
        gbak << Time([&] {
            const ToolResult b =
                Gbak::Backup(db.DatabaseName(), QDir(t.folder()).filePath(QStringLiteral("plain.gbk")), account);
            if (!b.ok) {
                std::printf("   (gbak failed: %s)\n", qPrintable(b.output));
                ++missed;
            }
        });
        db.Connect();
        backup << Time([&] {
            const BackupOutcome o = MakeVerifiedBackup(db, account, QDateTime::currentDateTime().addSecs(i * 60));
            if (!o.ok) {
                std::printf("   (backup failed: %s)\n", qPrintable(o.error));
                ++missed;
            }
        });
    }
    Judge("backup (checked, as \"Archiwizuj dane\")", backup, gbak, 1.5, 0);

    // typing into the filter bar: at most 100 ms a change
    DocView->ShowFilter();
    QVector<double> typing, none;
    const QString typed = QStringLiteral("wpłata 12");
    for (int i = 1; i <= typed.size(); ++i)
        typing << Time([&] {
            DocView->FilterBar->EdSzukaj->setText(typed.left(i));
            Repaint();
        });
    DocView->FilterBar->EdSzukaj->clear();
    DocView->HideFilter();
    none << 1;
    Judge("filter: each key typed (limit 100 ms)", typing, none, 0, 100);
    DeleteDocumentWindows();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int documents = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const int runs = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 3;
    QTemporaryDir serverDir;
    Server server;
    if (!server.Start(serverDir.path())) {
        std::printf("the private server did not start\n");
        return 2;
    }
    stopCommand = QByteArray("bash '" ORVA_SOURCE_DIR "/scripts/fbserver.sh' stop '") +
                  serverDir.path().toLocal8Bit() + "'";
    for (int sig : {SIGSEGV, SIGABRT, SIGINT, SIGTERM, SIGFPE})
        std::signal(sig, StopOnCrash);
    qputenv("ORVA_FBSERVER_PORT_FILE", QDir(serverDir.path()).filePath(QStringLiteral("port")).toLocal8Bit());
    std::printf("runs: %d (min/median/max); targets judged on the median\n", runs);
    for (TestDb::Through through : {TestDb::Through::Embedded, TestDb::Through::Server})
        Measure(through, documents, runs);
    std::printf("\n%s\n", missed ? "TARGETS MISSED" : "all targets met");
    return missed ? 1 : 0;
}
