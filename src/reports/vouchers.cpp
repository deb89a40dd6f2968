/*
 * Builds the printable cash-in (KP) and cash-out (KW) vouchers for one document number.
 * LoadVoucher reads every ledger row of that number in entry order into a VoucherData.
 * VoucherReport lays out one page with an original block and a copy block, each drawn by a
 * VoucherBlock at its own vertical offset; KP pages also get a footer line. KpVoucher and
 * KwVoucher chain the load and the layout. The Show functions open a preview only when the
 * resulting report has pages. A VoucherBlock keeps a reference to the data, so the data must
 * outlive Draw.
 */
#include "reports/vouchers.h"
#include "data/db.h"
#include "data/polish.h"
#include "reports/preview.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// The upper block of a KP begins 5 mm below the top margin, of a KW at it;
// the copy stands a fixed distance lower.
constexpr double KpTop = 5;
// Measured from the top margin, the KP copy begins at 5 + 132 = 137 mm and the KW copy at 0 + 133
// = 133 mm.
constexpr double KpCopyOffset = 132;
constexpr double KwCopyOffset = 133;
constexpr double RowHeight = 5;
// Height of the footer band at the foot of the printable area.
constexpr double FooterHeight = 4;

// The grey of disabled text on the desktop, behind the signature titles.
const QColor StripGrey(128, 128, 128);

// Big is used for the title, the voucher number and the ORYGINAŁ/KOPIA mark; Small is used for the
// overflow line, the amount in words and the signature area.
TextStyle Big() {
    return TextStyle().Size(12).Bold();
}
TextStyle Normal() {
    return TextStyle();
}
TextStyle Small() {
    return TextStyle().Size(8);
}
TextStyle Amount() {
    return TextStyle().Align(Qt::AlignRight | Qt::AlignTop);
}

// Draws one block (original or copy) of a voucher.
class VoucherBlock {
  public:
    // With three lines, shift_ is 5 * (3 - 1) = 10 mm; with zero or one line, qMax keeps it at 0.
    VoucherBlock(Area area, const VoucherData& data, bool original)
        : a_(area), d_(data), kp_(data.kind == VoucherKind::Kp), original_(original),
          // Every line of the document after the first takes one more row of
          // the table and moves what lies below down.
          shift_(RowHeight * (qMax(1, int(data.lines.size())) - 1)) {}

    // The signature area is drawn through an area shifted by shift_, so it always starts just
    // below the table however many lines the table has grown by.
    void Draw() {
        Header();
        Table();
        Signatures(a_.Shifted(0, shift_));
    }

  private:
    // full is true for both KW blocks and for the KP copy; only the KP original skips the title
    // and the stamp frame.
    void Header() {
        a_.HLine(2, 189, 2);
        // The KP original leaves the title and the stamp's frame to the copy.
        const bool full = !kp_ || !original_;
        if (full) {
            a_.Text(104, 5, 85, 6,
                    kp_ ? QStringLiteral("Dowód wpłaty - pokwitowanie")
                        : QStringLiteral("Dowód wypłaty - pokwitowanie"),
                    Big());
            a_.HLine(2, 75, 7);
            a_.HLine(90, 100, 7);
            a_.VLine(2, 7, 39);
            a_.VLine(100, 7, 39);
            a_.Text(76, 5, 14, 5, QStringLiteral("Pieczęć"), Normal());
        }
        a_.HLine(2, 100, 39);
        // The label and number widths differ by 1 mm between the kinds, so the number starts at
        // 117 mm for KP and 118 mm for KW.
        a_.Text(104, 14, kp_ ? 13 : 14, 6,
                kp_ ? QStringLiteral("KP nr ") : QStringLiteral("KW nr "), Big());
        a_.Text(kp_ ? 117 : 118, 14, kp_ ? 72 : 71, 6, d_.number, Big());
        a_.Text(104, 23, 26, 6, original_ ? QStringLiteral("ORYGINAŁ") : QStringLiteral("KOPIA"),
                Big());
        a_.Rect(104, 32, 85, 7);
        a_.Text(105, 33, 10, 5, QStringLiteral("Data:"));
        a_.Text(115, 33, kp_ ? 53 : 56, 5, Polish::Date(d_.date));
        a_.Text(2, 42, 16, 5, kp_ ? QStringLiteral("Od kogo:") : QStringLiteral("Komu:"));
        // What does not fit on the person's line goes on to a smaller one.
        const int first = a_.Text(18, 42, 171, 5, d_.person, Normal().Wrap());
        const int second = a_.Text(18, 48, 171, 5, QString(), Small());
        a_.Flow(first, second);
    }

