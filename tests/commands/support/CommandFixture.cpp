/*
 * Lays a sample bid on a temporary medium and loads its header into the state, so a test can run a
 * command straight after construction. The other methods build lines of dados.cot, write and read
 * that file on the same medium, and look at whether the product tables are unloaded.
 */
#include "CommandFixture.h"

#include "common/TextLines.h"
#include "header/SupplierRegistration.h"
#include "support/SampleBid.h"

#include <QTest>

namespace {

// The header names its supplier: nothing is to be asked at start.
class NoAsker : public SupplierAsker
{
public:
    std::optional<SupplierEntry> askSupplier(const QString&, const QString&) override
    {
        // qFail records the failure without leaving the function, so an empty answer is still
        // returned.
        QTest::qFail("supplier asked for at start", __FILE__, __LINE__);
        return std::nullopt;
    }
};

} // namespace

CommandFixture::CommandFixture()
{
    laySampleBid(medium);
    NoAsker asker;
    if (!carregaCabecalho(state, medium.medium(), asker))
        QTest::qFail("header not loaded", __FILE__, __LINE__);
}

QString CommandFixture::product(int codigo, const QString& nome, const QString& unidade, const QString& quant,
                                const QString& marca, const QString& valor)
{
    return dadosProduct(codigo, nome, unidade, quant, marca, valor);
}

void CommandFixture::setProducts(const QStringList& dadosLines) const
{
    medium.putLines(QStringLiteral("dados.cot"), dadosLines);
}

QStringList CommandFixture::dadosLines() const
{
    return splitTextLines(medium.bytes(QStringLiteral("dados.cot")));
}

bool CommandFixture::tablesEmpty() const
{
    return state.mat_prod.isEmpty() && state.mat_tipop.isEmpty() && state.mat_espec.isEmpty() &&
           state.mat_unid.isEmpty();
}
