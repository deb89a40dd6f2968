#include "shell/storabletext.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace StorableText {
namespace {

// ISO8859_2 from 0xA0 to 0xFF; below 0xA0 it is Unicode's own.
const char16_t kUpperHalf[96] = {
    0x00A0, 0x0104, 0x02D8, 0x0141, 0x00A4, 0x013D, 0x015A, 0x00A7, 0x00A8, 0x0160, 0x015E, 0x0164,
    0x0179, 0x00AD, 0x017D, 0x017B, 0x00B0, 0x0105, 0x02DB, 0x0142, 0x00B4, 0x013E, 0x015B, 0x02C7,
    0x00B8, 0x0161, 0x015F, 0x0165, 0x017A, 0x02DD, 0x017E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102,
    0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170,
    0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
    0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9};

bool Storable(char16_t c) {
    if (c < 0xA0)
        return true;
    for (char16_t known : kUpperHalf)
        if (known == c)
            return true;
    return false;
}

QString TextOf(const QWidget* edit) {
    if (const auto* line = qobject_cast<const QLineEdit*>(edit))
        return line->text();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(edit))
        return memo->toPlainText();
    return QString();
}

void SetText(QWidget* edit, const QString& text) {
    if (auto* line = qobject_cast<QLineEdit*>(edit))
        line->setText(text);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(edit))
        memo->setPlainText(text);
}

int LimitOf(const Field& field) {
    if (field.limit > 0)
        return field.limit;
    const auto* line = qobject_cast<const QLineEdit*>(field.edit);
    return line ? line->maxLength() : 0;
}

// "U+20AC": names a character that the screen may not show.
QString CodeOf(const QString& character) {
    return QStringLiteral("U+%1")
        .arg(character.toUcs4().value(0), 4, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

QString Plain(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case 0x201E: // „
        case 0x201D: // ”
        case 0x201C: // “
        case 0x201F: // ‟
            plain += QLatin1Char('"');
            break;
        case 0x201A: // ‚
        case 0x2019: // ’
        case 0x2018: // ‘
        case 0x201B: // ‛
            plain += QLatin1Char('\'');
            break;
        case 0x2012: // ‒
        case 0x2013: // –
        case 0x2014: // —
        case 0x2015: // ―
        case 0x2212: // −
            plain += QLatin1Char('-');
            break;
        case 0x2026: // …
            plain += QLatin1String("...");
            break;
        default:
            plain += c;
        }
    }
    return plain;
}

QString FirstUnstorable(const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        if (Storable(text.at(i).unicode()))
            continue;
        const bool pair =
            text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        return text.mid(i, pair ? 2 : 1);
    }
    return QString();
}

bool MakeStorable(const QList<Field>& fields,
                  const std::function<void(QWidget*, const QString&)>& refuse) {
    for (const Field& field : fields) {
        const QString typed = TextOf(field.edit);
        const QString plain = Plain(typed);
        const QString bad = FirstUnstorable(plain);
        if (!bad.isEmpty()) {
            refuse(field.edit, QStringLiteral("Pole „%1” zawiera znak „%2” (%3), którego nie "
                                              "można zapisać w bazie danych. Usuń go lub "
                                              "zastąp innym.")
                                   .arg(field.name, bad, CodeOf(bad)));
            return false;
        }
        const int limit = LimitOf(field);
        if (limit > 0 && plain.size() > limit && plain.size() > typed.size()) {
            refuse(field.edit, QStringLiteral("Pole „%1” może mieć najwyżej %2 znaków, a po "
                                              "zamianie wielokropka na trzy kropki ma %3.")
                                   .arg(field.name)
                                   .arg(limit)
                                   .arg(plain.size()));
            return false;
        }
    }
    for (const Field& field : fields) {
        const QString plain = Plain(TextOf(field.edit));
        if (plain != TextOf(field.edit))
            SetText(field.edit, plain);
    }
    return true;
}

} // namespace StorableText
