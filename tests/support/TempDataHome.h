#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// XDG_DATA_HOME in a folder of its own for as long as it lives, so that the supplier's price memory
// (PriceStore::defaultPath()) of a command or window under test starts empty and is never the real
// one of the user running the tests.
class TempDataHome
{
public:
    TempDataHome();
    ~TempDataHome();
    TempDataHome(const TempDataHome&) = delete;
    TempDataHome& operator=(const TempDataHome&) = delete;

    QString path() const { return m_dir.path(); }
    // Where the price memory lives under it.
    QString memoryPath() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
    bool m_wasSet = false;
};
