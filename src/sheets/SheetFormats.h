#pragma once

#include "sheets/SheetData.h"

// One reader and one writer per format, behind readSheet and writeSheet.
SheetReadResult readXlsx(const QByteArray& bytes);
SheetReadResult readOds(const QByteArray& bytes);
SheetReadResult readCsv(const QByteArray& bytes);

std::optional<QByteArray> writeXlsx(const ExportSheet& sheet, QString* error);
std::optional<QByteArray> writeOds(const ExportSheet& sheet, QString* error);
std::optional<QByteArray> writeCsv(const ExportSheet& sheet, QString* error);

// What every format's sheet shows: its name and the headings of row 1, in column order.
namespace ExportLayout {
QString sheetName();
QStringList headings();
// Document title, "Cotação — processo " followed by the bid's process number.
QString title(const QString& processo);
// A text as it goes into a cell: descriptions longer than a cell holds are cut.
QString cellText(const QString& text);

// The last row, under the products: "TOTAL" in the code column, where the import finds no code and
// passes it over, and the sum of "VALOR TOTAL" (a formula where the format has them).
QString totalLabel();
// The sum of the rows' line totals, each already cut to cents, added in cents.
double totalOfRows(const QList<ExportRow>& rows);
// The lines a description shows in a column `width` characters wide, for the row's height.
int descriptionLines(const QString& description, int width);

inline constexpr int kColumns = 8;
inline constexpr int kTotalColumn = 6; // G, "VALOR TOTAL"
inline constexpr int kPriceColumn = 4; // E, "VALOR UNIT."
inline constexpr int kBrandColumn = 5; // F, "MARCA"
inline constexpr int kMaxBrandChars = 20;
} // namespace ExportLayout

// The input prompts of the two columns the supplier fills in.
namespace ExportPrompts {
QString priceTitle();
QString priceMessage();
QString priceErrorMessage();
QString brandTitle();
QString brandMessage();
QString brandErrorMessage();
} // namespace ExportPrompts
