// The category search and the payer chooser: what they list and where the
// choice goes.
#include "documents/listmodel.h"
#include "documents/memo.h"
#include "entryfixture.h"

#include <QLineEdit>
#include <QTableView>
#include <QTimer>

// Holds the category search and payer chooser tests; each slot builds its own EntryFixture, so
// state such as the search text lives only within one slot.
class SearchTest : public QObject {
    Q_OBJECT
  private slots:
    void categoryList_data();
    void categoryList();
    void choiceGoesToTarget_data();
    void choiceGoesToTarget();
    void searchTextKeptAndKeys();
    void f9OpensListOfTheField_data();
    void f9OpensListOfTheField();
    void payerList_data();
    void payerList();
    void payerChoiceReplacesPerson();
};

namespace {
// Keeps the rows in the model's order, so comparisons check the sort as well as the content.
QStringList Listed(ListModel* model, const QString& field) {
    QStringList names;
    for (const DbRow& r : model->AllRows())
        names << r.value(field).toString();
    return names;
}

// Aims at the centre of the row's first cell and clicks once before the double click, both at the
// same point.
void DoubleClick(QTableView* grid, int row) {
    const QPoint at = grid->visualRect(grid->model()->index(row, 0)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

// Mixed case, Polish letters, a name with "sz" inside, "%" and "_" cover the matching rules; the
// expected ids elsewhere show Categories numbers each list from 2 in the order given.
const QStringList kRevenues = {
    QStringLiteral("szkolenia"),  QStringLiteral("Świetlica"), QStringLiteral("SZKOŁA"),
    QStringLiteral("Wpisowe sz"), QStringLiteral("Szatnia"),   QStringLiteral("świeczki"),
    QStringLiteral("Ślubowanie"), QStringLiteral("50%_rabat"), QStringLiteral("50 zł")};
} // namespace

// Targets 1, 4, 6 and 7 list revenues and 2, 3 and 5 list costs; the order is case-blind and puts
// Ś after S, and "50 zł" comes before "50%_rabat".
void SearchTest::categoryList_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("all revenues by name, retired left out")
        << 1 << "" << QStringList{"50 zł",      "50%_rabat", "Szatnia",   "szkolenia", "SZKOŁA",
                                  "Ślubowanie", "świeczki",  "Świetlica", "Wpisowe sz"};
    // Prefix only: "Wpisowe sz" has "sz" inside and is left out.
    QTest::newRow("prefix any case, not inside")
        << 7 << "sz" << QStringList{"Szatnia", "szkolenia", "SZKOŁA"};
    QTest::newRow("Polish letters ignore case")
        << 1 << "ŚW" << QStringList{"świeczki", "Świetlica"};
    // szkolenia starts with "szkol", not "szkoł", so only SZKOŁA matches.
    QTest::newRow("ł is not l") << 4 << "szkoł" << QStringList{"SZKOŁA"};
    QTest::newRow("percent taken as typed") << 6 << "50%" << QStringList{"50%_rabat"};
    // If "_" were a wildcard, "5_" would match both names starting with "50"; taken literally,
    // none starts with "5_".
    QTest::newRow("underscore taken as typed") << 1 << "5_" << QStringList{};
    QTest::newRow("lone percent finds nothing") << 1 << "%" << QStringList{};
    QTest::newRow("cost list") << 2 << "" << QStringList{"Czynsz", "Ćwiczenia"};
    QTest::newRow("cost list for WB pairs") << 5 << "ć" << QStringList{"Ćwiczenia"};
}

void SearchTest::categoryList() {
    QFETCH(int, target);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    EntryFixture f;
    f.Categories(kRevenues, {QStringLiteral("Ćwiczenia"), QStringLiteral("Czynsz")});
    // US='1' marks the rows that must stay out of both lists.
    f.t.Run(
        {QStringLiteral("INSERT INTO PRZYCHODY (ID_PRZYCHODY,NAZWA,US) VALUES (90,'Szafki','1')"),
         QStringLiteral("INSERT INTO KOSZTY (ID_KOSZTY,NAZWA,US) VALUES (90,'Stary koszt','1')")});
    // The target is set before showing, because it picks which table is listed.
    Main->SearchTarget = target;
    SzukajF->EdSzukaj->setText(search);
    EntryFixture::Show(SzukajF);
    QCOMPARE(Listed(SzukajF->Query1, QStringLiteral("NAZWA")), expected);
    QVERIFY(f.t.ui().messages.isEmpty());
}

// With ids from 2 in list order, świeczki is 7, Szatnia 4, Ćwiczenia 2 and Czynsz 3; "c" skips
// Ćwiczenia, so Czynsz comes first.
void SearchTest::choiceGoesToTarget_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("expectedId");
    QTest::addColumn<QString>("expectedName");
    QTest::newRow("1 KP first") << 1 << "Świe"
                                << "AddKp.EdRodzajP" << 7 << "świeczki";
    QTest::newRow("7 KP second") << 7 << "Sz"
                                 << "AddKp.EdRodzajPD" << 4 << "Szatnia";
    QTest::newRow("2 cost document") << 2 << "c"
                                     << "AddFv.EdRodzaj" << 3 << "Czynsz";
    QTest::newRow("3 WB first cost") << 3 << "ć"
                                     << "AddWb.EdRodzajK" << 2 << "Ćwiczenia";
    // An empty search chooses the first name in sort order, Szatnia.
    QTest::newRow("4 WB first revenue") << 4 << ""
                                        << "AddWb.EdRodzajP" << 4 << "Szatnia";
    QTest::newRow("5 WB second cost") << 5 << "cz"
                                      << "AddWb.EdRodzajKD" << 3 << "Czynsz";
    QTest::newRow("6 WB second revenue") << 6 << "świe"
                                         << "AddWb.EdRodzajPD" << 7 << "świeczki";
    // Choosing from an empty list still writes, leaving an empty name and id 0.
    QTest::newRow("empty list: no category") << 1 << "xyz"
                                             << "AddKp.EdRodzajP" << 0 << "";
}

