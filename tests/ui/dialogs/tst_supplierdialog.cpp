/*
 * Drives the supplier dialog as a user would, through its named child widgets, and checks its
 * layout, its typing filters, its checks on OK and the ways to leave it. A scripted prompter
 * stands in for message boxes: a test tells it what to expect and asks at the end whether that
 * happened. Where a call blocks on the dialog, a timer set up beforehand acts on it from inside
 * its event loop. The last test does this through the main window's constructor, which opens the
 * dialog itself.
 */
#include "support/ScriptedPrompter.h"
#include "support/WindowFixture.h"
#include "ui/dialogs/SupplierDialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

const QString kNeedSupplier = QStringLiteral("É necessário um fornecedor");
const QString kNeedIdentifier = QStringLiteral("É necessário um CNPJ/CPF válido");

// Each character travels as the text of a key event with an unknown key code, so letters such as
// Ã, which have no plain ASCII key, can be typed too.
void typeText(QWidget* widget, const QString& text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

} // namespace

class TestSupplierDialog : public QObject
{
    Q_OBJECT

private slots:
    void look();
    void typedCharacters();
    void checks_data();
    void checks();
    void enterEscAndCloseDoNothing();
    void askReturnsEntryOrNothing();
    void startupDialogComesBackWhenMinimised();
};

void TestSupplierDialog::look()
{
    ScriptedPrompter prompter;
    SupplierDialog dialog(prompter);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Cadastro Fornecedor"));
    QCOMPARE(dialog.size(), QSize(396, 201));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));

    struct Expected
    {
        const char* name;
        QRect geometry;
        QString text;
    };
    // The text is compared for push buttons only, so the two edits leave it empty.
    const Expected controls[] = {
        {"edtForn", {130, 29, 252, 21}, {}},
        {"edtCNPJ", {130, 88, 121, 21}, {}},
        {"btnOk", {168, 160, 67, 25}, QStringLiteral("btnOk")},
        {"btnCancelar", {277, 160, 105, 25}, QStringLiteral("Cancelar")},
        {"btnTesta", {20, 160, 105, 25}, QStringLiteral("OK")},
    };
    for (const Expected& e : controls) {
        auto* w = dialog.findChild<QWidget*>(QLatin1String(e.name));
        // Naming the control in the failure message tells which row of the table was not found.
        QVERIFY2(w, e.name);
        QCOMPARE(w->geometry(), e.geometry);
        if (auto* b = qobject_cast<QPushButton*>(w))
            QCOMPARE(b->text(), e.text);
    }
    // isHidden() rather than !isVisible(): the dialog has not been shown, so none of its children
    // is visible, but only one hidden on its own account is hidden.
    QVERIFY(dialog.findChild<QPushButton*>("btnOk")->isHidden());
    QCOMPARE(dialog.findChild<QLabel*>("Label2")->text(), QStringLiteral("Nome Fornecedor: "));
    QCOMPARE(dialog.findChild<QLabel*>("Label2")->pos(), QPoint(20, 32));
    QCOMPARE(dialog.findChild<QLabel*>("Label1")->text(), QStringLiteral("CNPJ / CPF:"));
    QCOMPARE(dialog.findChild<QLabel*>("Label1")->pos(), QPoint(20, 91));
    QCOMPARE(dialog.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(dialog.font().pointSize(), 8);
}

void TestSupplierDialog::typedCharacters()
{
    ScriptedPrompter prompter;
    SupplierDialog dialog(prompter);
    dialog.show();
    auto* forn = dialog.findChild<QLineEdit*>("edtForn");
    auto* cnpj = dialog.findChild<QLineEdit*>("edtCNPJ");
    // The comma and both quotes are dropped as they are typed, while spaces and accented letters
    // stay.
    typeText(forn, QStringLiteral("ACME, \"SÃO\" LTDA"));
    QCOMPARE(forn->text(), QStringLiteral("ACME SÃO LTDA"));
    // The dot, slash, hyphen and space are dropped and the letters turned to capitals, which
    // leaves 14 characters.
    typeText(cnpj, QStringLiteral("12.abc/345-01de35 "));
    QCOMPARE(cnpj->text(), QStringLiteral("12ABC34501DE35"));
    // Backspace has to get through the same filter and takes off the final 5.
    QTest::keyClick(cnpj, Qt::Key_Backspace);
    QCOMPARE(cnpj->text(), QStringLiteral("12ABC34501DE3"));
}

