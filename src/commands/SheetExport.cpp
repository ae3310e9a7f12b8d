/*
 * Turns the loaded quotation into a sheet and saves it under a chosen name. exportSheetFor builds
 * the rows from the state in memory, reading each total back from its printed text so that the
 * file agrees with the price check. defaultExportFileName and exportTargetFor settle name and
 * format; writeExportFile then encodes the sheet and replaces the target through AtomicFileWriter,
 * turning a CommandError from the writer into one that names the path.
 */
#include "SheetExport.h"

#include "common/AtomicFileWriter.h"
#include "common/CommandError.h"
#include "common/Conversions.h"
#include "products/QuotationState.h"
#include "reports/ProductFields.h"

#include <QHash>

namespace {

// A printed number ("-1.234,56") read back. Up to 15 digits the digits are an exact integer and
// its division by a power of ten is rounded once, as the conversion of the decimal text is: the
// same double, without the text's copies. A longer or odd text takes the general way.
double readPrintedNumber(const QString& printed)
{
    static constexpr double kPowers[] = {1,   10,  100,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qint64 digits = 0;
    int count = 0;
    int decimals = -1;
    bool negative = false;
    for (qsizetype i = 0; i < printed.size(); ++i) {
        const char16_t c = printed.at(i).unicode();
        if (c >= u'0' && c <= u'9' && count < 15) {
            digits = digits * 10 + (c - u'0');
            ++count;
            if (decimals >= 0)
                ++decimals;
        } else if (c == u'.' && decimals < 0 && count > 0) {
            continue;
        } else if (c == u',' && decimals < 0 && count > 0) {
            decimals = 0;
        } else if (c == u'-' && i == 0) {
            negative = true;
        } else {
            // A sixteenth digit, a dot after the comma or an inner minus sign lands here; -1
            // forces the general way below.
            count = -1;
            break;
        }
    }
    // decimals is still 0 only when the comma came last. Empty text has count 0 and comes out as
    // 0.
    if (count <= 0 || decimals == 0) {
        QString text = printed;
        text.remove(QLatin1Char('.'));
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        return text.toDouble();
    }
    // For "-1.234,56" digits is 123456 and decimals 2: 123456 / 100 = 1234.56, then negated.
    const double value = double(digits) / kPowers[std::max(decimals, 0)];
    return negative ? -value : value;
}

// The total exactly as the price check prints it, read back as a number.
double printedLineTotal(const dad_prod& row)
{
    return readPrintedNumber(textoTotalLinha(row));
}

bool refusedInFileName(QChar c)
{
    return c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c);
}

} // namespace

ExportSheet exportSheetFor(const QuotationState& state)
{
    ExportSheet sheet;
    sheet.processo = retira_brancos(state.cabecalho.processo);
    sheet.comprador = retira_brancos(state.cabecalho.cidade);

    QHash<qint32, QString> descriptions;
    for (const dad_tipop line : state.mat_tipop) {
        QString text = line.descricao.toString();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        QString& joined = descriptions[line.codigo];
        // Null means no line yet for this code, while an empty first line is stored as non-null
        // "". So the lines "" and "abc" join as "\nabc" and the blank line is kept.
        if (!joined.isNull())
            joined += QLatin1Char('\n');
        else
            joined = QLatin1String("");
        joined += text;
    }

    // qt_prod is clamped to the table's real size, so a negative or too large count cannot index
    // outside mat_prod.
    const qsizetype count = qBound(qsizetype(0), qsizetype(state.qt_prod), state.mat_prod.size());
    sheet.rows.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const dad_prod& product = state.mat_prod.at(i);
        ExportRow row;
        row.codigo = product.codigo;
        row.nome = retira_brancos(product.nome.toString());
        row.unidade = retira_brancos(product.unidade.toString());
        row.quant = product.quant;
        row.valor = product.valor;
        row.marca = retira_brancos(product.marca.toString());
        row.total = printedLineTotal(product);
        // A product without description lines gets a null string; products sharing a code get the
        // same text.
        row.descricao = descriptions.value(product.codigo);
        sheet.rows.append(std::move(row));
    }
    return sheet;
}

QString defaultExportFileName(const QString& processo)
{
    QString name = processo.trimmed();
    for (QChar& c : name) {
        // Replaced one for one: "12/2024" gives "cotacao-12-2024.xlsx".
        if (refusedInFileName(c))
            c = QLatin1Char('-');
    }
    return name.isEmpty() ? QStringLiteral("cotacao.xlsx") : QStringLiteral("cotacao-%1.xlsx").arg(name);
}

ExportTarget exportTargetFor(const QString& chosenPath)
{
    if (const std::optional<SheetFormat> format = sheetFormatForFileName(chosenPath))
        return {chosenPath, *format};
    // Appended, not substituted, so whatever follows the last dot of the chosen name is kept.
    return {chosenPath + QStringLiteral(".xlsx"), SheetFormat::Xlsx};
}

void writeExportFile(const ExportSheet& sheet, const ExportTarget& target, FileSystemCalls& calls)
{
    QString error;
    // Encoded before the writer exists, so a sheet that cannot be encoded creates no temporary
    // file.
    const std::optional<QByteArray> bytes = writeSheet(sheet, target.format, &error);
    if (!bytes)
        throw saveFailed(target.path, CommandError(error));
    try {
        AtomicFileWriter writer(target.path, calls);
        writer.write(*bytes);
        writer.commit();
    } catch (const CommandError& failure) {
        // Caught by reference, so that saveFailed can still recognise an IoError and translate its
        // code.
        throw saveFailed(target.path, failure);
    }
}
