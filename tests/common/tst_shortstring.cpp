/*
 * Tests the fixed-size text field that stores Windows-1252 bytes, against byte literals and
 * against shortString(), which cuts a QString to the same width. A table sends each text through
 * the constructor and through assign(), which must both store the same bytes. Raw bytes enter
 * through fromBytes() and must come back unchanged up to the field's size, also after a trip
 * through QString. Equality must depend on the stored length and bytes alone.
 */
#include "common/AnsiText.h"
#include "common/ShortString.h"

#include <QTest>

#include <type_traits>

// A copy of the raw bytes must be a valid copy of the field; a QString member or a hand-written
// copy constructor would stop the build here.
static_assert(std::is_trivially_copyable_v<ShortString<5>>);

class TestShortString : public QObject
{
    Q_OBJECT

private slots:
    void assign_data();
    void assign();
    void fromBytesCutsAndKeepsEveryByte();
    void equalityComparesStoredBytes();
};

// Every text is stored as shortString() gives it for a field of 5 bytes.
void TestShortString::assign_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("shorter") << QStringLiteral("ABC") << QByteArray("ABC");
    QTest::newRow("exactly 5") << QStringLiteral("ABCDE") << QByteArray("ABCDE");
    QTest::newRow("cut at 5") << QStringLiteral("ABCDEFGH") << QByteArray("ABCDE");
    QTest::newRow("blanks kept") << QStringLiteral(" A B ") << QByteArray(" A B ");
    QTest::newRow("accents, one byte each") << QStringLiteral("AÇÃOÉX") << QByteArray("A\xc7\xc3O\xc9");
    QTest::newRow("Windows-1252 signs") << QStringLiteral("€“”…") << QByteArray("\x80\x93\x94\x85");
    QTest::newRow("unmappable character") << QStringLiteral("A中B") << QByteArray("A?B");
    // The emoji takes two UTF-16 units but stores one '?', so in the next row "ABCD😀E" fills the 5
    // bytes with "ABCD?" and the E is cut.
    QTest::newRow("pair of surrogates is one character") << QStringLiteral("A😀B") << QByteArray("A?B");
    QTest::newRow("cut after a pair") << QStringLiteral("ABCD😀E") << QByteArray("ABCD?");
    QTest::newRow("pair past the cut") << QStringLiteral("ABCDE😀") << QByteArray("ABCDE");
}

void TestShortString::assign()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    const ShortString<5> field(text);
    QCOMPARE(field.bytes().toByteArray(), bytes);
    QCOMPARE(field.size(), bytes.size());
    QCOMPARE(field.toString(), shortString(text, 5));

    // Starting from five X bytes exposes a byte or length that assign() fails to replace when the
    // new text is shorter or empty.
    ShortString<5> reused(QStringLiteral("XXXXX"));
    reused.assign(text);
    QCOMPARE(reused.bytes().toByteArray(), bytes);
}

// The file's bytes are the field: every byte value survives, 0x80..0x9F as their Windows-1252
// characters, and only the first N are kept.
void TestShortString::fromBytesCutsAndKeepsEveryByte()
{
    QByteArray all(256, Qt::Uninitialized);
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    // Pieces start at 0, 60, 120, 180 and 240: the first four hold 70 bytes, of which 10 must be
    // cut, and the last holds 16, less than the field.
    for (int start = 0; start < 256; start += 60) {
        const QByteArray piece = all.mid(start, 70);
        const auto field = ShortString<60>::fromBytes(piece);
        QCOMPARE(field.bytes().toByteArray(), piece.left(60));
        QCOMPARE(field.toString(), fromAnsi(piece.left(60)));
        QCOMPARE(ShortString<60>(field.toString()).bytes().toByteArray(), piece.left(60));
    }
    QCOMPARE(ShortString<2>::fromBytes("\x80\x81\x82").toString(), QString(QChar(0x20AC)) + QChar(0x81));
}

void TestShortString::equalityComparesStoredBytes()
{
    using Field = ShortString<4>;
    QVERIFY(Field(QStringLiteral("ABCD")) == Field::fromBytes("ABCD"));
    QVERIFY(!(Field(QStringLiteral("ABC")) == Field(QStringLiteral("ABCD"))));
    QVERIFY(!(Field(QStringLiteral("ABCD")) == Field(QStringLiteral("ABCE"))));
    QVERIFY(Field() == Field(QString()));
    // What lies past the field was never stored.
    QVERIFY(Field(QStringLiteral("ABCDX")) == Field(QStringLiteral("ABCDY")));
    // Bytes past the length left by a longer text do not count.
    Field shortened(QStringLiteral("ABCD"));
    shortened.assign(QStringLiteral("AB"));
    QVERIFY(shortened == Field(QStringLiteral("AB")));
}

QTEST_GUILESS_MAIN(TestShortString)
#include "tst_shortstring.moc"
