#include "ProductFields.h"

#include "common/Conversions.h"
#include "products/PriceText.h"
#include "products/ProductRecords.h"

QString textoCodigo(const dad_prod& row)
{
    return num_inteiro(row.codigo);
}

QString textoQuantidade(const dad_prod& row)
{
    return formata_mascara(row.quant, QStringLiteral("####,##0.###"));
}

QString textoUnitarioListagem(const dad_prod& row)
{
    return formata_mascara(row.valor, QStringLiteral("####,##0.00##"));
}

QString textoUnitario(const dad_prod& row)
{
    return formata_mascara(row.valor, QStringLiteral("####,##0.0000"));
}

QString textoTotalLinha(const dad_prod& row)
{
    return lineTotalText(row.quant, row.valor);
}

QString textoTotalProposta(double total_proposta)
{
    // formata_mascara writes every integer digit positionally, never in exponent form, so the cut
    // only ever drops decimals.
    return corta_duas_casas(formata_mascara(total_proposta, QStringLiteral("###,##0.0000")));
}
