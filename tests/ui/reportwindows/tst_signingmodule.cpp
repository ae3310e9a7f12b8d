// The signing module as the program loads it: the real module answers, and anything else at its
// place is refused with a reason the preview's button can show.
#include "ui/reportwindows/SigningModule.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSigningModule : public QObject
{
    Q_OBJECT

private slots:
    void loads_data();
    void loads();
};

void TestSigningModule::loads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("the module") << QStringLiteral(SIGNING_MODULE) << QString();
    QTest::newRow("missing") << QStringLiteral("nothing-here.so")
                             << QStringLiteral("Esta instalação não tem como assinar: falta o módulo ");
    QTest::newRow("another library") << QStringLiteral(OTHER_LIBRARY)
                                     << QStringLiteral("Esta instalação não tem como assinar: o módulo ");
    QTest::newRow("not a library") << QStringLiteral("garbage.so")
                                   << QStringLiteral("Esta instalação não tem como assinar: o módulo ");
}

void TestSigningModule::loads()
{
    QFETCH(QString, file);
    QFETCH(QString, refusal);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    QString path = file;
    if (file == QStringLiteral("garbage.so")) {
        path = home.filePath(file);
        QFile garbage(path);
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        garbage.write("\x7f"
                      "ELF not really");
    } else if (file == QStringLiteral("nothing-here.so")) {
        path = home.filePath(file);
    }

    QString why;
    const SigningFunctions* functions = loadSigningModule({path}, &why);
    if (refusal.isEmpty()) {
        QVERIFY2(functions, qPrintable(why));
        QCOMPARE(functions->version, kSigningFunctionsVersion);
        QVERIFY(functions->saveSignedPdf);
        // No database in this home: a certificate file still signs, so nothing stands in the way.
        QCOMPARE(functions->unavailable(), QString());
    } else {
        QVERIFY(!functions);
        QVERIFY2(why.startsWith(refusal), qPrintable(why));
    }
}

QTEST_MAIN(TestSigningModule)
#include "tst_signingmodule.moc"
