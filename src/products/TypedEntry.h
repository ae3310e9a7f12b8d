#pragma once

#include <QString>

// What the product view's edits store for a text, apart from the window: the spreadsheet import
// stores a price and a brand exactly as typing them would.

// The price a text stands for: its first 20 characters, the first "," read as a point, anything
// after the number ignored (the digits read before it as a whole number).
double valorFromPriceText(const QString& text);

// The most digits a price may have before its decimals. With four decimals that is 15 significant
// digits, all of which a double keeps: the text shown for a stored price then reads back to the
// same value, within the 20 characters that count.
inline constexpr int kPriceIntegerDigits = 11;
inline constexpr int kPriceDecimals = 4;

// dados.cot separates its fields with commas and has no quoting, and the proposal quotes the brand
// between double quotes: neither character may enter a brand.
inline const QString kBrandRefusedCharacters = QStringLiteral(",\"");

// The brand edit's text for what was put into it: letters in upper case, the refused characters
// left out, one character for one otherwise.
QString brandAsTyped(const QString& text);
