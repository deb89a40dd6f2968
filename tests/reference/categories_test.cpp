// Cost and revenue categories: the lists, the limit of ten, the editor's
// checks, the duplicate test and retiring.
#include "common/testdb.h"
#include "reference/addkoszty.h"
#include "reference/addprzychody.h"
#include "reference/koszty.h"
#include "reference/przychody.h"
#include "shell/docview.h"
#include "shell/main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The windows of one kind over a fresh database, with a main window (which
// holds the entry mode and the register).
struct Fixture {
    // Each Fixture points the guard file into the test database's folder and publishes the main
    // window, list and editor through the global pointers, so the same test body can drive either
    // kind through TCategoryList and TCategoryEditor.
    explicit Fixture(bool costs) : main(nullptr) {
        TMain::GuardPath = t.folder() + QStringLiteral("/guard.lock");
        Main = &main;
        if (costs) {
            // The global and the fixture's kind-neutral pointer refer to one window, so tests
            // written against `list` and `editor` reach the koszty or przychody window chosen by
            // `costs`.
            list = Koszty = new TKoszty(&main);
            editor = AddKoszty = new TAddKoszty(&main);
        } else {
            list = Przychody = new TPrzychody(&main);
            editor = AddPrzychody = new TAddPrzychody(&main);
        }
        // The table name comes from the list's own Kind(), so the SQL helpers below always address
        // the table the window shows.
        table = list->Kind().table;
    }
    // The globals point into this fixture, so they are cleared here so that no later test reaches
    // a destroyed window. DocView is reset too, because the register test reads it after opening
    // the register.
    ~Fixture() {
        Koszty = nullptr;
        AddKoszty = nullptr;
        Przychody = nullptr;
        AddPrzychody = nullptr;
        DocView = nullptr;
        Main = nullptr;
    }
    // Adds active (or retired) categories in the given order.
    void Add(const QStringList& names, bool retired = false) {
        // Builds one INSERT per name, with US '1' for retired rows and '0' for active ones, and
        // runs them in list order. Names are pasted into the SQL as they are, so they must not
        // contain an apostrophe.
        QStringList sql;
        for (const QString& name : names)
            sql << QStringLiteral("INSERT INTO %1 (NAZWA,US) VALUES ('%2','%3')")
                       .arg(table, name, retired ? "1" : "0");
        t.Run(sql);
    }
    // Shown reads column 0 of every model row, giving the names in the order the list displays
    // them.
    QStringList Shown() const {
        QStringList names;
        for (int r = 0; r < list->Model->rowCount(); ++r)
            names << list->Model->item(r, 0)->text();
        return names;
    }
    // Presses a list button that may open the editor; `whileOpen` then acts
    // in it. Whatever it leaves open is closed. True when the editor opened.
    bool Press(void (TCategoryList::*button)(), const std::function<void()>& whileOpen = {}) {
        bool opened = false;
        QTimer::singleShot(0, editor, [&] {
            if (!editor->isVisible())
                return;
            opened = true;
            if (whileOpen)
                whileOpen();
            // A save that was refused leaves the editor open. Rejecting it ends its loop, so the
            // button call returns to the test.
            if (editor->isVisible())
                editor->reject();
        });
        (list->*button)();
        // Runs the timer when no editor loop did, so a leftover timer cannot fire during a later
        // press.
        QCoreApplication::processEvents();
        return opened;
    }
    // Adds or corrects through the editor.
    bool Save(void (TCategoryList::*button)(), const QString& name,
              const QString& carry = QStringLiteral("0")) {
        return Press(button, [&] {
            editor->EdNazwa->setText(name);
            editor->EdWartosc->setText(carry);
            editor->ZapiszButClick();
        });
    }
    // `where` is pasted in unchanged. Count("1=1") gives every row, including the one the fresh
    // database already holds.
    int Count(const QString& where) {
        return t.Value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where))
            .toInt();
    }

    // `t` is declared before `main`, so the database is built first and destroyed last, after the
    // main window.
    TestDb t;
    TMain main;
    TCategoryList* list = nullptr;
    TCategoryEditor* editor = nullptr;
    QString table;
};

// Every data function starts with the `costs` column: true for koszty, false for przychody.
void AddKindColumn() {
    QTest::addColumn<bool>("costs");
}

} // namespace