    // The fixed part of the table runs from 55 to 74 mm; shift_ stretches only the rows from 69
    // down.
    void Table() {
        const TextStyle head = Normal().Bold().Wrap().Align(Qt::AlignHCenter | Qt::AlignTop);
        a_.Text(144, 55, 14, 8, kp_ ? QStringLiteral("Winien\nkasa") : QStringLiteral("Ma\nkasa"),
                head);
        a_.Text(170, 55, 13, 8, kp_ ? QStringLiteral("Ma\nkonto") : QStringLiteral("Winien\nkonto"),
                head);
        a_.HLine(139, 189, 55);
        for (double x : {139, 164, 189})
            a_.VLine(x, 55, 69);
        a_.Text(5, 64, 16, 5, QStringLiteral("Za co"), Normal().Bold());
        a_.Text(145, 64, 13, 5, QStringLiteral("Złotych"));
        a_.Text(170, 64, 13, 5, QStringLiteral("Numer"));

        const double end = 74 + shift_;
        // With one line, end is 74 and rules fall at 64, 69 and 74 (the heading row plus one line
        // row); with three lines they continue to 79 and 84.
        for (double y = 64; y <= end; y += RowHeight)
            a_.HLine(2, 189, y);
        a_.VLine(2, 64, end);
        // The 139 mm rule stops at end - 1 because the totals part continues it from 73 + shift_,
        // which is the same point; the two must be changed together.
        a_.VLine(139, 69, end - 1);
        a_.VLine(164, 69, end);
        a_.VLine(189, 69, end);
        // Line i sits at 69 + 5i mm, so the last line row ends exactly at the shifted totals row.
        for (int i = 0; i < d_.lines.size(); ++i) {
            const double y = 69 + RowHeight * i;
            a_.Text(5, y, 133, 5, d_.lines[i].description);
            a_.Text(140, y, 23, 5, Polish::Money(d_.lines[i].amount), Amount());
        }

        // The totals row and the amount in words are drawn relative to the table's growth; with
        // one line, Razem sits at 74 mm.
        Area t = a_.Shifted(0, shift_);
        t.Text(125, 74, 13, 5, QStringLiteral("Razem"), Normal().Bold());
        t.Text(140, 74, 23, 5, Polish::Money(d_.total), Amount());
        t.VLine(120, 74, 79);
        t.VLine(139, 73, 79);
        t.VLine(164, 74, 79);
        t.HLine(120, 164, 79);
        t.Text(2, 79, 12, 5, QStringLiteral("Słownie:"), Small());
        // Room for a second line, so that long amounts are never cut short.
        t.Text(14, 79, 175, 7.5, d_.words, Small().Wrap());
    }

