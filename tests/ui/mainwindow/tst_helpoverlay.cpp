#include "support/WindowFixture.h"

#include "HelpText.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

namespace {

// A help text of `size` characters in lines of 98 characters and CR LF, so every position holds a
// known character: a letter that changes every 100 positions, then the position's last two digits.
QString helpText(int size)
{
    QString text;
    for (int i = 0; i < size; ++i) {
        const int column = i % 100;
        if (column == 98)
            text += QLatin1Char('\r');
        else if (column == 99)
            text += QLatin1Char('\n');
        else if (column == 0)
            text += QChar('A' + (i / 100) % 26);
        else
            text += QChar('0' + column % 10);
    }
    return text;
}

// The characters the screen shows, by the ranges of the help file's layout.
QString section(const QString& text, int screen)
{
    auto from = [&](int start, int end) { return text.mid(start, qMax(0, qMin<int>(end, text.size()) - start)); };
    const int all = text.size();
    switch (screen) {
    case 1:
        return from(0, 1480) + from(11480, all);
    case 2:
        return from(0, 1) + from(1481, 2220) + from(3220, all);
    case 3:
        return from(0, 1) + from(2271, 2432) + from(4652, all);
    case 4:
        return from(0, 1) + from(2431, all);
    default:
        return text;
    }
}

// What a plain-text box holds for a text: every line break, CR LF or lone, one paragraph break.
QString asShown(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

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
    void decoding_data();
    void decoding();
    void cuts_data();
    void cuts();
    void sectionFromScreen_data();
    void sectionFromScreen();
    void sampleSections_data();
    void sampleSections();
    void displayLines_data();
    void displayLines();
    void lineCap();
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

void TestHelpOverlay::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("Windows-1252") << QByteArray("Licita\xe7\xe3o \x80 \x81") << QStringLiteral("Licitação € \u0081");
    QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbfLicita\xc3\xa7\xc3\xa3o") << QStringLiteral("Licitação");
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xff\xfeL\0\xe7\0", 6) << QStringLiteral("Lç");
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xfe\xff\0L\0\xe7", 6) << QStringLiteral("Lç");
    QTest::newRow("line ends") << QByteArray("a\r\nb\nc\rd\n\re") << QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne");
    QTest::newRow("last line ended") << QByteArray("a\n") << QStringLiteral("a\r\n");
    QTest::newRow("Ctrl-Z is a character") << QByteArray("a\x1a"
                                                         "b")
                                           << QStringLiteral("a\x1a"
                                                             "b");
}

void TestHelpOverlay::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeHelpText(bytes), text);
}

void TestHelpOverlay::cuts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("screen");

    for (int size : {12000, 6000, 4000, 3000, 2500, 1000, 1}) {
        for (int screen : {1, 2, 3, 4, 0, 7})
            QTest::addRow("%d characters, screen %d", size, screen) << size << screen;
    }
}

void TestHelpOverlay::cuts()
{
    QFETCH(int, size);
    QFETCH(int, screen);
    const QString text = helpText(size);
    QCOMPARE(cutHelpText(text, screen), section(text, screen));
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
    QWidget* beneath = f.focus();
    const QStringList items = [&] {
        QStringList names;
        for (QAction* item : c.topLevelItems())
            names << (item->isEnabled() ? item->objectName() : QString());
        return names;
    }();

    f.key(Qt::Key_A, Qt::ControlModifier);
    QVERIFY(!c.Memo1->isHidden());
    QCOMPARE(f.focus(), c.Memo1);
    QCOMPARE(c.Memo1->toPlainText(), asShown(section(text, screen)));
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
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();

    WindowFixture f;
    f.medium.put(kLeiameFile, bytes);
    QVERIFY(f.open());
    enterScreen(f, screen);
    f.c().Ajuda1->trigger();
    const QString shown = f.c().Memo1->toPlainText();
    QCOMPARE(shown, asShown(section(decodeHelpText(bytes), screen)));
    // Not an empty section compared with itself: the sample reaches into every screen's range.
    QVERIFY(shown.size() > 100);
}

