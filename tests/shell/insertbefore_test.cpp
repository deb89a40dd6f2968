// Placing a forgotten document before the selected one.
#include "common/entrywindows.h"
#include "common/ledgerbuilder.h"
#include "common/ledgercheck.h"
#include "documents/addfv.h"
#include "documents/addkp.h"
#include "documents/addwb.h"
#include "documents/memo.h"
#include "shell/docview.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace {

// "KP7/4": a KP of cash report 7 in period 4 (period 1 when not given);
// "WB": a bank statement. Amounts are small receipts, so funds stay above 0.
QVector<TestDoc> Ledger(const QString& text) {
    // Tokens are split on single spaces, so two spaces in a row give an empty token; it has no
    // kind and no digits, and falls through to a Kp with a number of 0 in period 1.
    QVector<TestDoc> docs;
    for (const QString& token : text.split(QLatin1Char(' '))) {
        const QStringList parts = token.split(QLatin1Char('/'));
        // The kind is the first two characters and the number is the rest. For "KP7/4", parts is
        // ["KP7", "4"], kind is "KP" and nrrk is 7. For "WB", mid(2) is empty, so nrrk is 0.
        const QString kind = parts.first().left(2);
        const int nrrk = parts.first().mid(2).toInt();
        // Any kind other than KW or WB becomes a Kp, KP included. A WB ignores nrrk and is always
        // Wb(10, 0).
        TestDoc d = kind == QLatin1String("KW")   ? Kw(1, nrrk)
                    : kind == QLatin1String("WB") ? Wb(10, 0)
                                                  : Kp(10, nrrk);
        // A period after '/' that is not a number reads as 0. Without a '/', the period is 1.
        d.okres = parts.size() > 1 ? parts.at(1).toInt() : 1;
        docs << d;
    }
    return docs;
}

// The array is indexed by the command number, so 1, 2 and 3 pick the opener directly. Slot 0 only
// pads the index.
void (TMain::*const kOpeners[])() = {nullptr, &TMain::Wstawprzed1Click, &TMain::Wstawprzed2Click,
                                     &TMain::Wstawprzed3Click};

// The dialog of command 1 (KP), 2 (cost document) or 3 (WB), and how a
// user fills it with an amount.
TEntryDialog* DialogOf(int command) {
    // The layout is the same as kOpeners, so one command number picks the opener and the dialog
    // that opener shows.
    TEntryDialog* const dialogs[] = {nullptr, AddKp, AddFv, AddWb};
    return dialogs[command];
}

// Each case sets a kind's text together with its id, the amount, a number and the description
// "Wstawiony", which placement later looks for. Command 3 and any other number fall to the WB
// case.
void Fill(int command, const QString& amount) {
    switch (command) {
    case 1:
        AddKp->EdRodzajP->setText(QStringLiteral("P1"));
        AddKp->RodzajPId = 2;
        AddKp->EdWartoscP->setText(amount);
        AddKp->EdNr->setText(QStringLiteral("KP-W"));
        AddKp->EdOpis->setText(QStringLiteral("Wstawiony"));
        break;
    case 2:
        AddFv->EdRodzaj->setText(QStringLiteral("K1"));
        AddFv->RodzajId = 2;
        AddFv->EdNr->setText(QStringLiteral("FV-W"));
        AddFv->EdWartosc->setText(amount);
        AddFv->EdOpis->setText(QStringLiteral("Wstawiony"));
        break;
    default:
        AddWb->EdNr->setText(QStringLiteral("WB-W"));
        AddWb->EdRodzajP->setText(QStringLiteral("P1"));
        AddWb->RodzajPId = 2;
        AddWb->EdWartoscP->setText(amount);
        AddWb->EdOpis->setText(QStringLiteral("Wstawiony"));
        break;
    }
}

// The selection is made first, because the opener acts on the selected document. The result is
// whatever SaveThrough reports, and the callers read it as whether the document was written.
bool InsertBefore(int nrdok, int command, const QString& amount) {
    SelectDocument(nrdok);
    return SaveThrough([command] { (Main->*kOpeners[command])(); }, DialogOf(command),
                       [&] { Fill(command, amount); });
}

} // namespace

class InsertBeforeTest : public QObject {
    Q_OBJECT
  private slots:
    void placement_data();
    void placement();
    void datesOfTheNeighbours_data();
    void datesOfTheNeighbours();
    void costAboveTheFunds();
    void selectedChangedElsewhere();
};

