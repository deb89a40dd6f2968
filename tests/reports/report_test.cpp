// The report layer: pages in millimetres, bands over rows, page numbers,
// and the same pages on paper, in a PDF, as pictures and in the preview.
#include "common/pdftext.h"
#include "reports/bands.h"
#include "reports/export.h"
#include "reports/preview.h"
#include "reports/render.h"

#include <QFile>
#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Row i holds NRPOZ = i, for i from 1 to count.
QVector<DbRow> NumberedRows(int count) {
    QVector<DbRow> rows;
    for (int i = 1; i <= count; ++i) {
        DbRow r;
        r.append(QStringLiteral("NRPOZ"), i);
        rows << r;
    }
    return rows;
}

// Two page sets over the same rows, like the periodic report: revenues on
// landscape Letter with 10 mm margins, costs with 5 mm margins.
Report TwoPageSets(int rows) {
    Report report;
    report.title = QStringLiteral("Zestawienie");
    const QVector<DbRow> data = NumberedRows(rows);
    for (const QString& set : {QStringLiteral("Przychody"), QStringLiteral("Rozchody")}) {
        // Each set gets its own BandWriter, page format and margin. Rows print as the set's first
        // letter plus NRPOZ, for example P1 or R60.
        BandWriter w(report, PageFormat::LandscapeLetter(set == QLatin1String("Przychody") ? 10 : 5));
        w.SetPageHeader(9,
                        [&](Area& a) { a.Text(3, 0, 60, 5, QStringLiteral("Nagłówek ") + set); });
        w.SetPageFooter(
            4, [](Area& a) { a.Text(241, 0, 30, 4, PageTokens::NOfM(), TextStyle().Size(8)); });
        w.Add(22, [](Area& a) { a.Text(1, 17, 20, 5, QStringLiteral("Kolumny")); });
        w.AddRows(data, 8, [&](Area& a, const DbRow& r, int) {
            a.Text(1, 0, 20, 4, set.left(1) + r.value(0).toString());
        });
        w.Add(12, [](Area& a) { a.Text(13, 0, 40, 4, QStringLiteral("Razem:")); });
    }
    return report;
}

// A single default-format page holding bold text, a right-aligned amount, a dotted line, a grey
// fill and a rectangle.
Report Sample() {
    Report report;
    report.title = QStringLiteral("Próba");
    Area a(report.AddPage(PageFormat()));
    a.Text(10, 10, 60, 6, QStringLiteral("Zażółć gęślą jaźń"), TextStyle().Size(12).Bold());
    a.Text(100, 10, 50, 5, QStringLiteral("1 234,50"), TextStyle().Align(Qt::AlignRight));
    a.Line(10, 30, 180, 30, 0.26, Qt::DotLine);
    a.Fill(10, 40, 50, 5, Qt::gray);
    a.Rect(10, 50, 50, 20);
    return report;
}

} // namespace

// Registers TextStyle so it can be used as a QTest data column.
Q_DECLARE_METATYPE(TextStyle)

class ReportTest : public QObject {
    Q_OBJECT
  private slots:
    void bandsFillPageSetsAndNumberAllPages();
    void pdfAndPrinterPlaceTextAlike();
    void chosenPaperTakesThePageScaled();
    void textBoxes_data();
    void textBoxes();
    void rotatedTextRunsBottomToTop();
    void pngOnePerPageAndCsv();
    void previewOpensAtFullSizeAndExports();
    void previewShowsTheWholePageWidth();
    void screenCutsTextAsPaperDoes_data();
    void screenCutsTextAsPaperDoes();

  private:
    // The temporary directory is removed together with the test object, and File maps a name into
    // it.
    QTemporaryDir dir_;
    QString File(const QString& name) const { return dir_.filePath(name); }
};

