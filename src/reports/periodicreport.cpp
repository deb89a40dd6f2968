/*
 * Builds the monthly periodic report. LoadPeriodicReport reads the active revenue and cost
 * categories, the amounts brought forward from earlier periods and the month's ledger rows.
 * PeriodicReport prints them as two page sets, revenues and then costs, and adds an export table.
 * Each page set is a list of Columns whose cell function gives a line's text and whose summary
 * holds the three totals, so the header, line and summary drawing work column by column. Category
 * amounts are stored by position among the active categories, which ColumnOf derives from the ids.
 */
#include "reports/periodicreport.h"
#include "data/db.h"
#include "data/polish.h"
#include "reports/bands.h"

#include <QHash>
#include <algorithm>
#include <functional>

namespace {

constexpr double PageHeaderHeight = 9;
constexpr double ColumnHeaderHeight = 22;
// A line has two text rows of RowHeight: the cells in the first and the description in the second.
constexpr double LineHeight = 8;
constexpr double RowHeight = 4; // a text row of a line, a row of the summary
constexpr double SummaryHeight = 3 * RowHeight;
constexpr double FooterHeight = 4;
// Width of one category slot; the eight revenue slots span 125 to 261 on the revenue pages.
constexpr double SlotWidth = 17;
// Category slots on the revenue pages; the rest of the revenue slots stand
// on the cost pages.
constexpr int RevenueSlotsFirstSet = 8;

TextStyle Small() {
    return TextStyle().Size(8);
}

// One column of a page set: its title in the column header, its cell in
// the first text row of every line and its three summary cells.
struct Column {
    // Left and right rules in millimetres, measured as every drawing call in this file measures
    // them.
    double left = 0, right = 0;
    QString title;
    bool heading = false; // a category's name, written bottom to top
    // Point size of the title; only the RK column changes it.
    double titleSize = 8;
    // Where the title and the line cell start, when not at the left rule.
    double titleX = -1, cellX = -1;
    // Gives a line's cell text; empty slots have none, and DrawLine skips them.
    std::function<QString(const PeriodicLine&)> cell;
    bool alignRight = false;
    // DrawSummary prints the summary only when it has exactly three entries.
    QStringList summary; // "W miesiącu:", "Z przeniesienia:", "Razem:"; or none
};

struct PageSet {
    PageFormat format;
    QString name; // "Przychody", "Rozchody"
    // Where the report title and the month heading start in the page header.
    double titleX = 0;
    double monthX = 0;
    QVector<Column> columns;
    // The description's box in the second text row of a line (the rules
    // inside it stop at the first row); none when right <= left.
    double opisLeft = 0, opisRight = 0;
    // Where the summary rows have their labels (no rules inside).
    double labelLeft = 0, labelRight = 0;
};

Column MakeColumn(double left, double right, const QString& title,
                  std::function<QString(const PeriodicLine&)> cell = nullptr) {
    Column c;
    c.left = left;
    c.right = right;
    c.title = title;
    c.cell = std::move(cell);
    return c;
}

// Month, brought forward and their sum: a month of 150 with 1000 brought forward gives the texts
// of 150, 1000 and 1150.
QStringList SummaryOf(Cents month, Cents brought) {
    return {MoneyText(month), MoneyText(brought), MoneyText(month + brought)};
}

// "Przychody ogółem" or "Rozchody ogółem".
Column KindTotal(double left, double right, const PeriodicReportData& d, bool revenue) {
    Column c =
        MakeColumn(left, right,
                   revenue ? QStringLiteral("Przychody ogółem") : QStringLiteral("Rozchody ogółem"),
                   [revenue](const PeriodicLine& l) {
                       return MoneyOrBlank(revenue ? l.amounts.in : l.amounts.out);
                   });
    c.alignRight = true;
    const PeriodicAmounts month = d.Month();
    c.summary = revenue ? SummaryOf(month.in, d.brought.in) : SummaryOf(month.out, d.brought.out);
    return c;
}

// Slot n (from 0) of a kind: the n-th active category's column, or an empty
// slot when the kind has fewer categories.
Column Slot(double left, const PeriodicReportData& d, bool revenue, int n) {
    // Empty slots still get their width, rules and rotated heading, so the page keeps a fixed grid
    // however many categories are active.
    Column c = MakeColumn(left, left + SlotWidth, QString());
    c.heading = true;
    const QVector<PeriodicCategory>& categories = revenue ? d.revenues : d.costs;
    // CategorySlots also caps the grid; categories beyond it have no printed column.
    if (n >= categories.size() || n >= CategorySlots)
        return c;
    c.title = categories[n].name;
    // n is captured by value because the lambda runs later, when each line is drawn.
    c.cell = [revenue, n](const PeriodicLine& l) {
        return MoneyOrBlank(revenue ? l.amounts.revenue[n] : l.amounts.cost[n]);
    };
    c.alignRight = true;
    const PeriodicAmounts month = d.Month();
    c.summary = revenue ? SummaryOf(month.revenue[n], d.brought.revenue[n])
                        : SummaryOf(month.cost[n], d.brought.cost[n]);
    return c;
}

Column LineNumbers(const PeriodicReportData& d) {
    Column c = MakeColumn(1, 11, QStringLiteral("Nr poz."),
                          [](const PeriodicLine& l) { return QString::number(l.nrPoz); });
    // Line numbers run on below the last line: with a last line of 42 the three summary rows are
    // numbered 43, 44 and 45.
    const int last = d.LastNrPoz();
    for (int i = 1; i <= 3; ++i)
        c.summary << QString::number(last + i);
    return c;
}

// Revenue pages: line number, date, Nr, document, RK, overall total and revenue total, then the
// first RevenueSlotsFirstSet revenue slots from 125.
PageSet Revenues(const PeriodicReportData& d) {
    PageSet s;
    s.format = PageFormat::LandscapeLetter(10);
    s.name = QStringLiteral("Przychody");
    s.titleX = 3;
    s.monthX = 43;
    s.columns << LineNumbers(d)
              << MakeColumn(11, 30, QStringLiteral("Data"),
                            [](const PeriodicLine& l) { return Polish::Date(l.date); })
              << MakeColumn(30, 40, QStringLiteral("Nr"),
                            [](const PeriodicLine& l) { return QString::number(l.nrDok); })
              << MakeColumn(40, 67, QStringLiteral("Dokument"),
                            [](const PeriodicLine& l) { return l.number.trimmed(); })
              << MakeColumn(67, 80, QStringLiteral("RK"),
                            [](const PeriodicLine& l) { return l.nrRk.trimmed(); });
    // Only the RK title is printed larger.
    s.columns.last().titleSize = 10;
    // The date title and cell, and the Nr title, start 1 mm right of their rules.
    s.columns[1].titleX = s.columns[1].cellX = 12;
    s.columns[2].titleX = 31;
    Column total = MakeColumn(80, 100, QStringLiteral("Suma ogółem"),
                              [](const PeriodicLine& l) { return MoneyText(l.total); });
    total.alignRight = true;
    s.columns << total << KindTotal(100, 125, d, true);
    for (int n = 0; n < RevenueSlotsFirstSet; ++n)
        s.columns << Slot(125 + SlotWidth * n, d, true, n);
    // The description fills 40 to 100 on the second text row, under Dokument, RK and Suma ogółem,
    // whose rules stop after the first row.
    s.opisLeft = 40;
    s.opisRight = 100;
    // The summary labels take 11 to 80, the span from Data to RK, where no rules are drawn.
    s.labelLeft = 11;
    s.labelRight = 80;
    return s;
}

// Cost pages: line numbers, the remaining revenue slots from 11, the cost total at 45, every cost
// slot from 70, then the remaining funds at 240. The description and label bounds stay 0, so these
// pages print neither the description row nor the summary labels.
PageSet Costs(const PeriodicReportData& d) {
    PageSet s;
    s.format = PageFormat::LandscapeLetter(5);
    s.name = QStringLiteral("Rozchody");
    s.titleX = 45;
    s.monthX = 85;
    s.columns << LineNumbers(d);
    for (int n = RevenueSlotsFirstSet; n < CategorySlots; ++n)
        s.columns << Slot(11 + SlotWidth * (n - RevenueSlotsFirstSet), d, true, n);
    s.columns << KindTotal(45, 70, d, false);
    for (int n = 0; n < CategorySlots; ++n)
        s.columns << Slot(70 + SlotWidth * n, d, false, n);
    Column remaining = MakeColumn(240, 265, QStringLiteral("Stan środków"),
                                  [](const PeriodicLine& l) { return MoneyText(l.remaining); });
    remaining.alignRight = true;
    remaining.titleX = 243;
    s.columns << remaining;
    return s;
}

double Left(const PageSet& s) {
    return s.columns.first().left;
}
double Right(const PageSet& s) {
    return s.columns.last().right;
}

// The rules between the columns, from top to bottom, except inside the
// span (spanLeft, spanRight), where they stop at spanTop.
void ColumnRules(Area& a, const PageSet& s, double top, double bottom, double spanLeft = 0,
                 double spanRight = 0, double spanTop = 0) {
    // The edges are the first column's left plus each column's right, so neighbouring columns
    // share one rule.
    QVector<double> edges = {Left(s)};
    for (const Column& c : s.columns)
        edges << c.right;
    for (double x : edges) {
        // The 0.01 margin keeps the span's own boundary rules at full height; with the default 0,0
        // span no x is inside, so every rule reaches bottom.
        const bool inside = x > spanLeft + 0.01 && x < spanRight - 0.01;
        a.VLine(x, top, inside ? spanTop : bottom);
    }
}

void DrawPageHeader(Area& a, const PageSet& s, const QString& month) {
    const TextStyle bold = Small().Bold();
    a.Text(s.titleX, 0, s.monthX - s.titleX, 4.5, QStringLiteral("Raport okresowy za miesiąc:"),
           bold);
    a.Text(s.monthX, 0, 60, 4.5, month, bold);
    a.Text(s.titleX, 4.5, 40, 4.5, s.name, Small().Italic());
}

void DrawColumnHeader(Area& a, const PageSet& s) {
    a.HLine(Left(s), Right(s), 0);
    a.HLine(Left(s), Right(s), ColumnHeaderHeight);
    ColumnRules(a, s, 0, ColumnHeaderHeight);
    for (const Column& c : s.columns) {
        const double w = c.right - c.left;
        // Category names are rotated to run bottom to top and wrapped inside the 22 mm header.
        if (c.heading) {
            a.Text(c.left, 0, w, ColumnHeaderHeight, c.title,
                   Small().Rotate(90).Wrap().Align(Qt::AlignLeft | Qt::AlignVCenter));
        } else {
            // Other titles sit at the bottom of the header, from titleX when it is set.
            const double x = c.titleX >= 0 ? c.titleX : c.left;
            a.Text(x, 2, c.right - x, ColumnHeaderHeight - 2, c.title,
                   Small().Size(c.titleSize).Wrap().Align(Qt::AlignLeft | Qt::AlignBottom));
        }
    }
}

// Amounts keep a little room before the rule on their right.
double CellWidth(const Column& c) {
    // A 17 mm slot, for example, gives a 16.5 mm amount box.
    return c.right - c.left - (c.alignRight ? 0.5 : 0);
}

TextStyle CellStyle(const Column& c) {
    return Small().Align((c.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
}

void DrawLine(Area& a, const PageSet& s, const PeriodicLine& line) {
    const bool opis = s.opisRight > s.opisLeft;
    // The rules inside the description span stop after the first row, leaving the second row open
    // for the description text.
    ColumnRules(a, s, 0, LineHeight, s.opisLeft, s.opisRight, RowHeight);
    a.HLine(Left(s), Right(s), LineHeight);
    for (const Column& c : s.columns) {
        if (!c.cell)
            continue;
        // A cell shifted right by cellX narrows by the same amount, so its right edge stays where
        // it was.
        const double x = c.cellX >= 0 ? c.cellX : c.left;
        a.Text(x, 0, CellWidth(c) - (x - c.left), RowHeight, c.cell(line), CellStyle(c));
    }
    if (opis)
        a.Text(s.opisLeft, RowHeight, s.opisRight - s.opisLeft, RowHeight, line.opis.trimmed(),
               Small());
}

void DrawSummary(Area& a, const PageSet& s) {
    // spanTop 0 removes every rule strictly inside the label span, so the labels run across it; on
    // cost pages the span is empty and every rule stays.
    ColumnRules(a, s, 0, SummaryHeight, s.labelLeft, s.labelRight, 0);
    const QStringList labels = {QStringLiteral("W miesiącu:"), QStringLiteral("Z przeniesienia:"),
                                QStringLiteral("Razem:")};
    for (int row = 0; row < 3; ++row) {
        const double y = RowHeight * row;
        a.HLine(Left(s), Right(s), y + RowHeight);
        // The labels start 2 mm inside the span.
        if (s.labelRight > s.labelLeft)
            a.Text(s.labelLeft + 2, y, s.labelRight - s.labelLeft - 2, RowHeight, labels[row],
                   Small());
        for (const Column& c : s.columns) {
            if (c.summary.size() != 3)
                continue;
            a.Text(c.left, y, CellWidth(c), RowHeight, c.summary[row], CellStyle(c));
        }
    }
}

// Each page set gets its own BandWriter, so the set starts on a new page with its own format. The
// column header is an ordinary band added once, so it prints only at the top of the set's first
// page.
void AddPageSet(Report& report, const PageSet& s, const PeriodicReportData& d) {
    BandWriter w(report, s.format);
    const QString month = MonthHeading(d.selected);
    w.SetPageHeader(PageHeaderHeight, [&](Area& a) { DrawPageHeader(a, s, month); });
    w.SetPageFooter(FooterHeight, [](Area& a) { DrawPageFooter(a, 57, 241, 20); });
    w.Add(ColumnHeaderHeight, [&](Area& a) { DrawColumnHeader(a, s); });
    for (const PeriodicLine& line : d.lines)
        w.Add(LineHeight, [&](Area& a) { DrawLine(a, s, line); });
    w.Add(SummaryHeight, [&](Area& a) { DrawSummary(a, s); });
}

QVector<QStringList> Table(const PeriodicReportData& d) {
    // The export lists only the existing categories, capped at CategorySlots, unlike the fixed
    // printed grid; the columns keep the revenue-then-cost order.
    const int revenues = qMin(CategorySlots, int(d.revenues.size()));
    const int costs = qMin(CategorySlots, int(d.costs.size()));
    QStringList titles = {QStringLiteral("Nr poz."),     QStringLiteral("Data"),
                          QStringLiteral("Nr"),          QStringLiteral("Dokument"),
                          QStringLiteral("Opis"),        QStringLiteral("RK"),
                          QStringLiteral("Suma ogółem"), QStringLiteral("Przychody ogółem")};
    for (int n = 0; n < revenues; ++n)
        titles << d.revenues[n].name;
    titles << QStringLiteral("Rozchody ogółem");
    for (int n = 0; n < costs; ++n)
        titles << d.costs[n].name;
    titles << QStringLiteral("Stan środków");
    QVector<QStringList> table = {titles};

    auto amounts = [&](const PeriodicAmounts& a, bool blankZero) {
        // Line rows leave zero amounts blank; summary rows print every value, zeros included.
        auto money = [&](Cents v) { return blankZero && v == 0 ? QString() : CsvMoney(v); };
        QStringList fields = {money(a.in)};
        for (int n = 0; n < revenues; ++n)
            fields << money(a.revenue[n]);
        fields << money(a.out);
        for (int n = 0; n < costs; ++n)
            fields << money(a.cost[n]);
        return fields;
    };
    for (const PeriodicLine& l : d.lines) {
        QStringList row = {QString::number(l.nrPoz), Polish::Date(l.date), QString::number(l.nrDok),
                           l.number.trimmed(),       l.opis.trimmed(),     l.nrRk.trimmed(),
                           CsvMoney(l.total)};
        table << row + amounts(l.amounts, true) + QStringList{CsvMoney(l.remaining)};
    }
    const QStringList labels = {QStringLiteral("W miesiącu:"), QStringLiteral("Z przeniesienia:"),
                                QStringLiteral("Razem:")};
    const PeriodicAmounts sums[] = {d.Month(), d.brought, d.Total()};
    for (int i = 0; i < 3; ++i) {
        // Summary rows continue the numbering from the last line, as the printed summary does.
        const QStringList row = {QString::number(d.LastNrPoz() + i + 1),
                                 QString(),
                                 QString(),
                                 labels[i],
                                 QString(),
                                 QString(),
                                 QString()};
        // The final empty field stands under Stan środków, which has no summary value.
        table << row + amounts(sums[i], false) + QStringList{QString()};
    }
    return table;
}

// --- reading the ledger -----------------------------------------------------

QVector<PeriodicCategory> ActiveCategories(const QString& table, const QString& carryOver) {
    QVector<PeriodicCategory> categories;
    // The table name is spliced into the SQL and the id column is taken as ID_ plus that name;
    // only rows with US '0' are read, ordered by id so the slot positions stay stable.
    const Rows rows = DB->Select(QStringLiteral("SELECT * FROM ") + table +
                                 QStringLiteral(" WHERE US='0' ORDER BY ID_") + table);
    for (const DbRow& r : rows) {
        PeriodicCategory c;
        c.id = r.value(QStringLiteral("ID_") + table).toInt();
        c.name = r.value(QStringLiteral("NAZWA")).toString().trimmed();
        // The carry-over column is given by the caller, because its name differs for each kind.
        c.carryOver = ToCents(r.value(carryOver));
        categories << c;
    }
    return categories;
}

// The column of category id among the active ones; -1 for "no category"
// (key 1) and for a retired category.
int ColumnOf(const QVector<PeriodicCategory>& categories, int id) {
    // Ids of 1 or less never get a column, since 1 means no category.
    if (id <= 1)
        return -1;
    for (int i = 0; i < categories.size(); ++i)
        if (categories[i].id == id)
            return i;
    return -1;
}

// Books a receipt and a payment of the given categories into the amounts.
void Book(PeriodicAmounts& a, const PeriodicReportData& d, int rodzajp, Cents in, int rodzajk,
          Cents out) {
    // The kind totals take the amounts even when the category has no column, so a total can exceed
    // the sum of its category columns.
    a.in += in;
    a.out += out;
    if (const int p = ColumnOf(d.revenues, rodzajp); p >= 0)
        a.revenue[p] += in;
    if (const int k = ColumnOf(d.costs, rodzajk); k >= 0)
        a.cost[k] += out;
}

PeriodicLine OpeningLine(const PeriodicReportData& d) {
    const Rows stanp = DB->Select(QStringLiteral("SELECT * FROM STANP"));
    PeriodicLine l;
    l.amounts = PeriodicAmounts(d.revenues.size(), d.costs.size());
    // With no STANP row the line has all-zero amounts and keeps its default fields.
    if (stanp.isEmpty())
        return l;
    const DbRow& r = stanp.first();
    // The opening line sits one before the starting counters: LICZNIKPOZ 2 gives position 1 and
    // LICZNIKSTART 1 gives Nr 0.
    l.nrPoz = r.value(QStringLiteral("LICZNIKPOZ")).toInt() - 1;
    l.nrDok = r.value(QStringLiteral("LICZNIKSTART")).toInt() - 1;
    l.number = QStringLiteral("BO");
    l.opis = QStringLiteral("Stan początkowy środków");
    // The opening total is booked in no category; it appears only as the line's total and
    // remaining funds.
    l.total = ToCents(r.value(QStringLiteral("WARTOSC")));
    l.remaining = l.total;
    return l;
}

PeriodicLine LineOf(const DbRow& r, const PeriodicReportData& d) {
    PeriodicLine l;
    l.nrPoz = r.value(QStringLiteral("NRPOZ")).toInt();
    l.date = r.value(QStringLiteral("DATA")).toDate();
    l.nrDok = r.value(QStringLiteral("NRDOK")).toInt();
    l.kind = r.value(QStringLiteral("RODZAJDOK")).toString();
    // The document shows as its kind, a space and its number.
    l.number = l.kind + QLatin1Char(' ') + r.value(QStringLiteral("NUMER")).toString();
    l.opis = r.value(QStringLiteral("OPIS")).toString();
    // Bank statements get no RK text.
    if (l.kind != QLatin1String("WB"))
        l.nrRk = QStringLiteral("RK ") + r.value(QStringLiteral("NRRK")).toString();
    // The line's total in whole grosze, exact at any amount.
    l.total = ToCents(r.value(QStringLiteral("PRZYCHOD"))) + ToCents(r.value(QStringLiteral("ROZCHOD")));
    l.remaining = ToCents(r.value(QStringLiteral("POZOSTALESR")));
    l.amounts = PeriodicAmounts(d.revenues.size(), d.costs.size());
    // The receipt goes to the RODZAJP category and the payment to the RODZAJK category.
    Book(l.amounts, d, r.value(QStringLiteral("RODZAJP")).toInt(),
         ToCents(r.value(QStringLiteral("PRZYCHOD"))), r.value(QStringLiteral("RODZAJK")).toInt(),
         ToCents(r.value(QStringLiteral("ROZCHOD"))));
    return l;
}

// The rows of one document that agree in everything the report shows
// become one line.
void Merge(QVector<PeriodicLine>& lines, QHash<QString, int>& index, const PeriodicLine& l) {
    // The key joins every shown field with the control character 0x1F, so different splits of the
    // same text cannot form the same key.
    const QString key = QStringList{QString::number(l.nrPoz),
                                    l.date.toString(Qt::ISODate),
                                    QString::number(l.nrDok),
                                    l.kind,
                                    l.number,
                                    l.nrRk,
                                    l.opis}
                            .join(QChar(0x1F));
    const auto found = index.constFind(key);
    if (found == index.constEnd()) {
        index.insert(key, lines.size());
        lines << l;
        return;
    }
    // Merged rows add their totals and amounts, but the remaining funds take the larger value
    // instead of a sum.
    PeriodicLine& m = lines[*found];
    m.total += l.total;
    m.remaining = qMax(m.remaining, l.remaining);
    m.amounts += l.amounts;
}

} // namespace

PeriodicAmounts& PeriodicAmounts::operator+=(const PeriodicAmounts& other) {
    in += other.in;
    out += other.out;
    // Adds only over the shorter of the two vectors, so amounts sized for different category
    // counts combine without reading past either.
    for (int i = 0; i < revenue.size() && i < other.revenue.size(); ++i)
        revenue[i] += other.revenue[i];
    for (int i = 0; i < cost.size() && i < other.cost.size(); ++i)
        cost[i] += other.cost[i];
    return *this;
}

PeriodicAmounts PeriodicReportData::Month() const {
    // Starts from zeros sized to the active categories, so the sum has the layout of the report's
    // columns.
    PeriodicAmounts sum(revenues.size(), costs.size());
    for (const PeriodicLine& l : lines)
        sum += l.amounts;
    return sum;
}

PeriodicAmounts PeriodicReportData::Total() const {
    PeriodicAmounts sum = Month();
    sum += brought;
    return sum;
}

int PeriodicReportData::LastNrPoz() const {
    // 0 when there are no lines, so the summary rows are then numbered 1 to 3.
    int last = 0;
    for (const PeriodicLine& l : lines)
        last = qMax(last, l.nrPoz);
    return last;
}

PeriodicReportData LoadPeriodicReport(int okres, const QDate& selected) {
    PeriodicReportData d;
    d.okres = okres;
    d.selected = selected;
    d.revenues = ActiveCategories(QStringLiteral("PRZYCHODY"), QStringLiteral("POCZATEKPRZYCH"));
    d.costs = ActiveCategories(QStringLiteral("KOSZTY"), QStringLiteral("POCZATEKKOSZT"));

    // Brought forward: every category's carry-over value, then everything
    // booked in the earlier periods.
    d.brought = PeriodicAmounts(d.revenues.size(), d.costs.size());
    // Carry-overs go through Book with 1 for the other kind, so each lands only in its own column
    // and its kind's total.
    for (int i = 0; i < d.revenues.size(); ++i)
        if (d.revenues[i].id > 1)
            Book(d.brought, d, d.revenues[i].id, d.revenues[i].carryOver, 1, 0);
    for (int i = 0; i < d.costs.size(); ++i)
        if (d.costs[i].id > 1)
            Book(d.brought, d, 1, 0, d.costs[i].id, d.costs[i].carryOver);
    const QVariantMap period = {{QStringLiteral("OKRES"), okres}};
    // Earlier periods come grouped by category pair and are read by position: 0 RODZAJP, 1
    // RODZAJK, 2 PRZYCHOD, 3 ROZCHOD.
    const Rows earlier = DB->Select(
        QStringLiteral("SELECT RODZAJP,RODZAJK,SUM(PRZYCHOD) AS PRZYCHOD,SUM(ROZCHOD) AS ROZCHOD "
                       "FROM DOKUMENT WHERE OKRES<:OKRES GROUP BY RODZAJP,RODZAJK"),
        period);
    for (const DbRow& r : earlier)
        Book(d.brought, d, r.value(0).toInt(), ToCents(r.value(2)), r.value(1).toInt(),
             ToCents(r.value(3)));

    // The month's lines; the first period of the ledger opens with the
    // opening balance.
    QHash<QString, int> index;
    // The opening line is added only when the chosen period is the ledger's first; with no
    // documents MIN is null and it is skipped.
    const QVariant first = DB->Scalar(QStringLiteral("SELECT MIN(OKRES) AS NR FROM DOKUMENT"));
    if (!first.isNull() && first.toInt() == okres)
        Merge(d.lines, index, OpeningLine(d));
    const Rows rows = DB->Select(
        QStringLiteral("SELECT * FROM DOKUMENT WHERE OKRES=:OKRES ORDER BY NRPOZ,ID_DOKUMENT"),
        period);
    for (const DbRow& r : rows)
        Merge(d.lines, index, LineOf(r, d));
    // A stable sort by position, then Nr, then date; the opening line, at LICZNIKPOZ minus 1,
    // comes before the month's documents.
    std::stable_sort(d.lines.begin(), d.lines.end(),
                     [](const PeriodicLine& a, const PeriodicLine& b) {
                         if (a.nrPoz != b.nrPoz)
                             return a.nrPoz < b.nrPoz;
                         if (a.nrDok != b.nrDok)
                             return a.nrDok < b.nrDok;
                         return a.date < b.date;
                     });
    return d;
}

Report PeriodicReport(const PeriodicReportData& data) {
    Report report;
    report.title = QStringLiteral("Raport okresowy ") + MonthHeading(data.selected);
    // The revenue pages come first; the cost pages follow in the same report.
    AddPageSet(report, Revenues(data), data);
    AddPageSet(report, Costs(data), data);
    report.table = Table(data);
    return report;
}
