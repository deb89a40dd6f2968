/*
 * Shows the ledger's document register in a table over RegisterModel, with a context menu, Enter
 * and Delete keys, and an optional filter bar with a line of sums. Loading happens in two steps.
 * FormShow reads about a screenful of the newest documents, and CompleteLoad reads the whole
 * register once the grid has been painted or after half a second. restPending_ marks that a full
 * load is still owed, and filtering, exporting and partial reloads complete it first. Commands
 * that change a document run inside DB->RunAction, recheck that the selected line still matches
 * the database, then reload from its number and put the cursor back on the remembered row.
 */
#include "shell/docview.h"

#include "data/polish.h"
#include "data/register.h"
#include "documents/addfv.h"
#include "documents/addkp.h"
#include "documents/addwb.h"
#include "documents/listmodel.h"
#include "reports/export.h"
#include "reports/reportparts.h"
#include "shell/main.h"

#include <QApplication>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolTip>

TDocView* DocView = nullptr;

// --- GridDelegate -----------------------------------------------------------

namespace {
// Draws cell text with a narrow margin, so the narrow register columns
// (a date in 60 pixels) show their whole text.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Lets the style draw the background, focus and selection with no text. It then draws the text
    // itself inside a 2-pixel margin on each side, elided on the right, in the highlighted-text
    // colour on a selected line.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        const bool selected = opt.state & QStyle::State_Selected;
        painter->save();
        painter->setFont(opt.font);
        painter->setPen(opt.palette.color(QPalette::Active,
                                          selected ? QPalette::HighlightedText : QPalette::Text));
        // Example: a 60-pixel column leaves 56 pixels for the text.
        const QRect box = opt.rect.adjusted(2, 0, -2, 0);
        painter->drawText(box, int(opt.displayAlignment),
                          opt.fontMetrics.elidedText(text, Qt::ElideRight, box.width()));
        painter->restore();
    }

    // A text cut off at the cell's edge shows whole as a tooltip.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() != QEvent::ToolTip)
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        // Uses the same 4 pixels of margin as paint, so a tooltip appears exactly for the text
        // that paint elided.
        const int room = opt.rect.width() - 4;
        if (!opt.text.isEmpty() && opt.fontMetrics.horizontalAdvance(opt.text) > room)
            QToolTip::showText(event->globalPos(), opt.text, view, opt.rect);
        else
            QToolTip::hideText();
        // Returns true in both cases, so a tooltip left over from another cell is hidden rather
        // than kept showing.
        return true;
    }
};
} // namespace

// --- TDocView ---------------------------------------------------------------

TDocView::TDocView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DocView"));
    setWindowTitle(QStringLiteral("Rejestr dokumentów"));
    // Order matters: BuildFilterBar connects to the model that BuildGrid creates.
    BuildGrid();
    BuildPopupMenu();
    BuildFilterBar();
}

void TDocView::BuildGrid() {
    Qglowna = new RegisterModel(this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(Qglowna);
    DBGrid1->setItemDelegate(new GridDelegate(DBGrid1));
    // Small type, as the column widths were made for it.
    QFont gridFont(QStringLiteral("Liberation Sans"));
    gridFont.setPixelSize(11);
    DBGrid1->setFont(gridFont);
    // The stylesheet trims item and header padding to one pixel a side, so the text fits the
    // preset column widths.
    DBGrid1->setStyleSheet(QStringLiteral("QTableView { font-family: 'Liberation Sans'; font-size: 11px; }"
                                          "QTableView::item { padding: 0px 1px; }"
                                          "QHeaderView::section { padding: 0px 1px; font-size: 10px; }"));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The newest line may lie below a small window: the bar shows it is there.
    DBGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    DBGrid1->setFrameShape(QFrame::NoFrame);
    DBGrid1->setShowGrid(true);
    DBGrid1->setWordWrap(false);
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The selection stays visible when the grid loses focus.
    QPalette pal = DBGrid1->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    DBGrid1->setPalette(pal);

    QHeaderView* titles = DBGrid1->horizontalHeader();
    titles->setFixedHeight(24);
    titles->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setHighlightSections(false);
    // The widths come from the model's column list, one per column index.
    for (int i = 0; i < RegisterModel::Columns().size(); ++i)
        DBGrid1->setColumnWidth(i, RegisterModel::Columns().at(i).width);

    QHeaderView* indicator = DBGrid1->verticalHeader();
    // The row header is an 11-pixel marker strip. Each line is fixed at 17 pixels, the same height
    // ScreenfulOfDocuments divides the screen by.
    indicator->setFixedWidth(11);
    indicator->setSectionResizeMode(QHeaderView::Fixed);
    indicator->setDefaultSectionSize(17);
    indicator->setMinimumSectionSize(17);

    // Lets this widget see the grid's key presses before the table handles them; see eventFilter.
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(DBGrid1->viewport()->mapToGlobal(pos)); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // On empty space the index is invalid and nothing opens.
        if (index.isValid())
            Popraw1Click();
    });
    // Must run after setModel, since it connects to the selection model the view holds for that
    // model.
    KeepCurrentLineSelected();
}

