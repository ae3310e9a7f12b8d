#pragma once

class SqliteDatabase;

// The layout of the memory's file, by PRAGMA user_version. A later version adds a step at the end
// of the list; a file is brought up to date one step at a time, each in its own transaction.
namespace PriceStoreSchema {

int latestVersion();

// Looks without writing: throws NewerVersion for a file of a later program, and Damaged for a file
// that is another program's database or lacks the tables its version promises. A new, empty file
// passes.
void verify(SqliteDatabase& db);

// Brings the file to the latest version. Throws NewerVersion for a file of a later program, and
// Damaged for a file whose tables are not the ones its version promises.
void migrate(SqliteDatabase& db);

} // namespace PriceStoreSchema
