/*
 * Keeps bids and the supplier's price list in one SQLite file, with the product texts held apart
 * by StoredTexts and referred to by id. The operations on the data run inside guarded(), which
 * opens the database when needed and, on a Damaged error, moves the file away and repeats the work
 * on a new one. Replacing or forgetting a bid or the list first collects the text ids its rows
 * used, then changes the rows, then lets StoredTexts drop what is unused, all in one transaction.
 * Merging the full-text index is a separate step after the commit.
 */
#include "PriceStore.h"

#include "common/FileSystemCalls.h"
#include "common/NativePath.h"
#include "pricememory/PriceStoreError.h"
#include "pricememory/PriceStoreSchema.h"
#include "pricememory/ProductText.h"
#include "pricememory/StoredTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>

#include <cerrno>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace {

const QString kFolderName = QStringLiteral("cotacao");
const QString kFileName = QStringLiteral("precos.sqlite");
const QString kDamagedSuffix = QStringLiteral(".danificado-");
// Both formats put the largest unit first, so that sorting them as text, as bids() does, sorts
// them by time.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;

// On Windows the user's own data folder is already closed to others by its permissions.
void restrictMode(const QByteArray& path, mode_t mode)
{
#ifndef Q_OS_WIN
    // The mask leaves out the file type bits: a folder's 040755 is compared as 0755. Only the
    // owner may change a mode, hence the check of the user; a failed chmod is ignored and does not
    // stop the opening.
    struct stat info;
    if (::lstat(path.constData(), &info) == 0 && (info.st_mode & 07777) != mode && info.st_uid == ::geteuid())
        ::chmod(path.constData(), mode);
#else
    Q_UNUSED(path);
    Q_UNUSED(mode);
#endif
}

QList<qint64> textIdsOf(SqliteDatabase& db, const char* sql, qint64 parameter)
{
    SqliteStatement statement(db, sql);
    // 0 means that the statement has no placeholder, as for the price list. With a placeholder it
    // would stay unbound, which SQLite reads as NULL, and no row would match.
    if (parameter)
        statement.bind(1, parameter);
    QList<qint64> ids;
    while (statement.step())
        ids.append(statement.integer(0));
    return ids;
}

} // namespace

QString PriceStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/') + kFolderName +
           QLatin1Char('/') + kFileName;
}

PriceStore::PriceStore(QString path) : m_path(std::move(path)) {}

void PriceStore::open()
{
    if (m_db.isOpen())
        return;
    try {
        openOnce();
    } catch (const PriceStoreError& error) {
        // Only damage leads to a new file. A busy, newer or unwritable memory stays where it is
        // and the error goes to the caller, as does a failure of the second openOnce().
        if (error.kind() != PriceStoreError::Kind::Damaged)
            throw;
        setAside();
        openOnce();
    }
}

void PriceStore::close()
{
    m_db.close();
}

void PriceStore::prepareFiles()
{
    const QFileInfo info(m_path);
    const QString folder = info.absolutePath();
    // Qt makes folders through Windows' own calls, which leave errno alone: an old errno would
    // name a reason that is not this one, and a permission is the likeliest there.
    errno = 0;
    if (!QDir().mkpath(folder))
        throw PriceStoreError::fromSystemError(folder, errno ? errno : EACCES);
    restrictMode(nativePath(folder), kFolderMode);

    FileSystemCalls& calls = FileSystemCalls::system();
    const QByteArray file = nativePath(m_path);
    struct stat existing;
    // lstat, not stat, so that a link is seen as a link and not as the file it points to. The
    // Damaged error below makes open() rename whatever is there out of the way.
    if (calls.lstat(file.constData(), &existing) == 0) {
        // A folder or a link where the file belongs is no memory of ours.
        if (!S_ISREG(existing.st_mode))
            throw PriceStoreError(PriceStoreError::Kind::Damaged,
                                  kPriceMemoryFailed.arg(QStringLiteral("não é um arquivo")));
        restrictMode(file, kFileMode);
        return;
    }
    // SQLite gives the -wal and -shm files the mode of the database file, so it is created first.
    const int fd = calls.open(file.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        // O_EXCL lets one of two windows create the file; the other gets EEXIST and goes on to
        // open that same file.
        if (errno == EEXIST)
            return;
        throw PriceStoreError::fromSystemError(folder, errno);
    }
    // The file stays empty: SQLite takes a file of zero length as a new database.
    calls.close(fd);
}

