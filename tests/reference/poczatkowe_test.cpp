// Opening values: loading, the lock on a non-empty ledger, the checks in
// their order and the save.
#include "common/testdb.h"
#include "reference/poczatkowe.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Builds the amount error that quotes the typed text and the label of the field.
QString AmountText(const QString& typed, const QString& field) {
    return QStringLiteral("Wpisana wartość „%1” w polu „%2” nie jest poprawną kwotą. Wpisz kwotę "
                          "cyframi, z przecinkiem przed groszami, np. 1250,50.")
        .arg(typed, field);
}
const QString kTotal = QStringLiteral("Całkowita wartość początkowa środków");
const QString kCash = QStringLiteral("Wartość początkowa gotówki w kasie");
const QString kNumberText =
    QStringLiteral("Niepoprawny numer. Wpisz liczbę całkowitą samymi cyframi, "
                   "nie większą niż 999999999.");
// Joins the five opening values and the counter into one string, so a before-and-after comparison
// shows whether anything was written.
const char* const kStored =
    "SELECT WARTOSC||'/'||KASAWARTOSC||'/'||LICZNIKSTART||'/'||LICZNIKPOZ||'/'||NRK"
    "||'/'||(SELECT DOCID FROM SYSCOUNT WHERE ID_SYSCOUNT='5') FROM STANP";
} // namespace

class PoczatkoweTest : public QObject {
    Q_OBJECT
private slots:
    void showsStoredValuesAndLocksOnADocument();
    void checksInOrder_data();
    void checksInOrder();
    void savesValuesAndCounter();
    void documentEnteredMeanwhileBlocksTheSave();

private:
    static void Open(TPoczatkowe& dialog) {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }
    // `values` must hold five entries, in the order total, cash, document, line, cash report.
    static void Fill(TPoczatkowe& d, const QStringList& values) {
        const QList<QLineEdit*> edits = {d.EdWartoscC, d.EdWartoscG, d.EdNrDok, d.EdNrPoz,
                                         d.EdNrRk};
        for (int i = 0; i < edits.size(); ++i)
            edits[i]->setText(values[i]);
    }
};

