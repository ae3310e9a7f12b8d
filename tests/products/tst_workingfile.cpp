/*
 * Checks the text format of the product working file, and the loading and saving built on it. The
 * line tests call the formatter and the parsers directly, while the table tests put files on a
 * temporary medium, run carrega_matriz or grava_dados over a QuotationState, and compare rows,
 * counts and recorded progress. A letter tells carrega_matriz which tables to fill; the
 * description table is read from regdes.txt whatever the letter. The failure tests take a file
 * away or make a file-system call fail, then check the error code, whether the progress window is
 * still open and, after a failed save, the bytes left on the medium.
 */
#include "common/CommandError.h"
#include "common/Medium.h"
#include "products/ProductPhases.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "support/ProgressTrace.h"
#include "support/RecordingProgress.h"
#include "support/TempMedium.h"

#include <QDir>
#include <QTest>

#include <cerrno>

namespace {

// The arguments follow the order of a working file line, without the constant 1 that stands second
// there.
dad_prod product(qint32 codigo, const QString& nome, const QString& unidade, double quant, const QString& marca,
                 double valor)
{
    dad_prod p;
    p.codigo = codigo;
    p.nome = nome;
    p.unidade = unidade;
    p.quant = quant;
    p.marca = marca;
    p.valor = valor;
    return p;
}

// Every field, numbers with all their digits, so one comparison shows which field differs.
QStringList fields(const dad_prod& p)
{
    // Seventeen significant digits tell any two different doubles apart, so even a difference in
    // the last bit of a price fails the comparison.
    return {QString::number(p.codigo),         p.nome.toString(),  p.unidade.toString(),
            QString::number(p.quant, 'g', 17), p.marca.toString(), QString::number(p.valor, 'g', 17)};
}

QStringList codesAndTexts(const QVector<dad_espec>& rows)
{
    QStringList out;
    for (const dad_espec& r : rows)
        out << QString::number(r.codigo) + QLatin1Char('|') + r.espec.toString();
    return out;
}

// Gives the same form as the overload for dad_espec, so one expected list serves both tables that
// are filled from regdes.txt.
QStringList codesAndTexts(const DescriptionTable& rows)
{
    QStringList out;
    for (const dad_tipop& r : rows)
        out << QString::number(r.codigo) + QLatin1Char('|') + r.descricao.toString();
    return out;
}

// Code 10 stands twice, with another code between, and one text holds a comma: merged or sorted
// rows and a text cut at its comma would all show.
const QStringList kRegdes = {QStringLiteral("10,\"CANETA DE PLASTICO\""), QStringLiteral("11,\"CAIXA, PAPELAO\""),
                             QStringLiteral("10,\"TINTA AZUL\"")};

} // namespace

// Qt Test pairs the slots by name: parseDadosLine_data() fills the data rows, then
// parseDadosLine() runs once for each of them. Renaming one of a pair leaves the other without its
// data.
class TestWorkingFile : public QObject
{
    Q_OBJECT

private slots:
    void dadosLine_data();
    void dadosLine();
    void parseDadosLine_data();
    void parseDadosLine();
    void roundTrip_data();
    void roundTrip();
    void parseRegdesLine_data();
    void parseRegdesLine();
    void carregaMatriz_data();
    void carregaMatriz();
    void rowsKeepFileOrder();
    void emptyWorkingFile();
    void unloadKeepsCounts();
    void progressPercentages();
    void malformedWorkingFile_data();
    void malformedWorkingFile();
    void strayCrsInSeveralLines();
    void malformedRegdes_data();
    void malformedRegdes();
    void missingFileStopsLoad_data();
    void missingFileStopsLoad();
    void failedSaveKeepsPrices_data();
    void failedSaveKeepsPrices();
};

