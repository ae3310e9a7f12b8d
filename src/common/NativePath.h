#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// A path as the file layer hands it to the system. On Linux, the bytes the system spells it with;
// on Windows, UTF-8, which the file layer turns into the wide characters Windows' own calls take,
// as SQLite and libxlsxwriter do with theirs: a folder named in any language opens, where the
// ANSI code page would lose what it cannot spell.
inline QByteArray nativePath(const QString& path)
{
#ifdef Q_OS_WIN
    return path.toUtf8();
#else
    return QFile::encodeName(path);
#endif
}

inline QString fromNativePath(const QByteArray& path)
{
#ifdef Q_OS_WIN
    return QString::fromUtf8(path);
#else
    return QFile::decodeName(path);
#endif
}
