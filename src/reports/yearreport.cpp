/*
 * Computes and prints the school year's financial summary. LoadYearReport reads the opening
 * balances, the revenue and cost category names and one aggregate query. It places each period in
 * a month by its earliest document date, folds periods before September into the opening balances,
 * ignores periods after August, and fills per-category month vectors and document counts.
 * YearReport lays the data out through a BandWriter on landscape pages: a title header and page
 * footer on every page, the opening balances, revenue and cost tables that repeat their column
 * header after a page break, and the closing balances and counts. Table builds the same figures as
 * string rows for CSV export.
 */
#include "reports/yearreport.h"

#include "data/db.h"
#include "data/polish.h"
#include "reports/bands.h"

#include <QMap>
#include <QSet>
#include <algorithm>
#include <functional>

namespace {

// Columns on the page, in millimetres from the left margin: the names, the
// twelve months, the year.
constexpr double NameWidth = 47;
constexpr double MonthWidth = 17;
// 47 + 12 * 17 = 251 mm, so the year column spans 251 to 277 mm, which is 26 mm.
constexpr double YearLeft = NameWidth + 12 * MonthWidth;
constexpr double RightEdge = 277;
constexpr double RowHeight = 4.5;
constexpr double HeaderHeight = 9;
constexpr double TitleHeight = 16;
constexpr double FooterHeight = 5;

TextStyle Small() {
    return TextStyle().Size(7.5);
}

// Index 0 is 1 September of firstYear, 4 is 1 January of the next year, and 12 is 1 September of
// the next year.
QDate MonthDate(int firstYear, int index) {
    return QDate(firstYear, 9, 1).addMonths(index);
}

// Sorting the aggregate rows into the data --------------------------------

struct Categories {
    QMap<int, QString> names; // every category, by key
    QSet<int> active;         // active, key above 1
};

// The table name is used both in the key column name (ID_ followed by the table name) and in FROM.
// Columns are read by position: key, name, US. A category is active only if its key is above 1 and
// its trimmed US is "0".
Categories ReadCategories(const QString& table) {
    Categories c;
    const Rows rows = DB->Select(QStringLiteral("SELECT ID_%1,NAZWA,US FROM %1").arg(table));
    for (const DbRow& r : rows) {
        const int id = r.value(0).toInt();
        c.names.insert(id, r.value(1).toString().trimmed());
        if (id > 1 && r.value(2).toString().trimmed() == QLatin1String("0"))
            c.active.insert(id);
    }
    return c;
}

// Active categories, then any other one that has amounts, by key.
QVector<YearCategory> Build(const Categories& c, const QMap<int, QVector<Cents>>& amounts) {
    // QMap iterates in ascending key, so the list is in key order. Amounts whose key is missing
    // from the names table are dropped. Listed categories without amounts keep the twelve zeros of
    // YearCategory's default.
    QVector<YearCategory> list;
    for (auto it = c.names.cbegin(); it != c.names.cend(); ++it) {
        const auto found = amounts.constFind(it.key());
        const bool used = found != amounts.cend();
        if (!c.active.contains(it.key()) && !used)
            continue;
        YearCategory y;
        y.id = it.key();
        y.name = it.value();
        if (used)
            y.months = *found;
        list << y;
    }
    return list;
}

// Relies on each category having 12 months, which both the default and the loader's resize(12)
// provide.
QVector<Cents> Totals(const QVector<YearCategory>& categories) {
    QVector<Cents> sums(12, 0);
    for (const YearCategory& c : categories)
        for (int m = 0; m < 12; ++m)
            sums[m] += c.months[m];
    return sums;
}

// Drawing ------------------------------------------------------------------

void DrawTitle(Area& a, const YearReportData& d) {
    a.Text(0, 0, RightEdge, 7, QStringLiteral("Sprawozdanie finansowe za rok szkolny ") + d.Label(),
           TextStyle().Size(13).Bold().Align(Qt::AlignHCenter | Qt::AlignTop));
    const QDate first = MonthDate(d.firstYear, 0);
    // Day 1 of September of the following year, minus one day, gives 31 August.
    const QDate last = MonthDate(d.firstYear, 12).addDays(-1);
    a.Text(0, 7.5, RightEdge, 5,
           QStringLiteral("od %1 do %2").arg(Polish::Date(first), Polish::Date(last)),
           TextStyle().Size(9).Align(Qt::AlignHCenter | Qt::AlignTop));
}

// A row of the table: a name and thirteen amounts, framed.
void DrawRow(Area& a, const QString& name, const QStringList& cells, bool bold, double height) {
    const TextStyle text = Small().Bold(bold).Align(Qt::AlignLeft | Qt::AlignVCenter);
    const TextStyle amount = Small().Bold(bold).Align(Qt::AlignRight | Qt::AlignVCenter);
    // Each row draws only its bottom and side rules; its top rule is the previous row's bottom or
    // the header's rule at HeaderHeight. For cell 3, left is 47 + 3 * 17 = 98 and right is 115;
    // cell 12, the year, reaches RightEdge.
    a.HLine(0, RightEdge, height);
    a.VLine(0, 0, height);
    a.Text(1, 0, NameWidth - 1.5, height, name, text);
    for (int i = 0; i < cells.size(); ++i) {
        const double left = NameWidth + i * MonthWidth;
        const double right = i < 12 ? left + MonthWidth : RightEdge;
        a.VLine(left, 0, height);
        a.Text(left + 0.5, 0, right - left - 1.2, height, cells[i], amount);
    }
    a.VLine(RightEdge, 0, height);
}

// Each month title is MonthName's text for that month, a line break, then the calendar year; for
// firstYear 2023 the years run from 2023 (September) to 2024 (August).
void DrawColumnHeader(Area& a, const YearReportData& d, const QString& kind) {
    a.HLine(0, RightEdge, 0);
    QStringList titles;
    for (int m = 0; m < 12; ++m)
        titles << MonthName(MonthDate(d.firstYear, m).month()) + QLatin1Char('\n') +
                      QString::number(MonthDate(d.firstYear, m).year());
    titles << QStringLiteral("Razem w roku");
    a.HLine(0, RightEdge, HeaderHeight);
    a.VLine(0, 0, HeaderHeight);
    a.Text(1, 0, NameWidth - 1.5, HeaderHeight, kind,
           Small().Bold().Align(Qt::AlignLeft | Qt::AlignVCenter));
    for (int i = 0; i < titles.size(); ++i) {
        const double left = NameWidth + i * MonthWidth;
        const double right = i < 12 ? left + MonthWidth : RightEdge;
        a.VLine(left, 0, HeaderHeight);
        a.Text(left, 0.5, right - left, HeaderHeight - 0.5, titles[i],
               Small().Size(7).Bold().Wrap().Align(Qt::AlignHCenter | Qt::AlignVCenter));
    }
    a.VLine(RightEdge, 0, HeaderHeight);
}

// With blankZero, zero months go through MoneyOrBlank, which category rows use; the year cell
// always uses MoneyText, even when it is zero.
QStringList AmountCells(const QVector<Cents>& months, bool blankZero) {
    QStringList cells;
    Cents year = 0;
    for (Cents v : months) {
        cells << (blankZero ? MoneyOrBlank(v) : MoneyText(v));
        year += v;
    }
    cells << MoneyText(year);
    return cells;
}

// A label and an amount in a line of the balances.
void DrawBalance(Area& a, const QString& label, Cents value, bool bold) {
    // The amount stands under the year's column.
    a.Text(1, 0, YearLeft - 1, 5, label, TextStyle().Size(9).Bold(bold));
    // The amount box is 277 - 251 - 0.7 = 25.3 mm wide, right-aligned.
    a.Text(YearLeft, 0, RightEdge - YearLeft - 0.7, 5, MoneyText(value) + QStringLiteral(" zł"),
           TextStyle().Size(9).Bold(bold).Align(Qt::AlignRight | Qt::AlignTop));
}

// One table of categories; when a page ends inside it, the next page
// repeats its title and column header.
void AddTable(BandWriter& w, const YearReportData& d, const QString& kind,
              const QVector<YearCategory>& categories, const QString& totalLabel,
              const QVector<Cents>& totals) {
    // continued is false for the table's first header and becomes true at any page break inside
    // the table, so every later header gets "(ciąg dalszy)".
    bool continued = false;
    auto header = [&] {
        const QString title = continued ? kind + QStringLiteral(" (ciąg dalszy)") : kind;
        w.Add(HeaderHeight, [&](Area& a) { DrawColumnHeader(a, d, title); });
    };
    auto row = [&](double height, bool last, const DrawBand& draw) {
        // The total row never stands alone at the top of a page.
        const double needed = height + (last ? 0 : RowHeight + 0.5);
        if (w.SpaceLeft() < needed) {
            w.NewPage();
            continued = true;
            header();
        }
        w.Add(height, draw);
    };
    // A 2 mm empty band separates the table from what comes before it.
    w.Add(2, [](Area&) {});
    // The table starts on a new page unless 9 + 9 + 1 = 19 mm remains for the header and two rows.
    // The spacer band stays on the earlier page.
    if (w.SpaceLeft() < HeaderHeight + 2 * RowHeight + 1)
        w.NewPage();
    header();
    for (int i = 0; i < categories.size(); ++i) {
        const YearCategory& c = categories[i];
        row(RowHeight, false,
            [&](Area& a) { DrawRow(a, c.name, AmountCells(c.months, true), false, RowHeight); });
    }
    // The total row is 0.5 mm taller and bold, and it prints zero months as amounts.
    row(RowHeight + 0.5, true, [&](Area& a) {
        DrawRow(a, totalLabel, AmountCells(totals, false), true, RowHeight + 0.5);
    });
}

// Every row has 14 cells: the name, twelve months and the year. single() leaves the months empty
// and puts its value in the year column; the two section headings are fully empty.
QVector<QStringList> Table(const YearReportData& d) {
    QStringList titles = {QStringLiteral("Pozycja")};
    for (int m = 0; m < 12; ++m)
        titles << MonthHeading(MonthDate(d.firstYear, m));
    titles << QStringLiteral("Razem w roku");
    QVector<QStringList> table = {titles};
    auto amounts = [](const QString& name, const QVector<Cents>& months) {
        QStringList row = {name};
        Cents year = 0;
        for (Cents v : months) {
            row << CsvMoney(v);
            year += v;
        }
        return row << CsvMoney(year);
    };
    auto single = [](const QString& name, const QString& value) {
        QStringList row = {name};
        for (int i = 0; i < 12; ++i)
            row << QString();
        return row << value;
    };
    table << single(QStringLiteral("Stan środków na początek roku"), CsvMoney(d.fundsStart))
          << single(QStringLiteral("w tym stan kasy"), CsvMoney(d.cashStart));
    table << single(QStringLiteral("Przychody"), QString());
    for (const YearCategory& c : d.revenues)
        table << amounts(c.name, c.months);
    table << amounts(QStringLiteral("Razem przychody"), d.RevenueTotals());
    table << single(QStringLiteral("Koszty"), QString());
    for (const YearCategory& c : d.costs)
        table << amounts(c.name, c.months);
    table << amounts(QStringLiteral("Razem koszty"), d.CostTotals());
    table << single(QStringLiteral("Stan środków na koniec roku"), CsvMoney(d.fundsEnd))
          << single(QStringLiteral("w tym stan kasy"), CsvMoney(d.cashEnd))
          << single(QStringLiteral("Liczba dokumentów KP"), QString::number(d.kp))
          << single(QStringLiteral("Liczba dokumentów KW"), QString::number(d.kw))
          << single(QStringLiteral("Liczba dokumentów WB"), QString::number(d.wb));
    return table;
}

} // namespace