void ReportTest::bandsFillPageSetsAndNumberAllPages() {
    const Report report = TwoPageSets(60);
    const QString pdf = File(QStringLiteral("sets.pdf"));
    QVERIFY(WritePdf(report, pdf));

    // Each set takes three pages: 60 rows of 8 mm after a 22 mm column head,
    // between a 9 mm page header and a 4 mm footer.
    const QVector<QSizeF> sizes = PdfText::PageSizes(pdf);
    QCOMPARE(sizes.size(), report.pages.size());
    // With 10 mm margins, 215.9 − 20 − 9 − 4 leaves 182.9 mm. The first page takes (182.9 − 22) /
    // 8 = 20 rows, the next 22, and the last the 18 left plus the total, making three pages. With
    // 5 mm margins the counts are 21, 24 and 15.
    QCOMPARE(sizes.size(), 6);
    for (const QSizeF& s : sizes) {
        QVERIFY2(qAbs(s.width() - 279.4) < 0.5 && qAbs(s.height() - 215.9) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2").arg(s.width()).arg(s.height())));
    }
    QStringList seen;
    for (int page = 0; page < sizes.size(); ++page) {
        const QString text = PdfText::Text(pdf, page);
        const bool revenues = page < 3;
        QVERIFY(text.contains(revenues ? QStringLiteral("Nagłówek Przychody")
                                       : QStringLiteral("Nagłówek Rozchody")));
        // The page count runs over both sets, so every page reads "n z 6".
        QVERIFY2(text.contains(QStringLiteral("%1 z 6").arg(page + 1)), qPrintable(text));
        // The column head appears only on the first page of each set, and the total only on the
        // last.
        QCOMPARE(text.contains(QLatin1String("Kolumny")), page == 0 || page == 3);
        QCOMPARE(text.contains(QLatin1String("Razem:")), page == 2 || page == 5);
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+"))))
            if (QRegularExpression(QStringLiteral("^[PR]\\d+$")).match(word).hasMatch())
                seen << word;
    }
    QStringList expected;
    for (const QString& set : {QStringLiteral("P"), QStringLiteral("R")})
        for (int i = 1; i <= 60; ++i)
            expected << set + QString::number(i);
    // Every row appears exactly once, in order, first all P rows and then all R rows.
    QCOMPARE(seen, expected);

    // Bands stay above the footer and the page header sits at the margin.
    const QVector<PdfText::Word> words = PdfText::Words(pdf);
    for (const PdfText::Word& w : words) {
        const double margin = w.page < 3 ? 10 : 5;
        if (w.text.startsWith(QLatin1Char('P')) || w.text.startsWith(QLatin1Char('R')))
            QVERIFY2(w.box.bottom() < 215.9 - margin - 4, qPrintable(w.text));
    }
    const auto header = PdfText::Find(words, QStringLiteral("Nagłówek"), 4);
    QCOMPARE(header.size(), 1);
    // Its left edge is the 5 mm margin plus the header text's 3 mm offset, which places it on a
    // Rozchody page.
    QVERIFY(qAbs(header[0].box.left() - (5 + 3)) < 1);
}

void ReportTest::pdfAndPrinterPlaceTextAlike() {
    const Report report = TwoPageSets(30);
    const QString direct = File(QStringLiteral("direct.pdf"));
    const QString printed = File(QStringLiteral("printed.pdf"));
    QVERIFY(WritePdf(report, direct));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    QVERIFY(PrintReport(report, printer));

    const QVector<PdfText::Word> a = PdfText::Words(direct);
    const QVector<PdfText::Word> b = PdfText::Words(printed);
    // Printing through a PDF printer and writing the PDF directly must give the same words on the
    // same pages, within 0.2 mm, on pages of the same sizes.
    QCOMPARE(b.size(), a.size());
    for (int i = 0; i < a.size(); ++i) {
        QCOMPARE(b[i].text, a[i].text);
        QCOMPARE(b[i].page, a[i].page);
        QVERIFY2(qAbs(a[i].box.left() - b[i].box.left()) < 0.2 &&
                     qAbs(a[i].box.top() - b[i].box.top()) < 0.2,
                 qPrintable(a[i].text));
    }
    QCOMPARE(PdfText::PageSizes(printed), PdfText::PageSizes(direct));
}

void ReportTest::chosenPaperTakesThePageScaled() {
    // After the page setup chose A5, an A4 page is shrunk onto it whole.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = File(QStringLiteral("a5.pdf"));
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A5));
    QVERIFY(PrintReport(Sample(), printer, true));
    const QVector<QSizeF> sizes = PdfText::PageSizes(pdf);
    QCOMPARE(sizes.size(), 1);
    QVERIFY(qAbs(sizes[0].width() - 148) < 0.5 && qAbs(sizes[0].height() - 210) < 0.5);
    // 148/210 is A5's width over A4's. The expected left edge is 20.5 mm scaled by that ratio,
    // about 14.45 mm.
    const double scale = 148.0 / 210;
    const auto word = PdfText::Find(PdfText::Words(pdf), QStringLiteral("Zażółć"));
    QCOMPARE(word.size(), 1);
    QVERIFY2(qAbs(word[0].box.left() - (20 + 0.5) * scale) < 0.5,
             qPrintable(QString::number(word[0].box.left())));
}

