/*
 * Reads an xlsx package held in memory into a document of sheets, rows and cells. The path starts
 * at the package's relationships, which name the workbook; the workbook lists the sheets by id,
 * and its own relationships turn each id into a part. Shared strings are loaded before the sheets,
 * since cells hold only indexes into them. Each part is unpacked from the zip and walked by a
 * SheetXml, and the first failure ends the read with a message and no document.
 */
#include "sheets/CellBudget.h"
#include "sheets/SheetFormats.h"
#include "sheets/SheetXml.h"
#include "sheets/ZipArchive.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <cmath>

namespace {

// One entry of a relationships part, kept in a hash under its Id. The type is a URI of which only
// the ending is compared, as strict and transitional files differ in what comes before it.
struct Relationship
{
    QString type;
    QString target; // a part name, resolved from the package's root
};

// The folder of a part ("xl/" for "xl/workbook.xml"), from which its relationships are resolved.
QString folderOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    // A part at the root gives the empty string, so its targets resolve from the root.
    return slash < 0 ? QString() : part.left(slash + 1);
}

// Joins a target to its folder and works out the dots: "xl/" with "../docProps/core.xml" gives
// "docProps/core.xml". A target that starts with a slash ignores the folder, and the slash itself
// goes: "/xl/styles.xml" gives "xl/styles.xml".
QString resolveTarget(const QString& folder, const QString& target)
{
    QStringList segments;
    const QString path = target.startsWith(QLatin1Char('/')) ? target : folder + target;
    for (const QString& segment : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A ".." above the root is dropped, so none is left in the result.
        if (segment == QLatin1String(".."))
            segments.isEmpty() ? void() : segments.removeLast();
        else if (segment != QLatin1String("."))
            segments.append(segment);
    }
    return segments.join(QLatin1Char('/'));
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". For a part at the root lastIndexOf() gives
// -1, and the + 1 turns that into an empty folder and the whole name.
QString relationshipsPartOf(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return part.left(slash + 1) + QStringLiteral("_rels/") + part.mid(slash + 1) + QStringLiteral(".rels");
}

// "C12" → column 2 (from 0); -1 when the reference holds no column letters. Columns past the
// limit give kMaxColumns, which the caller refuses.
qint64 columnOfReference(QStringView reference)
{
    qint64 column = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        const char16_t c = reference[i].toUpper().unicode();
        if (c < u'A' || c > u'Z')
            break;
        // Letters are digits of base 26 that run from 1 to 26: "AA" is 1, then 1 * 26 + 1 = 27, so
        // column 26 from 0. The cap at each letter keeps a very long run of them from overflowing.
        column = std::min<qint64>(column * 26 + (c - u'A' + 1), SheetLimits::kMaxColumns + 1);
    }
    return i == 0 ? -1 : column - 1;
}