    // s is already shifted by shift_; every y inside is relative to the block's unshifted layout.
    void Signatures(Area s) {
        s.Rect(2, 87, 187, 30);
        s.Text(kp_ ? 59 : 68, 87, 35, 4, QStringLiteral("P   O   D   P   I   S   Y"), Small());
        s.Fill(2, 91, 187, 5, StripGrey);
        const QStringList titles = {QStringLiteral("Sporządził"), QStringLiteral("Gł. księgowy"),
                                    QStringLiteral("Zatwierdził"), QStringLiteral("Rap. kasowy"),
                                    QStringLiteral("Kwotę powyższą")};
        const QVector<double> titleX =
            kp_ ? QVector<double>{13, 48, 89, 120, 154} : QVector<double>{13, 45, 80, 107, 147};
        // Each title's width runs to the next title's x, and the last one to 189 mm; e.g. KP
        // "Sporządził" spans 13 to 48, which is 35 mm.
        for (int i = 0; i < titles.size(); ++i) {
            const double right = i + 1 < titleX.size() ? titleX[i + 1] : 189;
            s.Text(titleX[i], 92, right - titleX[i], 4, titles[i], Small());
        }
        const QVector<double> separators =
            kp_ ? QVector<double>{39, 78, 117, 144} : QVector<double>{36, 71, 104, 129};
        for (double x : separators)
            s.VLine(x, 91, 117);
        // Only KW gets a rule at 159 mm, splitting the last column between "wypłaciłem" and
        // "otrzymałem".
        if (!kp_)
            s.VLine(159, 96, 117);

        const double labelX = kp_ ? 119 : 106;
        const double valueX = kp_ ? 127 : 114;
        const double valueW = kp_ ? 16 : 14;
        s.Text(labelX, 99, 8, 5, QStringLiteral("NR:"));
        s.Text(valueX, 99, valueW, 5, d_.nrRk);
        s.Text(labelX, 108, 8, 5, QStringLiteral("Poz."));
        s.Text(valueX, 108, valueW, 5, d_.nrPoz);
        if (kp_) {
            s.Text(158, 98, 16, 5, QStringLiteral("otrzymałem"), Small());
        } else {
            s.Text(136, 98, 16, 5, QStringLiteral("wypłaciłem"), Small());
            s.Text(165, 98, 16, 5, QStringLiteral("otrzymałem"), Small());
        }

        // Dotted signature lines are drawn under the first three title columns only.
        const QString dots(33, QLatin1Char('.'));
        const double lineY = kp_ ? 110 : 111;
        const QVector<QPair<double, double>> lines =
            kp_ ? QVector<QPair<double, double>>{{4, 34}, {41, 34}, {81, 34}}
                : QVector<QPair<double, double>>{{3, 32}, {37, 33}, {72, 31}};
        for (const auto& [x, width] : lines)
            s.Text(x, lineY, width, 5, dots);
        // The long dotted line appears on the original only.
        if (original_)
            s.Text(2, kp_ ? 121 : 122, 187, 5, QString(220, QLatin1Char('.')));
    }

    Area a_;
    // The block holds a reference, not a copy; the VoucherData must live until Draw returns.
    const VoucherData& d_;
    bool kp_;
    bool original_;
    double shift_;
};

// On a failed load this returns a default-constructed Report; the Show functions preview only a
// report whose pages are not empty.
Report VoucherOf(int nrDok, VoucherKind kind) {
    VoucherData data;
    if (!LoadVoucher(nrDok, kind, &data))
        return Report();
    return VoucherReport(data);
}

} // namespace

// Only text of optional leading spaces, an optional sign and digits is reformatted; " 007" becomes
// "7/" followed by the school-year label for the date's month and year. Text with a trailing
// space, any non-digit, or digits too large for int (toInt fails) is returned unchanged.
QString VoucherNumber(const QVariant& stored, const QDate& date) {
    const QString text = stored.toString();
    static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?[0-9]+$"));
    bool ok = false;
    const int number = whole.match(text).hasMatch() ? text.trimmed().toInt(&ok) : 0;
    if (!ok)
        return text;
    return QString::number(number) + QLatin1Char('/') +
           TDB::SchoolYearLabel(date.month(), date.year());
}

