#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The text and number conventions every other layer uses. Files use "." and no grouping; what the
// user sees uses the Brazilian separators, fixed whatever the machine's locale says.

// Leading and trailing blanks (the space character only) removed.
QString retira_brancos(const QString& v_texto);
// The first "." replaced by ",", and the reverse.
QString ponto_virgula(const QString& v_texto);
QString virgula_ponto(const QString& v_texto);

// Fixed-point text with "." and `casas` decimals, padded in front with blanks to `largura`
// (never cut; a width above 255 counts as 255). The magnitude is first written with 18 significant
// digits, then rounded half up.
QString num_fixo(double x, int largura, int casas);
// Decimal text padded in front with blanks to `largura` (never cut).
QString num_inteiro(qint32 n, int largura = 0);

// Reads a number with "." as decimal point. Returns the error position: 0 when the whole text was
// read, otherwise the 1-based position of the first character that does not fit. The value is set
// in every case (on an error, the digits read before the failing character as a whole number).
int le_numero(const QString& texto, qint32& valor);
int le_numero(const QString& texto, double& valor);

// The files' hot paths, on single bytes and without a text per field. appendFixed adds what
// num_fixo(x, 0, casas) gives; parseNumber reads as le_numero does (a byte is one character).
void appendFixed(QByteArray& out, double x, int casas);
// The same text written at `out`, which has room for kShortFixedLength characters, for the values
// the files mostly hold (whole numbers below 10^17, others below 10^9, up to 6 places); returns the
// end of the text, or null for a value that only appendFixed writes.
constexpr int kShortFixedLength = 32;
char* writeShortFixed(char* out, double x, int casas);
int parseNumber(QByteArrayView texto, qint32& valor);
int parseNumber(QByteArrayView texto, double& valor);

// Picture masks of "#", "0", "," and "." with the regional separators ("." thousands, "," decimal).
QString formata_mascara(double x, const QString& mascara);
// The text cut two characters after its first ",", without rounding.
QString corta_duas_casas(const QString& texto);
// General form with 15 significant digits and "," as decimal separator.
QString num_geral(double x);
// Reads a number with "," as decimal separator; `padrao` when the text is not one.
double le_numero_local(const QString& texto, double padrao);

// The separators that are shown and printed.
inline constexpr QChar kDecimalSeparator = QLatin1Char(',');
inline constexpr QChar kThousandsSeparator = QLatin1Char('.');
