// The ledger engine: numbers of a new document, the month guard, the walks
// that renumber and rebalance the ledger, and the cash in the till.
#include "common/testdb.h"

#include <QRandomGenerator>

#include <QTest>

namespace {

// Dialogs that also note whether a transaction (and so the ledger lock) was
// held while the user was asked.
class WatchingDialogs : public ScriptedDialogs {
  public:
    // Records whether a transaction is open when a question is asked. The flag only ever turns on,
    // so a later question asked outside a transaction cannot hide an earlier one asked inside it.
    // The answer itself still comes from the scripted base class.
    bool Ask(const QString& caption, const QString& text) override {
        heldWhileAsking = heldWhileAsking || (DB && DB->InTransaction());
        return ScriptedDialogs::Ask(caption, text);
    }
    // Plain messages count the same as questions, so a warning shown inside a transaction also
    // sets the flag.
    void Show(const QString& caption, const QString& text, MsgIcon icon) override {
        heldWhileAsking = heldWhileAsking || (DB && DB->InTransaction());
        ScriptedDialogs::Show(caption, text, icon);
    }
    // Set by Ask and Show. Never reset, so it covers every message of one test; monthGuard reads
    // it after PrepareNextDocument returns.
    bool heldWhileAsking = false;
};

// Fixed two-decimal text, e.g. 120 gives "120.00" and -30 gives "-30.00". It serves both as an SQL
// literal and in Snapshot strings, so expected balances compare to the grosz.
QString Sql(double v) {
    return QString::number(v, 'f', 2);
}

// QString::arg fills the lowest unused marker each time. So (date, in, out) take %1-%3, nrdok %4,
// nrpoz %5, (kind, balance) %6-%7, okres %8 and nrrk %9. RowSql(7,9,"KP",50,0,80,2,"2011-01-01",4)
// yields VALUES ('2011-01-01',50.00,0.00,7,9,'KP',80.00,4,2). A negative nrrk stores NULL, as WB
// rows need.
QString RowSql(int nrdok, int nrpoz, const QString& kind, double in, double out, double balance,
               int nrrk, const QString& date = QStringLiteral("2011-03-10"), int okres = 1) {
    return QStringLiteral(
               "INSERT INTO DOKUMENT (DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJDOK,POZOSTALESR,"
               "OKRES,NRRK) VALUES ('%1',%2,%3,%4,%5,'%6',%7,%8,%9)")
        .arg(date, Sql(in), Sql(out))
        .arg(nrdok)
        .arg(nrpoz)
        .arg(kind, Sql(balance))
        .arg(okres)
        .arg(nrrk < 0 ? QStringLiteral("NULL") : QString::number(nrrk));
}

// A ledger written from a short description, one document per entry:
// "KP 100 1" (kind, amount, cash report; "-" for none), "KW 30 1",
// "WB -50 -" (a WB's negative amount is a cost), "KP 40+60 1" (two lines).
// Documents are numbered from 1, positions from 2; balances run from
// opening, the first line of a two-line KP holding the balance after it.
void WriteLedger(TestDb& t, const QStringList& docs, double opening = 0) {
    // The opening balance goes into STANP first; the rows follow, and all of them run together in
    // the single Run call at the end.
    QStringList sql{QStringLiteral("UPDATE STANP SET WARTOSC=%1").arg(Sql(opening))};
    double balance = opening;
    int nrdok = 0;
    for (const QString& doc : docs) {
        ++nrdok;
        const QStringList f = doc.split(QLatin1Char(' '));
        // "-" becomes -1, which RowSql writes as a NULL cash report.
        const int nrrk = f[2] == QLatin1String("-") ? -1 : f[2].toInt();
        // "40+60" splits into two rows that share the document number and the position number.
        for (const QString& part : f[1].split(QLatin1Char('+'))) {
            const double amount = part.toDouble();
            // A KW, or any negative amount, is written as an outflow of its absolute value. So "WB
            // -50 -" stores PRZYCHOD 0 and ROZCHOD 50.
            const bool cost = f[0] == QLatin1String("KW") || amount < 0;
            // The running balance moves once per line: from 10, "KP 40+60" stores 50 on its first
            // line and 110 on its second.
            balance += cost ? -qAbs(amount) : amount;
            // The position is always the document number plus one, so document 1 sits at position
            // 2.
            sql << RowSql(nrdok, nrdok + 1, f[0], cost ? 0 : amount, cost ? qAbs(amount) : 0,
                          balance, nrrk);
        }
    }
    t.Run(sql);
}

// "NRDOK/NRPOZ/NRRK/POZOSTALESR" of every row, in the order written.
QStringList Snapshot(TestDb& t) {
    QStringList out;
    // Ordering by ID_DOKUMENT keeps rows in insertion order even after the walks renumber them. A
    // NULL cash report prints as "-", e.g. a WB row reads "2/3/-/90.00".
    for (const DbRow& r : t.db().Select(QStringLiteral(
             "SELECT NRDOK,NRPOZ,NRRK,POZOSTALESR FROM DOKUMENT ORDER BY ID_DOKUMENT")))
        out << QStringLiteral("%1/%2/%3/%4")
                   .arg(r.value(0).toInt())
                   .arg(r.value(1).toInt())
                   .arg(r.isNull(2) ? QStringLiteral("-") : r.value(2).toString())
                   .arg(Sql(r.value(3).toDouble()));
    return out;
}

// Expected warning text after a walk finds negative funds. It is compared through
// QString::fromUtf8, so the source bytes must stay UTF-8.
const char* const kNegative = "Uwaga w niektórych pozycjach stan środków wyszedł na minus.";

// --- the walks as a row-by-row reading of the ledger, one statement at a
// time, to hold the engine's results against ---------------------------

// Exact in grosze, as the engine; identical to the single-precision rule
// wherever that rule is exact.
Money ReferenceBalance(TDB& db, int d, int back, int* negatives) {
    // The prior balance is the largest POZOSTALESR of document d-back. For a two-line KP, whose
    // second line holds the higher running balance, MAX picks the balance after the whole
    // document.
    const Rows p =
        db.Select(QStringLiteral("SELECT NRDOK,MAX(POZOSTALESR) as POZOSTALESR FROM DOKUMENT "
                                 "WHERE NRDOK=:WYBOR GROUP BY NRDOK"),
                  {{QStringLiteral("WYBOR"), d - back}});
    // With no document at d-back (e.g. d=1, back=1 asks for document 0), the walk starts from the
    // opening value in STANP.
    const Money prior = p.isEmpty()
                            ? Money::FromVariant(db.Scalar(QStringLiteral("SELECT WARTOSC FROM STANP")))
                            : Money::FromVariant(p[0].value(1));
    // Inflow and outflow are summed over every line of document d, so a two-line document moves
    // the balance once by its total.
    const Rows s =
        db.Select(QStringLiteral("SELECT NRDOK,SUM(PRZYCHOD) as PRZYCHOD, SUM(ROZCHOD) AS ROZCHOD "
                                 "FROM DOKUMENT WHERE NRDOK=:WYBOR GROUP BY NRDOK"),
                  {{QStringLiteral("WYBOR"), d}});
    // A number with no rows contributes zero both ways, leaving the balance at the prior value.
    const Money in = s.isEmpty() ? Money() : Money::FromVariant(s[0].value(1));
    const Money out = s.isEmpty() ? Money() : Money::FromVariant(s[0].value(2));
    const Money balance = prior + in - out;
    // Counted once per call. The walks call this once per row, so a negative two-line document
    // adds two.
    if (balance < Money())
        ++*negatives;
    return balance;
}

// Returns one entry per row, not per document: a two-line document is visited twice, in document
// order and then insertion order.
Rows ReferenceWalkRows(TDB& db, int after) {
    return db.Select(
        QStringLiteral(
            "SELECT NRDOK,NRPOZ,NRRK,RODZAJDOK,POZOSTALESR FROM DOKUMENT WHERE NRDOK>'%1'"
            " ORDER BY NRDOK,ID_DOKUMENT")
            .arg(after));
}

// Each row's balance is written before the next row is read. Document d therefore reads document
// d-1's fresh value, and a stale stored balance never reaches later documents. With opening 50 and
// "KP 100, KW 30, KP 10" this gives 150, 120, 130.
int ReferenceRecompute(TDB& db, int after, int back) {
    int negatives = 0;
    for (const DbRow& r : ReferenceWalkRows(db, after)) {
        const int d = r.value(0).toInt();
        const Money balance = ReferenceBalance(db, d, back, &negatives);
        // The update matches by number, so every line of a document receives the same balance.
        // That is why both lines of a two-line KP show 110 in the expected rows.
        db.Exec(QStringLiteral("UPDATE DOKUMENT SET POZOSTALESR=:POZOSTALESR WHERE NRDOK=:WYBOR"),
                {{QStringLiteral("POZOSTALESR"), balance.ToVariant()},
                 {QStringLiteral("WYBOR"), d}});
    }
    return negatives;
}

// Renumbers every document after the deleted one by shift and recomputes balances. back is 2
// because the previous document has already moved down by one when the next is reached. Deleting
// 2: document 3 reads untouched document 1 and becomes 2; document 4 then reads 2, formerly 3.
int ReferenceResequence(TDB& db, int deleted, int wasWb, int shift, int back) {
    // A WB merges cash reports only when it ended one: some KP or KW since
    // the previous WB or the start of the ledger.
    bool endedOne = false;
    // The scan runs newest first and stops at the first WB; any other kind seen before it sets
    // endedOne. In "KP, WB", deleting 2 sees the KP, so endedOne is true. Deleting a WB that is
    // first, or one preceded only by WBs, leaves it false.
    for (const DbRow& r : db.Select(QStringLiteral("SELECT RODZAJDOK FROM DOKUMENT WHERE NRDOK<:D "
                                                   "ORDER BY NRDOK DESC"),
                                    {{QStringLiteral("D"), deleted}})) {
        if (r.value(0).toString().trimmed() == QLatin1String("WB"))
            break;
        endedOne = true;
    }
    // Cash reports merge only when reports are not closed by hand, the deleted document was a WB,
    // and that WB ended a report.
    const bool formB = db.Main().ManualRk != 1 && wasWb != 0 && endedOne;
    int negatives = 0;
    for (const DbRow& r : ReferenceWalkRows(db, deleted)) {
        const int d = r.value(0).toInt();
        // A WB row, or any row when the next document is flagged as a WB, keeps its cash report.
        // In "KP 100 1, WB 50 -, KP 20 2", deleting the WB moves the KP's report from 2 to 1.
        const bool withRk = formB && db.Main().NextIsWb == 0 &&
                            r.value(3).toString().trimmed() != QLatin1String("WB");
        // The document and its position both shift, e.g. 3/4 becomes 2/3 with shift -1.
        QVariantMap p{{QStringLiteral("WYBOR"), d},
                      {QStringLiteral("NRDOK"), d + shift},
                      {QStringLiteral("NRPOZ"), r.value(1).toInt() + shift}};
        if (withRk)
            p[QStringLiteral("NRRK")] = r.value(2).toInt() + shift;
        // The balance is computed before this row's number changes, against d-back, which by now
        // carries its new number.
        p[QStringLiteral("POZOSTALESR")] =
            ReferenceBalance(db, d, back, &negatives).ToVariant();
        // The NRRK assignment is spliced in only when withRk holds. For the second line of a
        // two-line document, the first line's update has already moved the number, so this update
        // matches no row.
        db.Exec(QStringLiteral(
                    "UPDATE DOKUMENT SET NRDOK=:NRDOK,NRPOZ=:NRPOZ,POZOSTALESR=:POZOSTALESR %1"
                    "WHERE NRDOK=:WYBOR")
                    .arg(withRk ? QStringLiteral(",NRRK=:NRRK ") : QString()),
                p);
    }
    return negatives;
}

} // namespace

