/*
 * Tests how Windows-1252 bytes become lines and text, and how they are written back. Two sets of
 * line rules are pinned down by tables: text lines end at LF, lose their CRs and stop at byte 26,
 * while list lines end at CR, LF or CR LF and keep byte 26. A random test then holds the readers
 * that go line by line, and the one fed in pieces, to the lines and counts of the line views. The
 * rest covers the character mapping both ways, with '?' for what has no byte, and the cut of a
 * text to a length in bytes.
 */
#include "common/AnsiText.h"
#include "common/TextLines.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

class TestTextLines : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one named after it plus _data and runs it once for each row,
    // so the two names must change together.
    void splitTextLines_data();
    void splitTextLines();
    void splitListLines_data();
    void splitListLines();
    void lineReadersMatchLineLists();
    void joinTextLines();
    void ansiRoundTripOfEveryByte();
    void ansiMatchesWindows1252();
    void toAnsi_data();
    void toAnsi();
    void shortString_data();
    void shortString();
};

void TestTextLines::splitTextLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("stray CR dropped") << QByteArray("a\rb\r\nc") << QStringList{"ab", "c"};
    QTest::newRow("CR at the very end") << QByteArray("a\r\nb\r") << QStringList{"a", "b"};
    // The CR after the last LF is content until it is dropped, so it leaves an empty last line;
    // byte 26 in the same place, a few rows below, leaves none.
    QTest::newRow("CR alone after the last LF") << QByteArray("a\n\r") << QStringList{"a", ""};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("empty lines kept") << QByteArray("\r\n\r\nx\r\n") << QStringList{"", "", "x"};
    QTest::newRow("byte 26 ends the file") << QByteArray("a\r\nb\x1a\r\nc\r\n") << QStringList{"a", "b"};
    // The literal is split because \x takes every hex digit that follows: "\x1aa" would be read as
    // one escape.
    QTest::newRow("byte 26 first") << QByteArray("\x1a"
                                                 "a\r\n")
                                   << QStringList{};
    QTest::newRow("byte 26 after a line end") << QByteArray("a\r\n\x1a") << QStringList{"a"};
    QTest::newRow("Windows-1252") << QByteArray("Licita\xe7\xe3o \x80\r\n")
                                  << QStringList{QStringLiteral("Licitação €")};
}

void TestTextLines::splitTextLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    // The leading :: is needed: inside this class the plain name finds the test slot, which takes
    // no arguments and hides the function under test.
    QCOMPARE(::splitTextLines(bytes), lines);
}

void TestTextLines::splitListLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    // Only CR followed by LF counts as one line end, so the reversed pair leaves an empty line
    // between a and b.
    QTest::newRow("LF CR is two line ends") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
    QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\nb") << QStringList{"a", "", "b"};
    QTest::newRow("last line without end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{""};
    QTest::newRow("byte 26 is a character") << QByteArray("a\x1a"
                                                          "b\r\nc")
                                            << QStringList{QStringLiteral("a\x1a"
                                                                          "b"),
                                                           "c"};
    QTest::newRow("Windows-1252") << QByteArray("\xc9 \x93x\x94") << QStringList{QStringLiteral("É “x”")};
}

void TestTextLines::splitListLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QCOMPARE(::splitListLines(bytes), lines);
}

