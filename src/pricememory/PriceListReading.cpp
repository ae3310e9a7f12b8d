/*
 * Finds the product rows of a spreadsheet by its headings and turns them into price list entries,
 * collecting the rows it cannot use with a reason. A file path leads to bytes, the bytes to a
 * SheetDocument, and the document to findColumns, whose column positions then drive the reading of
 * each row below the heading. A problem with the whole file or its headings goes into failure,
 * while a problem with one row goes into errors and the reading continues.
 */
#include "PriceListReading.h"

#include "common/CountText.h"
#include "products/CellReading.h"
#include "sheets/SheetCells.h"
#include "sheets/SheetFile.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

const QString kSummary = QStringLiteral("%1, %2");
const QString kRead = QStringLiteral("%1 produto lido");
const QString kReadMany = QStringLiteral("%1 produtos lidos");
const QString kErrorRow = QStringLiteral("%1 linha com erro");
const QString kErrorRows = QStringLiteral("%1 linhas com erro");
const QString kNoDescription = QStringLiteral("a linha tem preço mas não tem descrição do produto");
const QString kNoPrice = QStringLiteral("a linha não tem preço");

// Headings as headingKey spells them: no case, accents, blanks or final dots.
const QStringList kNameHeadings = {QStringLiteral("NOME"), QStringLiteral("NOMEDOPRODUTO"), QStringLiteral("PRODUTO")};
const QStringList kDescriptionHeadings = {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAODOPRODUTO")};
const QStringList kPriceHeadings = {
    QStringLiteral("PRECO"),         QStringLiteral("VALOR"),        QStringLiteral("VALORUNIT"),
    QStringLiteral("VALORUNITARIO"), QStringLiteral("PRECOUNIT"),    QStringLiteral("PRECOUNITARIO"),
    QStringLiteral("VRUNIT"),        QStringLiteral("PRECODEVENDA"), QStringLiteral("VALORDEVENDA")};
const QStringList kBrandHeadings = {QStringLiteral("MARCA"), QStringLiteral("MARCA/MODELO"),
                                    QStringLiteral("FABRICANTE")};
const QStringList kUnitHeadings = {QStringLiteral("UNIDADE"), QStringLiteral("UN"), QStringLiteral("UND"),
                                   QStringLiteral("UNID")};
const QStringList kCodeHeadings = {QStringLiteral("CODIGO"), QStringLiteral("COD"), QStringLiteral("REFERENCIA"),
                                   QStringLiteral("REF")};
const QString kTotalRow = QStringLiteral("TOTAL");

// Positions within a row's cells, with -1 for a heading not found. When findColumns returns a
// value, name and price are set; the other columns may still be -1.
struct Columns
{
    qsizetype headingIndex = 0;
    qsizetype name = -1;
    qsizetype description = -1;
    qsizetype price = -1;
    qsizetype brand = -1;
    qsizetype unit = -1;
    qsizetype code = -1;
};

// "PREÇO (R$)" and "VALOR R$" are the price too.
QString priceListHeadingKey(const QString& heading)
{
    QString key = headingKey(heading);
    for (const QString& currency : {QStringLiteral("(R$)"), QStringLiteral("R$")}) {
        if (key.endsWith(currency))
            key.chop(currency.size());
    }
    return key;
}

std::optional<Columns> findColumns(const SheetTable& table)
{
    // Each row starts with fresh columns, so headings spread over two rows are not combined. Title
    // lines above the headings are passed over because they do not yield both a name and a price.
    for (qsizetype r = 0; r < table.rows.size(); ++r) {
        Columns columns;
        columns.headingIndex = r;
        const QList<SheetCell>& cells = table.rows.at(r).cells;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (cells.at(c).kind != SheetCell::Kind::Text)
                continue;
            const QString key = priceListHeadingKey(cells.at(c).text);
            // The first cell with a matching heading keeps the column; a later cell with another
            // heading of the same group changes nothing. The chain below stops at the first column
            // taken, so one cell fills at most one.
            const auto take = [&](qsizetype& column, const QStringList& headings) {
                if (column >= 0 || !headings.contains(key))
                    return false;
                column = c;
                return true;
            };
            take(columns.name, kNameHeadings) || take(columns.description, kDescriptionHeadings) ||
                take(columns.price, kPriceHeadings) || take(columns.brand, kBrandHeadings) ||
                take(columns.unit, kUnitHeadings) || take(columns.code, kCodeHeadings);
        }
        // With DESCRIÇÃO in column 1, VALOR in column 2 and no name heading, name becomes 1 and
        // description -1. The description then serves as the product's name and is not stored
        // twice.
        if (columns.name < 0)
            std::swap(columns.name, columns.description);
        if (columns.name >= 0 && columns.price >= 0)
            return columns;
    }
    return std::nullopt;
}

