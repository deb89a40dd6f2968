/*
 * Loads the ledger rows from one NRDOK on into memory, lets a walk renumber and rebalance them
 * there, and writes back only the rows that changed. The constructor fills rows_, a copy in
 * original_, and at_, which maps each current NRDOK to indices into rows_. UpdateAt keeps at_ in
 * step as numbers change, and Prior, Sums and Balance read through it, so each step sees the
 * walk's earlier changes. Write compares rows_ with original_ and sends the differences in
 * fixed-size EXECUTE BLOCK statements.
 */
#include "data/ledgerwalk.h"
#include "data/db.h"

#include <cmath>

namespace Ledger {

namespace {

// Rows written by one statement. A PSQL block may name at most 255 tables.
const int kRowsPerBlock = 64;

// An int-typed QVariant with no value, so the parameter reaches the database as NULL of an integer
// type.
QVariant NullInt() {
    return QVariant(QMetaType::fromType<int>());
}

QVariant IntOrNull(int value, bool isNull) {
    return isNull ? NullInt() : QVariant(value);
}

// One statement that updates kRowsPerBlock rows by key: their numbers and
// balances, or their balances alone. The driver turns ":NAME" into a
// placeholder, so the block's own variables are written ": NAME", which the
// database reads alike. Balances travel as grosze.
QString BlockSql(bool numbers) {
    // For k = 0 with numbers, head gains "I0 INTEGER = ?,B0 BIGINT = ?,D0 ...,P0 ...,R0 ..." and
    // body "UPDATE DOKUMENT SET POZOSTALESR=: B0*0.01,NRDOK=: D0,... WHERE ID_DOKUMENT=: I0;"; the
    // 0.01 turns grosze back into the amount.
    QString head = QStringLiteral("EXECUTE BLOCK (");
    QString body;
    for (int k = 0; k < kRowsPerBlock; ++k) {
        if (k > 0)
            head += QLatin1Char(',');
        head += QStringLiteral("I%1 INTEGER = ?,B%1 BIGINT = ?").arg(k);
        if (numbers)
            head += QStringLiteral(",D%1 INTEGER = ?,P%1 INTEGER = ?,R%1 INTEGER = ?").arg(k);
        body += QStringLiteral("UPDATE DOKUMENT SET POZOSTALESR=: B%1*0.01").arg(k);
        if (numbers)
            body += QStringLiteral(",NRDOK=: D%1,NRPOZ=: P%1,NRRK=: R%1").arg(k);
        body += QStringLiteral(" WHERE ID_DOKUMENT=: I%1;\n").arg(k);
    }
    return head + QStringLiteral(") AS BEGIN\n") + body + QStringLiteral("END");
}

// Binds the row (nullptr: a slot left empty) to slot number slot.
void BindRow(DbQuery& q, bool numbers, int slot, const Row* r) {
    // Parameters follow BlockSql's order, 5 (I, B, D, P, R) or 2 (I, B) per slot, so slot 3 with
    // numbers starts at parameter 15.
    const int width = numbers ? 5 : 2;
    const int p = width * slot;
    // An empty slot binds NULL as its key too, and ID_DOKUMENT = NULL matches no row, so its
    // UPDATE changes nothing.
    if (!r) {
        for (int i = 0; i < width; ++i)
            q.bindValue(p + i, NullInt());
        return;
    }
    q.bindValue(p, r->id);
    q.bindValue(p + 1,
                r->balanceNull ? QVariant(QMetaType::fromType<qint64>()) : QVariant(r->balance));
    if (!numbers)
        return;
    q.bindValue(p + 2, r->nrdok);
    q.bindValue(p + 3, IntOrNull(r->nrpoz, r->nrpozNull));
    q.bindValue(p + 4, IntOrNull(r->nrrk, r->nrrkNull));
}

// The null flags are compared as well as the values, so a column turning NULL or back counts as a
// change.
bool SameNumbers(const Row& a, const Row& b) {
    return a.nrdok == b.nrdok && a.nrpoz == b.nrpoz && a.nrpozNull == b.nrpozNull &&
           a.nrrk == b.nrrk && a.nrrkNull == b.nrrkNull;
}

bool SameRow(const Row& a, const Row& b) {
    return SameNumbers(a, b) && a.balance == b.balance && a.balanceNull == b.balanceNull;
}

} // namespace

// Rounds to the nearest grosz: 0.29 * 100 is 28.999999999999996 in a double, which llround makes
// 29 where truncation would give 28.
qint64 CentsOf(double value) {
    return std::llround(value * 100.0);
}

double ValueOfCents(qint64 cents) {
    return static_cast<double>(cents) * 0.01;
}

// Halves round upward here, while CentsOf rounds them away from zero, so the two differ only on
// negative halves.
qint64 StoredCents(double value) {
    return static_cast<qint64>(std::floor(value * 100.0 + 0.5));
}

Walk::Walk(TDB& db, int afterNrDok, int back) : db_(db), afterNrDok_(afterNrDok) {
    // The query reaches back numbers below afterNrDok (a negative back counts as 0) so
    // predecessors are in memory; ordering by NRDOK, then ID, fixes the row order Visits and Write
    // follow.
    DbQuery q = db_.Exec(
        QStringLiteral("SELECT ID_DOKUMENT,NRDOK,NRPOZ,NRRK,RODZAJDOK,PRZYCHOD,ROZCHOD,POZOSTALESR "
                       "FROM DOKUMENT WHERE NRDOK>:OD ORDER BY NRDOK,ID_DOKUMENT"),
        {{QStringLiteral("OD"), afterNrDok - qMax(back, 0)}});
    while (q.next()) {
        Row r;
        r.id = q.value(0).toInt();
        r.nrdok = q.value(1).toInt();
        r.nrpoz = q.value(2).toInt();
        r.nrpozNull = q.isNull(2);
        r.nrrk = q.value(3).toInt();
        r.nrrkNull = q.isNull(3);
        r.isWb = q.value(4).toString().trimmed() == QLatin1String("WB");
        r.in = CentsOf(q.value(5).toDouble());
        r.out = CentsOf(q.value(6).toDouble());
        r.balance = CentsOf(q.value(7).toDouble());
        r.balanceNull = q.isNull(7);
        // Indices into rows_ never change; renumbering moves only the keys of at_.
        at_[r.nrdok].append(rows_.size());
        rows_.append(r);
    }
    // rows_[i] and original_[i] stay the same row, which Write's comparison relies on.
    original_ = rows_;
}

QVector<Row> Walk::Visits() const {
    QVector<Row> visits;
    for (const Row& r : original_)
        if (r.nrdok > afterNrDok_)
            visits.append(r);
    return visits;
}

// Rows with a NULL balance are skipped; when every row at nrdok is NULL the result is 0, not
// opening.
Money Walk::Prior(int nrdok, Money opening) const {
    const auto it = at_.constFind(nrdok);
    if (it == at_.constEnd() || it->isEmpty())
        return opening;
    bool found = false;
    qint64 largest = 0; // MAX over no value but NULLs reads as 0
    for (int i : *it) {
        const Row& r = rows_[i];
        if (r.balanceNull)
            continue;
        if (!found || r.balance > largest)
            largest = r.balance;
        found = true;
    }
    return Money::FromGrosze(largest);
}

void Walk::Sums(int nrdok, Money* in, Money* out) const {
    qint64 sumIn = 0;
    qint64 sumOut = 0;
    const auto it = at_.constFind(nrdok);
    if (it != at_.constEnd())
        for (int i : *it) {
            sumIn += rows_[i].in;
            sumOut += rows_[i].out;
        }
    *in = Money::FromGrosze(sumIn);
    *out = Money::FromGrosze(sumOut);
}

Money Walk::Balance(int d, int back, Money opening, int* negatives) const {
    Money in;
    Money out;
    Sums(d, &in, &out);
    // Example: a predecessor balance of 100,00, in 50,00 and out 30,00 give 120,00; a result over
    // 999 999 999,99 either way throws instead.
    const Money balance = Prior(d - back, opening) + in - out;
    if (!balance.WithinLimit())
        throw DbError(QStringLiteral("Stan środków po dokumencie nr %1 wyszedłby poza największą "
                                     "kwotę, jaką program przyjmuje (%2 zł). Nic nie zostało "
                                     "zapisane.")
                          .arg(d)
                          .arg(Money::FromGrosze(Money::kMaxGrosze).Display()));
    if (balance < Money())
        ++*negatives;
    return balance;
}

void Walk::UpdateAt(int wybor, const std::function<void(Row&)>& set) {
    // take removes the old key first, so rows that set moves to another number join the rows
    // already there, and rows it leaves at wybor are filed under wybor again.
    const QVector<int> moved = at_.take(wybor);
    for (int i : moved) {
        set(rows_[i]);
        at_[rows_[i].nrdok].append(i);
    }
}

void Walk::Write() {
    QVector<const Row*> changed;
    // One flag for all blocks: if any row's numbers changed, every row is written with all five
    // values, its unchanged numbers included.
    bool numbers = false;
    for (int i = 0; i < rows_.size(); ++i)
        if (!SameRow(rows_[i], original_[i])) {
            changed.append(&rows_[i]);
            numbers = numbers || !SameNumbers(rows_[i], original_[i]);
        }
    if (changed.isEmpty())
        return;
    db_.BeginWork();
    DbQuery q = db_.NewQuery();
    q.prepare(BlockSql(numbers));
    // The statement is prepared once and run per block: 130 changed rows give three runs, the last
    // with 2 rows and 62 empty slots.
    for (int first = 0; first < changed.size(); first += kRowsPerBlock) {
        for (int slot = 0; slot < kRowsPerBlock; ++slot) {
            const int i = first + slot;
            BindRow(q, numbers, slot, i < changed.size() ? changed[i] : nullptr);
        }
        q.exec();
    }
}

} // namespace Ledger
