#pragma once

#include "products/ProductRecords.h"

#include <QVector>

#include <span>

// The rows of the specification table that belong to each product code, in table order. Built
// once per load, so that showing a product, and going to the next one, does not go through every
// line of every product.
class SpecificationIndex
{
public:
    // Indexes the first `count` rows of `rows`.
    void rebuild(const QVector<dad_espec>& rows, qint32 count);
    // The same from the rows' codes, in table order.
    void rebuild(std::span<const qint32> codes);
    void clear();

    // Row numbers into the table the index was built from.
    std::span<const qint32> rowsOf(qint32 codigo) const;

private:
    // Row numbers ordered by code, each code's rows in table order; m_codes holds their codes.
    QVector<qint32> m_rows;
    QVector<qint32> m_codes;
};