void SearchTest::choiceGoesToTarget() {
    QFETCH(int, target);
    QFETCH(QString, search);
    QFETCH(QString, field);
    QFETCH(int, expectedId);
    QFETCH(QString, expectedName);
    EntryFixture f;
    f.Categories({QStringLiteral("Świetlica"), QStringLiteral("Wpisowe"), QStringLiteral("Szatnia"),
                  QStringLiteral("szkolenia"), QStringLiteral("Ślubowanie"),
                  QStringLiteral("świeczki")},
                 {QStringLiteral("Ćwiczenia"), QStringLiteral("Czynsz")});
    const QMap<QString, std::pair<QLineEdit*, int*>> targets = {
        {"AddKp.EdRodzajP", {AddKp->EdRodzajP, &AddKp->RodzajPId}},
        {"AddKp.EdRodzajPD", {AddKp->EdRodzajPD, &AddKp->RodzajPDId}},
        {"AddFv.EdRodzaj", {AddFv->EdRodzaj, &AddFv->RodzajId}},
        {"AddWb.EdRodzajK", {AddWb->EdRodzajK, &AddWb->RodzajKId}},
        {"AddWb.EdRodzajP", {AddWb->EdRodzajP, &AddWb->RodzajPId}},
        {"AddWb.EdRodzajKD", {AddWb->EdRodzajKD, &AddWb->RodzajKDId}},
        {"AddWb.EdRodzajPD", {AddWb->EdRodzajPD, &AddWb->RodzajPDId}},
    };
    // Every target gets a marker value first, so any field the choice wrongly touches shows up.
    for (const auto& [edit, id] : targets) {
        edit->setText(QStringLiteral("poprzedni"));
        *id = 99;
    }
    Main->SearchTarget = target;
    SzukajF->EdSzukaj->setText(search);
    EntryFixture::Show(SzukajF);
    // Chooses the first listed row and closes the search.
    SzukajF->WybierzButClick();
    QVERIFY(!SzukajF->isVisible());
    // Only the field named by the row may change; all the others must keep "poprzedni" and 99.
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        const bool chosen = it.key() == field;
        QCOMPARE(it.value().first->text(), chosen ? expectedName : QStringLiteral("poprzedni"));
        QCOMPARE(*it.value().second, chosen ? expectedId : 99);
    }
}

