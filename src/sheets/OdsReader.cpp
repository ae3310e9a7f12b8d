/*
 * Turns the bytes of an ods file into a SheetDocument, or into a text saying why the file is
 * refused. The zip's declared type is checked first, then content.xml becomes the sheets, and
 * meta.xml adds the properties when it is there. Parsing goes down by element, from table to row
 * to cell to paragraph, on one SheetXml cursor that each step leaves at the end of its element.
 * The cell budget, the next row number and the first parsing error live in the reader object,
 * which serves a single file.
 */
#include "sheets/CellBudget.h"
#include "sheets/SheetFormats.h"
#include "sheets/SheetXml.h"
#include "sheets/ZipArchive.h"

#include <cmath>

namespace {

// Elements and attributes are matched by namespace URI, since a file may bind whatever prefixes it
// likes to these.
const QString kOffice = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QString kTable = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QString kText = QStringLiteral("urn:oasis:names:tc:opendocument:xmlns:text:1.0");
const QString kCalcExtension = QStringLiteral("urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0");

bool isElement(const SheetXml& xml, const QString& ns, QLatin1String name)
{
    return xml.namespaceUri() == ns && xml.name() == name;
}

// A repeat count as written; anything unreadable or below one counts once.
qint64 repeatCount(const QXmlStreamAttributes& attributes, QLatin1String name)
{
    // A missing attribute reads as an empty text, which does not parse, so a plain cell or row
    // counts once. The count has no upper bound here: callers must cap it before adding or
    // multiplying.
    bool ok = false;
    const qint64 count = attributes.value(kTable, name).toLongLong(&ok);
    return ok && count > 0 ? count : 1;
}

class OdsReader
{
public:
    SheetReadResult read(const QByteArray& bytes);

private:
    // Keeps the first error and returns false, so that a caller can record a failure and leave in
    // one statement.
    bool fail(const QString& error)
    {
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }
    bool readContent(const QByteArray& data, SheetDocument& document);
    bool readRow(SheetXml& xml, SheetTable& table);
    std::optional<SheetCell> readCell(SheetXml& xml);
    std::optional<QString> readParagraph(SheetXml& xml, qsizetype cellChars);
    bool readMeta(const QByteArray& data, SheetDocument& document);

