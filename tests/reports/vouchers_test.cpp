// The printed KP and KW vouchers, read back from their PDF as a treasurer
// would read the sheet.
#include "common/pdftext.h"
#include "common/testdb.h"
#include "data/polish.h"
#include "reports/export.h"
#include "reports/preview.h"
#include "reports/vouchers.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

namespace {

using PdfText::Word;

// Tests that KP and KW vouchers print correctly, by reading the rendered PDF back as text and as
// positioned words. Each test opens a fresh TestDb, inserts DOKUMENT rows built by Insert from a
// Line, renders document 1 through Render into the temporary directory, and checks what PdfText
// extracts. The checks cover the printed number, the amount in figures and words, the copy
// repeating the original, where each element stands on the sheet, wrapping of a long payer, a
// receipt split over two lines, and the modal preview. Positions are in millimetres from the
// sheet's top-left corner, measured against Margin, KpTop and KwTop.
constexpr double Margin = 10;
constexpr double KpTop = Margin + 5; // upper block of a KP, from the sheet's top
constexpr double KwTop = Margin;

// One ledger line of a KP (kind "KP") or a KW (kind "KW").
struct Line {
    // The defaults are what other tests expect to find: number 7 dated 2008-10-15 prints as
    // 7/2008/2009, the payer's first word is "Jan", and the description starts with "Składka".
    QString kind = QStringLiteral("KP");
    int nrDok = 1;
    QString date = QStringLiteral("2008-10-15");
    double amount = 1234.5;
    QString number = QStringLiteral("7");
    QString person = QStringLiteral("Jan Kowalski");
    QString description = QStringLiteral("Składka na komitet");
    // For a KP this goes into RODZAJP, for a KW into RODZAJK; the other column is set to 1.
    int category = 1;
};

// Turns a null string into the SQL NULL and any other string into a quoted literal with its quotes
// doubled, so O'Brien becomes 'O''Brien'. An empty but non-null string becomes '' rather than
// NULL.
QString Quoted(const QString& text) {
    return text.isNull()
               ? QStringLiteral("NULL")
               : QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QLatin1String("''")) +
                     QLatin1Char('\'');
}

// A KP puts the amount in PRZYCHOD and 0 in ROZCHOD, and a KW does the reverse; amounts are
// written with two decimals, so 1234.5 becomes 1234.50. A KP stores its number in NUMER and NULL
// in NRKW. A KW stores a fixed invoice number in NUMER and its own number in NRKW. NRPOZ is nrDok
// + 40, which gives 41 for the default line.
QString Insert(const Line& l) {
    const bool kp = l.kind == QLatin1String("KP");
    return QStringLiteral(
               "INSERT INTO DOKUMENT (DATA,PRZYCHOD,ROZCHOD,NRDOK,NRPOZ,RODZAJP,RODZAJK,RODZAJDOK,"
               "NUMER,OPIS,POZOSTALESR,OKRES,NRRK,KTO,NRKW) VALUES ('%1',%2,%3,%4,%5,%6,%7,'%8',"
               "%9,%10,0,1,3,%11,%12)")
        .arg(l.date)
        .arg(QString::number(kp ? l.amount : 0, 'f', 2))
        .arg(QString::number(kp ? 0 : l.amount, 'f', 2))
        .arg(l.nrDok)
        .arg(l.nrDok + 40)
        .arg(kp ? l.category : 1)
        .arg(kp ? 1 : l.category)
        .arg(l.kind)
        .arg(Quoted(kp ? l.number : QStringLiteral("FV/12/2008")), Quoted(l.description),
             Quoted(l.person), kp ? QStringLiteral("NULL") : Quoted(l.number));
}

// Words separated by any blanks, so "1 234,50" with its no-break space
// and pdftotext's plain blank compare alike.
QStringList Words(const QString& text) {
    // The no-break space is listed explicitly beside \s so that it always counts as a separator.
    // Because empty parts are skipped, leading or trailing blanks add no words.
    return text.split(QRegularExpression(QStringLiteral("[\\s\\x{00A0}]+")), Qt::SkipEmptyParts);
}

// The page number of a one-page report at the foot of the sheet.
QRegularExpression PageOneOfOne() {
    // Without the multiline option, $ anchors only at the end of the whole text or just before a
    // final newline, so the page number must be the last thing extracted.
    return QRegularExpression(QStringLiteral(" 1 z 1$"));
}

