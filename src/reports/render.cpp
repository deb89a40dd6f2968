/*
 * Paints one report page onto any QPainter, converting item positions given in millimetres,
 * relative to the page's printable area, into the device's pixels. PageRenderer draws a page's
 * text, line and rectangle items in their stored order, so later items paint over earlier ones.
 * Text is laid out at a fixed 1200 dpi on a private device and then scaled onto the target, so
 * line breaks do not depend on the device's resolution. A text box can hand the lines it cannot
 * fit to a later box of the same page through flowed_. PageImage builds a white raster of the
 * paper at a given dpi and calls RenderPage.
 */
#include "reports/render.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

namespace {

// Inner padding of a text box, so that text never touches its frame.
constexpr double GapXMm = 0.5;
// Padding is in millimetres; DrawText converts it to text units.
constexpr double GapYMm = 0.25;

// Text is laid out at one resolution and scaled to the device's: a font
// rounded to whole pixels on a 96 dpi screen runs some 3 % wider, which
// would cut there what fits on paper.
constexpr double TextDpi = 1200;
// About 47.24 text units per millimetre.
constexpr double TextUnitsPerMm = TextDpi / 25.4;

// The 1×1 image exists only to carry the 1200 dpi (about 47244 dots per metre) that QTextLayout
// measures against; it is built once and shared.
QPaintDevice* TextDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(TextDpi / 0.0254));
        image.setDotsPerMeterY(qRound(TextDpi / 0.0254));
        return image;
    }();
    return &device;
}

class PageRenderer {
  public:
    // Pixels per millimetre from the device's logical dpi, e.g. 300 dpi gives about 11.81.
    PageRenderer(QPainter& painter, const Report& report, int index)
        : p_(painter), page_(report.pages[index]), number_(QString::number(index + 1)),
          count_(QString::number(report.pages.size())) {
        QPaintDevice* device = painter.device();
        pxX_ = device->logicalDpiX() / 25.4;
        pxY_ = device->logicalDpiY() / 25.4;
        // Items are placed from the corner of the printable area.
        offset_ = page_.format.BodyMm().topLeft();
    }

    // save and restore keep the render hints and pens set here from leaking into the caller's
    // painter. Items are drawn in index order, which flowing text relies on: a box can feed only a
    // box drawn after it.
    void Draw() {
        p_.save();
        p_.setRenderHint(QPainter::Antialiasing);
        p_.setRenderHint(QPainter::TextAntialiasing);
        for (int i = 0; i < page_.items.size(); ++i) {
            const ReportItem& item = page_.items[i];
            if (const auto* text = std::get_if<TextItem>(&item))
                DrawText(i, *text);
            else if (const auto* line = std::get_if<LineItem>(&item))
                DrawLine(*line);
            else
                DrawRect(std::get<RectItem>(item));
        }
        p_.restore();
    }

  private:
    // Adds the printable-area offset before scaling; e.g. an item at (10, 5) mm with offset (15,
    // 20) at 300 dpi lands near (295, 295) pixels.
    QPointF Px(const QPointF& mm) const {
        return QPointF((mm.x() + offset_.x()) * pxX_, (mm.y() + offset_.y()) * pxY_);
    }
    QRectF Px(const QRectF& mm) const {
        return QRectF(Px(mm.topLeft()), QSizeF(mm.width() * pxX_, mm.height() * pxY_));
    }

    // Width never falls below one pixel, so thin lines stay visible on low-resolution targets;
    // solid lines get square caps so frame sides meet at corners.
    QPen Pen(double widthMm, Qt::PenStyle style) const {
        QPen pen(Qt::black, qMax(widthMm * pxX_, 1.0), style);
        pen.setCapStyle(style == Qt::SolidLine ? Qt::SquareCap : Qt::RoundCap);
        return pen;
    }

    void DrawLine(const LineItem& line) {
        p_.setPen(Pen(line.width, line.style));
        p_.drawLine(Px(line.from), Px(line.to));
    }

    void DrawRect(const RectItem& rect) {
        const QRectF box = Px(rect.box);
        // An invalid colour means no fill.
        if (rect.fill.isValid())
            p_.fillRect(box, rect.fill);
        if (rect.outline) {
            p_.setPen(Pen(rect.width, Qt::SolidLine));
            p_.setBrush(Qt::NoBrush);
            p_.drawRect(box);
        }
    }

    // sides is a bit mask of the Frame flags; each side is drawn separately, with a fixed 0.26 mm
    // pen.
    void DrawFrame(const QRectF& box, int sides) {
        if (sides == FrameNone)
            return;
        p_.setPen(Pen(0.26, Qt::SolidLine));
        if (sides & FrameLeft)
            p_.drawLine(box.topLeft(), box.bottomLeft());
        if (sides & FrameTop)
            p_.drawLine(box.topLeft(), box.topRight());
        if (sides & FrameRight)
            p_.drawLine(box.topRight(), box.bottomRight());
        if (sides & FrameBottom)
            p_.drawLine(box.bottomLeft(), box.bottomRight());
    }

    static QFont Font(const TextStyle& style) {
        QFont font(QString::fromLatin1(ReportFontFamily));
        font.setPointSizeF(style.size);
        font.setBold(style.bold);
        font.setItalic(style.italic);
        // Unhinted outlines keep the same widths at every resolution, so a
        // page breaks its lines alike on the screen, on paper and in a PDF.
        font.setHintingPreference(QFont::PreferNoHinting);
        return font;
    }

    // Page tokens become this page's number and the page count. "\r\n" must be replaced before
    // lone '\r', or it would give two breaks; every break ends up as a line separator, which
    // QTextLayout always breaks at.
    QString Prepared(QString text) const {
        text.replace(PageTokens::Number, number_);
        text.replace(PageTokens::Count, count_);
        text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
        return text;
    }

