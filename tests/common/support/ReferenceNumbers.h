#pragma once

#include <QString>

// The exact routines the fast ones must agree with, byte for byte and bit for bit.
QString referenceNumFixo(double x, int largura, int casas);
int referenceLeNumero(const QString& texto, qint32& valor);
int referenceLeNumero(const QString& texto, double& valor);
