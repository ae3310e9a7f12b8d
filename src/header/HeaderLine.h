#pragma once

#include "header/HeaderRecord.h"

#include <QString>
#include <QStringList>

// The quote-aware reading of the header line used by the supplier registration: quotes group,
// doubled quotes stand for one, a blank outside quotes splits, a trailing comma adds an empty item.
QStringList tokenizeHeaderLine(const QString& line);

// The record that cliente.cot gets from the header line, cut at plain commas with one character
// stripped from each end of a field. cnpj_cpf keeps `current`'s value when field 7 is missing.
dad_cab headerRecordFromLine(const QString& line, const dad_cab& current);

// The line that replaces regcab.txt: items 1, 2, 4, 5 and 6 of the old line with the new supplier
// name and identifier. The items must number six or seven (see canRewriteHeader).
QString rewrittenHeaderLine(const QStringList& items, const QString& nome, const QString& cnpj_cpf);
bool canRewriteHeader(const QStringList& items);

// Whether `line`, once written to regcab.txt, reads back as exactly `items` by both readers: the
// quote-aware tokenizer of the supplier test and the plain-comma cut of the header build. A quote or
// a comma inside a field passes neither and would shift the fields after it.
bool headerLineReadsBack(const QString& line, const QStringList& items);
