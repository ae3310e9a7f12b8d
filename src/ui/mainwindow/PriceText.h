#pragma once

#include "products/TypedEntry.h"

#include <QString>

// The texts and values of the price entry, apart from the window.

// What the price edit shows for a stored price: four decimals, blanks in front to nine characters.
QString priceEditText(double valor);

// The rules every price text the user makes must keep: at most one separator ("," or "."), at
// most kPriceIntegerDigits digits before it and at most four characters after it. A second
// separator would be read by the number rules as part of the digits ("1,5," stores 15).
bool priceTextWithinRules(const QString& text);

// The text a typed character makes of the edit's text: the selection, when there is one, replaced
// by it, else the character inserted at the caret.
QString textAfterTyping(const QString& text, int cursor, int selectionStart, int selectionLength, QChar typed);

// The rule of the price edit for every change of its text that the program did not make itself:
// `after` replaces `before`, the caret at `cursor`. One character inserted is a typed key and must
// be a digit, "," or "."; more characters at once (pasted, dropped) must be digits and separators,
// blanks around them dropped. Blanks behind the number are dropped too, since the reading of the
// value would stop there and take the digits as a whole number. The result must keep
// priceTextWithinRules, judged on the whole new text, a typed-over selection included. Deleting is
// always allowed. Returns false when the change is refused; `after` and `cursor` may be rewritten.
bool acceptPriceEdit(const QString& before, QString& after, int& cursor);

// The line total cut, not rounded, to two decimals, with the Brazilian separators.
QString lineTotalText(double quant, double valor);
// The same as the price's change handler forms it, each step kept to 20 characters.
QString lineTotalShortText(double quant, double valor);
QString lineTotalHint(const QString& total);
