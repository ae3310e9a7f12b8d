/*
 * Checks the small event rules one at a time on bare edits, buttons and dialogs, without the main
 * window. A typed key is first turned into a character code, which a handler may then discard or
 * replace before the edit takes it; a validator applies capitals and banned characters to what
 * arrives. The other tests cover assigning text, selecting on focus, pressing buttons by key and
 * passing the keyboard back when modal windows close. Several rules act on one edit, so some tests
 * install two together to fix their order.
 */
#include "ui/eventrules/ButtonKeys.h"
#include "ui/eventrules/EditTextRule.h"
#include "ui/eventrules/ModalActivation.h"
#include "ui/eventrules/SelectAllOnFocus.h"
#include "ui/eventrules/TextAssignment.h"
#include "ui/eventrules/TypedCharFilter.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

// The behaviour of the original platform that the window's handlers rely on, on bare widgets.
class TestPlatformLayer : public QObject
{
    Q_OBJECT

private slots:
    void typedChar_data();
    void typedChar();
    void handlerSeesTextBeforeTheKey();
    void controlKeysTheEditIgnored();
    void altKeysTypeNoLetter();
    void inputMethodCommitsPassTheHandler();
    void assignedSameTextIsNoChange();
    void selectAllOnFocus_data();
    void selectAllOnFocus();
    void textRule();
    void buttonKeys_data();
    void buttonKeys();
    void keyboardBackAfterModalWindow();
};

void TestPlatformLayer::typedChar_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    // The character code a handler would get; 0 means the key types nothing and must not reach it.
    QTest::addColumn<int>("code");

    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << "\b" << 8;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << "\r" << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 13;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << 0 << "\x1b" << 27;
    // Ctrl with a letter gives the letter's place in the alphabet, A being 1, V 22 and Z 26. The
    // event's text cannot be relied on for it: it is "a" here, a control character for V and empty
    // for Z.
    QTest::newRow("Ctrl+A") << int(Qt::Key_A) << int(Qt::ControlModifier) << "a" << 1;
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << 22;
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << int(Qt::ControlModifier) << "" << 26;
    QTest::newRow("letter") << int(Qt::Key_A) << 0 << "a" << int('a');
    QTest::newRow("capital") << int(Qt::Key_A) << int(Qt::ShiftModifier) << "A" << int('A');
    QTest::newRow("c cedilla") << int(Qt::Key_Ccedilla) << 0 << "ç" << 0xE7;
    // Tab and Delete do carry a text, yet must give 0, so a text that is not empty does not prove
    // a typed character.
    QTest::newRow("Tab moves the focus") << int(Qt::Key_Tab) << 0 << "\t" << 0;
    QTest::newRow("Delete types nothing") << int(Qt::Key_Delete) << 0 << "\x7f" << 0;
    QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << "" << 0;
    QTest::newRow("Alt+letter is an access key") << int(Qt::Key_C) << int(Qt::AltModifier) << "c" << 0;
    // The character in the text wins over the Ctrl rule, which would have given 17 for Q.
    QTest::newRow("AltGr on Windows (Ctrl+Alt) types its character")
        << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::AltModifier) << "/" << int('/');
    QTest::newRow("Ctrl+Alt+letter without a character")
        << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier) << "" << 0;
}

void TestPlatformLayer::typedChar()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(int, code);
    // Built by hand, so that each row fixes key, modifiers and text whatever keyboard layout the
    // test machine has.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
    QCOMPARE(int(TypedCharFilter::typedChar(event)), code);
}

void TestPlatformLayer::handlerSeesTextBeforeTheKey()
{
    QLineEdit edit;
    QStringList seen;
    // The key comes by reference: setting it to 0 discards it, and another value is typed in its
    // place.
    TypedCharFilter::install(&edit, [&](ushort& key) {
        seen << QString(QChar(key)) + QLatin1Char(':') + edit.text();
        if (key == 'x')
            key = 0;
        else if (key == 'y')
            key = 'z';
    });
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    QTest::keyClicks(&edit, "axyb");
    QCOMPARE(edit.text(), QStringLiteral("azb"));
    // Each entry holds the key and the text before it acts: x is dropped, so y still finds "a",
    // and y typed as z makes b find "az".
    QCOMPARE(seen, (QStringList{"a:", "x:a", "y:a", "b:az"}));
    // The discarded key changed nothing.
    QCOMPARE(changes.count(), 3);
}

