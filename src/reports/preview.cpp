/*
 * Shows a report one page at a time as a raster image inside a modal dialog, and offers printing,
 * page setup, zoom, page navigation and export through a toolbar. Every view change goes through
 * SetPage or SetZoom, which first sync the toolbar controls with their signals blocked and then
 * call ShowPage to rasterise the current page at the current zoom. The export buttons share
 * ExportWithDialog, which remembers the chosen folder for all previews in the process. The printer
 * keeps the first page's paper until the user accepts a page setup once.
 */
#include "reports/preview.h"
#include "data/db.h"
#include "reports/export.h"
#include "reports/render.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QShowEvent>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// Zoom factors offered in the box and stepped through by the +/− actions, in ascending order;
// SetZoom clamps to the first and last entries.
const double ZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

// The folder the last export went to, offered again next time.
QString& LastFolder() {
    // A function-local static, so the folder is shared by every preview in the process and updated
    // after each export, even one that fails.
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder;
}

QString FileStem(const QString& title) {
    QString stem = title.trimmed();
    stem.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]+")), QStringLiteral("_"));
    return stem.isEmpty() ? QStringLiteral("wydruk") : stem;
}

} // namespace

ReportPreview::ReportPreview(Report report, QWidget* parent)
    : QDialog(parent), report_(std::move(report)), printer_(QPrinter::HighResolution) {
    setWindowTitle(report_.title.isEmpty() ? QStringLiteral("Podgląd wydruku")
                                           : QStringLiteral("Podgląd wydruku - ") + report_.title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(true);

    // The layout must exist before BuildToolBar, which adds the toolbar through layout(), so the
    // toolbar ends up above the scroll area.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    BuildToolBar();
    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new QLabel(scroll_);
    view_->setAlignment(Qt::AlignCenter);
    view_->setContentsMargins(12, 12, 12, 12);
    scroll_->setWidget(view_);
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_, 1);

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Wide enough for the widest page at 100 %, as far as the screen goes.
        const QRect available = screen->availableGeometry();
        // Page width at 100 % plus the scroll area's frame on both sides, a vertical scroll bar
        // and a few pixels; e.g. an A4 page at 96 dpi gives 818 plus these extras.
        const int room = WidestPage() + 2 * scroll_->frameWidth() +
                         style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4;
        resize(qMin(room, available.width() - 20), available.height() * 9 / 10);
    }
    // Needs the toolbar built, since SetPage touches PageBox and the navigation actions; both
    // calls render, the second with the zoom synced into the box.
    SetPage(0);
    SetZoom(1.0);
}

// Converts the widest paper width to pixels at the screen's logical dpi, rounded up, plus the
// label's left and right margins; e.g. 210 mm at 96 dpi gives 794 + 24 = 818. An empty report
// gives just the margins.
int ReportPreview::WidestPage() const {
    double widest = 0;
    for (const ReportPage& page : report_.pages)
        widest = qMax(widest, page.format.PaperMm().width());
    const QMargins margins = view_->contentsMargins();
    return qCeil(widest / 25.4 * logicalDpiX()) + margins.left() + margins.right();
}

// Runs after the dialog has its real size, so the viewport width is known here and not in the
// constructor.
void ReportPreview::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A screen too narrow for the page at 100 %: the page's width instead.
    if (!event->spontaneous() && zoom_ == 1.0 && WidestPage() > scroll_->viewport()->width())
        ZoomBoxChanged(ZoomBox->findData(-1.0));
}

ReportPreview::~ReportPreview() = default;