    // Lays the text out in lines of `width` pixels.
    void Layout(QTextLayout& layout, const TextStyle& style, double width) const {
        // Only the horizontal part of the alignment goes to the layout; DrawText applies the
        // vertical part itself.
        QTextOption option(style.align & Qt::AlignHorizontal_Mask);
        option.setWrapMode(style.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                      : QTextOption::NoWrap);
        layout.setTextOption(option);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        double y = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, y));
            y += line.height();
        }
        layout.endLayout();
    }

    // Without word wrap each line keeps only the characters that fit
    // within `width` (a character may reach into the box's padding).
    static QString CutLines(const QTextLayout& layout, double width) {
        QStringList lines;
        const QString text = layout.text();
        for (int i = 0; i < layout.lineCount(); ++i) {
            const QTextLine line = layout.lineAt(i);
            const int start = line.textStart();
            int end = start + line.textLength();
            if (end > start && text.at(end - 1) == QChar::LineSeparator)
                --end;
            if (line.naturalTextWidth() > width) {
                const double left = line.cursorToX(start);
                while (end > start && line.cursorToX(end) - left > width)
                    --end;
            }
            lines << text.mid(start, end - start);
        }
        return lines.join(QChar::LineSeparator);
    }

    void DrawText(int index, const TextItem& item) {
        const QRectF box = Px(item.box);
        DrawFrame(box, item.style.frame);
        // take removes the flowed text, so it is used once; when none was handed on, the item's
        // own text is shown.
        QString text = Prepared(flowed_.contains(index) ? flowed_.take(index) : item.text);

        // From here on, in text units from the box's corner.
        p_.save();
        p_.translate(box.topLeft());
        // The scale maps text units back to device pixels, so the layout keeps its 1200-dpi
        // measurements.
        p_.scale(pxX_ / TextUnitsPerMm, pxY_ / TextUnitsPerMm);
        QRectF local(0, 0, item.box.width() * TextUnitsPerMm, item.box.height() * TextUnitsPerMm);
        // Rotated text runs bottom to top: the origin moves to the bottom-left corner and width
        // and height swap.
        if (item.style.rotation == 90) {
            p_.translate(local.bottomLeft());
            p_.rotate(-90);
            local = QRectF(0, 0, local.height(), local.width());
        }
        const double gapX = GapXMm * TextUnitsPerMm;
        const double gapY = GapYMm * TextUnitsPerMm;
        const QRectF inner = local.adjusted(gapX, gapY, -gapX, -gapY);
        const QFont font = Font(item.style);
        QTextLayout layout(text, font, TextDevice());
        Layout(layout, item.style, inner.width());
        if (!item.style.wrap && layout.lineCount() > 0) {
            // Cutting allows one padding width more, so a character may reach into the right
            // padding; the text is laid out again only if something was cut.
            const QString cut = CutLines(layout, inner.width() + gapX);
            if (cut != text) {
                layout.clearLayout();
                layout.setText(cut);
                Layout(layout, item.style, inner.width());
            }
        }

        // Lines whose baseline lies inside the box are drawn (at least the
        // first); the rest goes on to the box this one flows into.
        int shown = 0;
        double height = 0;
        while (shown < layout.lineCount()) {
            const QTextLine line = layout.lineAt(shown);
            // The first line is always shown, even in a box too short for it.
            if (shown > 0 && line.y() + line.ascent() > local.height() - gapY)
                break;
            height = line.y() + line.height();
            ++shown;
        }
        if (item.flowTo >= 0) {
            // When everything fits, an empty string is stored, so the target box shows nothing
            // instead of its own text.
            flowed_[item.flowTo] = shown < layout.lineCount()
                                       ? layout.text().mid(layout.lineAt(shown).textStart())
                                       : QString();
        }

        double top = inner.top();
        if (item.style.align & Qt::AlignVCenter)
            top = inner.top() + (inner.height() - height) / 2;
        else if (item.style.align & Qt::AlignBottom)
            top = inner.bottom() - height;
        // Clipping to the box, padding included, keeps glyph parts that extend beyond the box from
        // painting outside it.
        p_.setClipRect(local, Qt::IntersectClip);
        p_.setPen(item.style.color);
        for (int i = 0; i < shown; ++i)
            layout.lineAt(i).draw(&p_, QPointF(inner.left(), top));
        p_.restore();
    }

    // Referenced, not owned: the renderer must not outlive the painter or the report.
    QPainter& p_;
    const ReportPage& page_;
    QString number_, count_;
    double pxX_ = 1, pxY_ = 1;
    QPointF offset_;
    // Keyed by the index of the receiving item; a new renderer per page means flow never crosses
    // pages.
    QHash<int, QString> flowed_; // text handed on to a later box
};

} // namespace

void RenderPage(QPainter& painter, const Report& report, int index) {
    // An index outside the report draws nothing.
    if (index < 0 || index >= report.pages.size())
        return;
    PageRenderer(painter, report, index).Draw();
}

QImage PageImage(const Report& report, int index, int dpi) {
    if (index < 0 || index >= report.pages.size())
        return QImage();
    const QSizeF paper = report.pages[index].format.PaperMm();
    // Size follows the paper; e.g. A4 at 96 dpi gives 794×1123 pixels.
    QImage image(qRound(paper.width() / 25.4 * dpi), qRound(paper.height() / 25.4 * dpi),
                 QImage::Format_RGB32);
    // Storing the dpi on the image makes the renderer's logicalDpiX/Y return it, which sets the
    // millimetre-to-pixel scale.
    const int dotsPerMeter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    QPainter painter(&image);
    RenderPage(painter, report, index);
    // Painting must end before the image is returned.
    painter.end();
    return image;
}