// Each slot builds its own TestDb; a slot ending in _data feeds rows to its twin under QtTest's
// data-driven convention.
class LedgerTest : public QObject {
    Q_OBJECT
  private slots:
    void emptyLedgerTakesOpeningValues();
    void monthGuard_data();
    void monthGuard();
    void balanceIsAfterWholeLastDocument();
    void cashReportNumber_data();
    void cashReportNumber();
    void schoolYearLabel_data();
    void schoolYearLabel();

    void recomputeBalances_data();
    void recomputeBalances();
    void warningOnlyAfterCommitAndOnlyWhenNegative();
    void resequenceAfterDelete_data();
    void resequenceAfterDelete();
    void shiftAndPropagate();
    void walksMatchRowByRowReading_data();
    void walksMatchRowByRowReading();
    void cashOnHand_data();
    void cashOnHand();
};

// With no documents, any month and year give the STANP values: document 1, position 5 from
// LICZNIKPOZ, balance 100.00 as 10000 grosze, and cash report 3 from NRK with no previous report.
// The empty message list shows no month question is asked.
void LedgerTest::emptyLedgerTakesOpeningValues() {
    TestDb t;
    t.Run({QStringLiteral("UPDATE STANP SET LICZNIKSTART=1,LICZNIKPOZ=5,WARTOSC=100,NRK=3")});
    for (const QDate& d : {QDate(2011, 3, 1), QDate(1999, 1, 31), QDate(2030, 12, 1)}) {
        bool ok = false;
        QVERIFY(t.db().RunAction([&] { ok = t.db().PrepareNextDocument(d.month(), d.year()); }));
        QVERIFY(ok);
        QCOMPARE(t.db().NextNrDok, 1);
        QCOMPARE(t.db().NextNrPoz, 5);
        QCOMPARE(t.db().LastBalance.Grosze(), 10000LL);
        QCOMPARE(t.db().CurrentOkres, 1);
        QCOMPARE(t.db().CurrentNrRk, 3);
        QCOMPARE(t.db().PreviousNrRk, 0);
    }
    QVERIFY(t.ui().messages.isEmpty());
}