// Matches a word made only of dots, such as a dotted rule; an empty string does not match, and
// neither does "1.2".
bool IsDots(const QString& text) {
    return !text.isEmpty() && text.count(QLatin1Char('.')) == text.size();
}

} // namespace

// QTest runs each private slot, and each _data slot supplies the rows for the test slot of the
// same name.
class VouchersTest : public QObject {
    Q_OBJECT
  private slots:
    void numberCarriesTheSchoolYear_data();
    void numberCarriesTheSchoolYear();
    void amountInFiguresAndWords_data();
    void amountInFiguresAndWords();
    void copyRepeatsTheOriginal_data();
    void copyRepeatsTheOriginal();
    void elementsStandWhereTheFormHasThem_data();
    void elementsStandWhereTheFormHasThem();
    void longPayerContinuesOnTheSecondLine();
    void splitReceiptPrintsBothLinesAndTheirTotal();
    void previewWaitsUntilClosed();

  private:
    // Renders the voucher of document 1 to PDF; returns the file.
    QString Render(const QString& kind, const QString& name);
    // Holds every PDF written during the run; a test that renders under the same name again
    // overwrites the earlier file.
    QTemporaryDir dir_;
};

// Always renders document 1, because Line's default nrDok is 1 and every test inserts its rows
// under that number. If the PDF cannot be written, qFatal ends the whole run instead of failing a
// single test.
QString VouchersTest::Render(const QString& kind, const QString& name) {
    const Report report = kind == QLatin1String("KP") ? KpVoucher(1) : KwVoucher(1);
    const QString pdf = dir_.filePath(name + QStringLiteral(".pdf"));
    if (!WritePdf(report, pdf))
        qFatal("Cannot write %s", qPrintable(pdf));
    return pdf;
}

// The school year runs from September to August. Dates in October 2008 and March 2009 both give
// 2008/2009, 2009-09-01 starts 2009/2010, and 2009-08-31 still closes 2008/2009. A stored number
// that is not a whole number, such as "7a" or "12/B", is printed as stored with no year.
void VouchersTest::numberCarriesTheSchoolYear_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("printed");
    QTest::newRow("October") << "KP"
                             << "2008-10-15"
                             << "7"
                             << "7/2008/2009";
    QTest::newRow("March of the same school year") << "KP"
                                                   << "2009-03-15"
                                                   << "7"
                                                   << "7/2008/2009";
    QTest::newRow("September starts the next") << "KP"
                                               << "2009-09-01"
                                               << "7"
                                               << "7/2009/2010";
    QTest::newRow("August ends the year") << "KP"
                                          << "2009-08-31"
                                          << "7"
                                          << "7/2008/2009";
    QTest::newRow("leading zeros dropped") << "KP"
                                           << "2008-10-15"
                                           << "007"
                                           << "7/2008/2009";
    QTest::newRow("not a whole number") << "KP"
                                        << "2008-10-15"
                                        << "7a"
                                        << "7a";
    QTest::newRow("KW number") << "KW"
                               << "2009-01-20"
                               << "12"
                               << "12/2008/2009";
    QTest::newRow("KW number as text") << "KW"
                                       << "2009-01-20"
                                       << "12/B"
                                       << "12/B";
}

void VouchersTest::numberCarriesTheSchoolYear() {
    QFETCH(QString, kind);
    QFETCH(QString, date);
    QFETCH(QString, stored);
    QFETCH(QString, printed);
    TestDb t;
    Line line;
    line.kind = kind;
    line.date = date;
    line.number = stored;
    t.Run({Insert(line)});
    const QString text = PdfText::Text(Render(kind, QStringLiteral("number")));
    // The trailing newline requires the number to end its line, so extra characters after it would
    // not count. A count of 2 is one match on the original and one on the copy.
    const QString expected = kind + QStringLiteral(" nr ") + printed + QLatin1Char('\n');
    QCOMPARE(text.count(expected), 2);
}