// Each row inserts one document, so cashReports has one more entry than the ledger, listed in
// NRDOK order after the insert. For "KP before a WB with no KP or KW before it", the new KP takes
// 1, and the KP1 and KW1 after it are expected to move to 2, giving {0, 1, 0, 2, 2}.
void InsertBeforeTest::placement_data() {
    QTest::addColumn<QString>("ledger");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("command");
    QTest::addColumn<int>("nrrk"); // of the new document, 0 for none
    QTest::addColumn<int>("okres");
    QTest::addColumn<QList<int>>("cashReports");

    QTest::newRow("KP before 3 of 1..5")
        << "KP1 KP1 KP1 KP1 KP1" << 3 << 1 << 1 << 1 << QList<int>{1, 1, 1, 1, 1, 1};
    QTest::newRow("KP before 1") << "KP1 KW1 KP1" << 1 << 1 << 1 << 1 << QList<int>{1, 1, 1, 1};
    QTest::newRow("KW before a KP of RK 7, period 4")
        << "KP6/4 KP7/4 KW7/4" << 2 << 2 << 7 << 4 << QList<int>{6, 7, 7, 7};
    QTest::newRow("KP before a WB after a KP of RK 7")
        << "KP7/2 WB/2 KP8/2" << 2 << 1 << 7 << 2 << QList<int>{7, 7, 0, 8};
    QTest::newRow("KW before a WB after two WBs")
        << "KP7 WB WB KP8" << 3 << 2 << 8 << 1 << QList<int>{7, 0, 8, 0, 8};
    QTest::newRow("KP before a WB with no KP or KW before it")
        << "WB WB KP1 KW1" << 2 << 1 << 1 << 1 << QList<int>{0, 1, 0, 2, 2};
    QTest::newRow("WB before a KP") << "KP1 KP1 KW1" << 2 << 3 << 0 << 1 << QList<int>{1, 0, 1, 1};
}

void InsertBeforeTest::placement() {
    QFETCH(QString, ledger);
    QFETCH(int, selected);
    QFETCH(int, command);
    QFETCH(int, nrrk);
    QFETCH(int, okres);
    QFETCH(QList<int>, cashReports);
    TestDb t;
    AddCategories(t, 1, 1);
    // The counter and the funds are set before WriteLedger, so the documents written here carry on
    // from them.
    t.Run({QStringLiteral("UPDATE STANP SET WARTOSC=50, LICZNIKPOZ=10")});
    WriteLedger(t, Ledger(ledger));
    // This runs before EntryWindows is built, so the windows read KW rows that already have NRKW.
    t.Run({QStringLiteral("UPDATE DOKUMENT SET NRKW=NRDOK WHERE RODZAJDOK='KW'")});
    EntryWindows w(t);

    QVERIFY(InsertBefore(selected, command, QStringLiteral("20")));

    // No new-month question, no cover check, no warning.
    QVERIFY2(t.ui().messages.isEmpty(), qPrintable(t.ui().Texts().join('\n')));
    // The inserted document is found by the selected number, so it is expected to take the
    // selected document's NRDOK, and the old one moves down.
    const Rows rows = t.db().Select(
        QStringLiteral("SELECT NRPOZ,NRRK,OKRES,OPIS FROM DOKUMENT WHERE NRDOK=%1").arg(selected));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(3).toString(), QStringLiteral("Wstawiony"));
    // The expected NRPOZ is 9 plus the selected number. For selected 3 this is 12.
    QCOMPARE(rows.first().value(0).toInt(), 9 + selected);
    QCOMPARE(rows.first().value(1).toInt(), nrrk);
    QCOMPARE(rows.first().value(2).toInt(), okres);
    QCOMPARE(CashReports(t.db()), cashReports);
    QCOMPARE(CheckLedger(t.db()), QString());
    QCOMPARE(CheckDocCounter(t.db()), QString());
    // For the first row, the register ends on document 6.
    QCOMPARE(SelectedDocument(), cashReports.size()); // the register on its last line
}

// The ledger dates are 02.09, 10.09 and 20.09.2024. The offered date is today, kept no later than
// the selected document, which gives 02.09, 10.09 and 20.09 for the first, middle and last rows.
void InsertBeforeTest::datesOfTheNeighbours_data() {
    QTest::addColumn<int>("selected");
    QTest::addColumn<QDate>("shown");     // proposed by the opener
    QTest::addColumn<QDate>("typed");     // invalid: the proposal kept
    QTest::addColumn<QString>("refusal"); // "" saves
    // An invalid date means nothing is typed, so the proposal is saved.
    const QDate none;
    QTest::newRow("first") << 1 << QDate(2024, 9, 2) << none << "";
    QTest::newRow("middle") << 2 << QDate(2024, 9, 10) << none << "";
    QTest::newRow("last") << 3 << QDate(2024, 9, 20) << none << "";
    QTest::newRow("middle, up to the next one's date")
        << 2 << QDate(2024, 9, 10) << QDate(2024, 9, 20) << "";
    QTest::newRow("last, any later date")
        << 3 << QDate(2024, 9, 20) << QDate::currentDate().addDays(3) << "";
    QTest::newRow("middle, after the next one")
        << 2 << QDate(2024, 9, 10) << QDate(2024, 9, 21)
        << "Data rejestracji nie może być późniejsza niż 20.09.2024, data dokumentu nr 3.";
    QTest::newRow("middle, before the previous one")
        << 2 << QDate(2024, 9, 10) << QDate(2024, 9, 1)
        << "Data rejestracji nie może być wcześniejsza niż 02.09.2024, data dokumentu nr 1.";
}

