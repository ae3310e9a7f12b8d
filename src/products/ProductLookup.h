#pragma once

#include "products/ProductRecords.h"

#include <QString>
#include <QVector>

#include <optional>

// The code a search by code looks for: the whole-number reading of the typed text, its error
// position ignored ("12A" and " 12" look for 12, an empty text for 0). Nothing when the digits
// do not fit in 32 bits: such a text must not wrap around into another product's code.
std::optional<qint32> searchedCode(const QString& text);

// The last of the first `count` rows that matches, or -1.
qint32 lastRowWithCode(const QVector<dad_prod>& rows, qint32 count, qint32 codigo);
// Matching is exact, letter case included, against the name as stored; an empty text matches none.
qint32 lastRowWithName(const QVector<dad_prod>& rows, qint32 count, const QString& text);
