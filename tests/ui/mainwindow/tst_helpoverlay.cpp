/*
 * Opens the help overlay from each screen of the main window and compares its text with the
 * section of the help file that belongs to that screen. The tests put a file on the medium, bring
 * the window to a screen, trigger the help and read the text box. The screen number in the shared
 * state selects the section, so enterScreen checks it before the help is opened. Other tests cover
 * very long lines, lone line feeds, the way back by Esc and a file that has gone.
 */
#include "support/HelpSections.h"
#include "support/WindowFixture.h"

#include "common/HelpText.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

namespace {

// What a plain-text box holds for a text: every line break, CR LF or lone, one paragraph break.
QString asShown(QString text)
{
    // The pairs go first: "a\r\nb\rc" becomes "a\nb\nc", whereas replacing the lone CR first would
    // turn each pair into two breaks.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Expects a window just opened, so screen 1 needs no step. A failed check in here returns from
// this helper alone; the test is marked as failed but its next lines still run.
void enterScreen(WindowFixture& f, int screen)
{
    const MainWindowControls& c = f.c();
    if (screen == 2)
        QVERIFY(f.openProducts());
    if (screen == 3)
        c.Cotaopelocdigo1->trigger();
    if (screen == 4)
        c.Cotaopelonome1->trigger();
    QCOMPARE(f.state.tela_ajuda, screen);
}

} // namespace

class TestHelpOverlay : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sectionFromScreen_data();
    void sectionFromScreen();
    void sampleSections_data();
    void sampleSections();
    void longLineShownInPieces();
    void loneLineFeeds();
    void pressedTwice();
    void escReturnsFocus_data();
    void escReturnsFocus();
    void leftSearchKeepsItsSection();
    void unreadableFile();
};

void TestHelpOverlay::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestHelpOverlay::sectionFromScreen_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("screen");

    QTest::newRow("6000 from the header") << 6000 << 1;
    QTest::newRow("6000 from the product view") << 6000 << 2;
    QTest::newRow("3000 from the product view") << 3000 << 2;
    QTest::newRow("6000 from the search by code") << 6000 << 3;
    QTest::newRow("2500 from the search by name") << 2500 << 4;
}

void TestHelpOverlay::sectionFromScreen()
{
    QFETCH(int, size);
    QFETCH(int, screen);

    WindowFixture f;
    const QString text = helpText(size);
    f.medium.put(kLeiameFile, text.toLatin1());
    QVERIFY(f.open());
    enterScreen(f, screen);
    const MainWindowControls& c = f.c();
    // May be null, as the header view need not have a focused control, hence the test before it is
    // used below.
    QWidget* beneath = f.focus();
    // Holds the name of each enabled menu item and an empty string for a disabled one, so
    // emptiness alone tells the later loop which state to expect.
    const QStringList items = [&] {
        QStringList names;
        for (QAction* item : c.topLevelItems())
            names << (item->isEnabled() ? item->objectName() : QString());
        return names;
    }();

    f.key(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!c.Memo1->isHidden());
    QCOMPARE(f.focus(), c.Memo1);
    QCOMPARE(c.Memo1->toPlainText(), asShown(helpSection(text, screen)));
    // With the cursor at the start, the section is read from its top.
    QCOMPARE(c.Memo1->textCursor().position(), 0);
    // The view beneath keeps its state, the menu its items.
    if (beneath)
        QVERIFY(!beneath->isHidden());
    for (int i = 0; i < items.size(); ++i)
        QCOMPARE(c.topLevelItems().at(i)->isEnabled(), !items.at(i).isEmpty());
    QCOMPARE(f.state.tela_ajuda, screen);
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
}

void TestHelpOverlay::sampleSections_data()
{
    QTest::addColumn<int>("screen");
    for (int screen : {1, 2, 3, 4})
        QTest::addRow("screen %d", screen) << screen;
}

// The buyer's own help file comes out of the overlay cut exactly where the screens' ranges say.
void TestHelpOverlay::sampleSections()
{
    QFETCH(int, screen);
    QFile sample(QStringLiteral(EXAMPLES_DIR "/medium/leiame.txt"));
    // Stops here when the sample is missing, instead of comparing two empty texts further down.
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();

    WindowFixture f;
    f.medium.put(kLeiameFile, bytes);
    QVERIFY(f.open());
    enterScreen(f, screen);
    f.c().Ajuda1->trigger();
    const QString shown = f.c().Memo1->toPlainText();
    QCOMPARE(shown, asShown(helpSection(decodeHelpText(bytes), screen)));
    // Not an empty section compared with itself: the sample reaches into every screen's range.
    QVERIFY(shown.size() > 100);
}

