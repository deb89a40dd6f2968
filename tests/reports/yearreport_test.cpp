// The school year's summary: its figures against the periodic reports of the
// same months and the ledger's balances, its pages, and the command.
#include "common/entrywindows.h"
#include "common/ledgerbuilder.h"
#include "common/pdftext.h"
#include "common/reportcheck.h"
#include "common/testdb.h"
#include "common/testwindow.h"
#include "reports/periodicreport.h"
#include "reports/yearreport.h"
#include "shell/docview.h"
#include "shell/rokszkolny.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <numeric>

namespace {

// Fourteen months of documents, July 2023 to August 2024, one period a
// month: KP (some split over two revenue categories), KW and WB, amounts
// with grosze, in three revenue categories (keys 2..4, key 4 retired later)
// and two cost categories.
QVector<TestDoc> GeneratedYear(TestDb& t) {
    // Three revenue and two cost categories; the opening values set next, 1500.25 in funds and
    // 300.10 in cash, are where the first school year in balancesAndCounts starts (150025 and
    // 30010 cents).
    AddCategories(t, 3, 2);
    t.Run({QStringLiteral("UPDATE STANP SET WARTOSC=1500.25, KASAWARTOSC=300.10")});
    // A fixed seed makes every run write the same documents, so a failing comparison can be
    // repeated.
    QRandomGenerator rnd(2023);
    // bounded(n) returns 0 to n-1, so the result runs from `from` up to one grosz below `to`. For
    // example, money(5, 300) gives 5.00 to 299.99.
    auto money = [&](int from, int to) { return (from * 100 + int(rnd.bounded((to - from) * 100))) / 100.0; };
    QVector<TestDoc> docs;
    // nrrk starts at 1 and goes up by one after each WB; every KP and KW written later carries the
    // current value.
    int nrrk = 1;
    for (int month = 0; month < 14; ++month) {
        const QDate first = QDate(2023, 7, 1).addMonths(month);
        // Each month gets 6 to 13 documents.
        const int count = 6 + int(rnd.bounded(8));
        for (int i = 0; i < count; ++i) {
            TestDoc d;
            // Rolls 0 to 4 make a KP, 5 to 8 a KW and 9 a WB, so about half the documents are KP.
            const int roll = int(rnd.bounded(10));
            if (roll < 5) {
                d = Kp(money(5, 300), nrrk);
                // bounded(3) gives 0 to 2, so the revenue category is one of keys 2, 3 or 4.
                d.rodzajp = 2 + int(rnd.bounded(3));
                // About one KP in three also gets a second amount, in a category of its own draw
                // that may equal the first.
                if (rnd.bounded(3) == 0) {
                    d.in2 = money(1, 80);
                    d.rodzajp2 = 2 + int(rnd.bounded(3));
                }
            } else if (roll < 9) {
                d = Kw(money(1, 90), nrrk);
                // Costs use only keys 2 and 3.
                d.rodzajk = 2 + int(rnd.bounded(2));
            } else {
                d = Wb(money(10, 400), money(1, 20));
                ++nrrk;
            }
            // Periods count from July 2023 as 1, so September 2023 is period 3, as
            // equalsThePeriodicReports assumes.
            d.okres = month + 1;
            // The day offset i*27/count stays below 27, so every date falls in its own month. For
            // example, with count 6 and i 5, the offset is 22 and the date is the 23rd.
            d.date = first.addDays(i * 27 / count).toString(Qt::ISODate);
            docs << d;
        }
    }
    WriteLedger(t, docs);
    // Category 4 is marked only after the documents are written, so documents still point at it.
    t.Run({QStringLiteral("UPDATE PRZYCHODY SET US='1' WHERE ID_PRZYCHODY=4")});
    return docs;
}

// If the read fails, qFatal ends the whole run rather than failing a single slot.
YearReportData Load(int firstYear) {
    YearReportData d;
    if (!DB->RunAction([&] { d = LoadYearReport(firstYear); }))
        qFatal("Cannot read the yearly summary");
    return d;
}

// Finds the highest document number matching the condition, then takes the largest POZOSTALESR
// among that document's rows, as cents.
Cents Balance(TestDb& t, const QString& where) {
    return ToCents(t.Value(QStringLiteral("SELECT MAX(POZOSTALESR) FROM DOKUMENT WHERE NRDOK="
                                          "(SELECT MAX(NRDOK) FROM DOKUMENT WHERE %1)")
                               .arg(where)));
}

// Linear search by id; returns nullptr when the id is absent. The pointer stays valid only while
// the list is unchanged.
const YearCategory* Find(const QVector<YearCategory>& list, int id) {
    for (const YearCategory& c : list)
        if (c.id == id)
            return &c;
    return nullptr;
}

// With ORVA_KEEP_PDF set to a folder, a copy of the PDF goes there, to be
// looked at.
void Keep(const QString& pdf, const QString& name) {
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    const QString folder = qEnvironmentVariable("ORVA_KEEP_PDF");
    if (!folder.isEmpty()) {
        QFile::remove(folder + QLatin1Char('/') + name);
        QFile::copy(pdf, folder + QLatin1Char('/') + name);
    }
}

// Returns the first line that starts with `start`, or an empty string. Callers compare the whole
// line, so any extra text on it fails the check.
QString LineStarting(const QString& text, const QString& start) {
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(start))
            return line;
    return QString();
}

} // namespace

class YearReportTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls init before every slot, so each slot begins with DocView as nullptr.
    void init() { DocView = nullptr; }
    void equalsThePeriodicReports();
    void balancesAndCounts();
    void pagesOfTheSummary();
    void overflowRepeatsTheHeadings_data();
    void overflowRepeatsTheHeadings();
    void commandChoosesTheYear();

  private:
    // Holds the PDFs for as long as the test object lives; slots reuse file names, so a later PDF
    // replaces an earlier one.
    QTemporaryDir dir_;
};

// Every month of the summary holds what the periodic report of that
// month's period shows in "W miesiącu:", category by category and in total.
void YearReportTest::equalsThePeriodicReports() {
    TestDb t;
    GeneratedYear(t);
    const YearReportData year = Load(2023);
    QCOMPARE(year.Label(), QStringLiteral("2023/2024"));
    // Collects each month's totals for the funds check after the loop.
    QVector<Cents> in(12, 0), out(12, 0);
    for (int m = 0; m < 12; ++m) {
        // m 0 gives period 3 (September 2023) and m 11 gives period 14 (August 2024); periods 1
        // and 2 belong to school year 2022.
        const int okres = m + 3; // July 2023 is period 1
        const QDate month = QDate(2023, 9, 1).addMonths(m);
        PeriodicReportData p;
        QVERIFY(DB->RunAction([&] { p = LoadPeriodicReport(okres, month); }));
        const PeriodicAmounts sums = p.Month();
        // Index m of the year's totals is the m-th month counted from September.
        QCOMPARE(year.RevenueTotals()[m], sums.in);
        QCOMPARE(year.CostTotals()[m], sums.out);
        // Categories are matched by id rather than by position, so the two reports may order them
        // differently.
        for (int i = 0; i < p.revenues.size(); ++i) {
            const YearCategory* c = Find(year.revenues, p.revenues[i].id);
            QVERIFY(c);
            QCOMPARE(c->months[m], sums.revenue[i]);
        }
        for (int i = 0; i < p.costs.size(); ++i) {
            const YearCategory* c = Find(year.costs, p.costs[i].id);
            QVERIFY(c);
            QCOMPARE(c->months[m], sums.cost[i]);
        }
        in[m] = sums.in;
        out[m] = sums.out;
    }
    // The retired category keeps its row, as its amounts count in the totals.
    QVERIFY(Find(year.revenues, 4));
    QVERIFY(Find(year.revenues, 4)->Year() > 0);
    // No extra rows: exactly the three revenue and two cost categories.
    QCOMPARE(year.revenues.size(), 3);
    QCOMPARE(year.costs.size(), 2);
    // The funds change over the year must equal the months' revenue minus their costs.
    QCOMPARE(year.fundsEnd - year.fundsStart,
             std::accumulate(in.begin(), in.end(), Cents(0)) - std::accumulate(out.begin(), out.end(), Cents(0)));
}