// A click below the last line or a Ctrl+click must not leave the current
// line, on which the commands act, without its highlight.
void TDocView::KeepCurrentLineSelected() {
    QItemSelectionModel* selection = DBGrid1->selectionModel();
    connect(selection, &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // When the current row is lost, the previous one is restored if it still exists.
                // The row-count test keeps it from pointing past a shrunken model.
                if (!current.isValid() && previous.isValid() &&
                    previous.row() < Qglowna->rowCount())
                    DBGrid1->setCurrentIndex(previous);
            });
    connect(selection, &QItemSelectionModel::selectionChanged, this, [this] {
        const QModelIndex current = DBGrid1->currentIndex();
        // A selection change that leaves the current row unhighlighted selects it again, because
        // CurrentRow treats an unhighlighted line as no choice.
        if (current.isValid() && !DBGrid1->selectionModel()->isRowSelected(current.row()))
            DBGrid1->selectRow(current.row());
    });
}

void TDocView::BuildPopupMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Creates a named action in the given menu, connects it to a member slot of this view and
    // returns it for the member pointer.
    auto add = [this](QMenu* menu, const char* name, const QString& text, void (TDocView::*slot)()) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    // Kinds map to dialogs as in Popraw1Click: KP to AddKp, KW to AddFv and WB to AddWb.
    QMenu* kp = PopupMenu1->addMenu(QStringLiteral("KP"));
    Dodaj1 = add(kp, "Dodaj1", QStringLiteral("Dodaj"), &TDocView::Dodaj1Click);
    Wstawprzed1 = add(kp, "Wstawprzed1", QStringLiteral("Wstaw przed"), &TDocView::Wstawprzed1Click);
    QMenu* kw = PopupMenu1->addMenu(QStringLiteral("KW"));
    Dodaj2 = add(kw, "Dodaj2", QStringLiteral("Dodaj"), &TDocView::Dodaj2Click);
    Wstawprzed2 = add(kw, "Wstawprzed2", QStringLiteral("Wstaw przed"), &TDocView::Wstawprzed2Click);
    QMenu* wb = PopupMenu1->addMenu(QStringLiteral("WB"));
    Dodaj3 = add(wb, "Dodaj3", QStringLiteral("Dodaj"), &TDocView::Dodaj3Click);
    Wstawprzed3 = add(wb, "Wstawprzed3", QStringLiteral("Wstaw przed"), &TDocView::Wstawprzed3Click);
    Popraw1 = add(PopupMenu1, "Popraw1", QStringLiteral("Popraw"), &TDocView::Popraw1Click);
    Usu1 = add(PopupMenu1, "Usu1", QStringLiteral("Usuń"), &TDocView::Usu1Click);
    Anuluj1 = add(PopupMenu1, "Anuluj1", QStringLiteral("Anuluj dok."), &TDocView::Anuluj1Click);
}

namespace {
// Runs a function once, queued, after the first paint of a widget: the
// window is on the screen before the work starts.
class AfterFirstPaint : public QObject {
public:
    // Parented to the widget, so it is deleted with the widget if no paint ever arrives.
    AfterFirstPaint(QWidget* widget, std::function<void()> work)
        : QObject(widget), work_(std::move(work)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            // Removed at the first paint so the work is queued only once. Because the timer's
            // context is the widget, the work is dropped if the widget is gone before it runs.
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), work_);
            deleteLater();
        }
        // Never consumes the event, so the paint itself goes ahead.
        return false;
    }

private:
    std::function<void()> work_;
};