void PriceStore::openOnce()
{
    prepareFiles();
    m_db.open(m_path);
    try {
        // Nothing is written to a file that is not ours before it is known to be ours.
        PriceStoreSchema::verify(m_db);
        m_db.integer("PRAGMA journal_mode = WAL");
        // FULL syncs the log at each commit; with NORMAL, a power cut could undo the last
        // committed bids.
        m_db.exec("PRAGMA synchronous = FULL");
        m_db.exec("PRAGMA foreign_keys = ON");
        m_db.exec("PRAGMA secure_delete = FAST");
        // A matching run reads the same index pages for thousands of products.
        m_db.exec("PRAGMA cache_size = -16000");
        PriceStoreSchema::migrate(m_db);
    } catch (...) {
        m_db.close();
        throw;
    }
}

void PriceStore::setAside()
{
    // An open connection would go on using the renamed file on Unix and block the rename on
    // Windows.
    m_db.close();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString copy = m_path + kDamagedSuffix + stamp;
    // exists() follows links and reports a dangling one as missing, so isSymLink() is asked too: a
    // rename could otherwise replace it. A second copy within the same second gets "-2", a third
    // "-3".
    for (int n = 2; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n)
        copy = m_path + kDamagedSuffix + stamp + QLatin1Char('-') + QString::number(n);
    const QByteArray from = nativePath(m_path);
    const QByteArray to = nativePath(copy);
    FileSystemCalls& calls = FileSystemCalls::system();
    if (calls.rename(from.constData(), to.constData()) != 0) {
        // The system error lends only its text to the message. The kind stays NotWritable even for
        // a full disk, and since it is not Damaged, nobody tries to set the file aside again.
        const PriceStoreError why = PriceStoreError::fromSystemError(QFileInfo(m_path).absolutePath(), errno);
        throw PriceStoreError(PriceStoreError::Kind::NotWritable,
                              kPriceMemoryNotSetAside.arg(QFileInfo(copy).fileName(), why.text()));
    }
    // A log of the old file's pages must not be played into the new one; it stays with its file.
    calls.rename((from + "-wal").constData(), (to + "-wal").constData());
    // The -shm file is only an index into the log, which SQLite rebuilds. Neither result is
    // checked, because both files are normally gone after the last connection closes.
    calls.unlink((from + "-shm").constData());
    m_damagedCopy = QFileInfo(copy).fileName();
}

QString PriceStore::takeDamagedNotice()
{
    if (m_damagedCopy.isEmpty())
        return QString();
    const QString notice = kPriceMemoryDamaged.arg(m_damagedCopy);
    m_damagedCopy.clear();
    return notice;
}

// Damage may show only when a page is read, long after open() succeeded, so it is caught here as
// well. As `work` may run twice, it must build its results afresh and change members only after
// its commit. Damage in the second run goes to the caller.
template <typename Work> auto PriceStore::guarded(Work work) -> decltype(work())
{
    open();
    try {
        return work();
    } catch (const PriceStoreError& error) {
        if (error.kind() != PriceStoreError::Kind::Damaged)
            throw;
    }
    // By now the exception has destroyed the statements and the transaction of the first run, so
    // the database can be closed.
    setAside();
    open();
    return work();
}

void PriceStore::read(const std::function<void(SqliteDatabase&)>& reads)
{
    // `reads` may be called a second time after a partial first run, so it must clear what it
    // collects before it starts.
    guarded([&] {
        SqliteReadTransaction transaction(m_db);
        reads(m_db);
    });
}

