/*
 * Writes a bid of five small text files through the given medium, with the same two products in
 * regout.txt and dados.cot.
 */
#include "SampleBid.h"

#include "support/TempMedium.h"

#include <QStringList>

void laySampleBid(const TempMedium& medium)
{
    medium.putLines(QStringLiteral("regcab.txt"),
                    {QStringLiteral("\"CIDADE DE TESTE\",7,\"FORNECEDOR TESTE\",\"ORGAO\",\"0012015\",\"PREGAO\","
                                    "\"11222333000181\"")});
    medium.putLines(QStringLiteral("regmed.txt"), {QStringLiteral("UN UNIDADE"), QStringLiteral("CX CAIXA")});
    medium.putLines(QStringLiteral("regout.txt"),
                    {QStringLiteral("10,7,CANETA AZUL,UN,250,X"), QStringLiteral("20,7,CADERNO,CX,3,X")});
    medium.putLines(QStringLiteral("regdes.txt"), {QStringLiteral("10,\"TINTA AZUL\"")});
    // These lines must agree with the files above: the units are spelled out as in regmed.txt (UN
    // as UNIDADE), and the quantities carry three decimals (250 as 250.000).
    medium.putLines(
        QStringLiteral("dados.cot"),
        {dadosProduct(10, QStringLiteral("CANETA AZUL"), QStringLiteral("UNIDADE"), QStringLiteral("250.000")),
         dadosProduct(20, QStringLiteral("CADERNO"), QStringLiteral("CAIXA"), QStringLiteral("3.000"))});
}

QString dadosProduct(int codigo, const QString& nome, const QString& unidade, const QString& quant,
                     const QString& marca, const QString& valor)
{
    // Nothing is quoted or escaped, so a comma inside a value would shift the fields after it.
    return QStringList{QString::number(codigo), QStringLiteral("1"), nome, unidade, quant, marca, valor}.join(
        QLatin1Char(','));
}
