/*
 * Builds the product list of a loaded quotation by joining the description lines of each codigo
 * into one text and attaching it to the rows of mat_prod with that code. mat_espec is used only
 * when mat_tipop is empty as a whole, so the two sources are not mixed within a bid.
 */
#include "OpenBidProducts.h"

#include "products/QuotationState.h"

#include <QHash>

namespace {

template <typename Rows, typename LineOf> QHash<qint32, QString> joinedByCode(const Rows& rows, LineOf lineOf)
{
    QHash<qint32, QString> texts;
    for (const auto& row : rows) {
        const QString line = lineOf(row).trimmed();
        // Skipped before the blank is added, so empty lines leave no double blanks in the text.
        if (line.isEmpty())
            continue;
        QString& text = texts[row.codigo];
        if (!text.isEmpty())
            text.append(QLatin1Char(' '));
        text.append(line);
    }
    return texts;
}

} // namespace

QList<BidProduct> openBidProducts(const QuotationState& state)
{
    const QHash<qint32, QString> descriptions =
        !state.mat_tipop.isEmpty()
            ? joinedByCode(state.mat_tipop, [](const dad_tipop& row) { return row.descricao.toString(); })
            : joinedByCode(state.mat_espec, [](const dad_espec& row) { return row.espec.toString(); });
    // Bounds the loop by both the count and the list, so at() stays in range if they differ.
    const qsizetype count = qMin(qsizetype(state.qt_prod), state.mat_prod.size());
    QList<BidProduct> products;
    products.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const dad_prod& row = state.mat_prod.at(i);
        products.append({row.codigo, row.nome.toString().trimmed(), row.unidade.toString().trimmed(),
                         descriptions.value(row.codigo), tenThousandthsFromValor(row.valor),
                         row.marca.toString().trimmed()});
    }
    return products;
}