// Excel writes the characters XML cannot carry (most controls) as "_xHHHH_", and a literal
// "_x" that would read as such an escape as "_x005F_x".
QString unescapeText(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An escape takes seven characters: "_x0041_" becomes "A". The length is tested before the
        // later at() calls, which would otherwise run past the end of the text.
        if (text.at(i) == u'_' && i + 6 < text.size() && text.at(i + 1) == u'x' && text.at(i + 6) == u'_') {
            bool ok = false;
            const ushort code = QStringView(text).mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                // Stepping over the whole escape keeps its closing underscore from opening
                // another: "_x005F_x0041_" gives "_" and then "x0041_" as it stands, the literal
                // "_x0041_".
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// Holds the state of reading one file and serves for a single read(): the shared strings and the
// first error stay in it afterwards. Its bool methods return false on a failure, with the reason
// in m_error.
class XlsxReader
{
public:
    SheetReadResult read(const QByteArray& bytes);

private:
    bool fail(const QString& error)
    {
        // Methods up the chain call fail() again with their own text, which may be empty; the
        // first reason, the one nearest the fault, is kept.
        if (m_error.isEmpty())
            m_error = error;
        return false;
    }
    std::optional<QByteArray> part(const QString& name);
    bool readRelationships(const QString& part, QHash<QString, Relationship>& out);
    bool readWorkbook(const QString& part, QList<std::pair<QString, QString>>& sheets);
    bool readSharedStrings(const QString& part);
    bool readProperties(const QString& part, SheetDocument& document);
    bool readWorksheet(const QString& part, SheetTable& table);
    std::optional<QString> readStringItem(SheetXml& xml);

    ZipReader m_zip;
    // One budget for the whole file: the cells of each sheet are placed against it.
    CellBudget m_budget;
    // In file order, since a cell points at its text by position.
    QStringList m_sharedStrings;
    QString m_error;
};

std::optional<QByteArray> XlsxReader::part(const QString& name)
{
    auto data = m_zip.read(name);
    if (!data)
        fail(m_zip.error());
    return data;
}

bool XlsxReader::readRelationships(const QString& partName, QHash<QString, Relationship>& out)
{
    // A part without relationships has no such part beside it, which is no error: `out` stays
    // empty, and the caller falls back on a usual name or finds an id missing.
    if (!m_zip.contains(partName))
        return true;
    const auto data = part(partName);
    if (!data)
        return false;
    // Targets are relative to the part the relationships belong to, which sits above "_rels/".
    QString folder = folderOf(partName);
    // From "xl/_rels/workbook.xml.rels" the folder is "xl/_rels/", and without its last six
    // characters "xl/", where the workbook sits. From "_rels/.rels" nothing is left, which is the
    // root.
    if (folder.endsWith(QLatin1String("_rels/")))
        folder.chop(6);
    SheetXml xml(*data, partName);
    while (xml.next()) {
        if (xml.isStart() && xml.name() == QLatin1String("Relationship")) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // An external target, such as a hyperlink's address, has no part in the zip to read.
            if (attributes.value(QLatin1String("TargetMode")) == QLatin1String("External"))
                continue;
            // Each relationship names a part of the zip; more of them than parts is a forged file.
            if (out.size() >= SheetLimits::kMaxZipEntries)
                return fail(QStringLiteral("a planilha está danificada: %1 tem relações demais").arg(partName));
            out.insert(attributes.value(QLatin1String("Id")).toString(),
                       {attributes.value(QLatin1String("Type")).toString(),
                        resolveTarget(folder, attributes.value(QLatin1String("Target")).toString())});
        }
    }
    // next() gives false both at the end and on an error; only the stored error tells them apart.
    return xml.error().isEmpty() || fail(xml.error());
}

// Collects the name and relationship id of each sheet in the workbook's order, which becomes the
// document's. Nothing is resolved here: read() looks the ids up.
bool XlsxReader::readWorkbook(const QString& partName, QList<std::pair<QString, QString>>& sheets)
{
    const auto data = part(partName);
    if (!data)
        return false;
    SheetXml xml(*data, partName);
    while (xml.next()) {
        if (!xml.isStart() || xml.name() != QLatin1String("sheet"))
            continue;
        // Counted before any sheet's part is opened, chart sheets included.
        if (sheets.size() >= SheetLimits::kMaxSheets)
            return fail(CellBudget::tooManySheets());
        QString name;
        QString id;
        // The id's namespace differs between transitional and strict files; only its name is fixed.
        for (const QXmlStreamAttribute& attribute : xml.attributes()) {
            if (attribute.name() == QLatin1String("name") && attribute.namespaceUri().isEmpty())
                name = attribute.value().toString();
            else if (attribute.name() == QLatin1String("id") && !attribute.namespaceUri().isEmpty())
                id = attribute.value().toString();
        }
        sheets.append({name, id});
    }
    return xml.error().isEmpty() || fail(xml.error());
}

// The text of a shared or inline string: plain (<t>) or rich text runs (<r><t>), leaving out the
// phonetic guides (<rPh>) that only East Asian text carries.
std::optional<QString> XlsxReader::readStringItem(SheetXml& xml)
{
    // Called on the start of the string's element, whose own depth marks where to stop.
    const int depth = xml.depth();
    QString text;
    while (xml.next()) {
        if (xml.isEnd() && xml.depth() < depth)
            return unescapeText(text);
        if (!xml.isStart())
            continue;
        if (xml.name() == QLatin1String("rPh")) {
            // Skipped whole, for it holds a "t" of its own that would otherwise join the text.
            if (!xml.skipElement())
                break;
        } else if (xml.name() == QLatin1String("t")) {
            const auto t = xml.elementText();
            if (!t)
                break;
            text += *t;
        }
    }
    // Only a failed next() leads here, as the string's own end returns above.
    fail(xml.error());
    return std::nullopt;
}

bool XlsxReader::readSharedStrings(const QString& partName)
{
    const auto data = part(partName);
    if (!data)
        return false;
    SheetXml xml(*data, partName);
    while (xml.next()) {
        if (xml.isStart() && xml.name() == QLatin1String("si")) {
            // More strings than cells can be held serve nothing and cost memory.
            if (m_sharedStrings.size() >= SheetLimits::kMaxCells)
                return fail(CellBudget::exceeded());
            const auto text = readStringItem(xml);
            if (!text)
                return false;
            // Appended even when empty: leaving one out would shift every later index.
            m_sharedStrings.append(*text);
        }
    }
    return xml.error().isEmpty() || fail(xml.error());
}

bool XlsxReader::readProperties(const QString& partName, SheetDocument& document)
{
    const auto data = part(partName);
    if (!data)
        return false;
    SheetXml xml(*data, partName);
    // Returns nothing, so a malformed part shows only in the reader's error.
    readDocumentProperties(xml, document);
    return xml.error().isEmpty() || fail(xml.error());
}

// Goes through the sheet as a flat run of start elements: a "row" opens a new row, and a "c" adds
// a cell to it after consuming everything up to its own end. The row in hand reaches the table
// when the next one starts or the sheet ends.
bool XlsxReader::readWorksheet(const QString& partName, SheetTable& table)
{
    const auto data = part(partName);
    if (!data)
        return false;
    SheetXml xml(*data, partName);
    SheetRow row;
    qint64 rowNumber = 0;
    // Rows without content are left out; a row's number tells where it stood. The fresh SheetRow
    // is needed because the old one may have been moved from.
    auto flushRow = [&] {
        if (!row.cells.isEmpty())
            table.rows.append(std::move(row));
        row = SheetRow();
    };
    while (xml.next()) {
        if (!xml.isStart())
            continue;
        if (xml.name() == QLatin1String("row")) {
            flushRow();
            bool ok = false;
            const qint64 number = xml.attributes().value(QLatin1String("r")).toLongLong(&ok);
            // The row's number is optional: without it the row follows the last one, so 8 comes
            // after 7.
            rowNumber = ok ? number : rowNumber + 1;
            if (rowNumber < 1 || rowNumber > SheetLimits::kMaxRows)
                return fail(QStringLiteral("a planilha tem uma linha fora dos limites (%1)").arg(partName));
            row.number = int(rowNumber);
            continue;
        }
        // Rows count from 1, so 0 means that no row has started and the cell has none to go in.
        if (xml.name() != QLatin1String("c") || row.number == 0)
            continue;

        // Held by value: `type` below is a view into these attributes, still needed after the
        // reader has moved on through the cell.
        const QXmlStreamAttributes attributes = xml.attributes();
        const qint64 referenced = columnOfReference(attributes.value(QLatin1String("r")));
        const qint64 column = referenced >= 0 ? referenced : row.cells.size();
        if (column >= SheetLimits::kMaxColumns)
            return fail(QStringLiteral("a planilha passa da coluna 16.384"));
        const QStringView type = attributes.value(QLatin1String("t"));

        std::optional<QString> value;
        std::optional<QString> inlineText;
        const int depth = xml.depth();
        // Takes the cell's children up to its end. The value and the inline string are set aside,
        // for the type to choose from; others, such as the formula, are skipped whole.
        while (xml.next() && !(xml.isEnd() && xml.depth() < depth)) {
            if (!xml.isStart())
                continue;
            if (xml.name() == QLatin1String("v")) {
                value = xml.elementText();
                if (!value)
                    break;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = readStringItem(xml);
                if (!inlineText)
                    break;
            } else if (!xml.skipElement()) {
                break;
            }
        }
        // The loop above ends alike at the cell's end and on an error, so errors are caught here,
        // before a half-read cell is placed.
        if (!xml.error().isEmpty() || !m_error.isEmpty())
            return fail(xml.error());

        SheetCell cell;
        if (type == QLatin1String("inlineStr")) {
            if (inlineText) {
                cell.kind = SheetCell::Kind::Text;
                cell.text = *inlineText;
            }
        } else if (!value || value->isEmpty()) {
            // No cached value: a formula that no program has computed yet, or a formatted blank.
        } else if (type == QLatin1String("s")) {
            bool ok = false;
            // A position in the shared strings, from 0: with 3 strings, 2 is the last and 3 is
            // refused.
            const qint64 index = value->trimmed().toLongLong(&ok);
            if (!ok || index < 0 || index >= m_sharedStrings.size())
                return fail(
                    QStringLiteral("a planilha está danificada: um texto compartilhado não existe (%1)").arg(partName));
            cell.kind = SheetCell::Kind::Text;
            cell.text = m_sharedStrings.at(index);
        } else if (type == QLatin1String("b")) {
            cell.kind = SheetCell::Kind::Boolean;
            // Whatever is not "0" counts as true.
            cell.number = value->trimmed() == QLatin1String("0") ? 0 : 1;
        } else if (type.isEmpty() || type == QLatin1String("n")) {
            bool ok = false;
            cell.number = value->trimmed().toDouble(&ok);
            // "inf" and "nan" read as numbers here, and no sheet program writes them: text it is.
            ok = ok && std::isfinite(cell.number);
            cell.kind = ok ? SheetCell::Kind::Number : SheetCell::Kind::Text;
            if (!ok)
                cell.text = *value;
        } else {
            // "str" (a formula's text), "e" (an error such as #DIV/0!), "d" (an ISO date).
            cell.kind = SheetCell::Kind::Text;
            cell.text = *value;
        }
        // An empty text is treated as no cell at all: it is not placed, nor set against the
        // budget.
        if (cell.kind == SheetCell::Kind::Text && cell.text.isEmpty())
            cell.kind = SheetCell::Kind::Empty;
        if (cell.kind != SheetCell::Kind::Empty && !placeCell(row, column, std::move(cell), m_budget))
            return fail(CellBudget::exceeded());
    }
    if (!xml.error().isEmpty())
        return fail(xml.error());
    // The last row has no following one to push it into the table.
    flushRow();
    return true;
}

SheetReadResult XlsxReader::read(const QByteArray& bytes)
{
    if (!m_zip.open(bytes))
        return {std::nullopt, m_zip.error()};

    const QString officeDocumentType = QStringLiteral("/officeDocument");
    QHash<QString, Relationship> packageRelationships;
    if (!readRelationships(QStringLiteral("_rels/.rels"), packageRelationships))
        return {std::nullopt, m_error};
    QString workbookPart;
    QString corePart = QStringLiteral("docProps/core.xml");
    for (const Relationship& relationship : std::as_const(packageRelationships)) {
        if (relationship.type.endsWith(officeDocumentType))
            workbookPart = relationship.target;
        else if (relationship.type.endsWith(QLatin1String("/core-properties")))
            corePart = relationship.target;
    }
    // Relationships that name no workbook, or one the zip lacks, fall back on the usual place.
    if (workbookPart.isEmpty() || !m_zip.contains(workbookPart))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (!m_zip.contains(workbookPart))
        return {std::nullopt, QStringLiteral("o arquivo não é uma planilha xlsx")};

    QHash<QString, Relationship> workbookRelationships;
    if (!readRelationships(relationshipsPartOf(workbookPart), workbookRelationships))
        return {std::nullopt, m_error};
    QString sharedStringsPart;
    for (const Relationship& relationship : std::as_const(workbookRelationships)) {
        if (relationship.type.endsWith(QLatin1String("/sharedStrings")))
            sharedStringsPart = relationship.target;
    }
    if (sharedStringsPart.isEmpty() && m_zip.contains(QStringLiteral("xl/sharedStrings.xml")))
        sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");

    QList<std::pair<QString, QString>> sheets;
    if (!readWorkbook(workbookPart, sheets))
        return {std::nullopt, m_error};
    // A workbook may have no shared strings: its cells then hold numbers or inline text.
    if (!sharedStringsPart.isEmpty() && !readSharedStrings(sharedStringsPart))
        return {std::nullopt, m_error};

    SheetDocument document;
    // Every sheet has a part of its own: one listed twice is read once, so that a workbook naming
    // one small part a million times cannot make the reader parse it a million times.
    QSet<QString> partsRead;
    for (const auto& [name, id] : std::as_const(sheets)) {
        // An id without a relationship fails the read, where skipping it would lose a sheet
        // without a word.
        const auto relationship = workbookRelationships.constFind(id);
        if (relationship == workbookRelationships.constEnd())
            return {std::nullopt,
                    QStringLiteral("a planilha está incompleta: a folha \"%1\" não tem conteúdo").arg(name)};
        // Chart sheets and macro sheets hold no cells to read.
        if (!relationship->type.endsWith(QLatin1String("/worksheet")) ||
            partsRead.contains(relationship->target.toLower()))
            continue;
        // In lower case, as part names in a package are compared without regard to case.
        partsRead.insert(relationship->target.toLower());
        if (document.sheets.size() >= SheetLimits::kMaxSheets)
            return {std::nullopt, CellBudget::tooManySheets()};
        SheetTable table;
        table.name = name;
        if (!readWorksheet(relationship->target, table))
            return {std::nullopt, m_error};
        document.sheets.append(std::move(table));
    }
    // Also the case of a workbook that holds chart sheets alone.
    if (document.sheets.isEmpty())
        return {std::nullopt, QStringLiteral("a planilha não tem nenhuma folha")};
    // The properties may be missing, but a part that is there and malformed fails the whole read.
    if (m_zip.contains(corePart) && !readProperties(corePart, document))
        return {std::nullopt, m_error};
    return {std::move(document), QString()};
}

} // namespace

// Each call has a reader of its own, so no strings or errors carry over between files.
SheetReadResult readXlsx(const QByteArray& bytes)
{
    return XlsxReader().read(bytes);
}
