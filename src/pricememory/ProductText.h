#pragma once

#include <QString>
#include <QStringList>

// One way of writing a product's text, so that buyers who spell the same goods differently meet:
// upper case, no accents, punctuation as blanks, "Nº" as "N", a number split from the unit glued to
// it (decimal comma kept, trailing decimal zeros dropped), and the usual unit spellings made one.
// The stored index, the equal-description test and the similarity all read this text.
QString normalizedProductText(const QString& text);

// The unit of a product's unit field, spelled as normalizedProductText spells it ("UNIDADE" and
// "UND" are "UN", "RESMA" is "RM"); empty for an empty field.
QString canonicalUnit(const QString& unit);

// Whether a word of a normalised text is one of the unit spellings it keeps ("UN", "CX", "ML").
bool isUnitWord(const QString& word);

// Units that may be offered for each other: the same unit, or a side that names none (a price list
// without a unit column).
bool unitsCompatible(const QString& canonicalA, const QString& canonicalB);

// The text a product is compared by: its name and its description lines, normalised as one.
QString productMatchText(const QString& name, const QString& description);
