/*
 * Supplies the fixed Portuguese texts of the quotation sheet and the small calculations its rows
 * need. title and processInTitle work from one pattern, so a title built by the first is
 * recognised by the second. The functions change no shared state and can be called in any order.
 */
#include "sheets/QuotationSheet.h"

#include "sheets/SheetLimits.h"

#include <algorithm>
#include <cmath>

namespace QuotationSheet {

namespace {

const QString kTitle = QStringLiteral("Cotação — processo %1");

} // namespace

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
    return kTitle.arg(processo);
}

std::optional<QString> processInTitle(const QString& title)
{
    // The prefix is whatever stands before %1, so a reworded kTitle changes both directions at
    // once, and titles written with the old wording no longer match.
    const QStringView prefix = QStringView(kTitle).left(kTitle.indexOf(QLatin1String("%1")));
    if (!title.startsWith(prefix))
        return std::nullopt;
    return title.mid(prefix.size()).trimmed();
}

QString totalLabel()
{
    return QStringLiteral("TOTAL");
}

double totalOfRows(const QList<ExportRow>& rows)
{
    qint64 cents = 0;
    // Rounding matters because 0.29 * 100 is slightly below 29 in binary and truncation would lose
    // a cent.
    for (const ExportRow& row : rows)
        cents += std::llround(row.total * 100);
    return double(cents) / 100;
}

int descriptionLines(const QString& description, int width)
{
    int lines = 0;
    // Each line is rounded up: at width 40, 81 characters give (81 + 39) / 40 = 3, and an empty
    // line still takes 1. width must be above zero.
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
    return QStringLiteral("Até %1 caracteres.").arg(kMaxBrandChars);
}

QString brandErrorMessage()
{
    return QStringLiteral("A marca/modelo tem no máximo %1 caracteres.").arg(kMaxBrandChars);
}

} // namespace QuotationSheet
