#pragma once

#include <QString>

class TempMedium;

// The small bid the window and command tests start from: a header that names its supplier, two
// products (10 CANETA AZUL, 20 CADERNO) with one description line, and dados.cot with both unquoted.
void laySampleBid(const TempMedium& medium);

// One dados.cot line: code, name, unit, quantity, brand, price.
QString dadosProduct(int codigo, const QString& nome, const QString& unidade, const QString& quant,
                     const QString& marca = {}, const QString& valor = QStringLiteral("0.0000"));
