#pragma once
#include <QByteArray>
#include <QString>

// The database keeps its texts in ISO 8859-2, and the connection speaks it
// too, so every text is turned into those bytes here, on this side.
namespace Charset {

// Typographic marks that word processors put into pasted text („ ” ‚ ’ – — …
// and the like) as their plain equivalents, which ISO 8859-2 can hold.
QString Plain(const QString& text);

// True when ISO 8859-2 holds the character c.
bool Storable(char16_t c);

// The first character of text that ISO 8859-2 cannot hold after Plain(),
// or a null QChar-free empty string when every character can be stored.
QString FirstUnstorable(const QString& text);

// Plain(text) as ISO 8859-2 bytes. Throws DbError naming the first
// character that cannot be stored.
QByteArray Encode(const QString& text);
QString Decode(const char* data, int size);

} // namespace Charset