// A help file of one 5 MB line used to freeze the window for many minutes while typed prices were
// only in memory. The overlay now lays it out in bounded lines and still shows all of the section.
void TestHelpOverlay::longLineShownInPieces()
{
    QByteArray bytes(5 * 1024 * 1024, 'x');
    // A letter every 97 bytes marks the position: A at 0, B at 97, and A again at 2522 after 26
    // letters. In a plain run of x a lost or swapped piece could pass unnoticed.
    for (qsizetype i = 0; i < bytes.size(); i += 97)
        bytes[i] = char('A' + (i / 97) % 26);

    WindowFixture f;
    f.medium.put(kLeiameFile, bytes);
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Ajuda1->trigger();
    QVERIFY(!c.Memo1->isHidden());

    const QTextDocument* document = c.Memo1->document();
    QVERIFY(document->blockCount() <= kHelpShownLines);
    QString joined;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // A block's length counts its closing separator, which is not part of the shown line, so
        // one is taken off.
        QVERIFY2(block.length() - 1 <= kHelpLineLimit, qPrintable(QString::number(block.length())));
        joined += block.text();
    }
    // The blocks are joined without any break, so the cuts may add nothing to the section and drop
    // nothing from it.
    QCOMPARE(joined, helpSection(QString::fromLatin1(bytes), 1));
    // The header screen keeps the first 1480 characters and everything from 11480 on.
    QCOMPARE(joined.size(), bytes.size() - 10000);
    // Painting lays out the lines on view.
    QVERIFY(!c.Memo1->grab().isNull());
}

void TestHelpOverlay::loneLineFeeds()
{
    WindowFixture f;
    const QString text = helpText(6000);
    QString unix = text;
    // Each break loses one character, so a section cut at raw positions would begin one character
    // too late for every line before it.
    unix.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    f.medium.put(kLeiameFile, unix.toLatin1());
    QVERIFY(f.open());
    enterScreen(f, 2);
    f.c().Ajuda1->trigger();
    // Counted as if every line ended in CR LF.
    QCOMPARE(f.c().Memo1->toPlainText(), asShown(helpSection(text, 2)));
}

void TestHelpOverlay::pressedTwice()
{
    WindowFixture f;
    f.medium.put(kLeiameFile, helpText(6000).toLatin1());
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Ajuda1->trigger();
    const QString shown = c.Memo1->toPlainText();
    f.type("xyz");
    // Proves that the typing reached the box. Otherwise the last comparison would hold even if the
    // second press did nothing.
    QVERIFY(c.Memo1->toPlainText() != shown);
    c.Ajuda1->trigger();
    QCOMPARE(c.Memo1->toPlainText(), shown);
}

void TestHelpOverlay::escReturnsFocus_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("focus");

    // An empty name means that no particular control is expected, only that neither of the two
    // edits has the keyboard.
    QTest::newRow("header view") << 1 << "";
    QTest::newRow("product view") << 2 << "vr_unitario";
    QTest::newRow("search view") << 3 << "ed_cod_ent";
}

void TestHelpOverlay::escReturnsFocus()
{
    QFETCH(int, screen);
    QFETCH(QString, focus);

    WindowFixture f;
    QVERIFY(f.open());
    enterScreen(f, screen);
    const MainWindowControls& c = f.c();
    c.Ajuda1->trigger();
    QCOMPARE(f.focus(), c.Memo1);
    f.key(Qt::Key_Escape);
    QVERIFY(c.Memo1->isHidden());
    if (focus.isEmpty()) {
        QVERIFY(f.focus() != c.vr_unitario && f.focus() != c.ed_cod_ent);
    } else {
        QVERIFY(f.focus());
        QCOMPARE(f.focus()->objectName(), focus);
        auto* edit = static_cast<QLineEdit*>(f.focus());
        // The whole text comes back selected, so the next key typed replaces it.
        QCOMPARE(edit->selectedText(), edit->text());
    }
    // Esc left the view itself as it was.
    QCOMPARE(f.state.tela_ajuda, screen);
}

void TestHelpOverlay::leftSearchKeepsItsSection()
{
    WindowFixture f;
    const QString text = helpText(6000);
    f.medium.put(kLeiameFile, text.toLatin1());
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Cotaopelonome1->trigger();
    // Esc leaves the search for the header view, but the screen number stays at 4, so the help
    // still shows the section of the search by name.
    f.key(Qt::Key_Escape);
    QVERIFY(!c.cidade->isHidden());
    c.Ajuda1->trigger();
    QCOMPARE(c.Memo1->toPlainText(), asShown(helpSection(text, 4)));
}

void TestHelpOverlay::unreadableFile()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Ajuda1->trigger();
    // Hidden directly, with its text still loaded. The file is removed only now, so the second
    // press fails on a box that already holds a good text.
    c.Memo1->hide();
    QFile::remove(f.medium.path() + "/leiame.txt");
    f.prompter.expect(MessageKind::Error, "File not found.");
    c.Ajuda1->trigger();
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    // A failed reading must neither bring up the box nor clear what it held from the first press.
    QVERIFY(c.Memo1->isHidden());
    QCOMPARE(c.Memo1->toPlainText(), QStringLiteral("AJUDA\n"));
}

QTEST_MAIN(TestHelpOverlay)
#include "tst_helpoverlay.moc"
