#include "app/BidFolder.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

class TestBidFolder : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        m_home.reset(new QTemporaryDir);
        m_settings.reset(new QSettings(m_home->filePath("settings.ini"), QSettings::IniFormat));
        m_asked.clear();
        m_answer.clear();
    }

    void folderOnTheCommandLineWins()
    {
        QTemporaryDir bid;
        BidFolder folder(*m_settings, asker());
        QCOMPARE(folder.resolve({"cotacao", bid.path()}, m_home->path()), bid.path());
        // A relative name counts from where the program was started.
        QDir(m_home->path()).mkdir("licitacao");
        QCOMPARE(folder.resolve({"cotacao", "licitacao"}, m_home->path()), m_home->filePath("licitacao"));
        QVERIFY(m_asked.isEmpty());
    }

    void bidFolderStartsWithoutAsking_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("all lower case") << "regcab.txt";
        QTest::newRow("upper case, only one of the five") << "LEIAME.TXT";
        QTest::newRow("mixed case") << "RegOut.Txt";
    }

    void bidFolderStartsWithoutAsking()
    {
        QFETCH(QString, file);
        QTemporaryDir bid;
        touch(bid.filePath(file));
        BidFolder folder(*m_settings, asker());
        QCOMPARE(folder.resolve({"cotacao"}, bid.path()), bid.path());
        QVERIFY(m_asked.isEmpty());
    }

    void otherFolderAsksAndRemembersTheChoice()
    {
        QTemporaryDir chosen;
        m_answer = chosen.path();
        {
            BidFolder folder(*m_settings, asker());
            QCOMPARE(folder.resolve({"cotacao"}, m_home->path()), chosen.path());
        }
        QCOMPARE(m_asked, QStringList{QDir::homePath()});

        // Next time the folder chosen last is offered first.
        QSettings again(m_home->filePath("settings.ini"), QSettings::IniFormat);
        BidFolder folder(again, asker());
        m_answer.clear();
        QCOMPARE(folder.resolve({"cotacao"}, m_home->path()), QString());
        QCOMPARE(m_asked.last(), chosen.path());
    }

    void cancelEndsAndForgetsNothing()
    {
        m_settings->setValue("pastaLicitacao", m_home->path());
        BidFolder folder(*m_settings, asker());
        QCOMPARE(folder.resolve({"cotacao"}, m_home->path()), QString());
        QCOMPARE(m_settings->value("pastaLicitacao").toString(), m_home->path());
    }

    void rememberedFolderThatIsGoneStartsAtHome()
    {
        m_settings->setValue("pastaLicitacao", m_home->filePath("removida"));
        BidFolder folder(*m_settings, asker());
        folder.resolve({"cotacao"}, m_home->path());
        QCOMPARE(m_asked, QStringList{QDir::homePath()});
    }

private:
    BidFolder::FolderAsker asker()
    {
        return [this](const QString& start) {
            m_asked << start;
            return m_answer;
        };
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QSettings> m_settings;
    QStringList m_asked;
    QString m_answer;
};

QTEST_GUILESS_MAIN(TestBidFolder)
#include "tst_bidfolder.moc"
