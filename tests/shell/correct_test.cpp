// Correcting a document in place from the register.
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

// The numbers a correction must keep: NRPOZ, OKRES, NRRK of each row.
QString Kept(TestDb& t, int nrdok) {
    // Each row of the document becomes "NRPOZ/OKRES/NRRK", and the rows are joined with spaces. A
    // two-row document gives two such groups, and a document with no rows gives an empty string.
    QStringList kept;
    for (const DbRow& r : t.db().Select(
             QStringLiteral("SELECT NRPOZ,OKRES,NRRK FROM DOKUMENT WHERE NRDOK=%1").arg(nrdok)))
        kept << QStringLiteral("%1/%2/%3")
                    .arg(r.value(0).toInt())
                    .arg(r.value(1).toInt())
                    .arg(r.value(2).toInt());
    return kept.join(QLatin1Char(' '));
}

// Selects the document in the register first, since the correction command acts on the selected
// line. It then triggers Main's Popraw1 through SaveThrough with the dialog expected to open and
// the edits to make in it. The tests read the result as whether the correction was saved.
bool Correct(int nrdok, TEntryDialog* dialog, const std::function<void()>& change) {
    SelectDocument(nrdok);
    return SaveThrough([] { Main->Popraw1->trigger(); }, dialog, change);
}

} // namespace

// QTest runs each private slot as a separate test function. A slot ending in _data fills the table
// of rows that the slot of the same name then runs once per row.
class CorrectTest : public QObject {
    Q_OBJECT
  private slots:
    void twoRowKpIntoOne();
    void firstDocument();
    void costDocumentInPlace();
    void openingStates();
    void changedElsewhereWhileOpen_data();
    void changedElsewhereWhileOpen();
    void dateKeptUnlessChanged_data();
    void dateKeptUnlessChanged();
};

// Both rows go, one is written under the same numbers.
void CorrectTest::twoRowKpIntoOne() {
    TestDb t;
    AddCategories(t, 2, 1);
    // Opening funds of 10 make the balances below worked sums: document 1 stands at 10 + 5 = 15.
    t.Run({QStringLiteral("UPDATE STANP SET WARTOSC=10")});
    // Document 2 is a KP split over two revenue rows: 40 under the first category and 60 under
    // category 3.
    TestDoc split = Kp(40);
    split.in2 = 60;
    split.rodzajp2 = 3;
    split.date = QStringLiteral("2024-09-05");
    TestDoc last = Kw(30);
    last.date = QStringLiteral("2024-09-09");
    WriteLedger(t, {Kp(5), split, last});
    EntryWindows w(t);
    // Only the first group from Kept is taken. The corrected document has a single row, and it
    // must reuse the numbers of the first of the two.
    const QString kept = Kept(t, 2).section(QLatin1Char(' '), 0, 0);

    QVERIFY(Correct(2, AddKp, [] {
        QCOMPARE(Main->EntryMode, 2);
        QCOMPARE(AddKp->EdData->date(), QDate(2024, 9, 5));
        QVERIFY(!AddKp->CheckWstaw->isChecked() && !AddKp->CheckWstaw->isEnabled());
        QCOMPARE(AddKp->EdNr->text(), QStringLiteral("2"));
        QCOMPARE(AddKp->EdOpis->text(), QStringLiteral("Dokument 2"));
        QCOMPARE(AddKp->EdKomu->text(), QStringLiteral("Wpłacający"));
        QCOMPARE(AddKp->EdRodzajP->text(), QStringLiteral("P1"));
        QCOMPARE(AddKp->EdWartoscP->text(), QStringLiteral("40,00"));
        QCOMPARE(AddKp->RodzajPId, 2);
        QCOMPARE(AddKp->EdRodzajPD->text(), QStringLiteral("P2"));
        QCOMPARE(AddKp->EdWartoscPD->text(), QStringLiteral("60,00"));
        QCOMPARE(AddKp->RodzajPDId, 3);
        QVERIFY(AddKp->EdRodzajPD->isEnabled() && AddKp->EdWartoscPD->isEnabled());
        // Usu1Click clears the field held in PopupComponent, so pointing it at the second category
        // removes the second pair and leaves one row to write.
        AddKp->PopupComponent = AddKp->EdRodzajPD;
        AddKp->Usu1Click();
        AddKp->EdWartoscP->setText(QStringLiteral("45,5"));
    }));

    QCOMPARE(Kept(t, 2), kept);
    QCOMPARE(t.Value(QStringLiteral("SELECT PRZYCHOD FROM DOKUMENT WHERE NRDOK=2")).toDouble(),
             45.5);
    // Document 1's 15 plus the corrected 45.5 gives 60.5; document 3, a KW of 30, then stands at
    // 30.5.
    QCOMPARE(DocumentBalance(t.db(), 2), 60.5);
    QCOMPARE(DocumentBalance(t.db(), 3), 30.5);
    QCOMPARE(CheckLedger(t.db()), QString());
    QCOMPARE(SelectedDocument(), 2); // the register back on the corrected document
    QVERIFY(t.ui().messages.isEmpty());
}

