#pragma once

#include <sqlite3.h>

// SQLite, loaded the first time the price memory opens rather than linked: the program starts
// without it, and most runs never touch the memory. The calls are the library's own, reached
// through this table.
struct SqliteLibrary
{
#define COTACAO_SQLITE_FUNCTION(name) decltype(&::name) name = nullptr;
#include "pricememory/SqliteFunctions.inc"
#undef COTACAO_SQLITE_FUNCTION
};

// The library's functions, loaded on the first call and kept for the run. Throws a PriceStoreError
// saying why where the library cannot be loaded or lacks one of them.
const SqliteLibrary& sqliteLibrary();
