// One workstation for the tests of several workstations on one server: Orva's
// own windows (offscreen) over the database that stale.ini in the program
// folder names, driven as a treasurer drives them: the register, "Dodaj KP",
// "Dodaj FV", "Dodaj WB", "Wstaw przed", "Usuń", each saved by its "Zapisz".
// Questions are answered Yes. Every attempt is logged, one line each:
//   tag <TAB> kind <TAB> attempt <TAB> outcome <TAB> ms <TAB> kept <TAB> message
// outcome: saved, refused (the dialog stayed open), closed (refused, and the
// dialog closed), deleted, kept (a delete that did not happen); kept: 1 when
// a refused dialog still held the input.
//
//   orva_workstation FOLDER save ID COUNT SEED LOG [TRIES]
//       COUNT new documents tagged W<ID>-<n>: KP of one or two lines, KW, WB
//       of one or two rows; about one in twenty dated in the next month
//   orva_workstation FOLDER edit ID COUNT SEED LOG
//       COUNT KPs tagged E<ID>-<n> inserted before a document near the start,
//       every second one of them deleted again
//   orva_workstation FOLDER hold
//       takes the ledger lock, prints "held", waits for a line on its input,
//       then commits and prints "released"
//   orva_workstation FOLDER insert-before NRDOK LOG
//       one KP tagged KILL before document NRDOK; prints "saving" just before
//       "Zapisz" is pressed
#include "common/entrywindows.h"
#include "common/scripteddialogs.h"
#include "documents/addfv.h"
#include "documents/addkp.h"
#include "documents/addwb.h"
#include "documents/memo.h"
#include "shell/docview.h"
#include "shell/main.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>

namespace {

// Says Yes to every question and keeps what the treasurer was told.
class YesDialogs : public ScriptedDialogs {
public:
    bool Ask(const QString& caption, const QString& text) override {
        ScriptedDialogs::Ask(caption, text);
        return true;
    }
};

class Log {
public:
    explicit Log(const QString& path) : file_(path) {
        if (!file_.open(QIODevice::Append | QIODevice::Text))
            qFatal("cannot write %s", qPrintable(path));
    }
    void Line(const QString& tag, const QString& kind, int attempt, const QString& outcome, qint64 ms,
              bool kept, const QString& message) {
        QString text = message;
        text.replace(QLatin1Char('\n'), QLatin1String(" | ")).replace(QLatin1Char('\t'), QLatin1Char(' '));
        file_.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                        .arg(tag, kind)
                        .arg(attempt)
                        .arg(outcome)
                        .arg(ms)
                        .arg(kept ? 1 : 0)
                        .arg(text)
                        .toUtf8());
        file_.flush(); // a killed workstation keeps what it logged
    }

private:
    QFile file_;
};

void Say(const char* what) {
    std::printf("%s\n", what);
    std::fflush(stdout);
}

QString Amount(QRandomGenerator& random, int from, int to) {
    return QStringLiteral("%1,%2").arg(random.bounded(from, to)).arg(random.bounded(0, 100), 2, 10, QLatin1Char('0'));
}

// The date a treasurer would type: the last document's, or the first of the
// month after it when opening a new month.
QDate NextDate(bool newMonth) {
    QDate last = DB->Scalar(QStringLiteral("SELECT FIRST 1 DATA FROM DOKUMENT ORDER BY NRPOZ DESC")).toDate();
    if (!last.isValid())
        last = QDate(2020, 1, 10);
    return newMonth ? QDate(last.year(), last.month(), 1).addMonths(1) : last;
}

struct Document {
    QString kind;
    TEntryDialog* dialog;
    void (TMain::*opener)();
    std::function<void()> fill;
    std::function<bool()> holdsInput; // the typed fields are still there
};