// About a screenful of lines, whatever the window's size at the moment.
int ScreenfulOfDocuments() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Counts 17-pixel lines over the available height, plus one, with a floor of 60. Example: a
    // 1040-pixel screen gives 1040/17 = 61, plus 1 = 62 lines; with no screen the result is 60.
    return qMax(60, screen ? screen->availableGeometry().height() / 17 + 1 : 0);
}
} // namespace

// The end of the ledger first, so the window shows at once on its last
// line; the rest is read as soon as it has been painted.
void TDocView::FormShow() {
    // Drops any load owed from an earlier show before the partial read.
    restPending_ = false;
    Rows rows;
    bool whole = true;
    DB->RunAction([&] { rows = Register::LoadLast(*DB, ScreenfulOfDocuments(), &whole); });
    Qglowna->SetRows(std::move(rows));
    // -1 puts the cursor on the last line.
    MoveTo(-1);
    if (whole)
        return;
    restPending_ = true;
    // Whichever of this and the timer below fires first runs the load, and restPending_ makes the
    // later call return at once.
    new AfterFirstPaint(DBGrid1->viewport(), [this] { CompleteLoad(); });
    // Also when the window is not painted soon (hidden, minimised).
    QTimer::singleShot(500, this, &TDocView::CompleteLoad);
}

void TDocView::CompleteLoad() {
    // Returns at once when nothing is owed, so callers may call it freely.
    if (!restPending_)
        return;
    // Not inside another action (a question asked while it runs lets
    // events through): its transaction is not this read's.
    if (DB->InTransaction()) {
        // Retries every 100 ms until no transaction is open.
        QTimer::singleShot(100, this, &TDocView::CompleteLoad);
        return;
    }
    // Cleared before the read, so a failed read is not retried and the window keeps its partial
    // lines.
    restPending_ = false;
    Rows rows;
    if (!DB->RunAction([&] { rows = Register::Load(*DB); }))
        return;
    // The lines come in above those shown: the view stays where it was.
    QScrollBar* bar = DBGrid1->verticalScrollBar();
    const int value = bar->value();
    // CompleteFrom returns the number of lines put above the shown ones.
    const int added = Qglowna->CompleteFrom(std::move(rows));
    // Lays out the rows now, so the scroll bar's range already covers the added lines before its
    // value is set.
    DBGrid1->doItemsLayout();
    // Per-item scrolling moves one unit per line, and per-pixel scrolling moves the default row
    // height of 17 per line. Example: 500 added lines per item moves the bar by 500.
    const int step = DBGrid1->verticalScrollMode() == QAbstractItemView::ScrollPerPixel
                         ? DBGrid1->verticalHeader()->defaultSectionSize()
                         : 1;
    bar->setValue(value + added * step);
}

void TDocView::Empty() {
    // Drops an owed load, so it cannot refill the emptied view later.
    restPending_ = false;
    categoryDocs_.clear();
    Qglowna->SetCategoryDocs(categoryDocs_);
    Qglowna->SetRows({});
}

void TDocView::Reload(int row) {
    restPending_ = false;
    Rows rows;
    // The category documents are read in the same action as the register, so both reflect one
    // state of the database.
    DB->RunAction([&] {
        rows = Register::Load(*DB);
        categoryDocs_.clear();
        ReadCategoryDocs();
    });
    Qglowna->SetCategoryDocs(categoryDocs_);
    Qglowna->SetRows(std::move(rows));
    // true re-reads the category lists as well. RefreshChoices does nothing while the filter is
    // hidden.
    RefreshChoices(true);
    MoveTo(row);
}

void TDocView::ReloadFrom(int nrDok, int row) {
    // Any owed full load comes first, so LastNrDok below refers to the whole register.
    CompleteLoad();
    // Documents another workstation added at the end are read as well.
    const int from = qMin(nrDok, Qglowna->LastNrDok() + 1);
    Rows rows;
    if (!DB->RunAction([&] {
            rows = Register::LoadFrom(*DB, from);
            ReadCategoryDocs(from);
        }))
        return;
    Qglowna->SetCategoryDocs(categoryDocs_);
    Qglowna->ReplaceFrom(from, std::move(rows));
    // false keeps the category lists and refreshes only the periods and cash reports.
    RefreshChoices(false);
    MoveTo(row);
}

// --- the filter -------------------------------------------------------------

