/*
 * Wraps a SQLite connection, its prepared statements and its transactions, and throws SQLite's
 * failures as PriceStoreError through errorFor. open comes before any other use, and the
 * SqliteDatabase must outlive the statements and transactions that refer to it. A statement is
 * bound from parameter 1, then stepped and read row by row.
 */
#include "SqliteDatabase.h"

#include "common/NativePath.h"
#include "pricememory/PriceStoreError.h"
#include "pricememory/SqliteLibrary.h"

#include <QFileInfo>

#include <cerrno>

namespace {

// How long one window waits for another's write before giving up: a 5,000-product proposal is
// recorded in a fraction of a second, the first creation of the file in less.
constexpr int kBusyTimeoutMs = 10000;

// A full disk is tested before refused access, and an I/O error counts as refused access only with
// a matching errno. rc may be an extended code, whose low byte is the primary one: 778 & 0xff is
// 10, SQLITE_IOERR. db is null when open could not allocate a connection.
PriceStoreError errorFor(sqlite3* db, int rc, const QString& path)
{
    const int primary = rc & 0xff;
    const int error = db ? sqliteLibrary().sqlite3_system_errno(db) : 0;
    const QString folder = QFileInfo(path).absolutePath();
    if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB)
        return PriceStoreError(PriceStoreError::Kind::Damaged,
                               kPriceMemoryFailed.arg(QString::fromUtf8(sqliteLibrary().sqlite3_errstr(rc))));
    if (primary == SQLITE_FULL || error == ENOSPC)
        return PriceStoreError::fromSystemError(folder, ENOSPC);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return PriceStoreError(PriceStoreError::Kind::Busy, kPriceMemoryBusy);
    if (primary == SQLITE_READONLY || primary == SQLITE_PERM || primary == SQLITE_CANTOPEN ||
        (primary == SQLITE_IOERR && (error == EROFS || error == EACCES || error == EPERM)))
        return PriceStoreError::fromSystemError(folder, error ? error : EACCES);
    const char* message = db ? sqliteLibrary().sqlite3_errmsg(db) : sqliteLibrary().sqlite3_errstr(rc);
    return PriceStoreError(PriceStoreError::Kind::Other, kPriceMemoryFailed.arg(QString::fromUtf8(message)));
}

} // namespace

SqliteDatabase::~SqliteDatabase()
{
    close();
}

void SqliteDatabase::open(const QString& path)
{
    close();
    m_path = path;
    sqlite3* db = nullptr;
    const int rc = sqliteLibrary().sqlite3_open_v2(
        nativePath(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still hand back a handle. It holds the message errorFor reads, so the
        // error is made before the handle is closed.
        const PriceStoreError error = errorFor(db, rc, path);
        sqliteLibrary().sqlite3_close_v2(db);
        throw error;
    }
    m_db = db;
    sqliteLibrary().sqlite3_extended_result_codes(m_db, 1);
    sqliteLibrary().sqlite3_busy_timeout(m_db, kBusyTimeoutMs);
}

void SqliteDatabase::close()
{
    if (m_db) {
        sqliteLibrary().sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Runs the statements of the text in turn and stops at the first that fails; those before it stay
// done unless a transaction surrounds them, as in migrate.
void SqliteDatabase::exec(const char* sql)
{
    const int rc = sqliteLibrary().sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
}

qint64 SqliteDatabase::integer(const char* sql)
{
    SqliteStatement statement(*this, sql);
    return statement.step() ? statement.integer(0) : 0;
}

qint64 SqliteDatabase::lastInsertId() const
{
    return sqliteLibrary().sqlite3_last_insert_rowid(m_db);
}

void SqliteDatabase::fail(int rc) const
{
    throw errorFor(m_db, rc, m_path);
}

SqliteStatement::SqliteStatement(SqliteDatabase& db, const char* sql) : m_db(db)
{
    const int rc =
        sqliteLibrary().sqlite3_prepare_v3(db.handle(), sql, -1, SQLITE_PREPARE_PERSISTENT, &m_statement, nullptr);
    if (rc != SQLITE_OK)
        db.fail(rc);
}

SqliteStatement::~SqliteStatement()
{
    sqliteLibrary().sqlite3_finalize(m_statement);
}

// Parameter 1 must be bound first: it starts a new run, because SQLite refuses to bind a statement
// that was stepped and not reset.
SqliteStatement& SqliteStatement::bind(int index, qint64 value)
{
    if (index == 1)
        reset();
    const int rc = sqliteLibrary().sqlite3_bind_int64(m_statement, index, value);
    if (rc != SQLITE_OK)
        m_db.fail(rc);
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QString& value)
{
    if (index == 1)
        reset();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, since utf8 is gone when this returns.
    const QByteArray utf8 = value.toUtf8();
    const int rc =
        sqliteLibrary().sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    if (rc != SQLITE_OK)
        m_db.fail(rc);
    return *this;
}

bool SqliteStatement::step()
{
    const int rc = sqliteLibrary().sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // Ends the failed run before fail throws, so the statement is not left active.
    sqliteLibrary().sqlite3_reset(m_statement);
    m_db.fail(rc);
}

void SqliteStatement::run()
{
    while (step()) {
    }
    reset();
}

void SqliteStatement::reset()
{
    sqliteLibrary().sqlite3_reset(m_statement);
}

qint64 SqliteStatement::integer(int column) const
{
    return sqliteLibrary().sqlite3_column_int64(m_statement, column);
}

QString SqliteStatement::text(int column) const
{
    // The text is asked for before its length: column_text may convert the value to UTF-8, and
    // column_bytes then counts that form.
    const auto* bytes = reinterpret_cast<const char*>(sqliteLibrary().sqlite3_column_text(m_statement, column));
    return QString::fromUtf8(bytes, sqliteLibrary().sqlite3_column_bytes(m_statement, column));
}

bool SqliteStatement::isNull(int column) const
{
    return sqliteLibrary().sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// IMMEDIATE takes the write lock here, so what is read afterwards cannot be changed by another
// window before the commit.
SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : m_db(db)
{
    m_db.exec("BEGIN IMMEDIATE");
}

// Calls SQLite directly, not m_db.exec, because a throw from a destructor would end the program.
SqliteTransaction::~SqliteTransaction()
{
    if (m_open && m_db.isOpen())
        sqliteLibrary().sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void SqliteTransaction::commit()
{
    // A COMMIT that fails throws before m_open is cleared, so the destructor still rolls back.
    m_db.exec("COMMIT");
    m_open = false;
}

// A plain BEGIN takes no lock until the first read; from then on the reads see one state of the
// file.
SqliteReadTransaction::SqliteReadTransaction(SqliteDatabase& db) : m_db(db)
{
    m_db.exec("BEGIN");
}

SqliteReadTransaction::~SqliteReadTransaction()
{
    if (m_db.isOpen())
        sqliteLibrary().sqlite3_exec(m_db.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
}