// The 999999.99 row gives the longest wording that still fits, which checks that no word is cut
// when the words run over two lines.
void VouchersTest::amountInFiguresAndWords_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("amount");
    QTest::addColumn<QString>("figures");
    QTest::addColumn<QString>("words");
    QTest::newRow("thousands grouped")
        << "KP" << 1234.5 << "1 234,50"
        << "jeden tysiąc dwieście trzydzieści cztery złote pięćdziesiąt groszy";
    QTest::newRow("grosze only") << "KW" << 0.5 << "0,50"
                                 << "zero złotych pięćdziesiąt groszy";
    QTest::newRow("longest words kept whole")
        << "KP" << 999999.99 << "999 999,99"
        << "dziewięćset dziewięćdziesiąt dziewięć tysięcy dziewięćset dziewięćdziesiąt "
           "dziewięć złotych dziewięćdziesiąt dziewięć groszy";
}

void VouchersTest::amountInFiguresAndWords() {
    QFETCH(QString, kind);
    QFETCH(double, amount);
    QFETCH(QString, figures);
    QFETCH(QString, words);
    TestDb t;
    Line line;
    line.kind = kind;
    line.amount = amount;
    t.Run({Insert(line)});
    VoucherData data;
    QVERIFY(LoadVoucher(1, kind == QLatin1String("KP") ? VoucherKind::Kp : VoucherKind::Kw, &data));
    // Polish::Money groups thousands with a no-break space, so the expected "1 234,50" has its
    // blank replaced by U+00A0 before comparing.
    QCOMPARE(Polish::Money(data.total), QString(figures).replace(QLatin1Char(' '), QChar(0xA0)));

    const QString text = PdfText::Text(Render(kind, QStringLiteral("amount")));
    // The line's amount and "Razem", in both blocks.
    QCOMPARE(text.count(QRegularExpression(QStringLiteral("(^| )") +
                                           QRegularExpression::escape(figures) +
                                           QStringLiteral("($|\\n)"))),
             4);
    // "Słownie:" and the words, possibly over two lines, in both blocks.
    const QStringList all = Words(text);
    // Matching runs of words instead of raw text lets a wording that wraps onto a second line
    // still match. Each sliding window of all that equals "Słownie:" followed by the words counts
    // as one hit.
    const QStringList expected = QStringList{QStringLiteral("Słownie:")} + Words(words);
    int found = 0;
    for (int i = 0; i + expected.size() <= all.size(); ++i)
        if (all.mid(i, expected.size()) == expected)
            ++found;
    QCOMPARE(found, 2);
}

// The vertical distance in mm between the original and its copy; the position rows use the same
// 132 and 133.
void VouchersTest::copyRepeatsTheOriginal_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("offset");
    QTest::newRow("KP") << "KP" << 132.0;
    QTest::newRow("KW") << "KW" << 133.0;
}

void VouchersTest::copyRepeatsTheOriginal() {
    QFETCH(QString, kind);
    QFETCH(double, offset);
    TestDb t;
    Line line;
    line.kind = kind;
    t.Run({Insert(line)});
    const QString pdf = Render(kind, QStringLiteral("copy"));
    const QVector<Word> words = PdfText::Words(pdf);
    QCOMPARE(PdfText::PageSizes(pdf).size(), 1);

    const QVector<Word> original = PdfText::Find(words, QStringLiteral("ORYGINAŁ"));
    const QVector<Word> copy = PdfText::Find(words, QStringLiteral("KOPIA"));
    QCOMPARE(original.size(), 1);
    QCOMPARE(copy.size(), 1);
    // KOPIA must stand exactly offset below ORYGINAŁ, within 0.05 mm.
    QVERIFY(qAbs(copy[0].box.top() - original[0].box.top() - offset) < 0.05);

    // Every word of the original stands in the copy too, `offset` lower.
    const double split = original[0].box.top() + offset - 20;
    int compared = 0, dotRows = 0;
    // A word below split (the original's top plus offset, less 20 mm) belongs to the copy and is
    // skipped. ORYGINAŁ has KOPIA in its place and dotted rules are counted separately, so both
    // are skipped too. dotRows is counted over all words, before the skip.
    for (const Word& w : words) {
        if (IsDots(w.text) && w.box.width() > 150)
            ++dotRows;
        if (w.box.top() > split || w.text == QStringLiteral("ORYGINAŁ") || IsDots(w.text))
            continue;
        bool twin = false;
        // A twin has the same text, the same left edge, and a top exactly offset lower, each
        // within 0.05 mm.
        for (const Word& c : words)
            twin = twin || (c.text == w.text && qAbs(c.box.left() - w.box.left()) < 0.05 &&
                            qAbs(c.box.top() - w.box.top() - offset) < 0.05);
        QVERIFY2(twin, qPrintable(w.text));
        ++compared;
    }
    // More than 30 matched words shows that the loop really compared the original, not just a few
    // stray words.
    QVERIFY(compared > 30);
    QCOMPARE(dotRows, 1); // the cutting line, once

    // A KP carries the page number at its foot; a KW has no footer.
    const QString text = PdfText::Text(pdf);
    const bool kp = kind == QLatin1String("KP");
    QCOMPARE(text.contains(PageOneOfOne()), kp);
    // Passes for a KP, and for a KW only when no "digit z digit" page number appears anywhere in
    // the text.
    QVERIFY(!text.contains(QRegularExpression(QStringLiteral("\\d z \\d"))) || kp);
    QCOMPARE(text.contains(QStringLiteral("Orva")), kp);
    // The KP original leaves its title and stamp label to the copy.
    const int titles =
        PdfText::Find(words, kp ? QStringLiteral("wpłaty") : QStringLiteral("wypłaty")).size();
    QCOMPARE(titles, kp ? 1 : 2);
    QCOMPARE(PdfText::Find(words, QStringLiteral("Pieczęć")).size(), kp ? 1 : 2);
}