// Sum of the category's months.
Cents YearCategory::Year() const {
    Cents sum = 0;
    for (Cents v : months)
        sum += v;
    return sum;
}

// Passing month 9 gives the label for a date in September of firstYear, the same function
// VoucherNumber uses with a document's date.
QString YearReportData::Label() const {
    return TDB::SchoolYearLabel(9, firstYear);
}

QVector<Cents> YearReportData::RevenueTotals() const {
    return Totals(revenues);
}

QVector<Cents> YearReportData::CostTotals() const {
    return Totals(costs);
}

namespace {

// The ledger summed per period, kind and pair of categories, and the
// documents counted per period and kind: one statement, one pass.
const char* const kYearSql =
    "SELECT 1 AS CZESC,OKRES,RODZAJDOK,RODZAJP,RODZAJK,SUM(PRZYCHOD) AS PRZYCHOD,"
    "SUM(ROZCHOD) AS ROZCHOD,MIN(DATA) AS DATA,0 AS ILE FROM DOKUMENT "
    "GROUP BY OKRES,RODZAJDOK,RODZAJP,RODZAJK "
    "UNION ALL "
    "SELECT 2,OKRES,RODZAJDOK,0,0,CAST(0 AS NUMERIC(18,2)),CAST(0 AS NUMERIC(18,2)),MIN(DATA),"
    "COUNT(DISTINCT NRDOK) FROM DOKUMENT GROUP BY OKRES,RODZAJDOK";

// Where a period falls: before the year (-1), its month (0..11), after (12).
int Place(const QDate& start, int firstYear) {
    // A period's month comes from its start date: September gives (9 + 3) % 12 = 0, January gives
    // 4, and August gives 11.
    if (start < QDate(firstYear, 9, 1))
        return -1;
    if (start >= QDate(firstYear + 1, 9, 1))
        return 12;
    return (start.month() + 3) % 12;
}

// Keeps, for each period (OKRES, column 1), the earliest valid DATA (column 7) across both parts
// of the query; rows without a valid date are ignored.
QMap<int, QDate> PeriodStarts(const Rows& rows) {
    QMap<int, QDate> starts;
    for (const DbRow& r : rows) {
        const int okres = r.value(1).toInt();
        const QDate date = r.value(7).toDate();
        if (date.isValid() && (!starts.contains(okres) || date < starts.value(okres)))
            starts.insert(okres, date);
    }
    return starts;
}

} // namespace

