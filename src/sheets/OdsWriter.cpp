/*
 * Builds an ods file in memory from an ExportSheet: a protected quotation table where only the
 * price and brand cells are unlocked. writeOds makes each XML part as a byte array and packs them,
 * mimetype first. The small parts go through QXmlStreamWriter, while contentXml takes the opening
 * of content.xml from contentHead, appends the rows as raw text through XmlBytes and closes the
 * elements contentHead left open. The two halves are tied by literal names: the prefixes, cell
 * styles and validations the rows use must be the ones contentHead declares.
 */
#include "sheets/SheetFormats.h"

#include "sheets/QuotationSheet.h"
#include "sheets/SheetLimits.h"
#include "sheets/XmlBytes.h"
#include "sheets/ZipArchive.h"

#include <QLocale>
#include <QXmlStreamWriter>

#include <zlib.h>

namespace {

// QXmlStreamWriter is given these URIs and puts in the prefix that startDocument bound to each;
// the rows written by hand spell the prefixes out.
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kStyle = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:style:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kFo = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0");
const QString kNumber = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0");
const QString kMeta = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:meta:1.0");
const QString kDc = QStringLiteral("http://purl.org/dc/elements/1.1/");
const QString kConfig = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:config:1.0");
const QString kManifest = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:manifest:1.0");
// No element or attribute is in this namespace: it is declared because formulas and validation
// conditions carry the of: prefix inside their attribute values.
const QString kOf = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:of:1.2");
const QString kVersion = QStringLiteral("1.2");
// Goes both in the mimetype entry and on the manifest's root entry, which must agree.
const QString kMimeType = QStringLiteral("application/vnd.oasis.opendocument.spreadsheet");

// Column widths, in heading order.
const char* const kWidths[QuotationSheet::kColumns] = {"1.8cm", "8cm", "2cm", "2.4cm", "3.4cm", "4.4cm", "3cm", "12cm"};

// One paragraph under the format's white-space rule: a space is written as itself only between
// two other characters; runs, leading and trailing spaces go as <text:s/>, tabs as <text:tab/>.
void writeParagraph(XmlBytes& out, QStringView line)
{
    out.raw("<text:p>");
    // A line whose spaces are all single and inside is written whole. An empty line takes this way
    // too and gives an empty paragraph, which keeps the blank line.
    if (!line.startsWith(u' ') && !line.endsWith(u' ') && !line.contains(u'\t') && !line.contains(u"  ")) {
        out.text(line);
        out.raw("</text:p>");
        return;
    }
    qsizetype pending = 0; // where the characters not yet written start
    qsizetype i = 0;
    // Writes the stretch from pending up to i, so it must run before either moves past the blank
    // being replaced.
    const auto flush = [&] { out.text(line.mid(pending, i - pending)); };
    while (i < line.size()) {
        const QChar c = line[i];
        if (c == u'\t') {
            flush();
            out.raw("<text:tab/>");
            pending = ++i;
            continue;
        }
        if (c != u' ') {
            ++i;
            continue;
        }
        // Traced on "a  b": at i = 1 the run is 2, "a" is flushed, a text:s with a count of 2 is
        // written, and i and pending both go to 3, leaving "b" for the last flush.
        qsizetype run = 0;
        while (i + run < line.size() && line[i + run] == u' ')
            ++run;
        // A lone space stays in the pending stretch when both its neighbours are characters other
        // than tabs. At the start of the line or right after a tab, i equals pending, so the space
        // is written as an element.
        const bool inner =
            i > pending && i > 0 && line[i - 1] != u'\t' && i + run < line.size() && line[i + run] != u'\t';
        if (run == 1 && inner) {
            ++i;
            continue;
        }
        flush();
        if (run > 1) {
            out.raw("<text:s text:c=\"");
            out.integer(run);
            out.raw("\"/>");
        } else {
            out.raw("<text:s/>");
        }
        i += run;
        pending = i;
    }
    flush();
    out.raw("</text:p>");
}

// `attributes`: the cell's style and validation, written as they are.
void writeTextCell(XmlBytes& out, QByteArrayView attributes, const QString& text)
{
    out.raw("<table:table-cell ");
    out.raw(attributes);
    QString changed;
    QStringView safe = text;
    // Text that already fits is written without a copy. `changed` is declared outside this block
    // because `safe` becomes a view of it and is used until the end.
    if (text.size() > SheetLimits::kMaxCellChars || !xmlCarries(text)) {
        changed = xmlSafe(QuotationSheet::cellText(text));
        safe = changed;
    }
    // An empty cell gets no value type, but still carries its style and validation, so an unlocked
    // one can be typed in.
    if (safe.isEmpty()) {
        out.raw("/>");
        return;
    }
    out.raw(" office:value-type=\"string\">");
    // A cell holds line breaks as separate paragraphs, so "a", a line feed and "b" become two of
    // them.
    for (const QStringView line : safe.split(u'\n'))
        writeParagraph(out, line);
    out.raw("</table:table-cell>");
}

// The number as office:value, in the shortest text that reads back as the same double, and the
// shown text as the program would show it (it is recomputed on opening anyway). A formula row of 0
// means none.
template <typename ShownText>
void writeNumberCell(XmlBytes& out, QByteArrayView attributes, qsizetype formulaRow, double value, ShownText&& shown)
{
    out.raw("<table:table-cell ");
    out.raw(attributes);
    if (formulaRow > 0) {
        // For row 2 this gives TRUNC([.D2]*[.E2];2): quantity times price, cut rather than rounded
        // to two decimals. Arguments are separated by a semicolon in this formula syntax.
        out.raw(" table:formula=\"of:=TRUNC([.D");
        out.integer(formulaRow);
        out.raw("]*[.E");
        out.integer(formulaRow);
        out.raw("];2)\"");
    }
    out.raw(" office:value-type=\"float\" office:value=\"");
    appendShortest(out, value);
    out.raw("\"><text:p>");
    // The callback writes to the same buffer, so it has to run exactly here, inside the paragraph.
    shown();
    out.raw("</text:p></table:table-cell>");
}

// Opens a part. Namespaces written ahead of the root element are declared on it by
// QXmlStreamWriter; the root is left open for the caller to fill.
void startDocument(QXmlStreamWriter& xml, const QString& root, const QList<std::pair<QString, QString>>& namespaces)
{
    xml.writeStartDocument();
    for (const auto& [prefix, uri] : namespaces)
        xml.writeNamespace(uri, prefix);
    xml.writeStartElement(kOffice, root);
    xml.writeAttribute(kOffice, QStringLiteral("version"), kVersion);
}

// Leaves the style element open: callers add further attributes first, then children, and must end
// it themselves.
void writeStyle(QXmlStreamWriter& xml, const QString& name, const QString& family)
{
    xml.writeStartElement(kStyle, QStringLiteral("style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), name);
    xml.writeAttribute(kStyle, QStringLiteral("family"), family);
}

// The format shows between minDecimals and decimals places: with 3 and 0 the value 1.5 is not
// padded, with 4 and 4 it gets four places.
void writeNumberStyle(QXmlStreamWriter& xml, const QString& name, int decimals, int minDecimals)
{
    xml.writeStartElement(kNumber, QStringLiteral("number-style"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), name);
    // The attributes below land on this empty element, which the writer keeps open until something
    // else is written.
    xml.writeEmptyElement(kNumber, QStringLiteral("number"));
    xml.writeAttribute(kNumber, QStringLiteral("decimal-places"), QString::number(decimals));
    xml.writeAttribute(kNumber, QStringLiteral("min-decimal-places"), QString::number(minDecimals));
    xml.writeAttribute(kNumber, QStringLiteral("min-integer-digits"), QStringLiteral("1"));
    xml.writeAttribute(kNumber, QStringLiteral("grouping"), QStringLiteral("true"));
    xml.writeEndElement();
}

// A cell style: its number format (or none), whether the supplier may type in it, bold, wrapped.
void writeCellStyle(QXmlStreamWriter& xml, const QString& name, const QString& dataStyle, bool unlocked,
                    bool bold = false, bool wrap = false)
{
    // Attributes go to the element started last, so the parent and data style must be written
    // before the properties element.
    writeStyle(xml, name, QStringLiteral("table-cell"));
    xml.writeAttribute(kStyle, QStringLiteral("parent-style-name"), QStringLiteral("Default"));
    if (!dataStyle.isEmpty())
        xml.writeAttribute(kStyle, QStringLiteral("data-style-name"), dataStyle);
    xml.writeEmptyElement(kStyle, QStringLiteral("table-cell-properties"));
    xml.writeAttribute(kStyle, QStringLiteral("vertical-align"), QStringLiteral("top"));
    if (wrap)
        xml.writeAttribute(kFo, QStringLiteral("wrap-option"), QStringLiteral("wrap"));
    // This counts only because contentHead marks the table as protected; on an unprotected sheet
    // every cell can be edited.
    xml.writeAttribute(kStyle, QStringLiteral("cell-protect"),
                       unlocked ? QStringLiteral("none") : QStringLiteral("protected"));
    if (bold) {
        // Western, Asian and complex scripts each have a weight of their own, so all three are set
        // for the text to be bold in any of them.
        xml.writeEmptyElement(kStyle, QStringLiteral("text-properties"));
        xml.writeAttribute(kFo, QStringLiteral("font-weight"), QStringLiteral("bold"));
        xml.writeAttribute(kStyle, QStringLiteral("font-weight-asian"), QStringLiteral("bold"));
        xml.writeAttribute(kStyle, QStringLiteral("font-weight-complex"), QStringLiteral("bold"));
    }
    xml.writeEndElement();
}

// Writes one input rule: the condition, a hint for the selected cell and an error message whose
// "stop" type refuses the entry instead of just warning. Cells refer to the rule by its name.
void writeValidation(QXmlStreamWriter& xml, const QString& name, const QString& condition, const QString& cell,
                     const QString& title, const QString& message, const QString& errorMessage)
{
    xml.writeStartElement(kTable, QStringLiteral("content-validation"));
    xml.writeAttribute(kTable, QStringLiteral("name"), name);
    xml.writeAttribute(kTable, QStringLiteral("condition"), condition);
    // Lets the supplier clear a cell again without breaking the condition.
    xml.writeAttribute(kTable, QStringLiteral("allow-empty-cell"), QStringLiteral("true"));
    xml.writeAttribute(kTable, QStringLiteral("base-cell-address"),
                       QStringLiteral("'%1'.%2").arg(QuotationSheet::sheetName(), cell));
    xml.writeStartElement(kTable, QStringLiteral("help-message"));
    xml.writeAttribute(kTable, QStringLiteral("title"), title);
    xml.writeAttribute(kTable, QStringLiteral("display"), QStringLiteral("true"));
    xml.writeTextElement(kText, QStringLiteral("p"), message);
    xml.writeEndElement();
    xml.writeStartElement(kTable, QStringLiteral("error-message"));
    xml.writeAttribute(kTable, QStringLiteral("title"), title);
    xml.writeAttribute(kTable, QStringLiteral("display"), QStringLiteral("true"));
    xml.writeAttribute(kTable, QStringLiteral("message-type"), QStringLiteral("stop"));
    xml.writeTextElement(kText, QStringLiteral("p"), errorMessage);
    xml.writeEndElement();
    xml.writeEndElement();
}

// content.xml up to the table's columns, the table left open after them.
QByteArray contentHead(const ExportSheet& sheet)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    // The rows appended by contentXml use the office, table and text prefixes as plain text, so
    // these must stay bound under the same names.
    startDocument(xml, QStringLiteral("document-content"),
                  {{QStringLiteral("office"), kOffice},
                   {QStringLiteral("style"), kStyle},
                   {QStringLiteral("text"), kText},
                   {QStringLiteral("table"), kTable},
                   {QStringLiteral("fo"), kFo},
                   {QStringLiteral("number"), kNumber},
                   {QStringLiteral("of"), kOf}});

    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    // N0 serves the code, N3 the quantity, N4 the price and N2 the totals; the cell styles below
    // refer to them by name.
    writeNumberStyle(xml, QStringLiteral("N0"), 0, 0);
    writeNumberStyle(xml, QStringLiteral("N2"), 2, 2);
    writeNumberStyle(xml, QStringLiteral("N3"), 3, 0);
    writeNumberStyle(xml, QStringLiteral("N4"), 4, 4);
    for (int column = 0; column < QuotationSheet::kColumns; ++column) {
        writeStyle(xml, QStringLiteral("co%1").arg(column + 1), QStringLiteral("table-column"));
        xml.writeEmptyElement(kStyle, QStringLiteral("table-column-properties"));
        xml.writeAttribute(kStyle, QStringLiteral("column-width"), QString::fromLatin1(kWidths[column]));
        xml.writeEndElement();
    }
    writeStyle(xml, QStringLiteral("ta1"), QStringLiteral("table"));
    xml.writeEmptyElement(kStyle, QStringLiteral("table-properties"));
    xml.writeAttribute(kTable, QStringLiteral("display"), QStringLiteral("true"));
    xml.writeEndElement();
    // The arguments after the number format are unlocked, bold and wrap. Price and brand are the
    // two styles that pass true for unlocked.
    writeCellStyle(xml, QStringLiteral("heading"), {}, false, true, true);
    writeCellStyle(xml, QStringLiteral("text"), {}, false);
    writeCellStyle(xml, QStringLiteral("code"), QStringLiteral("N0"), false);
    writeCellStyle(xml, QStringLiteral("quantity"), QStringLiteral("N3"), false);
    writeCellStyle(xml, QStringLiteral("price"), QStringLiteral("N4"), true);
    writeCellStyle(xml, QStringLiteral("brand"), {}, true);
    writeCellStyle(xml, QStringLiteral("total"), QStringLiteral("N2"), false);
    writeCellStyle(xml, QStringLiteral("description"), {}, false, false, true);
    xml.writeEndElement(); // automatic-styles

    xml.writeStartElement(kOffice, QStringLiteral("body"));
    xml.writeStartElement(kOffice, QStringLiteral("spreadsheet"));
    const QString priceValidation = QStringLiteral("price");
    const QString brandValidation = QStringLiteral("brand");
    // Without products no cell refers to a validation, so the element is left out. The format
    // wants it ahead of the tables.
    if (!sheet.rows.isEmpty()) {
        xml.writeStartElement(kTable, QStringLiteral("content-validations"));
        // Zero passes this condition, while a negative number or a text is stopped.
        writeValidation(xml, priceValidation,
                        QStringLiteral("of:cell-content-is-decimal-number() and cell-content()>=0"),
                        QStringLiteral("E2"), QuotationSheet::priceTitle(), QuotationSheet::priceMessage(),
                        QuotationSheet::priceErrorMessage());
        writeValidation(xml, brandValidation,
                        QStringLiteral("of:cell-content-text-length()<=%1").arg(QuotationSheet::kMaxBrandChars),
                        QStringLiteral("F2"), QuotationSheet::brandTitle(), QuotationSheet::brandMessage(),
                        QuotationSheet::brandErrorMessage());
        xml.writeEndElement();
    }

    xml.writeStartElement(kTable, QStringLiteral("table"));
    // The same name stands in the validations' base addresses and in settings.xml, which finds the
    // sheet by it.
    xml.writeAttribute(kTable, QStringLiteral("name"), QuotationSheet::sheetName());
    xml.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("ta1"));
    // Protected without a key: the supplier may type only where the cell style says "none".
    xml.writeAttribute(kTable, QStringLiteral("protected"), QStringLiteral("true"));
    // Ended rather than left empty, so that the writer closes the last one before it is dropped.
    for (int column = 0; column < QuotationSheet::kColumns; ++column) {
        xml.writeStartElement(kTable, QStringLiteral("table-column"));
        xml.writeAttribute(kTable, QStringLiteral("style-name"), QStringLiteral("co%1").arg(column + 1));
        xml.writeEndElement();
    }
    // The table, spreadsheet, body and document-content elements are still open in these bytes;
    // contentXml must end them in that order.
    return out;
}

// The rows, product after product, are the bulk of the file: written without QXmlStreamWriter.
QByteArray contentXml(const ExportSheet& sheet)
{
    const QByteArray head = contentHead(sheet);

    // About 800 bytes a product on a bid like the bench's; growing past it only costs copies.
    XmlBytes rows(head.size() + sheet.rows.size() * 800 + 1024);
    rows.raw(head);
    // Header rows are printed again on every page.
    rows.raw("<table:table-header-rows><table:table-row>");
    for (const QString& heading : QuotationSheet::headings())
        writeTextCell(rows, R"(table:style-name="heading")", heading);
    rows.raw("</table:table-row></table:table-header-rows>");
    // Row 1 holds the headings, so the first product is in row 2. The formulas are built from this
    // number, so it must grow with each row written.
    qsizetype rowNumber = 2;
    for (const ExportRow& row : sheet.rows) {
        rows.raw("<table:table-row>");
        writeNumberCell(rows, R"(table:style-name="code")", 0, row.codigo, [&] { rows.integer(row.codigo); });
        writeTextCell(rows, R"(table:style-name="text")", row.nome);
        writeTextCell(rows, R"(table:style-name="text")", row.unidade);
        writeNumberCell(rows, R"(table:style-name="quantity")", 0, row.quant,
                        [&] { appendBrazilian(rows, row.quant, QLocale::FloatingPointShortest); });
        // A price of 0 is written as a blank cell that keeps the unlocked style and the
        // validation, ready to be typed in. The total's formula takes a blank as 0.
        if (row.valor == 0) {
            rows.raw(R"(<table:table-cell table:style-name="price" table:content-validation-name="price"/>)");
        } else {
            writeNumberCell(rows, R"(table:style-name="price" table:content-validation-name="price")", 0, row.valor,
                            [&] { appendBrazilian(rows, row.valor, 4); });
        }
        writeTextCell(rows, R"(table:style-name="brand" table:content-validation-name="brand")", row.marca);
        // The one formula cell of a product: row.total is stored as its value, and the spreadsheet
        // program works it out again when a price is typed.
        writeNumberCell(rows, R"(table:style-name="total")", rowNumber, row.total,
                        [&] { appendBrazilian(rows, row.total, 2); });
        writeTextCell(rows, R"(table:style-name="description")", row.descricao);
        rows.raw("</table:table-row>");
        ++rowNumber;
    }
    // The sum needs at least one product: with none, rowNumber is still 2 and the range would run
    // from G2 back to G1.
    if (!sheet.rows.isEmpty()) {
        rows.raw("<table:table-row>");
        writeTextCell(rows, R"(table:style-name="heading")", QuotationSheet::totalLabel());
        // The label and these five blanks fill columns A to F, which puts the sum in G, under the
        // totals.
        rows.raw(R"(<table:table-cell table:number-columns-repeated="5"/>)");
        const double total = QuotationSheet::totalOfRows(sheet.rows);
        rows.raw(R"(<table:table-cell table:style-name="total" table:formula="of:=SUM([.G2:.G)");
        // rowNumber is already past the last product: with 3 products in rows 2 to 4 it is 5, and
        // the range is G2 to G4.
        rows.integer(rowNumber - 1);
        // The x delimiter is needed because this text holds a closing parenthesis followed by a
        // quote, which would end a plain raw string.
        rows.raw(R"x(])" office:value-type="float" office:value=")x");
        appendShortest(rows, total);
        rows.raw(R"("><text:p>)");
        appendBrazilian(rows, total, 2);
        rows.raw("</text:p></table:table-cell></table:table-row>");
    }
    rows.raw("</table:table></office:spreadsheet></office:body></office:document-content>\n");
    return rows.take();
}

// Holds the base cell style and the page set-up: the layout pm1 describes the page, and the master
// page points to it by name.
QByteArray stylesXml()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startDocument(
        xml, QStringLiteral("document-styles"),
        {{QStringLiteral("office"), kOffice}, {QStringLiteral("style"), kStyle}, {QStringLiteral("fo"), kFo}});
    xml.writeStartElement(kOffice, QStringLiteral("styles"));
    // An empty style, present so that the parent named by writeCellStyle exists.
    writeStyle(xml, QStringLiteral("Default"), QStringLiteral("table-cell"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(kOffice, QStringLiteral("automatic-styles"));
    xml.writeStartElement(kStyle, QStringLiteral("page-layout"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("pm1"));
    xml.writeEmptyElement(kStyle, QStringLiteral("page-layout-properties"));
    xml.writeAttribute(kStyle, QStringLiteral("print-orientation"), QStringLiteral("landscape"));
    // The sizes are those of an A4 sheet already turned, with the long side across; the
    // orientation alone does not swap them.
    xml.writeAttribute(kFo, QStringLiteral("page-width"), QStringLiteral("29.7cm"));
    xml.writeAttribute(kFo, QStringLiteral("page-height"), QStringLiteral("21cm"));
    // One page wide, as many pages tall as the products need.
    xml.writeAttribute(kStyle, QStringLiteral("scale-to-X"), QStringLiteral("1"));
    xml.writeAttribute(kStyle, QStringLiteral("scale-to-Y"), QStringLiteral("0"));
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeStartElement(kOffice, QStringLiteral("master-styles"));
    xml.writeEmptyElement(kStyle, QStringLiteral("master-page"));
    xml.writeAttribute(kStyle, QStringLiteral("name"), QStringLiteral("Default"));
    xml.writeAttribute(kStyle, QStringLiteral("page-layout-name"), QStringLiteral("pm1"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

QByteArray metaXml(const ExportSheet& sheet)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startDocument(xml, QStringLiteral("document-meta"),
                  {{QStringLiteral("office"), kOffice}, {QStringLiteral("meta"), kMeta}, {QStringLiteral("dc"), kDc}});
    xml.writeStartElement(kOffice, QStringLiteral("meta"));
    xml.writeTextElement(kMeta, QStringLiteral("generator"), QStringLiteral("Cotação de Preços"));
    // The title carries the process, as the title row of a csv does. Free text goes through
    // xmlSafe because QXmlStreamWriter escapes markup, but XML has no way to hold some control
    // characters.
    xml.writeTextElement(kDc, QStringLiteral("title"), xmlSafe(QuotationSheet::title(sheet.processo)));
    xml.writeTextElement(kDc, QStringLiteral("subject"), xmlSafe(sheet.comprador));
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Unlike startDocument and writeStyle, this ends the element it starts, so items can simply follow
// one another.
void writeConfigItem(QXmlStreamWriter& xml, const QString& name, const QString& type, const QString& value)
{
    xml.writeStartElement(kConfig, QStringLiteral("config-item"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), name);
    xml.writeAttribute(kConfig, QStringLiteral("type"), type);
    xml.writeCharacters(value);
    xml.writeEndElement();
}

// The view settings that freeze the headings: the window split below row 1, the lower pane active.
QByteArray settingsXml()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    startDocument(xml, QStringLiteral("document-settings"),
                  {{QStringLiteral("office"), kOffice}, {QStringLiteral("config"), kConfig}});
    xml.writeStartElement(kOffice, QStringLiteral("settings"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-set"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("ooo:view-settings"));
    // Views is a list by position, so its entry has no name, while Tables below is a map whose
    // entry is tied to the sheet by name.
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-indexed"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("Views"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-entry"));
    writeConfigItem(xml, QStringLiteral("ViewId"), QStringLiteral("string"), QStringLiteral("view1"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-named"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QStringLiteral("Tables"));
    xml.writeStartElement(kConfig, QStringLiteral("config-item-map-entry"));
    xml.writeAttribute(kConfig, QStringLiteral("name"), QuotationSheet::sheetName());
    const QString shortType = QStringLiteral("short");
    const QString intType = QStringLiteral("int");
    writeConfigItem(xml, QStringLiteral("HorizontalSplitMode"), shortType, QStringLiteral("0"));
    writeConfigItem(xml, QStringLiteral("VerticalSplitMode"), shortType, QStringLiteral("2"));
    writeConfigItem(xml, QStringLiteral("HorizontalSplitPosition"), intType, QStringLiteral("0"));
    // One row stays above the split, the headings; the horizontal settings leave the columns
    // unsplit.
    writeConfigItem(xml, QStringLiteral("VerticalSplitPosition"), intType, QStringLiteral("1"));
    writeConfigItem(xml, QStringLiteral("ActiveSplitRange"), shortType, QStringLiteral("2"));
    writeConfigItem(xml, QStringLiteral("PositionLeft"), intType, QStringLiteral("0"));
    writeConfigItem(xml, QStringLiteral("PositionRight"), intType, QStringLiteral("0"));
    writeConfigItem(xml, QStringLiteral("PositionTop"), intType, QStringLiteral("0"));
    // The first row of the lower pane, counted from 0: 1 is row 2, just under the headings.
    writeConfigItem(xml, QStringLiteral("PositionBottom"), intType, QStringLiteral("1"));
    xml.writeEndElement();
    xml.writeEndElement();
    // Belongs to the view, so it comes after the sheet's entry and the Tables map have been ended.
    writeConfigItem(xml, QStringLiteral("ActiveTable"), QStringLiteral("string"), QuotationSheet::sheetName());
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Lists the package's parts with their types. A part added in writeOds has to be listed here too;
// mimetype and the manifest itself are not.
QByteArray manifestXml()
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.writeStartDocument();
    xml.writeNamespace(kManifest, QStringLiteral("manifest"));
    xml.writeStartElement(kManifest, QStringLiteral("manifest"));
    xml.writeAttribute(kManifest, QStringLiteral("version"), kVersion);
    // The entry "/" stands for the package as a whole and is the one that also gets the version.
    const auto entry = [&](const QString& path, const QString& type) {
        xml.writeEmptyElement(kManifest, QStringLiteral("file-entry"));
        xml.writeAttribute(kManifest, QStringLiteral("full-path"), path);
        if (path == QLatin1String("/"))
            xml.writeAttribute(kManifest, QStringLiteral("version"), kVersion);
        xml.writeAttribute(kManifest, QStringLiteral("media-type"), type);
    };
    entry(QStringLiteral("/"), kMimeType);
    for (const char* part : {"content.xml", "styles.xml", "meta.xml", "settings.xml"})
        entry(QString::fromLatin1(part), QStringLiteral("text/xml"));
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

} // namespace

// Each part is built when the && chain reaches it, so the first failure skips the rest. The caller
// must pass a string for `error`, which is filled only in that case.
std::optional<QByteArray> writeOds(const ExportSheet& sheet, QString* error)
{
    ZipWriter zip;
    // Programs tell the format by this first entry, stored so that its text sits at a fixed offset.
    zip.addStored(QStringLiteral("mimetype"), kMimeType.toLatin1());
    // The rows' part is most of the time spent: packed fast rather than small.
    const bool ok = zip.addDeflated(QStringLiteral("content.xml"), contentXml(sheet), Z_BEST_SPEED) &&
                    zip.addDeflated(QStringLiteral("styles.xml"), stylesXml()) &&
                    zip.addDeflated(QStringLiteral("meta.xml"), metaXml(sheet)) &&
                    zip.addDeflated(QStringLiteral("settings.xml"), settingsXml()) &&
                    zip.addDeflated(QStringLiteral("META-INF/manifest.xml"), manifestXml());
    if (!ok) {
        *error = QStringLiteral("não foi possível compactar a planilha ods (memória insuficiente)");
        return std::nullopt;
    }
    return zip.finish();
}