void TestWorkingFile::dadosLine_data()
{
    QTest::addColumn<dad_prod>("row");
    QTest::addColumn<QString>("line");

    QTest::newRow("not quoted") << product(10, "CANETA AZUL", "UNIDADE", 250, "", 0)
                                << "10,1,CANETA AZUL,UNIDADE,250.000,,0.0000";
    QTest::newRow("quoted") << product(10, "CANETA AZUL", "UNIDADE", 250, "XPTO", 1.5)
                            << "10,1,CANETA AZUL,UNIDADE,250.000,XPTO,1.5000";
    // Name and unit lose their outer blanks, but the brand is written with them, so a brand is
    // compared blank for blank after a reload too.
    QTest::newRow("name and unit trimmed, brand kept")
        << product(7, "  LAPIS N 2  ", " CX ", 3, " MARCA X ", 0) << "7,1,LAPIS N 2,CX,3.000, MARCA X ,0.0000";
    // The quantity has three decimals and the price four: 1.23456 becomes 1.235 and 0.12345
    // becomes 0.1235.
    QTest::newRow("rounded to 3 and 4 decimals")
        << product(-5, "A", "B", 1.23456, "", 0.12345) << "-5,1,A,B,1.235,,0.1235";
    QTest::newRow("wide numbers are not cut")
        << product(2147483647, "A", "B", 12345678.5, "", 123456.78) << "2147483647,1,A,B,12345678.500,,123456.7800";
    QTest::newRow("empty texts") << product(0, "", "", 0, "", 0) << "0,1,,,0.000,,0.0000";
    // Each byte 26 becomes a blank, and that blank is not trimmed: the unit ends up as "UN " with
    // it, where a blank already in the field would have been cut off.
    QTest::newRow("byte 26 would end the file")
        << product(3, "CANETA\x1a AZUL", "UN\x1a", 1, "X\x1a", 0) << "3,1,CANETA  AZUL,UN ,1.000,X ,0.0000";
}

void TestWorkingFile::dadosLine()
{
    QFETCH(dad_prod, row);
    QFETCH(QString, line);
    // The :: is needed because inside the class the plain name means the test slot, not the
    // function under test.
    QCOMPARE(::dadosLine(row), line);
}

void TestWorkingFile::parseDadosLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<dad_prod>("row");

    QTest::newRow("not quoted") << "10,1,CANETA AZUL,UNIDADE,250.000,,0.0000"
                                << product(10, "CANETA AZUL", "UNIDADE", 250, "", 0);
    QTest::newRow("quoted") << "10,1,CANETA AZUL,UNIDADE,250.000,XPTO,1.5000"
                            << product(10, "CANETA AZUL", "UNIDADE", 250, "XPTO", 1.5);
    QTest::newRow("brand blanks kept") << "3,1,A,B,1.000,  X  ,2.0000" << product(3, "A", "B", 1, "  X  ", 2);
    QTest::newRow("empty line") << "" << product(0, "", "", 0, "", 0);
    // With no comma the first field is empty and the whole line is left for the price.
    QTest::newRow("code alone") << "10" << product(0, "", "", 0, "", 10);
    // A field counts only when a comma closes it. LAPIS has none, so the name stays empty and
    // LAPIS is left for the price, where it gives 0.
    QTest::newRow("fields missing") << "10,1,LAPIS" << product(10, "", "", 0, "", 0);
    // The code keeps the digits in front, so 12a is 12. A quantity that does not convert as a
    // whole goes another way: 1.5x comes out as 15, not as 1.5.
    QTest::newRow("numbers that do not convert") << "12a,1,N,U,1.5x,M,2.5" << product(12, "N", "U", 15, "M", 2.5);
    // The brand ends at its first comma, which leaves "B,2.0" for the price; that is no number, so
    // the price is 0.
    QTest::newRow("comma in brand moves the price") << "10,1,N,U,1.000,A,B,2.0" << product(10, "N", "U", 1, "A", 0);
    // The name is cut to 30 characters, the unit and the brand to 20 each. The fields behind a cut
    // text are still found, because the cut comes after the split at the commas.
    QTest::newRow("texts cut to their fields")
        << "1,1,ABCDEFGHIJKLMNOPQRSTUVWXYZ123456789,UNIDADE DE MEDIDA LONGA,1,MARCA MUITO MAIS LONGA,1"
        << product(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234", "UNIDADE DE MEDIDA LO", 1, "MARCA MUITO MAIS LON", 1);
    QTest::newRow("accents") << QString::fromUtf8("5,1,AÇÚCAR,PACOTE,1.000,UNIÃO,3.2000")
                             << product(5, QString::fromUtf8("AÇÚCAR"), "PACOTE", 1, QString::fromUtf8("UNIÃO"), 3.2);
}

