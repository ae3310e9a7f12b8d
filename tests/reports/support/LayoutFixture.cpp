/*
 * Builds small quotation tables, runs the print event over them on a recording canvas and turns
 * the recorded items into strings. The product and description builders feed state, whose result
 * goes to print; atY then picks one row from the returned canvas. describe formats items through
 * line, so expected strings built with line are rounded the same way.
 */
#include "LayoutFixture.h"

#include <cmath>

namespace LayoutFixture {

ReportHeaderTexts header()
{
    return {QStringLiteral("PREFEITURA MUNICIPAL DE TESTE"), QStringLiteral("FORNECEDOR LTDA"),
            QStringLiteral("00120/15"), QStringLiteral("PREGÃO")};
}

dad_prod produto(qint32 codigo, double quant, double valor, const QString& marca)
{
    dad_prod p;
    p.codigo = codigo;
    p.nome = QStringLiteral("PRODUTO %1").arg(codigo);
    p.unidade = QStringLiteral("UN");
    p.quant = quant;
    p.valor = valor;
    p.marca = marca;
    return p;
}

QVector<dad_prod> produtos(int count, double valor)
{
    QVector<dad_prod> out;
    for (int i = 1; i <= count; ++i)
        out.append(produto(i, 1, valor));
    return out;
}

QVector<dad_tipop> descricoes(qint32 codigo, int count)
{
    QVector<dad_tipop> out;
    for (int n = 1; n <= count; ++n)
        out.append({codigo, QStringLiteral("DESC %1.%2").arg(codigo).arg(n)});
    return out;
}

QuotationState state(const QString& tipo, const QVector<dad_prod>& prods, const QVector<dad_tipop>& tipop)
{
    QuotationState s;
    s.tipo_relat = tipo;
    s.mat_prod = prods;
    // The counts are stored beside the tables, so a test that resizes a table afterwards must set
    // its count too.
    s.qt_prod = static_cast<qint32>(prods.size());
    s.mat_tipop = tipop;
    s.qt_tipop = static_cast<qint32>(tipop.size());
    return s;
}

FixedWidthCanvas print(QuotationState& state)
{
    FixedWidthCanvas canvas;
    RvSystem1Print(canvas, state, header());
    return canvas;
}

QString line(int page, int size, double x, double y, const QString& text)
{
    // The text goes in last because each arg call replaces the lowest marker left: a "%1" inside
    // it stays as printed. Page 1, size 12, x 2, y 3.5 and "UN" give "1|12|2.000|3.500|UN".
    return QStringLiteral("%1|%2|%3|%4|%5").arg(page).arg(size).arg(x, 0, 'f', 3).arg(y, 0, 'f', 3).arg(text);
}

QString describe(const FixedWidthCanvas::Item& item)
{
    QString out = line(item.page, item.size, item.x, item.y, item.text);
    // Every text goes out in Arial; anything else shows up in the comparison.
    if (item.face != QLatin1String("Arial"))
        out += QLatin1String("|font ") + item.face;
    return out;
}

QStringList describe(const QVector<FixedWidthCanvas::Item>& items)
{
    QStringList out;
    for (const auto& item : items)
        out.append(describe(item));
    return out;
}

QVector<FixedWidthCanvas::Item> atY(const FixedWidthCanvas& canvas, int page, double y)
{
    QVector<FixedWidthCanvas::Item> out;
    for (const auto& item : canvas.page(page)) {
        // Baselines summed in doubles can differ in their last bits, so an exact comparison could
        // lose items of the row.
        if (std::fabs(item.y - y) < 1e-6)
            out.append(item);
    }
    return out;
}

} // namespace LayoutFixture