// Each row gives the date of the ledger's last document, the new date, the scripted answer, and
// whether the engine accepts.
void LedgerTest::monthGuard_data() {
    QTest::addColumn<QString>("lastDate");
    QTest::addColumn<QDate>("newDate");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("caption"); // of the one message, "" for none
    QTest::addColumn<QString>("text");
    const QString question = QStringLiteral("Uwaga, dokument jest z nowego miesiąca. Czy chcesz "
                                            "zamknąć poprzedni miesiąc i utworzyć nowy?");
    const QString refusal =
        QStringLiteral("Wybrano miesiąc wcześniejszy niż z ostatniego istniejącego "
                       "dokumentu, dokument nie może zostać zapisany.");
    // December 2010 to January 2011 is a new month; the answer decides acceptance.
    QTest::newRow("new month, yes")
        << "2010-12-15" << QDate(2011, 1, 3) << true << true << "Ostrzeżenie" << question;
    QTest::newRow("new month, no")
        << "2010-12-15" << QDate(2011, 1, 3) << false << false << "Ostrzeżenie" << question;
    // January 2011 against December 2010 is refused even though month 12 is above 1, because the
    // earlier year is checked before the month.
    QTest::newRow("year decides first")
        << "2011-01-20" << QDate(2010, 12, 1) << true << false << "Błąd" << refusal;
    QTest::newRow("earlier month")
        << "2011-05-02" << QDate(2011, 4, 30) << true << false << "Błąd" << refusal;
    // The same month raises no message at all.
    QTest::newRow("same month") << "2011-03-10" << QDate(2011, 3, 25) << true << true << ""
                                << "";
}

