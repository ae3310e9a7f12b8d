/*
 * Checks how a line of regcab.txt is split into items, turned into a dad_cab record, stored as 176
 * bytes and written again with a supplier. Two ways of splitting meet here: tokenizeHeaderLine
 * honours quotes, while headerRecordFromLine cuts at plain commas. A rewritten line is good only
 * if both still find the same fields, which is what headerLineReadsBack is tested for.
 */
#include "header/HeaderLine.h"

#include <QTest>

class TestHeaderLine : public QObject
{
    Q_OBJECT

private slots:
    void tokenize_data();
    void tokenize();
    void record_data();
    void record();
    void recordKeepsIdentifierWithoutField7();
    void recordBytes();
    void rewrite();
    void readsBack_data();
    void readsBack();
};

void TestHeaderLine::tokenize_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("items");

    QTest::newRow("seven fields") << R"("CIDADE",2026,"FORN","X","0012015","PREGAO","11222333000181")"
                                  << QStringList{"CIDADE", "2026", "FORN", "X", "0012015", "PREGAO", "11222333000181"};
    // Outside quotes a blank separates items just as a comma does, so seven fields come back as
    // eight items.
    QTest::newRow("blank in field 2 splits it")
        << R"("CIDADE",12 34,"","X","1","T","")" << QStringList{"CIDADE", "12", "34", "", "X", "1", "T", ""};
    QTest::newRow("doubled quote") << R"("A ""B"" C",2)" << QStringList{R"(A "B" C)", "2"};
    QTest::newRow("unclosed quote runs to the end") << R"("ABC,DEF)" << QStringList{"ABC,DEF"};
    QTest::newRow("two commas give an empty item") << "A,,B" << QStringList{"A", "", "B"};
    QTest::newRow("trailing comma gives an empty item") << "A,B," << QStringList{"A", "B", ""};
    QTest::newRow("blanks around items") << "  A , B  " << QStringList{"A", "B"};
    // No text gives no items at all, not one empty item.
    QTest::newRow("empty line") << "" << QStringList{};
    QTest::newRow("blank line") << "   \t " << QStringList{};
    // The second quote closes "FOO ". What follows starts without a quote, so it runs to the next
    // blank and keeps its own quotes as plain characters.
    QTest::newRow("quote inside a name ends it") << R"("FOO "BAR" X",2)" << QStringList{"FOO ", "BAR\"", "X\"", "2"};
    QTest::newRow("nul ends the line") << QString("A,B") + QChar(0) + ",C" << QStringList{"A", "B"};
}

void TestHeaderLine::tokenize()
{
    QFETCH(QString, line);
    QFETCH(QStringList, items);
    QCOMPARE(tokenizeHeaderLine(line), items);
}

void TestHeaderLine::record_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields"); // cidade, fornecedor, processo, tipo, cnpj_cpf

    // The slash goes before the last two characters: 0012015 becomes 00120/15. With two characters
    // or fewer nothing is left in front of it, as the next rows show.
    QTest::newRow("process gets its slash")
        << R"("PREFEITURA",2026,"ACME","X","0012015","PREGAO","11222333000181")"
        << QStringList{"PREFEITURA", "ACME", "00120/15", "PREGAO", "11222333000181"};
    QTest::newRow("one-character process")
        << R"("C",1,"F","X","7","T","52998224725")" << QStringList{"C", "F", "/7", "T", "52998224725"};
    QTest::newRow("empty process") << R"("C",1,"F","X","","T","")" << QStringList{"C", "F", "/", "T", ""};
    QTest::newRow("70-character supplier is cut to 60")
        << QString(R"("C",1,"%1","X","12","T","")").arg(QString(70, 'N'))
        << QStringList{"C", QString(60, 'N'), "/12", "T", ""};
    // With the slash the text has 14 characters, 12345678901/23, and the field holds 13.
    QTest::newRow("13-character process loses its last character after the slash")
        << R"("C",1,"F","X","1234567890123","T","")" << QStringList{"C", "F", "12345678901/2", "T", ""};
    // Cut at plain commas, field 1 is "CIDADE with its opening quote. The first and last
    // characters are dropped unseen, so CIDAD remains, and 2026 in the supplier's place becomes
    // 02. The last field takes the rest of the line, commas included.
    QTest::newRow("comma inside a quoted field shifts the fields")
        << R"("CIDADE, UF",2026,"ACME","X","0012015","PREGAO","")"
        << QStringList{"CIDAD", "02", "/X", "0012015", "PREGAO\",\""};
    QTest::newRow("accented text") << R"("SÃO JOÃO",1,"AÇÃO","X","11","LICITAÇÃO","")"
                                   << QStringList{"SÃO JOÃO", "AÇÃO", "/11", "LICITAÇÃO", ""};
}

