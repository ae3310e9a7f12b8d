#pragma once

#include "AtomicFileWriter.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class FileSystemCalls;
class Medium;

// Replaces one file of the medium: lines go to a temporary file in the same folder, which is
// renamed over the old file only by commit(). Destroyed without commit, the old file stays.
class FileReplacer
{
public:
    ~FileReplacer();
    void writeLine(const QString& line);
    void writeBytes(const QByteArray& bytes);
    void commit();

private:
    friend class Medium;
    FileReplacer(const QByteArray& nativePath, std::shared_ptr<FileSystemCalls> calls, AtomicFileWriter::Sweep sweep);

    // The calls outlive the writer, which removes its temporary file through them.
    std::shared_ptr<FileSystemCalls> m_calls;
    AtomicFileWriter m_writer;
};

// The one way into the files of the medium: bare names in one folder, matched without regard to
// letter case; text as Windows-1252 lines; every failure thrown as an IoError.
class Medium
{
public:
    explicit Medium(QString folder);

    const QString& folder() const { return m_folder; }
    // The path of the entry that answers to this name in any letter case: a regular file first
    // (a same-case one before the others), then any other entry, else the name inside the folder.
    QString pathFor(const QString& name) const;

    // An existing regular file of that name; a directory does not count.
    bool exists(const QString& name) const;

    // Files larger than this are refused before anything is read: a bid of a million products
    // needs about 130 MB of dados.cot, and a sparse or endless file must not exhaust the memory.
    static constexpr qint64 ReadLimit = qint64(256) * 1024 * 1024;

    // Throws a CommandError naming the file when it holds more than ReadLimit bytes.
    QByteArray readAll(const QString& name) const;
    QStringList readLines(const QString& name) const;
    // The lines by the whole-file reader's rules (splitListLines), for the lists read in one go.
    QStringList readListLines(const QString& name) const;
    // The first line, or the empty text for an empty file.
    QString readFirstLine(const QString& name) const;
    // The file handed to `consume` in pieces of at most `pieceSize` bytes, in order, `passes` times
    // from its start through one opening (pass 0 first), with readAll's failures: a big file gone
    // through, its lines counted and then read, without being held whole.
    using PieceHandler = std::function<void(int pass, QByteArrayView piece)>;
    void readPieces(const QString& name, qsizetype pieceSize, int passes, const PieceHandler& consume) const;
    // The first `size` bytes, whatever follows them; a shorter file is "Read beyond end of file".
    QByteArray readRecord(const QString& name, int size) const;

    std::unique_ptr<FileReplacer> replace(const QString& name) const;
    void writeLines(const QString& name, const QStringList& lines) const;
    void writeRecord(const QString& name, const QByteArray& record) const;
    void remove(const QString& name) const;
    // Adds the bytes at the end of the file, creating it when missing, and makes them durable before
    // returning: a journal that must survive a power cut right after the call. A short write is a
    // full disk; a symbolic link in the file's place is refused.
    void append(const QString& name, const QByteArray& bytes) const;
    // Gives the file another name in the folder, replacing a file of that name.
    void rename(const QString& from, const QString& to) const;

    enum class Probe
    {
        Writable,
        WriteProtected,
    };
    // Removes an old probe file by its name, creates a new one and deletes it again. A read-only
    // medium answers WriteProtected; any other failure is thrown.
    Probe probeWritable(const QString& name) const;

    // Removes every temporary file the atomic writer left in the folder (a save cut by a power
    // loss); for the start, when no other copy of the program can be saving there. Once all are
    // gone, the saves of this medium no longer look for them.
    int removeStaleTemporaries() const;

    // Tests put calls here that fail where a real medium would; the default is the real calls.
    void setFileSystemCalls(std::shared_ptr<FileSystemCalls> calls);

private:
    QByteArray readAtMost(const QString& name, qint64 limit, bool refuseLonger) const;
    // Opens the file for reading; `size` is its size when it is a regular file, else -1.
    int openForReading(const QString& name, qint64& size) const;
    QByteArray readOpened(int fd, qint64 size, const QString& name, qint64 limit, bool refuseLonger) const;
    FileSystemCalls& calls() const;
    bool isRegularFile(const QByteArray& path) const;
    // pathFor() as the system spells it; `regular` tells whether that path was found a regular file.
    QByteArray nativePathFor(const QString& name, bool& regular) const;
    QByteArray nativePathFor(const QString& name) const;
    // nativePath(QDir(folder()).filePath(name)), without a QDir or a QString for every lookup.
    QByteArray nativeFilePath(const QString& name) const;
    std::shared_ptr<FileSystemCalls> sharedCalls() const;

    QString m_folder;
    // The folder as QDir spells it, in the system's encoding, with the separator a name is put after.
    QByteArray m_nativePrefix;
    std::shared_ptr<FileSystemCalls> m_calls;
    mutable bool m_temporariesSwept = false;
};