void TDocView::BuildFilterBar() {
    FilterBar = new TFilterBar(this);
    FilterBar->hide();
    SumyLabel = new QLabel(this);
    SumyLabel->setObjectName(QStringLiteral("SumyLabel"));
    SumyLabel->setContentsMargins(4, 0, 4, 0);
    SumyLabel->hide();
    connect(FilterBar, &TFilterBar::Changed, this, &TDocView::ApplyFilter);
    connect(Qglowna, &RegisterModel::Changed, this, &TDocView::ShowFigures);
    // Escape closes the filter while focus is anywhere in this view. The shortcut is enabled only
    // while the filter is shown.
    hideFilterKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &TDocView::HideFilter,
                                   Qt::WidgetWithChildrenShortcut);
    hideFilterKey_->setEnabled(false);
}

void TDocView::ShowFilter() {
    // Filtering works on the whole register, so any owed load is completed first.
    CompleteLoad();
    // A second call only returns focus to the search field.
    if (!filterShown_) {
        filterShown_ = true;
        // RefreshChoices skips its work while the filter is hidden, so the flag is set just before
        // it.
        RefreshChoices(true);
        FilterBar->show();
        SumyLabel->show();
        hideFilterKey_->setEnabled(true);
        // FormResize reads filterShown_, so the flag must already be set when it runs.
        FormResize();
        ShowFigures();
    }
    FilterBar->EdSzukaj->setFocus();
    FilterBar->EdSzukaj->selectAll();
}

void TDocView::HideFilter() {
    if (!filterShown_)
        return;
    // Read before the filter is cleared, so the same document can be found again among all the
    // lines.
    const int nrDok = SelectedNrDok();
    filterShown_ = false;
    hideFilterKey_->setEnabled(false);
    FilterBar->hide();
    SumyLabel->hide();
    FilterBar->Clear();
    category_ = CategoryChoice();
    categoryDocs_.clear();
    Qglowna->SetFilter(RegisterFilter());
    FormResize();
    // MoveTo puts the cursor on the last line whenever the row given is out of range.
    MoveTo(Qglowna->RowOf(nrDok));
    DBGrid1->setFocus();
}

void TDocView::ApplyFilter() {
    CompleteLoad();
    const CategoryChoice chosen = FilterBar->Category();
    // The category documents are re-read only when the category or its side changes, not on every
    // change to the other fields.
    if (chosen.id != category_.id || chosen.revenue != category_.revenue) {
        category_ = chosen;
        categoryDocs_.clear();
        DB->RunAction([&] { ReadCategoryDocs(); });
    }
    RegisterFilter filter = FilterBar->Filter();
    // An id of 0 means no category, and the set is then left out of the filter.
    if (category_.id != 0)
        filter.categoryDocs = categoryDocs_;
    Qglowna->SetFilter(std::move(filter));
    MoveTo(-1);
}

void TDocView::ReadCategoryDocs(int from) {
    // With no category chosen the set is emptied, whatever from is.
    if (category_.id == 0) {
        categoryDocs_.clear();
        return;
    }
    // Documents before `from` keep their numbers and lines.
    for (auto it = categoryDocs_.begin(); it != categoryDocs_.end();)
        it = *it >= from ? categoryDocs_.erase(it) : std::next(it);
    // Revenue categories are matched against RODZAJP and cost categories against RODZAJK. Only the
    // column name is formatted into the text, while the id and the document number are bound as
    // parameters.
    const QString sql = QStringLiteral("SELECT DISTINCT NRDOK FROM DOKUMENT WHERE %1=:ID AND NRDOK>=:NRDOK")
                            .arg(category_.revenue ? QLatin1String("RODZAJP") : QLatin1String("RODZAJK"));
    for (const DbRow& r :
         DB->Select(sql, {{QStringLiteral("ID"), category_.id}, {QStringLiteral("NRDOK"), from}}))
        categoryDocs_.insert(r.value(0).toInt());
}

