#pragma once

#include "FuzzSupport.h"

#include "sheets/SheetData.h"
#include "sheets/SheetLimits.h"
#include "sheets/ZipArchive.h"

// What every sheet reader promises on any input: a document or a reason, never both; the cells
// within the limits; text cells never empty, numbers always finite; row numbers within the sheet, and rising where the
// format cannot say otherwise (ods and csv number their rows by position).
inline void checkSheetResult(const SheetReadResult& result, bool rowsRise)
{
    FUZZ_CHECK(result.document.has_value() == result.error.isEmpty());
    if (!result.document)
        return;
    qint64 cells = 0;
    for (const SheetTable& table : result.document->sheets) {
        int last = 0;
        for (const SheetRow& row : table.rows) {
            FUZZ_CHECK(row.number >= 1 && row.number <= SheetLimits::kMaxRows);
            FUZZ_CHECK(!rowsRise || row.number > last);
            last = row.number;
            FUZZ_CHECK(row.cells.size() <= SheetLimits::kMaxColumns);
            cells += row.cells.size();
            for (const SheetCell& cell : row.cells) {
                FUZZ_CHECK(cell.kind != SheetCell::Kind::Text || !cell.text.isEmpty());
                FUZZ_CHECK(std::isfinite(cell.number));
            }
        }
    }
    FUZZ_CHECK(cells <= SheetLimits::kMaxCells);
}

// Mutating a zip mostly breaks its checksums; an input that is not a zip is taken as the XML of
// the main part instead, stored here in an otherwise valid package, so that the fuzzer reaches the
// XML readers too. Stored, not deflated: packing is no part of the reader, and deflating every
// input cost more than reading it. The inflating reader gets its inputs from the zips themselves.
inline QByteArray packedPart(const QByteArray& input, const QList<std::pair<QString, QByteArray>>& fixedParts,
                             const QString& partName)
{
    if (input.startsWith("PK"))
        return input;
    // A target packs one kind of package, so its fixed parts are the same at every call: they are
    // written once and copied for each input.
    static const ZipWriter withFixedParts = [&] {
        ZipWriter zip;
        for (const auto& [name, data] : fixedParts)
            zip.addStored(name, data);
        return zip;
    }();
    ZipWriter zip = withFixedParts;
    zip.addStored(partName, input);
    return zip.finish();
}