class CategoriesTest : public QObject {
    Q_OBJECT
private slots:
    void listShowsActiveRowsByIdentifier_data() { KindRows(); }
    void listShowsActiveRowsByIdentifier();
    void tenthAddedEleventhRefused_data() { KindRows(); }
    void tenthAddedEleventhRefused();
    void duplicates_data();
    void duplicates();
    void editorInput_data();
    void editorInput();
    void correctShowsAndUpdatesTheCurrentRow();
    void retireKeepsLedgerLinesNamed();
    void emptyListRefusesCorrectAndRetire_data() { KindRows(); }
    void emptyListRefusesCorrectAndRetire();

private:
    // Runs the test once for each kind of category.
    static void KindRows() {
        AddKindColumn();
        QTest::newRow("koszty") << true;
        QTest::newRow("przychody") << false;
    }
};

// Zeta is inserted first, then the retired Alfa, then Beta. The expected Zeta, Beta shows that
// retired rows are hidden and that rows follow insertion order, not name order.
void CategoriesTest::listShowsActiveRowsByIdentifier() {
    QFETCH(bool, costs);
    Fixture f(costs);
    f.Add({"Zeta"});
    f.Add({"Alfa"}, true);
    f.Add({"Beta"});
    f.t.Run({QStringLiteral("UPDATE %1 SET %2=12.5 WHERE NAZWA='Beta'")
                 .arg(f.table, f.list->Kind().carryColumn)});
    f.list->FormShow();
    QCOMPARE(f.Shown(), QStringList({"Zeta", "Beta"}));
    // A carry of 12.5 in the database is shown with a decimal comma and two decimals, in row 1,
    // column 1.
    QCOMPARE(f.list->Model->item(1, 1)->text(), QStringLiteral("12,50"));
    QCOMPARE(f.list->windowTitle(), costs ? QStringLiteral("Koszty") : QStringLiteral("Przychody"));
    QCOMPARE(f.list->ZamknijBut->text(),
             costs ? QStringLiteral("Wyjdź") : QStringLiteral("Zamknij"));
}

// Nine active rows plus one added through the editor reach the limit of ten.
void CategoriesTest::tenthAddedEleventhRefused() {
    QFETCH(bool, costs);
    Fixture f(costs);
    f.Add({"K1", "K2", "K3", "K4", "K5", "K6", "K7", "K8", "K9"});
    f.list->FormShow();
    QVERIFY(f.Save(&TCategoryList::DodajButClick, QStringLiteral("Dziesiąty")));
    QCOMPARE(f.Count("US='0'"), 10);
    QCOMPARE(f.list->Count(), 10);

    // The eleventh press must not open the editor and must produce exactly one warning.
    QVERIFY(!f.Press(&TCategoryList::DodajButClick));
    QCOMPARE(f.t.ui().messages.size(), 1);
    QCOMPARE(f.t.ui().messages.first().caption, QStringLiteral("Ostrzeżenie"));
    QCOMPARE(f.t.ui().messages.first().icon, MsgIcon::Exclamation);
    QCOMPARE(
        f.t.ui().messages.first().text,
        costs ? QStringLiteral("Nie można dopisać więcej rodzaju kosztów, jest ogranicznie do 10.")
              : QStringLiteral(
                    "Nie można dopisać więcej rodzaju przychodów, jest ogranicznie do 10."));

    // Answer(true) makes the retire confirmation say yes. Once one row is retired, nine are active
    // and the editor opens again, so the limit counts only rows with US='0'.
    f.t.ui().Answer(true);
    f.list->UsunButClick(); // retires the first row
    QVERIFY(f.Press(&TCategoryList::DodajButClick));
}

// Each kind gets four rows, covering adding and correcting against an active name, a retired name
// and the row's own name.
void CategoriesTest::duplicates_data() {
    AddKindColumn();
    QTest::addColumn<bool>("correcting");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");
    for (bool costs : {true, false}) {
        const char* kind = costs ? "koszty" : "przychody";
        // The list holds Czynsz (current row) and Prąd; Woda is retired.
        QTest::addRow("%s: new equal to active", kind) << costs << false << "Prąd" << false;
        QTest::addRow("%s: new equal to retired", kind) << costs << false << "Woda" << true;
        QTest::addRow("%s: correct keeping its name", kind) << costs << true << "Czynsz" << true;
        QTest::addRow("%s: correct to another active", kind) << costs << true << "Prąd" << false;
    }
}

