#include "products/PriceJournal.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"
#include "common/Medium.h"
#include "common/TextLines.h"

#include <QMap>

#include <cmath>

namespace {

const QByteArray kHeaderTag = QByteArrayLiteral("COTACAO-DIARIO-1,");

bool readWhole(QByteArrayView text, qint32& value)
{
    return !text.isEmpty() && parseNumber(text, value) == 0;
}

bool readReal(QByteArrayView text, double& value)
{
    // No typed price reaches 10^12 (eleven digits before the decimals): a larger one is damage.
    return !text.isEmpty() && parseNumber(text, value) == 0 && value >= 0 && value < 1e12;
}

} // namespace

QByteArray journalHeader(const QString& processo)
{
    return kHeaderTag + toAnsi(retira_brancos(processo)) + QByteArrayLiteral("\r\n");
}

QByteArray journalLine(const JournalEntry& entry)
{
    QByteArray line = QByteArray::number(entry.row) + ',' + QByteArray::number(entry.codigo) + ',';
    appendFixed(line, entry.valor, 4);
    line += ',';
    line += entry.marca;
    line += "\r\n";
    return line;
}

JournalContents readJournal(const QByteArray& bytes)
{
    JournalContents contents;
    qsizetype start = 0;
    bool header = true;
    for (;;) {
        const qsizetype end = bytes.indexOf("\r\n", start);
        if (end < 0)
            break; // nothing more, or a last line cut short
        const QByteArrayView line = QByteArrayView(bytes).sliced(start, end - start);
        start = end + 2;
        if (header) {
            if (!line.startsWith(kHeaderTag))
                return contents;
            contents.valid = true;
            contents.processo = fromAnsi(line.sliced(kHeaderTag.size()));
            header = false;
            continue;
        }
        // row,code,price,brand: the brand is the rest of the line and never holds a comma.
        const qsizetype first = line.indexOf(',');
        const qsizetype second = first < 0 ? -1 : line.indexOf(',', first + 1);
        const qsizetype third = second < 0 ? -1 : line.indexOf(',', second + 1);
        // A line that does not read is what a write cut by a full medium left: the entries after it,
        // written once there was room again, still count.
        JournalEntry entry;
        if (third < 0 || !readWhole(line.first(first), entry.row) ||
            !readWhole(line.sliced(first + 1, second - first - 1), entry.codigo) ||
            !readReal(line.sliced(second + 1, third - second - 1), entry.valor) || entry.row < 0)
            continue;
        entry.marca = line.sliced(third + 1).toByteArray();
        if (entry.marca.size() > dad_prod::MarcaLength || entry.marca.contains(',') || entry.marca.contains('\0'))
            continue;
        contents.entries.append(entry);
    }
    return contents;
}

JournalEntry journalEntryFor(const QVector<dad_prod>& products, qint32 row)
{
    const dad_prod& product = products.at(row);
    return {row, product.codigo, product.valor, product.marca.bytes().toByteArray()};
}

QList<JournalEntry> journalChanges(const JournalContents& journal, const QVector<dad_prod>& products, qint32 count)
{
    const qint32 rows = qint32(qMin<qsizetype>(count, products.size()));
    QMap<qint32, JournalEntry> last;
    for (const JournalEntry& entry : journal.entries) {
        if (entry.row < rows && products.at(entry.row).codigo == entry.codigo)
            last.insert(entry.row, entry);
    }
    QList<JournalEntry> changes;
    for (const JournalEntry& entry : std::as_const(last)) {
        if (entry != journalEntryFor(products, entry.row))
            changes.append(entry);
    }
    return changes;
}

void applyJournal(const QList<JournalEntry>& entries, QVector<dad_prod>& products)
{
    for (const JournalEntry& entry : entries) {
        dad_prod& product = products[entry.row];
        product.valor = entry.valor;
        product.marca.assign(fromAnsi(entry.marca));
    }
}

void appendToJournal(const Medium& medium, const QString& processo, const JournalEntry& entry)
{
    const QByteArray existing = medium.exists(kJournalFile) ? medium.readAll(kJournalFile) : QByteArray();
    QByteArray bytes;
    if (!readJournal(existing).valid) {
        // New, or left without its header by a first write that failed.
        medium.writeRecord(kJournalFile, journalHeader(processo));
    } else if (!existing.endsWith("\r\n")) {
        // A write cut short: its piece becomes a line of its own, which reading passes over.
        bytes = "\r\n";
    }
    bytes += journalLine(entry);
    medium.append(kJournalFile, bytes);
}
