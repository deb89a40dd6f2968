/*
 * Finds a row's columns by name and adds columns to rows made by hand, keeping the name list that
 * rows of one result share.
 */
#include "data/dbrow.h"

int DbRow::indexOf(const QString& name) const {
    if (!columns_)
        return -1;
    const int n = columns_->size();
    // The exact spelling is tried before the case-blind pass, so of two names differing only in
    // case, the exact one wins.
    for (int i = 0; i < n; ++i)
        if (columns_->at(i) == name)
            return i;
    for (int i = 0; i < n; ++i)
        if (columns_->at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DbRow::append(const QString& name, const QVariant& v) {
    // The list is copied and replaced rather than changed in place, because other rows may share
    // it and must keep their own columns.
    QStringList names = columns_ ? *columns_ : QStringList();
    names.append(name);
    columns_ = std::make_shared<const QStringList>(names);
    values_.append(v);
}
