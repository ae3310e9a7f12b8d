/*
 * Keeps one product_texts row for each trimmed name, unit and description, found again through a
 * hash of the three. idFor reuses or inserts a row, normally leaving it out of the full-text
 * index; indexAdded then indexes in one statement all rows above the highest id seen at
 * construction. It belongs after the last idFor and runs once, since a second call would insert
 * the same rows again.
 */
#include "StoredTexts.h"

#include "pricememory/ProductText.h"
#include "pricememory/SqliteDatabase.h"

namespace {

// Separates the fields in the key's text; no product text holds it.
constexpr char16_t kFieldSeparator = 0x1F;

} // namespace

qint64 storedTextKey(QStringView text)
{
    quint64 hash = 14695981039346656037ull;
    for (const QChar c : text) {
        hash ^= c.unicode();
        hash *= 1099511628211ull;
    }
    // The unsigned product wraps modulo 2^64, as the hash needs; the cast keeps the bits, so a key
    // may be negative.
    return qint64(hash);
}

StoredTexts::StoredTexts(SqliteDatabase& db)
    : m_db(db), m_find(db, "SELECT id, name, unit, description FROM product_texts WHERE text_key = ?"),
      m_insert(db, "INSERT INTO product_texts (text_key, match_key, name, unit, description, normalized) "
                   "VALUES (?, ?, ?, ?, ?, ?)"),
      m_newestBefore(db.integer("SELECT coalesce(max(id), 0) FROM product_texts"))
{
}

qint64 StoredTexts::idFor(const QString& name, const QString& unit, const QString& description)
{
    const QString trimmedName = name.trimmed();
    const QString trimmedUnit = unit.trimmed();
    const QString trimmedDescription = description.trimmed();
    // With the separator, "AB" and "C" give another key than "A" and "BC".
    const QString keyText =
        trimmedName + QChar(kFieldSeparator) + trimmedUnit + QChar(kFieldSeparator) + trimmedDescription;
    const qint64 key = storedTextKey(keyText);

    // Different texts can share a key, so it only narrows the search: the three fields decide.
    m_find.bind(1, key);
    while (m_find.step()) {
        if (m_find.text(1) == trimmedName && m_find.text(2) == trimmedUnit && m_find.text(3) == trimmedDescription) {
            const qint64 id = m_find.integer(0);
            // Returning early leaves the SELECT part-way through its rows; the reset ends that
            // read.
            m_find.reset();
            return id;
        }
    }
    // The unit stays out of the match text, so one product in two units has two rows with the same
    // match_key.
    const QString normalized = productMatchText(trimmedName, trimmedDescription);
    m_insert.bind(1, key)
        .bind(2, matchKey(normalized))
        .bind(3, trimmedName)
        .bind(4, trimmedUnit)
        .bind(5, trimmedDescription)
        .bind(6, normalized)
        .run();
    ++m_added;
    const qint64 id = m_db.lastInsertId();
    // SQLite numbers a new row after the newest, save when the newest holds the largest number;
    // such a row is indexed on its own.
    if (id <= m_newestBefore)
        SqliteStatement(m_db, "INSERT INTO text_index (rowid, normalized) VALUES (?, ?)")
            .bind(1, id)
            .bind(2, normalized)
            .run();
    return id;
}

void StoredTexts::indexAdded()
{
    if (m_added == 0)
        return;
    // If the newest id was 40 and idFor stored 41 and 42, this picks up just those two.
    SqliteStatement(m_db, "INSERT INTO text_index (rowid, normalized) "
                          "SELECT id, normalized FROM product_texts WHERE id > ?")
        .bind(1, m_newestBefore)
        .run();
}

void StoredTexts::dropUnused(const QList<qint64>& ids)
{
    // ?1 stands in three places, so one bind fills them all.
    SqliteStatement drop(m_db, "DELETE FROM product_texts WHERE id = ?1 "
                               "AND NOT EXISTS (SELECT 1 FROM entries WHERE text_id = ?1) "
                               "AND NOT EXISTS (SELECT 1 FROM price_list_entries WHERE text_id = ?1)");
    for (const qint64 id : ids)
        drop.bind(1, id).run();
}

void StoredTexts::dropAll()
{
    // Unlike dropUnused, this does not look for prices that still name a text.
    m_db.exec("DELETE FROM product_texts; INSERT INTO text_index (text_index) VALUES ('rebuild');");
}