void ReportTest::textBoxes_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<TextStyle>("style");
    QTest::addColumn<QSizeF>("size");
    // `first` holds the words left in the box, and `second` holds those passed on to the box at
    // y=100.
    QTest::addColumn<QString>("first");  // text of the box
    QTest::addColumn<QString>("second"); // what flowed on to the next box
    const QString long_ = QStringLiteral("Rada Rodziców przy Szkole Podstawowej numer jeden");
    QTest::newRow("cut at the edge")
        << long_ << TextStyle() << QSizeF(30, 5) << QStringLiteral("Rada Rodziców pr") << QString();
    QTest::newRow("wrapped within the box")
        << long_ << TextStyle().Wrap() << QSizeF(50, 30)
        << QStringLiteral("Rada Rodziców przy Szkole Podstawowej numer jeden") << QString();
    // A 5 mm box holds one wrapped line, and the rest flows on to the next box.
    QTest::newRow("rest flows on")
        << long_ << TextStyle().Wrap() << QSizeF(50, 5)
        << QStringLiteral("Rada Rodziców przy Szkole") << QStringLiteral("Podstawowej numer jeden");
    QTest::newRow("line break flows on")
        << QStringLiteral("Jan Kowalski\nul. Długa 5") << TextStyle().Wrap() << QSizeF(150, 5)
        << QStringLiteral("Jan Kowalski") << QStringLiteral("ul. Długa 5");
    // Two bold 8 pt lines are expected to fit in 8 mm.
    QTest::newRow("two lines fit 8 mm")
        << QStringLiteral("Winien\nkasa") << TextStyle().Bold().Wrap() << QSizeF(14, 8)
        << QStringLiteral("Winien kasa") << QString();
}

void ReportTest::textBoxes() {
    QFETCH(QString, text);
    QFETCH(TextStyle, style);
    QFETCH(QSizeF, size);
    QFETCH(QString, first);
    QFETCH(QString, second);
    Report report;
    Area a(report.AddPage(PageFormat()));
    // Text returns the point where the text stopped, and Flow continues from there in the second,
    // empty box.
    const int from = a.Text(20, 20, size.width(), size.height(), text, style);
    a.Flow(from, a.Text(20, 100, 150, 20, QString(), TextStyle().Size(8)));
    const QString pdf = File(QStringLiteral("box.pdf"));
    QVERIFY(WritePdf(report, pdf));

    QStringList inBox, flowed;
    for (const PdfText::Word& w : PdfText::Words(pdf)) {
        // Words sit 10 mm right of and below the Area coordinates, so the first box spans 30 to 30
        // + width.
        QVERIFY2(w.box.left() >= 30 - 0.01 && w.box.right() <= 30 + size.width() + 0.3,
                 qPrintable(w.text));
        // The second box starts at Area y=100, which is page y=110, so tops below 100 belong to
        // the first box.
        if (w.box.top() < 100)
            inBox << w.text;
        else
            flowed << w.text;
        if (w.box.top() < 100)
            QVERIFY2(w.box.bottom() <= 30 + size.height() + 0.5, qPrintable(w.text));
    }
    // Words cut at the box's edge never reach the page, not even hidden.
    QCOMPARE(inBox.join(QLatin1Char(' ')), first);
    QCOMPARE(flowed.join(QLatin1Char(' ')), second);
}

