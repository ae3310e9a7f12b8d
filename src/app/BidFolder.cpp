#include "BidFolder.h"

#include "common/Prompter.h"

#include <QDir>
#include <QSettings>

namespace {

const QString kLastFolderKey = QStringLiteral("pastaLicitacao");
const QString kNoBidFiles = QStringLiteral("A pasta escolhida não tem os arquivos da licitação.");

} // namespace

BidFolder::BidFolder(QSettings& settings, FolderAsker asker, Prompter& prompter)
    : m_settings(settings), m_asker(std::move(asker)), m_prompter(prompter)
{
}

bool BidFolder::holdsBidFiles(const QString& folder)
{
    static const QStringList buyerFiles = {QStringLiteral("regout.txt"), QStringLiteral("regcab.txt"),
                                           QStringLiteral("regmed.txt"), QStringLiteral("regdes.txt"),
                                           QStringLiteral("leiame.txt")};
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries) {
        for (const QString& name : buyerFiles) {
            if (entry.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

QString BidFolder::resolve(const QStringList& arguments, const QString& currentFolder)
{
    // arguments[0] is the program; the first argument after it names the folder.
    if (arguments.size() > 1)
        return QDir(currentFolder).absoluteFilePath(arguments.at(1));

    // A folder with some of the files is a bid with a file missing: the start-up checks say which.
    if (holdsBidFiles(currentFolder))
        return currentFolder;

    QString start = m_settings.value(kLastFolderKey).toString();
    if (start.isEmpty() || !QDir(start).exists())
        start = QDir::homePath();
    for (;;) {
        const QString chosen = m_asker(start);
        if (chosen.isEmpty())
            return {};
        if (holdsBidFiles(chosen)) {
            m_chosen = chosen;
            return chosen;
        }
        m_prompter.information(kNoBidFiles);
        // Again from there: the bid most likely lies next to it.
        start = chosen;
    }
}

void BidFolder::rememberChoice()
{
    if (m_chosen.isEmpty())
        return;
    m_settings.setValue(kLastFolderKey, m_chosen);
    m_settings.sync();
}