void CategoriesTest::duplicates() {
    QFETCH(bool, costs);
    QFETCH(bool, correcting);
    QFETCH(QString, name);
    QFETCH(bool, accepted);
    Fixture f(costs);
    f.Add({"Czynsz", "Prąd"});
    f.Add({"Woda"}, true);
    f.list->FormShow();
    // Correcting works on the current row, which is row 0 (Czynsz) straight after FormShow.
    QVERIFY(f.Save(correcting ? &TCategoryList::PoprawButClick : &TCategoryList::DodajButClick,
                   name, "5"));
    if (accepted) {
        // An accepted name must raise no message and leave exactly one active row with that name.
        // Reusing the retired Woda is allowed, so the duplicate check looks only at active rows.
        QVERIFY2(f.t.ui().messages.isEmpty(), qPrintable(f.t.ui().Texts().join('\n')));
        QCOMPARE(f.Count(QStringLiteral("US='0' AND NAZWA='%1'").arg(name)), 1);
    } else {
        // A refused name gives exactly one error. The count of 4 is Czynsz, Prąd and Woda plus the
        // row the fresh database already holds.
        QCOMPARE(f.t.ui().Texts(), QStringList{QStringLiteral("Taka nazwa już istnieje.")});
        QCOMPARE(f.t.ui().messages.first().caption, QStringLiteral("Błąd"));
        QCOMPARE(f.Count("NAZWA='Czynsz'"), 1); // nothing renamed
        QCOMPARE(f.Count("1=1"), 4);            // nothing added
    }
}

// `stored` is the new row's NAZWA and carry joined with '/', or empty when nothing was saved,
// because the query then finds no row.
void CategoriesTest::editorInput_data() {
    AddKindColumn();
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("carry");
    QTest::addColumn<QString>("message"); // empty: saved
    QTest::addColumn<QString>("stored");  // NAZWA||'/'||carry of the new row
    const QString forty(40, QLatin1Char('n'));
    const auto amount = [](const QString& typed) {
        return QStringLiteral("Wpisana wartość „%1” w polu „Wartość z przeniesienia” nie jest "
                              "poprawną kwotą. Wpisz kwotę cyframi, z przecinkiem przed groszami, "
                              "np. 1250,50.")
            .arg(typed);
    };
    // An empty carry is saved as 0, shown by the database as 0.00.
    QTest::newRow("empty carry saved as 0") << true << "Czynsz"
                                            << ""
                                            << ""
                                            << "Czynsz/0.00";
    // The comma is read as the decimal separator: 12,5 is stored as 12.50.
    QTest::newRow("carry with comma") << false << "Składki"
                                      << "12,5"
                                      << ""
                                      << "Składki/12.50";
    // A name made only of blanks counts as empty, and the message names the kind.
    QTest::newRow("cost blanks") << true << "   "
                                 << "0"
                                 << "Należy wpisać nazwę kosztu."
                                 << "";
    QTest::newRow("revenue blanks") << false << "   "
                                    << "0"
                                    << "Należy wpisać nazwę przychodu."
                                    << "";
    // For revenues, 40 characters are the most a name may have. The 41st is refused by the save
    // check with its own message.
    QTest::newRow("revenue 40 characters") << false << forty << "0"
                                           << "" << forty + "/0.00";
    QTest::newRow("revenue 41 characters") << false << forty + "x"
                                           << "0"
                                           << "Nazwa jest za długa: może mieć najwyżej 40 znaków."
                                           << "";
    // The cost edit itself holds no more than 40 characters.
    QTest::newRow("cost 41 characters") << true << forty + "x"
                                        << "0"
                                        << "" << forty + "/0.00";
    // The amount message quotes back exactly what was typed.
    QTest::newRow("pasted letters") << true << "Czynsz"
                                    << "1a" << amount("1a") << "";
    QTest::newRow("lone separator") << false << "Czynsz"
                                    << "," << amount(",") << "";
    // The display format with a no-break space between the thousands is accepted and stored as
    // 1250.50.
    QTest::newRow("pasted display format") << false << "Czynsz"
                                           << "1\u00a0250,50"
                                           << ""
                                           << "Czynsz/1250.50";
    // A third decimal is refused rather than rounded.
    QTest::newRow("three decimals") << false << "Czynsz"
                                    << "2,675"
                                    << "Kwota w polu „Wartość z przeniesienia” ma więcej niż dwie "
                                       "cyfry po przecinku. Wpisz kwotę co do grosza, np. 1250,50."
                                    << "";
}

