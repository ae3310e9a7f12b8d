/*
 * Turns the quotation state into plain export rows, settles the file's name and format, and writes
 * the result. exportSheetFor gathers the descriptions by product code first, then builds one row
 * per product from them. writeExportFile takes that sheet with the target from exportTargetFor and
 * reports a failed conversion as a CommandError.
 */
#include "SheetExport.h"

#include "common/AtomicFileWriter.h"
#include "common/CommandError.h"
#include "common/Conversions.h"
#include "products/QuotationState.h"
#include "reports/ProductFields.h"

#include <QHash>

namespace {

const QString kWriteFailed = QStringLiteral("Não foi possível gravar a planilha: %1");

// The total exactly as the price check prints it, read back as a number.
double printedLineTotal(const dad_prod& row)
{
    // Grouping dots go first: "1.234,50" becomes "1234,50" and then "1234.50". In the other order
    // the decimal point would be removed too.
    QString text = textoTotalLinha(row);
    text.remove(QLatin1Char('.'));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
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
        // A null string means the code is new. Storing an empty but non-null one lets a blank
        // first line still get its line break before the second.
        if (!joined.isNull())
            joined += QLatin1Char('\n');
        else
            joined = QLatin1String("");
        joined += text;
    }

    // The count is held between 0 and the list's size, so at(i) stays in range whatever qt_prod
    // says.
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
        // A product without description lines gets an empty text.
        row.descricao = descriptions.value(product.codigo);
        sheet.rows.append(std::move(row));
    }
    return sheet;
}

QString defaultExportFileName(const QString& processo)
{
    // "12/2024" gives "cotacao-12-2024.xlsx"; a blank process gives the plain name.
    QString name = processo.trimmed();
    for (QChar& c : name) {
        if (refusedInFileName(c))
            c = QLatin1Char('-');
    }
    return name.isEmpty() ? QStringLiteral("cotacao.xlsx") : QStringLiteral("cotacao-%1.xlsx").arg(name);
}

ExportTarget exportTargetFor(const QString& chosenPath)
{
    if (const std::optional<SheetFormat> format = sheetFormatForFileName(chosenPath))
        return {chosenPath, *format};
    // The suffix is added, not swapped: "lista.txt" becomes "lista.txt.xlsx".
    return {chosenPath + QStringLiteral(".xlsx"), SheetFormat::Xlsx};
}

void writeExportFile(const ExportSheet& sheet, const ExportTarget& target, FileSystemCalls& calls)
{
    QString error;
    // The bytes are complete before the target's writer is created, so a failed conversion ends
    // here without reaching it.
    const std::optional<QByteArray> bytes = writeSheet(sheet, target.format, &error);
    if (!bytes)
        throw CommandError(kWriteFailed.arg(error));
    AtomicFileWriter writer(target.path, calls);
    writer.write(*bytes);
    writer.commit();
}