// Funds at both ends equal the ledger's own running balance; cash leaves
// the bank statements out; documents are counted once each.
void YearReportTest::balancesAndCounts() {
    TestDb t;
    const QVector<TestDoc> docs = GeneratedYear(t);
    const YearReportData year = Load(2023);
    // The opening balance is the ledger balance after the last document before 1 September 2023;
    // the closing one uses 1 September 2024, and no generated date goes past 27 August 2024.
    QCOMPARE(year.fundsStart, Balance(t, QStringLiteral("DATA<'2023-09-01'")));
    QCOMPARE(year.fundsEnd, Balance(t, QStringLiteral("DATA<'2024-09-01'")));
    // 30010 is the opening cash of 300.10 in cents.
    Cents cashStart = 30010, cashEnd = 30010;
    int kp = 0, kw = 0, wb = 0;
    for (const TestDoc& d : docs) {
        // ISO dates compare correctly as strings, because yyyy-MM-dd sorts the same way as the
        // dates.
        const bool inYear = d.date >= QLatin1String("2023-09-01");
        if (d.kind != QLatin1String("WB")) {
            // Each amount is rounded to cents on its own, because products such as 0.29*100 come
            // out as 28.999999999999996 in double; llround gives 29 where truncation would give
            // 28. WB documents are skipped, since cash leaves them out.
            const Cents move = std::llround(d.in * 100) + std::llround(d.in2 * 100) - std::llround(d.out * 100);
            cashEnd += move;
            if (!inYear)
                cashStart += move;
        }
        if (inYear)
            ++(d.kind == QLatin1String("KP") ? kp : d.kind == QLatin1String("KW") ? kw : wb);
    }
    QCOMPARE(year.cashStart, cashStart);
    QCOMPARE(year.cashEnd, cashEnd);
    QCOMPARE(year.kp, kp);
    QCOMPARE(year.kw, kw);
    QCOMPARE(year.wb, wb);
    // The year before holds only July and August; the first school year of
    // the ledger starts from the opening values.
    const YearReportData before = Load(2022);
    QCOMPARE(before.fundsStart, Cents(150025));
    QCOMPARE(before.cashStart, Cents(30010));
    QCOMPARE(before.fundsEnd, year.fundsStart);
    QCOMPARE(before.cashEnd, year.cashStart);
    QVector<int> years;
    QVERIFY(DB->RunAction([&] { years = SchoolYearsPresent(); }));
    // July and August 2023 fall in school year 2022, and the rest in 2023.
    QCOMPARE(years, (QVector<int>{2022, 2023}));
}

