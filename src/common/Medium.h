#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

enum class FileOp
{
    OpenRead,
    OpenWrite,
    Write,
    Commit,
    Remove,
};

// Tests inject failures here: the hook runs before each operation and may throw an IoError.
using FaultHook = std::function<void(FileOp op, const QString& name)>;

class Medium;

// Replaces one file of the medium atomically: lines go to a temporary file in the same folder,
// which is renamed over the old file only by commit(). Destroyed without commit, the old file stays.
class FileReplacer
{
public:
    ~FileReplacer();
    void writeLine(const QString& line);
    void writeBytes(const QByteArray& bytes);
    void commit();

private:
    friend class Medium;
    FileReplacer(const Medium& medium, QString name, const QString& path);

    const Medium& m_medium;
    QString m_name;
    QSaveFile m_file;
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

    QByteArray readAll(const QString& name) const;
    QStringList readLines(const QString& name) const;
    // The lines by the whole-file reader's rules (splitListLines), for the lists read in one go.
    QStringList readListLines(const QString& name) const;
    // The first line, or the empty text for an empty file.
    QString readFirstLine(const QString& name) const;
    // The first `size` bytes; a shorter file is "Read beyond end of file".
    QByteArray readRecord(const QString& name, int size) const;

    std::unique_ptr<FileReplacer> replace(const QString& name) const;
    void writeLines(const QString& name, const QStringList& lines) const;
    void writeRecord(const QString& name, const QByteArray& record) const;
    void remove(const QString& name) const;

    enum class Probe
    {
        Writable,
        WriteProtected,
    };
    // Creates (or truncates) the probe file and deletes it again. A read-only medium answers
    // WriteProtected; any other failure is thrown.
    Probe probeWritable(const QString& name) const;

    void setFaultHook(FaultHook hook) { m_hook = std::move(hook); }

private:
    friend class FileReplacer;
    void fault(FileOp op, const QString& name) const;
    QString writablePath(const QString& name) const;

    QString m_folder;
    FaultHook m_hook;
};