void TestPlatformLayer::controlKeysTheEditIgnored()
{
    // Copy, paste, cut and undo worked in the original edit; any other Ctrl+letter typed nothing,
    // so Qt's own bindings for them (redo; on X11 desktops also cut-line, end-of-line) stay off.
    QLineEdit edit;
    // The handler changes nothing, so whatever is blocked here is blocked by the filter itself.
    TypedCharFilter::install(&edit, [](ushort&) {});
    QTest::keyClicks(&edit, "abc");
    QTest::keyClick(&edit, Qt::Key_Z, Qt::ControlModifier);
    // How much one undo takes back is left open; the test needs only some change that a redo could
    // bring back.
    const QString undone = edit.text();
    QVERIFY(undone != QStringLiteral("abc"));
    QTest::keyClick(&edit, Qt::Key_Y, Qt::ControlModifier);
    // A working redo would have restored the text that was undone.
    QCOMPARE(edit.text(), undone);

    QApplication::clipboard()->setText(QStringLiteral("P"));
    edit.setText(QStringLiteral("ab"));
    // Between the two letters, so the pasted P shows that the clipboard text went in at the
    // cursor.
    edit.setCursorPosition(1);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), QStringLiteral("aPb"));
}

void TestPlatformLayer::altKeysTypeNoLetter()
{
    // An access key that no menu or button took typed nothing in the original edit; Qt's would
    // type its letter past the handler, into a field that takes digits only.
    QLineEdit edit;
    QString seen;
    TypedCharFilter::install(&edit, [&](ushort& key) {
        seen += QChar(key);
        if (key < '0' || key > '9')
            key = 0;
    });
    QTest::keyClicks(&edit, "12");
    QTest::keyClick(&edit, Qt::Key_C, Qt::AltModifier, 'c');
    QTest::keyClick(&edit, Qt::Key_Z, Qt::AltModifier | Qt::ShiftModifier, 'Z');
    // The text alone would not tell a key kept from the handler from one the handler discarded;
    // the record of keys seen does.
    QCOMPARE(edit.text(), QStringLiteral("12"));
    QCOMPARE(seen, QStringLiteral("12"));

    // Windows' AltGr arrives as Ctrl+Alt with its character, which the handler judges.
    QKeyEvent altGr(QEvent::KeyPress, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, QStringLiteral("/"));
    QApplication::sendEvent(&edit, &altGr);
    // The slash does reach the handler, which discards it as no digit: the record grows and the
    // text does not.
    QCOMPARE(seen, QStringLiteral("12/"));
    QCOMPARE(edit.text(), QStringLiteral("12"));
}

void TestPlatformLayer::inputMethodCommitsPassTheHandler()
{
    QLineEdit edit;
    // The rule turns text to capitals and bans no character, so x can be dropped only by the
    // handler.
    edit.setValidator(new EditTextRule(true, QString(), &edit));
    QStringList seen;
    TypedCharFilter::install(&edit, [&](ushort& key) {
        seen << QString(QChar(key));
        if (key == 'x')
            key = 0;
    });
    QInputMethodEvent event;
    // Three characters in a single commit; the handler must judge them one by one, as if each were
    // typed.
    event.setCommitString(QStringLiteral("áxé"));
    QApplication::sendEvent(&edit, &event);
    QCOMPARE(edit.text(), QStringLiteral("ÁÉ"));
    // The handler sees small letters although the edit ends up with capitals, so it runs before
    // the text rule.
    QCOMPARE(seen, (QStringList{"á", "x", "é"}));

    // A composition still open is left alone.
    QInputMethodEvent preedit(QStringLiteral("´"), {});
    QApplication::sendEvent(&edit, &preedit);
    QCOMPARE(seen.size(), 3);
    QCOMPARE(edit.text(), QStringLiteral("ÁÉ"));
}

