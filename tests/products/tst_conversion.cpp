/*
 * Converts a medium's unit list (regmed.txt) and product list (regout.txt) into the working file
 * dados.cot, on temporary media, and compares the files that result. A test fills a TempMedium,
 * calls cria_tab_produtos with a QuotationState and a progress object, then looks at the files, at
 * the counters and flag left in the state, and at the recorded phases. On success dados.cot is
 * written before cliente.cot, whose header then carries produtos_ok 1. Further cases make a chosen
 * file call fail, or start from a working file that already holds prices, to settle which files
 * must survive.
 */
#include "common/CommandError.h"
#include "common/Medium.h"
#include "common/TextLines.h"
#include "header/HeaderRecord.h"
#include "products/ProductConversion.h"
#include "products/ProductPhases.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "support/ErrorBox.h"
#include "support/ProgressTrace.h"
#include "support/RecordingProgress.h"
#include "support/TempMedium.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

namespace {

// The texts are the same in each call, so two headers made here differ in produtos_ok alone.
// convertsMedium relies on that: it starts from header(0) and expects the record on disk to read
// back as header(1), which fails if another field is lost or altered on the way. The accents in
// cidade have to survive the record too.
dad_cab header(qint32 produtos_ok)
{
    dad_cab cab;
    cab.cidade = QStringLiteral("PREFEITURA DE SÃO JOSÉ");
    cab.fornecedor = QStringLiteral("PAPELARIA CENTRAL LTDA");
    cab.processo = QStringLiteral("123/2024");
    cab.tipo = QStringLiteral("CONVITE");
    cab.cnpj_cpf = QStringLiteral("11222333000181");
    cab.produtos_ok = produtos_ok;
    return cab;
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller has to
// rule out emptiness before it compares.
QByteArray fixture(const QString& path)
{
    QFile file(QStringLiteral(FIXTURES_DIR "/") + path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Looks at the tables and not at the qt_ counters, which outlive them: after a conversion qt_unid
// still tells how many unit lines were read.
bool tablesEmpty(const QuotationState& state)
{
    return state.mat_prod.isEmpty() && state.mat_unid.isEmpty() && state.mat_espec.isEmpty() &&
           state.mat_tipop.isEmpty();
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot named after a test with _data added
// supplies its rows, and the test then runs once per row, so the two must be renamed together or
// QFETCH finds no data. Each test builds its own medium and state and needs nothing from the ones
// before it.
class TestConversion : public QObject
{
    Q_OBJECT

private slots:
    void convertsMedium();
    void conversionLine_data();
    void conversionLine();
    void emptyInputs_data();
    void emptyInputs();
    void progressPhases();
    void discardsPrices();
    void missingInput_data();
    void missingInput();
    void failedWriteKeepsFiles_data();
    void failedWriteKeepsFiles();
    void precisaConverter_data();
    void precisaConverter();
    void automaticConversionKeepsQuotes_data();
    void automaticConversionKeepsQuotes();
    void replacingConversionKeepsCopy_data();
    void replacingConversionKeepsCopy();
};

void TestConversion::convertsMedium()
{
    TempMedium temp;
    temp.copyFrom(QStringLiteral(FIXTURES_DIR "/conversion/medium"));
    QuotationState state;
    state.cabecalho = header(0);
    // Set beforehand to prove they are left alone: the conversion fills in qt_unid, and the checks
    // at the end expect 42 and 5 back.
    state.qt_prod = 42;
    state.qt_espec = 5;
    RecordingProgress progress;

    cria_tab_produtos(state, temp.medium(), progress);

    const QByteArray expected = fixture(QStringLiteral("conversion/expected/dados.cot"));
    // Without this check an unreadable fixture would pass for a match with an empty dados.cot.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(temp.bytes(kDadosFile), expected);

    const QByteArray record = temp.bytes(kClienteFile);
    QCOMPARE(record.size(), dad_cab::RecordSize);
    QCOMPARE(dad_cab::fromRecord(record), header(1));
    // The flag is checked in memory as well as on disk, because precisaConverter is handed the
    // state and not the record.
    QCOMPARE(state.cabecalho.produtos_ok, 1);

    QVERIFY(tablesEmpty(state));
    QCOMPARE(state.qt_unid, 6);
    QCOMPARE(state.qt_prod, 42);
    QCOMPARE(state.qt_espec, 5);
    QVERIFY(!progress.visible());
}

// A row holds the unit list, one product line and the line expected for it in dados.cot. The
// expected fields are code, the number 1, name, unit name, quantity with three decimals, an empty
// brand and the price 0.0000.
void TestConversion::conversionLine_data()
{
    QTest::addColumn<QStringList>("regmed");
    QTest::addColumn<QString>("regout");
    QTest::addColumn<QString>("dados");

    const QStringList un = {"UN UNIDADE"};
    // The second field, 7, comes out as 1, the code UN gives way to its name, and the X after the
    // quantity is dropped.
    QTest::newRow("example") << un << "10,7,CANETA AZUL,UN,250,X"
                             << "10,1,CANETA AZUL,UNIDADE,250.000,,0.0000";
    QTest::newRow("no matching unit") << un << "11,1,LAPIS,CX,3,"
                                      << "11,1,LAPIS,,3.000,,0.0000";
    // CX stands in the first and third unit lines and the third one's name is expected, so a
    // search that stopped at the first hit would fail here.
    QTest::newRow("last matching row wins")
        << QStringList{"CX CAIXA", "UN UNIDADE", "CX CAIXA COM 12"} << "12,1,CLIPES,CX,5,"
        << "12,1,CLIPES,CAIXA COM 12,5.000,,0.0000";
    // The three codes share letters on purpose: ÇÇ must match neither ÇX nor CÇ.
    QTest::newRow("accented codes told apart")
        << QStringList{"\u00c7X CAIXA", "\u00c7\u00c7 PACOTE", "C\u00c7 ROLO"} << "12,1,CLIPES,\u00c7\u00c7,5,"
        << "12,1,CLIPES,PACOTE,5.000,,0.0000";
    // Codes are compared with their case. One that matches nothing leaves the unit blank and does
    // not stop the conversion.
    QTest::newRow("lower-case code") << un << "13,1,BORRACHA,un,2,"
                                     << "13,1,BORRACHA,,2.000,,0.0000";
    // A unit line is read by columns: two for the code, one separator, then the name. Here the
    // code is "U " with its blank, and the next row shows that " U" is a different code, so codes
    // must not be trimmed before they are compared.
    QTest::newRow("blank in code matches") << QStringList{"U  UNIDADE"} << "14,1,REGUA,U ,1,"
                                           << "14,1,REGUA,UNIDADE,1.000,,0.0000";
    QTest::newRow("blank in code counts") << QStringList{"U  UNIDADE"} << "14,1,REGUA, U,1,"
                                          << "14,1,REGUA,,1.000,,0.0000";
    // The name is cut to 30 characters first and trimmed afterwards. The cut leaves " CANETA
    // ESFEROGRAFICA AZUL    ", which trims to the expected text; trimming first would let the P of
    // PONTA into the 30.
    QTest::newRow("name of 40 characters") << un << "15,1, CANETA ESFEROGRAFICA AZUL    PONTA FINA,UN,1,"
                                           << "15,1,CANETA ESFEROGRAFICA AZUL,UNIDADE,1.000,,0.0000";
    // The quantity counts only when a comma closes it, so the 7 at the end of the line becomes
    // 0.000.
    QTest::newRow("quantity without a comma after it") << un << "16,1,GRAMPEADOR,UN,7"
                                                       << "16,1,GRAMPEADOR,UNIDADE,0.000,,0.0000";
    QTest::newRow("quantity rounded to 3 decimals") << un << "17,1,FIO,UN,12.3456,"
                                                    << "17,1,FIO,UNIDADE,12.346,,0.0000";
    // QUILOGRAMA, BRUTO and their two blanks take 17 characters, which leaves room for LIQ up to
    // the limit of 20.
    QTest::newRow("unit name from column 4, at most 20")
        << QStringList{"KG QUILOGRAMA BRUTO LIQUIDO EXTRA"} << "18,1,ACUCAR,KG,1,"
        << "18,1,ACUCAR,QUILOGRAMA BRUTO LIQ,1.000,,0.0000";
    QTest::newRow("unit name trimmed when written") << QStringList{"PC   PECA   "} << "19,1,PARAFUSO,PC,1,"
                                                    << "19,1,PARAFUSO,PECA,1.000,,0.0000";
    // A comma kept in the name would add a field to the line and shift the quantity, brand and
    // price after it, hence the semicolon.
    QTest::newRow("comma in unit name") << QStringList{"CX CAIXA, 12 UN"} << "20,1,CLIPES,CX,1,"
                                        << "20,1,CLIPES,CAIXA; 12 UN,1.000,,0.0000";
    QTest::newRow("regmed line without a name") << QStringList{"UN", "CX CAIXA"} << "21,1,LAPIS,UN,1,"
                                                << "21,1,LAPIS,,1.000,,0.0000";
    // The unit code is read by position: the third character is dropped whatever it is.
    QTest::newRow("unit code of three characters") << un << "26,1,NOME,UNX,5,"
                                                   << "26,1,NOME,UNIDADE,0.000,,0.0000";
    // Reading by position takes "U," as the code, which matches nothing, and drops the 5 as the
    // third character. What is left before the next comma is empty, so the quantity is 0.
    QTest::newRow("unit code of one character") << un << "27,1,NOME,U,5,"
                                                << "27,1,NOME,,0.000,,0.0000";
    QTest::newRow("unit code ends the line") << un << "22,1,NOME,UN"
                                             << "22,1,NOME,UNIDADE,0.000,,0.0000";
    // The digits before the x still give the code 23.
    QTest::newRow("code that does not convert") << un << "23x,1,NOME,UN,1,"
                                                << "23,1,NOME,UNIDADE,1.000,,0.0000";
    QTest::newRow("extra fields") << un << "24,1,NOME,UN,4,5,6"
                                  << "24,1,NOME,UNIDADE,4.000,,0.0000";
    // 1,048,576 characters go in and 30 come out: an overlong field is shortened without
    // disturbing the unit and quantity behind it.
    QTest::newRow("name of 1 MB") << un << "28,1," + QString(1 << 20, QLatin1Char('N')) + ",UN,2,"
                                  << "28,1," + QString(30, QLatin1Char('N')) + ",UNIDADE,2.000,,0.0000";
    QTest::newRow("NUL in name") << un << "29,1,A" + QString(QChar(0)) + "B,UN,1,"
                                 << "29,1,A" + QString(QChar(0)) + "B,UNIDADE,1.000,,0.0000";
    // The code needs its comma as well, so 25 is read as 0. The line still yields a row, as does
    // the empty line below.
    QTest::newRow("no comma at all") << un << "25"
                                     << "0,1,,,0.000,,0.0000";
    QTest::newRow("empty line") << un << ""
                                << "0,1,,,0.000,,0.0000";
}

void TestConversion::conversionLine()
{
    QFETCH(QStringList, regmed);
    QFETCH(QString, regout);
    QFETCH(QString, dados);

    TempMedium temp;
    temp.putLines(kRegmedFile, regmed);
    // A plain line goes first, so the line under test is the second in both files. The size check
    // further down then proves that even an empty line gives exactly one row and does not vanish.
    temp.putLines(kRegoutFile, {QStringLiteral("1,1,ANTES,UN,1,"), regout});
    QuotationState state;
    NullProgress progress;
    cria_tab_produtos(state, temp.medium(), progress);

    const QStringList lines = splitTextLines(temp.bytes(kDadosFile));
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(1), dados);
}

// An empty list is valid input, unlike a missing one, which missingInput covers. Without products
// dados.cot ends up empty; without units the products are still written, with blank unit names.
void TestConversion::emptyInputs_data()
{
    QTest::addColumn<QByteArray>("regmed");
    QTest::addColumn<QByteArray>("regout");
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<int>("qt_unid");

    QTest::newRow("empty regout.txt") << QByteArray("UN UNIDADE\r\n") << QByteArray() << QByteArray() << 1;
    QTest::newRow("empty regmed.txt") << QByteArray() << QByteArray("1,1,A,UN,1,\r\n2,1,B,CX,2,\r\n")
                                      << QByteArray("1,1,A,,1.000,,0.0000\r\n2,1,B,,2.000,,0.0000\r\n") << 0;
}

void TestConversion::emptyInputs()
{
    QFETCH(QByteArray, regmed);
    QFETCH(QByteArray, regout);
    QFETCH(QByteArray, dados);
    QFETCH(int, qt_unid);

    TempMedium temp;
    temp.put(kRegmedFile, regmed);
    temp.put(kRegoutFile, regout);
    // An old file without quotations, which the conversion replaces.
    temp.putLines(kDadosFile, {"9,1,VELHO,UN,1.000,,0.0000"});
    QuotationState state;
    state.cabecalho = header(0);
    RecordingProgress progress;
    cria_tab_produtos(state, temp.medium(), progress);

    QCOMPARE(temp.bytes(kDadosFile), dados);
    QCOMPARE(dad_cab::fromRecord(temp.bytes(kClienteFile)).produtos_ok, 1);
    QCOMPARE(state.qt_unid, qt_unid);
    QVERIFY(tablesEmpty(state));
    // With no product lines the two phases that go row by row must report no position, which also
    // keeps a percentage of zero rows from being worked out.
    if (regout.isEmpty()) {
        QCOMPARE(progress.positionsUnder(kCaptionConvertendo), QList<int>{});
        QCOMPARE(progress.positionsUnder(kCaptionGravando), QList<int>{});
    }
}

// Four products make steps of 25. Converting reports after each row and so ends at 100, while
// writing reports before each row and so starts at 0 and ends at 75. Indexing reports no position,
// and each phase closes before the next one opens.
void TestConversion::progressPhases()
{
    TempMedium temp;
    temp.putLines(kRegmedFile, {"UN UNIDADE"});
    temp.putLines(kRegoutFile, {"1,1,A,UN,1,", "2,1,B,UN,1,", "3,1,C,UN,1,", "4,1,D,UN,1,"});
    QuotationState state;
    RecordingProgress progress;
    cria_tab_produtos(state, temp.medium(), progress);

    QStringList expected = phaseTrace(kCaptionConvertendo, {25, 50, 75, 100});
    expected << "close";
    expected << phaseTrace(kCaptionIndexando, {}) << "close";
    expected << phaseTrace(kCaptionGravando, {0, 25, 50, 75}) << "close";
    QCOMPARE(progressTrace(progress), expected);
}

// Goes through a full round: convert, load the tables, price one product, save, unload, then
// convert again in the replacing mode. The brand and price must be gone from dados.cot afterwards
// and be found in the backup.
void TestConversion::discardsPrices()
{
    TempMedium temp;
    temp.putLines(kRegmedFile, {"UN UNIDADE"});
    temp.putLines(kRegoutFile, {"1,1,A,UN,1,", "2,1,B,UN,2,"});
    temp.putLines(kRegdesFile, {});
    QuotationState state;
    state.cabecalho = header(1);
    NullProgress progress;
    cria_tab_produtos(state, temp.medium(), progress);
    carrega_matriz(state, temp.medium(), progress, QStringLiteral("A"));
    state.mat_prod[0].valor = 3.5;
    state.mat_prod[0].marca = QStringLiteral("XPTO");
    grava_dados(state, temp.medium(), progress);
    state.descarrega_matriz();
    // Taken from disk before the second conversion, since the backup has to equal the saved file
    // byte for byte.
    const QByteArray quoted = temp.bytes(kDadosFile);
    QVERIFY(quoted.contains("XPTO,3.5000"));

    // As "Recomeçar" asks for it; the quoted file is kept aside first.
    cria_tab_produtos(state, temp.medium(), progress, ConversionMode::ReplaceQuotedWork);
    QCOMPARE(temp.bytes(kDadosFile), QByteArray("1,1,A,UNIDADE,1.000,,0.0000\r\n2,1,B,UNIDADE,2.000,,0.0000\r\n"));
    QCOMPARE(temp.bytes(kDadosBackupFile), quoted);
}

void TestConversion::missingInput_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("regmed.txt") << kRegmedFile;
    QTest::newRow("regout.txt") << kRegoutFile;
}

// Either list missing must end in FileNotFound before an output file is created. The exception
// leaves the progress display open in its first phase, as the last two checks expect.
void TestConversion::missingInput()
{
    QFETCH(QString, missing);

    TempMedium temp;
    temp.putLines(kRegmedFile, {"UN UNIDADE"});
    temp.putLines(kRegoutFile, {"1,1,A,UN,1,"});
    // Checked so that a row cannot pass with its input still in place.
    QVERIFY(QFile::remove(temp.medium().pathFor(missing)));
    QuotationState state;
    RecordingProgress progress;
    try {
        cria_tab_produtos(state, temp.medium(), progress);
        QFAIL("the conversion went on without its input");
    } catch (const IoError& error) {
        QCOMPARE(error.code(), IoError::FileNotFound);
    }
    QVERIFY(!temp.has(kDadosFile));
    QVERIFY(!temp.has(kClienteFile));
    QVERIFY(progress.visible());
    QCOMPARE(progress.captions(), QStringList{kCaptionConvertendo});
}

// A row names the file to hit, the kind of call, which call of that kind fails, the errno it
// reports and the IoError code expected. The counts follow the exact order of file calls in the
// conversion, so an added read, copy or sync there means counting again.
void TestConversion::failedWriteKeepsFiles_data()
{
    // dados.cot is written first, cliente.cot second: the second new file is the header's.
    QTest::addColumn<QString>("file");
    QTest::addColumn<FaultyCalls::Call>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("code");

    // The copy to dados.bak comes first (one create, ten short writes, one sync), after two reads of
    // dados.cot; the counts below are of the calls after it.
    using Call = FaultyCalls::Call;
    // Create number 1 belongs to dados.bak, 2 to dados.cot and 3 to cliente.cot.
    QTest::newRow("dados.cot write-protected") << kDadosFile << Call::Create << 2 << EROFS << IoError::AccessDenied;
    // Writes of a few bytes each, as on a filling medium; the third one finds no room.
    QTest::newRow("dados.cot disk full part-way") << kDadosFile << Call::Write << 13 << ENOSPC << IoError::DiskFull;
    // The two reads of dados.cot, the copy and the two lists read before are closed first.
    QTest::newRow("dados.cot medium removed at close") << kDadosFile << Call::Close << 6 << EIO << 31;
    QTest::newRow("cliente.cot write-protected") << kClienteFile << Call::Create << 3 << EROFS << IoError::AccessDenied;
    // Writes are not shortened in this row, so each file takes a single one: backup, working file,
    // header.
    QTest::newRow("cliente.cot disk full") << kClienteFile << Call::Write << 3 << ENOSPC << IoError::DiskFull;
    QTest::newRow("cliente.cot disk full at sync") << kClienteFile << Call::Fsync << 3 << ENOSPC << IoError::DiskFull;
}

// Whichever write fails, cliente.cot must keep its old record and the backup must hold the priced
// file. The rest depends on where it failed: before dados.cot is replaced the old prices stay in
// place, after that the new file stands and only the header is behind.
void TestConversion::failedWriteKeepsFiles()
{
    QFETCH(QString, file);
    QFETCH(FaultyCalls::Call, call);
    QFETCH(int, nth);
    QFETCH(int, error);
    QFETCH(int, code);

    TempMedium temp;
    temp.putLines(kRegmedFile, {"UN UNIDADE"});
    temp.putLines(kRegoutFile, {"1,1,A,UN,1,", "2,1,B,UN,2,", "3,1,C,UN,3,"});
    temp.putLines(kRegdesFile, {"1,\"PRIMEIRO\""});
    // 31, 29 and 31 bytes make 91, which at 10 bytes a write gives the ten short writes of the
    // backup. Changing this text moves the write count in the data above.
    const QByteArray priced = "1,1,A,UNIDADE,1.000,M1,1.2500\r\n2,1,B,UNIDADE,2.000,,0.0000\r\n"
                              "3,1,C,UNIDADE,3.000,M3,7.5000\r\n";
    temp.put(kDadosFile, priced);
    const QByteArray oldHeader = header(0).toRecord();
    temp.put(kClienteFile, oldHeader);

    QuotationState state;
    state.cabecalho = header(0);
    temp.faults().failNth(call, nth, error);
    if (file == kDadosFile && call == FaultyCalls::Call::Write)
        temp.faults().limitWrites(10);
    RecordingProgress progress;
    try {
        cria_tab_produtos(state, temp.medium(), progress, ConversionMode::ReplaceQuotedWork);
        QFAIL("the conversion did not fail");
    } catch (const IoError& error) {
        QCOMPARE(error.code(), code);
    }
    // Proves that the planned fault was the one reached; the faults are then cleared so that the
    // reads below work normally.
    QVERIFY(temp.faults().failedAt());
    temp.clearFaults();

    QVERIFY(progress.visible());
    QCOMPARE(progress.captions().last(), kCaptionGravando);
    // The tables are still loaded because the failure came before they were emptied, unlike after
    // a successful conversion.
    QCOMPARE(state.mat_prod.size(), 3);
    QCOMPARE(temp.bytes(kClienteFile), oldHeader);
    // The five files and the copy of the quoted working file, nothing left over.
    QCOMPARE(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden).size(), 6);
    QCOMPARE(temp.bytes(kDadosBackupFile), priced);
    if (file == kDadosFile) {
        QCOMPARE(state.cabecalho.produtos_ok, 0);
        QCOMPARE(temp.bytes(kDadosFile), priced);
        // The prices entered before are there for the next load.
        state.descarrega_matriz();
        NullProgress quiet;
        carrega_matriz(state, temp.medium(), quiet, QStringLiteral("P"));
        QCOMPARE(state.mat_prod.at(2).marca.toString(), QStringLiteral("M3"));
        QCOMPARE(state.mat_prod.at(2).valor, 7.5);
    } else {
        // The flag in memory changes between the two writes: here dados.cot is complete, so it is
        // 1 although the record on disk still says 0. When dados.cot itself fails, the flag stays
        // 0.
        QCOMPARE(state.cabecalho.produtos_ok, 1);
        QCOMPARE(temp.bytes(kDadosFile), QByteArray("1,1,A,UNIDADE,1.000,,0.0000\r\n2,1,B,UNIDADE,2.000,,0.0000\r\n"
                                                    "3,1,C,UNIDADE,3.000,,0.0000\r\n"));
    }
}

// Either reason is enough to convert: a flag of 0 or a missing dados.cot. Only the flag and the
// file together make it unnecessary.
void TestConversion::precisaConverter_data()
{
    QTest::addColumn<int>("produtos_ok");
    QTest::addColumn<bool>("dadosExists");
    QTest::addColumn<bool>("converts");

    QTest::newRow("flag 0, file present") << 0 << true << true;
    QTest::newRow("flag 1, file missing") << 1 << false << true;
    QTest::newRow("flag 1, file present") << 1 << true << false;
}

void TestConversion::precisaConverter()
{
    QFETCH(int, produtos_ok);
    QFETCH(bool, dadosExists);
    QFETCH(bool, converts);

    TempMedium temp;
    if (dadosExists)
        temp.put(QStringLiteral("DADOS.COT"), {});
    QuotationState state;
    state.cabecalho.produtos_ok = produtos_ok;
    // The leading :: is needed, since inside the class the plain name means this test slot. The
    // file was put under an upper-case name, and the row with flag 1 still expects it to be found.
    QCOMPARE(::precisaConverter(state, temp.medium()), converts);
}

// Decides when an existing dados.cot counts as quoted: one line with a price above 0 or a brand
// that is not blank is enough. The first row uses the smallest price that four decimals can show.
void TestConversion::automaticConversionKeepsQuotes_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<bool>("kept");

    QTest::newRow("a price") << QByteArray("1,1,A,UNIDADE,1.000,,0.0001\r\n") << true;
    QTest::newRow("a brand without price") << QByteArray("1,1,A,UNIDADE,1.000,ACME,0.0000\r\n") << true;
    QTest::newRow("a price on the last line")
        << QByteArray("1,1,A,UNIDADE,1.000,,0.0000\r\n2,1,B,UNIDADE,1.000,,12.0000") << true;
    QTest::newRow("a blank brand, no price") << QByteArray("1,1,A,UNIDADE,1.000,   ,0.0000\r\n") << false;
    QTest::newRow("a negative price") << QByteArray("1,1,A,UNIDADE,1.000,,-2.0000\r\n") << false;
    // The brand as stored: 20 bytes, blanks being the space character alone.
    QTest::newRow("a brand past its 20 bytes")
        << QByteArray("1,1,A,UNIDADE,1.000," + QByteArray(20, ' ') + "ACME,0.0000\r\n") << false;
    QTest::newRow("a brand of a no-break space") << QByteArray("1,1,A,UNIDADE,1.000,\xa0,0.0000\r\n") << true;
    // The line stops early, so its last field, 7, stands in the quantity's place, and it still
    // counts as a price. A damaged line is thus kept rather than overwritten.
    QTest::newRow("a price where the quantity would be") << QByteArray("1,1,A,UNIDADE,7\r\n") << true;
    QTest::newRow("empty") << QByteArray() << false;
}

// Without the replacing mode a quoted file stops the conversion before its first phase, yet the
// flag in memory becomes 1 so that loading can go on. An unquoted file is converted as usual.
void TestConversion::automaticConversionKeepsQuotes()
{
    // cliente.cot unreadable leaves produtos_ok 0 in memory: the commands convert before they load.
    QFETCH(QByteArray, dados);
    QFETCH(bool, kept);

    TempMedium temp;
    temp.putLines(kRegmedFile, {"UN UNIDADE"});
    temp.putLines(kRegoutFile, {"1,1,A,UN,1,", "2,1,B,UN,1,"});
    temp.put(kDadosFile, dados);
    QuotationState state;
    RecordingProgress progress;
    QVERIFY(::precisaConverter(state, temp.medium()));
    cria_tab_produtos(state, temp.medium(), progress);

    QCOMPARE(state.cabecalho.produtos_ok, 1);
    // Holds in both cases: a quoted file is not replaced, and an unquoted one has nothing worth
    // copying.
    QVERIFY(!temp.has(kDadosBackupFile));
    if (kept) {
        QCOMPARE(temp.bytes(kDadosFile), dados);
        // The record in memory is not the buyer's header: it is not written over cliente.cot.
        QVERIFY(!temp.has(kClienteFile));
        QVERIFY(progress.captions().isEmpty());
    } else {
        QCOMPARE(temp.bytes(kDadosFile), QByteArray("1,1,A,UNIDADE,1.000,,0.0000\r\n2,1,B,UNIDADE,1.000,,0.0000\r\n"));
        QCOMPARE(dad_cab::fromRecord(temp.bytes(kClienteFile)).produtos_ok, 1);
    }
}

// In the replacing mode dados.bak changes only when the current file holds a quotation and the
// copy succeeds; otherwise the older copy has to remain.
void TestConversion::replacingConversionKeepsCopy_data()
{
    QTest::addColumn<QByteArray>("dados");
    QTest::addColumn<bool>("copyFails");
    QTest::addColumn<QByteArray>("backupAfter");

    const QByteArray quoted = "1,1,A,UNIDADE,1.000,ACME,2.5000\r\n";
    const QByteArray olderCopy = "1,1,A,UNIDADE,1.000,VELHA,1.0000\r\n";
    QTest::newRow("quoted file copied") << quoted << false << quoted;
    // A second "Recomeçar" must not replace the copy of real prices with a file of zeros.
    QTest::newRow("unquoted file, older copy stays")
        << QByteArray("1,1,A,UNIDADE,1.000,,0.0000\r\n") << false << olderCopy;
    QTest::newRow("copy fails, nothing replaced") << quoted << true << olderCopy;
}

void TestConversion::replacingConversionKeepsCopy()
{
    QFETCH(QByteArray, dados);
    QFETCH(bool, copyFails);
    QFETCH(QByteArray, backupAfter);

    TempMedium temp;
    temp.putLines(kRegmedFile, {"UN UNIDADE"});
    temp.putLines(kRegoutFile, {"1,1,A,UN,1,"});
    temp.put(kDadosFile, dados);
    temp.put(kDadosBackupFile, "1,1,A,UNIDADE,1.000,VELHA,1.0000\r\n");
    const QByteArray oldHeader = header(1).toRecord();
    temp.put(kClienteFile, oldHeader);
    // The fault hits the rename onto dados.bak, the step that would put the new copy in place of
    // the older one.
    if (copyFails)
        temp.faults().failNth(FaultyCalls::Call::Rename, 1, ENOSPC, kDadosBackupFile);
    QuotationState state;
    state.cabecalho = header(1);
    NullProgress progress;

    const QString error =
        errorBoxOf([&] { cria_tab_produtos(state, temp.medium(), progress, ConversionMode::ReplaceQuotedWork); });
    QCOMPARE(temp.bytes(kDadosBackupFile), backupAfter);
    // The copy has to succeed before anything is replaced, so a failure here leaves the working
    // file and header as they were, and the user sees the error.
    if (copyFails) {
        QCOMPARE(error, QStringLiteral("Disk full."));
        QCOMPARE(temp.bytes(kDadosFile), dados);
        QCOMPARE(temp.bytes(kClienteFile), oldHeader);
    } else {
        QCOMPARE(error, QString());
        QCOMPARE(temp.bytes(kDadosFile), QByteArray("1,1,A,UNIDADE,1.000,,0.0000\r\n"));
    }
}

QTEST_GUILESS_MAIN(TestConversion)
#include "tst_conversion.moc"
