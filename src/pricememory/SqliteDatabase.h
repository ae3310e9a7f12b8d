#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A connection to one SQLite file through the C API; every failure is thrown as a PriceStoreError
// whose kind the store acts on (a damaged file is set aside, a full disk is said as such).
class SqliteDatabase
{
public:
    SqliteDatabase() = default;
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

    // Opens (creating when missing) the file for reading and writing.
    void open(const QString& path);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    sqlite3* handle() const { return m_db; }
    const QString& path() const { return m_path; }

    void exec(const char* sql);
    // The first column of the first row as a whole number; 0 without a row.
    qint64 integer(const char* sql);
    qint64 lastInsertId() const;

    // Throws the error the connection holds for the result code `rc`.
    [[noreturn]] void fail(int rc) const;

private:
    sqlite3* m_db = nullptr;
    QString m_path;
};

// A prepared statement, reset for the next use by reset() or when bound again from the start.
class SqliteStatement
{
public:
    SqliteStatement(SqliteDatabase& db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Parameters count from 1, as SQLite counts them.
    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind(int index, const QString& value);
    // True while a row is there to read; false once done.
    bool step();
    // Runs a statement that returns no row.
    void run();
    void reset();

    qint64 integer(int column) const;
    QString text(int column) const;
    bool isNull(int column) const;

private:
    SqliteDatabase& m_db;
    sqlite3_stmt* m_statement = nullptr;
};

// BEGIN IMMEDIATE: the write lock is taken at the start, so two windows wait for each other through
// the busy timeout instead of one failing part-way. Destroyed without commit(), it rolls back.
class SqliteTransaction
{
public:
    explicit SqliteTransaction(SqliteDatabase& db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;
    void commit();

private:
    SqliteDatabase& m_db;
    bool m_open = true;
};

// BEGIN (deferred): one snapshot for a run of reads. Ended by the destructor.
class SqliteReadTransaction
{
public:
    explicit SqliteReadTransaction(SqliteDatabase& db);
    ~SqliteReadTransaction();
    SqliteReadTransaction(const SqliteReadTransaction&) = delete;
    SqliteReadTransaction& operator=(const SqliteReadTransaction&) = delete;

private:
    SqliteDatabase& m_db;
};
