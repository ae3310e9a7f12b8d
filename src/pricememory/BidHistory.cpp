#include "BidHistory.h"

#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "header/HeaderLine.h"
#include "pricememory/PriceStore.h"
#include "pricememory/PriceStoreError.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// carrega_matriz loads the descriptions alone for any selection but its named ones.
const QString kDescriptionsOnly = QStringLiteral("-");

template <typename Rows> QHash<qint32, QString> descriptionsByCode(const Rows& rows, qsizetype count)
{
    QHash<qint32, QString> texts;
    qsizetype i = 0;
    for (auto it = rows.begin(); it != rows.end() && i < count; ++it, ++i) {
        const auto row = *it;
        const QString line = [&] {
            if constexpr (requires { row.descricao; })
                return row.descricao.toString().trimmed();
            else
                return row.espec.toString().trimmed();
        }();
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

BidHeader bidHeaderOf(const dad_cab& cabecalho, const QDate& date)
{
    return {cabecalho.cidade.trimmed(), cabecalho.processo.trimmed(), date};
}

QList<BidProduct> quotedProducts(const QuotationState& state)
{
    const QHash<qint32, QString> descriptions = !state.mat_tipop.isEmpty()
                                                    ? descriptionsByCode(state.mat_tipop, state.mat_tipop.size())
                                                    : descriptionsByCode(state.mat_espec, state.mat_espec.size());
    QList<BidProduct> products;
    const qsizetype count = qMin(qsizetype(state.qt_prod), state.mat_prod.size());
    for (qsizetype i = 0; i < count; ++i) {
        const dad_prod& row = state.mat_prod.at(i);
        const TenThousandths price = tenThousandthsFromValor(row.valor);
        if (price <= 0)
            continue;
        products.append({row.codigo, row.nome.toString().trimmed(), row.unidade.toString().trimmed(),
                         descriptions.value(row.codigo), price, row.marca.toString().trimmed()});
    }
    return products;
}

QStringList recordFinalProposal(PriceStore& store, const QuotationState& state, const QDate& date)
{
    QStringList boxes;
    try {
        store.recordBid(bidHeaderOf(state.cabecalho, date), quotedProducts(state));
        store.mergeIndexIfGrown();
    } catch (const CommandError& error) {
        boxes.append(kHistoryNotUpdated.arg(error.boxText()));
    } catch (const std::exception& error) {
        boxes.append(kHistoryNotUpdated.arg(QString::fromLocal8Bit(error.what())));
    }
    const QString notice = store.takeDamagedNotice();
    if (!notice.isEmpty())
        boxes.prepend(notice);
    return boxes;
}

AddedBid addBidFolder(PriceStore& store, const QString& folder)
{
    const Medium medium(folder);
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (!medium.exists(kDadosFile))
        throw CommandError(kFolderWithoutDados.arg(shownFolder));
    if (!medium.exists(kRegcabFile))
        throw CommandError(kFolderWithoutRegcab.arg(shownFolder));

    QuotationState state;
    NullProgress progress;
    carrega_produtos(state, medium, progress);
    if (medium.exists(kRegdesFile))
        carrega_matriz(state, medium, progress, kDescriptionsOnly);
    const QList<BidProduct> products = quotedProducts(state);
    if (products.isEmpty())
        throw CommandError(kFolderWithoutQuotes.arg(shownFolder));

    const dad_cab cabecalho = headerRecordFromLine(medium.readFirstLine(kRegcabFile), dad_cab());
    const QDate date = QFileInfo(medium.pathFor(kDadosFile)).lastModified().date();
    const BidHeader header = bidHeaderOf(cabecalho, date);
    store.recordBid(header, products);
    // An older bid is added while the supplier waits for it anyway; its texts are new to the index.
    store.mergeIndex();
    return {header, int(products.size())};
}
