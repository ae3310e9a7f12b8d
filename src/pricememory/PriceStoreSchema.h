#pragma once

class SqliteDatabase;

// The layout of the memory's file, by PRAGMA user_version. A later version adds a step at the end
// of the list; a file is brought up to date one step at a time, each in its own transaction.
namespace PriceStoreSchema {

int latestVersion();

// Brings the file to the latest version. Throws NewerVersion for a file of a later program, and
// Damaged for a file whose tables are not the ones its version promises.
void migrate(SqliteDatabase& db);

} // namespace PriceStoreSchema
