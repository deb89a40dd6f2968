/*
 * Main window of the program. It builds the menu bar, tool bar and status bar, opens the register
 * in an MDI area, and sends each command to a dialog, to the register or to a database action. Its
 * first showing takes a single-instance guard, hooks the connection-lost callback, reads the
 * parameters and opens the register. Commands that change documents go through DocView's selection
 * checks and then read the register again from the first document changed. A lost connection
 * empties the register and starts a timer that reads the register again once DB is connected and
 * idle.
 */
#include "shell/main.h"

#include "backup/archiwizacja.h"
#include "backup/startchecks.h"
#include "data/db.h"
#include "documents/addfv.h"
#include "documents/addkp.h"
#include "documents/addwb.h"
#include "reference/addokres.h"
#include "reference/koszty.h"
#include "reference/nrrk.h"
#include "reference/poczatkowe.h"
#include "reference/przychody.h"
#include "reports/cashreport.h"
#include "reports/periodicreport.h"
#include "reports/preview.h"
#include "reports/yearreport.h"
#include "shell/about.h"
#include "shell/docview.h"
#include "shell/parametry.h"
#include "shell/rokszkolny.h"
#include "shell/serwer.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

// Global pointer to the main window; the destructor resets it only while it still points at this
// object.
TMain* Main = nullptr;
// When empty, FormShow uses the default guard path in the program directory; set it beforehand to
// put the guard elsewhere.
QString TMain::GuardPath;
// A replaceable function object that opens the Qt save dialog by default. EksportCsv1Click asks
// for its path only through it.
std::function<QString(QWidget*, const QString&, const QString&, const QString&)> TMain::AskSavePath =
    [](QWidget* parent, const QString& caption, const QString& proposal, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, proposal, filter);
    };

// The constructor only builds the window; loading data waits for the first showing (FormShow).
TMain::TMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("Main"));
    setWindowTitle(QStringLiteral("Orva - książka kasowa"));
    MdiArea = new QMdiArea(this);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(MdiArea);
    BuildMenu();
    BuildToolBar();
    BuildStatusBar();
}

TMain::~TMain() {
    if (Main == this)
        Main = nullptr;
    // Drops the connection-lost hook, whose lambda captures this, so DB cannot call into a
    // destroyed window.
    if (DB)
        DB->OnConnectionLost = nullptr;
}

// A broken connection empties the register and says so in the status bar;
// the first action afterwards connects anew, and once it has the register
// is read again.
void TMain::ConnectionLost() {
    if (DocView)
        DocView->Empty();
    StatusPanel1->setText(QStringLiteral("Brak połączenia z bazą danych"));
    // The timer is created once and reused; each loss of connection restarts it, polling every 300
    // ms.
    if (!reconnectWatch_) {
        reconnectWatch_ = new QTimer(this);
        reconnectWatch_->setInterval(300);
        connect(reconnectWatch_, &QTimer::timeout, this, &TMain::WatchReconnect);
    }
    reconnectWatch_->start();
}

void TMain::WatchReconnect() {
    // Not while an action runs: the register is read in an action of its own.
    if (!DB || !DB->IsConnected() || DB->InTransaction())
        return;
    // Once connected and idle, polling stops, the status message is cleared and the register is
    // read again.
    reconnectWatch_->stop();
    StatusPanel1->clear();
    if (DocView)
        DocView->FormShow();
}

namespace {
QAction* AddEntry(QMenu* menu, const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QLatin1String(name));
    return a;
}
} // namespace