Document NewDocument(QRandomGenerator& random, const QString& tag, bool newMonth) {
    const int pick = random.bounded(10);
    if (pick < 5) {
        const bool two = random.bounded(2) == 1;
        const QString amount = Amount(random, 1, 200);
        const QString second = Amount(random, 1, 50);
        return {two ? "KP2" : "KP", AddKp, &TMain::DodajKP1Click,
                [=] {
                    AddKp->EdData->setDate(NextDate(newMonth));
                    AddKp->EdRodzajP->setText(QStringLiteral("Składki"));
                    AddKp->RodzajPId = 2;
                    AddKp->EdWartoscP->setText(amount);
                    if (two) {
                        AddKp->EdRodzajPD->setText(QStringLiteral("Darowizny"));
                        AddKp->RodzajPDId = 3;
                        AddKp->EdWartoscPD->setText(second);
                    }
                    AddKp->EdNr->setText(tag);
                    AddKp->EdKomu->setText(QStringLiteral("Rodzic"));
                    AddKp->EdOpis->setText(tag);
                    AddKp->CheckKp->setChecked(false);
                },
                [=] { return AddKp->EdOpis->text() == tag && AddKp->EdWartoscP->text() == amount; }};
    }
    if (pick < 8) {
        const QString amount = Amount(random, 1, 60);
        return {"KW", AddFv, &TMain::DodajFV1Click,
                [=] {
                    AddFv->EdData->setDate(NextDate(newMonth));
                    AddFv->EdRodzaj->setText(QStringLiteral("Czynsz"));
                    AddFv->RodzajId = 2;
                    AddFv->EdNr->setText(tag);
                    AddFv->EdWartosc->setText(amount);
                    AddFv->EdKomu->setText(QStringLiteral("Sklep"));
                    AddFv->EdOpis->setText(tag);
                    AddFv->CheckKw->setChecked(false);
                },
                [=] { return AddFv->EdOpis->text() == tag && AddFv->EdWartosc->text() == amount; }};
    }
    const bool two = random.bounded(2) == 1;
    const QString in = Amount(random, 1, 300);
    const QString out = Amount(random, 1, 40);
    return {two ? "WB2" : "WB", AddWb, &TMain::DodajWB1Click,
            [=] {
                AddWb->EdData->setDate(NextDate(newMonth));
                AddWb->EdNr->setText(tag);
                AddWb->EdRodzajP->setText(QStringLiteral("Składki"));
                AddWb->RodzajPId = 2;
                AddWb->EdWartoscP->setText(in);
                if (two) {
                    AddWb->EdRodzajK->setText(QStringLiteral("Czynsz"));
                    AddWb->RodzajKId = 2;
                    AddWb->EdWartoscK->setText(out);
                }
                AddWb->EdOpis->setText(tag);
            },
            [=] { return AddWb->EdOpis->text() == tag && AddWb->EdWartoscP->text() == in; }};
}

// Opens the document's dialog, fills it and presses "Zapisz", again while
// the dialog stays open after a refusal, in a new dialog when a refusal
// closed it; tries attempts in all. True when it was saved.
bool Save(const Document& d, const QString& tag, int tries, YesDialogs& ui, Log& log,
          const std::function<void()>& beforeSave = {}) {
    bool saved = false;
    int attempt = 0;
    while (!saved && attempt < tries) {
        Within([&] { (Main->*d.opener)(); }, d.dialog, [&] {
            d.fill();
            while (!saved && attempt < tries) {
                ++attempt;
                ui.Clear();
                if (beforeSave)
                    beforeSave();
                QElapsedTimer clock;
                clock.start();
                QMetaObject::invokeMethod(d.dialog, "ZapiszButClick");
                const qint64 ms = clock.elapsed();
                const bool open = d.dialog->isVisible();
                bool error = false;
                for (const ScriptedDialogs::Message& m : ui.messages)
                    error = error || m.caption == QStringLiteral("Błąd");
                saved = !open && !error;
                const QString outcome = saved ? QStringLiteral("saved")
                                        : open ? QStringLiteral("refused")
                                               : QStringLiteral("closed");
                log.Line(tag, d.kind, attempt, outcome, ms, open && d.holdsInput(),
                         ui.Texts().join(QLatin1Char('\n')));
                if (saved)
                    break;
                QThread::msleep(QRandomGenerator::global()->bounded(50, 300));
                if (!open)
                    break; // refused and closed: typed afresh in a new dialog
            }
        });
    }
    return saved;
}

// The register re-read, so that its lines are the ledger's of now.
void RefreshRegister() { Main->OpenRegister(); }

int NrDokOf(const QString& tag) {
    return DB->Scalar(QStringLiteral("SELECT MIN(NRDOK) FROM DOKUMENT WHERE OPIS=:T"), {{QStringLiteral("T"), tag}})
        .toInt();
}

int RunSave(int id, int count, quint32 seed, Log& log, YesDialogs& ui, int tries) {
    QRandomGenerator random(seed);
    for (int n = 1; n <= count; ++n) {
        const QString tag = QStringLiteral("W%1-%2").arg(id).arg(n);
        Save(NewDocument(random, tag, random.bounded(20) == 0), tag, tries, ui, log);
    }
    return 0;
}

