#pragma once

#include <QString>

// The texts and values of the price entry, apart from the window.

// What the price edit shows for a stored price: four decimals, blanks in front to nine characters.
QString priceEditText(double valor);

// The price a text stands for: its first 20 characters, the first "," read as a point, anything
// after the number ignored (the digits read before it as a whole number).
double valorFromPriceText(const QString& text);

// Whether the price text already has four or more characters after its first separator (the first
// "." or, without one, the first ","); then nothing but Backspace may be typed.
bool decimalLimitReached(const QString& text);

// The line total cut, not rounded, to two decimals, with the Brazilian separators.
QString lineTotalText(double quant, double valor);
// The same as the price's change handler forms it, each step kept to 20 characters.
QString lineTotalShortText(double quant, double valor);
QString lineTotalHint(const QString& total);
