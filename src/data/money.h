#pragma once
#include <QMetaType>
#include <QString>
#include <QVariant>

// An amount of money as whole grosze. Every figure of the ledger, the
// checks and the reports is computed with it, so a sum is exact whatever
// its size. Values read from the database arrive as the nearest double to
// the exact decimal and are turned into grosze at once.
class Money {
  public:
    // The largest amount or balance the program accepts: 999 999 999,99.
    static constexpr qint64 kMaxGrosze = 99999999999LL;

    constexpr Money() = default;
    static constexpr Money FromGrosze(qint64 grosze) { return Money(grosze); }
    // The nearest grosz; only for values that are amounts already.
    static Money FromValue(double value);
    // NULL or an empty value is 0; a Money stays as it is.
    static Money FromVariant(const QVariant& value);

    constexpr qint64 Grosze() const { return grosze_; }
    double Value() const { return static_cast<double>(grosze_) / 100.0; }
    // For binding: the database stores it exactly as NUMERIC(18,2).
    QVariant ToVariant() const { return QVariant::fromValue(*this); }
    bool WithinLimit() const { return grosze_ <= kMaxGrosze && grosze_ >= -kMaxGrosze; }

    // "1234,56": decimal comma, no grouping, always two decimals.
    QString Text() const;
    // "1 234,56": as the register and the reports show it (no-break spaces).
    QString Display() const;

    enum class Parse { Ok, Empty, NotAnAmount, TooManyDecimals, TooLarge };
    // Reads an amount the way people type it: a decimal comma or a full
    // stop, a leading separator meaning "0,", grouping spaces (also the
    // no-break space) between thousands. A sign is not an amount.
    static Parse FromText(const QString& text, Money* out);

    constexpr Money operator+(Money o) const { return Money(grosze_ + o.grosze_); }
    constexpr Money operator-(Money o) const { return Money(grosze_ - o.grosze_); }
    constexpr Money operator-() const { return Money(-grosze_); }
    Money& operator+=(Money o) {
        grosze_ += o.grosze_;
        return *this;
    }
    Money& operator-=(Money o) {
        grosze_ -= o.grosze_;
        return *this;
    }
    constexpr bool operator==(Money o) const { return grosze_ == o.grosze_; }
    constexpr bool operator!=(Money o) const { return grosze_ != o.grosze_; }
    constexpr bool operator<(Money o) const { return grosze_ < o.grosze_; }
    constexpr bool operator>(Money o) const { return grosze_ > o.grosze_; }
    constexpr bool operator<=(Money o) const { return grosze_ <= o.grosze_; }
    constexpr bool operator>=(Money o) const { return grosze_ >= o.grosze_; }

  private:
    constexpr explicit Money(qint64 grosze) : grosze_(grosze) {}
    qint64 grosze_ = 0;
};

Q_DECLARE_METATYPE(Money)
