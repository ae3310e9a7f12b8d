#pragma once

#include "sheets/SheetData.h"

#include <QStringList>

#include <optional>

// The quotation sheet as the export writes it in every format and the import reads it back: its
// name, the headings of row 1, the title, the columns the supplier fills in with their prompts, and
// the brand's limit. The writers and the import agree on it only through here.
namespace QuotationSheet {
QString sheetName();
// In column order.
QStringList headings();
// Document title, "Cotação — processo " followed by the bid's process number.
QString title(const QString& processo);
// The process a title of ours names, or nullopt for any other title.
std::optional<QString> processInTitle(const QString& title);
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

// The input prompts of the two columns the supplier fills in.
QString priceTitle();
QString priceMessage();
QString priceErrorMessage();
QString brandTitle();
QString brandMessage();
QString brandErrorMessage();
} // namespace QuotationSheet
