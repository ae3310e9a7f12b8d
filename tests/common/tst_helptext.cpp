/*
 * Checks how help text gets from raw bytes to the screen: decoding, cutting out one screen's
 * section, and breaking it into lines for display. Qt Test runs each slot that has a matching
 * _data slot once per table row, while lineCap builds its own input. The cuts are not compared
 * with written-out texts but with what helpSection from the test support returns for the same
 * input.
 */
#include "common/HelpText.h"
#include "support/HelpSections.h"

#include <QTest>

class TestHelpText : public QObject
{
    Q_OBJECT

private slots:
    void decoding_data();
    void decoding();
    void cuts_data();
    void cuts();
    void displayLines_data();
    void displayLines();
    void lineCap();
};

void TestHelpText::decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // 0x80 becomes the euro sign, and 0x81, to which Windows-1252 gives no character, must come
    // through as U+0081 instead of being dropped.
    QTest::newRow("Windows-1252") << QByteArray("Licita\xe7\xe3o \x80 \x81") << QStringLiteral("Licitação € \u0081");
    QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbfLicita\xc3\xa7\xc3\xa3o") << QStringLiteral("Licitação");
    // The length 6 is given because the text holds zero bytes; without it QByteArray would stop at
    // the first one.
    QTest::newRow("UTF-16 LE mark") << QByteArray("\xff\xfeL\0\xe7\0", 6) << QStringLiteral("Lç");
    QTest::newRow("UTF-16 BE mark") << QByteArray("\xfe\xff\0L\0\xe7", 6) << QStringLiteral("Lç");
    // A line feed followed by a carriage return counts as two line ends, so an empty line appears
    // before "e".
    QTest::newRow("line ends") << QByteArray("a\r\nb\nc\rd\n\re") << QStringLiteral("a\r\nb\r\nc\r\nd\r\n\r\ne");
    QTest::newRow("last line ended") << QByteArray("a\n") << QStringLiteral("a\r\n");
    // The literal is split so that the "b" is not read as a further hex digit of \x1a.
    QTest::newRow("Ctrl-Z is a character") << QByteArray("a\x1a"
                                                         "b")
                                           << QStringLiteral("a\x1a"
                                                             "b");
}

void TestHelpText::decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(decodeHelpText(bytes), text);
}

void TestHelpText::cuts_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("screen");

    // Seven sizes times six screens give 42 rows, with 0 and 7 lying outside the run of 1 to 4.
    for (int size : {12000, 6000, 4000, 3000, 2500, 1000, 1}) {
        for (int screen : {1, 2, 3, 4, 0, 7})
            QTest::addRow("%d characters, screen %d", size, screen) << size << screen;
    }
}

void TestHelpText::cuts()
{
    QFETCH(int, size);
    QFETCH(int, screen);
    const QString text = helpText(size);
    QCOMPARE(cutHelpText(text, screen), helpSection(text, screen));
}

void TestHelpText::displayLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("lengths");

    const int limit = int(kHelpLineLimit);
    // The row that repeats this word expects a full first line, which holds only while the limit
    // is a multiple of ten.
    const QString word = QStringLiteral("abcdefghi ");
    QTest::newRow("short lines, every break")
        << QStringLiteral("a\r\nbc\rd\ne\u2029f\r\n") << QList<int>{1, 2, 1, 1, 1, 0};
    QTest::newRow("exactly the limit") << QString(limit, QLatin1Char('x')) << QList<int>{limit};
    QTest::newRow("no blank: cut at the limit")
        << QString(2 * limit + 5, QLatin1Char('x')) << QList<int>{limit, limit, 5};
    // Words of ten characters: the break comes after the last blank that fits.
    QTest::newRow("after the last blank") << word.repeated(limit / 10 + 1) << QList<int>{limit, 10};
    // The "y" takes the last place, so no blank fits and the cut leaves " z", two characters.
    QTest::newRow("blank just past the limit")
        << QString(limit - 1, QLatin1Char('x')) + QStringLiteral("y z") << QList<int>{limit, 2};
    // The pair needs two UTF-16 units but only one is left, so the line ends one short.
    QString astral = QString(limit - 1, QLatin1Char('x')) + QString::fromUcs4(U"\U0001F600") + QStringLiteral("z");
    QTest::newRow("a surrogate pair stays whole") << astral << QList<int>{limit - 1, 3};
    QTest::newRow("empty") << QString() << QList<int>{0};
}

void TestHelpText::displayLines()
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
void TestHelpText::lineCap()
{
    QStringList many;
    for (qsizetype i = 0; i < kHelpShownLines + 5; ++i)
        many << QString::number(i);
    const QStringList shown = helpDisplayText(many.join(QLatin1String("\r\n"))).split(QLatin1Char('\n'));
    QCOMPARE(shown, many.mid(0, kHelpShownLines));

    const QString oneLine((kHelpShownLines + 2) * kHelpLineLimit, QLatin1Char('x'));
    const QString display = helpDisplayText(oneLine);
    QCOMPARE(display.count(QLatin1Char('\n')), kHelpShownLines - 1);
    // N full lines hold N times the limit plus N - 1 breaks.
    QCOMPARE(display.size(), kHelpShownLines * (kHelpLineLimit + 1) - 1);
}

QTEST_GUILESS_MAIN(TestHelpText)
#include "tst_helptext.moc"