void TestWorkingFile::parseDadosLine()
{
    QFETCH(QString, line);
    QFETCH(dad_prod, row);
    QCOMPARE(fields(::parseDadosLine(line)), fields(row));
}

void TestWorkingFile::roundTrip_data()
{
    QTest::addColumn<dad_prod>("written");
    // `read` is what the file can hold of `written`: name and unit trimmed, quantity to three
    // decimals, price to four.
    QTest::addColumn<dad_prod>("read");

    QTest::newRow("plain") << product(10, "CANETA AZUL", "UNIDADE", 250, "XPTO", 1.5)
                           << product(10, "CANETA AZUL", "UNIDADE", 250, "XPTO", 1.5);
    QTest::newRow("blanks at the ends") << product(-3, "  CANETA  ", " UN ", 1, "  XPTO  ", 1)
                                        << product(-3, "CANETA", "UN", 1, "  XPTO  ", 1);
    QTest::newRow("rounding") << product(7, "A", "B", 1.23456, "M", 2.71828)
                              << product(7, "A", "B", 1.235, "M", 2.7183);
    // 0.0005 comes back as 0.001 and 0.00005 as 0.0001; cutting the extra digits instead would
    // turn both into 0.
    QTest::newRow("rounding half away from zero")
        << product(7, "A", "B", 0.0005, "", 0.00005) << product(7, "A", "B", 0.001, "", 0.0001);
    QTest::newRow("not quoted") << product(8, "A", "B", 0, "", 0) << product(8, "A", "B", 0, "", 0);
    QTest::newRow("accents") << product(9, QString::fromUtf8("LÁPIS"), "CX", 2, QString::fromUtf8("AÇO"), 0.5)
                             << product(9, QString::fromUtf8("LÁPIS"), "CX", 2, QString::fromUtf8("AÇO"), 0.5);
}

void TestWorkingFile::roundTrip()
{
    QFETCH(dad_prod, written);
    QFETCH(dad_prod, read);

    TempMedium temp;
    // Letter P also reads regdes.txt, for the descriptions, so the file has to exist even when it
    // is empty.
    temp.putLines(kRegdesFile, {});
    QuotationState state;
    // The row under test stands second, so it must also be found behind the line end of another
    // row.
    state.mat_prod = {product(1, "PRIMEIRO", "UN", 1, "", 0), written};
    state.qt_prod = 2;
    NullProgress progress;
    grava_dados(state, temp.medium(), progress);
    QVERIFY(temp.bytes(kDadosFile).endsWith("\r\n"));

    QuotationState loaded;
    carrega_matriz(loaded, temp.medium(), progress, QStringLiteral("P"));
    QCOMPARE(loaded.qt_prod, 2);
    QCOMPARE(loaded.mat_prod.size(), 2);
    QCOMPARE(fields(loaded.mat_prod.at(1)), fields(read));
}

void TestWorkingFile::parseRegdesLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("text");

    const QString seventy = QStringLiteral("1234567890").repeated(7);
    QTest::newRow("comma in text") << "15,\"CANETA ESFEROGRAFICA, TINTA AZUL\"" << 15
                                   << "CANETA ESFEROGRAFICA, TINTA AZUL";
    // The opening quote does not count towards the 60 characters: the text kept starts with the
    // first digit and holds six of the seven tens.
    QTest::newRow("cut to 60") << "15,\"" + seventy + "\"" << 15 << seventy.left(60);
    // The first and the last character behind the comma are dropped, whatever they are. Here the
    // last one is the blank, so the closing quote stays in the text.
    QTest::newRow("blank after closing quote") << "15,\"TEXTO\" " << 15 << "TEXTO\"";
    QTest::newRow("empty line") << "" << 0 << "";
    QTest::newRow("one character") << "X" << 0 << "";
    // Without a comma the code is 0 and the whole line is taken as the quoted text: ABC loses A
    // and C, which leaves B.
    QTest::newRow("no comma: all text") << "ABC" << 0 << "B";
    QTest::newRow("nothing after the comma") << "15," << 15 << "";
    QTest::newRow("empty quotes") << "15,\"\"" << 15 << "";
    QTest::newRow("code that does not convert") << "7b,\"T\"" << 7 << "T";
    QTest::newRow("accents") << QString::fromUtf8("3,\"AÇÃO\"") << 3 << QString::fromUtf8("AÇÃO");
}

