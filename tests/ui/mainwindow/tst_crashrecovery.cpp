// The program ended without "Voltar" (a crash, a power cut, a kill): the prices of the products the
// view moved on from come back at the next start, once the supplier agrees.
#include "support/WindowFixture.h"

#include "commands/ProductCommands.h"
#include "products/PriceJournal.h"
#include "products/ProductConversion.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TestCrashRecovery : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void movedOnPricesComeBack_data();
    void movedOnPricesComeBack();
};

void TestCrashRecovery::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestCrashRecovery::movedOnPricesComeBack_data()
{
    QTest::addColumn<bool>("recover");
    QTest::newRow("OK") << true;
    QTest::newRow("Cancelar") << false;
}

void TestCrashRecovery::movedOnPricesComeBack()
{
    QFETCH(bool, recover);
    WindowFixture f;
    f.setNumberedProducts(3);
    const QStringList before = f.dadosLines();
    QVERIFY(f.open());
    QVERIFY(f.openProducts());
    f.type("12,5");
    WindowFixture::key(Qt::Key_Return);
    f.type("acme");
    WindowFixture::key(Qt::Key_Return);
    WindowFixture::key(Qt::Key_Return); // "Próximo": the first product is moved on from
    f.type("3");                        // typed, never moved on from
    QCOMPARE(f.state.prod_atual, 1);

    // Killed: the window goes without a word, nothing more is written. A new start has a fresh
    // state over the same medium.
    f.state = QuotationState();
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel,
                      QStringLiteral("O programa foi encerrado sem gravar 1 preço digitado. Deseja recuperá-lo?"),
                      recover ? MessageAnswer::Ok : MessageAnswer::Cancel);
    f.prompter.expect(MessageKind::Information, recover ? QStringLiteral("1 preço recuperado.") : kJournalSetAside);
    QVERIFY(f.open());
    QTRY_VERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));

    QVERIFY(!f.medium.has(kJournalFile));
    QCOMPARE(f.medium.has(kJournalDiscardedFile), !recover);
    QVERIFY(f.state.mat_prod.isEmpty());
    QVERIFY(!f.c().fornecedor->isHidden());
    if (!recover) {
        QCOMPARE(f.dadosLines(), before);
        return;
    }
    QCOMPARE(f.medium.has(kDadosBackupFile), true);
    const QStringList lines = f.dadosLines();
    QVERIFY2(lines.at(0).endsWith(QStringLiteral(",ACME,12.5000")), qPrintable(lines.at(0)));
    QCOMPARE(lines.at(1), before.at(1));
    // The prices are there for the next visit of the product view.
    QVERIFY(f.openProducts());
    QCOMPARE(f.c().vr_unitario->text(), QStringLiteral("  12,5000"));
}

QTEST_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