void SearchTest::searchTextKeptAndKeys() {
    EntryFixture f;
    f.Categories({QStringLiteral("Składki"), QStringLiteral("Sponsor"), QStringLiteral("Wpisowe")},
                 {});
    Main->SearchTarget = 1;
    EntryFixture::Show(SzukajF);
    // The list filters as keys are typed, with no Enter needed.
    QTest::keyClicks(SzukajF->EdSzukaj, QStringLiteral("sp"));
    QCOMPARE(Listed(SzukajF->Query1, QStringLiteral("NAZWA")), QStringList{"Sponsor"});
    // Esc closes without a choice.
    QTest::keyClick(SzukajF->EdSzukaj, Qt::Key_Escape);
    QVERIFY(!SzukajF->isVisible());
    QCOMPARE(AddKp->EdRodzajP->text(), QString());
    QCOMPARE(AddKp->RodzajPId, 0);
    // The next opening keeps the text and its filter; Enter chooses.
    EntryFixture::Show(SzukajF);
    QCOMPARE(SzukajF->EdSzukaj->text(), QStringLiteral("sp"));
    QCOMPARE(Listed(SzukajF->Query1, QStringLiteral("NAZWA")), QStringList{"Sponsor"});
    QTest::keyClick(SzukajF->EdSzukaj, Qt::Key_Return);
    QVERIFY(!SzukajF->isVisible());
    QCOMPARE(AddKp->EdRodzajP->text(), QStringLiteral("Sponsor"));
    // Sponsor is the second name given, so its id is 3.
    QCOMPARE(AddKp->RodzajPId, 3);
    // A double click on a line chooses that line.
    SzukajF->EdSzukaj->clear();
    EntryFixture::Show(SzukajF);
    QTableView* grid = SzukajF->SMDBGrid1;
    DoubleClick(grid, 2);
    QVERIFY(!SzukajF->isVisible());
    QCOMPARE(AddKp->EdRodzajP->text(), QStringLiteral("Wpisowe"));
    QCOMPARE(AddKp->RodzajPId, 4);
}

void SearchTest::f9OpensListOfTheField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("table");
    QTest::newRow("KP first") << "AddKp.EdRodzajP" << 1 << "PRZYCHODY";
    QTest::newRow("KP second") << "AddKp.EdRodzajPD" << 7 << "PRZYCHODY";
    QTest::newRow("cost document") << "AddFv.EdRodzaj" << 2 << "KOSZTY";
    QTest::newRow("WB first cost") << "AddWb.EdRodzajK" << 3 << "KOSZTY";
    QTest::newRow("WB second revenue") << "AddWb.EdRodzajPD" << 6 << "PRZYCHODY";
}

void SearchTest::f9OpensListOfTheField() {
    QFETCH(QString, field);
    QFETCH(int, target);
    QFETCH(QString, table);
    EntryFixture f;
    const QStringList parts = field.split(QLatin1Char('.'));
    QDialog* dialog = parts.first() == "AddKp"   ? static_cast<QDialog*>(AddKp)
                      : parts.first() == "AddFv" ? static_cast<QDialog*>(AddFv)
                                                 : static_cast<QDialog*>(AddWb);
    auto* edit = dialog->findChild<QLineEdit*>(parts.last());
    QVERIFY(edit);
    // Enabled explicitly so F9 reaches the field whatever its initial state.
    edit->setEnabled(true);
    EntryFixture::Show(dialog);
    // Reset to 0 so the check below shows it was F9 that set the target.
    Main->SearchTarget = 0;
    bool opened = false;
    // opened can only be true at the check if this zero-delay timer ran during keyClick, inside
    // the event loop the list runs while open; it records that and closes the list.
    QTimer::singleShot(0, SzukajF, [&] {
        opened = SzukajF->isVisible();
        SzukajF->ZamknijButClick();
    });
    QTest::keyClick(edit, Qt::Key_F9);
    QVERIFY(opened);
    QCOMPARE(Main->SearchTarget, target);
    QCOMPARE(SzukajF->TableName, table);
    QVERIFY(f.t.ui().messages.isEmpty());
}

