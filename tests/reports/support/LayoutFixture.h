#pragma once

#include "FixedWidthCanvas.h"
#include "products/QuotationState.h"
#include "reports/ReportLayouts.h"

#include <QStringList>
#include <QVector>

// Small tables for the layouts and a readable form of what they printed.
namespace LayoutFixture {

ReportHeaderTexts header();

dad_prod produto(qint32 codigo, double quant = 1, double valor = 0, const QString& marca = {});
// `count` products with codes 1, 2, ... named "PRODUTO <code>", quantity 1, price `valor`.
QVector<dad_prod> produtos(int count, double valor = 0);
// `count` description lines for one product code, "DESC <code>.<n>".
QVector<dad_tipop> descricoes(qint32 codigo, int count);

// Tables loaded as carrega_matriz leaves them: counts equal to the lengths.
QuotationState state(const QString& tipo, const QVector<dad_prod>& prods, const QVector<dad_tipop>& tipop = {});

// Runs the print event on a fresh recording canvas.
FixedWidthCanvas print(QuotationState& state);

// "page|size|x|y|text" with x and y to three decimals, so lists compare by value and diff readably.
QString describe(const FixedWidthCanvas::Item& item);
QStringList describe(const QVector<FixedWidthCanvas::Item>& items);
QString line(int page, int size, double x, double y, const QString& text);

// The items printed on one baseline of one page: a product row with everything beside it.
QVector<FixedWidthCanvas::Item> atY(const FixedWidthCanvas& canvas, int page, double y);

} // namespace LayoutFixture
