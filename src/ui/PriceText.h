#pragma once

#include "products/TypedEntry.h"

#include <QString>

// The texts and values of the price entry, apart from the window.

// What the price edit shows for a stored price: four decimals, blanks in front to nine characters.
QString priceEditText(double valor);

// The rule of the price edit for every change of its text that the program did not make itself:
// `after` replaces `before`, the caret at `cursor`. One character inserted is a typed key and
// passes the key filter's rules again (a digit, "," or "."; nothing once four characters follow
// the first separator). More characters at once (pasted, dropped) must be digits with at most one
// separator in the whole text; blanks around them are dropped. Blanks behind the number are
// dropped too, since the reading of the value would stop there and take the digits as a whole
// number. The result may hold at most kPriceIntegerDigits digits before its first separator and
// four characters after it. Deleting is always allowed. Returns false when the change is refused;
// `after` and `cursor` may be rewritten.
bool acceptPriceEdit(const QString& before, QString& after, int& cursor);

// Whether the price text already has four or more characters after its first separator (the first
// "." or, without one, the first ","); then nothing but Backspace may be typed.
bool decimalLimitReached(const QString& text);

// The line total cut, not rounded, to two decimals, with the Brazilian separators.
QString lineTotalText(double quant, double valor);
// The same as the price's change handler forms it, each step kept to 20 characters.
QString lineTotalShortText(double quant, double valor);
QString lineTotalHint(const QString& total);
