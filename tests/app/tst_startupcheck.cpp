/*
 * Tests the start-up check of the medium: the five bid files must be there, and a probe file,
 * tmp.txt, must be creatable and is gone afterwards. Each test lays files on a TempMedium, scripts
 * the messages it expects in a ScriptedPrompter and compares the verdict. Missing files give one
 * message and do not stop the probe, so both problems can be reported in one run.
 */
#include "app/StartupCheck.h"
#include "common/CommandError.h"
#include "support/ErrorBox.h"
#include "support/ReadOnlyMount.h"
#include "support/ScriptedPrompter.h"
#include "support/TempMedium.h"
#include "support/Wine.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

const QString kMissing =
    QStringLiteral("Este disquete pode estar com problemas. \rVoce deverá requisitar um novo disquete!");
const QString kProtected = QStringLiteral("O disquete está protegido contra gravação!\r\rO sistema será encerrado");

// The names in `except` must be spelled in lower case as in the list here, since the comparison is
// exact.
void putAll(const TempMedium& medium, const QStringList& except = {})
{
    for (const char* name : {"regout.txt", "regcab.txt", "regmed.txt", "regdes.txt", "leiame.txt"}) {
        if (!except.contains(QLatin1String(name)))
            medium.put(QLatin1String(name), "x\r\n");
    }
}

} // namespace

class TestStartupCheck : public QObject
{
    Q_OBJECT

private slots:
    void allPresent();
    void missingFiles_data();
    void missingFiles();
    void existingProbeIsDeleted();
    void writeProtected_data();
    void writeProtected();
    void probeThroughLinkIsAnError();
};

void TestStartupCheck::allPresent()
{
    TempMedium medium;
    putAll(medium);
    ScriptedPrompter prompter;
    QVERIFY(mediumIsUsable(medium.medium(), prompter));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    QVERIFY(!medium.has("tmp.txt"));
}

void TestStartupCheck::missingFiles_data()
{
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<QStringList>("renamed");
    QTest::newRow("one missing") << QStringList{"regdes.txt"} << QStringList{};
    QTest::newRow("several missing: one message")
        << QStringList{"regout.txt", "leiame.txt", "regmed.txt"} << QStringList{};
    // The trailing slash tells missingFiles() to make a directory. The lower-case file is left
    // out, so only a directory bears the name, and that counts as missing.
    QTest::newRow("directory in place of the help file") << QStringList{"leiame.txt"} << QStringList{"LEIAME.TXT/"};
    // Nothing is listed as missing, so this row expects no message and a true result.
    QTest::newRow("other letter case is fine") << QStringList{} << QStringList{"RegOut.Txt"};
}

void TestStartupCheck::missingFiles()
{
    QFETCH(QStringList, missing);
    QFETCH(QStringList, renamed);
    TempMedium medium;
    putAll(medium, missing);
    for (const QString& name : renamed) {
        if (name.endsWith('/')) {
            // Drops the slash: "LEIAME.TXT/" becomes the directory "LEIAME.TXT".
            QDir(medium.path()).mkdir(name.chopped(1));
        } else {
            // putAll() has already written the lower-case file. Unless it goes first, a
            // case-sensitive file system would hold both, and the row would pass without testing
            // "RegOut.Txt".
            QFile::remove(medium.path() + "/" + name.toLower());
            medium.put(name, "x\r\n");
        }
    }
    // The probe runs whether or not a file is missing.
    FaultyCalls& calls = medium.faults();
    ScriptedPrompter prompter;
    if (!missing.isEmpty())
        prompter.expect(MessageKind::Information, MessageButtons::Ok, kMissing, MessageAnswer::Ok);
    // One rule serves all rows: the medium is usable exactly when the row lists nothing missing.
    QCOMPARE(mediumIsUsable(medium.medium(), prompter), missing.isEmpty());
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    // Comparing the whole list also catches a second probe or one under another name.
    QCOMPARE(calls.names(FaultyCalls::Call::Create), QStringList{"tmp.txt"});
    QVERIFY(!medium.has("tmp.txt"));
}

// The old probe has capitals, so both spellings are checked afterwards: on a case-sensitive file
// system they are two different files.
void TestStartupCheck::existingProbeIsDeleted()
{
    TempMedium medium;
    putAll(medium);
    medium.put("TMP.TXT", "old");
    ScriptedPrompter prompter;
    QVERIFY(mediumIsUsable(medium.medium(), prompter));
    QVERIFY(!medium.has("TMP.TXT"));
    QVERIFY(!medium.has("tmp.txt"));
}

void TestStartupCheck::writeProtected_data()
{
    QTest::addColumn<bool>("fileMissing");
    QTest::newRow("files present") << false;
    QTest::newRow("file missing: both messages, missing first") << true;
}

void TestStartupCheck::writeProtected()
{
    QFETCH(bool, fileMissing);
    TempMedium medium;
    putAll(medium, fileMissing ? QStringList{"regmed.txt"} : QStringList{});
    // Mounted after putAll(), because nothing can be written once the medium is read-only.
    // Declared after the medium, it is also destroyed before it.
    ReadOnlyMount mount(medium.path());
    if (!mount.ok())
        QSKIP("this machine does not allow a read-only bind mount (needs root)");
    if (runningUnderWine())
        QSKIP("Wine reports a read-only file system as access denied, where Windows reports a write-protected "
              "medium");
    ScriptedPrompter prompter;
    // Expected first, since the files are looked for before the probe is tried; the result is
    // false in both rows.
    if (fileMissing)
        prompter.expect(MessageKind::Information, kMissing);
    prompter.expect(MessageKind::Error, MessageButtons::Ok, kProtected, MessageAnswer::Ok);
    QVERIFY(!mediumIsUsable(medium.medium(), prompter));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

// tmp.txt is a symbolic link to a file outside the medium. The check must end in an error, not in
// a write through the link.
void TestStartupCheck::probeThroughLinkIsAnError()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut on Windows, and Wine cannot make a symbolic link");
#endif
    TempMedium medium;
    TempMedium elsewhere;
    elsewhere.put("alvo.txt", "intocado");
    // One file is left out so that the missing-files message is seen to come before the error
    // stops the check.
    putAll(medium, {"regcab.txt"});
    QVERIFY(QFile::link(elsewhere.path() + "/alvo.txt", medium.path() + "/tmp.txt"));
    ScriptedPrompter prompter;
    prompter.expect(MessageKind::Information, kMissing);
    QCOMPARE(errorBoxOf([&] { mediumIsUsable(medium.medium(), prompter); }), QStringLiteral("File access denied."));
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    // The text at the link's target must be untouched, which shows that the probe neither emptied
    // nor overwrote it.
    QCOMPARE(elsewhere.bytes("alvo.txt"), QByteArray("intocado"));
}

QTEST_GUILESS_MAIN(TestStartupCheck)
#include "tst_startupcheck.moc"