void TestHelpOverlay::displayLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lengths");

    const int limit = int(kHelpLineLimit);
    const QString word = QStringLiteral("abcdefghi ");
    QTest::newRow("short lines, every break")
        << QStringLiteral("a\r\nbc\rd\ne\u2029f\r\n") << QList<int>{1, 2, 1, 1, 1, 0};
    QTest::newRow("exactly the limit") << QString(limit, QLatin1Char('x')) << QList<int>{limit};
    QTest::newRow("no blank: cut at the limit")
        << QString(2 * limit + 5, QLatin1Char('x')) << QList<int>{limit, limit, 5};
    // Words of ten characters: the break comes after the last blank that fits.
    QTest::newRow("after the last blank") << word.repeated(limit / 10 + 1) << QList<int>{limit, 10};
    QTest::newRow("blank just past the limit")
        << QString(limit - 1, QLatin1Char('x')) + QStringLiteral("y z") << QList<int>{limit, 2};
    QString astral = QString(limit - 1, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600") + QStringLiteral("z");
    QTest::newRow("a surrogate pair stays whole") << astral << QList<int>{limit - 1, 3};
    QTest::newRow("empty") << QString() << QList<int>{0};
}

void TestHelpOverlay::displayLines()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, lengths);

    const QStringList lines = helpDisplayText(text).split(QLatin1Char('\n'));
    QList<int> got;
    for (const QString& line : lines)
        got << int(line.size());
    QCOMPARE(got, lengths);
    // Breaks are added, never a character lost.
    QString breaksOut = text;
    breaksOut.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')).remove(QChar::ParagraphSeparator);
    QCOMPARE(lines.join(QString()), breaksOut);
}

// However the lines come, from the file or from breaking one, no more than the cap are laid out.
void TestHelpOverlay::lineCap()
{
    QStringList many;
    for (qsizetype i = 0; i < kHelpShownLines + 5; ++i)
        many << QString::number(i);
    const QStringList shown = helpDisplayText(many.join(QLatin1String("\r\n"))).split(QLatin1Char('\n'));
    QCOMPARE(shown, many.mid(0, kHelpShownLines));

    const QString oneLine((kHelpShownLines + 2) * kHelpLineLimit, QLatin1Char('x'));
    const QString display = helpDisplayText(oneLine);
    QCOMPARE(display.count(QLatin1Char('\n')), kHelpShownLines - 1);
    QCOMPARE(display.size(), kHelpShownLines * (kHelpLineLimit + 1) - 1);
}

// A help file of one 5 MB line used to freeze the window for many minutes while typed prices were
// only in memory. The overlay now lays it out in bounded lines and still shows all of the section.
void TestHelpOverlay::longLineShownInPieces()
{
    QByteArray bytes(5 * 1024 * 1024, 'x');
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
        QVERIFY2(block.length() - 1 <= kHelpLineLimit, qPrintable(QString::number(block.length())));
        joined += block.text();
    }
    QCOMPARE(joined, section(QString::fromLatin1(bytes), 1));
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
    unix.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    f.medium.put(kLeiameFile, unix.toLatin1());
    QVERIFY(f.open());
    enterScreen(f, 2);
    f.c().Ajuda1->trigger();
    // Counted as if every line ended in CR LF.
    QCOMPARE(f.c().Memo1->toPlainText(), asShown(section(text, 2)));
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
    QVERIFY(c.Memo1->toPlainText() != shown);
    c.Ajuda1->trigger();
    QCOMPARE(c.Memo1->toPlainText(), shown);
}

void TestHelpOverlay::escReturnsFocus_data()
{
    QTest::addColumn<int>("screen");
    QTest::addColumn<QString>("focus");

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
    f.key(Qt::Key_Escape);
    QVERIFY(!c.cidade->isHidden());
    c.Ajuda1->trigger();
    QCOMPARE(c.Memo1->toPlainText(), asShown(section(text, 4)));
}

void TestHelpOverlay::unreadableFile()
{
    WindowFixture f;
    QVERIFY(f.open());
    const MainWindowControls& c = f.c();
    c.Ajuda1->trigger();
    c.Memo1->hide();
    QFile::remove(f.medium.path() + "/leiame.txt");
    f.prompter.expect(MessageKind::Error, "File not found.");
    c.Ajuda1->trigger();
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(c.Memo1->isHidden());
    QCOMPARE(c.Memo1->toPlainText(), QStringLiteral("AJUDA\n"));
}

QTEST_MAIN(TestHelpOverlay)
#include "tst_helpoverlay.moc"
