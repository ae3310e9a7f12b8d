#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QSettings;

// Which bid folder the program works in. A folder named on the command line wins; a program started
// from the desktop menu starts in the home folder, where no bid lies, and asks for one instead.
class BidFolder
{
public:
    // Asks the user for a folder, starting at the one given; an empty text is Cancel.
    using FolderAsker = std::function<QString(const QString& startFolder)>;

    BidFolder(QSettings& settings, FolderAsker asker);

    // The folder to work in, or an empty text when the user cancelled the choice.
    QString resolve(const QStringList& arguments, const QString& currentFolder);

    // True when any of the buyer's files is in the folder, in any letter case.
    static bool holdsBidFiles(const QString& folder);

private:
    QSettings& m_settings;
    FolderAsker m_asker;
};
