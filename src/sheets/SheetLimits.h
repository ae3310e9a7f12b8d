#pragma once

#include <QtGlobal>

// The bounds every spreadsheet reader keeps, so that a hostile or broken file is refused within a
// couple of seconds and a few hundred megabytes instead of exhausting the machine. A real bid's
// sheet (a few thousand products, eight columns) stays far below each of them.
namespace SheetLimits {

// What a zip may inflate to, over all the parts read from it. An exported sheet of 100,000
// products inflates to a few tens of megabytes; a zip bomb inflates to gigabytes from kilobytes.
// The bytes are counted as they come out of the inflater: the sizes a zip declares can lie.
inline constexpr qint64 kMaxInflatedBytes = 256 * 1024 * 1024;

// Entries of one zip. A workbook holds a dozen parts, one per sheet and picture more.
inline constexpr int kMaxZipEntries = 10000;

// Nesting of XML elements. A sheet's XML nests about eight deep; a recursive reader or the memory
// of open elements must not follow a file nested thousands deep.
inline constexpr int kMaxXmlDepth = 256;

// Cells held in memory over the whole document, counting the empty cells kept to the left of
// filled ones (about 40 bytes each without their text: 2,000,000 cells stay under 100 MB). Eight
// columns of 100,000 products take 800,000.
inline constexpr qint64 kMaxCells = 2000000;

// The largest row and column a sheet may have, as in Excel (LibreOffice's larger sheets reach
// 16,777,216 rows). Only cells with content are held to them: LibreOffice writes the empty rest of
// a sheet as one row repeated up to the last row, and that is skipped without being expanded.
inline constexpr qint64 kMaxRows = 16777216;
inline constexpr qint64 kMaxColumns = 16384;

// One cell's text as read: a csv field's bytes, an ods cell's characters (where <text:s text:c="n"/>
// would otherwise make megabytes of blanks out of a few bytes). Excel keeps at most 32,767
// characters in a cell (our writers cut descriptions there too), so a longer text is not a sheet
// anyone filled in; a single csv line of 100 MB is refused after its first megabyte.
inline constexpr qsizetype kMaxCellTextBytes = 1024 * 1024;

// The most characters Excel holds in one cell; the writers cut longer texts (only a description
// can be that long) so that every program opens the sheet.
inline constexpr qsizetype kMaxCellChars = 32767;

} // namespace SheetLimits
