// Renumbering and the running balance after a change inside the ledger, and
// the cash in the till. Everything runs in the caller's transaction; the
// caller commits.
#include "data/db.h"
#include "data/ledgerwalk.h"

namespace {

Money OpeningFunds(TDB& db) {
    return Money::FromVariant(db.Scalar(QStringLiteral("SELECT WARTOSC FROM STANP")));
}

// True when a KP or KW lies between the previous WB (or the ledger's start)
// and document nrDok.
bool EndedCashReport(TDB& db, int nrDok) {
    return db.Scalar(QStringLiteral(
                         "SELECT COUNT(*) FROM DOKUMENT WHERE NRDOK<:D AND RODZAJDOK<>'WB' AND "
                         "NRDOK>COALESCE((SELECT MAX(NRDOK) FROM DOKUMENT WHERE NRDOK<:D2 AND "
                         "RODZAJDOK='WB'),-2147483647)"),
                     {{QStringLiteral("D"), nrDok}, {QStringLiteral("D2"), nrDok}})
               .toInt() > 0;
}

} // namespace

// Every row after afterNrDok moves by shift, each from its own numbers, as a
// walk addressing the rows by key would move them.
void TDB::ShiftNumbers(int afterNrDok, int shift) {
    Exec(QStringLiteral("UPDATE DOKUMENT SET NRDOK=NRDOK+:SHIFT1,NRPOZ=COALESCE(NRPOZ,0)+:SHIFT2 "
                        "WHERE NRDOK>:AFTER"),
         {{QStringLiteral("SHIFT1"), shift},
          {QStringLiteral("SHIFT2"), shift},
          {QStringLiteral("AFTER"), afterNrDok}});
}

void TDB::PropagateCashReport(int afterNrDok, int shift) {
    Exec(QStringLiteral("UPDATE DOKUMENT SET NRRK=COALESCE(NRRK,0)+:SHIFT "
                        "WHERE NRDOK>:AFTER AND COALESCE(TRIM(RODZAJDOK),'')<>'WB'"),
         {{QStringLiteral("SHIFT"), shift}, {QStringLiteral("AFTER"), afterNrDok}});
}

void TDB::RecomputeBalances(int afterNrDok, int back) {
    NegativeCount = 0;
    const Money opening = OpeningFunds(*this);
    Ledger::Walk walk(*this, afterNrDok, back);
    for (const Ledger::Row& visit : walk.Visits()) {
        const int d = visit.nrdok;
        const Money balance = walk.Balance(d, back, opening, &NegativeCount);
        walk.UpdateAt(d, [&](Ledger::Row& r) {
            r.balance = balance.Grosze();
            r.balanceNull = false;
        });
    }
    walk.Write();
    WarnIfNegative();
}

// The deleted document's rows are gone. Every later document moves by
// shift, addressed by its old number, and takes its balance from the
// document back numbers below that old number, which has moved already.
// Deleting a WB in automatic cash-report numbering also moves the cash
// report of every later KP and KW, unless a WB follows the deleted one.
void TDB::ResequenceAfterDelete(int deletedNrDok, int deletedWasWb, int shift, int back) {
    NegativeCount = 0;
    // Deleting a WB merges the cash report it ended with the next one; a WB
    // with no KP or KW since the previous WB (or the start) ended none, and
    // then no number may go down.
    const bool formB = Main().ManualRk != 1 && deletedWasWb != 0 && EndedCashReport(*this, deletedNrDok);
    const Money opening = OpeningFunds(*this);
    Ledger::Walk walk(*this, deletedNrDok, back);
    for (const Ledger::Row& visit : walk.Visits()) {
        const int d = visit.nrdok;
        const bool moveCashReport = formB && Main().NextIsWb == 0 && !visit.isWb;
        const Money balance = walk.Balance(d, back, opening, &NegativeCount);
        walk.UpdateAt(d, [&](Ledger::Row& r) {
            r.nrdok = d + shift;
            r.nrpoz = visit.nrpoz + shift;
            r.nrpozNull = false;
            r.balance = balance.Grosze();
            r.balanceNull = false;
            if (moveCashReport) {
                r.nrrk = visit.nrrk + shift;
                r.nrrkNull = false;
            }
        });
    }
    walk.Write();
    WarnIfNegative();
}

void TDB::WarnIfNegative() {
    if (NegativeCount > 0)
        ShowAfterCommit(
            QStringLiteral("Ostrzeżenie"),
            QStringLiteral("Uwaga w niektórych pozycjach stan środków wyszedł na minus."),
            MsgIcon::None);
}

// The cash in the till: the opening cash and every KP and KW row, bank
// statements left out, summed by the database in one statement and
// compared in whole grosze.
bool TDB::CashOnHand(Money amount) {
    const Rows sums = Select(QStringLiteral(
        "SELECT (SELECT KASAWARTOSC FROM STANP) AS KASA,"
        "(SELECT SUM(PRZYCHOD) FROM DOKUMENT WHERE RODZAJDOK<>'WB') AS SUMAP,"
        "(SELECT SUM(ROZCHOD) FROM DOKUMENT WHERE RODZAJDOK<>'WB') AS SUMAR FROM RDB$DATABASE"));
    const DbRow r = sums.value(0);
    const Money left = Money::FromVariant(r.value(0)) + Money::FromVariant(r.value(1)) -
                       Money::FromVariant(r.value(2)) - amount;
    return left >= Money();
}