void LedgerTest::monthGuard() {
    QFETCH(QString, lastDate);
    QFETCH(QDate, newDate);
    QFETCH(bool, answer);
    QFETCH(bool, accepted);
    QFETCH(QString, caption);
    QFETCH(QString, text);
    TestDb t;
    WatchingDialogs ui;
    t.db().SetUi(&ui);
    // The last document is number 8 at position 10 with balance 75 in period 4. Only its date
    // varies, so the guard compares against lastDate.
    t.Run({RowSql(7, 9, QStringLiteral("KP"), 50, 0, 80, 2, QStringLiteral("2011-01-01"), 4),
           RowSql(8, 10, QStringLiteral("KW"), 0, 5, 75, 2, lastDate, 4)});
    ui.Answer(answer);
    // Starting from the opposite of the expected result means a call that never sets ok fails the
    // comparison.
    bool ok = !accepted;
    QVERIFY(t.db().RunAction(
        [&] { ok = t.db().PrepareNextDocument(newDate.month(), newDate.year()); }));
    QCOMPARE(ok, accepted);
    QCOMPARE(ui.messages.size(), caption.isEmpty() ? 0 : 1);
    if (!caption.isEmpty()) {
        QCOMPARE(ui.messages[0].caption, caption);
        QCOMPARE(ui.messages[0].text, text);
        // A refusal uses the exclamation icon and is not a question; the new-month warning is a
        // question with no icon.
        QCOMPARE(ui.messages[0].icon,
                 caption == QStringLiteral("Błąd") ? MsgIcon::Exclamation : MsgIcon::None);
        QCOMPARE(ui.messages[0].question, caption == QStringLiteral("Ostrzeżenie"));
    }
    // Nobody waits on this workstation while its user decides.
    QVERIFY(!ui.heldWhileAsking);
    if (!accepted)
        return;
    // A message is shown only for a new month, so its presence selects the expected numbers.
    const bool newMonth = !caption.isEmpty();
    // Whatever the month, the document number follows 8. Positions go to 11 within the month or 14
    // in a new one, and the period goes from 4 to 5. The balance stays 75.00 as 7500 grosze.
    QCOMPARE(t.db().NextNrDok, 9);
    QCOMPARE(t.db().NextNrPoz, newMonth ? 14 : 11);
    QCOMPARE(t.db().CurrentOkres, newMonth ? 5 : 4);
    QCOMPARE(t.db().LastBalance.Grosze(), 7500LL);
}

// The second-line row holding 50 is inserted last, so reading the last-inserted line would give
// 5000 grosze; the test requires 11000.
void LedgerTest::balanceIsAfterWholeLastDocument() {
    TestDb t;
    // A freshly written two-line KP: the second line holds the balance after
    // the whole document, whichever row the database returns last.
    t.Run({RowSql(1, 2, QStringLiteral("KP"), 10, 0, 10, 1),
           RowSql(2, 3, QStringLiteral("KP"), 60, 0, 110, 1),
           RowSql(2, 3, QStringLiteral("KP"), 40, 0, 50, 1)});
    QVERIFY(t.db().RunAction([&] { QVERIFY(t.db().PrepareNextDocument(3, 2011)); }));
    QCOMPARE(t.db().LastBalance.Grosze(), 11000LL);
    QCOMPARE(t.db().NextNrDok, 3);
    QCOMPARE(t.db().NextNrPoz, 4);
}

