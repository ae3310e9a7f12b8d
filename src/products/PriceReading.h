#pragma once

#include <QString>

// A price as a Brazilian writes it outside the price edit: in a spreadsheet cell, or pasted from
// one. Read once here, so the import and a paste into the edit give the same price for the same text.
struct PriceReading
{
    QString text;  // what the price edit would be given for it ("1234.5600"); empty for an empty text
    QString error; // why it is refused, in Portuguese, for the import's list of rows in error
};

// "1.234,56", "R$ 12,50", "7", ",5": "," is the decimal separator and "." groups thousands in
// threes. A single "." without a decimal comma ("0.125", "12.990", "2.5") is refused as
// ambiguous rather than guessed. Blanks around the number are ignored.
PriceReading readPriceText(const QString& text);

// Digits 0 to 9 and nothing else, at least one: a code, or a part of a price.
bool isAsciiDigits(QStringView text);

// A number cell: at most four decimals, within a hair of the nearest, and not negative.
PriceReading readPriceNumber(double value);