void TestWorkingFile::parseRegdesLine()
{
    QFETCH(QString, line);
    QFETCH(int, codigo);
    QFETCH(QString, text);
    const dad_espec row = ::parseRegdesLine(line);
    QCOMPARE(row.codigo, codigo);
    QCOMPARE(row.espec.toString(), text);
}

void TestWorkingFile::carregaMatriz_data()
{
    QTest::addColumn<QString>("quale");
    QTest::addColumn<bool>("loadsProducts");
    QTest::addColumn<bool>("loadsSpecifications");

    // P fills the products, D the specifications and A both. The letter has to match exactly, so
    // "a", "AP" and an empty text fill neither.
    QTest::newRow("P") << "P" << true << false;
    QTest::newRow("A") << "A" << true << true;
    QTest::newRow("D") << "D" << false << true;
    QTest::newRow("other letter") << "X" << false << false;
    QTest::newRow("lower case") << "a" << false << false;
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("longer text") << "AP" << false << false;
}

void TestWorkingFile::carregaMatriz()
{
    QFETCH(QString, quale);
    QFETCH(bool, loadsProducts);
    QFETCH(bool, loadsSpecifications);

    TempMedium temp;
    temp.putLines(kDadosFile, {"10,1,CANETA,UN,2.000,,0.0000", "11,1,CAIXA,CX,1.000,XPTO,3.5000"});
    temp.putLines(kRegdesFile, kRegdes);

    // Rows and counts that an untouched table must keep.
    QuotationState state;
    state.mat_prod = {product(99, "ANTIGO", "", 0, "", 0)};
    // The counts differ from the table sizes, here 7 against one row, so a count worked out again
    // from an untouched table would be noticed.
    state.qt_prod = 7;
    state.mat_espec = {dad_espec{88, QStringLiteral("ANTIGA")}};
    state.qt_espec = 5;
    state.mat_tipop = {dad_tipop{77, QStringLiteral("ANTIGA")}};
    state.qt_tipop = 9;

    RecordingProgress progress;
    ::carrega_matriz(state, temp.medium(), progress, quale);

    if (loadsProducts) {
        QCOMPARE(state.qt_prod, 2);
        QCOMPARE(state.mat_prod.size(), 2);
        QCOMPARE(fields(state.mat_prod.at(1)), fields(product(11, "CAIXA", "CX", 1, "XPTO", 3.5)));
    } else {
        QCOMPARE(state.qt_prod, 7);
        QCOMPARE(state.mat_prod.size(), 1);
        QCOMPARE(state.mat_prod.at(0).codigo, 99);
    }
    const QStringList loaded = {"10|CANETA DE PLASTICO", "11|CAIXA, PAPELAO", "10|TINTA AZUL"};
    if (loadsSpecifications) {
        QCOMPARE(state.qt_espec, 3);
        QCOMPARE(codesAndTexts(state.mat_espec), loaded);
    } else {
        QCOMPARE(state.qt_espec, 5);
        QCOMPARE(codesAndTexts(state.mat_espec), QStringList{"88|ANTIGA"});
    }
    // Not under a condition: the descriptions are replaced for each letter in the data, even for X
    // and for the empty text.
    QCOMPARE(state.qt_tipop, 3);
    QCOMPARE(codesAndTexts(state.mat_tipop), loaded);

    QStringList captions;
    if (loadsProducts)
        captions << kCaptionCarregandoProdutos;
    if (loadsSpecifications)
        captions << kCaptionCarregandoEspecificacoes;
    // Only products and specifications announce themselves. Loading the descriptions adds no
    // caption, so for X the list is empty although regdes.txt was read.
    QCOMPARE(progress.captions(), captions);
    QVERIFY(!progress.visible());
}

