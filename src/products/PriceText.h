#pragma once

#include "products/TypedEntry.h"

#include <QString>

#include <optional>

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
// be a digit, "," or "."; blanks behind the number are dropped, since the reading of the value would
// stop there and take the digits as a whole number, and the result must keep priceTextWithinRules,
// judged on the whole new text, a typed-over selection included. More characters at once (pasted,
// dropped) make the whole new text be read as a spreadsheet cell is read (readPriceText) and
// replaced by that price with a decimal comma. Deleting is always allowed. Returns false when the
// change is refused, with the reason for the user in `reason`; `after` and `cursor` may be rewritten.
bool acceptPriceEdit(const QString& before, QString& after, int& cursor, QString* reason = nullptr);

// "1.234" followed by a typed ",": the "." was a thousands separator, and the text the comma is
// typed into is "1234". Nullopt for any other text: its only separator must be a "." followed by
// exactly three digits.
std::optional<QString> withoutThousandsPoint(const QString& text);

// What the status bar says when a key is refused in the price edit.
QString priceKeyRefusedText();

// The line total as the product view, the reports and the exported sheet give it: quant × valor
// rounded to four decimals, then cut, not rounded, to two (0.5 × 1.9999 is 1,00), with the
// Brazilian separators.
QString lineTotalText(double quant, double valor);
// The same as the price's change handler forms it, each step kept to 20 characters.
QString lineTotalShortText(double quant, double valor);
QString lineTotalHint(const QString& total);
