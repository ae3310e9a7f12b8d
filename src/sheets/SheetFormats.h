#pragma once

#include "sheets/SheetData.h"

// One reader and one writer per format, behind readSheet and writeSheet.
SheetReadResult readXlsx(const QByteArray& bytes);
SheetReadResult readOds(const QByteArray& bytes);
SheetReadResult readCsv(const QByteArray& bytes);

std::optional<QByteArray> writeXlsx(const ExportSheet& sheet, QString* error);
// The same file with every row written through the library itself, which writeXlsx does only for
// texts it cannot write as the library would: what writeXlsx's own rows are held against.
std::optional<QByteArray> writeXlsxByLibrary(const ExportSheet& sheet, QString* error);
std::optional<QByteArray> writeOds(const ExportSheet& sheet, QString* error);
std::optional<QByteArray> writeCsv(const ExportSheet& sheet, QString* error);
