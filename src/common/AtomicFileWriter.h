#pragma once

#include <QByteArray>
#include <QString>

class FileSystemCalls;

// Replaces one file so that it holds either all its old bytes or all its new ones. The bytes go to
// a new temporary file beside the target; commit() syncs it, renames it over the target and syncs
// the folder. Every call is checked and every failure is thrown as an IoError, with the temporary
// file removed and the target untouched. Destroyed without commit, it leaves the target as it was.
//
// We do not use QSaveFile: on a full medium Qt 6.4 drops the error of its last flush and commits
// an empty file in place of any file under 16 KB.
class AtomicFileWriter
{
public:
    // Whether the writer first removes the stale temporaries of the target's folder. A folder
    // swept at the program's start, under the lock of the bid, gets no new ones from anybody else.
    enum class Sweep
    {
        StaleTemporaries,
        None,
    };

    // Refuses a target that is a symbolic link or a folder ("File access denied"): a link on the
    // medium must not make us replace a file somewhere else.
    AtomicFileWriter(const QString& targetPath, FileSystemCalls& calls);
    // The same with the target as the system spells it (QFile::encodeName).
    AtomicFileWriter(const QByteArray& nativeTarget, FileSystemCalls& calls, Sweep sweep);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(const QByteArray& bytes);
    void commit();

    // Whether `name` is one the writer gives its temporary files ("~cot" and four digits, ".tmp").
    static bool isTemporaryName(const QByteArray& name);
    // Removes the writer's temporary files in `folder` whose last change is at least `minimumAge`
    // seconds old: regular files of exactly that name, never a link or a folder. A power loss
    // during a save leaves them behind, and on a full stick they add up. Failures are ignored;
    // the next save tries again. Returns how many were removed; `complete`, when given, tells
    // whether the folder was read and every one of them is gone.
    static int removeStaleTemporaries(const QByteArray& folder, FileSystemCalls& calls, qint64 minimumAge,
                                      bool* complete = nullptr);
    // A live writer changes its temporary with every write and keeps it for seconds; the longest
    // quiet spell is the sync of a big file on a slow stick. Ten minutes untouched is none of ours.
    static constexpr qint64 StaleAge = 10 * 60;

private:
    void start(Sweep sweep);
    void flushBuffer();
    // Every byte through write() calls, a short write continued.
    void writeOut(const char* data, qsizetype left);
    // The errno a failed write is reported as.
    int writeError(int error, qint64 left);
    [[noreturn]] void fail(int error);
    void discard();

    FileSystemCalls& m_calls;
    QByteArray m_target;
    QByteArray m_folder;
    QByteArray m_temporary;
    QByteArray m_buffer;
    int m_fd = -1;
    bool m_done = false;
};
