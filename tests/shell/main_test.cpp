// The main window and the register: start-up, the guard, the register lines.
#include "common/testdb.h"
#include "common/testwindow.h"
#include "data/register.h"
#include "shell/about.h"
#include "shell/docview.h"
#include "shell/main.h"
#include "shell/qtpolish.h"
#include "shell/singleinstance.h"
#include "shell/startup.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTest>
#include <QThread>
#include <QToolButton>
#include <csignal>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {
// Puts a ledger line straight into the database.
QString Line(int nrdok, const QString& date, double in, double out, const QString& kind,
             const QString& opis, int rodzajp = 1, int rodzajk = 1, double balance = 0) {
    // QString::arg fills the lowest placeholder left, so %4 serves as both NRDOK and NUMER, and
    // NRPOZ is nrdok + 1. The two-argument arg fills %8 and %9, and balance fills %10. OKRES, NRRK
    // and KTO are fixed for every line.
    return QStringLiteral("INSERT INTO DOKUMENT (DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,"
                          "RODZAJDOK,NUMER,OPIS,POZOSTALESR,OKRES,NRRK,KTO) VALUES "
                          "('%1',%2,%3,%4,%5,%6,%7,'%8','%4','%9',%10,1,1,'Jan')")
        .arg(date)
        .arg(in)
        .arg(out)
        .arg(nrdok)
        .arg(nrdok + 1)
        .arg(rodzajp)
        .arg(rodzajk)
        .arg(kind, opis)
        .arg(balance);
}

} // namespace

class MainTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void registerShowsOneLinePerDocument();
    void registerOnEmptyLedger();
    void registerColumnsAndFormats();
    void startupReadsParameters();
    void unreachableDatabaseKeepsWindowUsable();
    void secondCopyIsRefused();
    void killedCopyLeavesNoLock_data();
    void killedCopyLeavesNoLock();
    void guardIsOnePerProgramFolder_data();
    void guardIsOnePerProgramFolder();
    void splashProgressEndsWithLastStep();
    void windowsMadeInTheirOrder();
    void registerRefusesToClose();
    void remoteHelpIsOneFolderUp();
    void qtOwnTextsArePolish();
    void menuHasAltLetters();
};

// The register pointer is global. Resetting it before each test lets the tests that build no
// register check that it stays null.
void MainTest::init() { DocView = nullptr; }

// Document 1 has two KP lines and document 2 has two WB lines. Three rows are expected, with row 0
// showing 40 + 60 = 100 received, so the KP lines show as one row and the WB lines stay as two.
void MainTest::registerShowsOneLinePerDocument() {
    TestDb t;
    t.Run({QStringLiteral("INSERT INTO PRZYCHODY (NAZWA,POCZATEKPRZYCH,US) VALUES ('Składki',0,0)"),
           QStringLiteral("INSERT INTO PRZYCHODY (NAZWA,POCZATEKPRZYCH,US) VALUES ('Wycieczki',0,0)"),
           Line(1, QStringLiteral("2024-09-02"), 40, 0, QStringLiteral("KP"), QStringLiteral("Wpłaty"), 2, 1, 40),
           Line(1, QStringLiteral("2024-09-02"), 60, 0, QStringLiteral("KP"), QStringLiteral("Wpłaty"), 3, 1, 100),
           Line(2, QStringLiteral("2024-09-03"), 5, 0, QStringLiteral("WB"), QStringLiteral("A"), 2, 1, 105),
           Line(2, QStringLiteral("2024-09-03"), 0, 2, QStringLiteral("WB"), QStringLiteral("B"), 1, 1, 103)});
    TestWindow w(t);
    QVERIFY(DocView);
    const Rows& rows = DocView->Qglowna->AllRows();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).value(QStringLiteral("PRZYCHOD")).toDouble(), 100.0);
    QCOMPARE(rows.at(0).value(QStringLiteral("POZOSTALESR")).toDouble(), 100.0);
    QCOMPARE(rows.at(0).value(QStringLiteral("NAZWAP")).toString(), QStringLiteral("Wycieczki"));
    // Positioned on the last line.
    QCOMPARE(DocView->CurrentRow(), 2);
    // The last row belongs to document 2, because both of its lines are kept.
    QCOMPARE(DocView->SelectedNrDok(), 2);
}

void MainTest::registerOnEmptyLedger() {
    TestDb t;
    TestWindow w(t);
    QVERIFY(DocView);
    QCOMPARE(DocView->Qglowna->rowCount(), 0);
    // When there are no rows, the selected number is 0.
    QCOMPARE(DocView->SelectedNrDok(), 0);
}

