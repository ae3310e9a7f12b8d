#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QLockFile;

// XDG_DATA_HOME in a folder of its own for as long as it lives, so that the supplier's price memory
// (PriceStore::defaultPath()) of a command or window under test starts empty and is never the real
// one of the user running the tests.
// Windows takes the data folder from the user's known folders, which no variable moves: there it
// is Qt's test folder, emptied first and held by one test program at a time.
class TempDataHome
{
public:
    TempDataHome();
    ~TempDataHome();
    TempDataHome(const TempDataHome&) = delete;
    TempDataHome& operator=(const TempDataHome&) = delete;

    QString path() const;
    // Where the price memory lives under it.
    QString memoryPath() const;

private:
#ifdef Q_OS_WIN
    std::unique_ptr<QLockFile> m_lock;
#else
    QTemporaryDir m_dir;
    QByteArray m_before;
    bool m_wasSet = false;
#endif
};