void LedgerTest::cashReportNumber_data() {
    QTest::addColumn<QStringList>("ledger");
    QTest::addColumn<int>("manualRk");
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("previous");
    // After a WB that followed report 7, the next report is 8; when a KP of report 7 is last, it
    // stays 7.
    QTest::newRow("automatic, last is WB") << QStringList{"KP 10 7", "WB 5 -"} << 0 << 8 << 7;
    QTest::newRow("automatic, last is KP") << QStringList{"WB 5 -", "KP 10 7"} << 0 << 7 << 7;
    // Closed by hand, the number comes from the SYSCOUNT counter set to 12 below.
    QTest::newRow("closed by hand") << QStringList{"KP 10 7", "WB 5 -"} << 1 << 12 << 7;
    // With no report in the ledger, NRK 3 from STANP is used and the previous report is 0.
    QTest::newRow("only WB rows") << QStringList{"WB 5 -", "WB 5 -"} << 0 << 3 << 0;
}

void LedgerTest::cashReportNumber() {
    QFETCH(QStringList, ledger);
    QFETCH(int, manualRk);
    QFETCH(int, current);
    QFETCH(int, previous);
    TestDb t;
    WriteLedger(t, ledger);
    // DOCID 12 and NRK 3 differ from every report number in the ledgers, so each expected value
    // shows which source was used.
    t.Run({QStringLiteral("UPDATE SYSCOUNT SET DOCID=12 WHERE ID_SYSCOUNT='5'"),
           QStringLiteral("UPDATE STANP SET NRK=3")});
    t.state().ManualRk = manualRk;
    QVERIFY(t.db().RunAction([&] {
        QVERIFY(t.db().PrepareNextDocument(3, 2011));
        // Writes the chosen report back to the counter; the final check reads DOCID and expects
        // the same number.
        t.db().SetDocCounter(t.db().CurrentNrRk);
        t.db().CommitWork();
    }));
    QCOMPARE(t.db().CurrentNrRk, current);
    QCOMPARE(t.db().PreviousNrRk, previous);
    QCOMPARE(t.Value(QStringLiteral("SELECT DOCID FROM SYSCOUNT WHERE ID_SYSCOUNT='5'")).toInt(),
             current);
}

void LedgerTest::schoolYearLabel_data() {
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("year");
    QTest::addColumn<QString>("label");
    // September opens a new school year; January 2000 still belongs to 1999/2000.
    QTest::newRow("September opens") << 9 << 2011 << "2011/2012";
    QTest::newRow("October") << 10 << 2011 << "2011/2012";
    QTest::newRow("August closes") << 8 << 2011 << "2010/2011";
    QTest::newRow("January 2000") << 1 << 2000 << "1999/2000";
}

void LedgerTest::schoolYearLabel() {
    QFETCH(int, month);
    QFETCH(int, year);
    QFETCH(QString, label);
    QCOMPARE(TDB::SchoolYearLabel(month, year), label);
}

void LedgerTest::recomputeBalances_data() {
    QTest::addColumn<QStringList>("ledger");
    QTest::addColumn<double>("opening");
    QTest::addColumn<QString>("change"); // SQL run in the action before the walk
    QTest::addColumn<int>("after");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("warnings");
    // Zeroing every stored balance makes the walk rebuild them rather than read them.
    const QString kForget = QStringLiteral("UPDATE DOKUMENT SET POZOSTALESR=0");
    QTest::newRow("positive") << QStringList{"KP 100 1", "KW 30 1", "KP 10 1"} << 50.0 << kForget
                              << 0 << QStringList{"1/2/1/150.00", "2/3/1/120.00", "3/4/1/130.00"}
                              << 0;
    // Two negative documents (-30 and -20) still yield exactly one message.
    QTest::newRow("negative funds")
        << QStringList{"KP 100 1", "KW 130 1", "KP 10 1"} << 0.0 << kForget << 0
        << QStringList{"1/2/1/100.00", "2/3/1/-30.00", "3/4/1/-20.00"} << 1;
    // The second line of the two-line KP holds 110; the next document
    // starts from it.
    QTest::newRow("two-line KP") << QStringList{"KP 10 1", "KP 40+60 1", "KW 20 1"} << 0.0
                                 << kForget << 0
                                 << QStringList{"1/2/1/10.00", "2/3/1/110.00", "2/3/1/110.00",
                                                "3/4/1/90.00"}
                                 << 0;
    // Raising the outflow of document 2 to 45 and walking after 1 keeps document 1 at 100, then
    // gives 55 and 65.
    QTest::newRow("after a correction")
        << QStringList{"KP 100 1", "KW 30 1", "KP 10 1"} << 0.0
        << "UPDATE DOKUMENT SET ROZCHOD=45 WHERE NRDOK=2" << 1
        << QStringList{"1/2/1/100.00", "2/3/1/55.00", "3/4/1/65.00"} << 0;
    // Document 1 is left at 500 and the walk builds on it: 500 - 30 = 470.
    QTest::newRow("first document kept out")
        << QStringList{"KP 100 1", "KW 30 1"} << 0.0
        << "UPDATE DOKUMENT SET POZOSTALESR=500 WHERE NRDOK=1" << 1
        << QStringList{"1/2/1/500.00", "2/3/1/470.00"} << 0;
}