// Every entry has its Alt letter, unique within its menu.
void TMain::BuildMenu() {
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // triggered is connected only when a handler is given. Zamknijokres1 gets none and does
    // nothing when triggered.
    auto entry = [this](QMenu* menu, const char* name, const QString& text, void (TMain::*handler)()) {
        QAction* a = AddEntry(menu, name, text);
        if (handler)
            connect(a, &QAction::triggered, this, handler);
        return a;
    };

    // "&" marks the Alt letter. For example, "K&W" takes W, leaving K to the KP submenu.
    QMenu* input = MainMenu1->addMenu(QStringLiteral("&Wprowadzanie"));
    QMenu* kp = input->addMenu(QStringLiteral("&KP"));
    DodajKP1 = entry(kp, "DodajKP1", QStringLiteral("&Dodaj"), &TMain::DodajKP1Click);
    Wstawprzed1 =
        entry(kp, "Wstawprzed1", QStringLiteral("&Wstaw przed"), &TMain::Wstawprzed1Click);
    QMenu* kw = input->addMenu(QStringLiteral("K&W"));
    DodajFV1 = entry(kw, "DodajFV1", QStringLiteral("&Dodaj"), &TMain::DodajFV1Click);
    Wstawprzed2 =
        entry(kw, "Wstawprzed2", QStringLiteral("&Wstaw przed"), &TMain::Wstawprzed2Click);
    QMenu* wb = input->addMenu(QStringLiteral("W&B"));
    DodajWB1 = entry(wb, "DodajWB1", QStringLiteral("&Dodaj"), &TMain::DodajWB1Click);
    Wstawprzed3 =
        entry(wb, "Wstawprzed3", QStringLiteral("&Wstaw przed"), &TMain::Wstawprzed3Click);
    Popraw1 = entry(input, "Popraw1", QStringLiteral("&Popraw"), &TMain::Popraw1Click);
    // This menu entry shares its handler with the tool bar's UsunBut.
    Usu1 = entry(input, "Usu1", QStringLiteral("U&suń"), &TMain::UsunButClick);
    Anulujdok1 =
        entry(input, "Anulujdok1", QStringLiteral("&Anuluj dok."), &TMain::Anulujdok1Click);
    ZamknicieRK1 =
        entry(input, "ZamknicieRK1", QStringLiteral("&Zamknięcie RK"), &TMain::ZamknicieRK1Click);

    QMenu* prints = MainMenu1->addMenu(QStringLiteral("W&ydruki"));
    Raport1 = entry(prints, "Raport1", QStringLiteral("Raport &kasowy"), &TMain::Raport1Click);
    Raportokresowy1 = entry(prints, "Raportokresowy1", QStringLiteral("Raport &okresowy"),
                            &TMain::Raportokresowy1Click);
    Sprawozdanie1 = entry(prints, "Sprawozdanie1", QStringLiteral("Sprawozdanie &roczne"),
                          &TMain::Sprawozdanie1Click);
    prints->addSeparator();
    EksportCsv1 = entry(prints, "EksportCsv1", QStringLiteral("&Eksport rejestru (CSV)"),
                        &TMain::EksportCsv1Click);

    QMenu* settings = MainMenu1->addMenu(QStringLiteral("&Ustawienia"));
    Warto1 = entry(settings, "Warto1", QStringLiteral("&Wartości początkowe"), &TMain::Warto1Click);
    Dodajkoszt1 =
        entry(settings, "Dodajkoszt1", QStringLiteral("&Koszty"), &TMain::Dodajkoszt1Click);
    Dodajprzych1 =
        entry(settings, "Dodajprzych1", QStringLiteral("&Przychody"), &TMain::Dodajprzych1Click);
    Dodajokres1 =
        entry(settings, "Dodajokres1", QStringLiteral("&Dodaj okres"), &TMain::Dodajokres1Click);
    Zamknijokres1 = entry(settings, "Zamknijokres1", QStringLiteral("&Zamknij okres"), nullptr);
    // Both entries exist but are hidden, so neither appears in the menu.
    Dodajokres1->setVisible(false);
    Zamknijokres1->setVisible(false);

    QMenu* admin = MainMenu1->addMenu(QStringLiteral("&Administracja"));
    Archiwizujdane1 = entry(admin, "Archiwizujdane1", QStringLiteral("&Archiwizuj dane"),
                            &TMain::Archiwizujdane1Click);
    Serwer1 = entry(admin, "Serwer1", QStringLiteral("&Serwer"), &TMain::Serwer1Click);
    Parametry1 = entry(admin, "Parametry1", QStringLiteral("&Parametry"), &TMain::Parametry1Click);

    QMenu* help = MainMenu1->addMenu(QStringLiteral("&Pomoc"));
    Kontakt1 = entry(help, "Kontakt1", QStringLiteral("&Kontakt"), &TMain::Kontakt1Click);
    Zdalnapomoc1 =
        entry(help, "Zdalnapomoc1", QStringLiteral("&Zdalna pomoc"), &TMain::Zdalnapomoc1Click);
}