// The one-pass readers give the lines and the count of the lists, on random texts of line ends,
// stray CRs and byte 26 at every position, long enough to cross the readers' 16-byte blocks,
// whole or in pieces.
void TestTextLines::lineReadersMatchLineLists()
{
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    QRandomGenerator random(26);
    static const QByteArray alphabet("ab,\r\n\r\n\r\n\x1a");
    for (int i = 0; i < 20'000; ++i) {
        // Lengths run from 0 to 79, so the empty text comes up too. Byte 26 is the last character
        // of the alphabet, and a bound one less than its size leaves it out.
        QByteArray bytes(random.bounded(80), Qt::Uninitialized);
        // Byte 26 is rare in a real file; most texts go without it, so their lines reach the end.
        const int kinds = random.bounded(4) == 0 ? int(alphabet.size()) : int(alphabet.size()) - 1;
        // Some texts have long lines, as real files do, so that whole blocks pass without a line end.
        const bool longLines = random.bounded(3) == 0;
        // In a long-line text 19 of 20 characters come from the first three of the alphabet, which
        // hold no line end; the twentieth may be of any kind allowed.
        for (char& c : bytes)
            c = longLines && random.bounded(20) != 0 ? alphabet.at(random.bounded(3))
                                                     : alphabet.at(random.bounded(kinds));

        QByteArray scratch;
        QList<QByteArray> expected;
        // The views may still hold stray CRs, so the expected line is made in two steps, while
        // next() must give it already stripped. Each result is copied before scratch is used
        // again.
        for (const QByteArrayView line : textLineViews(bytes))
            expected.append(withoutStrayCr(line, scratch).toByteArray());
        TextLineReader text(bytes);
        QList<QByteArray> read;
        QByteArrayView line;
        while (text.next(line))
            read.append(line.toByteArray());
        QCOMPARE(read, expected);
        // Here the count is taken after the last line was read; the list reader below is asked
        // before its first next(), and counting must not use up its lines.
        QCOMPARE(text.count(), expected.size());

        expected.clear();
        // No CR is stripped here, since in a list each CR is part of a line end.
        for (const QByteArrayView listLine : listLineViews(bytes))
            expected.append(listLine.toByteArray());
        ListLineReader list(bytes);
        const qsizetype counted = list.count();
        read.clear();
        while (list.next(line))
            read.append(line.toByteArray());
        QCOMPARE(read, expected);
        QCOMPARE(counted, expected.size());

        // The same text handed over in pieces of random sizes, a line end or a CR LF cut anywhere.
        expected.clear();
        for (const QByteArrayView textLine : textLineViews(bytes))
            expected.append(withoutStrayCr(textLine, scratch).toByteArray());
        QList<QByteArrayView> pieces;
        // Pieces take 1 to 19 bytes, the last one whatever is left. They are views into bytes,
        // which must stay unchanged until they have been fed. An empty text gives no piece at all,
        // so only finish() runs on it.
        for (qsizetype at = 0; at < bytes.size();) {
            const qsizetype size = qMin<qsizetype>(random.bounded(1, 20), bytes.size() - at);
            pieces.append(QByteArrayView(bytes).sliced(at, size));
            at += size;
        }
        // One object hands out lines and the other only counts them, and both must reach the same
        // total. Each keeps its state from piece to piece: after a byte 26 in one piece, the later
        // pieces must add no line.
        TextLinePieces fed;
        TextLinePieces countedPieces;
        read.clear();
        const TextLinePieces::LineHandler keep = [&](QByteArrayView pieceLine) {
            read.append(pieceLine.toByteArray());
        };
        for (const QByteArrayView piece : std::as_const(pieces)) {
            fed.feed(piece, keep);
            countedPieces.count(piece);
        }
        // A last line without LF can't be known to be complete while more pieces may come, so
        // finish() must follow the last piece before lines or counts are compared.
        fed.finish(keep);
        countedPieces.finish();
        QCOMPARE(read, expected);
        QCOMPARE(fed.counted(), expected.size());
        QCOMPARE(countedPieces.counted(), expected.size());
    }
}

void TestTextLines::joinTextLines()
{
    // ā has no Windows-1252 byte and is written as '?', so the third line does not read back as it
    // was.
    const QStringList lines{"a", "", QStringLiteral("Cotação ā")};
    const QByteArray bytes = ::joinTextLines(lines);
    QCOMPARE(bytes, QByteArray("a\r\n\r\nCota\xe7\xe3o ?\r\n"));
    QCOMPARE(::splitTextLines(bytes), (QStringList{"a", "", QStringLiteral("Cotação ?")}));
    // No lines give no bytes, while one empty line gives a bare CR LF; reading relies on that
    // difference.
    QCOMPARE(::joinTextLines({}), QByteArray());
    QCOMPARE(::textLine(QString()), QByteArray("\r\n"));
}

