#pragma once

#include "pricememory/SqliteDatabase.h"

#include <QList>
#include <QString>

// The product texts of the memory, each kept once for all the prices that name it, within the
// caller's transaction.
class StoredTexts
{
public:
    explicit StoredTexts(SqliteDatabase& db);

    // The id of the stored name, unit and description, stored now when new.
    qint64 idFor(const QString& name, const QString& unit, const QString& description);
    // Adds the texts stored by idFor to the full-text index; before the transaction commits.
    void indexAdded();
    // Removes those of `ids` that no price names any more.
    void dropUnused(const QList<qint64>& ids);
    void dropAll();
    // Texts stored by idFor so far.
    int added() const { return m_added; }

private:
    SqliteDatabase& m_db;
    SqliteStatement m_find;
    SqliteStatement m_insert;
    qint64 m_newestBefore = 0;
    int m_added = 0;
};

// A 64-bit FNV-1a hash of a text's UTF-16 code units: the keys the file's indexes hold. It is
// written here and not taken from Qt, whose string hash may change between versions and would
// leave older files unreadable.
qint64 storedTextKey(QStringView text);
// The key of a product's normalised text, for finding the same description.
inline qint64 matchKey(const QString& normalized)
{
    return storedTextKey(normalized);
}