// Dates from September on count toward the year they fall in, earlier months toward the previous
// year; a period starting in March 2024 gives 2023. The set removes duplicates before sorting.
QVector<int> SchoolYearsPresent() {
    const Rows rows =
        DB->Select(QStringLiteral("SELECT OKRES,MIN(DATA) FROM DOKUMENT GROUP BY OKRES"));
    QSet<int> years;
    for (const DbRow& r : rows) {
        const QDate d = r.value(1).toDate();
        if (d.isValid())
            years.insert(d.month() >= 9 ? d.year() : d.year() - 1);
    }
    QVector<int> list(years.begin(), years.end());
    std::sort(list.begin(), list.end());
    return list;
}

YearReportData LoadYearReport(int firstYear) {
    YearReportData d;
    d.firstYear = firstYear;
    // Only the first STANP row is used; with none, the opening balances start at zero before
    // earlier periods are added.
    const Rows stanp = DB->Select(QStringLiteral("SELECT WARTOSC,KASAWARTOSC FROM STANP"));
    if (!stanp.isEmpty()) {
        d.fundsStart = ToCents(stanp.first().value(0));
        d.cashStart = ToCents(stanp.first().value(1));
    }
    const Categories revenueNames = ReadCategories(QStringLiteral("PRZYCHODY"));
    const Categories costNames = ReadCategories(QStringLiteral("KOSZTY"));

    // Columns by position: 0 part, 1 OKRES, 2 RODZAJDOK, 3 RODZAJP, 4 RODZAJK, 5 PRZYCHOD, 6
    // ROZCHOD, 7 DATA, 8 ILE.
    const Rows rows = DB->Select(QString::fromLatin1(kYearSql));
    const QMap<int, QDate> starts = PeriodStarts(rows);
    QMap<int, QVector<Cents>> revenue, cost;
    Cents yearIn = 0, yearOut = 0, yearCashIn = 0, yearCashOut = 0;
    for (const DbRow& r : rows) {
        const int place = Place(starts.value(r.value(1).toInt()), firstYear);
        if (place == 12)
            continue;
        const QString kind = r.value(2).toString().trimmed();
        // Every kind except WB counts toward the cash balance.
        const bool cash = kind != QLatin1String("WB");
        // Part-2 rows carry only document counts, which are counted for the year's months only.
        // Any kind other than KP or KW is counted as WB.
        if (r.value(0).toInt() == 2) {
            if (place >= 0) {
                const int count = r.value(8).toInt();
                (kind == QLatin1String("KP")   ? d.kp
                 : kind == QLatin1String("KW") ? d.kw
                                               : d.wb) += count;
            }
            continue;
        }
        const Cents in = ToCents(r.value(5));
        const Cents out = ToCents(r.value(6));
        // Amounts from periods before the year are folded in, so fundsStart and cashStart hold the
        // balances as of 1 September.
        if (place < 0) {
            d.fundsStart += in - out;
            if (cash)
                d.cashStart += in - out;
            continue;
        }
        yearIn += in;
        yearOut += out;
        if (cash) {
            yearCashIn += in;
            yearCashOut += out;
        }
        // A row with both amounts adds to the revenue category RODZAJP and to the cost category
        // RODZAJK. A new vector is sized to twelve so that place can index it.
        if (in != 0) {
            QVector<Cents>& months = revenue[r.value(3).toInt()];
            months.resize(12);
            months[place] += in;
        }
        if (out != 0) {
            QVector<Cents>& months = cost[r.value(4).toInt()];
            months.resize(12);
            months[place] += out;
        }
    }
    d.revenues = Build(revenueNames, revenue);
    d.costs = Build(costNames, cost);
    // The end balances are the adjusted opening balances plus the year's movements; periods after
    // August are never included.
    d.fundsEnd = d.fundsStart + yearIn - yearOut;
    d.cashEnd = d.cashStart + yearCashIn - yearCashOut;
    return d;
}

