#pragma once

#include "sheets/SheetData.h"

#include <QString>

class FileSystemCalls;
struct QuotationState;

// The sheet of the loaded tables: header from dad_cab, one row per product in table order.
ExportSheet exportSheetFor(const QuotationState& state);

// "cotacao-PROCESSO.xlsx", with every character a file name cannot hold replaced by "-".
QString defaultExportFileName(const QString& processo);

// Where the sheet goes and in which format: the chosen file's extension decides; a name without
// one of ours gets ".xlsx".
struct ExportTarget
{
    QString path;
    SheetFormat format = SheetFormat::Xlsx;
};
ExportTarget exportTargetFor(const QString& chosenPath);

// Writes the sheet whole to a temporary file beside the target and renames it over the target, so
// a failure leaves an older file as it was. Failures are thrown as CommandError.
void writeExportFile(const ExportSheet& sheet, const ExportTarget& target, FileSystemCalls& calls);
