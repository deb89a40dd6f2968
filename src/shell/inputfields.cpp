/*
 * Filters and checks what is typed into line edits. KeyFilter, installed by AttachKeyFilter, sees
 * each key press on its field and asks a handler whether the character may go in; AmountKey and
 * NumberKey are such handlers. MarkAmountField tags a field with a property and an
 * AmountValidator, and the validator judges every change of text, pastes included, with
 * IsAmountPrefix. When a form is accepted, ReadAmount and ReadNumber parse the final text. On
 * failure they refuse the field through TForm::Refuse with a message that uses the field's
 * accessible name.
 */
#include "shell/inputfields.h"

#include "data/polish.h"
#include "shell/form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

namespace Input {
namespace {

// Backspace arrives as this control character. It is not printable, so the key filter lets it
// through to the handler on its own.
const QChar kBackspace(0x08);
// Dynamic property marking a line edit as an amount field; only MarkAmountField sets it.
const char* const kAmountProperty = "orvaAmountField";

bool IsAmountField(const QLineEdit* edit) {
    return edit->property(kAmountProperty).toBool();
}

QString FieldName(const QLineEdit* edit) {
    // A field marked without a name is called kwota in messages.
    return edit->accessibleName().isEmpty() ? QStringLiteral("kwota") : edit->accessibleName();
}

// Keeps an amount field free of anything that is no amount: a paste of
// such text is refused whole, the previous text stays, and the user is
// told why.
class AmountValidator : public QValidator {
public:
    explicit AmountValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}
    State validate(QString& input, int&) const override {
        // Returning Invalid makes QLineEdit reject the change, so the field keeps its previous
        // text.
        if (IsAmountPrefix(input))
            return Acceptable;
        // A change more than one character longer than the current text cannot come from a single
        // key and is reported as a paste. Example: field "12", paste "abc" gives "12abc", 5 > 3,
        // so the message is shown. A single wrong character is refused silently.
        if (input.size() > edit_->text().size() + 1) { // pasted, not typed
            const QPointer<QLineEdit> edit = edit_;
            const QString name = FieldName(edit_);
            // Deferred through a zero timer, so no dialog opens while QLineEdit is still inside
            // validate. The QPointer skips the message if the field is destroyed in the meantime.
            QTimer::singleShot(0, edit_, [edit, name] {
                if (edit)
                    TForm::Refuse(edit, QStringLiteral("Wklejony tekst nie jest kwotą, więc pole "
                                                       "„%1” zostało bez zmian. Wpisz kwotę "
                                                       "cyframi, np. 1250,50.")
                                            .arg(name));
            });
        }
        return Invalid;
    }

private:
    QLineEdit* edit_;
};

class KeyFilter : public QObject {
public:
    KeyFilter(QLineEdit* edit, KeyHandler handler)
        : QObject(edit), edit_(edit), handler_(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only key presses on its own field are judged; every other event passes by returning
        // false.
        if (watched != edit_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts pass; Ctrl+Alt is AltGr on Windows and types a character
        // (a Polish letter), which the handler judges like any other.
        const Qt::KeyboardModifiers mods = key->modifiers();
        const bool altGr = (mods & Qt::ControlModifier) && (mods & Qt::AltModifier);
        if ((mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !altGr)
            return false;
        const QString text = key->text();
        // Keys that type nothing or more than one character pass untouched. Backspace is the one
        // control character sent to the handler.
        if (text.size() != 1 || (!text.at(0).isPrint() && text.at(0) != kBackspace))
            return false;
        // An accepted key normally returns false, so the field inserts it itself.
        if (handler_(edit_, text.at(0))) {
            // The numeric keypad's full stop is the decimal comma here.
            if (text.at(0) == QLatin1Char('.') && IsAmountField(edit_)) {
                // The event is consumed and the separator inserted by hand. AmountKey has already
                // judged the resulting text with this same separator.
                edit_->insert(QString(Polish::DecimalSeparator()));
                return true;
            }
            return false;
        }
        // Returning true eats the refused key, so the field never sees it.
        QApplication::beep();
        return true;
    }

private:
    QLineEdit* edit_;
    KeyHandler handler_;
};

} // namespace

void AttachKeyFilter(QLineEdit* edit, KeyHandler handler) {
    // The filter is parented to edit, so it is deleted together with the field.
    edit->installEventFilter(new KeyFilter(edit, std::move(handler)));
}

bool NumberKey(QChar key) {
    // Backspace counts as a number key, so deleting is never refused.
    return (key >= QLatin1Char('0') && key <= QLatin1Char('9')) || key == kBackspace;
}

void MarkAmountField(QLineEdit* edit, const QString& name) {
    // The name feeds the messages, the property enables the full-stop handling in KeyFilter, and
    // the validator, parented to edit, catches pasted text.
    edit->setAccessibleName(name);
    edit->setProperty(kAmountProperty, true);
    edit->setValidator(new AmountValidator(edit));
}

bool IsAmountPrefix(const QString& text) {
    QString t = text.trimmed();
    // Examples: "" and "12" pass. "12," is cut to "12" and parsed. "," becomes empty and passes.
    // "1,2," still holds a separator after the cut, so it fails.
    if (t.endsWith(QLatin1Char(',')) || t.endsWith(QLatin1Char('.'))) {
        t.chop(1); // the decimals are still to come
        if (t.contains(QLatin1Char(',')) || t.contains(QLatin1Char('.')))
            return false;
    }
    if (t.isEmpty())
        return true;
    const Money::Parse p = Money::FromText(t, nullptr);
    // TooLarge still counts as a prefix, so typing goes on; ReadAmount refuses the size later.
    return p == Money::Parse::Ok || p == Money::Parse::TooLarge;
}

bool AmountKey(const QLineEdit* edit, QChar key) {
    if (key == kBackspace)
        return true;
    const bool separator = key == QLatin1Char(',') || key == QLatin1Char('.');
    if (!NumberKey(key) && !separator)
        return false;
    QString after = edit->text();
    // Builds the text the key would make: the key replaces a selection, or else goes in at the
    // cursor. Example: "12,5" plus ',' at the end gives "12,5,", which still holds a separator
    // after the cut and is refused.
    const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    if (edit->hasSelectedText())
        after.remove(at, edit->selectedText().size());
    after.insert(at, separator ? Polish::DecimalSeparator() : key);
    return IsAmountPrefix(after);
}

QString TooLargeText(const QLineEdit* edit) {
    return QStringLiteral("Zbyt duża kwota w polu „%1”. Największa kwota, jaką można zapisać, "
                          "to %2.")
        .arg(FieldName(edit), Money::FromGrosze(Money::kMaxGrosze).Display());
}

QString AmountProblem(const QLineEdit* edit, Money* value) {
    Money m;
    // *value is written only on Ok, and only when value is not null. Every result other than the
    // three named ones gets the general message, which quotes the text typed.
    switch (Money::FromText(edit->text(), &m)) {
    case Money::Parse::Ok:
        if (value)
            *value = m;
        return QString();
    case Money::Parse::TooManyDecimals:
        return QStringLiteral("Kwota w polu „%1” ma więcej niż dwie cyfry po przecinku. Wpisz "
                              "kwotę co do grosza, np. 1250,50.")
            .arg(FieldName(edit));
    case Money::Parse::TooLarge:
        return TooLargeText(edit);
    default:
        return QStringLiteral("Wpisana wartość „%1” w polu „%2” nie jest poprawną kwotą. Wpisz "
                              "kwotę cyframi, z przecinkiem przed groszami, np. 1250,50.")
            .arg(edit->text(), FieldName(edit));
    }
}

bool ReadAmount(QLineEdit* edit, Money* value) {
    // Returns true with *value set, or shows the message, moves focus to the field and returns
    // false.
    const QString why = AmountProblem(edit, value);
    if (why.isEmpty())
        return true;
    TForm::Refuse(edit, why);
    return false;
}

bool ReadNumber(QLineEdit* edit, int* value) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool ok = false;
    const qint64 number = edit->text().toLongLong(&ok);
    // toLongLong must succeed, the pattern rejects a sign such as "+5" that toLongLong accepts,
    // and the bound keeps the cast to int exact. Example: "1000000000" parses but exceeds
    // 999999999 and is refused; an empty field fails toLongLong.
    if (ok && digits.match(edit->text()).hasMatch() && number <= kMaxNumber) {
        *value = static_cast<int>(number);
        return true;
    }
    // Later numbers grow from this one: leave them room.
    TForm::Refuse(edit, QStringLiteral("Niepoprawny numer. Wpisz liczbę całkowitą samymi cyframi, "
                                       "nie większą niż %1.")
                            .arg(kMaxNumber));
    return false;
}

QString PlainAmount(const QVariant& value) {
    return Money::FromVariant(value).Text();
}

} // namespace Input