// Target 1 lists KP payers and 2 lists KW recipients; unlike categories, the search matches
// anywhere in the name.
void SearchTest::payerList_data() {
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("expected");
    // Duplicate names appear once, NULL is left out, and the empty string is kept as one empty
    // name that sorts first.
    QTest::newRow("payers of KP lines by name, one empty name")
        << 1 << "" << QStringList{"", "Anna Żółkiewska", "Jan Kowalski", "ŻANETA Nowak"};
    QTest::newRow("anywhere in the name, Polish case")
        << 1 << "żó" << QStringList{"Anna Żółkiewska"};
    QTest::newRow("anywhere, several") << 1 << "NOW" << QStringList{"ŻANETA Nowak"};
    QTest::newRow("recipients of KW lines")
        << 2 << "" << QStringList{"100% Papier", "Hurtownia_Biuro"};
    QTest::newRow("percent as typed") << 2 << "0%" << QStringList{"100% Papier"};
    QTest::newRow("underscore as typed") << 2 << "a_b" << QStringList{"Hurtownia_Biuro"};
    // "100% Papier" would match if "_" stood for any character.
    QTest::newRow("underscore is no wildcard") << 2 << "0_P" << QStringList{};
}

void SearchTest::payerList() {
    QFETCH(int, target);
    QFETCH(QString, search);
    QFETCH(QStringList, expected);
    EntryFixture f;
    // %1 fills both NRDOK and NRPOZ; %3 is an SQL literal with its own quotes, so NULL can be
    // passed.
    const QString row =
        QStringLiteral("INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,KTO) VALUES (%1,%1,'%2',%3)");
    f.t.Run({row.arg(1).arg("KP").arg("'Jan Kowalski'"), row.arg(2).arg("KP").arg("'ŻANETA Nowak'"),
             row.arg(3).arg("KP").arg("'Anna Żółkiewska'"), row.arg(3).arg("KP").arg("NULL"),
             row.arg(4).arg("KP").arg("''"), row.arg(5).arg("KP").arg("'Jan Kowalski'"),
             row.arg(6).arg("KW").arg("'100% Papier'"),
             row.arg(7).arg("KW").arg("'Hurtownia_Biuro'"), row.arg(8).arg("WB").arg("'Bank'")});
    // Text from an earlier opening; unlike the category search, the chooser clears it when shown.
    WyborKto->EdSzukaj->setText(QStringLiteral("z poprzedniego razu"));
    WyborKto->Target = target;
    EntryFixture::Show(WyborKto);
    QCOMPARE(WyborKto->windowTitle(),
             target == 1 ? QStringLiteral("Wybór wpłacającego") : QStringLiteral("Wybór odbiorcy"));
    QCOMPARE(WyborKto->EdSzukaj->text(), QString());
    // Set after showing, so the list filters from the field's live text.
    WyborKto->EdSzukaj->setText(search);
    QCOMPARE(Listed(WyborKto->Query1, QStringLiteral("KTO")), expected);
}

// A chosen person replaces whatever was typed, newlines included, and goes only to the dialog
// named by Target.
void SearchTest::payerChoiceReplacesPerson() {
    EntryFixture f;
    f.t.Run(
        {QStringLiteral("INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,KTO) VALUES (1,1,'KP','Rada "
                        "Rodziców\nul. Szkolna 1')"),
         QStringLiteral(
             "INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK,KTO) VALUES (2,2,'KW','Księgarnia')")});
    AddKp->EdKomu->setText(QStringLiteral("wpisane ręcznie"));
    AddFv->EdKomu->setText(QStringLiteral("wpisane ręcznie"));
    WyborKto->Target = 1;
    EntryFixture::Show(WyborKto);
    // With one KP payer in the list, the choice takes it whole.
    WyborKto->WybierzButClick();
    QVERIFY(!WyborKto->isVisible());
    QCOMPARE(AddKp->EdKomu->text(), QStringLiteral("Rada Rodziców\nul. Szkolna 1"));
    QCOMPARE(AddFv->EdKomu->text(), QStringLiteral("wpisane ręcznie"));
    WyborKto->Target = 2;
    EntryFixture::Show(WyborKto);
    // Double-clicking row 0 of the KW list fills the cost document's field; the KP field is left
    // as it was.
    DoubleClick(WyborKto->SMDBGrid1, 0);
    QCOMPARE(AddFv->EdKomu->text(), QStringLiteral("Księgarnia"));
}

QTEST_MAIN(SearchTest)
#include "search_test.moc"
