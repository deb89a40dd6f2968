/*
 * Converts text between QString and the database's single-byte character set, using the table
 * below. Typographic marks are first turned into plain ASCII ones. A character with no byte makes
 * Encode throw DbError::Unstorable naming the first such character. Decode maps every byte back
 * through the same table and cannot fail.
 */
#include "data/fb/charset.h"
#include "data/dberror.h"

#include <array>

namespace Charset {

namespace {

// Bytes 0xA0-0xFF of ISO 8859-2; below them the code points are the bytes.
const std::array<char16_t, 96> kHigh = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

// The byte for code point c, or -1.
int ByteOf(char16_t c) {
    // Code points below 0xA0 are stored as the same byte, so 'A' (0x41) gives 0x41. Above that, a
    // linear search of the 96 entries finds the byte.
    if (c < 0xA0)
        return c;
    for (int i = 0; i < 96; ++i)
        if (kHigh[i] == c)
            return 0xA0 + i;
    return -1;
}

// Marks with a plain ASCII equivalent are replaced rather than rejected. The ellipsis becomes
// three characters, so the text can grow.
const char* PlainFor(char16_t c) {
    switch (c) {
    case 0x201E: // „
    case 0x201C: // “
    case 0x201D: // ”
    case 0x00AB: // «
    case 0x00BB: // »
    case 0x2033: // ″
        return "\"";
    case 0x201A: // ‚
    case 0x2018: // ‘
    case 0x2019: // ’
    case 0x2032: // ′
        return "'";
    case 0x2010: // hyphen
    case 0x2011: // non-breaking hyphen
    case 0x2012: // figure dash
    case 0x2013: // –
    case 0x2014: // —
    case 0x2212: // minus
        return "-";
    case 0x2026: // …
        return "...";
    case 0x2022: // bullet
        return "*";
    case 0x2007: // figure space
    case 0x2009: // thin space
    case 0x202F: // narrow no-break space
        return " ";
    default:
        return nullptr;
    }
}

} // namespace

bool Storable(char16_t c) { return ByteOf(c) >= 0; }

QString Plain(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        if (const char* plain = PlainFor(ch.unicode()))
            out += QLatin1String(plain);
        else
            out += ch;
    }
    return out;
}

QString FirstUnstorable(const QString& text) {
    // Searching the plain form means a „ that Plain would replace is never reported as unstorable.
    const QString plain = Plain(text);
    for (int i = 0; i < plain.size(); ++i) {
        if (ByteOf(plain.at(i).unicode()) >= 0)
            continue;
        // A character outside the basic plane is two code units: name it whole.
        if (plain.at(i).isHighSurrogate() && i + 1 < plain.size())
            return plain.mid(i, 2);
        return plain.mid(i, 1);
    }
    return QString();
}

QByteArray Encode(const QString& text) {
    const QString plain = Plain(text);
    // One byte per code unit is possible here because Plain only widens into ASCII and every
    // storable character is a single code unit.
    QByteArray out(plain.size(), Qt::Uninitialized);
    for (int i = 0; i < plain.size(); ++i) {
        const int b = ByteOf(plain.at(i).unicode());
        if (b < 0)
            throw DbError::Unstorable(FirstUnstorable(plain));
        out[i] = static_cast<char>(b);
    }
    return out;
}

QString Decode(const char* data, int size) {
    QString out(size, Qt::Uninitialized);
    QChar* d = out.data();
    for (int i = 0; i < size; ++i) {
        const unsigned char b = static_cast<unsigned char>(data[i]);
        // Every byte has a character, so decoding cannot fail. Bytes below 0xA0 become the code
        // point of the same value.
        d[i] = QChar(b < 0xA0 ? char16_t(b) : kHigh[b - 0xA0]);
    }
    return out;
}

} // namespace Charset