void TestHeaderLine::record()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    const dad_cab cab = headerRecordFromLine(line, dad_cab());
    QCOMPARE(QStringList({cab.cidade, cab.fornecedor, cab.processo, cab.tipo, cab.cnpj_cpf}), fields);
    QCOMPARE(cab.produtos_ok, 1);
}

void TestHeaderLine::recordKeepsIdentifierWithoutField7()
{
    // A line that ends after field 6 leaves the identifier of the record passed in; with an empty
    // record it stays empty.
    dad_cab current;
    current.cnpj_cpf = QStringLiteral("52998224725");
    const dad_cab cab = headerRecordFromLine(R"("C",1,"F","X","11","TIPO")", current);
    QCOMPARE(cab.tipo, QStringLiteral("TIPO"));
    QCOMPARE(cab.cnpj_cpf, QStringLiteral("52998224725"));
    QCOMPARE(headerRecordFromLine(R"("C",1,"F","X","11","TIPO")", dad_cab()).cnpj_cpf, QString());
}

void TestHeaderLine::recordBytes()
{
    const dad_cab cab = headerRecordFromLine(R"("CIDADE",1,"ACME","X","0012015","PREGÃO","11222333000181")", dad_cab());
    const QByteArray record = cab.toRecord();
    QCOMPARE(record.size(), 176);

    QByteArray expected(176, '\0');
    // Each text is a length byte followed by its characters, with zeros up to the next field. The
    // offsets give the room: the city has bytes 1 to 60, because the supplier's length byte is at
    // 61.
    auto put = [&](int offset, const QByteArray& text) {
        expected[offset] = char(text.size());
        expected.replace(offset + 1, text.size(), text);
    };
    put(0, "CIDADE");
    put(61, "ACME");
    put(122, "00120/15");
    put(136, "PREG\xc3O");
    put(157, "11222333000181");
    // The last four bytes, 172 to 175, hold produtos_ok with the lowest byte first.
    expected[172] = 1;
    QCOMPARE(record, expected);

    QCOMPARE(dad_cab::fromRecord(record), cab);

    dad_cab big = cab;
    // Four different bytes show the order, which the value 1 alone would not prove in full.
    big.produtos_ok = 0x01020304;
    QCOMPARE(big.toRecord().mid(172), QByteArray("\x04\x03\x02\x01", 4));
}

void TestHeaderLine::rewrite()
{
    const QStringList items = tokenizeHeaderLine(R"("CIDADE",2026,"","OBJ","0012015","PREGAO","")");
    QVERIFY(canRewriteHeader(items));
    // The name keeps its outer blanks, the identifier is cut from 18 characters to 14, and field 2
    // is written without quotes.
    QCOMPARE(rewrittenHeaderLine(items, QStringLiteral("  ACME LTDA "), QStringLiteral("112223330001819999")),
             QStringLiteral(R"("CIDADE",2026,"  ACME LTDA ","OBJ","0012015","PREGAO","11222333000181")"));

    // Five items are too few and eight are too many. Six will do, since field 7 may be missing.
    QVERIFY(!canRewriteHeader(tokenizeHeaderLine(R"("C",1,"F","X","11")")));
    QVERIFY(!canRewriteHeader(tokenizeHeaderLine(R"("C",12 34,"F","X","11","T","")")));
    QVERIFY(canRewriteHeader(tokenizeHeaderLine(R"("C",1,"F","X","11","T")")));
}

void TestHeaderLine::readsBack_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("readsBack");

    QTest::newRow("plain name") << "ACME LTDA" << true;
    QTest::newRow("blanks kept inside the quotes") << "  ACME  " << true;
    // Written as "?" and read as "?": the same text the record would hold.
    QTest::newRow("character outside the code page") << QString::fromUtf8("ACME \u0150") << true;
    QTest::newRow("line feed splits the line") << "ACME\nLTDA" << false;
    QTest::newRow("NUL ends the line") << QStringLiteral("ACME") + QChar(0) + QStringLiteral("X") << false;
    // The tokenizer alone would return this name whole, but the record is built by cutting at
    // plain commas.
    QTest::newRow("comma moves the plain-comma fields") << "ACME, LTDA" << false;
    QTest::newRow("quote ends the item") << "ACME \"X\"" << false;
}

void TestHeaderLine::readsBack()
{
    QFETCH(QString, nome);
    QFETCH(bool, readsBack);

    const QStringList old{"CIDADE", "7", "", "OBJETO", "0012015", "PREGAO", ""};
    const QString line = rewrittenHeaderLine(old, nome, QStringLiteral("11222333000181"));
    // The expected items are the old ones with only the supplier and the identifier exchanged, so
    // a shift in another field counts as a failure too.
    QStringList intended = old;
    intended[2] = nome;
    intended[6] = QStringLiteral("11222333000181");
    QCOMPARE(headerLineReadsBack(line, intended), readsBack);
}

QTEST_GUILESS_MAIN(TestHeaderLine)
#include "tst_headerline.moc"