// Occurrence counts from 0 among the matches of the word, from the top of the sheet. Index 1 for
// "Poz." and "Komu:" selects the copy's instance.
void VouchersTest::elementsStandWhereTheFormHasThem_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("occurrence"); // from the top
    QTest::addColumn<QPointF>("corner"); // mm from the sheet's corner
    // Rows on the copy add 132 for a KP and 133 for a KW, the same offsets copyRepeatsTheOriginal
    // checks. The KP title sits on the copy only, while the KW title is checked on the original.
    const double kx = Margin;
    QTest::newRow("KP nr") << "KP"
                           << "KP" << 0 << QPointF(kx + 104, KpTop + 14);
    QTest::newRow("KP ORYGINAŁ") << "KP"
                                 << "ORYGINAŁ" << 0 << QPointF(kx + 104, KpTop + 23);
    QTest::newRow("KP KOPIA") << "KP"
                              << "KOPIA" << 0 << QPointF(kx + 104, KpTop + 132 + 23);
    QTest::newRow("KP title") << "KP"
                              << "Dowód" << 0 << QPointF(kx + 104, KpTop + 132 + 5);
    QTest::newRow("KP Pieczęć") << "KP"
                                << "Pieczęć" << 0 << QPointF(kx + 76, KpTop + 132 + 5);
    QTest::newRow("KP date") << "KP"
                             << "15.10.2008" << 0 << QPointF(kx + 115, KpTop + 33);
    QTest::newRow("KP payer") << "KP"
                              << "Jan" << 0 << QPointF(kx + 18, KpTop + 42);
    QTest::newRow("KP Za co") << "KP"
                              << "Za" << 0 << QPointF(kx + 5, KpTop + 64);
    QTest::newRow("KP description") << "KP"
                                    << "Składka" << 0 << QPointF(kx + 5, KpTop + 69);
    QTest::newRow("KP Razem") << "KP"
                              << "Razem" << 0 << QPointF(kx + 125, KpTop + 74);
    QTest::newRow("KP Słownie") << "KP"
                                << "Słownie:" << 0 << QPointF(kx + 2, KpTop + 79);
    QTest::newRow("KP NR") << "KP"
                           << "NR:" << 0 << QPointF(kx + 119, KpTop + 99);
    QTest::newRow("KP Poz.") << "KP"
                             << "Poz." << 1 << QPointF(kx + 119, KpTop + 132 + 108);
    QTest::newRow("KP otrzymałem") << "KP"
                                   << "otrzymałem" << 0 << QPointF(kx + 158, KpTop + 98);
    // 297 is the height of an A4 sheet in mm, so the footer stands 4 mm above the bottom margin.
    QTest::newRow("KP footer") << "KP"
                               << "z" << 0 << QPointF(kx + 157 + 2, 297 - Margin - 4);
    QTest::newRow("KW nr") << "KW"
                           << "KW" << 0 << QPointF(kx + 104, KwTop + 14);
    QTest::newRow("KW KOPIA") << "KW"
                              << "KOPIA" << 0 << QPointF(kx + 104, KwTop + 133 + 23);
    QTest::newRow("KW title") << "KW"
                              << "Dowód" << 0 << QPointF(kx + 104, KwTop + 5);
    QTest::newRow("KW Komu") << "KW"
                             << "Komu:" << 1 << QPointF(kx + 2, KwTop + 133 + 42);
    QTest::newRow("KW NR") << "KW"
                           << "NR:" << 0 << QPointF(kx + 106, KwTop + 99);
    QTest::newRow("KW wypłaciłem") << "KW"
                                   << "wypłaciłem" << 0 << QPointF(kx + 136, KwTop + 98);
}

