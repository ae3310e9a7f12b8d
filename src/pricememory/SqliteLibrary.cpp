#include "pricememory/SqliteLibrary.h"

#include "pricememory/PriceStoreError.h"

#include <QLibrary>

namespace {

struct LoadedSqlite
{
    SqliteLibrary functions;
    QString why;
};

LoadedSqlite load()
{
    LoadedSqlite result;
    // The name the linker would have recorded: the system's search path, as for any linked library.
    QLibrary library(QStringLiteral("sqlite3"), 0);
    if (!library.load()) {
        result.why = library.errorString();
        return result;
    }
    bool complete = true;
#define COTACAO_SQLITE_FUNCTION(name)                                                                                  \
    result.functions.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                               \
    complete = complete && result.functions.name;
#include "pricememory/SqliteFunctions.inc"
#undef COTACAO_SQLITE_FUNCTION
    if (!complete) {
        result.why = QStringLiteral("a biblioteca SQLite desta instalação não tem todas as funções");
        result.functions = SqliteLibrary();
    }
    return result;
}

} // namespace

const SqliteLibrary& sqliteLibrary()
{
    // Loaded once, also where several threads open the memory at the same time; never unloaded.
    static const LoadedSqlite loaded = load();
    if (!loaded.why.isEmpty())
        throw PriceStoreError(PriceStoreError::Kind::Other, kPriceMemoryFailed.arg(loaded.why));
    return loaded.functions;
}
