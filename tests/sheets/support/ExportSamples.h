#pragma once

#include "sheets/SheetData.h"

#include <QStringList>

#include <cmath>

// Products whose texts and numbers are awkward for one format or another: four-decimal and
// eleven-digit prices, an empty price and brand, quotes, separators, accents, characters outside
// the basic plane, blanks that XML would collapse, several description lines, negative codes.
inline ExportSheet awkwardExport()
{
    const auto row = [](qint32 codigo, const QString& nome, const QString& unidade, double quant, double valor,
                        const QString& marca, const QString& descricao) {
        ExportRow r;
        r.codigo = codigo;
        r.nome = nome;
        r.unidade = unidade;
        r.quant = quant;
        r.valor = valor;
        r.marca = marca;
        r.total = std::trunc(quant * valor * 100) / 100;
        r.descricao = descricao;
        return r;
    };
    ExportSheet sheet;
    sheet.processo = QStringLiteral("123/2026");
    sheet.comprador = QStringLiteral("Prefeitura Municipal de São João d'Aliança");
    sheet.rows = {
        row(1, QStringLiteral("Caneta esferográfica azul"), QStringLiteral("UN"), 1500, 0.1234,
            QStringLiteral("BIC \"Cristal\"; média"), QStringLiteral("Linha 1\nLinha 2 com ; e \"aspas\"")),
        row(-7, QStringLiteral("Produto; com separador"), QStringLiteral("CX"), 2.5, 99999999999.9999,
            QStringLiteral("Ação/Coração"), QString()),
        row(123456, QStringLiteral("Papel A4"), QStringLiteral("RESMA"), 0.001, 0, QString(),
            QStringLiteral("  espaços  dentro e à esquerda\n\tcom tabulação\n\nlinha após uma vazia ")),
        row(2147483647, QStringLiteral("Überlänge ção 😀"), QStringLiteral("KG"), 1234567.125, 12.3456,
            QStringLiteral("X"), QStringLiteral("1.234,56")),
        row(0, QStringLiteral("=SOMA(A1:A2)"), QStringLiteral("L"), 3, 0.0001, QStringLiteral("'0123"),
            QStringLiteral("Fim")),
    };
    return sheet;
}

// Excel keeps at most 32,767 characters in a cell; the writers cut there.
inline QString cutToCell(const QString& text)
{
    return text.left(32767);
}