QString cellText(const SheetCell& cell)
{
    switch (cell.kind) {
    case SheetCell::Kind::Empty:
    case SheetCell::Kind::Boolean:
        return QString();
    case SheetCell::Kind::Text:
        // Blanks are collapsed before the cut, so they do not use up the length allowed.
        return cell.text.simplified().left(kMaxPriceListText);
    case SheetCell::Kind::Number:
        break;
    }
    // The bound keeps the conversion to qint64 in range and the whole number exact. Other numbers
    // get 15 significant digits, which hides binary rounding: 0.30000000000000004 becomes 0.3.
    if (cell.number == std::trunc(cell.number) && std::fabs(cell.number) < 1e15)
        return QString::number(qint64(cell.number));
    return QString::number(cell.number, 'g', 15);
}

// "1234.5600", the price edit's text, as ten-thousandths.
TenThousandths tenThousandthsFromPriceText(const QString& text)
{
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? text : text.left(point);
    QString decimals = point < 0 ? QString() : text.mid(point + 1);
    // Padded or cut to exactly four digits: "12.5" gives 5000 and so 125000, "12.34567" gives 3456
    // and so 123456. An empty price text comes to 0.
    decimals = decimals.leftJustified(4, QLatin1Char('0'), true);
    return whole.toLongLong() * 10000 + decimals.toLongLong();
}

} // namespace

QString PriceListReading::summaryLine() const
{
    return kSummary.arg(countText(entries.size(), kRead, kReadMany), countText(errors.size(), kErrorRow, kErrorRows));
}

PriceListReading readPriceList(const SheetDocument& document)
{
    PriceListReading reading;
    for (const SheetTable& table : document.sheets) {
        const std::optional<Columns> columns = findColumns(table);
        // A sheet without usable headings is passed over; the first one that has them ends the
        // search, even if all its rows turn out to be in error.
        if (!columns)
            continue;
        for (qsizetype r = columns->headingIndex + 1; r < table.rows.size(); ++r) {
            const SheetRow& row = table.rows.at(r);
            const QString name = cellText(cellAt(row, columns->name));
            const QString description = cellText(cellAt(row, columns->description));
            const PriceReading price = readPriceCell(cellAt(row, columns->price));
            // A blank row is skipped in silence, but a price or an unreadable price cell without a
            // product is reported.
            if (name.isEmpty() && description.isEmpty()) {
                if (!price.text.isEmpty() || !price.error.isEmpty())
                    reading.errors.append({row.number, kNoDescription});
                continue;
            }
            // Tested before the price, so a sum at the foot of the list becomes neither an entry
            // nor an error. The whole name must match: "Total" is skipped, "Total geral" is not.
            if (headingKey(name) == kTotalRow)
                continue;
            if (!price.error.isEmpty()) {
                reading.errors.append({row.number, price.error});
                continue;
            }
            const TenThousandths value = tenThousandthsFromPriceText(price.text);
            // Catches the empty price cell as well as zero, and also a price below one
            // ten-thousandth, which the conversion cuts to 0.
            if (value <= 0) {
                reading.errors.append({row.number, kNoPrice});
                continue;
            }
            const BrandReading brand = readBrandCell(cellAt(row, columns->brand));
            if (!brand.error.isEmpty()) {
                reading.errors.append({row.number, brand.error});
                continue;
            }
            // At least one of name and description is filled here, but name can be empty when the
            // sheet has both columns.
            reading.entries.append({cellText(cellAt(row, columns->code)), name, cellText(cellAt(row, columns->unit)),
                                    description, value, brand.brand});
        }
        return reading;
    }
    reading.failure = kPriceListNoColumns;
    return reading;
}

PriceListReading readPriceList(const QByteArray& bytes, SheetFormat format)
{
    const SheetReadResult sheet = readSheet(bytes, format);
    if (!sheet.document) {
        PriceListReading reading;
        reading.failure = kPriceListUnreadable.arg(sheet.error);
        return reading;
    }
    return readPriceList(*sheet.document);
}

PriceListReading readPriceListFile(const QString& path)
{
    PriceListReading reading;
    // The format comes from the file name alone and is settled before the file is read, so an
    // unsupported extension is refused without opening it.
    const std::optional<SheetFormat> format = sheetFormatForFileName(path);
    if (!format) {
        reading.failure = kPriceListUnreadable.arg(kPriceListFormat);
        return reading;
    }
    QString error;
    const QByteArray bytes = readSheetFile(path, &error);
    // The error text, not the size of the bytes, tells whether reading failed; an empty file read
    // without error goes on to the sheet reader.
    if (!error.isEmpty()) {
        reading.failure = kPriceListUnreadable.arg(error);
        return reading;
    }
    return readPriceList(bytes, *format);
}
