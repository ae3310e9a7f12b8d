/*
 * Compares the text made by XmlBytes and its helper functions with references found another way:
 * numbers with QString::number() and a Brazilian QLocale at run time, escaped texts with bytes
 * written out in the tables, and a long mixed run with a QByteArray built beside it. The last pair
 * of slots covers xmlCarries() and xmlSafe(), which must agree on what a string may keep. Qt Test
 * runs each slot once per row of the table that its _data partner fills. Every check builds its
 * own writer, so rows share nothing and their order is free.
 */
#include "sheets/XmlBytes.h"

#include <QLocale>
#include <QTest>

#include <cmath>
#include <limits>

// The byte writer of the sheets' rows must give the very text Qt gave before it: the files' bytes
// did not change with it.
class TestXmlBytes : public QObject
{
    Q_OBJECT

private slots:
    void numbers_data();
    void numbers();
    void texts_data();
    void texts();
    void growsPastItsGuess();
    void carriedCharacters_data();
    void carriedCharacters();
};

void TestXmlBytes::numbers_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("zero") << 0.0;
    // Compares equal to 0.0, so only the sign bit tells the two rows apart; Qt's own text decides
    // whether a minus is due.
    QTest::newRow("negative zero") << -0.0;
    QTest::newRow("integer") << 1500.0;
    // Written out it takes six characters, as 1e+05 only five, so the shortest form goes to the
    // exponent.
    QTest::newRow("exponent shorter") << 100000.0;
    QTest::newRow("thousands") << 1234567.125;
    QTest::newRow("third") << 1.0 / 3;
    QTest::newRow("tie at the fourth decimal") << 0.03125;
    // A tie only on paper: the nearest double lies just under 2.675, so two decimals round down to
    // 2,67.
    QTest::newRow("tie at the second decimal") << 2.675;
    QTest::newRow("four decimals") << 12.3456;
    QTest::newRow("below the fast range") << 1e-7;
    QTest::newRow("just under the padded limit") << 999999999.99995;
    // Doubles of this size are 0.03125 apart, and the one stored ends in .125. Padding the
    // shortest digits would give ,1200 at four decimals where the exact value gives ,1250.
    QTest::newRow("large, binary digits past the fourth decimal") << 152967956323957.12;
    QTest::newRow("huge") << 1e300;
    QTest::newRow("negative") << -2.5;
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    // Works as a row because texts are compared, never the doubles, and NaN differs even from
    // itself.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
}

void TestXmlBytes::numbers()
{
    QFETCH(double, value);
    const auto bytes = [](auto write) {
        XmlBytes out(1);
        write(out);
        return out.take();
    };
    QCOMPARE(bytes([&](XmlBytes& out) { appendShortest(out, value); }),
             QString::number(value, 'g', QLocale::FloatingPointShortest).toUtf8());
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // The cast gives the list one element type; an enumerator beside plain ints would not compile.
    for (const int decimals : {int(QLocale::FloatingPointShortest), 4, 2}) {
        QCOMPARE(bytes([&](XmlBytes& out) { appendBrazilian(out, value, decimals); }),
                 brazil.toString(value, 'f', decimals).toUtf8());
    }
}

void TestXmlBytes::texts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("asQt");
    QTest::addColumn<QByteArray>("asLibrary");
    QTest::newRow("markup") << QStringLiteral("a<b>&\"c'") << QByteArray("a&lt;b&gt;&amp;&quot;c'")
                            << QByteArray("a&lt;b&gt;&amp;\"c'");
    QTest::newRow("white space kept") << QStringLiteral(" a\tb\nc ") << QByteArray(" a\tb\nc ")
                                      << QByteArray(" a\tb\nc ");
    QTest::newRow("two, three and four bytes") << QStringLiteral("çã€😀") << QByteArray("çã€😀") << QByteArray("çã€😀");
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, b
    // included. The empty last column tells texts() to leave libraryText() out.
    QTest::newRow("what XML cannot carry") << (QStringLiteral("a\x01"
                                                              "b") +
                                               QChar(0xFFFE) + QChar(0xD800) + u'c')
                                           << QByteArray("abc") << QByteArray();
}

void TestXmlBytes::texts()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, asQt);
    QFETCH(QByteArray, asLibrary);
    XmlBytes qt(4);
    qt.text(text);
    QCOMPARE(qt.take(), asQt);
    // The library's text is only written for texts without such characters.
    if (!asLibrary.isEmpty()) {
        XmlBytes library(4);
        library.libraryText(text);
        QCOMPARE(library.take(), asLibrary);
    }
}

void TestXmlBytes::growsPastItsGuess()
{
    // Each round adds at least 11 bytes, so the 8 given here are passed in the first one and the
    // buffer must keep its contents through growth up to more than 55,000 bytes.
    XmlBytes out(8);
    QByteArray expected;
    for (int i = 0; i < 5000; ++i) {
        out.raw("<v>");
        out.integer(-i);
        out.text(QStringLiteral("é&"));
        expected += "<v>" + QByteArray::number(-i) + "é&amp;";
    }
    QCOMPARE(out.take(), expected);
}

void TestXmlBytes::carriedCharacters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("safe"); // equal to text when it is carried as it is

    QTest::newRow("plain") << QStringLiteral("Caneta <azul> & \"preta\"")
                           << QStringLiteral("Caneta <azul> & \"preta\"");
    QTest::newRow("tab and line feed") << QStringLiteral("a\tb\nc") << QStringLiteral("a\tb\nc");
    // An XML reader turns CR LF into a bare line feed, so the carriage return would not survive
    // the trip; dropping it gives the same text beforehand.
    QTest::newRow("carriage return") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("other controls") << QStringLiteral("\x01"
                                                      "a\x1f")
                                    << QStringLiteral("a");
    QTest::newRow("pair") << QStringLiteral("a😀b") << QStringLiteral("a😀b");
    QTest::newRow("lone high surrogate") << QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b")
                                         << QStringLiteral("ab");
    QTest::newRow("lone low surrogate at the end") << QStringLiteral("a") + QChar(0xDE00) << QStringLiteral("a");
    QTest::newRow("high surrogate at the end") << QStringLiteral("a") + QChar(0xD83D) << QStringLiteral("a");
    // XML 1.0 stops at U+FFFD in this range: the replacement character stays while the two code
    // points after it go.
    QTest::newRow("noncharacters") << QStringLiteral("a\uFFFEb\uFFFFc\uFFFDd") << QStringLiteral("abc\uFFFDd");
}

void TestXmlBytes::carriedCharacters()
{
    QFETCH(QString, text);
    QFETCH(QString, safe);
    // xmlCarries() must say yes exactly when xmlSafe() would change nothing, so the expected
    // answer is derived from the table and not listed.
    QCOMPARE(xmlCarries(text), safe == text);
    QCOMPARE(xmlSafe(text), safe);
}

QTEST_GUILESS_MAIN(TestXmlBytes)
#include "tst_xmlbytes.moc"
