#pragma once

#include "products/ProductRecords.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <optional>

class Medium;

// Typed prices reach dados.cot only when the product view is left with "Voltar". So that a crash,
// a power cut or a kill loses none of them, each product the view moves on from with a changed
// price or brand is appended to a journal beside dados.cot, synced before the view moves on, and
// the journal is removed once dados.cot holds them.

inline const QString kJournalFile = QStringLiteral("dados.jnl");
inline const QString kJournalDiscardedFile = QStringLiteral("dados.jnl.descartado");

// One product as the view left it. The row tells apart two products of the same code; the code
// checks that the row still is that product.
struct JournalEntry
{
    qint32 row = 0;
    qint32 codigo = 0;
    double valor = 0;
    QByteArray marca; // the brand's bytes as stored (Windows-1252)

    bool operator==(const JournalEntry&) const = default;
};

// The first line names the bid, so a journal left by another bid's medium is told apart.
QByteArray journalHeader(const QString& processo);
// One short line, CR LF at its end: only a line with its end is a whole entry.
QByteArray journalLine(const JournalEntry& entry);

struct JournalContents
{
    bool valid = false; // a header of ours was found
    QString processo;
    QList<JournalEntry> entries; // in the order written; for a row, the last one counts
};
// Every whole entry, up to the last one: a last line without its end was cut short, a line that
// does not read is passed over, and a journal without our header has none.
JournalContents readJournal(const QByteArray& bytes);

// The entry for a row as the tables hold it now.
JournalEntry journalEntryFor(const QVector<dad_prod>& products, qint32 row);

// The last entry of each row that still names its product and differs from what the tables hold,
// in the order of the rows: what recovering the journal would change.
QList<JournalEntry> journalChanges(const JournalContents& journal, const QVector<dad_prod>& products, qint32 count);

// Stores the entries into the tables, price and brand as typing them stored them.
void applyJournal(const QList<JournalEntry>& entries, QVector<dad_prod>& products);

// Appends the entry, with the header first when the journal is new. Throws the IoError of the medium.
void appendToJournal(const Medium& medium, const QString& processo, const JournalEntry& entry);
