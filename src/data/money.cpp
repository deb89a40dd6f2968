#include "data/money.h"

#include <cmath>

namespace {

// Turns a Money in a QVariant into a double for code that reads values
// with toDouble(), as it reads every other number.
const bool kConverters = [] {
    QMetaType::registerConverter<Money, double>([](const Money& m) { return m.Value(); });
    QMetaType::registerConverter<Money, QString>([](const Money& m) { return m.Text(); });
    return true;
}();

QString Digits(qint64 grosze, bool group) {
    const bool negative = grosze < 0;
    // Negating grosze + 1 before widening to unsigned keeps even the smallest qint64 from
    // overflowing.
    const quint64 a = negative ? quint64(-(grosze + 1)) + 1 : quint64(grosze);
    QString whole = QString::number(a / 100);
    // Spaces go in from the right so earlier positions stay valid: 123456789 grosze gives "1 234
    // 567,89" with no-break spaces.
    if (group)
        for (int i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QChar(0x00A0));
    const QString fraction = QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
    return (negative ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') + fraction;
}

bool IsGroupSpace(QChar c) {
    return c == QLatin1Char(' ') || c == QChar(0x00A0) || c == QChar(0x202F);
}

} // namespace

Money Money::FromValue(double value) {
    (void)kConverters;
    // llround rounds halves away from zero.
    return Money(std::llround(value * 100.0));
}

Money Money::FromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return Money();
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Money(value.toLongLong() * 100);
    default:
        return FromValue(value.toDouble());
    }
}

QString Money::Text() const {
    return Digits(grosze_, false);
}

QString Money::Display() const {
    return Digits(grosze_, true);
}

// Example: "1 234,5" collects whole "1234" with a group of three after the space, accepts the
// comma and reads fraction "5", giving 123450 grosze; ",5" gives 50 grosze.
Money::Parse Money::FromText(const QString& input, Money* out) {
    const QString text = input.trimmed();
    if (text.isEmpty())
        return Parse::Empty;
    QString whole;
    QString fraction;
    bool separator = false;
    int groupRun = -1; // digits since the last grouping space, -1: none yet
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            if (separator)
                fraction += c;
            else
                whole += c;
            if (groupRun >= 0 && !separator)
                ++groupRun;
        } else if (c == QLatin1Char(',') || c == QLatin1Char('.')) {
            // A second separator, or one after an incomplete group as in "1 23,4", is not an
            // amount.
            if (separator || (groupRun >= 0 && groupRun != 3))
                return Parse::NotAnAmount;
            separator = true;
        } else if (IsGroupSpace(c)) {
            // Grouping: whole-number digits only, three after each space.
            if (separator || whole.isEmpty() || (groupRun >= 0 && groupRun != 3) ||
                (groupRun < 0 && whole.size() > 3))
                return Parse::NotAnAmount;
            groupRun = 0;
        } else {
            return Parse::NotAnAmount;
        }
    }
    // Catches a trailing short group when there is no separator, as in "12 34".
    if (groupRun >= 0 && !separator && groupRun != 3)
        return Parse::NotAnAmount;
    if (whole.isEmpty() && fraction.isEmpty())
        return Parse::NotAnAmount;
    if (fraction.size() > 2)
        return Parse::TooManyDecimals;
    // Leading zeros are dropped before the length check, so "0000000001" counts as one digit; nine
    // digits are at most 999 999 999.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    if (whole.size() > 9)
        return Parse::TooLarge;
    const qint64 grosze =
        whole.toLongLong() * 100 + (fraction + QStringLiteral("00")).left(2).toLongLong();
    if (grosze > kMaxGrosze)
        return Parse::TooLarge;
    // out may be null, for a caller that only tests the text.
    if (out)
        *out = Money(grosze);
    return Parse::Ok;
}