// Band order sets the page order: the opening balances, revenues, costs, a 4 mm gap, then a 17 mm
// band with the closing balances and counts. The page header and footer are set before the first
// band. The '/' in the label becomes '-' in the title.
Report YearReport(const YearReportData& d) {
    Report report;
    report.title = QStringLiteral("Sprawozdanie roczne ") +
                   QString(d.Label()).replace(QLatin1Char('/'), QLatin1Char('-'));
    PageFormat format;
    format.orientation = QPageLayout::Landscape;
    BandWriter w(report, format);
    w.SetPageHeader(TitleHeight, [&](Area& a) { DrawTitle(a, d); });
    w.SetPageFooter(FooterHeight,
                    [](Area& a) { DrawPageFooter(a, 0, RightEdge - 30, 30, Qt::AlignRight); });
    w.Add(11, [&](Area& a) {
        DrawBalance(a, QStringLiteral("Stan środków na początek roku szkolnego"), d.fundsStart,
                    true);
        Area cash = a.Shifted(0, 5);
        DrawBalance(cash, QStringLiteral("w tym stan kasy"), d.cashStart, false);
    });
    AddTable(w, d, QStringLiteral("Przychody"), d.revenues, QStringLiteral("Razem przychody"),
             d.RevenueTotals());
    AddTable(w, d, QStringLiteral("Koszty"), d.costs, QStringLiteral("Razem koszty"),
             d.CostTotals());
    w.Add(4, [](Area&) {});
    w.Add(17, [&](Area& a) {
        DrawBalance(a, QStringLiteral("Stan środków na koniec roku szkolnego"), d.fundsEnd, true);
        Area cash = a.Shifted(0, 5);
        DrawBalance(cash, QStringLiteral("w tym stan kasy"), d.cashEnd, false);
        a.Text(1, 11.5, RightEdge - 1, 5,
               QStringLiteral("Liczba dokumentów w roku: KP %1, KW %2, WB %3")
                   .arg(d.kp)
                   .arg(d.kw)
                   .arg(d.wb),
               TextStyle().Size(9));
    });
    // The CSV rows are stored with the report, alongside the drawn pages.
    report.table = Table(d);
    return report;
}
