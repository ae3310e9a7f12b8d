#include "CommandFixture.h"

#include "common/TextLines.h"
#include "header/SupplierRegistration.h"

#include <QTest>

namespace {

// The header names its supplier: nothing is to be asked at start.
class NoAsker : public SupplierAsker
{
public:
    std::optional<SupplierEntry> askSupplier(const QString&, const QString&) override
    {
        QTest::qFail("supplier asked for at start", __FILE__, __LINE__);
        return std::nullopt;
    }
};

} // namespace

CommandFixture::CommandFixture()
{
    medium.putLines(QStringLiteral("regcab.txt"),
                    {QStringLiteral("\"CIDADE DE TESTE\",7,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\","
                                    "\"11222333000181\"")});
    medium.putLines(QStringLiteral("regmed.txt"), {QStringLiteral("UN UNIDADE"), QStringLiteral("CX CAIXA")});
    medium.putLines(QStringLiteral("regout.txt"),
                    {QStringLiteral("10,7,CANETA AZUL,UN,250,X"), QStringLiteral("20,7,CADERNO,CX,3,X")});
    medium.putLines(QStringLiteral("regdes.txt"), {QStringLiteral("10,\"TINTA AZUL\"")});
    setProducts({product(10, QStringLiteral("CANETA AZUL"), QStringLiteral("UNIDADE"), QStringLiteral("250.000")),
                 product(20, QStringLiteral("CADERNO"), QStringLiteral("CAIXA"), QStringLiteral("3.000"))});
    NoAsker asker;
    if (!carregaCabecalho(state, medium.medium(), asker))
        QTest::qFail("header not loaded", __FILE__, __LINE__);
}

QString CommandFixture::product(int codigo, const QString& nome, const QString& unidade, const QString& quant,
                                const QString& marca, const QString& valor)
{
    return QStringList{QString::number(codigo), QStringLiteral("1"), nome, unidade, quant, marca, valor}.join(
        QLatin1Char(','));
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