void TestSupplierDialog::checks_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("cnpj");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message"); // empty: accepted

    const int plain = int(MessageKind::Plain);
    const int error = int(MessageKind::Error);
    // Both fields are wrong here, yet only the message about the name is expected: the name is
    // checked first.
    QTest::newRow("empty name wins over a wrong identifier") << ""
                                                             << "123" << plain << kNeedSupplier;
    QTest::newRow("blank name is no name") << "   "
                                           << "11222333000181" << plain << kNeedSupplier;
    // Differs from the accepted CNPJ below in its last digit only, 2 instead of 1, so the check
    // digits alone must reject it.
    QTest::newRow("invalid identifier") << "ACME"
                                        << "11222333000182" << plain << kNeedIdentifier;
    // Typing could not produce this comma; a text put in whole gets past the key filter, so OK has
    // to check again.
    QTest::newRow("pasted name with a comma")
        << "ACME, LTDA"
        << "11222333000181" << error << "O nome do fornecedor não pode conter vírgula nem aspas.";
    // Typed, the letter would have become a capital; here it reaches the check as it is.
    QTest::newRow("pasted identifier with a lower-case letter")
        << "ACME"
        << "11a22333000181" << error << "''a'' is not a valid integer value.";
    // An accepted row shows no message, so its kind of 0 is never used.
    QTest::newRow("valid cnpj") << "ACME"
                                << "11222333000181" << 0 << "";
    // The blanks around the name are accepted, and the entry must hand them back untrimmed.
    QTest::newRow("valid cpf") << " ACME "
                               << "52998224725" << 0 << "";
    QTest::newRow("valid alphanumeric cnpj") << "ACME"
                                             << "12ABC34501DE35" << 0 << "";
}

void TestSupplierDialog::checks()
{
    QFETCH(QString, nome);
    QFETCH(QString, cnpj);
    QFETCH(int, kind);
    QFETCH(QString, message);

    ScriptedPrompter prompter;
    if (!message.isEmpty())
        prompter.expect(MessageKind(kind), MessageButtons::Ok, message, MessageAnswer::Ok);
    SupplierDialog dialog(prompter);
    // Fills the fields without key events, so texts the typing filter would change arrive as
    // given.
    dialog.setEntry(nome, cnpj);
    dialog.show();
    QTest::mouseClick(dialog.findChild<QPushButton*>("btnTesta"), Qt::LeftButton);
    // Checked before the outcome, so that a wrong or absent message is reported with the
    // prompter's own account.
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
    if (message.isEmpty()) {
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.entry().nome, nome);
        QCOMPARE(dialog.entry().cnpj_cpf, cnpj);
    } else {
        // The dialog stays open with the typed texts.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.entry().nome, nome);
    }
}

void TestSupplierDialog::enterEscAndCloseDoNothing()
{
    ScriptedPrompter prompter;
    SupplierDialog dialog(prompter);
    dialog.setEntry(QStringLiteral("ACME"), QStringLiteral("11222333000181"));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* cancel = dialog.findChild<QPushButton*>("btnCancelar");
    // With the focus on the cancel button, a Return or Enter that pressed the focused button would
    // close the dialog.
    cancel->setFocus();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape})
        QTest::keyClick(cancel, key);
    QTest::keyClick(dialog.findChild<QLineEdit*>("edtForn"), Qt::Key_Return);
    // close() returns false when the window refuses the close event.
    QVERIFY(!dialog.close());
    QVERIFY(dialog.isVisible());
    // 0 is also the value of QDialog::Rejected, so the result alone would not show a cancelled
    // dialog; the visibility check before it does.
    QCOMPARE(dialog.result(), 0);
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

