/*
 * Picks the format from a file name's extension and passes reading or writing on to that format's
 * own function. Content is not examined here, so a wrongly named file goes to the reader its
 * extension or caller selects.
 */
#include "sheets/SheetFormats.h"

std::optional<SheetFormat> sheetFormatForFileName(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return SheetFormat::Xlsx;
    if (fileName.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive))
        return SheetFormat::Ods;
    if (fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return SheetFormat::Csv;
    return std::nullopt;
}

SheetReadResult readSheet(const QByteArray& bytes, SheetFormat format)
{
    switch (format) {
    case SheetFormat::Xlsx:
        return readXlsx(bytes);
    case SheetFormat::Ods:
        return readOds(bytes);
    case SheetFormat::Csv:
        return readCsv(bytes);
    }
    // Reached only with a value outside the enumerators.
    return {std::nullopt, QStringLiteral("o arquivo não é uma planilha")};
}

std::optional<QByteArray> writeSheet(const ExportSheet& sheet, SheetFormat format, QString* error)
{
    QString ignored;
    // Callers may pass null for error; the writers still receive a valid string to fill.
    QString* const reason = error ? error : &ignored;
    switch (format) {
    case SheetFormat::Xlsx:
        return writeXlsx(sheet, reason);
    case SheetFormat::Ods:
        return writeOds(sheet, reason);
    case SheetFormat::Csv:
        return writeCsv(sheet, reason);
    }
    return std::nullopt;
}
