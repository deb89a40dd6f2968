/*
 * Keeps the ledger lines fetched from the database for the register view, ordered by ascending
 * NRDOK; the binary searches rely on that order. rows_ holds the lines, and keys_ runs parallel to
 * it with what filtering and summing need. shown_ lists, in ascending order, the indexes of rows_
 * that pass filter_. The view sees only the shown_ lines. SetRows replaces everything, ReplaceFrom
 * renews the end of the ledger, CompleteFrom puts older lines in front, and SetFilter recomputes
 * shown_; each emits Changed.
 */
#include "shell/registermodel.h"

#include "data/polish.h"
#include "reports/reportparts.h"

#include <QMap>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// These three columns are right-aligned and exported through CsvMoney.
bool IsMoney(const char* field) {
    return qstrcmp(field, "PRZYCHOD") == 0 || qstrcmp(field, "ROZCHOD") == 0 ||
           qstrcmp(field, "POZOSTALESR") == 0;
}

// Rounds to whole grosze so sums stay exact integers. For example, 19.99 * 100 is 1998.999… in
// double, and llround gives 1999 where truncation would give 1998. Null counts as 0.
qint64 Grosze(const QVariant& value) {
    return value.isNull() ? 0 : std::llround(value.toDouble() * 100);
}

// The text of a cell as the register shows it.
QString CellText(const QVariant& value, const char* field) {
    // A null cell shows as empty rather than as "0" or a default date.
    if (value.isNull())
        return QString();
    if (qstrcmp(field, "DATA") == 0)
        return Polish::Date(value.toDate());
    if (IsMoney(field))
        return Polish::Money(value.toDouble());
    return value.toString().trimmed();
}

} // namespace

// Text of spaces only counts as no text. A present categoryDocs is a filter even when its set is
// empty, and an empty set then hides every line.
bool RegisterFilter::IsEmpty() const {
    return text.trimmed().isEmpty() && okres == 0 && nrRk == 0 && kind.isEmpty() &&
           !categoryDocs.has_value();
}

// A column's position here is its index in at_ and in Value. So the constants used in KeyOf, such
// as NrDok and Przychod, must equal these positions.
const QVector<RegisterModel::Column>& RegisterModel::Columns() {
    static const QVector<Column> columns = {
        {"DATA", QStringLiteral("Data rejestracji"), 60},
        {"NRDOK", QStringLiteral("Nr dokumentu"), 60},
        {"RODZAJDOK", QStringLiteral("Rodzaj dokumentu"), 60},
        {"NUMER", QStringLiteral("Numer nadany"), 90},
        {"NRKW", QStringLiteral("Nr Kw"), 50},
        {"NRRK", QStringLiteral("RK"), 40},
        {"OPIS", QStringLiteral("Opis"), 122},
        {"PRZYCHOD", QStringLiteral("Wartość przychodu"), 65},
        {"ROZCHOD", QStringLiteral("Wartość rozchodu"), 65},
        {"NAZWAK", QStringLiteral("Nazwa kosztu"), 145},
        {"NAZWAP", QStringLiteral("Nazwa przychodu"), 145},
        {"POZOSTALESR", QStringLiteral("Stan środków"), 60},
    };
    return columns;
}

// Maps Polish letters to their plain base letter, then lowercases everything. For example, "Łódź"
// becomes "lodz". ł and Ł have no canonical decomposition, so the default branch alone would leave
// them unchanged.
QString RegisterModel::Fold(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case u'ą':
        case u'Ą':
            c = u'a';
            break;
        case u'ć':
        case u'Ć':
            c = u'c';
            break;
        case u'ę':
        case u'Ę':
            c = u'e';
            break;
        case u'ł':
        case u'Ł':
            c = u'l';
            break;
        case u'ń':
        case u'Ń':
            c = u'n';
            break;
        case u'ó':
        case u'Ó':
            c = u'o';
            break;
        case u'ś':
        case u'Ś':
            c = u's';
            break;
        case u'ź':
        case u'Ź':
        case u'ż':
        case u'Ż':
            c = u'z';
            break;
        default:
            // For other non-ASCII letters, the first character of a canonical decomposition is the
            // base letter, for instance é gives e.
            if (c.unicode() >= 0x80 && c.decompositionTag() == QChar::Canonical)
                c = c.decomposition().at(0);
        }
        out += c.toLower();
    }
    return out;
}

// Reads the field positions from one row and assumes every row of the batch has the same layout.
// Okres and Kto lie after the shown columns.
void RegisterModel::LearnLayout(const DbRow& row) {
    for (int i = 0; i < Columns().size(); ++i)
        at_[i] = row.indexOf(QLatin1String(Columns().at(i).field));
    at_[Okres] = row.indexOf(QStringLiteral("OKRES"));
    at_[Kto] = row.indexOf(QStringLiteral("KTO"));
}

