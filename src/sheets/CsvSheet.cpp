#include "sheets/SheetFormats.h"

#include "common/AnsiText.h"
#include "sheets/CellBudget.h"
#include "sheets/SheetLimits.h"

#include <QLocale>
#include <QStringDecoder>
#include <QStringList>

#include <array>

namespace {

// The field separator of a file is read from its first line, the headings: of ";", "," and tab,
// the one found most often outside quotes. On a tie ";" wins over tab and tab over "," (a
// Brazilian sheet separates with ";" because "," is its decimal point); a first line without
// any of them is a single column, read with ";".
char detectSeparator(const QByteArray& bytes, qsizetype start)
{
    constexpr std::array<char, 3> candidates = {';', '\t', ','};
    std::array<qint64, 3> counts = {0, 0, 0};
    bool quoted = false;
    // Headings fit in far less; a first line of 100 MB is refused later, by its cells' size.
    const qsizetype scanEnd = std::min<qsizetype>(bytes.size(), start + 4 * SheetLimits::kMaxCsvCellBytes);
    for (qsizetype i = start; i < scanEnd; ++i) {
        const char c = bytes.at(i);
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            if (c == '\r' || c == '\n')
                break;
            for (size_t k = 0; k < candidates.size(); ++k)
                counts[k] += c == candidates[k];
        }
    }
    size_t best = 0;
    for (size_t k = 1; k < candidates.size(); ++k) {
        if (counts[k] > counts[best])
            best = k;
    }
    return candidates[best];
}

struct ByteRow
{
    qint64 number = 0;
    QList<QByteArray> fields;
};

QString lineTooLong(qint64 line)
{
    return QStringLiteral("a linha %1 da planilha tem uma célula de mais de 1 MB").arg(line);
}

} // namespace

SheetReadResult readCsv(const QByteArray& bytes)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const qsizetype start = bom ? 3 : 0;
    const char separator = detectSeparator(bytes, start);
    CellBudget budget;

    // Split into rows of byte fields first: the separators, quotes and line ends are ASCII in both
    // encodings the file may be in, and the encoding is only known once every field has been seen.
    QList<ByteRow> rows;
    ByteRow row;
    QByteArray field;
    qint64 line = 1;
    bool quoted = false;    // inside a quoted field
    bool fieldOpen = false; // something of the current row was read
    const char* p = bytes.constData() + start;
    const char* const end = bytes.constData() + bytes.size();
    auto endField = [&]() -> bool {
        row.fields.append(field);
        field.clear();
        return budget.take(1);
    };
    auto endRow = [&]() -> bool {
        if (!endField())
            return false;
        while (!row.fields.isEmpty() && row.fields.last().isEmpty())
            row.fields.removeLast();
        if (!row.fields.isEmpty())
            rows.append(std::move(row));
        row = ByteRow();
        fieldOpen = false;
        return true;
    };
    row.number = 1;
    while (p < end) {
        const char c = *p++;
        if (quoted) {
            if (c == '"') {
                if (p < end && *p == '"') {
                    field.append('"');
                    ++p;
                } else {
                    quoted = false;
                }
            } else {
                field.append(c);
            }
        } else if (c == '"' && field.isEmpty()) {
            quoted = true;
        } else if (c == separator) {
            if (!endField())
                return {std::nullopt, CellBudget::exceeded()};
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && p < end && *p == '\n')
                ++p;
            if (!endRow())
                return {std::nullopt, CellBudget::exceeded()};
            if (++line > SheetLimits::kMaxRows)
                return {std::nullopt, QStringLiteral("a planilha passa da linha 16.777.216")};
            row.number = line;
            continue;
        } else {
            // A quote inside an unquoted field, or after a closing quote, is kept as it stands.
            field.append(c);
        }
        fieldOpen = true;
        if (field.size() > SheetLimits::kMaxCsvCellBytes)
            return {std::nullopt, lineTooLong(row.number)};
    }
    if (fieldOpen && !endRow())
        return {std::nullopt, CellBudget::exceeded()};

    // UTF-8 when every field is valid UTF-8 (or the file says so with its byte order mark);
    // otherwise the file came from a Windows program in its ANSI code page.
    SheetTable table;
    table.name = QStringLiteral("Planilha");
    table.rows.reserve(rows.size());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    for (const ByteRow& byteRow : std::as_const(rows)) {
        SheetRow sheetRow;
        sheetRow.number = int(byteRow.number);
        sheetRow.cells.reserve(byteRow.fields.size());
        for (const QByteArray& bytesOfField : byteRow.fields) {
            SheetCell cell;
            if (!bytesOfField.isEmpty()) {
                cell.kind = SheetCell::Kind::Text;
                cell.text = utf8(bytesOfField);
            }
            sheetRow.cells.append(std::move(cell));
        }
        table.rows.append(std::move(sheetRow));
    }
    if (utf8.hasError() && !bom) {
        qsizetype r = 0;
        for (const ByteRow& byteRow : std::as_const(rows)) {
            QList<SheetCell>& cells = table.rows[r++].cells;
            for (qsizetype f = 0; f < byteRow.fields.size(); ++f) {
                if (cells[f].kind == SheetCell::Kind::Text)
                    cells[f].text = fromAnsi(byteRow.fields.at(f));
            }
        }
    }
    SheetDocument document;
    document.sheets.append(std::move(table));
    return {std::move(document), QString()};
}

namespace {

QString decimalText(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    text.replace(u'.', u',');
    return text;
}

// The shortest decimal text that reads back as the same number, without exponent or trailing zeros.
QString shortestText(double value)
{
    QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
    text.replace(u'.', u',');
    return text;
}

void appendField(QString& out, const QString& text)
{
    const bool quote = text.contains(u';') || text.contains(u'"') || text.contains(u'\r') || text.contains(u'\n');
    if (!quote) {
        out += text;
        return;
    }
    out += u'"';
    for (const QChar c : text) {
        if (c == u'"')
            out += u'"';
        out += c;
    }
    out += u'"';
}

void appendRecord(QString& out, const QStringList& fields)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            out += u';';
        appendField(out, fields.at(i));
    }
    out += QLatin1String("\r\n");
}

} // namespace

std::optional<QByteArray> writeCsv(const ExportSheet& sheet, QString* /*error*/)
{
    QString out;
    appendRecord(out, ExportLayout::headings());
    for (const ExportRow& row : sheet.rows) {
        appendRecord(out, {QString::number(row.codigo), ExportLayout::cellText(row.nome),
                           ExportLayout::cellText(row.unidade), shortestText(row.quant),
                           row.valor == 0 ? QString() : decimalText(row.valor, 4), ExportLayout::cellText(row.marca),
                           decimalText(row.total, 2), ExportLayout::cellText(row.descricao)});
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}
