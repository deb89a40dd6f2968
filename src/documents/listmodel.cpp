/*
 * A read-only table model that shows database rows in a QTableView, one column per Column entry,
 * which names the row field, header title, pixel width and whether the value is money. SetRows
 * swaps in a whole new row set. Configure sets up a grid on this model for single-row,
 * non-editable selection with a small font and the column widths. data() formats money columns
 * through Polish::Money and collapses whitespace in all other columns. SortByName stable-sorts
 * rows by a text field using Polish case-insensitive collation.
 */
#include "documents/listmodel.h"

#include "data/polish.h"

#include <QCollator>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

ListModel::ListModel(QVector<Column> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns)) {}

void ListModel::SetRows(Rows rows) {
    // The begin/end reset pair makes attached views drop their selection and current index and ask
    // for the row count again. Without it a view could keep row indexes into the old rows.
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void ListModel::Configure(QTableView* grid) const {
    // setModel takes a non-const model, so this const method casts its constness away.
    grid->setModel(const_cast<ListModel*>(this));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setWordWrap(false);
    grid->verticalHeader()->setFixedWidth(11);
    // The minimum section size equals the default of 17, so rows cannot be dragged any lower than
    // that.
    grid->verticalHeader()->setDefaultSectionSize(17);
    grid->verticalHeader()->setMinimumSectionSize(17);
    grid->horizontalHeader()->setHighlightSections(false);
    // The column widths were made for small type ("Kwota początkowa" in 100
    // pixels).
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPointSize(8);
    grid->setFont(small);
    grid->horizontalHeader()->setFont(small);
    // Widths are applied by index, so columns_ order is also the on-screen column order.
    for (int i = 0; i < columns_.size(); ++i)
        grid->setColumnWidth(i, columns_.at(i).width);
    // The selection stays visible when the grid loses focus.
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Inactive, QPalette::Highlight,
                 pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText,
                 pal.color(QPalette::Active, QPalette::HighlightedText));
    grid->setPalette(pal);
}

int ListModel::rowCount(const QModelIndex& parent) const {
    // The model is flat: a valid parent asks for an item's children, and items have none.
    return parent.isValid() ? 0 : rows_.size();
}

int ListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : columns_.size();
}

QVariant ListModel::data(const QModelIndex& index, int role) const {
    // Guards against an index that still points past the end after SetRows shrank the rows.
    if (!index.isValid() || index.row() >= rows_.size())
        return QVariant();
    const Column& column = columns_.at(index.column());
    // A field missing from the row gives a null QVariant, which shows as an empty cell.
    const QVariant value = rows_.at(index.row()).value(column.field);
    if (role == Qt::DisplayRole) {
        if (value.isNull())
            return QString();
        if (column.money)
            return Polish::Money(value.toDouble());
        // A memo's line breaks would make the line unreadable in the grid.
        return value.toString().simplified();
    }
    if (role == Qt::TextAlignmentRole)
        return int((column.money ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return QVariant();
}

QVariant ListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal && section < columns_.size())
        return columns_.at(section).title;
    // Vertical headers get an empty string, so the narrow row header shows no numbers.
    return QString();
}

void SortByName(Rows& rows, const QString& field) {
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Because the sort is stable and case-insensitive, "abc" and "ABC" compare equal and keep the
    // order the query returned them in.
    std::stable_sort(rows.begin(), rows.end(), [&](const DbRow& a, const DbRow& b) {
        return collator.compare(a.value(field).toString(), b.value(field).toString()) < 0;
    });
}
