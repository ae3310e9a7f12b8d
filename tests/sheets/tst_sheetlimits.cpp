/*
 * Feeds readSheet() files that are oversized, malformed or of the wrong kind, and expects no
 * document and one exact message for each. refused_data() makes the table of inputs and refused()
 * runs once for each of its rows; emptyRepeatsAreCheap() is the counterpart, a huge but blank area
 * that must be accepted. Inputs come from three sources: zipOf(), xlsxOf() and odsOf() for
 * well-formed packages, rawZip() for zips whose headers may say something untrue, and plain bytes
 * for csv. Most inputs break one limit while staying inside the others, so a changed limit or
 * order of checks shows up as a different message.
 */
#include "sheets/SheetData.h"
#include "support/SheetPackages.h"

#include <QTest>

#include <zlib.h>

// Hostile and broken files: each refused with its reason in Portuguese, without the memory a
// naive reader would spend. A reader that expanded them would run for many minutes and be stopped
// by the test run's time limit; their speed is bench_sheets' business.
class TestSheetLimits : public QObject
{
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void emptyRepeatsAreCheap();
};

namespace {

// One zip entry as rawZip() writes it, with nothing worked out from the data but its stored
// length. That lets a test claim any size or checksum.
struct RawEntry
{
    QByteArray name;
    // Zip's own codes: 0 for stored, 8 for deflate.
    quint16 method = 0;
    QByteArray data; // as stored in the zip
    // The size claimed for the unpacked data. It may differ from what the data really unpacks to.
    quint32 declaredSize = 0;
    quint32 crc = 0;
};

// Low byte first, as zip requires; bits above the sixteenth are dropped. Through put32(),
// 0x04034b50 comes out as the bytes 50 4b 03 04, which start with "PK".
void put16(QByteArray& out, quint32 v)
{
    out.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, v & 0xffff);
    put16(out, v >> 16);
}