// The first document's balance follows from the opening funds.
void CorrectTest::firstDocument() {
    TestDb t;
    AddCategories(t, 1, 1);
    t.Run({QStringLiteral("UPDATE STANP SET WARTOSC=50")});
    WriteLedger(t, {Kp(100), Kw(30), Kp(10)});
    EntryWindows w(t);
    QVERIFY(Correct(1, AddKp, [] { AddKp->EdWartoscP->setText(QStringLiteral("80")); }));
    // With opening funds of 50, correcting document 1 to 80 gives 50 + 80 = 130, and document 3
    // becomes 130 - 30 + 10 = 110.
    QCOMPARE(DocumentBalance(t.db(), 1), 130.0);
    QCOMPARE(DocumentBalance(t.db(), 3), 110.0);
    QCOMPARE(CheckLedger(t.db()), QString());
    QCOMPARE(SelectedDocument(), 1);
}

// The line is updated in place, and its category is the line's own even
// when another category has the same name.
void CorrectTest::costDocumentInPlace() {
    TestDb t;
    // Cost categories 2 and 3 share the name "Czynsz" and the document uses 3, so the RodzajId
    // check below shows the dialog keeps the line's own key rather than one found by name.
    t.Run({QStringLiteral("INSERT INTO PRZYCHODY (ID_PRZYCHODY,NAZWA,US) VALUES (2,'Składki','0')"),
           QStringLiteral("INSERT INTO KOSZTY (ID_KOSZTY,NAZWA,US) VALUES (2,'Czynsz','0')"),
           QStringLiteral("INSERT INTO KOSZTY (ID_KOSZTY,NAZWA,US) VALUES (3,'Czynsz','0')")});
    TestDoc rent = Kw(30);
    rent.rodzajk = 3;
    WriteLedger(t, {Kp(100), rent, Kp(10)});
    EntryWindows w(t);
    // The row's key is kept to prove the save updated that very row rather than writing a new one.
    const QVariant id = t.Value(QStringLiteral("SELECT ID_DOKUMENT FROM DOKUMENT WHERE NRDOK=2"));
    const QString kept = Kept(t, 2);

    QVERIFY(Correct(2, AddFv, [] {
        QCOMPARE(AddFv->EdRodzaj->text(), QStringLiteral("Czynsz"));
        QCOMPARE(AddFv->RodzajId, 3);
        QCOMPARE(AddFv->EdWartosc->text(), QStringLiteral("30,00"));
        QCOMPARE(AddFv->EdNrKw->text(), QString());
        AddFv->EdWartosc->setText(QStringLiteral("45"));
        AddFv->EdNrKw->setText(QStringLiteral("7"));
    }));

    const Rows rows =
        t.db().Select(QStringLiteral("SELECT ID_DOKUMENT,RODZAJK,ROZCHOD,NRKW FROM DOKUMENT "
                                     "WHERE NRDOK=2"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first().value(0), id);
    QCOMPARE(rows.first().value(1).toInt(), 3);
    QCOMPARE(rows.first().value(2).toDouble(), 45.0);
    QCOMPARE(rows.first().value(3).toString(), QStringLiteral("7"));
    QCOMPARE(Kept(t, 2), kept);
    // The expected 65 is 100 - 45 + 10 after the KW is corrected to 45.
    QCOMPARE(DocumentBalance(t.db(), 3), 65.0);
    QCOMPARE(CheckLedger(t.db()), QString());
}

// Each document opens in the state it was written in, whatever the last
// use of the dialog left: a zero WB in the zero statement, a two-row WB
// with both second pairs, a cancelled KP with an empty amount. Closing
// without saving changes nothing and keeps the register's line.
void CorrectTest::openingStates() {
    TestDb t;
    AddCategories(t, 2, 1);
    TestDoc twoRows = Wb(10, 0);
    twoRows.in2 = 5;
    twoRows.rodzajp2 = 3;
    TestDoc cancelled = Kp(0);
    // Document 1 is a KP of 100, 2 a zero WB, 3 a WB with a second revenue pair of 5 under
    // category 3, and 4 a KP of 0.
    WriteLedger(t, {Kp(100), Wb(0, 0), twoRows, cancelled});
    EntryWindows w(t);
    // Taken before any dialog opens, to show that closing without saving writes nothing.
    const QString before = LedgerSnapshot(t.db());

    SelectDocument(2);
    // Within opens the dialog through DocView's Popraw1 and runs the checks without saving; the
    // selection and ledger are then compared.
    QVERIFY(Within([] { DocView->Popraw1->trigger(); }, AddWb,
                   [] {
                       QVERIFY(AddWb->CheckZero->isChecked());
                       QCOMPARE(AddWb->EdRodzajK->text(), QStringLiteral("Bez kosztu"));
                       QVERIFY(!AddWb->EdWartoscP->isEnabled());
                   }));
    QCOMPARE(SelectedDocument(), 2);
    QCOMPARE(LedgerSnapshot(t.db()), before);

    // Document 4, a KP of 0, is expected with an empty amount field, not "0,00".
    SelectDocument(4);
    QVERIFY(Within([] { DocView->Popraw1->trigger(); }, AddKp,
                   [] { QCOMPARE(AddKp->EdWartoscP->text(), QString()); }));

    QVERIFY(Correct(3, AddWb, [] {
        QVERIFY(!AddWb->CheckZero->isChecked());
        QCOMPARE(AddWb->EdRodzajP->text(), QStringLiteral("P1"));
        QCOMPARE(AddWb->EdWartoscP->text(), QStringLiteral("10,00"));
        QCOMPARE(AddWb->EdRodzajK->text(), QStringLiteral("Bez kosztu"));
        QCOMPARE(AddWb->EdWartoscK->text(), QString());
        QCOMPARE(AddWb->EdRodzajPD->text(), QStringLiteral("P2"));
        QCOMPARE(AddWb->EdWartoscPD->text(), QStringLiteral("5,00"));
        QCOMPARE(AddWb->RodzajPDId, 3);
        QVERIFY(AddWb->EdWartoscPD->isEnabled() && AddWb->EdWartoscKD->isEnabled());
        // The cost sides book nothing: cleared, as the user must.
        for (QLineEdit* cost : {AddWb->EdRodzajK, AddWb->EdRodzajKD}) {
            AddWb->PopupComponent = cost;
            AddWb->Usu1Click();
        }
        AddWb->EdWartoscP->setText(QStringLiteral("20"));
    }));
    // Document 3 keeps its two rows, both WB rows without an NRRK.
    QCOMPARE(t.Value(QStringLiteral("SELECT COUNT(*) FROM DOKUMENT WHERE NRDOK=3 AND NRRK IS NULL "
                                    "AND RODZAJDOK='WB'"))
                 .toInt(),
             2);
    // Document 4 stands at 100 + 0 + (20 + 5) + 0 = 125.
    QCOMPARE(DocumentBalance(t.db(), 4), 125.0);
    QCOMPARE(CheckLedger(t.db()), QString());
    QCOMPARE(SelectedDocument(), 3);
}

void CorrectTest::changedElsewhereWhileOpen_data() {
    QTest::addColumn<QString>("kind"); // of document 2
    QTest::addColumn<QStringList>("elsewhere");
    // Deleting document 2 and shifting later numbers down leaves the open correction on a number
    // now held by the next document.
    QTest::newRow("KP deleted, the next one renumbered")
        << "KP"
        << QStringList{"DELETE FROM DOKUMENT WHERE NRDOK=2",
                       "UPDATE DOKUMENT SET NRDOK=NRDOK-1,NRPOZ=NRPOZ-1 WHERE NRDOK>2"};
    QTest::newRow("KP cancelled")
        << "KP" << QStringList{"UPDATE DOKUMENT SET PRZYCHOD=0,OPIS='Anulowany' WHERE NRDOK=2"};
    QTest::newRow("KW corrected") << "KW"
                                  << QStringList{"UPDATE DOKUMENT SET ROZCHOD=25 WHERE NRDOK=2"};
}

// Another workstation changes the document while its correction is open:
// saving must not bring back or overwrite what it did. The register is read
// again, so the user sees the document as it now is.
void CorrectTest::changedElsewhereWhileOpen() {
    QFETCH(QString, kind);
    QFETCH(QStringList, elsewhere);
    TestDb t;
    AddCategories(t, 1, 1);
    WriteLedger(t, {Kp(100), kind == QLatin1String("KP") ? Kp(20) : Kw(20), Kp(30)});
    EntryWindows w(t);
    TEntryDialog* dialog = kind == QLatin1String("KP") ? static_cast<TEntryDialog*>(AddKp) : AddFv;
    QString before;
    // Correct must fail. Inside the dialog the other workstation's statements run first, and the
    // snapshot is taken after them, so the comparison below shows the save added nothing on top of
    // the outside change.
    QVERIFY(!Correct(2, dialog, [&] {
        t.Run(elsewhere);
        before = LedgerSnapshot(t.db());
        dialog->findChild<TMemo*>(QStringLiteral("EdOpis"))->setText(QStringLiteral("Poprawiony"));
    }));
    QCOMPARE(LedgerSnapshot(t.db()), before);
    QCOMPARE(t.ui().Texts(),
             QStringList{QStringLiteral("Wybranego dokumentu nie ma już w bazie, zmieniono go na "
                                        "innym stanowisku. Wybierz dokument ponownie.")});
    QStringList shown, stored;
    // The register's descriptions must match the database document by document. MAX(OPIS) reduces
    // a multi-row document to one value, and both sides are trimmed before comparing.
    for (const DbRow& r : DocView->Qglowna->AllRows())
        shown << r.value(QStringLiteral("OPIS")).toString().trimmed();
    for (const DbRow& r : t.db().Select(QStringLiteral(
             "SELECT MAX(OPIS) FROM DOKUMENT GROUP BY NRDOK ORDER BY NRDOK")))
        stored << r.value(0).toString().trimmed();
    QCOMPARE(shown, stored);
}

void CorrectTest::dateKeptUnlessChanged_data() {
    QTest::addColumn<QString>("kind"); // of the corrected document 2
    QTest::addColumn<QDate>("typed");  // invalid: the date left alone
    QTest::addColumn<QString>("refusal");
    for (const QString& kind : {QStringLiteral("KP"), QStringLiteral("KW")}) {
        const QByteArray k = kind.toLatin1();
        // An invalid QDate means the date field is left as the document opened.
        QTest::newRow(k + ", description only") << kind << QDate() << "";
        // 2 October equals the next document's date and is accepted, so that bound is inclusive.
        QTest::newRow(k + ", between the neighbours") << kind << QDate(2024, 10, 2) << "";
        // 30 September falls before document 1's 1 October and is refused with that date in the
        // message.
        QTest::newRow(k + ", before the previous one")
            << kind << QDate(2024, 9, 30)
            << "Data rejestracji nie może być wcześniejsza niż 01.10.2024, data dokumentu nr 1.";
        // 3 October falls after document 3's 2 October and is refused naming that date.
        QTest::newRow(k + ", after the next one")
            << kind << QDate(2024, 10, 3)
            << "Data rejestracji nie może być późniejsza niż 02.10.2024, data dokumentu nr 3.";
    }
}

// A September document stands between two October ones (inserted before
// them earlier): a correction of its description keeps its date; a date the
// user changes moves only between the neighbours' dates.
void CorrectTest::dateKeptUnlessChanged() {
    QFETCH(QString, kind);
    QFETCH(QDate, typed);
    QFETCH(QString, refusal);
    TestDb t;
    AddCategories(t, 1, 1);
    TestDoc first = Kp(100);
    first.date = QStringLiteral("2024-10-01");
    TestDoc corrected = kind == QLatin1String("KP") ? Kp(20) : Kw(20);
    // Document 2 is dated 20 September though it stands between 1 and 2 October, so only an
    // unchanged date may stay outside the neighbours' range.
    corrected.date = QStringLiteral("2024-09-20");
    TestDoc next = Kp(5);
    next.date = QStringLiteral("2024-10-02");
    WriteLedger(t, {first, corrected, next});
    EntryWindows w(t);
    const QString before = LedgerSnapshot(t.db());
    TEntryDialog* dialog = kind == QLatin1String("KP") ? static_cast<TEntryDialog*>(AddKp) : AddFv;
    const bool saved = Correct(2, dialog, [&] {
        QCOMPARE(dialog->EdData->date(), QDate(2024, 9, 20));
        dialog->findChild<TMemo*>(QStringLiteral("EdOpis"))->setText(QStringLiteral("Poprawiony"));
        // Every row edits the description; only rows with a valid typed date also move the date.
        if (typed.isValid())
            dialog->EdData->setDate(typed);
    });
    QCOMPARE(t.ui().Texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
    // A refusal shows exactly one message and saves nothing; every other row saves with no
    // message.
    QCOMPARE(saved, refusal.isEmpty());
    if (!saved) {
        QCOMPARE(LedgerSnapshot(t.db()), before);
        return;
    }
    // Each of the document's rows is expected to hold the typed date, or the original 20 September
    // when none was typed.
    QCOMPARE(t.Value(QStringLiteral("SELECT MIN(DATA) FROM DOKUMENT WHERE NRDOK=2")).toDate(),
             typed.isValid() ? typed : QDate(2024, 9, 20));
    QCOMPARE(t.Value(QStringLiteral("SELECT MIN(OPIS) FROM DOKUMENT WHERE NRDOK=2")).toString(),
             QStringLiteral("Poprawiony"));
}

// Generates main, which creates the application and runs every slot of CorrectTest.
QTEST_MAIN(CorrectTest)
#include "correct_test.moc"