// Builds actions in toolbar order and stores each in its public member; SetPage and SetZoom rely
// on these members being set.
void ReportPreview::BuildToolBar() {
    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout()->addWidget(bar);
    // Actions without a caption show their icon alone, with the hint as tip.
    auto add = [&](const QString& text, const QIcon& icon, const QString& hint,
                   void (ReportPreview::*slot)(), const QKeySequence& key = {}) {
        QAction* action = bar->addAction(icon, text);
        action->setToolTip(hint);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    const QIcon save = QIcon::fromTheme(QStringLiteral("document-save-as"),
                                        style()->standardIcon(QStyle::SP_DialogSaveButton));
    PrintBut = add(QStringLiteral("Drukuj"), QIcon::fromTheme(QStringLiteral("document-print")),
                   QStringLiteral("Drukuj na wybranej drukarce"), &ReportPreview::PrintButClick,
                   QKeySequence::Print);
    PageSetupBut = add(QStringLiteral("Ustawienia strony"),
                       QIcon::fromTheme(QStringLiteral("document-properties")),
                       QStringLiteral("Ustawienia strony"), &ReportPreview::PageSetupButClick);
    bar->addSeparator();
    PdfBut = add(QStringLiteral("PDF"), save, QStringLiteral("Eksport do PDF"),
                 &ReportPreview::PdfButClick);
    PngBut =
        add(QStringLiteral("PNG"), save, QStringLiteral("Eksport do PNG (plik na każdą stronę)"),
            &ReportPreview::PngButClick);
    CsvBut = add(QStringLiteral("CSV"), save, QStringLiteral("Eksport tabeli do CSV"),
                 &ReportPreview::CsvButClick);
    // CSV export only applies to reports that carry a table.
    CsvBut->setEnabled(!report_.table.isEmpty());
    bar->addSeparator();
    ZoomOutBut = add(QStringLiteral("\u2212"), QIcon(), QStringLiteral("Pomniejsz"),
                     &ReportPreview::ZoomOutButClick, QKeySequence::ZoomOut);
    // Each entry's data is its zoom factor; the two fit entries use the negative markers -1.0
    // (page width) and -2.0 (whole page) that ZoomBoxChanged tests for.
    ZoomBox = new QComboBox(bar);
    for (double step : ZoomSteps)
        ZoomBox->addItem(QString::number(qRound(step * 100)) + QStringLiteral(" %"), step);
    ZoomBox->addItem(QStringLiteral("Szerokość strony"), -1.0);
    ZoomBox->addItem(QStringLiteral("Cała strona"), -2.0);
    ZoomBox->setToolTip(QStringLiteral("Powiększenie"));
    bar->addWidget(ZoomBox);
    // activated fires only on user choice, so the programmatic index changes in SetZoom do not
    // call back here.
    connect(ZoomBox, qOverload<int>(&QComboBox::activated), this, &ReportPreview::ZoomBoxChanged);
    ZoomInBut = add(QStringLiteral("+"), QIcon(), QStringLiteral("Powiększ"),
                    &ReportPreview::ZoomInButClick, QKeySequence::ZoomIn);
    bar->addSeparator();
    FirstBut = add(QString(), style()->standardIcon(QStyle::SP_MediaSkipBackward),
                   QStringLiteral("Pierwsza strona"), &ReportPreview::FirstButClick,
                   Qt::CTRL | Qt::Key_Home);
    PriorBut =
        add(QString(), style()->standardIcon(QStyle::SP_MediaSeekBackward),
            QStringLiteral("Poprzednia strona"), &ReportPreview::PriorButClick, Qt::Key_PageUp);
    PageBox = new QSpinBox(bar);
    // At least 1 so the spin box has a valid range even for a report with no pages.
    PageBox->setRange(1, qMax(1, int(report_.pages.size())));
    PageBox->setToolTip(QStringLiteral("Strona"));
    // The spin box counts from 1, pages from 0.
    connect(PageBox, qOverload<int>(&QSpinBox::valueChanged), this,
            [this](int value) { SetPage(value - 1); });
    bar->addWidget(PageBox);
    PageCountLabel = new QLabel(QStringLiteral(" z %1 ").arg(report_.pages.size()), bar);
    bar->addWidget(PageCountLabel);
    NextBut =
        add(QString(), style()->standardIcon(QStyle::SP_MediaSeekForward),
            QStringLiteral("Następna strona"), &ReportPreview::NextButClick, Qt::Key_PageDown);
    LastBut = add(QString(), style()->standardIcon(QStyle::SP_MediaSkipForward),
                  QStringLiteral("Ostatnia strona"), &ReportPreview::LastButClick,
                  Qt::CTRL | Qt::Key_End);
    bar->addSeparator();
    QAction* close = bar->addAction(QStringLiteral("Zamknij"));
    close->setToolTip(QStringLiteral("Zamknij podgląd"));
    connect(close, &QAction::triggered, this, &QDialog::accept);
}

// Clamps to the existing pages; with no pages last is -1, page_ stays 0 and all four navigation
// actions are disabled. The blocker stops setValue from re-entering SetPage through valueChanged.
void ReportPreview::SetPage(int index) {
    const int last = report_.pages.size() - 1;
    page_ = qBound(0, index, qMax(0, last));
    const QSignalBlocker block(PageBox);
    PageBox->setValue(page_ + 1);
    FirstBut->setEnabled(page_ > 0);
    PriorBut->setEnabled(page_ > 0);
    NextBut->setEnabled(page_ < last);
    LastBut->setEnabled(page_ < last);
    ShowPage();
}

// Clamps to 0.25–4.0. A factor that matches an entry exactly selects it; any other, such as a
// fitted 0.8372, clears the selection and shows "84 %" as placeholder. The blocker keeps the box
// from signalling back.
void ReportPreview::SetZoom(double zoom) {
    zoom_ = qBound(ZoomSteps[0], zoom, ZoomSteps[std::size(ZoomSteps) - 1]);
    const QSignalBlocker block(ZoomBox);
    const int exact = ZoomBox->findData(zoom_);
    if (exact >= 0) {
        ZoomBox->setCurrentIndex(exact);
    } else {
        ZoomBox->setCurrentIndex(-1);
        ZoomBox->setPlaceholderText(QString::number(qRound(zoom_ * 100)) + QStringLiteral(" %"));
    }
    ShowPage();
}

// Positive data is a fixed factor; a fit entry on an empty report falls back to 1.0 because there
// is no paper to measure.
void ReportPreview::ZoomBoxChanged(int index) {
    const double value = ZoomBox->itemData(index).toDouble();
    if (value > 0 || report_.pages.isEmpty()) {
        SetZoom(value > 0 ? value : 1.0);
        return;
    }
    // Fit the page's width, or the whole page, into the visible area.
    const QSizeF paper = report_.pages[page_].format.PaperMm() / 25.4 * logicalDpiX();
    // Leaves 30 pixels each way for the label's 12-pixel margins and a little slack; e.g. a
    // 700-pixel viewport and an 794-pixel page give about 0.84.
    const QSize room = scroll_->viewport()->size() - QSize(30, 30);
    const double width = room.width() / paper.width();
    SetZoom(value == -1.0 ? width : qMin(width, room.height() / paper.height()));
}

// Picks the first step above the current zoom, e.g. 0.84 goes to 1.0; at 4.0 nothing happens. The
// 1e-6 tolerance keeps a zoom equal to a step from choosing itself.
void ReportPreview::ZoomInButClick() {
    for (double step : ZoomSteps)
        if (step > zoom_ + 1e-6)
            return SetZoom(step);
}

// Mirror of ZoomInButClick, scanning down: 0.84 goes to 0.75; at 0.25 nothing happens.
void ReportPreview::ZoomOutButClick() {
    for (int i = std::size(ZoomSteps) - 1; i >= 0; --i)
        if (ZoomSteps[i] < zoom_ - 1e-6)
            return SetZoom(ZoomSteps[i]);
}

void ReportPreview::ShowPage() {
    if (report_.pages.isEmpty()) {
        view_->setText(QStringLiteral("Brak stron do wyświetlenia."));
        return;
    }
    // 100 % shows the page in its real size on this screen.
    const double ratio = devicePixelRatioF();
    // Renders in device pixels; e.g. 96 dpi, zoom 1.0 and ratio 2 give a 192-dpi image, which the
    // pixel ratio then shows at 96 logical pixels per inch.
    QImage image = PageImage(report_, page_, qRound(logicalDpiX() * zoom_ * ratio));
    image.setDevicePixelRatio(ratio);
    view_->setPixmap(QPixmap::fromImage(image));
}

bool ReportPreview::ExportPdf(const QString& path) {
    return WritePdf(report_, path);
}

QStringList ReportPreview::ExportPng(const QString& path) {
    return WritePng(report_, path);
}

bool ReportPreview::ExportCsv(const QString& path) {
    return WriteCsv(report_, path);
}

bool ReportPreview::Print(QPrinter& printer) {
    return PrintReport(report_, printer, pageSetupChosen_);
}

void ReportPreview::ReportFailure(const QString& path) {
    // Shows the message only when DB is non-null; otherwise the failure passes silently.
    if (DB)
        DB->Ui().Show(
            QStringLiteral("Błąd"),
            QStringLiteral("Nie można zapisać pliku %1.").arg(QDir::toNativeSeparators(path)),
            MsgIcon::Error);
}

void ReportPreview::ExportWithDialog(const QString& caption, const QString& filter,
                                     const QString& suffix,
                                     const std::function<bool(const QString&)>& write) {
    // Suggests the remembered folder plus a name made from the report's title.
    const QString proposal = LastFolder() + QLatin1Char('/') + FileStem(report_.title) + suffix;
    QString path = QFileDialog::getSaveFileName(this, caption, proposal, filter);
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The check ignores case, so "raport.PDF" is kept while "raport" becomes "raport.pdf".
    if (!path.endsWith(suffix, Qt::CaseInsensitive))
        path += suffix;
    LastFolder() = QFileInfo(path).absolutePath();
    if (!write(path))
        ReportFailure(path);
}

void ReportPreview::PdfButClick() {
    ExportWithDialog(QStringLiteral("Eksport do PDF"), QStringLiteral("Dokument PDF (*.pdf)"),
                     QStringLiteral(".pdf"),
                     [this](const QString& path) { return ExportPdf(path); });
}

void ReportPreview::PngButClick() {
    ExportWithDialog(QStringLiteral("Eksport do PNG (plik na każdą stronę)"),
                     QStringLiteral("Obraz PNG (*.png)"), QStringLiteral(".png"),
                     [this](const QString& path) { return !ExportPng(path).isEmpty(); });
}

void ReportPreview::CsvButClick() {
    ExportWithDialog(QStringLiteral("Eksport do CSV"), QStringLiteral("Plik CSV (*.csv)"),
                     QStringLiteral(".csv"),
                     [this](const QString& path) { return ExportCsv(path); });
}

// Once a page setup has been accepted, printer_ keeps what the user chose; before that it takes
// size and orientation from the first page only.
void ReportPreview::PreparePrinter() {
    // Until the user chooses otherwise, the paper is the report's own.
    if (pageSetupChosen_ || report_.pages.isEmpty())
        return;
    const PageFormat& format = report_.pages.first().format;
    printer_.setPageSize(QPageSize(format.size));
    printer_.setPageOrientation(format.orientation);
}

void ReportPreview::PrintButClick() {
    if (report_.pages.isEmpty())
        return;
    PreparePrinter();
    QPrintDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Drukowanie"));
    // Limits the print dialog's page range to the report's pages.
    dialog.setMinMax(1, report_.pages.size());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The error message is shown only when DB is non-null.
    if (!Print(printer_) && DB)
        DB->Ui().Show(QStringLiteral("Błąd"), QStringLiteral("Nie udało się wydrukować raportu."),
                      MsgIcon::Error);
}

void ReportPreview::PageSetupButClick() {
    PreparePrinter();
    QPageSetupDialog dialog(&printer_, this);
    dialog.setWindowTitle(QStringLiteral("Ustawienia strony"));
    // Cancelling leaves pageSetupChosen_ unchanged, so the report's own paper is still applied on
    // the next print.
    if (dialog.exec() == QDialog::Accepted)
        pageSetupChosen_ = true;
}

// The dialog lives on the stack and exec blocks until it closes.
void ShowReport(Report report, QWidget* parent) {
    ReportPreview preview(std::move(report), parent);
    preview.exec();
}