void VouchersTest::elementsStandWhereTheFormHasThem() {
    QFETCH(QString, kind);
    QFETCH(QString, word);
    QFETCH(int, occurrence);
    QFETCH(QPointF, corner);
    TestDb t;
    Line line;
    line.kind = kind;
    t.Run({Insert(line)});
    const QVector<Word> found =
        PdfText::Find(PdfText::Words(Render(kind, QStringLiteral("place"))), word);
    // Checked before indexing, so a missing word fails the test instead of reading past the end.
    QVERIFY(found.size() > occurrence);
    const QRectF box = found[occurrence].box;
    // The text box's corner, less its padding and the glyph's side bearing.
    QVERIFY2(qAbs(box.left() - corner.x()) < 1 && qAbs(box.top() - corner.y()) < 1,
             qPrintable(QStringLiteral("%1 at %2, %3").arg(word).arg(box.left()).arg(box.top())));
}

// The payer text is long enough to fill two lines and still overflow, so wrapping and truncation
// can both be seen.
void VouchersTest::longPayerContinuesOnTheSecondLine() {
    TestDb t;
    Line line;
    line.person = QStringLiteral(
        "Rada Rodziców Szkoły Podstawowej nr 1 im. Marii Konopnickiej w Warszawie, "
        "ul. Długa 5, wpłata za wycieczkę klasy 3b do Krakowa i Wieliczki w dniach 12-14 maja "
        "oraz za bilety wstępu do muzeów, przewodnika i ubezpieczenie wszystkich uczestników");
    t.Run({Insert(line)});
    const QVector<Word> words =
        PdfText::Words(Render(QStringLiteral("KP"), QStringLiteral("payer")));
    QStringList first, second;
    double firstHeight = 0, secondHeight = 0;
    for (const Word& w : words) {
        // Keeps only words starting at the payer column (Margin + 18, with 0.5 mm of slack) and
        // above KpTop + 60. The "Od kogo:" label to the left and the copy block below are both
        // dropped.
        if (w.box.left() < Margin + 18 - 0.5 || w.box.top() > KpTop + 60)
            continue;
        // The first payer line is at KpTop + 42 and the second at KpTop + 48, each within 1 mm;
        // words between or outside those rows are ignored.
        if (qAbs(w.box.top() - (KpTop + 42)) < 1) {
            first << w.text;
            firstHeight = w.box.height();
        } else if (qAbs(w.box.top() - (KpTop + 48)) < 1) {
            second << w.text;
            secondHeight = w.box.height();
        }
    }
    const QStringList all = Words(line.person);
    QVERIFY(first.size() > 5);
    QVERIFY(second.size() > 5);
    // The second line goes on where the first stopped, in smaller type, and
    // what fits on neither is cut off.
    QCOMPARE(first, all.mid(0, first.size()));
    // The last word of the second line is left out of the comparison, because it may be the
    // cut-off end.
    QCOMPARE(second.mid(0, second.size() - 1), all.mid(first.size(), second.size() - 1));
    QVERIFY(all.size() > first.size() + second.size());
    // Word box height stands in for type size; below 90 % of the first line's height counts as
    // smaller type.
    QVERIFY(secondHeight < firstHeight * 0.9);
    // 210 is the width of an A4 sheet in mm, so no word may cross the right margin by more than
    // 0.5 mm.
    for (const Word& w : words)
        QVERIFY2(w.box.right() < 210 - Margin + 0.5, qPrintable(w.text));
}