void LedgerTest::recomputeBalances() {
    QFETCH(QStringList, ledger);
    QFETCH(double, opening);
    QFETCH(QString, change);
    QFETCH(int, after);
    QFETCH(QStringList, expected);
    QFETCH(int, warnings);
    TestDb t;
    WriteLedger(t, ledger, opening);
    QVERIFY(t.db().RunAction([&] {
        t.db().Exec(change);
        // Called with the same arguments ReferenceRecompute receives in walksMatchRowByRowReading.
        t.db().RecomputeBalances(after, 1);
        t.db().CommitWork();
    }));
    QCOMPARE(Snapshot(t), expected);
    QCOMPARE(t.ui().messages.size(), warnings);
    if (warnings) {
        QCOMPARE(t.ui().messages[0].caption, QStringLiteral("Ostrzeżenie"));
        QCOMPARE(t.ui().messages[0].text, QString::fromUtf8(kNegative));
        QCOMPARE(t.ui().messages[0].icon, MsgIcon::None);
    }
}

void LedgerTest::warningOnlyAfterCommitAndOnlyWhenNegative() {
    TestDb t;
    WriteLedger(t, {"KP 100 1", "KW 130 1", "KP 10 1"});
    // Shown once the change is committed, not while its rows are locked;
    // nothing when the action is rolled back.
    QVERIFY(t.db().RunAction([&] {
        t.db().RecomputeBalances(0, 1);
        QVERIFY(t.ui().messages.isEmpty());
    }));
    QVERIFY(t.ui().messages.isEmpty());
    QVERIFY(t.db().RunAction([&] {
        t.db().RecomputeBalances(0, 1);
        QVERIFY(t.ui().messages.isEmpty());
        t.db().CommitWork();
    }));
    QCOMPARE(t.ui().Texts(), QStringList{QString::fromUtf8(kNegative)});
    // A clean recomputation after one that found negative funds warns no more.
    t.ui().Clear();
    QVERIFY(t.db().RunAction([&] {
        // With the outflow at 30, balances become 100, 70, 80, so the count must return to 0 and
        // no warning appears.
        t.db().Exec(QStringLiteral("UPDATE DOKUMENT SET ROZCHOD=30 WHERE NRDOK=2"));
        t.db().RecomputeBalances(0, 1);
        t.db().CommitWork();
    }));
    QCOMPARE(t.db().NegativeCount, 0);
    QVERIFY(t.ui().messages.isEmpty());
}

void LedgerTest::resequenceAfterDelete_data() {
    QTest::addColumn<QStringList>("ledger");
    QTest::addColumn<double>("opening");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("manualRk");
    QTest::addColumn<int>("nextIsWb");
    QTest::addColumn<QStringList>("expected");
    const QStringList five{"KP 100 1", "KW 30 1", "KP 10 1", "KP 5 1", "KW 20 1"};
    // Removing KW 30 leaves 100, 110, 115, 95, renumbered 1 to 4.
    QTest::newRow("document 2 of 5")
        << five << 0.0 << 2 << 0 << 0
        << QStringList{"1/2/1/100.00", "2/3/1/110.00", "3/4/1/115.00", "4/5/1/95.00"};
    // Removing KP 100 from opening 50 gives 50-30 = 20, then 30, 35, 15.
    QTest::newRow("first document")
        << five << 50.0 << 1 << 0 << 0
        << QStringList{"1/2/1/20.00", "2/3/1/30.00", "3/4/1/35.00", "4/5/1/15.00"};
    const QStringList wbThenKp{"KP 100 1", "WB 50 -", "KP 20 2", "KW 30 2"};
    QTest::newRow("WB followed by KP merges cash reports")
        << wbThenKp << 0.0 << 2 << 0 << 0
        << QStringList{"1/2/1/100.00", "2/3/1/120.00", "3/4/1/90.00"};
    // Closed by hand, the later KP and KW keep report 2.
    QTest::newRow("WB followed by KP, reports closed by hand")
        << wbThenKp << 0.0 << 2 << 1 << 0
        << QStringList{"1/2/1/100.00", "2/3/2/120.00", "3/4/2/90.00"};
    // With nextIsWb set, no report shifts: the WB stays "-" at 100-10 = 90, and the KP keeps 2 at
    // 110.
    QTest::newRow("WB followed by WB")
        << QStringList{"KP 100 1", "WB 50 -", "WB -10 -", "KP 20 2"} << 0.0 << 2 << 0 << 1
        << QStringList{"1/2/1/100.00", "2/3/-/90.00", "3/4/2/110.00"};
    QTest::newRow("two-line KP after the deleted WB")
        << QStringList{"KP 100 1", "WB 50 -", "KP 40+60 2", "KW 30 2"} << 0.0 << 2 << 0 << 0
        << QStringList{"1/2/1/100.00", "2/3/1/200.00", "2/3/1/200.00", "3/4/1/170.00"};
    // A WB that ended no cash report: nothing merges, no number goes down.
    QTest::newRow("WB opening the ledger")
        << QStringList{"WB 50 -", "KP 20 1", "KW 10 1"} << 0.0 << 1 << 0 << 0
        << QStringList{"1/2/1/20.00", "2/3/1/10.00"};
    // The deleted WB follows only a WB, so the KP keeps report 1; balances are 50 and 70.
    QTest::newRow("WB preceded only by WBs")
        << QStringList{"WB 50 -", "WB 10 -", "KP 20 1"} << 0.0 << 2 << 0 << 0
        << QStringList{"1/2/-/50.00", "2/3/1/70.00"};
    // Deleting the second of two adjacent WBs merges nothing; the KP keeps report 2 at 150+20 =
    // 170.
    QTest::newRow("WB right after a WB")
        << QStringList{"KP 100 1", "WB 50 -", "WB 10 -", "KP 20 2"} << 0.0 << 3 << 0 << 0
        << QStringList{"1/2/1/100.00", "2/3/-/150.00", "3/4/2/170.00"};
}

