/*
 * Implements the band stacking. y_ is the next free height on the current page, measured from the
 * top of the page body. NewPage draws the header and footer and moves y_ below the header. Add
 * breaks to a new page when a band does not fit above the footer.
 */
#include "reports/bands.h"

BandWriter::BandWriter(Report& report, const PageFormat& format)
    : report_(report), format_(format) {}

void BandWriter::SetPageHeader(double height, DrawBand draw) {
    headerHeight_ = height;
    header_ = std::move(draw);
}

void BandWriter::SetPageFooter(double height, DrawBand draw) {
    footerHeight_ = height;
    footer_ = std::move(draw);
}

// The footer's top in body coordinates: a 250 mm body with a 4 mm footer gives 246.
double BandWriter::Bottom() const {
    return format_.BodyMm().height() - footerHeight_;
}

void BandWriter::NewPage() {
    ReportPage& page = report_.AddPage(format_);
    // The index is taken from the report rather than counted, because other writers may already
    // have added pages to the same report.
    pageIndex_ = report_.pages.size() - 1;
    ++pages_;
    y_ = 0;
    if (header_) {
        Area area(page);
        header_(area);
    }
    y_ = headerHeight_;
    if (footer_) {
        Area area(page, QPointF(0, Bottom()));
        footer_(area);
    }
}

double BandWriter::SpaceLeft() const {
    return pageIndex_ < 0 ? 0 : Bottom() - y_;
}

void BandWriter::Add(double height, const DrawBand& draw) {
    // A band taller than a whole page still goes on a page of its own.
    if (pageIndex_ < 0 || (height > SpaceLeft() && y_ > headerHeight_))
        NewPage();
    Area area(report_.pages[pageIndex_], QPointF(0, y_));
    draw(area);
    y_ += height;
}

void BandWriter::AddRows(const QVector<DbRow>& rows, double height,
                         const std::function<void(Area&, const DbRow&, int)>& draw) {
    // i is captured by reference; Add draws the band before it returns, so i still holds this
    // row's index when draw runs.
    for (int i = 0; i < rows.size(); ++i)
        Add(height, [&](Area& area) { draw(area, rows[i], i); });
}