void TestSupplierDialog::askReturnsEntryOrNothing()
{
    ScriptedPrompter prompter;
    // One round leaves through the accepting button, the other through the cancelling one.
    for (const bool ok : {true, false}) {
        bool acted = false;
        QPoint offset;
        // Queued first, because ask() returns only when the dialog is finished.
        QTimer::singleShot(0, [&] {
            // If no supplier dialog is up, `acted` stays false and the test fails after ask()
            // instead of using a null pointer.
            auto* dialog = qobject_cast<SupplierDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            acted = true;
            // The name given to ask() must already stand in the dialog.
            QCOMPARE(dialog->entry().nome, QStringLiteral("ANTIGO"));
            // Measured while the dialog is open, as the test has no hold on it once ask() has
            // returned; the check afterwards allows two pixels each way.
            offset = dialog->frameGeometry().center() - dialog->screen()->availableGeometry().center();
            dialog->setEntry(QStringLiteral("NOVO"), QStringLiteral("52998224725"));
            QTest::mouseClick(dialog->findChild<QPushButton*>(ok ? "btnTesta" : "btnCancelar"), Qt::LeftButton);
        });
        const auto entry = SupplierDialog::ask(prompter, nullptr, QStringLiteral("ANTIGO"), QString());
        QVERIFY(acted);
        // Centred on the desktop, not over the parent.
        QVERIFY2(qAbs(offset.x()) <= 2 && qAbs(offset.y()) <= 2,
                 qPrintable(QStringLiteral("offset %1,%2").arg(offset.x()).arg(offset.y())));
        // Accepting gives an entry with the newly set name; cancelling gives no entry at all, not
        // the old one.
        QCOMPARE(entry.has_value(), ok);
        if (ok)
            QCOMPARE(entry->nome, QStringLiteral("NOVO"));
    }
    QVERIFY2(prompter.done(), qPrintable(prompter.report()));
}

void TestSupplierDialog::startupDialogComesBackWhenMinimised()
{
    // At start-up the dialog is the program's only window, with no task bar entry where a plain
    // window manager runs: minimised, nothing would bring it back and the program would wait for
    // it unseen. Run under a window manager as well as offscreen.
    QApplication::setQuitOnLastWindowClosed(false);
    WindowFixture f;
    f.medium.put("regcab.txt", "\"CIDADE\",7,\"\",\"ORGAO\",\"0012015\",\"PREGAO\",\"\"\r\n");
    // The steps run from Showing through Minimised to Back; TimedOut replaces whichever was
    // reached when the time is up.
    enum Step
    {
        Showing,
        Minimised,
        Back,
        TimedOut,
    } step = Showing;
    QElapsedTimer waited;
    waited.start();
    QTimer poll;
    // A repeating timer, because coming back from minimised takes several turns of the event loop
    // and no single moment can be foreseen.
    poll.setInterval(20);
    connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<SupplierDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // After ten seconds the dialog is cancelled below, so the constructor returns and the test
        // fails on the step instead of hanging.
        if (waited.elapsed() > 10000)
            step = TimedOut;
        if (step == Showing && QTest::qWaitForWindowExposed(dialog)) {
            QVERIFY(!(dialog->windowFlags() & Qt::WindowMinimizeButtonHint));
            dialog->showMinimized();
            step = Minimised;
            // Whether the dialog came back is judged at a later tick, once the window system has
            // had time to act.
            return;
        }
        // Being restored is not enough: the dialog must also be on the screen and hold the
        // keyboard.
        if (step == Minimised && !dialog->isMinimized() && dialog->windowHandle()->isExposed() &&
            dialog->isActiveWindow())
            step = Back;
        if (step == Back || step == TimedOut) {
            // Stopped before the click, so that no further tick acts on a dialog that is closing.
            poll.stop();
            dialog->findChild<QPushButton*>("btnCancelar")->click();
        }
    });
    // Must run before the main window is built, since its constructor waits for the dialog.
    poll.start();
    MainWindow w(f.state, f.medium.medium(), f.prompter);
    QCOMPARE(step, Back);
    // Cancelling must leave the state without an accepted supplier.
    QVERIFY(!f.state.fornecedor_ok);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

QTEST_MAIN(TestSupplierDialog)
#include "tst_supplierdialog.moc"