// A zip whose sizes and checksums say whatever the entries claim.
QByteArray rawZip(const QList<RawEntry>& entries, int declaredCount = -1)
{
    // Headers and data go straight into the output, while the central directory grows beside it:
    // it has to follow the last entry, and it needs the offset at which each one began.
    QByteArray out;
    QByteArray directory;
    for (const RawEntry& entry : entries) {
        const quint32 offset = quint32(out.size());
        put32(out, 0x04034b50);
        // Version needed, flags, method, time and date, in the fixed order of a local header.
        // Flags of 0 say that checksum and sizes stand in this header and not after the data.
        for (quint32 v : {20u, 0u, quint32(entry.method), 0u, 0u})
            put16(out, v);
        put32(out, entry.crc);
        put32(out, quint32(entry.data.size()));
        put32(out, entry.declaredSize);
        put16(out, quint32(entry.name.size()));
        put16(out, 0);
        out += entry.name + entry.data;

        put32(directory, 0x02014b50);
        // The directory record has one field more at its head, the version that made the file, and
        // then repeats the local header's values.
        for (quint32 v : {20u, 20u, 0u, quint32(entry.method), 0u, 0u})
            put16(directory, v);
        put32(directory, entry.crc);
        put32(directory, quint32(entry.data.size()));
        put32(directory, entry.declaredSize);
        // Lengths of name, extra field and comment, then disk number and internal attributes. The
        // external attributes and the entry's offset follow as 32-bit values.
        for (quint32 v : {quint32(entry.name.size()), 0u, 0u, 0u, 0u})
            put16(directory, v);
        put32(directory, 0);
        put32(directory, offset);
        directory += entry.name;
    }
    const quint32 directoryOffset = quint32(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    // A negative count stands for the real number of entries. The end record holds the number
    // twice, for this disk and for the whole archive.
    const quint32 count = declaredCount < 0 ? quint32(entries.size()) : quint32(declaredCount);
    put16(out, count);
    put16(out, count);
    put32(out, quint32(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

// An honest entry: method 0, both sizes equal to the data's and a real CRC-32. It lets a test keep
// the mimetype correct while another entry lies.
RawEntry stored(const QByteArray& name, const QByteArray& data)
{
    return {name, 0, data, quint32(data.size()),
            quint32(crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size())))};
}

// Raw deflate blocks of `data`, ending on a full flush: no later block refers back into them, so
// such pieces can be laid one after another; `last` closes the stream.
QByteArray deflatedPiece(const QByteArray& data, bool last = false)
{
    // Negative window bits ask for raw deflate without zlib's header and trailer, which is the
    // form a zip entry holds.
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    // deflateBound() covers the compressed data, and the 64 spare bytes leave room for the flush
    // marker, so that a single deflate() call can take the whole input.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size())) + 64), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    // A full flush ends on a byte boundary and forgets the earlier data; that is what allows a
    // piece to be repeated. Only the piece made with Z_FINISH marks the end of the stream, so it
    // has to come last.
    deflate(&stream, last ? Z_FINISH : Z_FULL_FLUSH);
    out.truncate(out.size() - stream.avail_out);
    deflateEnd(&stream);
    return out;
}

// A deflate stream of `prefix`, `mebibytes` MiB of `unit` repeated, then `suffix`, made in
// milliseconds: the repeated MiB is compressed once and its blocks laid down again and again.
QByteArray deflatedRepetition(const QByteArray& prefix, const QByteArray& unit, int mebibytes, const QByteArray& suffix)
{
    // The unit must not be empty, and its size should divide 1,048,576 or the block falls short of
    // a MiB. "<x/>" has 4 bytes and is repeated 262,144 times.
    const QByteArray mebibyte = unit.repeated(1024 * 1024 / unit.size());
    return deflatedPiece(prefix) + deflatedPiece(mebibyte).repeated(mebibytes) + deflatedPiece(suffix, true);
}

// For a depth of 2 this gives <a><a></a></a>. The XML is well formed, so its depth is the only
// thing left to refuse.
QByteArray nested(int depth)
{
    return "<?xml version=\"1.0\"?>" + QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth);
}

// It expands to little: a is 10 characters, b is 10 times that and c is 8 times b, 800 in all. The
// refusal must therefore come from the declaration itself and not from the size of the result.
const QByteArray kBillionLaughs =
    "<?xml version=\"1.0\"?><!DOCTYPE workbook [<!ENTITY a \"aaaaaaaaaa\">"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\"><!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]>"
    "<workbook><sheets><sheet name=\"&c;\"/></sheets></workbook>";

// The expected message is again the one about declarations, so the reader has to stop there and
// not go on to resolve the entity.
const QByteArray kExternalEntity = "<?xml version=\"1.0\"?><!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                                   "<office:document-content "
                                   "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">&e;"
                                   "</office:document-content>";

// One row with a number cell and a text cell. Both are filled, so a repeated row or cell counts in
// full and cannot be passed over as blank. The cell attributes go on the number cell only.
QByteArray odsRow(const QByteArray& rowAttributes, const QByteArray& cellAttributes)
{
    return odsOf("<table:table table:name=\"T\"><table:table-row " + rowAttributes +
                 "><table:table-cell office:value-type=\"float\" office:value=\"1\" " + cellAttributes +
                 "/><table:table-cell office:value-type=\"string\"><text:p>x</text:p></table:table-cell>"
                 "</table:table-row></table:table>");
}

// The entries are empty, so neither size nor expansion comes into play, only their number.
QByteArray manyEntries(int count)
{
    ZipWriter zip;
    for (int i = 0; i < count; ++i)
        zip.addStored(QStringLiteral("parte%1.xml").arg(i), QByteArray());
    return zip.finish();
}

} // namespace

