#include "sheets/SheetFormats.h"

#include "common/AnsiText.h"
#include "sheets/CellBudget.h"
#include "sheets/QuotationSheet.h"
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
    const qsizetype scanEnd = std::min<qsizetype>(bytes.size(), start + 4 * SheetLimits::kMaxCellTextBytes);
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

// A field as found in the bytes: an unquoted one where it is in the file, a quoted one, copied
// out without its quotes, in the pool of quoted fields. Plain values in flat lists: a file of two
// million tiny cells must be refused as quickly as it is read.
struct ByteField
{
    qsizetype start = 0;
    qsizetype size = 0;
    bool quoted = false;
};

struct ByteRow
{
    qint64 number = 0;
    qsizetype firstField = 0;
    qsizetype fieldCount = 0;
};

QString cellTooLong(qint64 line)
{
    return QStringLiteral("a linha %1 da planilha tem uma célula de mais de 1 MB").arg(line);
}

bool isLineEnd(char c)
{
    return c == '\r' || c == '\n';
}

// The file's records, their fields still bytes.
struct CsvRecords
{
    QList<ByteField> fields;
    QByteArray quotedPool;
    QList<ByteRow> rows;
};

// Splits the bytes from `begin` on into rows of fields. The separators, quotes and line ends are
// ASCII in both encodings the file may be in, and the encoding is only known once every field has
// been seen. Returns why the file is refused, or an empty text.
QString splitRecords(const QByteArray& bytes, qsizetype begin, CsvRecords& records)
{
    const char separator = detectSeparator(bytes, begin);
    const char* const data = bytes.constData();
    const qsizetype end = bytes.size();
    CellBudget budget;

    QList<ByteField>& fields = records.fields;
    QByteArray& quotedPool = records.quotedPool;
    QList<ByteRow>& rows = records.rows;
    qint64 line = 1; // the record's number, as the spreadsheet programs count them
    ByteRow row{line, 0, 0};
    const auto closeRow = [&] {
        // Trailing empty cells are left out, and so is a row left with none.
        while (row.fieldCount > 0 && fields.at(row.firstField + row.fieldCount - 1).size == 0)
            --row.fieldCount;
        fields.resize(row.firstField + row.fieldCount);
        if (row.fieldCount > 0)
            rows.append(row);
    };
    qsizetype p = begin;
    while (p < end) {
        ByteField field;
        if (data[p] == '"') {
            // Quoted: up to the next lone quote; two quotes are one. Whatever follows the closing
            // quote up to the separator is kept as it stands, as the spreadsheet programs do.
            field.quoted = true;
            field.start = quotedPool.size();
            ++p;
            while (p < end) {
                const char c = data[p++];
                if (c == '"') {
                    if (p < end && data[p] == '"') {
                        quotedPool.append('"');
                        ++p;
                        continue;
                    }
                    while (p < end && data[p] != separator && !isLineEnd(data[p]) &&
                           quotedPool.size() - field.start <= SheetLimits::kMaxCellTextBytes)
                        quotedPool.append(data[p++]);
                    break;
                }
                quotedPool.append(c);
                if (quotedPool.size() - field.start > SheetLimits::kMaxCellTextBytes)
                    break;
            }
            field.size = quotedPool.size() - field.start;
        } else {
            field.start = p;
            const qsizetype stop = std::min(end, p + SheetLimits::kMaxCellTextBytes + 1);
            while (p < stop && data[p] != separator && !isLineEnd(data[p]))
                ++p;
            field.size = p - field.start;
        }
        if (field.size > SheetLimits::kMaxCellTextBytes)
            return cellTooLong(row.number);
        if (row.fieldCount >= SheetLimits::kMaxColumns)
            return QStringLiteral("a planilha passa da coluna 16.384");
        if (!budget.take(1))
            return CellBudget::exceeded();
        fields.append(field);
        ++row.fieldCount;

        if (p < end && data[p] == separator) {
            ++p;
            continue;
        }
        // The end of a record: a line end or the end of the file.
        if (p < end) {
            if (data[p] == '\r' && p + 1 < end && data[p + 1] == '\n')
                ++p;
            ++p;
        }
        closeRow();
        if (++line > SheetLimits::kMaxRows && p < end)
            return QStringLiteral("a planilha passa da linha 16.777.216");
        row = ByteRow{line, fields.size(), 0};
    }
    // A separator just before the end leaves a row open, its last field empty.
    closeRow();
    return QString();
}

