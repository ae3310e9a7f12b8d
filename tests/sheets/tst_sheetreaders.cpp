/*
 * Feeds the reader small xlsx, ods and csv files built in memory and compares the whole resulting
 * document with an expected text. The data function lists the cases as bytes, format and expected
 * text, and Qt Test runs the test function once for each. The document is flattened into one
 * string first, so a single comparison covers the title, sheet names, row numbers and the kind and
 * value of each cell. A new case needs only another row in the table.
 */
#include "sheets/SheetData.h"
#include "support/SheetPackages.h"

#include <QTest>

// The readers on files as other programs write them, beyond what our own writers produce: each
// case a small file and the document it must give, written out one row a line.
class TestSheetReaders : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs this with read by the _data suffix, so the two must be renamed together.
    void read_data();
    void read();
};

namespace {

QString shown(QString text)
{
    // The backslash goes first: done later, it would double the backslashes that the other
    // replacements put in. With all line breaks escaped, a cell never spreads over two lines of
    // the dump.
    return text.replace(u'\\', QLatin1String("\\\\"))
        .replace(u'\n', QLatin1String("\\n"))
        .replace(u'\r', QLatin1String("\\r"))
        .replace(u'\t', QLatin1String("\\t"));
}

// "title|subject", then per sheet "[name]" and its rows as "number:cell|cell|...", where a cell
// is empty, "n:" a number, "t:" a text or "b:" a boolean.
QString dump(const SheetDocument& document)
{
    // This line is there even without properties, when it is a bare "|", as in the csv cases.
    QStringList lines = {document.title + u'|' + document.subject};
    for (const SheetTable& table : document.sheets) {
        lines << u'[' + table.name + u']';
        for (const SheetRow& row : table.rows) {
            QStringList cells;
            for (const SheetCell& cell : row.cells) {
                switch (cell.kind) {
                case SheetCell::Kind::Empty:
                    // An empty cell still takes its place between the separators, so a value in
                    // the wrong column shows as a difference.
                    cells << QString();
                    break;
                case SheetCell::Kind::Number:
                    // Seventeen digits keep different doubles different, while simple values stay
                    // short: 12.5 prints as 12.5.
                    cells << QStringLiteral("n:") + QString::number(cell.number, 'g', 17);
                    break;
                case SheetCell::Kind::Text:
                    cells << QStringLiteral("t:") + shown(cell.text);
                    break;
                case SheetCell::Kind::Boolean:
                    cells << QStringLiteral("b:") + QString::number(cell.number);
                    break;
                }
            }
            // Prints the number the row carries, not its place in the list, so gaps left by absent
            // rows show.
            lines << QString::number(row.number) + u':' + cells.join(u'|');
        }
    }
    return lines.join(u'\n');
}

} // namespace