void TDocView::RefreshChoices(bool categoriesToo) {
    if (!filterShown_)
        return;
    if (categoriesToo) {
        // Categories are listed revenue first, then costs, each group sorted by name; the queries
        // leave out ids of 1 and below.
        categories_.clear();
        DB->RunAction([&] {
            for (bool revenue : {true, false}) {
                Rows rows = DB->Select(revenue ? QStringLiteral("SELECT ID_PRZYCHODY,NAZWA FROM PRZYCHODY "
                                                                "WHERE ID_PRZYCHODY>1")
                                               : QStringLiteral("SELECT ID_KOSZTY,NAZWA FROM KOSZTY "
                                                                "WHERE ID_KOSZTY>1"));
                SortByName(rows, QStringLiteral("NAZWA"));
                for (const DbRow& r : rows)
                    categories_.append({revenue, r.value(0).toInt(), r.value(1).toString().trimmed()});
            }
        });
    }
    // The periods and cash reports come from the model's loaded lines, so they follow the register
    // without a query.
    FilterBar->FillChoices(Qglowna->Periods(), Qglowna->CashReports(), categories_);
}

void TDocView::ShowFigures() {
    const RegisterSums s = Qglowna->Sums();
    // Called whenever the model reports a change, so the sums follow the filter.
    SumyLabel->setText(QStringLiteral("Dokumentów: %1      Wartość przychodu: %2      Wartość rozchodu: %3")
                           .arg(s.count)
                           .arg(MoneyText(s.in), MoneyText(s.out)));
    // The status line shows a lost connection first, then whether a filter is on, and otherwise
    // nothing. The Main test lets this run before the main window exists.
    if (Main && Main->StatusPanel1)
        Main->StatusPanel1->setText(!DB->IsConnected() ? QStringLiteral("Brak połączenia z bazą danych")
                                    : Qglowna->IsFiltered() ? QStringLiteral("Filtr włączony")
                                                            : QString());
}

bool TDocView::ExportCsv(const QString& path) {
    // Completes any owed load first, so the file never holds only the first screenful.
    CompleteLoad();
    Report report;
    report.title = windowTitle();
    report.table = Qglowna->Table();
    return WriteCsv(report, path);
}

// The given row, or the last line when there is none such.
void TDocView::MoveTo(int row) {
    const int count = Qglowna->rowCount();
    if (count == 0)
        return;
    // Example: with 100 lines, a row of 120 or -1 both go to row 99.
    SetCurrentRow(row < 0 || row >= count ? count - 1 : row);
}

int TDocView::CurrentRow() const {
    // Only a highlighted line counts as chosen.
    const QModelIndex current = DBGrid1->currentIndex();
    // The current index can sit on an unselected row, and that counts as no choice, -1.
    return current.isValid() && DBGrid1->selectionModel()->isRowSelected(current.row())
               ? current.row()
               : -1;
}

void TDocView::SetCurrentRow(int row) {
    if (row < 0 || row >= Qglowna->rowCount())
        return;
    // Keeps the current column, or uses 0 when there is none, so the focus cell does not jump
    // sideways.
    const int column = qMax(0, DBGrid1->currentIndex().column());
    DBGrid1->setCurrentIndex(Qglowna->index(row, column));
    DBGrid1->selectRow(row);
    DBGrid1->scrollTo(Qglowna->index(row, column));
}

DbRow TDocView::Selected() const {
    return Qglowna->Line(CurrentRow());
}

QVariant TDocView::Field(const char* name) const {
    const DbRow record = Selected();
    // With no selected line the value is 0, so a number read from it means no document.
    if (record.isEmpty())
        return QVariant(0);
    return record.value(QLatin1String(name));
}

void TDocView::ReadLastBalance() {
    // Reset first, so a missing previous document leaves the balance at zero instead of an old
    // value.
    PriorBalance = Money();
    const Rows rows = DB->Select(QStringLiteral("SELECT POZOSTALESR FROM DOKUMENT WHERE NRDOK=:WYBOR"),
                                 {{QStringLiteral("WYBOR"), DB->NextNrDok - 1}});
    if (!rows.isEmpty())
        PriorBalance = Money::FromVariant(rows.first().value(0));
}