void TestWorkingFile::rowsKeepFileOrder()
{
    TempMedium temp;
    temp.putLines(kDadosFile, {"5,1,A,UN,1.000,,0.0000", "6,1,B,UN,1.000,,0.0000", "5,1,C,UN,1.000,,0.0000"});
    // Code 5 comes back after code 6 in both files, so grouping or sorting by code would change
    // the order checked below.
    temp.putLines(kRegdesFile, {"5,\"PRIMEIRA\"", "6,\"OUTRA\"", "", "5,\"SEGUNDA\""});

    QuotationState state;
    NullProgress progress;
    carrega_matriz(state, temp.medium(), progress, QStringLiteral("A"));

    QStringList products;
    for (const dad_prod& p : state.mat_prod)
        products << QString::number(p.codigo) + p.nome.toString();
    QCOMPARE(products, (QStringList{"5A", "6B", "5C"}));
    // The empty line is a row of its own, with code 0 and no text.
    const QStringList rows = {"5|PRIMEIRA", "6|OUTRA", "0|", "5|SEGUNDA"};
    QCOMPARE(state.qt_espec, 4);
    QCOMPARE(codesAndTexts(state.mat_espec), rows);
    QCOMPARE(state.qt_tipop, 4);
    QCOMPARE(codesAndTexts(state.mat_tipop), rows);
}

void TestWorkingFile::emptyWorkingFile()
{
    TempMedium temp;
    // An empty working file, unlike a missing one, is valid: it loads as no products, and the old
    // count of 4 has to become 0.
    temp.put(kDadosFile, {});
    temp.putLines(kRegdesFile, kRegdes);

    QuotationState state;
    state.qt_prod = 4;
    RecordingProgress progress;
    carrega_matriz(state, temp.medium(), progress, QStringLiteral("A"));

    QCOMPARE(state.qt_prod, 0);
    QVERIFY(state.mat_prod.isEmpty());
    QCOMPARE(state.qt_espec, 3);
    QCOMPARE(state.qt_tipop, 3);
    // With no rows there is no step, so the bar is not set at all under this caption.
    QCOMPARE(progress.positionsUnder(kCaptionCarregandoProdutos), QList<int>{});
}

void TestWorkingFile::unloadKeepsCounts()
{
    TempMedium temp;
    temp.putLines(kDadosFile, {"10,1,CANETA,UN,2.000,,0.0000", "11,1,CAIXA,CX,1.000,XPTO,3.5000"});
    temp.putLines(kRegdesFile, kRegdes);
    QuotationState state;
    state.mat_unid = {dad_unid{QStringLiteral("UN"), QStringLiteral("UNIDADE")}};
    state.qt_unid = 1;
    NullProgress progress;
    carrega_matriz(state, temp.medium(), progress, QStringLiteral("A"));

    // Unloading a second time must do no harm. The rows go but the counts stay, so after an unload
    // a count must not be used as the size of its table.
    state.descarrega_matriz();
    state.descarrega_matriz();
    QVERIFY(state.mat_prod.isEmpty() && state.mat_espec.isEmpty() && state.mat_tipop.isEmpty() &&
            state.mat_unid.isEmpty());
    QCOMPARE(state.qt_prod, 2);
    QCOMPARE(state.qt_espec, 3);
    QCOMPARE(state.qt_tipop, 3);
    QCOMPARE(state.qt_unid, 1);
}

