#pragma once

#include "products/ProductRecords.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVector>

class Medium;
class ProgressReporter;
struct QuotationState;

inline const QString kDadosFile = QStringLiteral("dados.cot");
inline const QString kRegdesFile = QStringLiteral("regdes.txt");

// One line of dados.cot: code, "1", name, unit, quantity, brand, price, joined by single commas.
QString dadosLine(const dad_prod& product);
dad_prod parseDadosLine(const QString& line);
// The same from the file's bytes (a line without its CRs).
dad_prod parseDadosBytes(QByteArrayView line);
// The line as the file holds it, Windows-1252 with CR LF: the same bytes as textLine(dadosLine()).
void appendDadosLine(QByteArray& out, const dad_prod& product);
// Whether the row of this line has a price above 0 or a brand that is not blank once stored.
bool dadosLineHoldsQuote(QByteArrayView line);
// One line of regdes.txt: the code, then the text without its first and last character.
dad_espec parseRegdesLine(const QString& line);
// The same from the file's bytes (a line without its CRs).
dad_espec parseRegdesBytes(QByteArrayView line);

// Replaces dados.cot with the first `count` rows, setting the bar to i * 100 / count after row i.
// Nothing reaches the file before the last line is written: a failure leaves the old file whole.
void writeDadosFile(const QVector<dad_prod>& rows, qint32 count, const Medium& medium, ProgressReporter& progress);

// Loads the tables as `quale` selects: "P" products and descriptions, "A" everything,
// "D" specifications and descriptions, any other text descriptions only.
void carrega_matriz(QuotationState& state, const Medium& medium, ProgressReporter& progress, const QString& quale);
// Loads mat_prod alone, as "P" and "A" load it; the other tables stay as they are.
void carrega_produtos(QuotationState& state, const Medium& medium, ProgressReporter& progress);
// Replaces dados.cot with the qt_prod rows of mat_prod.
void grava_dados(const QuotationState& state, const Medium& medium, ProgressReporter& progress);
