#include "PriceStoreSchema.h"

#include "pricememory/PriceStoreError.h"
#include "pricememory/SqliteDatabase.h"

#include <QByteArray>
#include <QList>

namespace {

// A product's texts are kept once however many bids quoted them: a buyer words its goods the same
// way year after year, and a million prices then take tens of megabytes instead of hundreds.
// text_key finds the same name, unit and description when a bid is recorded; match_key finds the
// same normalised text when a bid is matched; both are hashes, so the texts are not indexed twice.
// The full-text index reads the normalised text from product_texts instead of holding a copy.
// Prices are whole ten-thousandths of a real.
const char* const kVersion1 = R"sql(
CREATE TABLE bids (
    id INTEGER PRIMARY KEY,
    buyer TEXT NOT NULL,
    process TEXT NOT NULL,
    bid_date TEXT NOT NULL,
    recorded_at TEXT NOT NULL,
    UNIQUE (buyer, process)
);
CREATE TABLE product_texts (
    id INTEGER PRIMARY KEY,
    text_key INTEGER NOT NULL,
    match_key INTEGER NOT NULL,
    name TEXT NOT NULL,
    unit TEXT NOT NULL,
    description TEXT NOT NULL,
    normalized TEXT NOT NULL
);
CREATE INDEX product_texts_by_text ON product_texts (text_key);
CREATE INDEX product_texts_by_match ON product_texts (match_key);
CREATE TABLE entries (
    id INTEGER PRIMARY KEY,
    bid_id INTEGER NOT NULL REFERENCES bids (id) ON DELETE CASCADE,
    code INTEGER NOT NULL,
    text_id INTEGER NOT NULL REFERENCES product_texts (id),
    price INTEGER NOT NULL,
    brand TEXT NOT NULL
);
CREATE INDEX entries_by_bid ON entries (bid_id);
CREATE INDEX entries_by_text ON entries (text_id);
CREATE TABLE price_list_entries (
    id INTEGER PRIMARY KEY,
    code TEXT NOT NULL,
    text_id INTEGER NOT NULL REFERENCES product_texts (id),
    price INTEGER NOT NULL,
    brand TEXT NOT NULL
);
CREATE INDEX price_list_by_text ON price_list_entries (text_id);
CREATE TABLE price_list_imports (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    imported_at TEXT NOT NULL
);
CREATE VIRTUAL TABLE text_index USING fts5 (
    normalized, content = 'product_texts', content_rowid = 'id', detail = 'column'
);
CREATE TRIGGER product_texts_indexed AFTER INSERT ON product_texts BEGIN
    INSERT INTO text_index (rowid, normalized) VALUES (new.id, new.normalized);
END;
CREATE TRIGGER product_texts_unindexed AFTER DELETE ON product_texts BEGIN
    INSERT INTO text_index (text_index, rowid, normalized) VALUES ('delete', old.id, old.normalized);
END;
)sql";

// The index is fed by the code, one statement for all the texts a bid or a list adds: the index
// writes what it holds at every statement of a transaction, and a trigger made that a piece of index
// for each text, which took most of the recording's time and then had to be merged.
const char* const kVersion2 = R"sql(
DROP TRIGGER product_texts_indexed;
)sql";

struct Migration
{
    int version;
    const char* sql;
};

const QList<Migration> kMigrations = {
    {1, kVersion1},
    {2, kVersion2},
};

// The tables every version from the first has; a file without them was not written by us.
const char* const kOwnTables =
    "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name IN "
    "('bids', 'product_texts', 'entries', 'price_list_entries', 'price_list_imports', 'text_index')";
constexpr int kOwnTableCount = 6;

} // namespace

namespace PriceStoreSchema {

int latestVersion()
{
    return kMigrations.back().version;
}

void verify(SqliteDatabase& db)
{
    // One snapshot: another window creating the memory commits its tables and its version together,
    // and read apart they would look like a file of someone else's.
    SqliteReadTransaction snapshot(db);
    const int version = int(db.integer("PRAGMA user_version"));
    if (version > latestVersion())
        throw PriceStoreError(PriceStoreError::Kind::NewerVersion, kPriceMemoryNewer);
    if (version == 0 && db.integer("SELECT count(*) FROM sqlite_schema") != 0)
        throw PriceStoreError(PriceStoreError::Kind::Damaged,
                              kPriceMemoryFailed.arg(QStringLiteral("o arquivo não é um histórico de preços")));
    if (version > 0 && db.integer(kOwnTables) != kOwnTableCount)
        throw PriceStoreError(PriceStoreError::Kind::Damaged,
                              kPriceMemoryFailed.arg(QStringLiteral("tabelas ausentes")));
}

void migrate(SqliteDatabase& db)
{
    verify(db);
    if (db.integer("PRAGMA user_version") == latestVersion())
        return;
    for (const Migration& migration : kMigrations) {
        SqliteTransaction transaction(db);
        // Another window may have migrated while this one waited for the lock.
        if (migration.version <= db.integer("PRAGMA user_version"))
            continue;
        db.exec(migration.sql);
        db.exec(QByteArray("PRAGMA user_version = " + QByteArray::number(migration.version)).constData());
        transaction.commit();
    }
}

} // namespace PriceStoreSchema