qint64 PriceStore::recordBid(const BidHeader& header, const QList<BidProduct>& products, const QDateTime& recordedAt)
{
    return guarded([&] {
        SqliteTransaction transaction(m_db);
        // Trimmed for the lookup and the insert alike, so a stray blank at either end does not
        // make a second bid of the same process.
        const QString buyer = header.buyer.trimmed();
        const QString process = header.process.trimmed();
        QList<qint64> oldTexts;
        SqliteStatement existing(m_db, "SELECT id FROM bids WHERE buyer = ? AND process = ?");
        existing.bind(1, buyer).bind(2, process);
        if (existing.step()) {
            const qint64 oldId = existing.integer(0);
            existing.reset();
            // Read before the delete, while the entries still tell which texts the old bid used.
            oldTexts = textIdsOf(m_db, "SELECT DISTINCT text_id FROM entries WHERE bid_id = ?", oldId);
            SqliteStatement(m_db, "DELETE FROM bids WHERE id = ?").bind(1, oldId).run();
        }
        SqliteStatement insertBid(m_db, "INSERT INTO bids (buyer, process, bid_date, recorded_at) VALUES (?, ?, ?, ?)");
        insertBid.bind(1, buyer)
            .bind(2, process)
            .bind(3, header.date.toString(kDateFormat))
            .bind(4, recordedAt.toString(kTimeFormat))
            .run();
        // Taken before the loop, because each later insert changes the last id.
        const qint64 bidId = m_db.lastInsertId();

        StoredTexts texts(m_db);
        SqliteStatement insertEntry(m_db,
                                    "INSERT INTO entries (bid_id, code, text_id, price, brand) VALUES (?, ?, ?, ?, ?)");
        for (const BidProduct& product : products) {
            const qint64 textId = texts.idFor(product.name, product.unit, product.description);
            insertEntry.bind(1, bidId)
                .bind(2, product.code)
                .bind(3, textId)
                .bind(4, product.price)
                .bind(5, product.brand.trimmed())
                .run();
        }
        texts.indexAdded();
        // Comes after the new entries, so that texts used by both the old and the new bid are
        // kept. If the old bid used texts 5 and 6 and the new one uses 6 and 7, only 5 can go.
        texts.dropUnused(oldTexts);
        transaction.commit();
        // Counted after the commit, so a bid rolled back, or run again by guarded(), is not
        // counted twice.
        m_textsSinceMerge += texts.added();
        return bidId;
    });
}

void PriceStore::replacePriceList(const QList<PriceListEntry>& entries, const QDateTime& importedAt)
{
    guarded([&] {
        SqliteTransaction transaction(m_db);
        const QList<qint64> oldTexts = textIdsOf(m_db, "SELECT DISTINCT text_id FROM price_list_entries", 0);
        m_db.exec("DELETE FROM price_list_entries");
        StoredTexts texts(m_db);
        SqliteStatement insert(m_db,
                               "INSERT INTO price_list_entries (code, text_id, price, brand) VALUES (?, ?, ?, ?)");
        for (const PriceListEntry& entry : entries) {
            insert.bind(1, entry.code.trimmed())
                .bind(2, texts.idFor(entry.name, entry.unit, entry.description))
                .bind(3, entry.price)
                .bind(4, entry.brand.trimmed())
                .run();
        }
        // The fixed id 1 makes each import replace the row of the one before; priceList() reads
        // that row.
        SqliteStatement(m_db, "INSERT OR REPLACE INTO price_list_imports (id, imported_at) VALUES (1, ?)")
            .bind(1, importedAt.toString(kTimeFormat))
            .run();
        texts.indexAdded();
        texts.dropUnused(oldTexts);
        transaction.commit();
    });
    // The supplier waits for an import anyway, and a list's texts are all new to the index.
    mergeIndex();
}

void PriceStore::forgetBid(qint64 bidId)
{
    guarded([&] {
        SqliteTransaction transaction(m_db);
        const QList<qint64> oldTexts = textIdsOf(m_db, "SELECT DISTINCT text_id FROM entries WHERE bid_id = ?", bidId);
        // An unknown id deletes nothing and is no error; the merge still runs.
        SqliteStatement(m_db, "DELETE FROM bids WHERE id = ?").bind(1, bidId).run();
        StoredTexts(m_db).dropUnused(oldTexts);
        transaction.commit();
    });
    // The index keeps the words of removed texts until it is merged: forgotten is gone, and the
    // next matching reads one piece.
    mergeIndex();
}