QToolButton* TMain::AddToolButton(const char* name, const QString& caption, const QString& hint, int icon,
                                  void (TMain::*handler)()) {
    auto* button = new QToolButton(ToolBar1);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    // icon is an int cast to QStyle::StandardPixmap, so callers pass the enum's values. Each
    // button gets the same fixed 84 by 55 size and an 11-pixel font inside the 61-pixel tool bar.
    button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    button->setIconSize(QSize(24, 24));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(84, 55);
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(11);
    button->setFont(small);
    connect(button, &QToolButton::clicked, this, handler);
    ToolBar1->addWidget(button);
    return button;
}

void TMain::BuildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(61);
    ToolBar1->setStyleSheet(QStringLiteral("QToolBar#ToolBar1 { border: 1px solid palette(mid); }"));
    AddKpBut = AddToolButton("AddKpBut", QStringLiteral("Dodaj KP"), QStringLiteral("Dodaj KP"),
                             QStyle::SP_FileDialogNewFolder, &TMain::DodajKP1Click);
    AddFvBut = AddToolButton("AddFvBut", QStringLiteral("Dodaj FV"), QStringLiteral("Dodaj fakturę"),
                             QStyle::SP_FileIcon, &TMain::DodajFV1Click);
    AddWbBut = AddToolButton("AddWbBut", QStringLiteral("Dodaj WB"), QStringLiteral("Dodaj wyciąg bankowy"),
                             QStyle::SP_DriveHDIcon, &TMain::DodajWB1Click);
    RaportOkrBut = AddToolButton("RaportOkrBut", QStringLiteral("Raport okresowy"),
                                 QStringLiteral("Raport okresowy"), QStyle::SP_FileDialogDetailedView,
                                 &TMain::Raportokresowy1Click);
    RaportKasBut = AddToolButton("RaportKasBut", QStringLiteral("Raport kasowy"),
                                 QStringLiteral("Raport kasowy"), QStyle::SP_FileDialogContentsView,
                                 &TMain::Raport1Click);
    UsunBut = AddToolButton("UsunBut", QStringLiteral("Usuń"), QStringLiteral("Usuń dokument"),
                            QStyle::SP_TrashIcon, &TMain::UsunButClick);
    SzukajBut = AddToolButton("SzukajBut", QStringLiteral("Szukaj"),
                              QStringLiteral("Szukaj w rejestrze (Ctrl+F)"),
                              QStyle::SP_FileDialogInfoView, &TMain::SzukajButClick);
    // Ctrl+F lives on an action added to the main window with WindowShortcut context. It works
    // wherever this window is active, the register subwindow included, and runs the same handler
    // as the Szukaj button.
    Szukaj1 = new QAction(QStringLiteral("Szukaj"), this);
    Szukaj1->setObjectName(QStringLiteral("Szukaj1"));
    Szukaj1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    Szukaj1->setShortcutContext(Qt::WindowShortcut);
    connect(Szukaj1, &QAction::triggered, this, &TMain::SzukajButClick);
    addAction(Szukaj1);
    // Szukaj1 has no button, so the close button sits last in the bar.
    ZamknijBut = AddToolButton("ZamknijBut", QStringLiteral("Zamknij"), QStringLiteral("Zamknij program"),
                               QStyle::SP_DialogCloseButton, &TMain::ZamknijButClick);
}

void TMain::BuildStatusBar() {
    StatusBar1 = statusBar();
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusPanel1 = new QLabel(StatusBar1);
    // StatusPanel1 carries the connection-lost message; both panels have fixed widths.
    StatusPanel1->setFixedWidth(250);
    StatusPanel1->setFrameShape(QFrame::Panel);
    StatusPanel1->setFrameShadow(QFrame::Sunken);
    StatusPanel2 = new QLabel(StatusBar1);
    StatusPanel2->setFixedWidth(150);
    StatusPanel2->setFrameShape(QFrame::Panel);
    StatusPanel2->setFrameShadow(QFrame::Sunken);
    StatusBar1->addWidget(StatusPanel1);
    StatusBar1->addWidget(StatusPanel2);
}

void TMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // FormShow runs only on the first showing, so re-showing or restoring the window does not take
    // the guard or open the register again.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
}

void TMain::FormShow() {
    // The guard comes first. When another copy already runs, the user is told and the application
    // exits with code 1 once the event loop runs, before any database work.
    guard_ = std::make_unique<SingleInstance>(
        GuardPath.isEmpty() ? SingleInstance::DefaultPath(DB->ProgramDir()) : GuardPath);
    if (!guard_->Acquire()) {
        DB->Ui().Show(QStringLiteral("Błąd"), QStringLiteral("Jest już uruchomiony program."),
                      MsgIcon::Exclamation);
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    }
    // Hooked before the reads below, so a connection loss reported during them already reaches
    // ConnectionLost.
    DB->OnConnectionLost = [this] { ConnectionLost(); };
    CheckAfterUncleanEnd();
    // When RunAction reports failure, the register is not opened and RequireRegister then refuses
    // the commands that need it.
    if (!ReadParameters())
        return;
    // Reset before the register opens; UsunButClick sets it while deleting a WB.
    NextIsWb = 0;
    OpenRegister();
    AfterRegisterOpened(this);
}

bool TMain::ReadParameters() {
    return DB->RunAction([this] {
        const Rows rows = DB->Select(QStringLiteral("SELECT * FROM PARAMETRY"));
        // With no PARAMETRY row, AutoKp and ManualRk keep their values; only the first row is
        // read.
        if (rows.isEmpty())
            return;
        AutoKp = rows.first().value(QStringLiteral("AUTOKP")).toInt();
        ManualRk = rows.first().value(QStringLiteral("AUTORK")).toInt();
    });
}

