#pragma once
#include <QList>
#include <QString>
#include <functional>

class QWidget;

// What a text field may hand to the database, whose text columns hold
// ISO8859_2: Polish and Central European letters, but no "€" and no emoji.
namespace StorableText {

// Typographic quotes, dashes and the ellipsis a word processor puts in
// („ ” “ ‚ ’ ‘ – — …), as their plain forms (" ' - ...).
QString Plain(const QString& text);
// The first character of text that ISO8859_2 lacks (both halves of an
// emoji); empty when every character can be stored.
QString FirstUnstorable(const QString& text);

// A line edit or a multi-line memo, with the name its label gives it and
// its length limit (0: the line edit's own maximum length).
struct Field {
    QWidget* edit;
    QString name;
    int limit = 0;
};

// Before a save: each field's typography made plain, then the first field
// still holding a character the database cannot store is refused, naming
// the field and the character (also a field the ellipsis grew past its
// limit). refuse shows the message and focuses the field. False when
// refused; the fields keep what the user typed then.
bool MakeStorable(const QList<Field>& fields,
                  const std::function<void(QWidget*, const QString&)>& refuse);

} // namespace StorableText
