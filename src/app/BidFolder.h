#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class Prompter;
class QSettings;

// Which bid folder the program works in. A folder named on the command line wins; a program started
// from the desktop menu starts in the home folder, where no bid lies, and asks for one instead. A
// chosen folder without any of the bid's files is a slip of the mouse, not a damaged medium: the
// user is told so and asked again.
class BidFolder
{
public:
    // Asks the user for a folder, starting at the one given; an empty text is Cancel.
    using FolderAsker = std::function<QString(const QString& startFolder)>;

    BidFolder(QSettings& settings, FolderAsker asker, Prompter& prompter);

    // The folder to work in, or an empty text when the user cancelled the choice.
    QString resolve(const QStringList& arguments, const QString& currentFolder);
    // Offers the folder chosen in resolve() first next time. Called once the folder has passed the
    // start-up checks, so a damaged medium is not offered again; a folder that was not chosen
    // (command line, current folder) leaves the remembered one as it was.
    void rememberChoice();

    // True when any of the buyer's files is in the folder, in any letter case.
    static bool holdsBidFiles(const QString& folder);

private:
    QSettings& m_settings;
    FolderAsker m_asker;
    Prompter& m_prompter;
    QString m_chosen;
};