// Each row starts from an empty table, so at most one row can have an identifier above 1.
void CategoriesTest::editorInput() {
    QFETCH(bool, costs);
    QFETCH(QString, name);
    QFETCH(QString, carry);
    QFETCH(QString, message);
    QFETCH(QString, stored);
    Fixture f(costs);
    f.list->FormShow();
    QVERIFY(f.Save(&TCategoryList::DodajButClick, name, carry));
    // Identifier 1 is the row the fresh database holds, so `>1` selects only the row this save
    // added.
    const QString added =
        f.t.Value(QStringLiteral("SELECT NAZWA||'/'||%1 FROM %2 WHERE %3>1")
                      .arg(f.list->Kind().carryColumn, f.table, f.list->Kind().idColumn))
            .toString();
    QCOMPARE(added, stored);
    QCOMPARE(f.t.ui().Texts(), message.isEmpty() ? QStringList() : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(f.t.ui().messages.first().caption, QStringLiteral("Błąd"));
}

// Selecting row 1 before pressing Correct checks that the editor takes the current row, not the
// first one.
void CategoriesTest::correctShowsAndUpdatesTheCurrentRow() {
    Fixture f(false);
    f.Add({"Składki", "Darowizny"});
    f.t.Run({"UPDATE PRZYCHODY SET POCZATEKPRZYCH=12.5 WHERE NAZWA='Darowizny'"});
    f.list->FormShow();
    f.list->SMDBGrid1->setCurrentIndex(f.list->Model->index(1, 0));
    QVERIFY(f.Press(&TCategoryList::PoprawButClick, [&] {
        QCOMPARE(f.editor->EdNazwa->text(), QStringLiteral("Darowizny"));
        QCOMPARE(f.editor->EdWartosc->text(), QStringLiteral("12,50"));
        // The editor opens with Darowizny's name, its carry of 12.5 shown as 12,50, and the focus
        // in the name field.
        QCOMPARE(f.editor->focusWidget(), f.editor->EdNazwa);
        f.editor->EdNazwa->setText(QStringLiteral("Darowizny rodziców"));
        f.editor->EdWartosc->setText(QStringLiteral("7"));
        f.editor->ZapiszButClick();
        QVERIFY(!f.editor->isVisible());
    }));
    // Only the current row changes: Składki keeps its 0.00, and Darowizny is renamed and given
    // 7.00.
    QCOMPARE(
        f.t.Value(
               "SELECT LIST(NAZWA||'='||POCZATEKPRZYCH, ';') FROM PRZYCHODY WHERE ID_PRZYCHODY>1")
            .toString(),
        QStringLiteral("Składki=0.00;Darowizny rodziców=7.00"));
    QCOMPARE(f.Shown(), QStringList({"Składki", "Darowizny rodziców"}));
}

// RODZAJK 2 is expected to name Czynsz, the first category added after the preset row 1. The
// register is opened before the list so that it shows that ledger line.
void CategoriesTest::retireKeepsLedgerLinesNamed() {
    Fixture f(true);
    f.Add({"Czynsz", "Prąd"});
    f.t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,RODZAJP,RODZAJK,ROZCHOD) VALUES "
             "(1,2,'KW',1,2,50)"});
    f.main.OpenRegister();
    f.list->FormShow();

    // The first press is answered No, so nothing is retired: one question-style warning is shown
    // and both rows stay active.
    f.list->UsunButClick(); // answered No
    QCOMPARE(f.t.ui().messages.size(), 1);
    QCOMPARE(f.t.ui().messages.first().caption, QStringLiteral("Ostrzeżenie"));
    QCOMPARE(f.t.ui().messages.first().text,
             QStringLiteral("Czy na pewno chcesz usunąć wybraną pozycję"));
    QVERIFY(f.t.ui().messages.first().question);
    QCOMPARE(f.Count("US='0'"), 2);

    // The second press is answered yes. US is trimmed before comparison, so padding in the stored
    // value does not matter.
    f.t.ui().Answer(true);
    f.list->UsunButClick();
    QCOMPARE(f.t.Value("SELECT US FROM KOSZTY WHERE NAZWA='Czynsz'").toString().trimmed(),
             QStringLiteral("1"));
    QCOMPARE(f.Shown(), QStringList{"Prąd"});
    // The row is only marked as retired, not deleted, so the register still shows its ledger line
    // under the name Czynsz.
    QCOMPARE(DocView->Field("NAZWAK").toString(), QStringLiteral("Czynsz"));
}

// With an empty list, Correct must not open the editor and Retire must not act. Each gives the
// same error, hence two equal messages.
void CategoriesTest::emptyListRefusesCorrectAndRetire() {
    QFETCH(bool, costs);
    Fixture f(costs);
    f.list->FormShow();
    QCOMPARE(f.list->Count(), 0);
    QVERIFY(!f.Save(&TCategoryList::PoprawButClick, QStringLiteral("Nowa nazwa")));
    f.list->UsunButClick();
    QCOMPARE(f.t.ui().Texts(), QStringList(2, QStringLiteral("Musisz wybrać pozycję.")));
    QCOMPARE(f.t.ui().messages.first().caption, QStringLiteral("Błąd"));
    // Only the preset row exists, and it is the retired row with identifier 1.
    QCOMPARE(f.Count("1=1"), 1);
    QCOMPARE(f.Count("ID_" + QString(costs ? "KOSZTY" : "PRZYCHODY") + "=1 AND US='1'"), 1);
}

QTEST_MAIN(CategoriesTest)
#include "categories_test.moc"
