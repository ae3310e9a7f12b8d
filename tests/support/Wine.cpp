/*
 * Tells whether the program runs under Wine, translates paths for Linux programs and runs such
 * programs to their end. A run writes a shell script into a temporary folder, starts it detached
 * and polls for a status file, since there is no process handle to wait on. Output and errors come
 * back through files in the same folder.
 */
#include "Wine.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool runningUnderWine()
{
#ifdef Q_OS_WIN
    // Looked up once per process; ntdll is loaded in every Windows process, so a module handle is
    // enough.
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return wine;
#else
    return false;
#endif
}

QString hostPath(const QString& path)
{
#ifdef Q_OS_WIN
    if (!runningUnderWine())
        return path;
    using UnixName = char*(CDECL*)(LPCWSTR);
    // Through a function type of no arguments, which GCC lets a cast change without a warning.
    static const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (!unixName)
        return path;
    // Wine's function expects a Windows path, while Qt writes its paths with forward slashes.
    const QString windowsPath = QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
    char* name = unixName(reinterpret_cast<LPCWSTR>(windowsPath.utf16()));
    if (!name)
        return path;
    const QString result = QString::fromUtf8(name);
    // The name was allocated on the process heap, so it is copied first and then freed there.
    HeapFree(GetProcessHeap(), 0, name);
    return result;
#else
    return path;
#endif
}

namespace {

QByteArray shellQuoted(const QString& word)
{
    // A quote inside the word closes the quoting, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    return '\'' + word.toUtf8().replace('\'', "'\\''") + '\'';
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

int runHostProgram(const QString& program, const QStringList& arguments, QByteArray* output, QByteArray* errors,
                   int timeoutMs)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("run.sh"));
    const QString status = dir.filePath(QStringLiteral("status"));
    QByteArray command = shellQuoted(program);
    for (const QString& argument : arguments)
        command += ' ' + shellQuoted(argument);
    // The status is renamed into place whole, so that it is read only once written.
    const QByteArray text = "PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin\n" + command + " >" +
                            shellQuoted(hostPath(dir.filePath(QStringLiteral("out")))) + " 2>" +
                            shellQuoted(hostPath(dir.filePath(QStringLiteral("err")))) + " </dev/null\necho $? >" +
                            shellQuoted(hostPath(status + QStringLiteral(".new"))) + "\nmv " +
                            shellQuoted(hostPath(status + QStringLiteral(".new"))) + ' ' +
                            shellQuoted(hostPath(status)) + '\n';
    QFile file(script);
    if (!dir.isValid() || !file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return -1;
    // Closed before the start, so that the shell finds the whole text on disk.
    file.close();
    if (!QProcess::startDetached(QStringLiteral("Z:/bin/sh"), {hostPath(script)}))
        return -1;
    const QDeadlineTimer deadline(timeoutMs);
    // The deadline ends only the wait; nothing here stops the program itself.
    while (!QFile::exists(status)) {
        if (deadline.hasExpired())
            return -1;
        QThread::msleep(10);
    }
    // The script writes the status after the program has ended, so both files are complete by now.
    if (output)
        *output = contents(dir.filePath(QStringLiteral("out")));
    if (errors)
        *errors = contents(dir.filePath(QStringLiteral("err")));
    bool ok = false;
    // The shell's echo adds a line end, so "0\n" is trimmed before it is parsed; text that is no
    // number gives -1.
    const int code = contents(status).trimmed().toInt(&ok);
    return ok ? code : -1;
}
