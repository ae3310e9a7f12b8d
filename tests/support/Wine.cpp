#include "Wine.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

bool runningUnderWine()
{
#ifdef Q_OS_WIN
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
    static const auto unixName =
        reinterpret_cast<UnixName>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name"));
    if (!unixName)
        return path;
    char* name =
        unixName(reinterpret_cast<LPCWSTR>(QString(path).replace(QLatin1Char('/'), QLatin1Char('\\')).utf16()));
    if (!name)
        return path;
    const QString result = QString::fromUtf8(name);
    HeapFree(GetProcessHeap(), 0, name);
    return result;
#else
    return path;
#endif
}

QString hostProgram(const QString& name)
{
    if (runningUnderWine()) {
        for (const char* folder : {"Z:/usr/bin/", "Z:/usr/local/bin/", "Z:/bin/"}) {
            const QString program = QLatin1String(folder) + name;
            if (QFile::exists(program))
                return program;
        }
    }
    return name;
}