void TestWorkingFile::progressPercentages()
{
    TempMedium temp;
    temp.putLines(kDadosFile, {"1,1,A,UN,1.000,,0.0000", "2,1,B,UN,1.000,,0.0000", "3,1,C,UN,1.000,,0.0000"});
    temp.putLines(kRegdesFile, {"1,\"A\"", "1,\"B\"", "2,\"C\"", "3,\"D\""});

    QuotationState state;
    RecordingProgress progress;
    carrega_matriz(state, temp.medium(), progress, QStringLiteral("A"));
    // A load sets the bar after each row, in whole numbers: three products give 100 / 3 = 33, 200
    // / 3 = 66 and 300 / 3 = 100, and four specifications give steps of 25.
    QStringList expected = phaseTrace(kCaptionCarregandoProdutos, {33, 66, 100});
    expected << "close";
    expected << phaseTrace(kCaptionCarregandoEspecificacoes, {25, 50, 75, 100});
    // The trace ends here: the descriptions, also read by this load, leave no entry in it.
    expected << "close";
    QCOMPARE(progressTrace(progress), expected);

    // A save sets the bar before each row's share is counted: i * 100 / n, ending short of 100.
    progress.clear();
    state.mat_prod << product(4, "D", "UN", 1, "", 0);
    state.qt_prod = 4;
    grava_dados(state, temp.medium(), progress);
    expected = phaseTrace(kCaptionGravando, {0, 25, 50, 75});
    expected << "close";
    QCOMPARE(progressTrace(progress), expected);

    progress.clear();
    // The count decides how many rows are saved, not the table, which still holds four. One row
    // gives the single position 0 * 100 / 1 = 0.
    state.qt_prod = 1;
    grava_dados(state, temp.medium(), progress);
    expected = phaseTrace(kCaptionGravando, {0});
    expected << "close";
    QCOMPARE(progressTrace(progress), expected);
}

void TestWorkingFile::malformedWorkingFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<dad_prod>("first");

    // The name is 1 << 20 = 1,048,576 characters long and 30 of them are kept. Unit, quantity and
    // price must still be found behind it, and the second line must still be counted.
    QTest::newRow("line of 1 MB") << "1,1," + QByteArray(1 << 20, 'A') +
                                         ",UN,2.000,,3.0000\r\n2,1,B,UN,1.000,,0.0000\r\n"
                                  << 2 << product(1, QString(30, QLatin1Char('A')), "UN", 2, "", 3);
    // The length of 31 is passed because the literal holds a NUL; without it the byte array would
    // end after "CA".
    QTest::newRow("NUL byte") << QByteArray("10,1,CA\0NETA,UN,1.000,,0.0000\r\n", 31) << 1
                              << product(10, QStringLiteral("CA") + QChar(0) + QStringLiteral("NETA"), "UN", 1, "", 0);
    QTest::newRow("no line end") << QByteArray("10,1,LAPIS,UN,1.000,,2.5000") << 1
                                 << product(10, "LAPIS", "UN", 1, "", 2.5);
    QTest::newRow("LF alone") << QByteArray("10,1,LAPIS,UN,1.000,,2.5000\n11,1,B,UN,1.000,,0.0000\n") << 2
                              << product(10, "LAPIS", "UN", 1, "", 2.5);
    // Two line ends make two empty rows, not three, since nothing follows the last one. An empty
    // line is a product with code 0.
    QTest::newRow("only line ends") << QByteArray("\r\n\r\n") << 2 << product(0, "", "", 0, "", 0);
    // The bytes before the first comma give code 0. Byte 0x80 is the euro sign in Windows-1252 and
    // becomes the name. The last two bytes have no comma behind them, so the unit stays empty and
    // they are left for the price, which is 0.
    QTest::newRow("binary junk") << QByteArray("\xff\xfe,1,\x80,\x81\x82") << 1
                                 << product(0, QString::fromUtf8("€"), "", 0, "", 0);
}

void TestWorkingFile::malformedWorkingFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(dad_prod, first);

    TempMedium temp;
    temp.put(kDadosFile, bytes);
    temp.putLines(kRegdesFile, {});
    QuotationState state;
    NullProgress progress;
    carrega_matriz(state, temp.medium(), progress, QStringLiteral("P"));
    QCOMPARE(state.qt_prod, count);
    QCOMPARE(state.mat_prod.size(), count);
    QCOMPARE(fields(state.mat_prod.at(0)), fields(first));
}

