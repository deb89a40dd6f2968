// Times the register window on a large generated ledger (offscreen): the
// start-up until the last line shows and until the rest is read, the reload
// after an action, and the filter as the user types and chooses.
//   QT_QPA_PLATFORM=offscreen register_bench [documents] [years] [screenshot.png]
#include "data/db.h"
#include "data/register.h"
#include "ledgergen.h"
#include "shell/docview.h"
#include "shell/filterbar.h"
#include "shell/main.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

bool CreateDatabase(const QString& path) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral("bash"),
            {QStringLiteral(ORVA_SOURCE_DIR "/scripts/create-db.sh"), path});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double Ms(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread Of(QVector<double> v) {
    std::sort(v.begin(), v.end());
    return {v.first(), v[v.size() / 2], v.last()};
}

void Print(const char* what, const Spread& s) {
    std::printf("%-52s min %7.1f  median %7.1f  max %7.1f ms\n", what, s.min, s.median, s.max);
}

// Runs work and lets the window paint what it changed.
double Timed(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    DocView->DBGrid1->viewport()->repaint();
    return Ms(t);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int documents = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000;
    const int years = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 10;
    const QString shot = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    QTemporaryDir dir;
    if (!CreateDatabase(dir.filePath(QStringLiteral("ORVA.GDB"))))
        return 1;
    ConsoleDialogs quiet;
    TDB db(dir.path());
    db.SetUi(&quiet);
    DB = &db;
    if (!db.Connect())
        return 1;
    GenerateLedger(db, documents, years, 20100901);
    std::printf("ledger: %d documents\n", documents);

    TMain::GuardPath = dir.filePath(QStringLiteral("Orva.lock"));
    TMain main;
    Main = &main;
    db.SetMainState(&main);
    main.resize(1280, 900);

    QElapsedTimer t;
    t.start();
    main.show(); // reads the end of the ledger and opens the register
    const double shown = Ms(t);
    DocView->DBGrid1->viewport()->repaint();
    const double painted = Ms(t);
    while (DocView->LoadPending())
        app.processEvents(QEventLoop::WaitForMoreEvents);
    const double complete = Ms(t);
    std::printf("start-up: end of the ledger read %.1f ms, painted %.1f ms, rest read %.1f ms\n",
                shown, painted, complete);

    QVector<double> full, save, renumbered, bare, fullBare, patch;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer b;
        if (run == 0) { // slow through QIBASE: once
            full << Timed([] { DocView->Reload(); });
            b.start();
            db.RunAction([&] { Register::Load(db); });
            fullBare << Ms(b);
        }
        // A document saved at the end.
        const int last = DocView->Qglowna->LastNrDok();
        db.RunAction([&] {
            db.Exec(QStringLiteral("INSERT INTO DOKUMENT (DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,"
                                   "RODZAJK,RODZAJDOK,NUMER,OPIS,POZOSTALESR,OKRES,NRRK,KTO) "
                                   "VALUES ('2020-08-31',5,0,%1,%1,2,1,'KP','X','Bench',1,120,1,'B')")
                        .arg(last + 1));
            db.CommitWork();
        });
        save << Timed([&] { DocView->ReloadFrom(last + 1); });
        Rows one;
        db.RunAction([&] { one = Register::LoadFrom(db, last + 1); });
        b.restart();
        DocView->Qglowna->ReplaceFrom(last + 1, one);
        patch << Ms(b);
        b.restart();
        db.RunAction([&] { Register::LoadFrom(db, last + 1); });
        bare << Ms(b);
        db.RunAction([&] {
            db.Exec(QStringLiteral("DELETE FROM DOKUMENT WHERE NRDOK=%1").arg(last + 1));
            db.CommitWork();
        });
        // An insert-before or delete of document 1 changes every line.
        if (run == 0)
            renumbered << Timed([] { DocView->ReloadFrom(1); });
    }
    Print("full reload (read + model + paint)", Of(full));
    Print("  its SELECT alone", Of(fullBare));
    Print("reload after a save at the end", Of(save));
    Print("  its SELECT alone", Of(bare));
    Print("  the model's patch alone", Of(patch));
    Print("reload from document 1", Of(renumbered));

    DocView->ShowFilter();
    TFilterBar* bar = DocView->FilterBar;
    QVector<double> typing;
    const QString typed = QStringLiteral("dokument 1234");
    for (int i = 1; i <= typed.size(); ++i)
        typing << Timed([&] { bar->EdSzukaj->setText(typed.left(i)); });
    while (!bar->EdSzukaj->text().isEmpty())
        typing << Timed([&] { bar->EdSzukaj->backspace(); });
    Print("filter: each key typed or erased", Of(typing));
    QVector<double> modelOnly;
    for (int i = 1; i <= typed.size(); ++i) {
        RegisterFilter f;
        f.text = typed.left(i);
        QElapsedTimer m;
        m.start();
        DocView->Qglowna->SetFilter(f);
        modelOnly << Ms(m);
    }
    DocView->Qglowna->SetFilter(RegisterFilter());
    Print("  the model's filtering alone", Of(modelOnly));
    QVector<double> choosing;
    for (QComboBox* combo : {bar->ComboOkres, bar->ComboRk, bar->ComboRodzaj, bar->ComboKategoria}) {
        choosing << Timed([&] { combo->setCurrentIndex(combo->count() - 1); });
        choosing << Timed([&] { combo->setCurrentIndex(0); });
    }
    Print("filter: each choice made or undone", Of(choosing));
    bar->EdSzukaj->setText(QStringLiteral("rodzic"));
    QVector<double> filteredSave;
    for (int run = 0; run < 5; ++run)
        filteredSave << Timed([&] { DocView->ReloadFrom(DocView->Qglowna->LastNrDok() - 2); });
    Print("filtered: reload of the last three documents", Of(filteredSave));
    QVector<double> exporting;
    for (int run = 0; run < 3; ++run)
        exporting << Timed([&] { DocView->ExportCsv(dir.filePath(QStringLiteral("r.csv"))); });
    Print("CSV export of the filtered register", Of(exporting));
    if (!shot.isEmpty()) {
        bar->EdSzukaj->setText(QStringLiteral("dokument 1999"));
        app.processEvents();
        main.grab().save(shot);
    }
    DocView->HideFilter();
    delete DocView;
    DocView = nullptr;
    return 0;
}