    CellBudget m_budget;
    // Number, from 1, of the next row in the current sheet; skipped empty rows advance it too.
    qint64 m_nextRow = 1;
    QString m_error;
};

// A paragraph's text under the document format's white-space rule: runs of blanks, tabs and line
// feeds in the XML are one space and are dropped at the start; the spaces, tabs and line breaks
// the text really holds come as <text:s text:c="n"/>, <text:tab/> and <text:line-break/>.
std::optional<QString> OdsReader::readParagraph(SheetXml& xml, qsizetype cellChars)
{
    // The paragraph ends at the end tag that brings the depth below this one; the end tags of
    // nested spans do not.
    const int depth = xml.depth();
    QString text;
    // Starting as if after a blank drops leading white space. The flag outlives each text event,
    // so a run split by a span still gives one space: "a " followed by " b" becomes "a b".
    bool afterBlank = true;
    while (xml.next()) {
        if (xml.isEnd() && xml.depth() < depth)
            return text;
        if (xml.isText()) {
            for (const QChar c : xml.text()) {
                const bool blank = c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
                if (blank && afterBlank)
                    continue;
                text += blank ? QChar(u' ') : c;
                afterBlank = blank;
            }
            continue;
        }
        if (!xml.isStart())
            continue;
        // Tested before each element is handled, because a short text:s can add up to 32,767
        // spaces; cellChars brings in the cell's earlier paragraphs.
        if (cellChars + text.size() > SheetLimits::kMaxCellTextBytes) {
            fail(QStringLiteral("uma célula da planilha passa de 1 MB de texto"));
            return std::nullopt;
        }
        if (isElement(xml, kText, QLatin1String("s"))) {
            bool ok = false;
            const int count = xml.attributes().value(kText, QLatin1String("c")).toInt(&ok);
            // A cell holds at most a few thousand characters; a larger count is a broken file.
            text += QString(ok ? std::clamp(count, 1, 32767) : 1, u' ');
            afterBlank = false;
        } else if (isElement(xml, kText, QLatin1String("tab"))) {
            text += u'\t';
            afterBlank = false;
        } else if (isElement(xml, kText, QLatin1String("line-break"))) {
            text += u'\n';
            afterBlank = false;
        } else if (isElement(xml, kOffice, QLatin1String("annotation")) ||
                   isElement(xml, kText, QLatin1String("note"))) {
            if (!xml.skipElement())
                break;
        }
        // Any other element (text:span, text:a, ...) only wraps text: its text is read on.
    }
    fail(xml.error());
    return std::nullopt;
}

std::optional<SheetCell> OdsReader::readCell(SheetXml& xml)
{
    // Taken before the loop, since after xml.next() the cursor is on another element. The type
    // view below also reads from it.
    const QXmlStreamAttributes attributes = xml.attributes();
    const QStringView type = attributes.value(kOffice, QLatin1String("value-type"));
    QStringList paragraphs;
    const int depth = xml.depth();
    while (xml.next()) {
        if (xml.isEnd() && xml.depth() < depth)
            break;
        if (!xml.isStart())
            continue;
        if (isElement(xml, kText, QLatin1String("p")) || isElement(xml, kText, QLatin1String("h"))) {
            // Starts at the number of paragraphs, for the line feeds that join them: after "ab"
            // and "cde" the count is 2 + 2 + 3 = 7.
            qsizetype cellChars = paragraphs.size();
            for (const QString& paragraph : std::as_const(paragraphs))
                cellChars += paragraph.size();
            const auto paragraph = readParagraph(xml, cellChars);
            if (!paragraph)
                return std::nullopt;
            paragraphs.append(*paragraph);
        } else if (!xml.skipElement()) {
            // Comments, drawings and anything else a cell may carry besides its text.
            break;
        }
    }
    if (!xml.error().isEmpty())
        return fail(xml.error()), std::nullopt;

    SheetCell cell;
    // LibreOffice stores a formula's error (#DIV/0!) as the number 0 and says so only in its own
    // attribute: the error's text is what the sheet shows, not a zero price.
    const bool error = attributes.value(kCalcExtension, QLatin1String("value-type")) == QLatin1String("error");
    // A percentage is stored as its fraction, so 15% arrives as 0.15 and is kept that way.
    const bool numeric =
        type == QLatin1String("float") || type == QLatin1String("percentage") || type == QLatin1String("currency");
    if (numeric && !error) {
        bool ok = false;
        cell.number = attributes.value(kOffice, QLatin1String("value")).toDouble(&ok);
        if (ok && std::isfinite(cell.number)) {
            cell.kind = SheetCell::Kind::Number;
            return cell;
        }
    } else if (type == QLatin1String("boolean") && !error) {
        cell.kind = SheetCell::Kind::Boolean;
        cell.number = attributes.value(kOffice, QLatin1String("boolean-value")) == QLatin1String("true") ? 1 : 0;
        return cell;
    }
    // Strings (a string-value attribute holds the text whole), dates, times, errors, and numbers
    // without a readable value: the text the cell shows.
    cell.text = type == QLatin1String("string") && attributes.hasAttribute(kOffice, QLatin1String("string-value"))
                    ? attributes.value(kOffice, QLatin1String("string-value")).toString()
                    : paragraphs.join(u'\n');
    // The kind is set only for real text, so a cell holding just a style or an empty paragraph
    // counts as a blank in readRow.
    if (!cell.text.isEmpty())
        cell.kind = SheetCell::Kind::Text;
    return cell;
}

// Builds the row once, then appends it as often as it is repeated. Cells are charged to the budget
// before they are expanded, so a tiny element with a huge repeat is refused without allocating
// them.
bool OdsReader::readRow(SheetXml& xml, SheetTable& table)
{
    const qint64 rowRepeat = repeatCount(xml.attributes(), QLatin1String("number-rows-repeated"));
    SheetRow row;
    // Empty cells are only counted: LibreOffice ends every row with one empty cell repeated to the
    // last column, which is never expanded; they are filled in only when a cell with content follows.
    qint64 pendingEmpty = 0;
    const int depth = xml.depth();
    while (xml.next()) {
        if (xml.isEnd() && xml.depth() < depth)
            break;
        if (!xml.isStart())
            continue;
        if (!isElement(xml, kTable, QLatin1String("table-cell")) &&
            !isElement(xml, kTable, QLatin1String("covered-table-cell"))) {
            if (!xml.skipElement())
                break;
            continue;
        }
        const qint64 columnRepeat = repeatCount(xml.attributes(), QLatin1String("number-columns-repeated"));
        const auto cell = readCell(xml);
        if (!cell)
            return false;
        if (cell->kind == SheetCell::Kind::Empty) {
            // Each count is cut to one past the limit before adding, so the sum cannot overflow
            // yet still reads as too far. With 16,384 columns, a blank repeated a million times
            // gives 16,385: ignored at the end of a row, refused once content follows.
            pendingEmpty = std::min(pendingEmpty + std::min(columnRepeat, SheetLimits::kMaxColumns + 1),
                                    SheetLimits::kMaxColumns + 1);
            continue;
        }
        const qint64 first = row.cells.size() + pendingEmpty;
        // The repeat is tested alone first, which keeps the sum small. With first = 2 and a repeat
        // of 3 the cells take columns 3 to 5, so the sum is the last column used.
        if (columnRepeat > SheetLimits::kMaxColumns || first + columnRepeat > SheetLimits::kMaxColumns)
            return fail(QStringLiteral("a planilha passa da coluna 16.384"));
        if (!m_budget.take(pendingEmpty + columnRepeat))
            return fail(CellBudget::exceeded());
        row.cells.resize(first);
        for (qint64 i = 0; i < columnRepeat; ++i)
            row.cells.append(*cell);
        pendingEmpty = 0;
    }
    if (!xml.error().isEmpty())
        return fail(xml.error());

    // A row without content is not stored, but its number is used up, so later rows keep their
    // position in the sheet.
    if (row.cells.isEmpty()) {
        // Skipped without expanding: the empty rest of a sheet is one row repeated a million times.
        m_nextRow = std::min(m_nextRow + std::min(rowRepeat, SheetLimits::kMaxRows + 1), SheetLimits::kMaxRows + 1);
        return true;
    }
    // The last copy's number must fit: from row 5, a repeat of 3 fills rows 5 to 7, and 5 + 3 - 1
    // is 7.
    if (rowRepeat > SheetLimits::kMaxRows || m_nextRow + rowRepeat - 1 > SheetLimits::kMaxRows)
        return fail(QStringLiteral("a planilha passa da linha 16.777.216"));
    // The first copy was paid for in the loop above. Both factors are already within the column
    // and row limits, so the product fits in 64 bits.
    if (!m_budget.take(row.cells.size() * (rowRepeat - 1)))
        return fail(CellBudget::exceeded());
    for (qint64 i = 0; i < rowRepeat; ++i) {
        row.number = int(m_nextRow++);
        table.rows.append(row);
    }
    return true;
}

// Appends one sheet per table. The inner loop goes down into whatever it does not skip, so rows
// inside header rows or groups are met in document order.
bool OdsReader::readContent(const QByteArray& data, SheetDocument& document)
{
    SheetXml xml(data, QStringLiteral("content.xml"));
    while (xml.next()) {
        if (!xml.isStart() || !isElement(xml, kTable, QLatin1String("table")))
            continue;
        if (document.sheets.size() >= SheetLimits::kMaxSheets)
            return fail(CellBudget::tooManySheets());
        SheetTable table;
        table.name = xml.attributes().value(kTable, QLatin1String("name")).toString();
        m_nextRow = 1;
        const int depth = xml.depth();
        while (xml.next()) {
            if (xml.isEnd() && xml.depth() < depth)
                break;
            if (!xml.isStart())
                continue;
            if (isElement(xml, kTable, QLatin1String("table-row"))) {
                if (!readRow(xml, table))
                    return false;
            } else if (isElement(xml, kTable, QLatin1String("table")) ||
                       isElement(xml, kOffice, QLatin1String("forms")) ||
                       isElement(xml, kTable, QLatin1String("shapes"))) {
                // Rows of a table nested in one of these would otherwise be numbered among this
                // sheet's own.
                if (!xml.skipElement())
                    break;
            }
            // Header rows, row groups and columns only wrap rows or hold styles.
        }
        if (!xml.error().isEmpty())
            return fail(xml.error());
        document.sheets.append(std::move(table));
    }
    return xml.error().isEmpty() || fail(xml.error());
}

bool OdsReader::readMeta(const QByteArray& data, SheetDocument& document)
{
    SheetXml xml(data, QStringLiteral("meta.xml"));
    readDocumentProperties(xml, document);
    return xml.error().isEmpty() || fail(xml.error());
}

SheetReadResult OdsReader::read(const QByteArray& bytes)
{
    ZipReader zip;
    if (!zip.open(bytes))
        return {std::nullopt, zip.error()};
    const QString contentPart = QStringLiteral("content.xml");
    const QString mimetypePart = QStringLiteral("mimetype");
    // The mimetype entry decides when it is there; without it, having a content.xml is enough to
    // go on.
    if (zip.contains(mimetypePart)) {
        const auto mimetype = zip.read(mimetypePart);
        if (!mimetype)
            return {std::nullopt, zip.error()};
        if (mimetype->trimmed() != "application/vnd.oasis.opendocument.spreadsheet")
            return {std::nullopt, QStringLiteral("o arquivo não é uma planilha ods")};
    } else if (!zip.contains(contentPart)) {
        return {std::nullopt, QStringLiteral("o arquivo não é uma planilha ods")};
    }
    const auto content = zip.read(contentPart);
    if (!content)
        return {std::nullopt, zip.error()};
    SheetDocument document;
    if (!readContent(*content, document))
        return {std::nullopt, m_error};
    if (document.sheets.isEmpty())
        return {std::nullopt, QStringLiteral("a planilha não tem nenhuma folha")};
    const QString metaPart = QStringLiteral("meta.xml");
    if (zip.contains(metaPart)) {
        const auto meta = zip.read(metaPart);
        if (!meta)
            return {std::nullopt, zip.error()};
        if (!readMeta(*meta, document))
            return {std::nullopt, m_error};
    }
    return {std::move(document), QString()};
}

} // namespace

SheetReadResult readOds(const QByteArray& bytes)
{
    return OdsReader().read(bytes);
}