// Lines that lose a stray CR are read from a copy the next such line overwrites; the units read
// from them must hold their own text (under the address sanitizer, no read of a freed copy).
void TestWorkingFile::strayCrsInSeveralLines()
{
    TempMedium temp;
    temp.put(kDadosFile, "1,1,A,U\rN,1.000,,0.0000\r\n"
                         "2,1,B" +
                             QByteArray(300, 'B') +
                             "\r,CX,2.000,,0.0000\r\n"
                             "3,1,C,UN,3.000,,0.0000\r\n"
                             "4,1,D,C\rX,4.000,,0.0000\r\n");
    temp.putLines(kRegdesFile, {});
    QuotationState state;
    NullProgress progress;
    carrega_matriz(state, temp.medium(), progress, QStringLiteral("P"));
    QStringList units;
    for (const dad_prod& row : state.mat_prod)
        units << QString::number(row.codigo) + QLatin1Char('|') + row.nome.toString().left(2) + QLatin1Char('|') +
                     row.unidade.toString();
    QCOMPARE(units, (QStringList{"1|A|UN", "2|BB|CX", "3|C|UN", "4|D|CX"}));
}

void TestWorkingFile::malformedRegdes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("line of 1 MB") << "5,\"" + QByteArray(1 << 20, 'B') + "\"\r\n6,\"C\"\r\n"
                                  << QStringList{"5|" + QString(60, QLatin1Char('B')), "6|C"};
    QTest::newRow("one character") << QByteArray("X\r\n") << QStringList{"0|"};
    // Nine bytes with the NUL counted: the text keeps it as a character of its own between A and
    // B.
    QTest::newRow("NUL byte") << QByteArray("5,\"A\0B\"\r\n", 9) << QStringList{"5|A" + QString(QChar(0)) + "B"};
    QTest::newRow("no line end") << QByteArray("5,\"A\"\r\n6,\"B\"") << QStringList{"5|A", "6|B"};
    QTest::newRow("empty file") << QByteArray() << QStringList{};
}

void TestWorkingFile::malformedRegdes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, rows);

    TempMedium temp;
    temp.put(kRegdesFile, bytes);
    QuotationState state;
    NullProgress progress;
    // Letter D does not need the working file, which is not on this medium. Specifications and
    // descriptions come from the same bytes, so both must match the same list.
    carrega_matriz(state, temp.medium(), progress, QStringLiteral("D"));
    QCOMPARE(state.qt_espec, rows.size());
    QCOMPARE(codesAndTexts(state.mat_espec), rows);
    QCOMPARE(codesAndTexts(state.mat_tipop), rows);
}

void TestWorkingFile::missingFileStopsLoad_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("quale");
    // Whether the progress window is still open when the error reaches the caller.
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("caption");

    QTest::newRow("dados.cot") << kDadosFile << "P" << true << kCaptionCarregandoProdutos;
    QTest::newRow("regdes.txt, specifications") << kRegdesFile << "A" << true << kCaptionCarregandoEspecificacoes;
    // The descriptions have no window of their own. When only they fail, the products are already
    // loaded and their window closed, and the last caption recorded is still that of the products.
    QTest::newRow("regdes.txt, descriptions") << kRegdesFile << "P" << false << kCaptionCarregandoProdutos;
}

void TestWorkingFile::missingFileStopsLoad()
{
    QFETCH(QString, missing);
    QFETCH(QString, quale);
    QFETCH(bool, shown);
    QFETCH(QString, caption);

    TempMedium temp;
    temp.putLines(kDadosFile, {"10,1,CANETA,UN,2.000,,0.0000"});
    temp.putLines(kRegdesFile, kRegdes);
    QVERIFY(QFile::remove(temp.medium().pathFor(missing)));

    QuotationState state;
    RecordingProgress progress;
    try {
        carrega_matriz(state, temp.medium(), progress, quale);
        QFAIL("the load went on without its file");
    } catch (const IoError& error) {
        // The error has to name the cause, since a load that failed for another reason would pass
        // a check on the type alone.
        QCOMPARE(error.code(), IoError::FileNotFound);
    }
    QCOMPARE(progress.visible(), shown);
    QCOMPARE(progress.captions().last(), caption);
}