void TestSheetLimits::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // The format travels as an int, and refused() casts it back to SheetFormat.
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("reason");
    const int xlsx = int(SheetFormat::Xlsx);
    const int ods = int(SheetFormat::Ods);
    const int csv = int(SheetFormat::Csv);
    const QString tooLarge = QStringLiteral("a planilha descompactada passa de 256 MB");

    // 300 MiB of zero bytes, over the limit of 256 MB, held in a small compressed stream. The
    // first row below declares 100 bytes for it, the second the true 300 MiB.
    const QByteArray bomb = deflatedRepetition({}, QByteArray(1, '\0'), 300, {});
    // The sizes the zip declares cannot be trusted: only what comes out of the inflater counts.
    QTest::newRow("zip bomb, lying sizes")
        << rawZip(
               {stored("mimetype", "application/vnd.oasis.opendocument.spreadsheet"), {"content.xml", 8, bomb, 100, 0}})
        << ods << tooLarge;
    QTest::newRow("zip bomb, honest sizes")
        << rawZip({{"xl/workbook.xml", 8, bomb, 300u << 20, 0}}) << xlsx << tooLarge;
    // Here the entry is stored, a single byte declared as almost 4 GiB. Nothing gets inflated, so
    // the expected message has to come from the declared size.
    QTest::newRow("zip bomb, stored") << rawZip({{"xl/workbook.xml", 0, QByteArray(1, 'x'), 0xfffffff0u, 0}}) << xlsx
                                      << tooLarge;
    // Under the limit, but a tiny file whose XML would keep the parser busy for seconds.
    QTest::newRow("zip bomb of valid XML")
        << rawZip({{"xl/workbook.xml", 8, deflatedRepetition("<workbook><sheets>", "<x/>", 50, "</sheets></workbook>"),
                    50u << 20, 0}})
        << xlsx << QStringLiteral("o arquivo compactado da planilha se expande mais de 1.000 vezes, como um ataque");
    // One entry more than the 10,000 allowed.
    QTest::newRow("too many entries") << manyEntries(10001) << ods
                                      << QStringLiteral("o arquivo compactado tem mais de 10.000 partes");
    // The zip's end record is 22 bytes long when it has no comment, which puts its two entry
    // counts 14 and 12 bytes before the end. Both are set to 5, low byte first, while the
    // directory still lists 10,001 entries, so the reader has to count what is there.
    QByteArray lyingCount = manyEntries(10001);
    lyingCount[lyingCount.size() - 12] = 5; // entries on this disk
    lyingCount[lyingCount.size() - 11] = 0;
    lyingCount[lyingCount.size() - 14] = 5; // entries in all
    lyingCount[lyingCount.size() - 13] = 0;
    QTest::newRow("too many entries, count lies")
        << lyingCount << xlsx << QStringLiteral("o arquivo compactado tem mais de 10.000 partes");

    QTest::newRow("xlsx nested 10,000 deep")
        << zipOf({{"xl/workbook.xml", nested(10000)}}) << xlsx
        << QStringLiteral("o XML da planilha (xl/workbook.xml) passa de 256 níveis");
    QTest::newRow("ods nested 10,000 deep")
        << zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", nested(10000)}})
        << ods << QStringLiteral("o XML da planilha (content.xml) passa de 256 níveis");
    QTest::newRow("xlsx entity expansion")
        << zipOf({{"xl/workbook.xml", kBillionLaughs}}) << xlsx
        << QStringLiteral(
               "a planilha traz uma declaração de DTD ou de entidades (xl/workbook.xml), o que não é aceito");
    QTest::newRow("ods external entity")
        << zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", kExternalEntity}})
        << ods
        << QStringLiteral("a planilha traz uma declaração de DTD ou de entidades (content.xml), o que não é aceito");

    const QString tooManyCells = QStringLiteral("a planilha passa de 2.000.000 de células");
    // 1,048,576 rows of 2 filled cells make 2,097,152, just over the 2,000,000 allowed.
    QTest::newRow("ods filled row repeated to the last row")
        << odsRow("table:number-rows-repeated=\"1048576\"", "") << ods << tooManyCells;
    // 16,382 repeats and the text cell make 16,383 columns, still inside the column limit; 1,000
    // such rows give 16,383,000 cells, so only the total is exceeded.
    QTest::newRow("ods filled cell repeated to the last column, rows repeated")
        << odsRow("table:number-rows-repeated=\"1000\"", "table:number-columns-repeated=\"16382\"") << ods
        << tooManyCells;
    // This is also far over the cell limit, but the message must name the column, so that check
    // has to come first.
    QTest::newRow("ods filled cell repeated past the last column")
        << odsRow("", "table:number-columns-repeated=\"1000000000\"") << ods
        << QStringLiteral("a planilha passa da coluna 16.384");
    // 4,000,000,000 fits in 32 unsigned bits but not in 32 signed ones, so the count must not turn
    // negative on its way to the row check.
    QTest::newRow("ods filled row repeated past the last row")
        << odsRow("table:number-rows-repeated=\"4000000000\"", "") << ods
        << QStringLiteral("a planilha passa da linha 16.777.216");
    // The first paragraph has 20 x 32,767 = 655,340 blanks and the others 65,534 each, so none
    // reaches 1 MB alone. Seven more bring the sum to 1,114,078; the limit has to apply to the
    // cell's running total, before all 50,000 are expanded.
    QTest::newRow("ods blanks multiplied over a cell's paragraphs")
        << odsOf("<table:table table:name=\"T\"><table:table-row><table:table-cell office:value-type=\"string\">"
                 "<text:p>" +
                 QByteArray("<text:s text:c=\"32767\"/>").repeated(20) + "</text:p>" +
                 QByteArray("<text:p><text:s text:c=\"32767\"/><text:s text:c=\"32767\"/></text:p>").repeated(50000) +
                 "</table:table-cell></table:table-row></table:table>")
        << ods << QStringLiteral("uma célula da planilha passa de 1 MB de texto");
    QTest::newRow("ods 20,000 sheets") << odsOf(QByteArray("<table:table/>").repeated(20000)) << ods
                                       << QStringLiteral("a planilha passa de 10.000 folhas");
    // The package has neither relationships nor a sheet part, so the number of sheets has to be
    // checked before any of them is looked up.
    QTest::newRow("xlsx one sheet listed 20,000 times")
        << zipOf({{"xl/workbook.xml",
                   "<workbook><sheets>" +
                       QByteArray("<sheet name=\"A\" r:id=\"rId1\" xmlns:r=\"urn:r\"/>").repeated(20000) +
                       "</sheets></workbook>"}})
        << xlsx << QStringLiteral("a planilha passa de 10.000 folhas");
    // XFD is column 16,384 (24 x 676 + 6 x 26 + 4), so XFE is the first one past the limit.
    QTest::newRow("xlsx cell past the last column") << xlsxOf({{"F", "<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>"}})
                                                    << xlsx << QStringLiteral("a planilha passa da coluna 16.384");
    // Each row fills only XFD, the last column allowed, but counts as 16,384 cells. The total
    // passes 2,000,000 at row 123, well before row 200.
    QByteArray wideRows;
    for (int r = 1; r <= 200; ++r)
        wideRows +=
            "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    QTest::newRow("xlsx far cells, empty cells on their left counted")
        << xlsxOf({{"F", wideRows}}) << xlsx << tooManyCells;

    QTest::newRow("csv line of 100 MB") << QByteArray(100 * 1024 * 1024, 'a') << csv
                                        << QStringLiteral("a linha 1 da planilha tem uma célula de mais de 1 MB");
    QTest::newRow("csv quoted cell of 2 MB on line 3")
        << QByteArray("a\nb\n\"" + QByteArray(2 * 1024 * 1024, ';')) << csv
        << QStringLiteral("a linha 3 da planilha tem uma célula de mais de 1 MB");
    // 210,000 lines of 10 cells, each line short and each cell tiny, so the total is the only
    // limit passed.
    QTest::newRow("csv 2,100,000 cells") << QByteArray("1;1;1;1;1;1;1;1;1;1\r\n").repeated(210000) << csv
                                         << tooManyCells;
    QTest::newRow("csv row past the last column")
        << QByteArray("1;").repeated(20000) << csv << QStringLiteral("a planilha passa da coluna 16.384");

    const QString notSheet = QStringLiteral("o arquivo não é uma planilha");
    QTest::newRow("text as xlsx") << QByteArray("CÓD.;NOME\n1;x\n") << xlsx << notSheet;
    QTest::newRow("PDF as ods") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n") << ods << notSheet;
    QTest::newRow("empty as xlsx") << QByteArray() << xlsx << notSheet;
    // A valid zip package is still no csv. The message names the csv format, unlike the general
    // one for bytes that are no spreadsheet at all.
    QTest::newRow("xlsx as csv") << xlsxOf({{"F", ""}}) << csv << QStringLiteral("o arquivo não é uma planilha csv");
    // The length is given because the text holds zero bytes; without it the array would end at the
    // first of them.
    QTest::newRow("UTF-16 text as csv") << QByteArray("\xFF\xFEM\0A\0;\0", 8) << csv
                                        << QStringLiteral("o arquivo não é uma planilha csv");
    // This and the next row are intact packages of the other kind, so the message must name the
    // format that was asked for.
    QTest::newRow("ods as xlsx") << odsOf("<table:table table:name=\"T\"/>") << xlsx
                                 << QStringLiteral("o arquivo não é uma planilha xlsx");
    QTest::newRow("xlsx as ods") << xlsxOf({{"F", ""}}) << ods << QStringLiteral("o arquivo não é uma planilha ods");
    // The directory stands at the end of a zip, so cutting there loses it. The start still looks
    // like a zip, and the file is therefore reported as damaged and not as something else.
    QTest::newRow("zip cut short") << xlsxOf({{"F", ""}}).left(200) << xlsx
                                   << QStringLiteral("o arquivo compactado da planilha está danificado");
    // The first "content.xml" is the name in the entry's local header. Twenty bytes on lies past
    // that 11-byte name, inside the compressed data, and the XOR is certain to change the byte
    // there.
    QByteArray flipped = odsOf("<table:table table:name=\"T\"/>");
    flipped[flipped.indexOf("content.xml") + 20] = char(flipped.at(flipped.indexOf("content.xml") + 20) ^ 0x55);
    QTest::newRow("zip with a damaged entry")
        << flipped << ods << QStringLiteral("o arquivo compactado da planilha está danificado");
    // The relationship is present but its part is not. The message gives the full part name, so
    // the relative target must be resolved against the workbook's folder, xl/.
    QTest::newRow("xlsx missing its sheet")
        << zipOf({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"A\" r:id=\"rId1\" xmlns:r=\"urn:r\"/></sheets>"
                                      "</workbook>"},
                  {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"urn:x/worksheet\" "
                                                 "Target=\"worksheets/sheet1.xml\"/></Relationships>"}})
        << xlsx << QStringLiteral("a planilha está incompleta: falta a parte xl/worksheets/sheet1.xml");
    QTest::newRow("ods missing its content")
        << zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}}) << ods
        << QStringLiteral("a planilha está incompleta: falta a parte content.xml");
    QTest::newRow("xlsx with broken XML")
        << zipOf({{"xl/workbook.xml", "<workbook><sheets></workbook>"}}) << xlsx
        << QStringLiteral("o XML da planilha está danificado (xl/workbook.xml, linha 1)");
}