// Money is kept in grosze. The searched fields are joined with newlines, so a word typed in the
// filter cannot match across the boundary of two fields.
RegisterModel::Key RegisterModel::KeyOf(const DbRow& row) const {
    Key k;
    k.nrDok = Value(row, NrDok).toInt();
    k.okres = Value(row, Okres).toInt();
    k.nrRk = Value(row, NrRk).toInt();
    k.kind = Value(row, RodzajDok).toString().trimmed();
    k.in = Grosze(Value(row, Przychod));
    k.out = Grosze(Value(row, Rozchod));
    QString searched;
    for (int field : {Numer, Opis, Kto, NazwaK, NazwaP})
        searched += Value(row, field).toString() + QLatin1Char('\n');
    k.folded = Fold(searched);
    return k;
}

// For example, the filter text "  Łódź  kasa" gives ["lodz", "kasa"].
QStringList RegisterModel::Words() const {
    return Fold(filter_.text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Each criterion that is set must hold. Every word must occur as a substring somewhere in the
// folded text.
bool RegisterModel::Matches(const Key& key, const QStringList& words) const {
    if (filter_.okres != 0 && key.okres != filter_.okres)
        return false;
    if (filter_.nrRk != 0 && key.nrRk != filter_.nrRk)
        return false;
    if (!filter_.kind.isEmpty() && key.kind != filter_.kind)
        return false;
    if (filter_.categoryDocs && !filter_.categoryDocs->contains(key.nrDok))
        return false;
    for (const QString& word : words)
        if (!key.folded.contains(word))
            return false;
    return true;
}

// Adds rows after those already held and returns the ascending rows_ indexes of the new ones that
// pass the filter. It does not notify the view; callers do.
QVector<int> RegisterModel::Append(Rows rows) {
    QVector<int> matching;
    const QStringList words = Words();
    const bool all = filter_.IsEmpty();
    if (!rows.isEmpty())
        LearnLayout(rows.first());
    rows_.reserve(rows_.size() + rows.size());
    keys_.reserve(rows_.size() + rows.size());
    for (DbRow& row : rows) {
        keys_.append(KeyOf(row));
        if (all || Matches(keys_.last(), words))
            matching.append(rows_.size());
        rows_.append(std::move(row));
    }
    return matching;
}

void RegisterModel::SetRows(Rows rows) {
    beginResetModel();
    rows_.clear();
    keys_.clear();
    shown_ = Append(std::move(rows));
    endResetModel();
    emit Changed();
}

// Gives the first index whose nrDok is at least the one asked for. For example, with 7, 9, 12,
// asking for 10 gives 2, and asking for 13 gives 3, the size.
int RegisterModel::FirstIndexFrom(int nrDok) const {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), nrDok,
                                     [](const Key& k, int n) { return k.nrDok < n; });
    return int(at - keys_.begin());
}

// Drops every held line from nrDok on, then appends rows. Those rows must start at nrDok or later
// to keep the order. shown_ is ascending, so lower_bound finds the first shown line at or beyond
// the cut.
void RegisterModel::ReplaceFrom(int nrDok, Rows rows) {
    const int first = FirstIndexFrom(nrDok);
    const int firstShown =
        int(std::lower_bound(shown_.begin(), shown_.end(), first) - shown_.begin());
    if (firstShown < shown_.size()) {
        beginRemoveRows({}, firstShown, shown_.size() - 1);
        shown_.resize(firstShown);
        rows_.resize(first);
        keys_.resize(first);
        endRemoveRows();
    } else {
        rows_.resize(first);
        keys_.resize(first);
    }
    const QVector<int> added = Append(std::move(rows));
    if (!added.isEmpty()) {
        // New matching lines lie beyond every kept line, so they go to the end of shown_.
        beginInsertRows({}, shown_.size(), shown_.size() + added.size() - 1);
        shown_ += added;
        endInsertRows();
    }
    emit Changed();
}

// all is a full fetch. Its lines below the current first NRDOK are put in front, and the rest is
// compared with what is held. For example, holding 50..60 and fetching 40..61 puts 10 lines in
// front, shifts the old indexes by 10, and, since the tail differs, calls ReplaceFrom(50, …).
// Returns how many of the prepended lines are shown.
int RegisterModel::CompleteFrom(Rows all) {
    const int held = FirstNrDok();
    if (rows_.isEmpty()) {
        SetRows(std::move(all));
        return shown_.size();
    }
    const auto split = std::find_if(all.begin(), all.end(), [this, held](const DbRow& r) {
        return Value(r, NrDok).toInt() >= held;
    });
    const Rows tail(split, all.end());
    all.erase(split, all.end());
    const int added = all.size();

    // The head goes in front; what was held moves down by as many lines.
    Rows previousRows = std::move(rows_);
    QVector<Key> previousKeys = std::move(keys_);
    rows_.clear();
    keys_.clear();
    // rows_ is empty here, so the head's indexes start at 0, ahead of the old rows appended next.
    const QVector<int> head = Append(std::move(all));
    if (!head.isEmpty())
        beginInsertRows({}, 0, head.size() - 1);
    rows_ += previousRows;
    keys_ += previousKeys;
    for (int& index : shown_)
        index += added;
    shown_ = head + shown_;
    if (!head.isEmpty())
        endInsertRows();

    // Another workstation may have changed the end of the ledger meanwhile.
    if (tail != previousRows)
        ReplaceFrom(held, tail);
    else
        emit Changed();
    return head.size();
}

