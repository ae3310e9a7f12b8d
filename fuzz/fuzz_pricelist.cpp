// The supplier's price list read from any csv: headings anywhere, any cells under them. The sheet
// readers have targets of their own; this one is about finding the columns and reading the rows.
#include "SheetFuzz.h"

#include "pricememory/PriceListReading.h"
#include "products/ProductRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const SheetReadResult sheet = readSheet(bytes, SheetFormat::Csv);
    const PriceListReading reading = readPriceList(bytes, SheetFormat::Csv);
    FUZZ_CHECK(reading.failure.isEmpty() || (reading.entries.isEmpty() && reading.errors.isEmpty()));
    FUZZ_CHECK(sheet.document.has_value() || !reading.failure.isEmpty());
    if (!reading.failure.isEmpty())
        return 0;
    qsizetype rows = 0;
    for (const SheetTable& table : sheet.document->sheets)
        rows += table.rows.size();
    // At most one entry or error a row, and the heading row is neither.
    FUZZ_CHECK(reading.entries.size() + reading.errors.size() < rows);
    for (const PriceListEntry& entry : reading.entries) {
        FUZZ_CHECK(entry.price > 0 && entry.price < TenThousandths(1e15));
        FUZZ_CHECK(!entry.name.isEmpty() || !entry.description.isEmpty());
        FUZZ_CHECK(entry.name.size() <= kMaxPriceListText && entry.description.size() <= kMaxPriceListText);
        FUZZ_CHECK(entry.brand.size() <= dad_prod::MarcaLength);
    }
    int lastRow = 0;
    for (const PriceListRowError& error : reading.errors) {
        FUZZ_CHECK(error.sheetRow > lastRow && !error.reason.isEmpty());
        lastRow = error.sheetRow;
    }
    FUZZ_CHECK(reading.summaryLine().startsWith(QString::number(reading.entries.size()) + QLatin1Char(' ')));
    return 0;
}
