// The key filters of the amount and number fields, typed with real keys.
#include "reference/addkoszty.h"
#include "reference/addprzychody.h"
#include "reference/nrrk.h"
#include "reference/poczatkowe.h"
#include "shell/storabletext.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>

class KeyFiltersTest : public QObject {
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void pasteShortcutPasses();
    void charactersTheDatabaseStores_data();
    void charactersTheDatabaseStores();
};

// `start` is set as if pasted, `typed` goes through real key events, and `expected` is what the
// field holds afterwards.
void KeyFiltersTest::typing_data() {
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Traced through the amount filter: 1 is kept, '.' enters the decimal comma, 2 is kept, then
    // the second comma is dropped. Next 3 is kept, and after two decimals the 4, letter, minus, 5
    // and blank are all dropped, leaving 1,23.
    const QString amountKeys = QStringLiteral("1.2,3,4a-5 ");
    // The number filter keeps only digits: 1, 2, 3 and 4 become 1234.
    const QString numberKeys = QStringLiteral("1.2,3a-4 ");
    for (const char* field : {"EdWartoscC", "EdWartoscG"})
        QTest::addRow("opening %s", field) << "Poczatkowe" << field << "" << amountKeys << "1,23";
    for (const char* field : {"EdNrDok", "EdNrPoz", "EdNrRk"})
        QTest::addRow("opening %s", field) << "Poczatkowe" << field << "" << numberKeys << "1234";
    QTest::newRow("cost carry-over") << "AddKoszty"
                                     << "EdWartosc"
                                     << "" << amountKeys << "1,23";
    QTest::newRow("revenue carry-over") << "AddPrzychody"
                                        << "EdWartosc"
                                        << "" << amountKeys << "1,23";
    QTest::newRow("revenue name is free") << "AddPrzychody"
                                          << "EdNazwa"
                                          << ""
                                          << "Ab.1,"
                                          << "Ab.1,";
    // The pasted 5,0 already has a comma, so the typed comma is dropped. The 7 still fits as the
    // second decimal, giving 5,07.
    QTest::newRow("second comma after a pasted one") << "AddKoszty"
                                                     << "EdWartosc"
                                                     << "5,0"
                                                     << ",7"
                                                     << "5,07";
    QTest::newRow("cash-report number") << "NrRk"
                                        << "EdNr"
                                        << "" << numberKeys << "1234";
}

// Every window is built and the field is looked up by the window's object name, so a row naming an
// unknown window or field fails at QVERIFY(edit).
void KeyFiltersTest::typing() {
    QFETCH(QString, window);
    QFETCH(QString, field);
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    TPoczatkowe poczatkowe;
    TAddKoszty addKoszty;
    TAddPrzychody addPrzychody;
    TNrRk nrRk;
    QWidget* forms[] = {&poczatkowe, &addKoszty, &addPrzychody, &nrRk};
    QLineEdit* edit = nullptr;
    for (QWidget* form : forms) {
        if (form->objectName() == window)
            edit = form->findChild<QLineEdit*>(field);
    }
    QVERIFY(edit);
    edit->setText(start);
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), expected);
    // Backspace must pass every filter and remove the last character.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), expected.chopped(1));
}

void KeyFiltersTest::pasteShortcutPasses() {
    TPoczatkowe d;
    // Ctrl+V is not filtered, so pasted letters reach the number field.
    QApplication::clipboard()->setText(QStringLiteral("7a"));
    QTest::keyClick(d.EdNrDok, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(d.EdNrDok->text(), QStringLiteral("7a")); // caught by the save checks
}

void KeyFiltersTest::charactersTheDatabaseStores_data() {
    QTest::addColumn<QString>("text");
    // The expected value is the first character that FirstUnstorable reports, or an empty string
    // when all of them fit.
    QTest::addColumn<QString>("unstorable"); // the first one, "" for none
    QTest::newRow("Polish letters")
        << QStringLiteral("Zażółć gęślą jaźń ZAŻÓŁĆ GĘŚLĄ JAŹŃ") << QString();
    QTest::newRow("the rest of ISO8859_2")
        << QStringLiteral("Straße × ÷ § ° ¤ Čeština Ľudovít Őrség\u00a0\n") << QString();
    QTest::newRow("euro") << QStringLiteral("5 €") << QStringLiteral("€");
    QTest::newRow("French quotes") << QStringLiteral("«cytat»") << QStringLiteral("«");
    QTest::newRow("ligature") << QStringLiteral("Œuvre") << QStringLiteral("Œ");
    // The emoji is two UTF-16 code units, and both must be returned together as one unstorable
    // character.
    QTest::newRow("emoji, both halves") << QStringLiteral("a😀b") << QStringLiteral("😀");
}

void KeyFiltersTest::charactersTheDatabaseStores() {
    QFETCH(QString, text);
    QFETCH(QString, unstorable);
    QCOMPARE(StorableText::FirstUnstorable(text), unstorable);
}

QTEST_MAIN(KeyFiltersTest)
#include "keyfilters_test.moc"