// row is a view row. An out-of-range row gives an empty DbRow.
DbRow RegisterModel::Line(int row) const {
    if (row < 0 || row >= shown_.size())
        return DbRow();
    return rows_.at(shown_.at(row));
}

// 0 when nothing is held.
int RegisterModel::FirstNrDok() const {
    return keys_.isEmpty() ? 0 : keys_.first().nrDok;
}

int RegisterModel::LastNrDok() const {
    return keys_.isEmpty() ? 0 : keys_.last().nrDok;
}

// With no filter, shown_ is simply 0..n-1. The view is reset only when the shown set changes, but
// Changed is always emitted.
void RegisterModel::SetFilter(RegisterFilter filter) {
    filter_ = std::move(filter);
    QVector<int> shown;
    if (filter_.IsEmpty()) {
        shown.resize(rows_.size());
        std::iota(shown.begin(), shown.end(), 0);
    } else {
        const QStringList words = Words();
        for (int i = 0; i < keys_.size(); ++i)
            if (Matches(keys_.at(i), words))
                shown.append(i);
    }
    if (shown != shown_) {
        beginResetModel();
        shown_ = std::move(shown);
        endResetModel();
    }
    emit Changed();
}

// Only replaces the set of a category filter that is already active. shown_ stays as it is until
// the next SetFilter or Append checks the lines again.
void RegisterModel::SetCategoryDocs(QSet<int> docs) {
    if (filter_.categoryDocs)
        filter_.categoryDocs = std::move(docs);
}

// Binary search over the shown lines by NRDOK. For example, if shown lines hold 7, 9 and 12,
// RowOf(9) is 1 and RowOf(10) is -1.
int RegisterModel::RowOf(int nrDok) const {
    const auto at = std::lower_bound(shown_.begin(), shown_.end(), nrDok,
                                     [this](int i, int n) { return keys_.at(i).nrDok < n; });
    return at != shown_.end() && keys_.at(*at).nrDok == nrDok ? int(at - shown_.begin()) : -1;
}

// Counts and sums only the shown lines, in grosze.
RegisterSums RegisterModel::Sums() const {
    RegisterSums s;
    s.count = shown_.size();
    for (int i : shown_) {
        s.in += keys_.at(i).in;
        s.out += keys_.at(i).out;
    }
    return s;
}

// For each period above 0, gives the date of its first held line. QMap returns the periods in
// ascending order.
QVector<QPair<int, QDate>> RegisterModel::Periods() const {
    QMap<int, QDate> first;
    for (int i = 0; i < keys_.size(); ++i) {
        const int okres = keys_.at(i).okres;
        if (okres > 0 && !first.contains(okres))
            first.insert(okres, Value(rows_.at(i), Data).toDate());
    }
    QVector<QPair<int, QDate>> periods;
    for (auto it = first.cbegin(); it != first.cend(); ++it)
        periods.append({it.key(), it.value()});
    return periods;
}

// Distinct positive cash report numbers, ascending.
QVector<int> RegisterModel::CashReports() const {
    QSet<int> seen;
    for (const Key& k : keys_)
        if (k.nrRk > 0)
            seen.insert(k.nrRk);
    QVector<int> list(seen.begin(), seen.end());
    std::sort(list.begin(), list.end());
    return list;
}

// A title row, then one row per shown line. Non-null money goes through CsvMoney in grosze; other
// cells appear as on screen.
QVector<QStringList> RegisterModel::Table() const {
    QVector<QStringList> table;
    QStringList titles;
    for (const Column& c : Columns())
        titles << c.title;
    table << titles;
    for (int i : shown_) {
        QStringList fields;
        for (int column = 0; column < Columns().size(); ++column) {
            const Column& c = Columns().at(column);
            const QVariant value = Value(rows_.at(i), column);
            fields << (IsMoney(c.field) && !value.isNull() ? CsvMoney(Grosze(value))
                                                           : CellText(value, c.field));
        }
        table << fields;
    }
    return table;
}

int RegisterModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : shown_.size();
}

int RegisterModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Columns().size();
}

QVariant RegisterModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_.size())
        return QVariant();
    const char* field = Columns().at(index.column()).field;
    if (role == Qt::DisplayRole)
        return CellText(Value(rows_.at(shown_.at(index.row())), index.column()), field);
    if (role == Qt::TextAlignmentRole) {
        if (IsMoney(field))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return QVariant();
}

// Vertical headers give an empty string, so the view shows no row numbers.
QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < Columns().size())
        return Columns().at(section).title;
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    return QVariant();
}
