#pragma once
#include "data/money.h"

#include <QChar>
#include <QString>
#include <functional>

class QLineEdit;

// Key filters of the edit fields and the reading of what was typed (or
// pasted past the filters) in amount and number fields.
namespace Input {

// Decides whether a typed character may reach the field.
using KeyHandler = std::function<bool(QLineEdit* sender, QChar key)>;

// Runs every typed character of edit through handler; a refused one is
// dropped with the system beep. Keys that type nothing (arrows, Tab,
// Delete) and shortcuts such as Ctrl+V pass untouched.
void AttachKeyFilter(QLineEdit* edit, KeyHandler handler);

// Makes edit an amount field named name (the name its messages use): a
// full stop typed is taken as the decimal comma, a third decimal is refused
// as it is typed, and pasted text that is no amount leaves the field as it
// was, with a message.
void MarkAmountField(QLineEdit* edit, const QString& name);
// Amount fields: digits, backspace and one decimal separator, at most two
// decimals, judged on the text the key would make.
bool AmountKey(const QLineEdit* edit, QChar key);
// True for what an amount field may hold while it is being typed: an
// amount, or its beginning ("", ",", "12,").
bool IsAmountPrefix(const QString& text);
// Number fields: digits and backspace.
bool NumberKey(QChar key);

// An amount as people type it (see Money::FromText), at most two decimals
// and within the program's limit. Otherwise the field is refused with a
// message naming it and false returned.
bool ReadAmount(QLineEdit* edit, Money* value);
// "" when edit holds an amount (then in *value), else the message saying
// why not, naming the field.
QString AmountProblem(const QLineEdit* edit, Money* value);
QString TooLargeText(const QLineEdit* edit);
// The largest first number of documents, positions and cash reports.
constexpr int kMaxNumber = 999999999;
// A whole number of digits only, at most kMaxNumber; otherwise the
// field is refused with a message and false returned.
bool ReadNumber(QLineEdit* edit, int* value);

// A stored amount as the fields show it for editing: exact, two decimals,
// decimal comma, no grouping (62.19 -> "62,19").
QString PlainAmount(const QVariant& value);

} // namespace Input
