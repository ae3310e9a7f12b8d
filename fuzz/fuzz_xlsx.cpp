// The xlsx reader on any zip, or on any worksheet XML packed into an otherwise valid workbook.
#include "SheetFuzz.h"

// Runs one input through packing, reading and checking in a single pass, keeping nothing between
// runs but the constant workbook parts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The names must stay linked: the sheet's r:id rId1 leads to worksheets/sheet1.xml, relative
    // to xl/, the very path given to packedPart below. The shared strings cover both forms: index
    // 0 is the plain "um", index 1 is "dois" split into the runs "d" and "ois".
    static const QList<std::pair<QString, QByteArray>> workbook = {
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Cotação\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
         "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
         "Target=\"sharedStrings.xml\"/></Relationships>"},
        {QStringLiteral("xl/sharedStrings.xml"),
         "<sst><si><t>um</t></si><si><r><t>d</t></r><r><t>ois</t></r></si></sst>"},
    };
    const QByteArray bytes = packedPart(fuzzBytes(data, size), workbook, QStringLiteral("xl/worksheets/sheet1.xml"));
    checkSheetResult(readSheet(bytes, SheetFormat::Xlsx), false);
    // libFuzzer expects 0 here; -1 would keep the input out of the corpus.
    return 0;
}
