/*
 * Installs the built program into a temporary folder with cmake, then checks what landed there:
 * the paths, the executable bit, the lines of the desktop entry and the verdict of outside
 * validators. Qt Test calls initTestCase first, and that fills m_stage; the other tests only read
 * the tree, and none of them runs when the install fails.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a program to its end; returns its exit code, -1 when it could not start.
int run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // Errors may come on either channel, so both are merged and a failed check can show the whole
    // text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // False when the program could not start and also when two minutes (120000 ms) pass; output is
    // left untouched in both cases.
    if (!process.waitForFinished(120000))
        return -1;
    if (output)
        *output = process.readAll();
    // A crashed program has no meaningful exit code, so it counts as -1 too.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_stage.isValid());
        auto environment = QProcessEnvironment::systemEnvironment();
        // DESTDIR goes in front of the prefix: what belongs in /usr/bin is written to usr/bin
        // inside the stage, and the real /usr is not touched.
        environment.insert("DESTDIR", m_stage.path());
        QByteArray output;
        const int code = run("cmake", {"--install", BUILD_DIR, "--prefix", "/usr"}, &output, environment);
        QVERIFY2(code == 0, output.constData());
    }

    void filesLandWhereDesktopsLook_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("program") << "usr/bin/cotacao";
        QTest::newRow("desktop entry") << "usr/share/applications/cotacao.desktop";
        QTest::newRow("icon") << "usr/share/icons/hicolor/scalable/apps/cotacao.svg";
        QTest::newRow("metadata") << "usr/share/metainfo/br.org.cotacao.cotacaodeprecos.metainfo.xml";
        // Where the program looks for it, from its own folder.
        QTest::newRow("signing module") << QStringLiteral("usr/bin/" SIGNING_MODULE_FROM_BIN "/cotacao-assinatura.so");
    }

    void filesLandWhereDesktopsLook()
    {
        QFETCH(QString, path);
        // The signing module's path starts from usr/bin and may climb with ".."; cleanPath folds
        // such steps before the lookup.
        QVERIFY2(QFile::exists(QDir::cleanPath(m_stage.filePath(path))), qPrintable(path));
    }

    void programIsExecutable() { QVERIFY(QFileInfo(m_stage.filePath("usr/bin/cotacao")).isExecutable()); }

    void desktopEntryStartsTheProgramWithAFolder()
    {
        QFile entry(m_stage.filePath("usr/share/applications/cotacao.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(entry.readAll());
        // The line breaks on both sides make the match a whole line, so a longer value or a key
        // with a prefix does not pass.
        QVERIFY(text.contains("\nName=Cotação de Preços\n"));
        QVERIFY(text.contains("\nExec=cotacao %f\n"));
        QVERIFY(text.contains("\nIcon=cotacao\n"));
        QVERIFY(text.contains("\nCategories=Office;Finance;\n"));
    }

    void validatorsAccept_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("desktop-file-validate")
            << "desktop-file-validate" << QStringList{"usr/share/applications/cotacao.desktop"};
        QTest::newRow("appstreamcli") << "appstreamcli"
                                      << QStringList{"validate", "--no-net",
                                                     "usr/share/metainfo/br.org.cotacao.cotacaodeprecos.metainfo.xml"};
    }

    void validatorsAccept()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        if (QStandardPaths::findExecutable(program).isEmpty())
            QSKIP(qPrintable(program + " is not installed (scripts/install-deps installs it)"));
        // Only the staged paths are made absolute; words such as "validate" and "--no-net" pass as
        // they are.
        for (QString& argument : arguments) {
            if (argument.startsWith("usr/"))
                argument = m_stage.filePath(argument);
        }
        QByteArray output;
        QVERIFY2(run(program, arguments, &output) == 0, output.constData());
    }

private:
    QTemporaryDir m_stage;
};

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
