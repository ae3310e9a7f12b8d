#include "pricememory/SqliteLibrary.h"

#include "pricememory/PriceStoreError.h"

#include <QCoreApplication>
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
#ifdef Q_OS_WIN
    // The DLL shipped beside the program, by its whole path: one of the same name in the current
    // folder, which is the bid's, is never loaded.
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libsqlite3-0.dll"));
#else
    // The name the linker would have recorded: the system's search path, as for any linked library.
    QLibrary library(QStringLiteral("sqlite3"), 0);
#endif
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