// Returns false and leaves *data untouched when the number has no rows; *data is assigned only
// once every row has been read. The date, number, person and cash-report fields all come from the
// first row.
bool LoadVoucher(int nrDok, VoucherKind kind, VoucherData* data) {
    // In entry order, so that the line with the payer comes first.
    const Rows rows =
        DB->Select(QStringLiteral("SELECT * FROM DOKUMENT WHERE NRDOK=:WYBOR ORDER BY ID_DOKUMENT"),
                   {{QStringLiteral("WYBOR"), nrDok}});
    if (rows.isEmpty())
        return false;
    const bool kp = kind == VoucherKind::Kp;
    const DbRow& first = rows.first();
    VoucherData d;
    d.kind = kind;
    d.date = first.value(QStringLiteral("DATA")).toDate();
    d.number =
        VoucherNumber(first.value(kp ? QStringLiteral("NUMER") : QStringLiteral("NRKW")), d.date);
    const QString person = first.value(QStringLiteral("KTO")).toString();
    // The person is trimmed for KW only; KP keeps the stored text as it is.
    d.person = kp ? person : person.trimmed();
    d.nrRk = first.value(QStringLiteral("NRRK")).toString();
    d.nrPoz = first.value(QStringLiteral("NRPOZ")).toString();
    double sum = 0;
    for (const DbRow& row : rows) {
        VoucherLine line;
        line.amount =
            row.value(kp ? QStringLiteral("PRZYCHOD") : QStringLiteral("ROZCHOD")).toDouble();
        line.description = row.value(QStringLiteral("OPIS")).toString().trimmed();
        // One category lookup runs per row, and only when the document has more than one row; an
        // empty or missing name leaves the description unchanged.
        if (rows.size() > 1) {
            // The lines of a split receipt share their description; the
            // revenue category tells them apart.
            const QString category =
                DB->Scalar(QStringLiteral("SELECT NAZWA FROM PRZYCHODY WHERE ID_PRZYCHODY=:ID"),
                           {{QStringLiteral("ID"), row.value(QStringLiteral("RODZAJP"))}})
                    .toString()
                    .trimmed();
            if (!category.isEmpty())
                line.description += QStringLiteral(" (") + category + QLatin1Char(')');
        }
        sum += line.amount;
        d.lines << line;
    }
    // The stored amounts have two decimals; the sum is brought back to them.
    d.total = std::round(sum * 100) / 100;
    // The words are produced from the rounded total, so they match the printed Razem.
    d.words = DB->AmountInWords(d.total);
    *data = d;
    return true;
}

// Builds a single page with two blocks drawn from the same data. KP blocks start 5 mm down; the
// copy is offset as set by the constants above.
Report VoucherReport(const VoucherData& data) {
    const bool kp = data.kind == VoucherKind::Kp;
    Report report;
    report.title = (kp ? QStringLiteral("KP ") : QStringLiteral("KW ")) + data.number;
    ReportPage& page = report.AddPage(PageFormat());
    Area sheet(page);
    const double top = kp ? KpTop : 0;
    VoucherBlock(sheet.Shifted(0, top), data, true).Draw();
    VoucherBlock(sheet.Shifted(0, top + (kp ? KpCopyOffset : KwCopyOffset)), data, false).Draw();
    if (kp) {
        // The footer band occupies the last 4 mm of the page body.
        const double y = page.format.BodyMm().height() - FooterHeight;
        sheet.Text(6, y, 123, FooterHeight, ReportFooterLine(), Small());
        sheet.Text(157, y, 30, FooterHeight, PageTokens::NOfM(), Small());
    }
    return report;
}

Report KpVoucher(int nrDok) {
    return VoucherOf(nrDok, VoucherKind::Kp);
}

Report KwVoucher(int nrDok) {
    return VoucherOf(nrDok, VoucherKind::Kw);
}

// A document number with no rows produces no pages, so nothing is shown.
void ShowKpVoucher(int nrDok, QWidget* parent) {
    Report report = KpVoucher(nrDok);
    if (!report.pages.isEmpty())
        ShowReport(std::move(report), parent);
}

void ShowKwVoucher(int nrDok, QWidget* parent) {
    Report report = KwVoucher(nrDok);
    if (!report.pages.isEmpty())
        ShowReport(std::move(report), parent);
}