// Stored values are loaded with a decimal comma (1234.5 becomes 1234,50), and without documents
// there is no lock.
void PoczatkoweTest::showsStoredValuesAndLocksOnADocument() {
    TestDb t;
    t.Run({"UPDATE STANP SET WARTOSC=1234.5, KASAWARTOSC=12.05, LICZNIKSTART=3, LICZNIKPOZ=4, "
           "NRK=5"});
    TPoczatkowe d;
    Open(d);
    QCOMPARE(QStringList({d.EdWartoscC->text(), d.EdWartoscG->text(), d.EdNrDok->text(),
                          d.EdNrPoz->text(), d.EdNrRk->text()}),
             QStringList({"1234,50", "12,05", "3", "4", "5"}));
    QVERIFY(d.LBlokada->isHidden());
    QVERIFY(d.ZapiszBut->isEnabled());
    QCOMPARE(d.focusWidget(), d.EdWartoscC);

    // Hiding and showing again re-runs the document check. With a document present, the lock label
    // appears in red and saving is disabled, but the fields stay editable.
    t.Run({"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK) VALUES (3,4,'KP')"});
    d.hide();
    Open(d);
    QVERIFY(!d.LBlokada->isHidden());
    QCOMPARE(d.LBlokada->text(),
             QStringLiteral("Zapisywanie nimożliwe, ponieważ są już wprowadzone dokumenty."));
    QCOMPARE(d.LBlokada->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(!d.ZapiszBut->isEnabled());
    QVERIFY(d.EdNrDok->isEnabled() && !d.EdNrDok->isReadOnly());
    QCOMPARE(d.EdNrRk->text(), QStringLiteral("5"));
}

// Each row fills the fields up to the first one that fails, so only that check fires, and `focus`
// names the field that should get the cursor.
void PoczatkoweTest::checksInOrder_data() {
    QTest::addColumn<QStringList>("values"); // total, cash, document, line, cash report
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString m5 = QStringLiteral("Musisz wpisać numer początkowy dokumentów większy od 0.");
    const QString m7 =
        QStringLiteral("Musisz wpisać numer początkowy pozycji większy od 1, ponieważ 1 jest "
                       "zarezerwowane dla bilansu początkowego");
    const QString m9 =
        QStringLiteral("Musisz wpisać numer początkowy Raportu kasowego większy od 0.");
    QTest::newRow("1 total empty") << QStringList{"", "", "", "", ""}
                                   << "Musisz wpisać wartość początkową środków lub wpisać 0."
                                   << "EdWartoscC";
    QTest::newRow("2 cash empty")
        << QStringList{"0", "", "", "", ""}
        << "Musisz wpisać wartość początkową gotówki w kasie lub wpisać 0."
        << "EdWartoscG";
    // Cash one grosz above the total is refused, and the cursor goes to the total field, not the
    // cash field.
    QTest::newRow("3 cash a grosz above")
        << QStringList{"100", "100,01", "", "", ""}
        << "Stan gotówki w kasie nie może być większy od całkowitej wartości "
           "środków."
        << "EdWartoscC";
    QTest::newRow("4 document empty") << QStringList{"100", "100", "", "", ""} << m5 << "EdNrDok";
    QTest::newRow("5 document 0") << QStringList{"100", "100", "0", "", ""} << m5 << "EdNrDok";
    QTest::newRow("6 line empty") << QStringList{"100", "100", "1", "", ""} << m7 + "."
                                  << "EdNrPoz";
    QTest::newRow("7 line 1") << QStringList{"100", "100", "1", "1", ""} << m7 << "EdNrPoz";
    QTest::newRow("8 cash report empty")
        << QStringList{"100", "100", "1", "2", ""} << m9 << "EdNrRk";
    QTest::newRow("9 cash report 0") << QStringList{"100", "100", "1", "2", "0"} << m9 << "EdNrRk";
    // What a paste can bring past the key filters.
    QTest::newRow("letters in total")
        << QStringList{"12a", "0", "1", "2", "1"} << AmountText("12a", kTotal) << "EdWartoscC";
    QTest::newRow("lone separator")
        << QStringList{"100", ",", "1", "2", "1"} << AmountText(",", kCash) << "EdWartoscG";
    QTest::newRow("three decimals")
        << QStringList{"100", "0,005", "1", "2", "1"}
        << QStringLiteral("Kwota w polu „%1” ma więcej niż dwie cyfry po przecinku. Wpisz kwotę "
                          "co do grosza, np. 1250,50.")
               .arg(kCash)
        << "EdWartoscG";
    QTest::newRow("beyond integer range")
        << QStringList{"100", "0", "1000000000", "2", "1"} << kNumberText << "EdNrDok";
    QTest::newRow("letters in line")
        << QStringList{"100", "0", "1", "2x", "1"} << kNumberText << "EdNrPoz";
    // A leading blank is not trimmed away: " 7" is refused as a number.
    QTest::newRow("blank before number")
        << QStringList{"100", "0", "1", "2", " 7"} << kNumberText << "EdNrRk";
}

// A refused save must show exactly one error, keep the dialog open, move the focus and write
// nothing.
void PoczatkoweTest::checksInOrder() {
    QFETCH(QStringList, values);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    TestDb t;
    const QString before = t.Value(QString::fromLatin1(kStored)).toString();
    TPoczatkowe d;
    Open(d);
    Fill(d, values);
    d.ZapiszButClick();
    QCOMPARE(t.ui().messages.size(), 1);
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Błąd"));
    QCOMPARE(t.ui().messages.first().text, message);
    QCOMPARE(t.ui().messages.first().icon, MsgIcon::Exclamation);
    QCOMPARE(d.focusWidget()->objectName(), focus);
    QVERIFY(d.isVisible());
    QCOMPARE(t.Value(QString::fromLatin1(kStored)).toString(), before);
}

void PoczatkoweTest::savesValuesAndCounter() {
    TestDb t;
    TPoczatkowe d;
    Open(d);
    // The counter is set from the cash-report number, so the last two values are both 7.
    Fill(d, {"1234,5", "1234,5", "5", "2", "7"}); // cash equal to the total is accepted
    d.ZapiszButClick();
    QVERIFY2(t.ui().messages.isEmpty(), qPrintable(t.ui().Texts().join('\n')));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    QCOMPARE(t.Value(QString::fromLatin1(kStored)).toString(),
             QStringLiteral("1234.50/1234.50/5/2/7/7"));
}

// The document is inserted after the dialog opened with saving enabled, so only a check made at
// save time can catch it.
void PoczatkoweTest::documentEnteredMeanwhileBlocksTheSave() {
    TestDb t;
    TPoczatkowe d;
    Open(d);
    QVERIFY(d.ZapiszBut->isEnabled());
    t.Run(
        {"INSERT INTO DOKUMENT (NRDOK,NRPOZ,RODZAJDOK) VALUES (1,2,'KP')"}); // another workstation
    Fill(d, {"100", "50", "1", "2", "3"});
    d.ZapiszButClick();
    QCOMPARE(t.ui().Texts(), QStringList{QStringLiteral(
                                 "Zapisywanie nimożliwe, ponieważ są już wprowadzone dokumenty.")});
    QVERIFY(!d.LBlokada->isHidden());
    QVERIFY(!d.ZapiszBut->isEnabled());
    // The values are still the fresh database's defaults, so the save wrote nothing.
    QCOMPARE(t.Value(QString::fromLatin1(kStored)).toString(), QStringLiteral("0.00/0.00/1/2/1/1"));
}

QTEST_MAIN(PoczatkoweTest)
#include "poczatkowe_test.moc"