// The records' fields as text: UTF-8 when every field is valid UTF-8 (or the file says so with its
// byte order mark); otherwise the file came from a Windows program in its ANSI code page.
SheetTable decodeRecords(const QByteArray& bytes, const CsvRecords& records, bool bom)
{
    const char* const data = bytes.constData();
    const auto fieldBytes = [&](const ByteField& field) {
        return QByteArrayView((field.quoted ? records.quotedPool.constData() : data) + field.start, field.size);
    };
    SheetTable table;
    table.name = QStringLiteral("Planilha");
    table.rows.reserve(records.rows.size());
    // Each field is decoded apart: only the byte order mark at the start of the file is dropped,
    // never one that starts a field.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    for (const ByteRow& byteRow : std::as_const(records.rows)) {
        SheetRow sheetRow;
        sheetRow.number = int(byteRow.number);
        sheetRow.cells.resize(byteRow.fieldCount);
        for (qsizetype f = 0; f < byteRow.fieldCount; ++f) {
            const ByteField& field = records.fields.at(byteRow.firstField + f);
            if (field.size > 0) {
                sheetRow.cells[f].kind = SheetCell::Kind::Text;
                sheetRow.cells[f].text = utf8(fieldBytes(field));
            }
        }
        table.rows.append(std::move(sheetRow));
    }
    if (utf8.hasError() && !bom) {
        for (qsizetype r = 0; r < records.rows.size(); ++r) {
            QList<SheetCell>& cells = table.rows[r].cells;
            for (qsizetype f = 0; f < cells.size(); ++f) {
                if (cells[f].kind == SheetCell::Kind::Text)
                    cells[f].text = fromAnsi(fieldBytes(records.fields.at(records.rows.at(r).firstField + f)));
            }
        }
    }
    return table;
}

} // namespace

SheetReadResult readCsv(const QByteArray& bytes)
{
    // Text in UTF-8 or Windows-1252 never holds a zero byte; a zip, a picture or UTF-16 text does.
    if (bytes.contains('\0'))
        return {std::nullopt, QStringLiteral("o arquivo não é uma planilha csv")};
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    CsvRecords records;
    const QString refused = splitRecords(bytes, bom ? 3 : 0, records);
    if (!refused.isEmpty())
        return {std::nullopt, refused};
    SheetDocument document;
    document.sheets.append(decodeRecords(bytes, records, bom));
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
    // The title row carries the process for the other-bid question, as the properties of an xlsx
    // or ods do; it is padded to the columns so the separator still shows on the first line.
    const QStringList headings = QuotationSheet::headings();
    QStringList titleRow(headings.size());
    titleRow.front() = QuotationSheet::title(sheet.processo);
    appendRecord(out, titleRow);
    appendRecord(out, headings);
    for (const ExportRow& row : sheet.rows) {
        appendRecord(out, {QString::number(row.codigo), QuotationSheet::cellText(row.nome),
                           QuotationSheet::cellText(row.unidade), shortestText(row.quant),
                           row.valor == 0 ? QString() : decimalText(row.valor, 4), QuotationSheet::cellText(row.marca),
                           decimalText(row.total, 2), QuotationSheet::cellText(row.descricao)});
    }
    if (!sheet.rows.isEmpty()) {
        QStringList total(headings.size());
        total.front() = QuotationSheet::totalLabel();
        total[QuotationSheet::kTotalColumn] = decimalText(QuotationSheet::totalOfRows(sheet.rows), 2);
        appendRecord(out, total);
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}