// One landscape A4 page for ten categories of each kind, read back from the
// PDF.
void YearReportTest::pagesOfTheSummary() {
    TestDb t;
    // Ten categories of each kind still fit on one page.
    AddCategories(t, 10, 10);
    t.Run({QStringLiteral("UPDATE PRZYCHODY SET NAZWA='Składki członkowskie' WHERE ID_PRZYCHODY=2"),
           QStringLiteral("UPDATE STANP SET WARTOSC=1000, KASAWARTOSC=200")});
    // With revenue keys starting at 2, key 11 is the category printed as P10, which gets the
    // split's 10.00.
    TestDoc split = Kp(1234.56);
    split.in2 = 10;
    split.rodzajp2 = 11;
    TestDoc trip = Kw(99.99);
    trip.rodzajk = 11;
    // 3 February 2025, period 2, falls in school year 2024/2025.
    trip.date = QStringLiteral("2025-02-03");
    trip.okres = 2;
    TestDoc bank = Wb(50, 0.5);
    // The bank statement puts 50 into revenue category 3 and takes 0.50 out.
    bank.rodzajp = 3;
    WriteLedger(t, {split, bank, trip});
    // School year 2024 prints as 2024/2025.
    const Report report = YearReport(Load(2024));
    QCOMPARE(report.pages.size(), 1);
    const QString pdf = PdfOf(report, dir_.filePath(QStringLiteral("year.pdf")));
    const QVector<QSizeF> sizes = PdfText::PageSizes(pdf);
    QCOMPARE(sizes.size(), 1);
    // Landscape A4, 297 by 210 mm after rounding.
    QCOMPARE(qRound(sizes[0].width()), 297);
    QCOMPARE(qRound(sizes[0].height()), 210);
    const QString text = PlainPdfText(pdf);
    QCOMPARE(LineStarting(text, QStringLiteral("Sprawozdanie")),
             QStringLiteral("Sprawozdanie finansowe za rok szkolny 2024/2025"));
    QCOMPARE(LineStarting(text, QStringLiteral("od ")), QStringLiteral("od 01.09.2024 do 31.08.2025"));
    QCOMPARE(LineStarting(text, QStringLiteral("Stan środków na początek")),
             QStringLiteral("Stan środków na początek roku szkolnego 1 000,00 zł"));
    QCOMPARE(LineStarting(text, QStringLiteral("Składki")),
             QStringLiteral("Składki członkowskie 1 234,56 1 234,56"));
    // A category row leaves its empty months blank, so it holds only the September amount and the
    // year total; the Razem row prints 0,00 for every month.
    QCOMPARE(LineStarting(text, QStringLiteral("P10 ")), QStringLiteral("P10 10,00 10,00"));
    // 1234.56 + 10.00 + 50.00 (the WB) gives 1294.56.
    QCOMPARE(LineStarting(text, QStringLiteral("Razem przychody")),
             QStringLiteral("Razem przychody 1 294,56 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 0,00 "
                            "1 294,56"));
    QCOMPARE(LineStarting(text, QStringLiteral("K10 ")), QStringLiteral("K10 99,99 99,99"));
    // 1000.00 + 1294.56 - 99.99 - 0.50 gives 2194.07.
    QCOMPARE(LineStarting(text, QStringLiteral("Stan środków na koniec")),
             QStringLiteral("Stan środków na koniec roku szkolnego 2 194,07 zł"));
    // LineStarting returns only the first "w tym" line, the starting cash of 200.00. The closing
    // cash, 200.00 + 1234.56 + 10.00 - 99.99 = 1344.57, is checked with contains.
    QCOMPARE(LineStarting(text, QStringLiteral("w tym")), QStringLiteral("w tym stan kasy 200,00 zł"));
    QVERIFY(text.contains(QStringLiteral("w tym stan kasy 1 344,57 zł")));
    QCOMPARE(LineStarting(text, QStringLiteral("Liczba")),
             QStringLiteral("Liczba dokumentów w roku: KP 1, KW 1, WB 1"));
    QVERIFY(text.contains(QStringLiteral("1 z 1")));
    QVERIFY(text.contains(QStringLiteral("Wrzesień")));
    QVERIFY(text.contains(QStringLiteral("Sierpień")));
    // The same figures in the CSV table.
    QCOMPARE(report.table.first().size(), 14);
    QVERIFY(report.table.contains(QStringList{QStringLiteral("Składki członkowskie"), QStringLiteral("1234,56")} +
                                  QStringList(11, QStringLiteral("0,00")) + QStringList{QStringLiteral("1234,56")}));
    Keep(pdf, QStringLiteral("summary.pdf"));
}

void YearReportTest::overflowRepeatsTheHeadings_data() {
    QTest::addColumn<int>("categories");
    QTest::addColumn<int>("pages");
    // Each row gives the categories of each kind and the pages expected for them.
    QTest::newRow("ten of each") << 10 << 1;
    QTest::newRow("twenty of each") << 20 << 2;
    QTest::newRow("forty of each") << 40 << 3;
}

