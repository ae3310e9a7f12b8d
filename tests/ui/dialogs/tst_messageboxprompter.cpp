/*
 * Checks the message boxes a prompter shows: their look, the answer each button gives and which
 * window has the keyboard afterwards. showMessage() does not return until the box is answered, so
 * each test first queues a zero timer. The timer fires inside the box's own event loop, finds the
 * box as the active modal widget and clicks a button; the test then goes on with the answer.
 */
#include "ui/dialogs/MessageBoxPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

class TestMessageBoxPrompter : public QObject
{
    Q_OBJECT

private slots:
    void box_data();
    void box();
    void keyboardBackToDialogBeneath();
};

void TestMessageBoxPrompter::box_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("withCancel");
    // The caption of the button to click, compared with the text the box really shows.
    QTest::addColumn<QString>("press");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("answer");

    QTest::newRow("information OK") << int(MessageKind::Information) << false << "OK" << int(QMessageBox::Information)
                                    << int(MessageAnswer::Ok);
    QTest::newRow("confirmation Cancelar") << int(MessageKind::Confirmation) << true << "Cancelar"
                                           << int(QMessageBox::Question) << int(MessageAnswer::Cancel);
    QTest::newRow("confirmation OK") << int(MessageKind::Confirmation) << true << "OK" << int(QMessageBox::Question)
                                     << int(MessageAnswer::Ok);
    QTest::newRow("error") << int(MessageKind::Error) << false << "OK" << int(QMessageBox::Critical)
                           << int(MessageAnswer::Ok);
    QTest::newRow("plain") << int(MessageKind::Plain) << false << "OK" << int(QMessageBox::NoIcon)
                           << int(MessageAnswer::Ok);
}

void TestMessageBoxPrompter::box()
{
    QFETCH(int, kind);
    QFETCH(bool, withCancel);
    QFETCH(QString, press);
    QFETCH(int, icon);
    QFETCH(int, answer);

    MessageBoxPrompter prompter;
    bool seen = false;
    // Queued before the call that blocks; after it, nothing would be left to answer the box.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed check in here leaves only the lambda, so `seen` tells the test body whether the
        // box was found.
        QVERIFY(box);
        seen = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("Cotação de Preços"));
        QCOMPARE(box->textFormat(), Qt::PlainText);
        // The message goes in with a carriage return and is shown with a line feed, while the
        // markup stays literal text.
        QCOMPARE(box->text(), QStringLiteral("O Nome <b>X</b>\nnão foi encontrado!"));
        QCOMPARE(int(box->icon()), icon);
        QStringList texts;
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            texts << b->text();
            if (b->text() == press)
                target = b;
        }
        // Sorted, so that the order in which the box lists its buttons does not matter.
        texts.sort();
        const QStringList expected = withCancel ? QStringList{"Cancelar", "OK"} : QStringList{"OK"};
        QCOMPARE(texts, expected);
        QVERIFY(target);
        target->click();
    });
    const MessageAnswer got =
        prompter.showMessage(MessageKind(kind), withCancel ? MessageButtons::OkCancel : MessageButtons::Ok,
                             QStringLiteral("O Nome <b>X</b>\rnão foi encontrado!"));
    QVERIFY(seen);
    QCOMPARE(int(got), answer);
}

void TestMessageBoxPrompter::keyboardBackToDialogBeneath()
{
    // A box asked from a modal dialog gives the keyboard back to that dialog, not to the main
    // window the dialog still blocks: typing would go nowhere.
    QWidget window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QDialog dialog(&window);
    // open() makes the dialog modal and returns at once, so the test can go on to ask a box above
    // it.
    dialog.open();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));

    MessageBoxPrompter prompter(&window);
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen = true;
        box->buttons().constFirst()->click();
    });
    prompter.showMessage(MessageKind::Plain, MessageButtons::Ok, QStringLiteral("É necessário um fornecedor"));
    QVERIFY(seen);
    // Activation arrives through the event loop some time after the box has closed, so the check
    // is repeated until it holds.
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);

    // With the dialog gone, to the main window.
    dialog.accept();
    // The dialog is already accepted, so the active modal widget is the new box.
    QTimer::singleShot(0, [&] { QApplication::activeModalWidget()->findChild<QAbstractButton*>()->click(); });
    prompter.showMessage(MessageKind::Information, MessageButtons::Ok, QStringLiteral("Informações alteradas"));
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

QTEST_MAIN(TestMessageBoxPrompter)
#include "tst_messageboxprompter.moc"