void MainTest::registerColumnsAndFormats() {
    TestDb t;
    t.Run({Line(1, QStringLiteral("2024-09-02"), 1234.5, 0, QStringLiteral("KP"), QStringLiteral("x"), 1, 1, 1234.5)});
    TestWindow w(t);
    // The titles and widths are paired by column index, twelve of each.
    const QStringList titles = {"Data rejestracji", "Nr dokumentu", "Rodzaj dokumentu", "Numer nadany",
                                "Nr Kw", "RK", "Opis", "Wartość przychodu", "Wartość rozchodu",
                                "Nazwa kosztu", "Nazwa przychodu", "Stan środków"};
    const QList<int> widths = {60, 60, 60, 90, 50, 40, 122, 65, 65, 145, 145, 60};
    RegisterModel* model = DocView->Qglowna;
    QCOMPARE(model->columnCount(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        QCOMPARE(model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString(), titles.at(i));
        QCOMPARE(DocView->DBGrid1->columnWidth(i), widths.at(i));
    }
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("02.09.2024"));
    QCOMPARE(model->index(0, 7).data().toString(), QStringLiteral("1\u00a0234,50"));
    QCOMPARE(model->index(0, 8).data().toString(), QStringLiteral("0,00"));
    QCOMPARE(DocView->DBGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(DocView->DBGrid1->editTriggers(), QAbstractItemView::NoEditTriggers);
    QCOMPARE(Register::SqlLines().size(), 7);
}

void MainTest::startupReadsParameters() {
    TestDb t;
    // AUTORK=1 is expected to appear as ManualRk 1.
    t.Run({QStringLiteral("UPDATE PARAMETRY SET AUTOKP=1,AUTORK=1")});
    TestWindow w(t);
    QCOMPARE(Main->AutoKp, 1);
    QCOMPARE(Main->ManualRk, 1);
    QCOMPARE(Main->NextIsWb, 0);
    QVERIFY(t.ui().messages.isEmpty());
}

void MainTest::unreachableDatabaseKeepsWindowUsable() {
    TestDb t;
    // The database file is removed before the window is built, so start-up cannot open it.
    QFile::remove(t.path());
    TestWindow w(t);
    QCOMPARE(t.ui().messages.size(), 1);
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Błąd"));
    QVERIFY(!DocView);
    QVERIFY(Main->isVisible());
    // Commands that need the register say so instead of crashing.
    t.ui().Clear();
    Main->Popraw1Click();
    Main->Anulujdok1Click();
    Main->Wstawprzed1Click();
    // One message comes from each of the three commands, and no register is built by any of them.
    QCOMPARE(t.ui().messages.size(), 3);
    QVERIFY(!DocView);
}

namespace {
// main checks for this flag as the first of two arguments, with the program folder as the second.
const char* const kHoldGuard = "--hold-guard";

// Another copy of this program taking the guard of programDir as Orva
// would, run by "me" or by the user nobody, with TMPDIR set to tmp when
// given. It prints "locked" and stays, or ends with 2 when refused.
class GuardHolder {
public:
    // The child is a copy of this test binary started with the flag. For "nobody", setpriv
    // switches it to uid and gid 65534 with no groups. Its stderr is forwarded so that guard
    // errors stay visible.
    GuardHolder(const QString& programDir, const QString& user, const QString& tmp = QString()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // TMPDIR is replaced only when a folder is given, so rows without a folder keep the
        // parent's environment.
        if (!tmp.isEmpty())
            env.insert(QStringLiteral("TMPDIR"), tmp);
        p_.setProcessEnvironment(env);
        p_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const QStringList args{QLatin1String(kHoldGuard), programDir};
        if (user == QLatin1String("nobody"))
            p_.start(QStringLiteral("setpriv"),
                     QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", "--",
                                 QCoreApplication::applicationFilePath()} + args);
        else
            p_.start(QCoreApplication::applicationFilePath(), args);
    }
    // A child that is still running is killed with SIGKILL, so a test that fails early leaves no
    // holder behind.
    ~GuardHolder() {
        if (p_.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(p_.processId()), SIGKILL);
            p_.waitForFinished(10000);
        }
    }
    // True: it holds the lock; false: it was refused.
    bool Holds() {
        // Each round waits up to 10 s for output. "locked" means the child holds the guard. A
        // child that ends without printing it was refused, so false is returned once it has
        // finished.
        while (p_.waitForReadyRead(10000) || p_.state() != QProcess::NotRunning) {
            if (p_.readAll().contains("locked"))
                return true;
            if (p_.state() == QProcess::NotRunning)
                break;
        }
        p_.waitForFinished(10000);
        return false;
    }
    // SIGKILL gives the child no chance to release the guard, which is the case that
    // killedCopyLeavesNoLock tests.
    void Kill() {
        ::kill(static_cast<pid_t>(p_.processId()), SIGKILL);
        p_.waitForFinished(10000);
    }

private:
    QProcess p_;
};