// Beyond a page, a table goes on under its title marked as continued and its
// column headings; every page says which of how many it is.
void YearReportTest::overflowRepeatsTheHeadings() {
    QFETCH(int, categories);
    QFETCH(int, pages);
    TestDb t;
    AddCategories(t, categories, categories);
    // One KP and one KW, with no WB, as the count line at the end expects.
    WriteLedger(t, {Kp(10), Kw(5)});
    const Report report = YearReport(Load(2024));
    QCOMPARE(report.pages.size(), pages);
    const QString pdf = PdfOf(report, dir_.filePath(QStringLiteral("overflow.pdf")));
    for (int page = 0; page < pages; ++page) {
        const QString text = PlainPdfText(pdf, page);
        QVERIFY(text.contains(QStringLiteral("%1 z %2").arg(page + 1).arg(pages)));
        QVERIFY(text.contains(QStringLiteral("Sprawozdanie finansowe za rok szkolny 2024/2025")));
        // Every page after the first must open with a continued heading, or with the cost table
        // starting at the beginning of a line when the revenue table ended on the page before.
        if (page > 0) {
            const bool continued = text.contains(QStringLiteral("Przychody (ciąg dalszy)")) ||
                                   text.contains(QStringLiteral("Koszty (ciąg dalszy)")) ||
                                   text.contains(QStringLiteral("\nKoszty"));
            QVERIFY2(continued, qPrintable(text));
        }
    }
    // Every category once, the totals after the last.
    const QString all = PlainPdfText(pdf);
    for (int i = 1; i <= categories; ++i) {
        // The leading newline and trailing space keep P1 from matching P10 to P19, and count only
        // rows that begin a line.
        QCOMPARE(all.count(QStringLiteral("\nP%1 ").arg(i)), 1);
        QCOMPARE(all.count(QStringLiteral("\nK%1 ").arg(i)), 1);
    }
    // The cost total must come after the last cost row.
    QVERIFY(all.indexOf(QStringLiteral("Razem koszty")) > all.indexOf(QStringLiteral("\nK%1 ").arg(categories)));
    QVERIFY(all.contains(QStringLiteral("Liczba dokumentów w roku: KP 1, KW 1, WB 0")));
    Keep(pdf, QStringLiteral("summary-%1.pdf").arg(categories));
}

// "Wydruki > Sprawozdanie roczne": the year of the selected document is
// offered first; the preview shows the chosen one.
void YearReportTest::commandChoosesTheYear() {
    TestDb t;
    GeneratedYear(t);
    TestWindow w(t);
    // The document list is fully loaded before a row is selected.
    DocView->CompleteLoad();
    DocView->SetCurrentRow(3); // July 2023: school year 2022/2023
    const QString pdf = dir_.filePath(QStringLiteral("command.pdf"));
    bool offered = false;
    // The zero-delay timer fires once the modal dialog's event loop runs inside trigger(). It
    // checks what the dialog offers, then picks the second year and presses show.
    QTimer::singleShot(0, [&] {
        TRokSzkolny* dialog = w.main().RokSzkolny;
        // Only two school years exist in the generated ledger.
        offered = dialog && dialog->isVisible() && dialog->ComboRok->count() == 2 &&
                  dialog->ComboRok->currentText() == QStringLiteral("2022/2023");
        if (dialog) {
            dialog->ComboRok->setCurrentIndex(1);
            dialog->PokazButClick();
        }
    });
    // Exactly one preview must come out of the command.
    QCOMPARE(CatchPreviews([&] { w.main().Sprawozdanie1->trigger(); }, pdf), 1);
    QVERIFY(offered);
    QCOMPARE(LineStarting(PlainPdfText(pdf, 0), QStringLiteral("Sprawozdanie")),
             QStringLiteral("Sprawozdanie finansowe za rok szkolny 2023/2024"));
    // The command must not raise any message box.
    QVERIFY(t.ui().messages.isEmpty());
}

QTEST_MAIN(YearReportTest)
#include "yearreport_test.moc"