int RunEdit(int id, int count, quint32 seed, Log& log, YesDialogs& ui) {
    QRandomGenerator random(seed);
    QStringList mine;
    for (int n = 1; n <= count; ++n) {
        const QString tag = QStringLiteral("E%1-%2").arg(id).arg(n);
        RefreshRegister();
        const int before = random.bounded(1, 4);
        SelectDocument(before);
        const QString amount = Amount(random, 1, 100);
        const Document d{"KP<", AddKp, &TMain::Wstawprzed1Click,
                         [=] {
                             AddKp->EdRodzajP->setText(QStringLiteral("Składki"));
                             AddKp->RodzajPId = 2;
                             AddKp->EdWartoscP->setText(amount);
                             AddKp->EdNr->setText(tag);
                             AddKp->EdOpis->setText(tag);
                             AddKp->CheckKp->setChecked(false);
                         },
                         [=] { return AddKp->EdOpis->text() == tag; }};
        if (Save(d, tag, 3, ui, log))
            mine << tag;
        if (n % 2 == 0 && !mine.isEmpty()) {
            const QString victim = mine.takeFirst();
            for (int attempt = 1; attempt <= 3; ++attempt) {
                RefreshRegister();
                const int nrdok = NrDokOf(victim);
                SelectDocument(nrdok);
                ui.Clear();
                QElapsedTimer clock;
                clock.start();
                Main->UsunButClick();
                const bool gone = NrDokOf(victim) == 0;
                log.Line(victim, QStringLiteral("DEL"), attempt, gone ? QStringLiteral("deleted") : QStringLiteral("kept"),
                         clock.elapsed(), false, ui.Texts().join(QLatin1Char('\n')));
                if (gone)
                    break;
                QThread::msleep(QRandomGenerator::global()->bounded(50, 300));
            }
        }
    }
    return 0;
}

// Holds the ledger lock until a line arrives on its input, then commits.
int RunHold() {
    DB->BeginWork();
    DB->LockLedger();
    Say("held");
    char line[16];
    if (!std::fgets(line, sizeof line, stdin))
        return 1;
    DB->CommitWork();
    Say("released");
    return 0;
}

int RunInsertBefore(int nrdok, Log& log, YesDialogs& ui) {
    RefreshRegister();
    SelectDocument(nrdok);
    const Document d{"KP<", AddKp, &TMain::Wstawprzed1Click,
                     [] {
                         AddKp->EdRodzajP->setText(QStringLiteral("Składki"));
                         AddKp->RodzajPId = 2;
                         AddKp->EdWartoscP->setText(QStringLiteral("12,34"));
                         AddKp->EdNr->setText(QStringLiteral("KILL"));
                         AddKp->EdOpis->setText(QStringLiteral("KILL"));
                         AddKp->CheckKp->setChecked(false);
                     },
                     [] { return true; }};
    const bool saved = Save(d, QStringLiteral("KILL"), 1, ui, log, [] { Say("saving"); });
    Say(saved ? "saved" : "refused");
    return saved ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: orva_workstation FOLDER save|edit|hold|insert-before ...\n");
        return 2;
    }
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    YesDialogs ui;
    TDB db(args.at(1));
    db.SetUi(&ui);
    DB = &db;
    const QString mode = args.at(2);
    if (mode == QLatin1String("hold"))
        return RunHold();

    QTemporaryDir guardDir; // each workstation is its own computer
    TMain::GuardPath = guardDir.filePath(QStringLiteral("guard"));
    auto* main = new TMain;
    Main = main;
    db.SetMainState(Main);
    CreateDocumentWindows(nullptr);
    main->show();
    if (!DocView) {
        std::fprintf(stderr, "no register: %s\n", qPrintable(ui.Texts().join(QLatin1Char('\n'))));
        return 3;
    }
    int code = 2;
    if (mode == QLatin1String("insert-before") && args.size() >= 5) {
        Log log(args.at(4));
        code = RunInsertBefore(args.at(3).toInt(), log, ui);
    } else if (args.size() >= 7) {
        Log log(args.at(6));
        const int id = args.at(3).toInt();
        const int count = args.at(4).toInt();
        const quint32 seed = args.at(5).toUInt();
        if (mode == QLatin1String("save"))
            code = RunSave(id, count, seed, log, ui, args.size() >= 8 ? args.at(7).toInt() : 3);
        else if (mode == QLatin1String("edit"))
            code = RunEdit(id, count, seed, log, ui);
    }
    DeleteDocumentWindows();
    delete DocView;
    DocView = nullptr;
    delete main;
    Main = nullptr;
    return code;
}