// The date offered is today, kept between the document before the selected
// one and the selected one, so the ledger stays in date order; a date typed
// past the documents around is refused at "Zapisz". A WB starts with no
// number.
void InsertBeforeTest::datesOfTheNeighbours() {
    QFETCH(int, selected);
    QFETCH(QDate, shown);
    QFETCH(QDate, typed);
    QFETCH(QString, refusal);
    TestDb t;
    AddCategories(t, 1, 1);
    QVector<TestDoc> docs = Ledger(QStringLiteral("KP1 KP1 KP1"));
    docs[1].date = QStringLiteral("2024-09-10");
    docs[2].date = QStringLiteral("2024-09-20");
    WriteLedger(t, docs);
    EntryWindows w(t);
    // The number field is pre-filled, so the check that the opener clears it can fail.
    AddWb->EdNr->setText(QStringLiteral("WB 12"));
    SelectDocument(selected);
    // The snapshot is taken before the dialog opens, so a refused save can be shown to leave the
    // ledger unchanged.
    const QString before = LedgerSnapshot(t.db());
    // The opener is reached through the register's action rather than Main's slot.
    const bool saved =
        SaveThrough([] { DocView->Wstawprzed3->trigger(); }, AddWb,
                    [&] {
                        QCOMPARE(AddWb->EdData->date(), shown);
                        QVERIFY(AddWb->CheckWstaw->isChecked() && AddWb->CheckWstaw->isEnabled());
                        QCOMPARE(AddWb->EdNr->text(), QString());
                        QCOMPARE(Main->EntryMode, 1);
                        // The dialog is filled only after the opened state is checked, so Fill
                        // cannot affect what is compared.
                        Fill(3, QStringLiteral("5"));
                        if (typed.isValid())
                            AddWb->EdData->setDate(typed);
                    });
    // A refusal must be the only message shown, and a save must show none.
    QCOMPARE(t.ui().Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    QCOMPARE(saved, refusal.isEmpty());
    if (!saved) {
        QCOMPARE(LedgerSnapshot(t.db()), before);
        return;
    }
    // The saved date is the typed one when a date was typed, and otherwise the proposal.
    QCOMPARE(
        t.Value(QStringLiteral("SELECT DATA FROM DOKUMENT WHERE NRDOK=%1").arg(selected)).toDate(),
        typed.isValid() ? typed : shown);
}

// Inserting before makes no cover check: a cost above the funds is written
// and the recomputation warns once about the negative balances.
void InsertBeforeTest::costAboveTheFunds() {
    // There is no STANP update here. The expected balance of document 4 is 10 - 500 + 10 + 10 =
    // -470, so the funds start from 0.
    TestDb t;
    AddCategories(t, 1, 1);
    WriteLedger(t, Ledger(QStringLiteral("KP1 KP1 KP1")));
    EntryWindows w(t);
    QVERIFY(InsertBefore(2, 2, QStringLiteral("500")));
    QCOMPARE(t.ui().Texts(), QStringList{QStringLiteral(
                                 "Uwaga w niektórych pozycjach stan środków wyszedł na minus.")});
    // Only one message is shown, because the recomputation warns once for all of the negative
    // lines.
    QCOMPARE(t.ui().messages.first().caption, QStringLiteral("Ostrzeżenie"));
    QCOMPARE(t.Value(QStringLiteral("SELECT POZOSTALESR FROM DOKUMENT WHERE NRDOK=4")).toDouble(),
             -470.0);
    QCOMPARE(CheckLedger(t.db()), QString());
    QCOMPARE(CheckDocCounter(t.db()), QString());
}

// The selected cost document is corrected on another workstation while the
// dialog is open: nothing is inserted before it, and the register shows it
// as it now is.
void InsertBeforeTest::selectedChangedElsewhere() {
    TestDb t;
    AddCategories(t, 1, 1);
    WriteLedger(t, Ledger(QStringLiteral("KP1 KW1 KP1")));
    EntryWindows w(t);
    SelectDocument(2);
    QString before;
    // The change is made from the callback, so it lands after the dialog has read the selected
    // document and before the save.
    QVERIFY(!SaveThrough([] { Main->Wstawprzed1Click(); }, AddKp, [&] {
        t.Run({QStringLiteral("UPDATE DOKUMENT SET ROZCHOD=3 WHERE NRDOK=2")});
        // The snapshot is taken after the outside change, so equality after the call means the
        // save itself wrote nothing.
        before = LedgerSnapshot(t.db());
        Fill(1, QStringLiteral("5"));
    }));
    QCOMPARE(LedgerSnapshot(t.db()), before);
    QCOMPARE(t.ui().Texts(),
             QStringList{QStringLiteral("Wybranego dokumentu nie ma już w bazie, zmieniono go na "
                                        "innym stanowisku. Wybierz dokument ponownie.")});
    // Row 1 is document 2. Its new ROZCHOD of 3 shows that the register was read again after the
    // refusal.
    QCOMPARE(DocView->Qglowna->AllRows().at(1).value(QStringLiteral("ROZCHOD")).toDouble(), 3.0);
}

QTEST_MAIN(InsertBeforeTest)
#include "insertbefore_test.moc"