void TestPlatformLayer::assignedSameTextIsNoChange()
{
    QLineEdit edit(QStringLiteral("12,5"));
    // Starts at position 1 and spans two characters, "2,".
    edit.setSelection(1, 2);
    QSignalSpy changes(&edit, &QLineEdit::textChanged);
    assignText(&edit, QStringLiteral("12,5"));
    QCOMPARE(changes.count(), 0);
    // Setting the text afresh would have dropped the selection, so its survival shows the edit was
    // left alone.
    QCOMPARE(edit.selectedText(), QStringLiteral("2,"));
    assignText(&edit, QStringLiteral("7"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toString(), QStringLiteral("7"));
}

void TestPlatformLayer::selectAllOnFocus_data()
{
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("selected");

    // The rows with true are moves by the program or the Tab keys; a mouse click or a focus merely
    // coming back leaves the selection as it was.
    QTest::newRow("set by a handler") << int(Qt::OtherFocusReason) << true;
    QTest::newRow("Tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("Backtab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("mouse click") << int(Qt::MouseFocusReason) << false;
    QTest::newRow("window activated again") << int(Qt::ActiveWindowFocusReason) << false;
    QTest::newRow("pop-up closed") << int(Qt::PopupFocusReason) << false;
}

void TestPlatformLayer::selectAllOnFocus()
{
    QFETCH(int, reason);
    QFETCH(bool, selected);

    QWidget window;
    auto* other = new QLineEdit(&window);
    auto* edit = new QLineEdit(QStringLiteral("   1,5000"), &window);
    edit->move(0, 40);
    SelectAllOnFocus::install(edit);
    window.show();
    window.activateWindow();
    // Widgets have the keyboard focus only in an active window, so the checks below need this
    // wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus starts elsewhere, so that giving it to the edit is a real change with the reason
    // under test.
    other->setFocus();
    // Placing the cursor also clears any selection, so one found later was made by the focus.
    edit->setCursorPosition(2);
    edit->setFocus(Qt::FocusReason(reason));
    QVERIFY(edit->hasFocus());
    QCOMPARE(edit->selectedText(), selected ? edit->text() : QString());
}

void TestPlatformLayer::textRule()
{
    QLineEdit edit;
    // The second argument lists the characters to drop, here the comma and the double quote.
    edit.setValidator(new EditTextRule(true, QStringLiteral(",\""), &edit));
    QTest::keyClicks(&edit, "ab,c");
    QCOMPARE(edit.text(), QStringLiteral("ABC"));
    edit.setCursorPosition(1);
    QApplication::clipboard()->setText(QStringLiteral("x,\"y"));
    edit.paste();
    QCOMPARE(edit.text(), QStringLiteral("AXYBC"));
    // The cursor moves by the two characters kept, from 1 to 3, not by the four pasted.
    QCOMPARE(edit.cursorPosition(), 3);
    // Assigned text follows the same rule, as the original edit did.
    edit.setText(QStringLiteral("marca, nova"));
    QCOMPARE(edit.text(), QStringLiteral("MARCA NOVA"));
}

void TestPlatformLayer::buttonKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("clicks");

    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << true << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true << 1;
    QTest::newRow("space") << int(Qt::Key_Space) << 0 << true << 1;
    // Return presses the button only without Ctrl.
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << true << 0;
    QTest::newRow("disabled") << int(Qt::Key_Return) << 0 << false << 0;
}

void TestPlatformLayer::buttonKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, enabled);
    QFETCH(int, clicks);

    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Próximo"), &window);
    ButtonKeys::install(button);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus comes before the enabled state, since a disabled widget accepts none.
    button->setFocus();
    button->setEnabled(enabled);
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.count(), clicks);
}

void TestPlatformLayer::keyboardBackAfterModalWindow()
{
    // Whatever modal window closes, the keyboard goes to the modal window still open beneath it,
    // or else to the main window.
    QWidget window;
    // Installed on the main window only, yet it must also serve dialogs opened later above it.
    ModalActivation::install(&window);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QDialog outer(&window);
    outer.open();
    QVERIFY(QTest::qWaitForWindowActive(&outer));
    // Its parent is the outer dialog, which makes a stack of two modal windows over the main one.
    QDialog inner(&outer);
    inner.open();
    QVERIFY(QTest::qWaitForWindowActive(&inner));

    inner.reject();
    // The outer dialog still blocks the main window, so it is the one that must become active.
    QTRY_COMPARE(QApplication::activeWindow(), &outer);
    outer.reject();
    // With no modal window left, the main window gets the keyboard.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

QTEST_MAIN(TestPlatformLayer)
#include "tst_platformlayer.moc"