void TDocView::FormResize() {
    // The grid is the outer size of the window less 20 x 48 pixels. A
    // maximised MDI child shows no frame here, so the outer size is the
    // client size plus the frame (4 px a side) and caption (19 px) it would have.
    const int outerWidth = width() + 8;
    const int outerHeight = height() + 8 + 19;
    const int gridWidth = qMax(0, outerWidth - 20);
    // The filter bar, when shown, takes its height above the grid and the
    // line of sums as much under it.
    const int above = filterShown_ ? FilterBar->sizeHint().height() : 0;
    // The 4 extra pixels leave the sums line some room under the grid.
    const int below = filterShown_ ? SumyLabel->sizeHint().height() + 4 : 0;
    const int gridHeight = qMax(0, outerHeight - 48 - above - below);
    DBGrid1->setGeometry(0, above, gridWidth, gridHeight);
    if (filterShown_) {
        FilterBar->setGeometry(0, 0, gridWidth, above);
        SumyLabel->setGeometry(0, above + gridHeight, gridWidth, below);
    }
    // The current line stays in sight when the window shrinks.
    if (DBGrid1->currentIndex().isValid())
        DBGrid1->scrollTo(DBGrid1->currentIndex());
}

void TDocView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
}

// The user can never close the register window: every close is ignored.
void TDocView::closeEvent(QCloseEvent* event) { event->ignore(); }