// A program folder every user may enter (the guard is named after it).
struct ProgramFolder {
    QTemporaryDir dir;
    ProgramFolder() {
        // The owner gets all rights and others get read and enter, so a child run as nobody can
        // reach the folder.
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadOther | QFile::ExeOther);
    }
    // The guard file named after this folder is removed when the folder goes, whichever process
    // created it.
    ~ProgramFolder() { QFile::remove(SingleInstance::DefaultPath(dir.path())); }
    QString path() const { return dir.path(); }
};

// setpriv can switch users only from root, so rows that play nobody are skipped otherwise.
void SkipUnlessRoot(const QString& user) {
    if (user == QLatin1String("nobody") && ::geteuid() != 0)
        QSKIP("another user needs root to be played");
}
} // namespace

void MainTest::secondCopyIsRefused() {
    TestDb t;
    QTemporaryDir guardDir;
    const QString lockPath = guardDir.filePath(QStringLiteral("Orva.lock"));
    SingleInstance first(lockPath);
    QVERIFY(first.Acquire());
    // The second window is pointed at the lock that is already held, instead of its default path.
    TMain::GuardPath = lockPath;
    TMain second;
    Main = &second;
    second.FormShow();
    QCOMPARE(t.ui().messages.size(), 1);
    QCOMPARE(t.ui().messages.first().text, QStringLiteral("Jest już uruchomiony program."));
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Błąd"));
    QVERIFY(!DocView); // the second copy goes no further
    // second is destroyed when the test returns, so the global must not keep pointing at it.
    Main = nullptr;
}

void MainTest::killedCopyLeavesNoLock_data() {
    QTest::addColumn<QString>("holder");
    QTest::addColumn<QString>("next");
    QTest::newRow("same user") << "me" << "me";
    QTest::newRow("killed copy of nobody, next of mine") << "nobody" << "me";
    QTest::newRow("killed copy of mine, next of nobody") << "me" << "nobody";
}

// mine must be refused while the first copy lives, and must get the guard once it is killed. The
// root rows check this across users in both directions.
void MainTest::killedCopyLeavesNoLock() {
    QFETCH(QString, holder);
    QFETCH(QString, next);
    SkipUnlessRoot(holder);
    SkipUnlessRoot(next);
    ProgramFolder folder;
    GuardHolder first(folder.path(), holder);
    QVERIFY(first.Holds());
    SingleInstance mine(SingleInstance::DefaultPath(folder.path()));
    QVERIFY(!mine.Acquire());
    first.Kill();
    if (next == QLatin1String("me")) {
        QVERIFY(mine.Acquire());
    } else {
        GuardHolder other(folder.path(), next);
        QVERIFY(other.Holds());
    }
}

void MainTest::guardIsOnePerProgramFolder_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("ownTmp");
    QTest::addColumn<bool>("sameFolder");
    QTest::addColumn<bool>("refused");
    QTest::newRow("same folder") << "me" << false << true << true;
    QTest::newRow("same folder, another TMPDIR") << "me" << true << true << true;
    QTest::newRow("same folder, another user") << "nobody" << false << true << true;
    QTest::newRow("another program folder") << "me" << false << false << false;
}

// Only the program folder decides the outcome. Another TMPDIR or another user is still refused on
// the same folder.
void MainTest::guardIsOnePerProgramFolder() {
    QFETCH(QString, user);
    QFETCH(bool, ownTmp);
    QFETCH(bool, sameFolder);
    QFETCH(bool, refused);
    SkipUnlessRoot(user);
    ProgramFolder folder, otherFolder;
    QTemporaryDir tmp;
    SingleInstance running(SingleInstance::DefaultPath(folder.path()));
    QVERIFY(running.Acquire());
    GuardHolder second(sameFolder ? folder.path() : otherFolder.path(), user,
                       ownTmp ? tmp.path() : QString());
    QCOMPARE(second.Holds(), !refused);
}

void MainTest::splashProgressEndsWithLastStep() {
    QTemporaryDir dir;
    QVector<int> seen;
    int total = 0;
    // The callback records each step count reported. The last one must equal the number of steps,
    // so the progress ends full.
    CreateAll(dir.path(), [&](int done, int all) {
        seen.append(done);
        total = all;
    });
    QCOMPARE(total, StartupSteps(dir.path()).size());
    QCOMPARE(seen.last(), total);
    QVERIFY(Main && DB);
    // CreateAll left Main and DB set. They are deleted here, and DB is nulled for the tests that
    // follow.
    delete Main;
    delete DB;
    DB = nullptr;
}