void TestWorkingFile::failedSaveKeepsPrices_data()
{
    // With `writeLimit`, every write takes only that many bytes, as on a filling medium.
    QTest::addColumn<FaultyCalls::Call>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("writeLimit");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");

    using Call = FaultyCalls::Call;
    QTest::newRow("write-protected") << Call::Create << 1 << 0 << EROFS << IoError::AccessDenied;
    QTest::newRow("disk full at the first write") << Call::Write << 1 << 0 << ENOSPC << IoError::DiskFull;
    // Two writes of 16 bytes succeed, so the save stops after 32 bytes, three bytes into the
    // second line of 29.
    QTest::newRow("disk full part-way") << Call::Write << 3 << 16 << ENOSPC << IoError::DiskFull;
    // The changed rows make four lines of 29 bytes, 116 in all. At 16 bytes a write, seven writes
    // reach byte 112 and the eighth, the one that fails, carries the last four.
    QTest::newRow("medium removed at the last bytes") << Call::Write << 8 << 16 << EIO << 31;
    // At the sync and at the rename all the new bytes have been written, yet the old file must
    // still stand under its name.
    QTest::newRow("disk full at sync") << Call::Fsync << 1 << 0 << ENOSPC << IoError::DiskFull;
    QTest::newRow("medium removed before the rename") << Call::Rename << 1 << 0 << EIO << 31;
}

void TestWorkingFile::failedSaveKeepsPrices()
{
    QFETCH(FaultyCalls::Call, call);
    QFETCH(int, nth);
    QFETCH(int, writeLimit);
    QFETCH(int, error);
    QFETCH(int, code);

    TempMedium temp;
    temp.putLines(kRegdesFile, kRegdes);
    QuotationState state;
    state.mat_prod = {product(1, "A", "UN", 1, "M1", 1.25), product(2, "B", "UN", 2, "M2", 2.5),
                      product(3, "C", "CX", 3, "", 0), product(4, "D", "CX", 4, "M4", 4.75)};
    state.qt_prod = 4;
    NullProgress quiet;
    // A first save without faults puts old prices on the medium, for the failing save to leave
    // alone.
    grava_dados(state, temp.medium(), quiet);
    const QByteArray saved = temp.bytes(kDadosFile);
    QVERIFY(saved.contains("M2,2.5000"));

    // Each row gets another brand and price, so any new line that reached dados.cot would differ
    // from the saved bytes.
    for (dad_prod& p : state.mat_prod) {
        p.valor += 10;
        p.marca = QStringLiteral("NOVA");
    }
    // The faults are set only now, so that they cannot hit the first save.
    temp.faults().failNth(call, nth, error);
    temp.faults().limitWrites(size_t(writeLimit));
    RecordingProgress progress;
    try {
        grava_dados(state, temp.medium(), progress);
        QFAIL("the save did not fail");
    } catch (const IoError& error) {
        // Inside this handler `error` is the caught exception and hides the errno value of the
        // same name from the data row; `code` is the expected result.
        QCOMPARE(error.code(), code);
    }
    // A failed save leaves its window open under the saving caption, so closing it is up to
    // whoever handles the error.
    QVERIFY(progress.visible());
    QCOMPARE(progress.captions().last(), kCaptionGravando);

    // Shows that the planned call was reached and did fail, so that a wrong `nth` cannot pass
    // unnoticed.
    QVERIFY(temp.faults().failedAt());
    temp.clearFaults();
    QCOMPARE(temp.bytes(kDadosFile), saved);
    // The two files are dados.cot and regdes.txt. Hidden files are counted as well, so a temporary
    // file left behind would make three.
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
    QuotationState reloaded;
    carrega_matriz(reloaded, temp.medium(), quiet, QStringLiteral("P"));
    QCOMPARE(reloaded.qt_prod, 4);
    // The last row comes back with brand M4 and price 4.75, not NOVA and 14.75, so the old file is
    // whole to its end.
    QCOMPARE(fields(reloaded.mat_prod.at(3)), fields(product(4, "D", "CX", 4, "M4", 4.75)));
}

// Progress goes to a recorder or to nothing instead of a window, so no GUI application is needed.
// The .moc include has to follow because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestWorkingFile)
#include "tst_workingfile.moc"