void LedgerTest::resequenceAfterDelete() {
    QFETCH(QStringList, ledger);
    QFETCH(double, opening);
    QFETCH(int, deleted);
    QFETCH(int, manualRk);
    QFETCH(int, nextIsWb);
    QFETCH(QStringList, expected);
    TestDb t;
    WriteLedger(t, ledger, opening);
    t.state().ManualRk = manualRk;
    t.state().NextIsWb = nextIsWb;
    // Whether the deleted document was a WB is read from the ledger description, since its row is
    // gone before the walk runs.
    const bool wasWb = ledger[deleted - 1].startsWith(QLatin1String("WB"));
    QVERIFY(t.db().RunAction([&] {
        t.db().Exec(QStringLiteral("DELETE FROM DOKUMENT WHERE NRDOK=:N"),
                    {{QStringLiteral("N"), deleted}});
        // Same arguments as ReferenceResequence: shift -1, back 2.
        t.db().ResequenceAfterDelete(deleted, wasWb ? 1 : 0, -1, 2);
        t.db().CommitWork();
    }));
    QCOMPARE(Snapshot(t), expected);
    QVERIFY(t.ui().messages.isEmpty());
}

void LedgerTest::shiftAndPropagate() {
    TestDb t;
    // From opening 10, each document moves the balance by 1: 11 to 14, the WB brings 15, and the
    // KW 14.
    WriteLedger(t, {"KP 1 1", "KP 1 1", "KP 1 1", "KP 1 1", "WB 1 -", "KW 1 1"}, 10);
    QVERIFY(t.db().RunAction([&] {
        // The test expects documents after 4 to move up one number and position. It also expects
        // the KW's report to go from 1 to 2 while the WB keeps no report.
        t.db().ShiftNumbers(4, 1);
        t.db().PropagateCashReport(4, 1);
        t.db().CommitWork();
    }));
    QCOMPARE(Snapshot(t), (QStringList{"1/2/1/11.00", "2/3/1/12.00", "3/4/1/13.00", "4/5/1/14.00",
                                       "6/7/-/15.00", "7/8/2/14.00"}));
}

// The engine's walks against a reading of the ledger one row and one
// statement at a time, on a ledger with two-line documents, balances above
// the exact range of single precision, negative funds and a first number
// above 1.
void LedgerTest::walksMatchRowByRowReading_data() {
    // at is a document number, or -1 for the first WB, or -2 for the first two-line document.
    QTest::addColumn<QString>("walk");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("manualRk");
    QTest::addColumn<int>("nextIsWb");
    QTest::newRow("recompute from the start") << "recompute" << 0 << 0 << 0;
    QTest::newRow("recompute from the middle") << "recompute" << 60 << 0 << 0;
    QTest::newRow("delete the first") << "delete" << 3 << 0 << 0;
    QTest::newRow("delete a WB") << "delete" << -1 << 0 << 0;
    QTest::newRow("delete a WB, next a WB") << "delete" << -1 << 0 << 1;
    QTest::newRow("delete a WB, by hand") << "delete" << -1 << 1 << 0;
    QTest::newRow("delete a two-line document") << "delete" << -2 << 0 << 0;
}