// Two DOKUMENT rows sharing nrDok 1 make up one receipt: 100 + 23.45 gives the "Razem 123,45" and
// its words below.
void VouchersTest::splitReceiptPrintsBothLinesAndTheirTotal() {
    TestDb t;
    Line first;
    first.amount = 100;
    first.category = 2;
    // second copies first's date, number and nrDok, so both rows belong to the same document.
    Line second = first;
    second.amount = 23.45;
    second.category = 3;
    // A null payer is stored as NULL, so the printed "Od kogo" must come from the first line.
    second.person = QString();
    t.Run({QStringLiteral("INSERT INTO PRZYCHODY (NAZWA) VALUES ('Składki')"),
           QStringLiteral("INSERT INTO PRZYCHODY (NAZWA) VALUES ('Wycieczki')"), Insert(first),
           Insert(second)});
    const QString pdf = Render(QStringLiteral("KP"), QStringLiteral("split"));
    QCOMPARE(PdfText::PageSizes(pdf).size(), 1);
    const QString text = PdfText::Text(pdf);

    // Both lines with their categories, the total and its words, the payer
    // of the first line; on the original and on the copy.
    for (const QString& expected :
         {QStringLiteral("Składka na komitet (Składki) 100,00"),
          QStringLiteral("Składka na komitet (Wycieczki) 23,45"), QStringLiteral("Razem 123,45"),
          QStringLiteral("Słownie: sto dwadzieścia trzy złote czterdzieści pięć groszy"),
          QStringLiteral("Od kogo: Jan Kowalski")})
        QVERIFY2(text.count(expected) == 2, qPrintable(expected + QStringLiteral("\n") + text));
    QVERIFY(text.contains(PageOneOfOne()));

    // The rows below the table moved down by one row and still clear the copy.
    const QVector<Word> words = PdfText::Words(pdf);
    const QVector<Word> razem = PdfText::Find(words, QStringLiteral("Razem"));
    // With one ledger line, Razem stands at KpTop + 74; here the second line pushes it down one 5
    // mm row, to KpTop + 79.
    QVERIFY(qAbs(razem[0].box.top() - (KpTop + 79)) < 1);
    const QVector<Word> dots = [&] {
        QVector<Word> v;
        for (const Word& w : words)
            if (IsDots(w.text) && w.box.width() > 150)
                v << w;
        return v;
    }();
    QCOMPARE(dots.size(), 1);
    const Word rule = PdfText::Find(words, QStringLiteral("KOPIA"))[0];
    // The cutting line must end more than 10 mm above KOPIA, so the longer original block still
    // does not run into the copy.
    QVERIFY(dots[0].box.bottom() < rule.box.top() - 10);
}

// Each timer fires only once control returns to an event loop, so it reaches the preview only if
// the Show call is still running a modal loop at that moment.
void VouchersTest::previewWaitsUntilClosed() {
    TestDb t;
    t.Run({Insert(Line())});
    QWidget parent;
    int previews = 0;
    QString exported;
    // If the modal widget is not a ReportPreview, the lambda returns without counting, and the
    // later compare of previews to 1 fails.
    QTimer::singleShot(0, [&] {
        auto* preview = qobject_cast<ReportPreview*>(QApplication::activeModalWidget());
        if (!preview)
            return;
        ++previews;
        // The page's whole width in sight (at 100 % where the screen allows).
        QVERIFY(!preview->findChild<QScrollArea*>()->horizontalScrollBar()->isVisible());
        exported = dir_.filePath(QStringLiteral("shown.pdf"));
        preview->ExportPdf(exported);
        preview->accept();
    });
    ShowKpVoucher(1, &parent);
    // A count of 1 right after the call returns shows the preview was shown, exported and accepted
    // within the call itself.
    QCOMPARE(previews, 1);
    QVERIFY(PdfText::Text(exported).contains(QLatin1String("KP nr 7/2008/2009")));

    // A document that is not there (its save was rolled back) shows nothing.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            ++previews;
            w->close();
        }
    });
    ShowKwVoucher(2, &parent);
    // The wait gives the timer a chance to fire even though ShowKwVoucher returned without a loop.
    // If any modal widget had been open, previews would have risen to 2.
    QTest::qWait(10);
    QCOMPARE(previews, 1);
}

// Builds the application object that the widget test needs, then runs every test slot with its
// data rows.
QTEST_MAIN(VouchersTest)
#include "vouchers_test.moc"