void TestSheetLimits::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QString, reason);
    const SheetReadResult result = readSheet(bytes, SheetFormat(format));
    // Both halves matter: no document may come back along with an error, and the exact text shows
    // that the intended check refused the file and not another one.
    QVERIFY(!result.document);
    QCOMPARE(result.error, reason);
}

void TestSheetLimits::emptyRepeatsAreCheap()
{
    // As LibreOffice ends every sheet: the rest of each row and the rest of the sheet, empty,
    // repeated to the last column and row; nothing of it may be expanded.
    QByteArray rows;
    // Each row is 1 filled cell and 16,383 blank ones, the full 16,384 columns. The blank rows
    // added below bring the 1,000 to 1,048,576. If the blanks counted, these rows alone would make
    // 16,384,000 cells and the file would be refused.
    for (int r = 0; r < 1000; ++r)
        rows += "<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"1\"/>"
                "<table:table-cell table:number-columns-repeated=\"16383\"/></table:table-row>";
    const QByteArray bytes = odsOf("<table:table table:name=\"T\">" + rows +
                                   "<table:table-row table:number-rows-repeated=\"1047576\"><table:table-cell "
                                   "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>");
    const SheetReadResult result = readSheet(bytes, SheetFormat::Ods);
    QVERIFY2(result.document, qPrintable(result.error));
    const SheetTable& table = result.document->sheets.first();
    // Only the filled rows remain, and only the filled cell in the last of them: blanks at the end
    // of a row or sheet are dropped, not stored as empty cells.
    QCOMPARE(table.rows.size(), 1000);
    QCOMPARE(table.rows.last().number, 1000);
    QCOMPARE(table.rows.last().cells.size(), 1);
}

// Runs without a display. Qt Test pairs refused() with refused_data() by name, so the two have to
// be renamed together.
QTEST_GUILESS_MAIN(TestSheetLimits)
#include "tst_sheetlimits.moc"