bool TDocView::eventFilter(QObject* watched, QEvent* event) {
    // Enter corrects the current line, Del deletes it (after the question).
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Any modifier other than the keypad one, such as Shift+Enter or Ctrl+Del, leaves the key
        // to the table.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return QWidget::eventFilter(watched, event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Popraw1Click();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            Usu1Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TDocView::Dodaj1Click() { Main->DodajKP1Click(); }
void TDocView::Dodaj2Click() { Main->DodajFV1Click(); }
void TDocView::Dodaj3Click() { Main->DodajWB1Click(); }
void TDocView::Usu1Click() { Main->UsunButClick(); }

void TDocView::Wstawprzed1Click() { OpenInsertBefore(AddKp); }
void TDocView::Wstawprzed2Click() { OpenInsertBefore(AddFv); }
void TDocView::Wstawprzed3Click() { OpenInsertBefore(AddWb); }

void TDocView::OpenInsertBefore(TEntryDialog* dialog) {
    // When the dialog is null, nothing opens after the selection check.
    if (!RequireSelection() || !dialog)
        return;
    // The dialog opens only when its preparation for inserting before the selected document
    // succeeds.
    if (dialog->PrepareInsertBefore(SelectedNrDok()))
        dialog->exec();
}

// The dialog of the document's kind, loaded for a correction; afterwards
// the register is back on the corrected document.
void TDocView::Popraw1Click() {
    if (!RequireSelection())
        return;
    // The row is remembered so the cursor can be put back after the dialog, even if the register
    // was reloaded meanwhile.
    Bookmark = CurrentRow();
    // NextNrDok holds the number of the document being corrected, and the dialog is prepared with
    // it.
    DB->NextNrDok = SelectedNrDok();
    const QString kind = Field("RODZAJDOK").toString().trimmed();
    TEntryDialog* dialog = nullptr;
    if (kind == QLatin1String("KP"))
        dialog = AddKp;
    else if (kind == QLatin1String("KW"))
        dialog = AddFv;
    else if (kind == QLatin1String("WB"))
        dialog = AddWb;
    // A kind other than KP, KW or WB opens nothing, but the cursor is still put back.
    if (dialog && dialog->PrepareCorrection(DB->NextNrDok))
        dialog->exec();
    SetCurrentRow(Bookmark);
    Bookmark = -1;
}

bool TDocView::RequireSelection() {
    // A document number of 0 or less means no line is highlighted.
    if (SelectedNrDok() > 0)
        return true;
    DB->Ui().Show(QStringLiteral("Błąd"), QStringLiteral("Musisz wybrać pozycję."), MsgIcon::Exclamation);
    return false;
}

// Compares the date, kind and number of the shown line with the stored document n. A missing
// document or any difference counts as changed.
bool TDocView::SelectedIsStill(int n) const {
    const DbRow shown = Selected();
    const Rows rows = DB->Select(QStringLiteral("SELECT DATA,RODZAJDOK,NUMER FROM DOKUMENT WHERE NRDOK=:WYBOR"),
                                 {{QStringLiteral("WYBOR"), n}});
    if (rows.isEmpty())
        return false;
    const DbRow& now = rows.first();
    return now.value(0).toDate() == shown.value(QStringLiteral("DATA")).toDate() &&
           now.value(1).toString().trimmed() == shown.value(QStringLiteral("RODZAJDOK")).toString().trimmed() &&
           now.value(2).toString() == shown.value(QStringLiteral("NUMER")).toString();
}

QString TDocView::StaleSelectionText() {
    return QStringLiteral("Wybranego dokumentu nie ma już w bazie, zmieniono go na innym stanowisku. "
                          "Wybierz dokument ponownie.");
}

void TDocView::RunOnSelected(int n, const std::function<void()>& body) {
    bool stale = false;
    DB->RunAction([&] {
        // The ledger lock comes first in the action, so the check and the change see the same
        // state; body runs only when the check holds.
        DB->LockLedger();
        stale = !SelectedIsStill(n);
        if (!stale)
            body();
    });
    // Told once no transaction is open, so nobody waits on this workstation.
    if (stale)
        DB->Ui().Show(QStringLiteral("Błąd"), StaleSelectionText(), MsgIcon::Exclamation);
}

void TDocView::Anuluj1Click() {
    // NextNrDok is set to the selected number before the check, and below it is read back as n and
    // by ReadLastBalance.
    DB->NextNrDok = SelectedNrDok();
    if (!RequireSelection())
        return;
    if (!DB->Ui().Ask(QStringLiteral("Ostrzeżenie"), QStringLiteral("Czy na pewno chcesz anulować wybraną pozycję")))
        return;
    Bookmark = CurrentRow();
    const int n = DB->NextNrDok;
    const QString kind = Field("RODZAJDOK").toString().trimmed();
    RunOnSelected(n, [&] {
        // Document 1 has no predecessor, so the balance before it is the opening value from STANP;
        // otherwise it is the balance of document n - 1.
        if (n == 1)
            PriorBalance =
                Money::FromVariant(DB->Scalar(QStringLiteral("SELECT WARTOSC AS NR FROM STANP")));
        else
            ReadLastBalance();
        CancelRows(n, kind);
        // Recomputes from the document before the cancelled one, or from 1 for the first. Example:
        // n = 5 starts at 4, and n = 1 starts at 1.
        DB->RecomputeBalances(n - 1 > 0 ? n - 1 : n, 1);
        DB->CommitWork();
    });
    // Reloads from the cancelled document onward, so its line and the balances after it show their
    // new values. This runs even when the selection turned out to be stale.
    ReloadFrom(n, Bookmark);
    Bookmark = -1;
}

void TDocView::CancelRows(int n, const QString& kind) {
    const QVariantMap common = {{QStringLiteral("WYBOR"), n},
                                {QStringLiteral("OPIS"), QStringLiteral("Anulowany")},
                                {QStringLiteral("POZOSTALESR"), PriorBalance.ToVariant()}};
    // Each update gets the shared values plus its own amount column set to zero.
    auto with = [&](const char* name) {
        QVariantMap p = common;
        p.insert(QLatin1String(name), 0.0);
        return p;
    };
    // A KW clears the outflow and a KP the inflow. A WB clears the inflow where its revenue
    // category is above 1 and the outflow where its cost category is above 1. Each update sets the
    // description to the cancelled text and the balance to the one before the document. Any other
    // kind changes nothing.
    if (kind == QLatin1String("KW")) {
        DB->Exec(QStringLiteral("UPDATE DOKUMENT\nSET ROZCHOD=:ROZCHOD,OPIS=:OPIS,POZOSTALESR=:POZOSTALESR\n"
                                "WHERE NRDOK=:WYBOR"),
                 with("ROZCHOD"));
    } else if (kind == QLatin1String("KP")) {
        DB->Exec(QStringLiteral("UPDATE DOKUMENT\nSET PRZYCHOD=:PRZYCHOD,OPIS=:OPIS,POZOSTALESR=:POZOSTALESR\n"
                                "WHERE NRDOK=:WYBOR"),
                 with("PRZYCHOD"));
    } else if (kind == QLatin1String("WB")) {
        DB->Exec(QStringLiteral("UPDATE DOKUMENT\nSET PRZYCHOD=:PRZYCHOD,OPIS=:OPIS,POZOSTALESR=:POZOSTALESR\n"
                                " WHERE RODZAJP>'1' and NRDOK=:WYBOR"),
                 with("PRZYCHOD"));
        DB->Exec(QStringLiteral("UPDATE DOKUMENT\nSET ROZCHOD=:ROZCHOD,OPIS=:OPIS,POZOSTALESR=:POZOSTALESR\n"
                                " WHERE RODZAJK>'1' and NRDOK=:WYBOR"),
                 with("ROZCHOD"));
    }
}
