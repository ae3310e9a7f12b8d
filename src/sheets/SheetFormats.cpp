#include "sheets/SheetFormats.h"

#include "sheets/SheetLimits.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

std::optional<SheetFormat> sheetFormatForFileName(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive))
        return SheetFormat::Xlsx;
    if (fileName.endsWith(QLatin1String(".ods"), Qt::CaseInsensitive))
        return SheetFormat::Ods;
    if (fileName.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        return SheetFormat::Csv;
    return std::nullopt;
}

SheetReadResult readSheet(const QByteArray& bytes, SheetFormat format)
{
    switch (format) {
    case SheetFormat::Xlsx:
        return readXlsx(bytes);
    case SheetFormat::Ods:
        return readOds(bytes);
    case SheetFormat::Csv:
        return readCsv(bytes);
    }
    return {std::nullopt, QStringLiteral("o arquivo não é uma planilha")};
}

std::optional<QByteArray> writeSheet(const ExportSheet& sheet, SheetFormat format, QString* error)
{
    QString ignored;
    QString* const reason = error ? error : &ignored;
    switch (format) {
    case SheetFormat::Xlsx:
        return writeXlsx(sheet, reason);
    case SheetFormat::Ods:
        return writeOds(sheet, reason);
    case SheetFormat::Csv:
        return writeCsv(sheet, reason);
    }
    return std::nullopt;
}

namespace ExportLayout {

QString sheetName()
{
    return QStringLiteral("Cotação");
}

QStringList headings()
{
    return {QStringLiteral("CÓD."),        QStringLiteral("NOME DO PRODUTO"), QStringLiteral("UNIDADE"),
            QStringLiteral("QUANT."),      QStringLiteral("VALOR UNIT."),     QStringLiteral("MARCA"),
            QStringLiteral("VALOR TOTAL"), QStringLiteral("DESCRIÇÃO")};
}

QString title(const QString& processo)
{
    return QStringLiteral("Cotação — processo %1").arg(processo);
}

QString totalLabel()
{
    return QStringLiteral("TOTAL");
}

double totalOfRows(const QList<ExportRow>& rows)
{
    qint64 cents = 0;
    for (const ExportRow& row : rows)
        cents += std::llround(row.total * 100);
    return double(cents) / 100;
}

int descriptionLines(const QString& description, int width)
{
    int lines = 0;
    for (const QStringView line : QStringView(description).split(u'\n'))
        lines += std::max<int>(1, int((line.size() + width - 1) / width));
    return lines;
}

QString cellText(const QString& text)
{
    if (text.size() <= SheetLimits::kMaxCellChars)
        return text;
    // Never split a surrogate pair at the cut.
    qsizetype cut = SheetLimits::kMaxCellChars;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

} // namespace ExportLayout

namespace ExportPrompts {

QString priceTitle()
{
    return QStringLiteral("Valor unitário");
}

QString priceMessage()
{
    return QStringLiteral("Digite o preço unitário, com até quatro casas decimais.");
}

QString priceErrorMessage()
{
    return QStringLiteral("O valor unitário é um número maior ou igual a zero.");
}

QString brandTitle()
{
    return QStringLiteral("Marca/Modelo");
}

QString brandMessage()
{
    return QStringLiteral("Até 20 caracteres.");
}

QString brandErrorMessage()
{
    return QStringLiteral("A marca/modelo tem no máximo 20 caracteres.");
}

} // namespace ExportPrompts