void TMain::OpenRegister() {
    // The register is created once, in a maximized subwindow with a title bar and no window
    // buttons. Every later call only reads it again through DocView->FormShow.
    if (!DocView) {
        DocView = new TDocView;
        registerWindow_ = MdiArea->addSubWindow(
            DocView, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        registerWindow_->setObjectName(QStringLiteral("DocViewWindow"));
        registerWindow_->showMaximized();
    }
    DocView->FormShow();
}

bool TMain::RequireRegister() {
    // DocView stays null until the register has been opened once.
    if (DocView)
        return true;
    DB->Ui().Show(QStringLiteral("Błąd"),
                  QStringLiteral("Brak połączenia z bazą danych, rejestr dokumentów nie jest otwarty. "
                                 "Ustaw serwer w menu Administracja > Serwer."),
                  MsgIcon::Exclamation);
    return false;
}

void TMain::DodajKP1Click() {
    // Does nothing when the dialog has not been created or the register is closed. The dialog is
    // shown only when PrepareNewDocument returns true.
    if (!AddKp || !RequireRegister())
        return;
    EntryMode = 1;
    if (AddKp->PrepareNewDocument())
        AddKp->exec();
}

void TMain::DodajFV1Click() {
    // Same steps as DodajKP1Click, with the FV dialog.
    if (!AddFv || !RequireRegister())
        return;
    EntryMode = 1;
    if (AddFv->PrepareNewDocument())
        AddFv->exec();
}

void TMain::DodajWB1Click() {
    // Same steps as DodajKP1Click, with the WB dialog.
    if (!AddWb || !RequireRegister())
        return;
    EntryMode = 1;
    if (AddWb->PrepareNewDocument())
        AddWb->exec();
}

void TMain::Wstawprzed1Click() {
    // These forward to the register window, which acts on its selected line.
    if (RequireRegister())
        DocView->Wstawprzed1Click();
}
void TMain::Wstawprzed2Click() {
    if (RequireRegister())
        DocView->Wstawprzed2Click();
}
void TMain::Wstawprzed3Click() {
    if (RequireRegister())
        DocView->Wstawprzed3Click();
}
void TMain::Popraw1Click() {
    if (RequireRegister())
        DocView->Popraw1Click();
}
void TMain::Anulujdok1Click() {
    if (RequireRegister())
        DocView->Anuluj1Click();
}

void TMain::UsunButClick() {
    if (!RequireRegister())
        return;
    // Read before RequireSelection; on an empty register it is 0 and RequireSelection then stops
    // the command.
    const int n = DocView->SelectedNrDok();
    if (!DocView->RequireSelection())
        return;
    // Reset even when the user then declines the deletion.
    NextIsWb = 0;
    if (!DB->Ui().Ask(QStringLiteral("Ostrzeżenie"), QStringLiteral("Czy na pewno chcesz usunąć wybraną pozycję")))
        return;
    // The kind is read from the register line outside the action. RunOnSelected makes sure n is
    // still that line before the body runs, so the kind belongs to the document deleted.
    const bool deletedWasWb = DocView->Field("RODZAJDOK").toString().trimmed() == QLatin1String("WB");
    DocView->RunOnSelected(n, [&] {
        const QVariantMap wybor = {{QStringLiteral("WYBOR"), n}};
        // The next document, if any, decides whether the WB's cash report
        // merges with the next one.
        const Rows next = DB->Select(QStringLiteral("SELECT FIRST 1 RODZAJDOK FROM DOKUMENT WHERE NRDOK>:WYBOR "
                                                    "ORDER BY NRDOK"),
                                     wybor);
        const bool laterExist = !next.isEmpty();
        // NextIsWb becomes 1 only when a WB is deleted and the next document is also a WB; after
        // deleting any other kind it stays 0.
        if (laterExist && deletedWasWb)
            NextIsWb = next.first().value(0).toString().trimmed() == QLatin1String("WB") ? 1 : 0;
        DB->Exec(QStringLiteral("DELETE FROM DOKUMENT\nWHERE NRDOK=:WYBOR"), wybor);
        // Later documents are renumbered only when some exist; deleting the last document needs no
        // renumbering.
        if (laterExist)
            DB->ResequenceAfterDelete(n, deletedWasWb ? 1 : 0, -1, 2);
        // The current cash report number becomes the largest NRRK left, and the document counter
        // is set from it before the commit.
        DB->CurrentNrRk = DB->Scalar(QStringLiteral("SELECT MAX(NRRK) AS NR FROM DOKUMENT")).toInt();
        DB->SetDocCounter(DB->CurrentNrRk);
        DB->CommitWork();
    });
    // Only document n and later changed, so only those are read again rather than the whole
    // register.
    DocView->ReloadFrom(n);
}
void TMain::ZamknicieRK1Click() {
    // Does nothing when the NrRk dialog has not been created.
    if (NrRk)
        NrRk->exec();
}
void TMain::Raport1Click() {
    if (!RequireRegister())
        return;
    // An empty register reads as no RK, like a bank statement.
    const int rk = DocView->Field("NRRK").toInt();
    if (rk <= 0) {
        DB->Ui().Show(QStringLiteral("Błąd"), QStringLiteral("Musisz wybrać dokument inny niż WB."),
                      MsgIcon::Exclamation);
        return;
    }
    const QDate date = DocView->Field("DATA").toDate();
    Report report;
    // Read in one transaction, so that every figure comes from the same state of the ledger.
    if (!DB->RunAction([&] { DB->ReadConsistent([&] { report = CashReport(LoadCashReport(rk, date)); }); }))
        return;
    // The report changed no document: only what was added meanwhile is read.
    DocView->ReloadFrom(DocView->Qglowna->LastNrDok() + 1);
    ShowReport(std::move(report), this);
}

void TMain::Raportokresowy1Click() {
    if (!RequireRegister())
        return;
    // An empty register gives OKRES 0, so the report is refused with the no-data message.
    const int okres = DocView->Field("OKRES").toInt();
    if (okres <= 0) {
        DB->Ui().Show(QStringLiteral("Błąd"), QStringLiteral("Brak danych do raportu."), MsgIcon::Exclamation);
        return;
    }
    const QDate date = DocView->Field("DATA").toDate();
    Report report;
    if (!DB->RunAction([&] { DB->ReadConsistent([&] { report = PeriodicReport(LoadPeriodicReport(okres, date)); }); }))
        return;
    // The report changed no document: only what was added meanwhile is read.
    DocView->ReloadFrom(DocView->Qglowna->LastNrDok() + 1);
    ShowReport(std::move(report), this);
}
// The school year's summary: the year is chosen among those in the ledger,
// the selected document's year first.
void TMain::Sprawozdanie1Click() {
    QVector<int> years;
    if (!DB->RunAction([&] { years = SchoolYearsPresent(); }))
        return;
    if (years.isEmpty()) {
        DB->Ui().Show(QStringLiteral("Błąd"), QStringLiteral("Brak danych do raportu."), MsgIcon::Exclamation);
        return;
    }
    // Created on first use and kept for later calls. This command needs no register; DocView may
    // be null below.
    if (!RokSzkolny)
        RokSzkolny = new TRokSzkolny(this);
    const QDate selected = DocView ? DocView->Field("DATA").toDate() : QDate();
    // Example: a selected document dated in March of year Y offers Y-1, while September or later
    // offers Y. With no register or no selected line, the last year of the list is offered.
    RokSzkolny->Offer(years, !selected.isValid() ? years.last()
                             : selected.month() >= 9 ? selected.year()
                                                     : selected.year() - 1);
    if (RokSzkolny->exec() != QDialog::Accepted)
        return;
    const int year = RokSzkolny->ChosenYear();
    Report report;
    // One transaction: every figure from the same state of the ledger.
    if (!DB->RunAction([&] { DB->ReadConsistent([&] { report = YearReport(LoadYearReport(year)); }); }))
        return;
    ShowReport(std::move(report), this);
}

// The register as shown, filtered or whole, for a spreadsheet.
void TMain::EksportCsv1Click() {
    if (!RequireRegister())
        return;
    // Static, so the last export's folder is remembered for the rest of the session, starting from
    // the home folder.
    static QString folder = QDir::homePath();
    QString path = AskSavePath(this, QStringLiteral("Eksport rejestru do CSV"),
                               folder + QStringLiteral("/rejestr.csv"), QStringLiteral("Plik CSV (*.csv)"));
    if (path.isEmpty())
        return;
    // Example: "rejestr" becomes "rejestr.csv", and "Rejestr.CSV" is kept since the check ignores
    // case.
    if (!path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        path += QStringLiteral(".csv");
    folder = QFileInfo(path).absolutePath();
    if (!DocView->ExportCsv(path))
        DB->Ui().Show(QStringLiteral("Błąd"),
                      QStringLiteral("Nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(path)),
                      MsgIcon::Error);
}

void TMain::Warto1Click() {
    // Each settings and administration entry opens its dialog modally only when the dialog has
    // been created; otherwise nothing happens.
    if (Poczatkowe)
        Poczatkowe->exec();
}
void TMain::Dodajkoszt1Click() {
    if (Koszty)
        Koszty->exec();
}
void TMain::Dodajprzych1Click() {
    if (Przychody)
        Przychody->exec();
}
void TMain::Dodajokres1Click() {
    if (AddOkres)
        AddOkres->exec();
}
void TMain::Archiwizujdane1Click() {
    if (Archiwizacja)
        Archiwizacja->exec();
}
void TMain::Serwer1Click() {
    if (Serwer)
        Serwer->exec();
}
void TMain::Parametry1Click() {
    if (Parametry)
        Parametry->exec();
}
void TMain::Kontakt1Click() { About->exec(); }

void TMain::Zdalnapomoc1Click() {
    // Started without waiting; a missing program shows nothing.
    QProcess::startDetached(RemoteHelpCommand(QCoreApplication::applicationDirPath()), {});
}

void TMain::ZamknijButClick() { close(); }

void TMain::SzukajButClick() {
    // Opens the register's filter bar, the same as Ctrl+F.
    if (RequireRegister())
        DocView->ShowFilter();
}