void ReportTest::rotatedTextRunsBottomToTop() {
    Report report;
    Area a(report.AddPage(PageFormat()));
    a.Text(100, 100, 8, 40, QStringLiteral("Składki"), TextStyle().Rotate(90));
    const QString pdf = File(QStringLiteral("rotated.pdf"));
    QVERIFY(WritePdf(report, pdf));
    const QVector<PdfText::Word> words = PdfText::Words(pdf);
    QCOMPARE(words.size(), 1);
    const QRectF box = words[0].box;
    // A heading standing in a narrow column: tall, starting at its foot.
    QVERIFY(box.height() > 2 * box.width());
    // The 8 × 40 box at (100, 100) covers page x from 110 to 118. The text starts at its foot,
    // near y = 100 + 40 + 10 = 150.
    QVERIFY(box.left() > 110 && box.right() < 118);
    QVERIFY2(qAbs(box.bottom() - (150 - 0.5)) < 1, qPrintable(QString::number(box.bottom())));
}

void ReportTest::pngOnePerPageAndCsv() {
    Report report = TwoPageSets(30);
    const QStringList files = WritePng(report, File(QStringLiteral("strony.png")), 50);
    QCOMPARE(files.size(), report.pages.size());
    QVERIFY(files.last().endsWith(QStringLiteral("strony_%1.png").arg(files.size())));
    const QImage page(files.first());
    // At 50 dpi, Letter landscape is 11 × 50 = 550 pixels wide and 8.5 × 50 = 425 pixels high.
    QCOMPARE(page.size(), QSize(qRound(279.4 / 25.4 * 50), qRound(215.9 / 25.4 * 50)));
    // A one-page report is written under the given name, without a page suffix.
    QCOMPARE(WritePng(Sample(), File(QStringLiteral("jedna.png")), 50),
             QStringList{File(QStringLiteral("jedna.png"))});

    // Without report.table there is nothing to write, and WriteCsv fails.
    QVERIFY(!WriteCsv(report, File(QStringLiteral("brak.csv"))));
    report.table = {
        {QStringLiteral("Lp."), QStringLiteral("Treść"), QStringLiteral("Kwota")},
        {QStringLiteral("1"), QStringLiteral("Składka; wrzesień"), QStringLiteral("1 234,50")},
        {QStringLiteral("2"), QStringLiteral("Druk \"A\""), QStringLiteral("0,00")}};
    QVERIFY(WriteCsv(report, File(QStringLiteral("t.csv"))));
    QFile csv(File(QStringLiteral("t.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QByteArray bytes = csv.readAll();
    // After the three leading bytes the file is UTF-8 text.
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // Fields are separated by semicolons and rows end with CRLF. A field holding a semicolon or a
    // quote is quoted, with its quotes doubled.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             QStringLiteral("Lp.;Treść;Kwota\r\n1;\"Składka; wrzesień\";1 234,50\r\n"
                            "2;\"Druk \"\"A\"\"\";0,00\r\n"));
}

void ReportTest::previewOpensAtFullSizeAndExports() {
    ReportPreview preview(TwoPageSets(30));
    // The preview opens on page 0 at 100 %. The CSV button is off because the report has no table.
    QCOMPARE(preview.Zoom(), 1.0);
    QCOMPARE(preview.CurrentPage(), 0);
    QVERIFY(!preview.CsvBut->isEnabled());
    QVERIFY(!preview.PriorBut->isEnabled());
    preview.NextButClick();
    QCOMPARE(preview.CurrentPage(), 1);
    preview.LastButClick();
    QCOMPARE(preview.CurrentPage(), preview.report().pages.size() - 1);
    QVERIFY(!preview.NextBut->isEnabled());
    // Next on the last page leaves the page unchanged.
    preview.NextButClick();
    QCOMPARE(preview.CurrentPage(), preview.report().pages.size() - 1);
    preview.ZoomInButClick();
    // Zoom moves in steps of 0.25: 1 → 1.25 → 1.0 → 0.75.
    QCOMPARE(preview.Zoom(), 1.25);
    preview.ZoomOutButClick();
    preview.ZoomOutButClick();
    QCOMPARE(preview.Zoom(), 0.75);

    const QString pdf = File(QStringLiteral("preview.pdf"));
    QVERIFY(preview.ExportPdf(pdf));
    QVERIFY(!preview.ExportCsv(File(QStringLiteral("brak.csv"))));
    QCOMPARE(PdfText::PageSizes(pdf).size(), preview.report().pages.size());
    QCOMPARE(preview.ExportPng(File(QStringLiteral("p.png"))).size(),
             preview.report().pages.size());

    Report tabular = Sample();
    tabular.table = {{QStringLiteral("Lp.")}, {QStringLiteral("1")}};
    ReportPreview withTable(tabular);
    QVERIFY(withTable.CsvBut->isEnabled());
    QVERIFY(withTable.ExportCsv(File(QStringLiteral("tabela.csv"))));
}

// The landscape periodic report's last column is in sight as the preview
// opens: at 100 % when the screen is wide enough, else at the page's width.
void ReportTest::previewShowsTheWholePageWidth() {
    ReportPreview preview(TwoPageSets(30));
    preview.show();
    QVERIFY(QTest::qWaitForWindowExposed(&preview));
    auto* scroll = preview.findChild<QScrollArea*>();
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    // The page's width in pixels at 100 % plus 24. When that plus 40 fits the screen, the zoom
    // must stay at 1.
    const double pagePx = 279.4 / 25.4 * preview.logicalDpiX() + 24;
    const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
    if (pagePx + 40 < screen)
        QCOMPARE(preview.Zoom(), 1.0);
    else
        QVERIFY(preview.Zoom() < 1.0);
    // At any zoom the page must fit the viewport's width, so no horizontal scroll bar is needed.
    QVERIFY2(scroll->widget()->sizeHint().width() <= scroll->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(scroll->widget()->sizeHint().width())
                            .arg(scroll->viewport()->width())));
}

void ReportTest::screenCutsTextAsPaperDoes_data() {
    QTest::addColumn<int>("dpi");
    for (int dpi : {72, 96, 120, 144, 300})
        QTest::newRow(qPrintable(QStringLiteral("%1 dpi").arg(dpi))) << dpi;
}

// The periodic report's header fits its box on paper; on a screen its
// colon must not be cut off: the picture with it differs from one without.
void ReportTest::screenCutsTextAsPaperDoes() {
    // The same 8 pt bold header is drawn with and without its colon in a 40 × 4.5 mm box, at each
    // resolution.
    QFETCH(int, dpi);
    auto header = [dpi](const QString& text) {
        Report report;
        Area a(report.AddPage(PageFormat::LandscapeLetter(10)));
        a.Text(3, 0, 40, 4.5, text, TextStyle().Size(8).Bold());
        return PageImage(report, 0, dpi);
    };
    // If the colon were cut off at this resolution, both pictures would be the same.
    QVERIFY(header(QStringLiteral("Raport okresowy za miesiąc:")) !=
            header(QStringLiteral("Raport okresowy za miesiąc")));
}

QTEST_MAIN(ReportTest)
#include "report_test.moc"