void PriceStore::forgetPriceList()
{
    guarded([&] {
        SqliteTransaction transaction(m_db);
        const QList<qint64> oldTexts = textIdsOf(m_db, "SELECT DISTINCT text_id FROM price_list_entries", 0);
        // Both tables are emptied together, so priceList() then gives 0 entries and an invalid
        // time.
        m_db.exec("DELETE FROM price_list_entries; DELETE FROM price_list_imports;");
        StoredTexts(m_db).dropUnused(oldTexts);
        transaction.commit();
    });
    // The index keeps the words of removed texts until it is merged: forgotten is gone, and the
    // next matching reads one piece.
    mergeIndex();
}

void PriceStore::forgetEverything()
{
    guarded([&] {
        SqliteTransaction transaction(m_db);
        m_db.exec("DELETE FROM entries; DELETE FROM bids; DELETE FROM price_list_entries; "
                  "DELETE FROM price_list_imports;");
        StoredTexts(m_db).dropAll();
        // VACUUM cannot run inside a transaction, so the commit comes first.
        transaction.commit();
        // What was forgotten leaves the file and its log too, not only the tables.
        m_db.exec("VACUUM");
        // In WAL mode VACUUM writes through the log too, so the checkpoint follows it: it copies
        // the pages into the database and cuts the log to zero length.
        m_db.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    });
}

void PriceStore::mergeIndex()
{
    // An insert into the column named like the table is a command to the full-text index and adds
    // no row.
    guarded([&] { m_db.exec("INSERT INTO text_index (text_index) VALUES ('optimize')"); });
    // Not reached when the merge throws: the count then stays, and mergeIndexIfGrown() tries
    // again.
    m_textsSinceMerge = 0;
}

void PriceStore::mergeIndexIfGrown()
{
    // Two bids that add 600 texts each reach 1200 and bring a merge; one alone does not. The count
    // starts at 0 with each PriceStore and leaves out what other windows add.
    if (m_textsSinceMerge >= kMergeAfterTexts)
        mergeIndex();
}

QList<StoredBid> PriceStore::bids()
{
    return guarded([&] {
        // Bids of the same date are ordered by when they were recorded, then by id, so the order
        // is stable. A bid without products is still listed, with 0 entries.
        SqliteStatement statement(m_db, "SELECT b.id, b.buyer, b.process, b.bid_date, b.recorded_at, "
                                        "(SELECT count(*) FROM entries e WHERE e.bid_id = b.id) "
                                        "FROM bids b ORDER BY b.bid_date DESC, b.recorded_at DESC, b.id DESC");
        QList<StoredBid> bids;
        while (statement.step()) {
            StoredBid bid;
            bid.id = statement.integer(0);
            bid.header.buyer = statement.text(1);
            bid.header.process = statement.text(2);
            bid.header.date = QDate::fromString(statement.text(3), kDateFormat);
            bid.recordedAt = QDateTime::fromString(statement.text(4), kTimeFormat);
            bid.entries = int(statement.integer(5));
            bids.append(bid);
        }
        return bids;
    });
}

PriceListSummary PriceStore::priceList()
{
    return guarded([&] {
        PriceListSummary summary;
        // An import of an empty list gives 0 entries with a valid time, unlike no import at all.
        summary.entries = int(m_db.integer("SELECT count(*) FROM price_list_entries"));
        SqliteStatement statement(m_db, "SELECT imported_at FROM price_list_imports WHERE id = 1");
        if (statement.step())
            summary.importedAt = QDateTime::fromString(statement.text(0), kTimeFormat);
        return summary;
    });
}

bool PriceStore::isEmpty()
{
    return guarded([&] {
        // Looks at the entries and not at the import, so an empty imported list counts as empty.
        // EXISTS stops at the first row, where a count would read them all.
        return m_db.integer(
                   "SELECT NOT EXISTS (SELECT 1 FROM bids) AND NOT EXISTS (SELECT 1 FROM price_list_entries)") != 0;
    });
}
