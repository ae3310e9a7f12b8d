/*
 * Tests how BidFolder settles on the bid's folder, from the command line, the starting folder or a
 * chooser, and when that choice reaches the settings. The chooser is replaced by asker(), which
 * records each start folder in m_asked and replies with prepared answers. Messages go to a
 * ScriptedPrompter whose script cleanup() checks after each test.
 */
#include "app/BidFolder.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kNoBidFiles = QStringLiteral("A pasta escolhida não tem os arquivos da licitação.");

// An empty file is enough, as these tests turn on names alone. A failing QVERIFY here returns from
// this helper only; the calling test is marked as failed but runs on.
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
    // Qt Test calls this before each data row too, so no row sees the settings, answers or
    // questions of another. The folder comes first because the settings file lies in it.
    void init()
    {
        m_home.reset(new QTemporaryDir);
        m_settings.reset(new QSettings(m_home->filePath("settings.ini"), QSettings::IniFormat));
        m_asked.clear();
        m_answer.clear();
        m_answers.clear();
        m_prompter.reset(new ScriptedPrompter);
    }

    void cleanup() { QVERIFY2(m_prompter->done(), qPrintable(m_prompter->report())); }

    // The folder named is empty, yet it is taken without a question: an argument is not held to
    // the bid-file test that chosen folders must pass.
    void folderOnTheCommandLineWins()
    {
        QTemporaryDir bid;
        BidFolder folder(*m_settings, asker(), *m_prompter);
        QCOMPARE(folder.resolve({"cotacao", bid.path()}, m_home->path()), bid.path());
        // A relative name counts from where the program was started.
        QDir(m_home->path()).mkdir("licitacao");
        QCOMPARE(folder.resolve({"cotacao", "licitacao"}, m_home->path()), m_home->filePath("licitacao"));
        QVERIFY(m_asked.isEmpty());
    }

    // One file of the bid is enough to recognise the folder, whatever its letter case.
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
        BidFolder folder(*m_settings, asker(), *m_prompter);
        QCOMPARE(folder.resolve({"cotacao"}, bid.path()), bid.path());
        QVERIFY(m_asked.isEmpty());
    }

    void otherFolderAsksAndRemembersTheChoice()
    {
        QTemporaryDir chosen;
        touch(chosen.filePath("regcab.txt"));
        // m_answers is empty here, so asker() gives this reply to every question.
        m_answer = chosen.path();
        {
            BidFolder folder(*m_settings, asker(), *m_prompter);
            QCOMPARE(folder.resolve({"cotacao"}, m_home->path()), chosen.path());
            // Only once the medium has passed its checks.
            QVERIFY(!m_settings->contains("pastaLicitacao"));
            folder.rememberChoice();
        }
        QCOMPARE(m_asked, QStringList{QDir::homePath()});

        // Next time the folder chosen last is offered first.
        QSettings again(m_home->filePath("settings.ini"), QSettings::IniFormat);
        // A second QSettings on the same file stands for the next start of the program; it sees
        // the value that rememberChoice() stored through the first.
        BidFolder folder(again, asker(), *m_prompter);
        m_answer.clear();
        // The cleared answer acts as a cancel, so resolve() returns an empty text, but the start
        // folder offered has already been recorded.
        QCOMPARE(folder.resolve({"cotacao"}, m_home->path()), QString());
        QCOMPARE(m_asked.last(), chosen.path());
    }

    // init() left m_answer empty, which is the cancel. The stored folder must survive it.
    void cancelEndsAndForgetsNothing()
    {
        m_settings->setValue("pastaLicitacao", m_home->path());
        BidFolder folder(*m_settings, asker(), *m_prompter);
        QCOMPARE(folder.resolve({"cotacao"}, m_home->path()), QString());
        QCOMPARE(m_settings->value("pastaLicitacao").toString(), m_home->path());
    }

    // The stored path was never created, so the chooser must open at the home folder instead.
    void rememberedFolderThatIsGoneStartsAtHome()
    {
        m_settings->setValue("pastaLicitacao", m_home->filePath("removida"));
        BidFolder folder(*m_settings, asker(), *m_prompter);
        folder.resolve({"cotacao"}, m_home->path());
        QCOMPARE(m_asked, QStringList{QDir::homePath()});
    }

    // A folder with none of the bid's files was a wrong click: said so, and the chooser comes back
    // where the user was, until a bid folder is chosen or the choice is cancelled.
    void folderWithoutBidFilesAsksAgain_data()
    {
        QTest::addColumn<bool>("cancelAtLast");
        QTest::newRow("then a bid folder") << false;
        QTest::newRow("then cancelled") << true;
    }

    void folderWithoutBidFilesAsksAgain()
    {
        QFETCH(bool, cancelAtLast);
        QTemporaryDir empty;
        QTemporaryDir other;
        // A near miss of "leiame.txt": a folder that has files, but none with a bid name, must be
        // refused like the empty one.
        touch(other.filePath("leia-me.txt"));
        QTemporaryDir bid;
        touch(bid.filePath("REGMED.TXT"));
        // Two wrong folders and a last answer make three questions and two messages; the cancel
        // itself adds no message.
        m_answers = {empty.path(), other.path(), cancelAtLast ? QString() : bid.path()};
        m_prompter->expect(MessageKind::Information, MessageButtons::Ok, kNoBidFiles, MessageAnswer::Ok);
        m_prompter->expect(MessageKind::Information, MessageButtons::Ok, kNoBidFiles, MessageAnswer::Ok);

        BidFolder folder(*m_settings, asker(), *m_prompter);
        QCOMPARE(folder.resolve({"cotacao"}, m_home->path()), cancelAtLast ? QString() : bid.path());
        // Each refused folder becomes the next start: home, then the empty folder, then the other
        // one.
        QCOMPARE(m_asked, (QStringList{QDir::homePath(), empty.path(), other.path()}));
        folder.rememberChoice();
        // After a cancel the key was never set, and value() of a missing key reads as an empty
        // text.
        QCOMPARE(m_settings->value("pastaLicitacao").toString(), cancelAtLast ? QString() : bid.path());
    }

    // The starting folder was used without asking, so rememberChoice() must leave the older stored
    // choice alone.
    void folderNotChosenIsNotRemembered()
    {
        m_settings->setValue("pastaLicitacao", m_home->path());
        QTemporaryDir bid;
        touch(bid.filePath("regout.txt"));
        BidFolder folder(*m_settings, asker(), *m_prompter);
        QCOMPARE(folder.resolve({"cotacao"}, bid.path()), bid.path());
        folder.rememberChoice();
        QCOMPARE(m_settings->value("pastaLicitacao").toString(), m_home->path());
    }

private:
    // The function captures this and reads the answers when called, so a test may change m_answer
    // after building its BidFolder.
    BidFolder::FolderAsker asker()
    {
        return [this](const QString& start) {
            m_asked << start;
            return m_answers.isEmpty() ? m_answer : m_answers.takeFirst();
        };
    }

    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QSettings> m_settings;
    QStringList m_asked;
    QString m_answer;
    // Answers in turn, before m_answer.
    QStringList m_answers;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

QTEST_GUILESS_MAIN(TestBidFolder)
#include "tst_bidfolder.moc"