void TestSheetReaders::read_data()
{
    // Each case streams its values in the order of these columns, and the types must match the
    // QFETCH calls in read. The format travels as an int, which Qt Test handles without
    // registering the enum.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected");
    const int xlsx = int(SheetFormat::Xlsx);
    const int ods = int(SheetFormat::Ods);
    const int csv = int(SheetFormat::Csv);

    // The second shared string joins its runs "ri" and "ch " and leaves the phonetic text out. An
    // error cell becomes text. F3, a formula without a value, and G3, a style alone, are empty at
    // the end of the row and are dropped. The last row and its first two cells carry no reference,
    // so they follow on: row 4, columns A and B.
    QTest::newRow("xlsx cell kinds")
        << xlsxOf({{"Folha1",
                    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"C1\" t=\"s\"><v>1</v></c>"
                    "<c r=\"D1\" t=\"inlineStr\"><is><t>inline</t></is></c></row>"
                    "<row r=\"3\"><c r=\"B3\"><v>12.5</v></c><c r=\"C3\" t=\"b\"><v>1</v></c>"
                    "<c r=\"D3\" t=\"str\"><f>A1&amp;\"x\"</f><v>calc</v></c><c r=\"E3\" t=\"e\"><v>#DIV/0!</v></c>"
                    "<c r=\"F3\"><f>1+1</f></c><c r=\"G3\" s=\"1\"/></row>"
                    "<row><c><v>1</v></c><c><v>-2E-3</v></c><c r=\"E4\" t=\"b\"><v>0</v></c></row>"}},
                  "<si><t>plain</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t xml:space=\"preserve\">ch </t></r>"
                  "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si>",
                  "<dc:title>Cotação — processo 9</dc:title><dc:subject>Prefeitura</dc:subject>")
        << xlsx
        << "Cotação — processo 9|Prefeitura\n[Folha1]\n1:t:plain||t:rich |t:inline\n"
           "3:|n:12.5|b:1|t:calc|t:#DIV/0!\n4:n:1|n:-0.002|||b:0";
    // _x000D_ is a carriage return and _x005F_ an underscore. The text left after the latter,
    // _x0041_, must not be decoded again into "A". The lower-case reference c1 still means column
    // C, and the empty row 5 gives no row.
    QTest::newRow("xlsx escapes, sheets, absolute target")
        << xlsxOf({{"Um", "<row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>a_x000D_b_x005F_x0041_</t></is></c></row>"},
                   {"Dois", "<row r=\"1\"><c r=\"c1\"><v>7</v></c></row><row r=\"5\"/>"}})
        << xlsx << "|\n[Um]\n2:|t:a\\rb_x0041_\n[Dois]\n1:||n:7";

    // The row inside the header group counts as row 1. The row repeated twice becomes rows 2 and
    // 3, the three blank ones use up 4 to 6 without appearing, and the next is 7. The closing
    // blank rows fill the sheet to its limit, 7 + 1048569 = 1048576, and must not be built in
    // memory. Numbers come from office:value, not from the displayed "1,5".
    QTest::newRow("ods repeats, trailing empties not expanded")
        << odsOf("<table:table table:name=\"Folha\"><table:table-column table:number-columns-repeated=\"3\"/>"
                 "<table:table-header-rows><table:table-row><table:table-cell office:value-type=\"string\">"
                 "<text:p>CÓD.</text:p></table:table-cell></table:table-row></table:table-header-rows>"
                 "<table:table-row table:number-rows-repeated=\"2\"><table:table-cell "
                 "table:number-columns-repeated=\"2\"/><table:table-cell office:value-type=\"float\" "
                 "office:value=\"1.5\" calcext:value-type=\"float\"><text:p>1,5</text:p></table:table-cell>"
                 "<table:table-cell table:number-columns-repeated=\"16381\"/></table:table-row>"
                 "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell "
                 "table:number-columns-repeated=\"16384\"/></table:table-row>"
                 "<table:table-row><table:covered-table-cell office:value-type=\"percentage\" office:value=\"0.25\"/>"
                 "<table:table-cell office:value-type=\"currency\" office:value=\"-3\" "
                 "table:number-columns-repeated=\"2\"/><table:table-cell office:value-type=\"boolean\" "
                 "office:boolean-value=\"true\"><text:p>VERDADEIRO</text:p></table:table-cell></table:table-row>"
                 "<table:table-row table:number-rows-repeated=\"1048569\"><table:table-cell "
                 "table:number-columns-repeated=\"16384\"/></table:table-row></table:table>",
                 "<dc:title>T</dc:title><dc:subject>S</dc:subject>")
        << ods << "T|S\n[Folha]\n1:t:CÓD.\n2:||n:1.5\n3:||n:1.5\n7:n:0.25|n:-3|n:-3|b:1";
    // The comment's text is left out. Typed runs of blanks shrink to one and vanish at the start
    // of a paragraph, while text:s, text:tab and text:line-break count in full; paragraphs are
    // joined by line breaks, even an empty one. A string-value wins over the paragraph, a date
    // gives its displayed text, and a float whose value doesn't parse falls back to its text.
    QTest::newRow("ods text")
        << odsOf("<table:table table:name=\"T\"><table:table-row>"
                 "<table:table-cell office:value-type=\"string\"><office:annotation><text:p>comentário</text:p>"
                 "</office:annotation><text:p><text:s text:c=\"2\"/>a<text:s/>b  c <text:tab/>d<text:line-break/>"
                 "e <text:span>f<text:a>g</text:a></text:span></text:p><text:p/><text:p>\n   h   </text:p>"
                 "</table:table-cell>"
                 "<table:table-cell office:value-type=\"string\" office:string-value=\"  valor  \"><text:p>outro"
                 "</text:p></table:table-cell>"
                 "<table:table-cell office:value-type=\"date\" office:date-value=\"2026-01-02\"><text:p>02/01/2026"
                 "</text:p></table:table-cell>"
                 "<table:table-cell office:value-type=\"float\" office:value=\"x\"><text:p>abc</text:p>"
                 "</table:table-cell><table:table-cell><text:p>sem tipo</text:p></table:table-cell>"
                 "</table:table-row></table:table><table:table table:name=\"Vazia\"/>")
        << ods << "|\n[T]\n1:t:  a b c \\td\\ne fg\\n\\nh |t:  valor  |t:02/01/2026|t:abc|t:sem tipo\n[Vazia]";

    // The literal is split after \x93 because the D that follows is a hex digit and would be taken
    // into the escape. Csv cells stay text, even the plain 1.
    QTest::newRow("csv semicolon") << QByteArray("C\xC3\x93"
                                                 "D.;PRE\xC3\x87O\r\n1;\"1.234,56\"\r\n")
                                   << csv << "|\n[Planilha]\n1:t:CÓD.|t:PREÇO\n2:t:1|t:1.234,56";
    // Two commas against one semicolon in the first line: the comma separates, and "b;c" stays one
    // cell.
    QTest::newRow("csv comma most often")
        << QByteArray("a,b;c,d\n1,2\n") << csv << "|\n[Planilha]\n1:t:a|t:b;c|t:d\n2:t:1|t:2";
    QTest::newRow("csv tab most often") << QByteArray("a\tb\tc;d\n1\t2\n") << csv
                                        << "|\n[Planilha]\n1:t:a|t:b|t:c;d\n2:t:1|t:2";
    // One of each, so the count alone cannot decide.
    QTest::newRow("csv tie goes to semicolon") << QByteArray("a;b,c\n") << csv << "|\n[Planilha]\n1:t:a|t:b,c";
    // Counting the two commas inside the quotes would beat the one semicolon and split the line
    // wrongly.
    QTest::newRow("csv separators in quotes not counted")
        << QByteArray("\"a,b,c\";d\n") << csv << "|\n[Planilha]\n1:t:a,b,c|t:d";
    // The line break inside the quotes is kept as written, CR and LF, and a doubled quote gives
    // one. Row numbers count records, so z is row 2 although it stands on the third line of the
    // file.
    QTest::newRow("csv quoted line breaks and quotes")
        << QByteArray("x;\"linha 1\r\nlinha \"\"2\"\"\";y\r\nz\r\n") << csv
        << "|\n[Planilha]\n1:t:x|t:linha 1\\r\\nlinha \"2\"|t:y\n2:t:z";
    // A lone CR ends a line. The blank second line uses up its number without giving a row, hence
    // the step from 1 to 3; an empty cell before a value stays, those after the last value go.
    QTest::newRow("csv empty lines, trailing empties, CR ends")
        << QByteArray("a;;\r\r;b\rc") << csv << "|\n[Planilha]\n1:t:a\n3:|t:b\n4:t:c";
    QTest::newRow("csv UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFMARCA;VALOR\nA\xC3\xA7\xC3\xA3o;1\n") << csv
                                        << "|\n[Planilha]\n1:t:MARCA|t:VALOR\n2:t:Ação|t:1";
    // Only the mark at the very start of the file is dropped; the same three bytes further on are
    // content.
    QTest::newRow("csv byte order mark starting a field is kept")
        << QByteArray("\xEF\xBB\xBF"
                      "a;\xEF\xBB\xBF\n\xEF\xBB\xBF;b\n")
        << csv << QString::fromUtf8("|\n[Planilha]\n1:t:a|t:\xEF\xBB\xBF\n2:t:\xEF\xBB\xBF|t:b");
    // These bytes are not valid UTF-8, so the file is read as Windows-1252. The byte 0x80 tells it
    // from Latin-1, where it would be a control character and not the euro sign.
    QTest::newRow("csv Windows-1252") << QByteArray("MARCA;VALOR\nA\xE7\xE3o \x80;1\n") << csv
                                      << "|\n[Planilha]\n1:t:MARCA|t:VALOR\n2:t:Ação €|t:1";
    // The missing quote is no error: the line break and the rest of the file go into the cell.
    QTest::newRow("csv unclosed quote runs to the end")
        << QByteArray("a;\"bc\nd") << csv << "|\n[Planilha]\n1:t:a|t:bc\\nd";
    QTest::newRow("csv one cell without line end") << QByteArray("s\xC3\xB3") << csv << "|\n[Planilha]\n1:t:só";
    // No bytes still give a document, with one sheet that has no rows.
    QTest::newRow("csv empty file") << QByteArray() << csv << "|\n[Planilha]";
}

void TestSheetReaders::read()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, format);
    QFETCH(QString, expected);
    const SheetReadResult result = readSheet(bytes, SheetFormat(format));
    // Must come before the document is dereferenced: on failure there is none, and the reader's
    // own message is shown instead.
    QVERIFY2(result.document, qPrintable(result.error));
    // A successful read must not leave a message behind either.
    QVERIFY(result.error.isEmpty());
    QCOMPARE(dump(*result.document), expected);
}

QTEST_GUILESS_MAIN(TestSheetReaders)
#include "tst_sheetreaders.moc"
