/*
 * Checks and normalizes the text of line and memo edits before it goes to the database.
 * MakeStorable works in two passes. The first pass, field by field, makes the typography plain
 * with Plain, looks for a character Charset::Storable rejects with FirstUnstorable, and checks the
 * length limit; it refuses at the first problem. Only when every field passes does the second pass
 * write the plain text back into the edits that changed.
 */
#include "shell/storabletext.h"
#include "data/fb/charset.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace StorableText {
namespace {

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

// An explicit limit wins. Otherwise a QLineEdit gives its maxLength, and any other widget gives 0,
// which skips the length check.
int LimitOf(const Field& field) {
    if (field.limit > 0)
        return field.limit;
    const auto* line = qobject_cast<const QLineEdit*>(field.edit);
    return line ? line->maxLength() : 0;
}

// "U+20AC": names a character that the screen may not show.
QString CodeOf(const QString& character) {
    // Takes the first code point, so an emoji held as a surrogate pair yields one code, not its
    // two halves.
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
        // The only replacement that lengthens text: one character becomes three, and the limit
        // check in MakeStorable depends on that.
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
        if (Charset::Storable(text.at(i).unicode()))
            continue;
        // A high surrogate followed by a low one is returned whole, so the message shows the whole
        // character. A lone surrogate is returned by itself.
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
        // Only growth caused by Plain is refused here. Example: with a limit of 10, typing 9
        // characters including one '…' gives 11; since 11 > 10 and 11 > 9, the field is refused.
        // Text over the limit as typed, without growth, does not trigger this check.
        if (limit > 0 && plain.size() > limit && plain.size() > typed.size()) {
            refuse(field.edit, QStringLiteral("Pole „%1” może mieć najwyżej %2 znaków, a po "
                                              "zamianie wielokropka na trzy kropki ma %3.")
                                   .arg(field.name)
                                   .arg(limit)
                                   .arg(plain.size()));
            return false;
        }
    }
    // Runs only after every field passed, so a refusal leaves every edit as typed. setText is
    // called only where the text actually changed.
    for (const Field& field : fields) {
        const QString plain = Plain(TextOf(field.edit));
        if (plain != TextOf(field.edit))
            SetText(field.edit, plain);
    }
    return true;
}

} // namespace StorableText