void MainTest::windowsMadeInTheirOrder() {
    QTemporaryDir dir;
    QStringList made;
    for (const StartupStep& step : StartupSteps(dir.path()))
        made << step.name;
    QCOMPARE(made, QStringList({"TMain", "TDB", "TArchiwizacja", "TAbout", "TSerwer", "TAddKp", "TSzukajF",
                                "TAddFv", "TAddWb", "TPoczatkowe", "TAddOkres", "TKoszty", "TPrzychody",
                                "TAddKoszty", "TAddPrzychody", "TParametry", "TNrRk", "TWyborKto"}));
}

void MainTest::registerRefusesToClose() {
    TestDb t;
    TestWindow w(t);
    QVERIFY(DocView);
    // Both the register and its MDI sub-window must refuse to close.
    QVERIFY(!DocView->close());
    QVERIFY(!w.main().MdiArea->subWindowList().first()->close());
    QVERIFY(DocView->isVisible());
}

void MainTest::remoteHelpIsOneFolderUp() {
    // cleanPath folds the ".." in the command, so "/srv/Kasa/Prog" leads to the file in
    // "/srv/Kasa".
    QCOMPARE(QDir::cleanPath(RemoteHelpCommand(QStringLiteral("/srv/Kasa/Prog"))),
             QStringLiteral("/srv/Kasa/tamrel.exe"));
    // Not installed: the entry does nothing visible.
    TestDb t;
    TestWindow w(t);
    w.main().Zdalnapomoc1Click();
    QVERIFY(t.ui().messages.isEmpty());
}

// What Qt itself shows (the edit fields' right-click menu, standard buttons,
// the file and print dialogs) comes from Qt's Polish catalogue.
void MainTest::qtOwnTextsArePolish() {
    QVERIFY2(InstallQtPolish(), "Qt's Polish translations are not installed");
    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList items;
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            items << action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
    QCOMPARE(items, (QStringList{"Cofnij", "Przywróć", "Wytnij", "Skopiuj", "Wklej", "Usuń",
                                 "Zaznacz wszystko"}));
    QDialogButtonBox buttons(QDialogButtonBox::Save | QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Save)->text().remove(QLatin1Char('&')),
             QStringLiteral("Zachowaj"));
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')),
             QStringLiteral("Anuluj"));
}

// Every entry of the main menu has an Alt letter, none taken twice in one
// menu; Alt and the letter open the menu.
void MainTest::menuHasAltLetters() {
    TestDb t;
    TestWindow w(t);
    // A std::function lets the lambda call itself for submenus. Each call starts a new letter set,
    // so a letter may repeat between a menu and its submenu.
    std::function<void(const QList<QAction*>&, const QString&)> check =
        [&](const QList<QAction*>& entries, const QString& where) {
            QSet<QChar> letters;
            for (QAction* a : entries) {
                if (a->isSeparator())
                    continue;
                const QString text = a->text();
                const int amp = text.indexOf(QLatin1Char('&'));
                // There must be a character after '&', or the text has no Alt letter.
                QVERIFY2(amp >= 0 && amp + 1 < text.size(), qPrintable(where + " > " + text));
                const QChar letter = text.at(amp + 1).toLower();
                QVERIFY2(!letters.contains(letter), qPrintable(where + " > " + text));
                letters.insert(letter);
                if (a->menu())
                    check(a->menu()->actions(), where + " > " + text);
            }
        };
    check(w.main().MainMenu1->actions(), QStringLiteral("MainMenu1"));

    w.main().resize(800, 600);
    QApplication::setActiveWindow(&w.main());
    // Alt+Y must open the menu whose first entry is Raport1.
    QTest::keyClick(&w.main(), Qt::Key_Y, Qt::AltModifier);
    auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(shown);
    QCOMPARE(shown->actions().first(), w.main().Raport1);
    shown->close();
}

int main(int argc, char** argv) {
    // Run with the flag and a folder, the binary only holds that folder's guard. It returns 2 when
    // refused.
    if (argc == 3 && qstrcmp(argv[1], kHoldGuard) == 0) {
        QCoreApplication app(argc, argv);
        SingleInstance guard(SingleInstance::DefaultPath(QString::fromLocal8Bit(argv[2])));
        if (!guard.Acquire())
            return 2;
        // The output is flushed at once, because the parent's Holds waits for "locked" through a
        // pipe.
        std::printf("locked\n");
        std::fflush(stdout);
        // The lock is held until the parent kills this process or the 60 s run out.
        QThread::sleep(60);
        return 0;
    }
    QApplication app(argc, argv);
    MainTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "main_test.moc"
