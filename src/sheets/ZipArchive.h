#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The zip container of xlsx and ods files, read from memory within SheetLimits: at most
// kMaxZipEntries entries, at most kMaxInflatedBytes inflated over every entry read, the inflated
// bytes counted as they come (the sizes the zip declares are only used to refuse early). Stored and
// deflated entries only, which is what every spreadsheet program writes.
class ZipReader
{
public:
    // Reads the central directory; false with error() set when the bytes are not a usable zip.
    bool open(const QByteArray& bytes);

    // Entry names are compared without regard to letter case or a leading "/", as the package
    // formats of both xlsx and ods allow.
    bool contains(const QString& name) const;
    // Every entry's name as the zip spells it, in the order of its directory.
    QStringList names() const { return m_names; }
    // The entry's inflated bytes; nullopt with error() set when it is missing, broken or over the
    // budget.
    std::optional<QByteArray> read(const QString& name);

    QString error() const { return m_error; }

private:
    struct Entry
    {
        QString name;
        quint16 flags = 0;
        quint16 method = 0;
        quint32 crc = 0;
        qint64 compressedSize = 0;
        qint64 size = 0;
        qint64 localHeaderOffset = 0;
    };

    bool fail(const QString& error);
    std::optional<QByteArray> inflateEntry(const Entry& entry, const char* data, qint64 compressedSize);

    QByteArray m_bytes;
    QHash<QString, Entry> m_entries; // by normalised name
    QStringList m_names;
    qint64 m_inflated = 0;
    QString m_error;
};

// A zip written to memory: every entry deflated except the ones asked stored (an ods file's
// "mimetype" must be the first entry and stored).
class ZipWriter
{
public:
    void addStored(const QString& name, const QByteArray& data);
    // False when zlib fails (out of memory). `level` is zlib's, -1 its default; a large part packs
    // several times faster at 1 for a file a third larger.
    bool addDeflated(const QString& name, const QByteArray& data, int level = -1);
    QByteArray finish();

private:
    void addEntry(const QString& name, const QByteArray& stored, quint16 method, quint32 crc, qint64 size);

    QByteArray m_out;
    QByteArray m_directory;
    int m_count = 0;
    // Every entry of one package carries the time its first entry was written, in DOS form.
    quint16 m_time = 0;
    quint16 m_date = 0;
};