void TestTextLines::ansiRoundTripOfEveryByte()
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = ::fromAnsi(all);
    // Each byte must become exactly one UTF-16 unit, byte 0 and those without a Windows-1252
    // character included.
    QCOMPARE(text.size(), 256);
    QCOMPARE(::toAnsi(text), all);
}

// Every byte that Windows-1252 defines reads as the code point Qt's own codec gives it; on
// Windows, where Qt has no such codec without ICU, as the one Windows' own code page gives it.
void TestTextLines::ansiMatchesWindows1252()
{
#ifdef Q_OS_WIN
    const auto decode = [](const QByteArray& byte) {
        wchar_t wide = 0;
        // The call returns 0 on failure, which gives an empty string here; that can't equal the
        // one character of fromAnsi(), so the byte is reported.
        return MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, byte.constData(), 1, &wide, 1) == 1
                   ? QString(QChar(wide))
                   : QString();
    };
#else
    QStringDecoder decoder("windows-1252");
    QVERIFY(decoder.isValid());
    // decode() returns a lazy object that refers to the decoder and the bytes; the conversion
    // happens when the caller stores it in a QString, so the byte array must live until then.
    const auto decode = [&decoder](const QByteArray& byte) { return decoder.decode(byte); };
#endif
    for (int b = 0; b < 256; ++b) {
        // These five bytes have no character in Windows-1252, so there is nothing to compare; the
        // round trip test above covers them.
        if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
            continue;
        const QByteArray byte(1, static_cast<char>(b));
        const QString expected = decode(byte);
        QVERIFY2(fromAnsi(byte) == expected, qPrintable(QString::number(b, 16)));
    }
}

void TestTextLines::toAnsi_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
    QTest::newRow("Latin-1 letters") << QStringLiteral("çãÿ") << QByteArray("\xe7\xe3\xff");
    QTest::newRow("quotes and dash") << QStringLiteral("“–”") << QByteArray("\x93\x96\x94");
    QTest::newRow("letter outside the code page") << QStringLiteral("aāb") << QByteArray("a?b");
    QTest::newRow("emoji is one character") << QStringLiteral("x😀y") << QByteArray("x?y");
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QByteArray("?");
    // Byte 0x85 is the ellipsis in Windows-1252, so writing U+0085 as that byte would read back as
    // another character.
    QTest::newRow("C1 control without a byte") << QString(QChar(0x85)) << QByteArray("?");
}

void TestTextLines::toAnsi()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(::toAnsi(text), bytes);
}

void TestTextLines::shortString_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("expected");
    // The text has 9 characters of one byte each, so a limit of 8 drops only the final o; in UTF-8
    // the ç and ã would take two bytes each.
    QTest::newRow("cut") << QStringLiteral("Licitação") << 8 << QStringLiteral("Licitaçã");
    QTest::newRow("shorter stays") << "abc" << 10 << "abc";
    QTest::newRow("euro is one byte") << QStringLiteral("a€b") << 2 << QStringLiteral("a€");
    // The result is the text as its bytes would read back, so the emoji turns into '?' even though
    // a QString could hold it.
    QTest::newRow("emoji becomes one ?") << QStringLiteral("😀x") << 1 << "?";
    QTest::newRow("unmappable") << QStringLiteral("ā") << 3 << "?";
    QTest::newRow("zero length") << "abc" << 0 << "";
}

void TestTextLines::shortString()
{
    QFETCH(QString, text);
    QFETCH(int, maxLength);
    QFETCH(QString, expected);
    QCOMPARE(::shortString(text, maxLength), expected);
}

QTEST_GUILESS_MAIN(TestTextLines)
#include "tst_textlines.moc"