void LedgerTest::walksMatchRowByRowReading() {
    QFETCH(QString, walk);
    QFETCH(int, at);
    QFETCH(int, manualRk);
    QFETCH(int, nextIsWb);
    TestDb t;
    // A fixed seed gives the same ledger on every run.
    QRandomGenerator rnd(20110301);
    QStringList sql{QStringLiteral("UPDATE STANP SET WARTOSC=150000.37")};
    int wb = 0;
    int twoLine = 0;
    // Numbers start at 3, so a walk that assumes a first document of 1 would diverge.
    for (int nrdok = 3; nrdok < 120; ++nrdok) {
        // 0-1 writes a one-line KP, 2 a two-line KP, 3 a KW, 4 a WB, and 5 a two-line WB.
        const int kind = rnd.bounded(6);
        const double a = rnd.bounded(30000000) / 100.0;
        const double b = rnd.bounded(30000000) / 100.0;
        // The report rises every ten documents: document 3 is in report 1, document 10 in report
        // 2.
        const int nrrk = 1 + nrdok / 10;
        // Stored balances are deliberately off: the walk must not trust them.
        const double stale = rnd.bounded(100000) / 100.0;
        if (kind <= 1) {
            sql << RowSql(nrdok, nrdok + 2, QStringLiteral("KP"), a, 0, stale, nrrk);
        } else if (kind == 2) {
            sql << RowSql(nrdok, nrdok + 2, QStringLiteral("KP"), a, 0, stale, nrrk)
                << RowSql(nrdok, nrdok + 2, QStringLiteral("KP"), b, 0, stale + 1, nrrk);
            twoLine = twoLine ? twoLine : nrdok;
        } else if (kind == 3) {
            // Each KW takes out more than 150000 plus both drawn amounts, driving the balance
            // below zero.
            sql << RowSql(nrdok, nrdok + 2, QStringLiteral("KW"), 0, a + b + 150000, stale, nrrk);
        } else {
            sql << RowSql(nrdok, nrdok + 2, QStringLiteral("WB"), a, b, stale, -1);
            if (kind == 5)
                sql << RowSql(nrdok, nrdok + 2, QStringLiteral("WB"), 0, b, stale, -1);
            wb = wb ? wb : nrdok;
        }
    }
    t.Run(sql);
    if (nextIsWb) { // put a WB right after the one to delete
        // Makes the document after the chosen WB a WB without a report, as the nextIsWb rows
        // require.
        t.Run({QStringLiteral("UPDATE DOKUMENT SET RODZAJDOK='WB',NRRK=NULL WHERE NRDOK=%1")
                   .arg(wb + 1)});
    }
    const int target = at == -1 ? wb : at == -2 ? twoLine : at;
    t.state().ManualRk = manualRk;
    t.state().NextIsWb = nextIsWb;
    // Only deleting the recorded WB counts as deleting a WB, so deletes of other documents never
    // merge reports.
    const bool wasWb = target == wb && walk == QLatin1String("delete");
    // Returns the joined snapshot and the negative count. An action that fails returns an empty
    // list, which the check below rejects. Since neither run commits, the second starts from the
    // same ledger.
    const auto run = [&](bool reference) {
        int negatives = 0;
        QStringList rows;
        TDB& db = t.db();
        const bool ok = db.RunAction([&] {
            if (walk == QLatin1String("recompute")) {
                if (reference)
                    negatives = ReferenceRecompute(db, target, 1);
                else {
                    db.RecomputeBalances(target, 1);
                    negatives = db.NegativeCount;
                }
            } else {
                db.Exec(QStringLiteral("DELETE FROM DOKUMENT WHERE NRDOK=:N"),
                        {{QStringLiteral("N"), target}});
                if (reference)
                    negatives = ReferenceResequence(db, target, wasWb, -1, 2);
                else {
                    db.ResequenceAfterDelete(target, wasWb, -1, 2);
                    negatives = db.NegativeCount;
                }
            }
            rows = Snapshot(t); // read inside the action, then rolled back
        });
        return ok ? QStringList{rows.join(QLatin1Char(' ')), QString::number(negatives)}
                  : QStringList();
    };
    const QStringList reference = run(true);
    const QStringList engine = run(false);
    QVERIFY(!reference.isEmpty());
    QCOMPARE(engine, reference);
    // Requires negatives so the warning count is compared on a non-zero value.
    QVERIFY(reference[1].toInt() > 0); // the ledger does go negative
}

void LedgerTest::cashOnHand_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<bool>("covered");
    // The cut at 350.00 matches 200 in the till plus 300 in and minus 150 out; one grosz more is
    // not covered.
    QTest::newRow("all of it") << 350.0 << true;
    QTest::newRow("a grosz more") << 350.01 << false;
    QTest::newRow("nothing") << 0.0 << true;
}

void LedgerTest::cashOnHand() {
    QFETCH(double, amount);
    QFETCH(bool, covered);
    TestDb t;
    // The WB moves the funds but not the cash in the till.
    WriteLedger(t, {"KP 300 1", "KW 150 1", "WB 1000 -"});
    t.Run({QStringLiteral("UPDATE STANP SET KASAWARTOSC=200")});
    bool result = !covered;
    QVERIFY(t.db().RunAction([&] { result = t.db().CashOnHand(Money::FromValue(amount)); }));
    QCOMPARE(result, covered);
    // The check must leave the TEMPRK table empty.
    QCOMPARE(t.Value(QStringLiteral("SELECT COUNT(*) FROM TEMPRK")).toInt(), 0);
}

QTEST_GUILESS_MAIN(LedgerTest)
#include "ledger_test.moc"
