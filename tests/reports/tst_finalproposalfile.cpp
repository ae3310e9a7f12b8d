/*
 * Checks how the final proposal is written: reginLine turns one product into a line of code,
 * price, quoted brand and quantity, and grava_dados_finais puts the lines of the quoted products
 * into kReginFile on a medium. The line tests feed reginLine single products from a table. The
 * file tests load a QuotationState, run grava_dados_finais on a TempMedium and read the bytes
 * back. The failure tests make one step of the save fail and expect the old file to survive.
 */
#include "support/ErrorBox.h"
#include "support/RecordingProgress.h"
#include "support/TempMedium.h"

#include "common/CommandError.h"
#include "products/QuotationState.h"
#include "reports/FinalProposalFile.h"

#include <QDir>
#include <QTest>

#include <cerrno>

namespace {

dad_prod produto(qint32 codigo, double quant, double valor, const QString& marca = {})
{
    dad_prod p;
    p.codigo = codigo;
    p.nome = QStringLiteral("PRODUTO");
    p.unidade = QStringLiteral("UNIDADE");
    p.quant = quant;
    p.valor = valor;
    p.marca = marca;
    return p;
}

QuotationState loaded(const QVector<dad_prod>& rows)
{
    QuotationState state;
    state.mat_prod = rows;
    state.qt_prod = qint32(rows.size());
    return state;
}

// Six rows, the second not quoted.
QuotationState sample()
{
    // Code 18 has price 0, which makes it the unquoted row. The others bring blanks to trim, a
    // negative code, the smallest price that four decimals can show, and 9.99996, which rounds up
    // to 10.0000.
    return loaded({produto(17, 1500, 12.5, QStringLiteral("  ALFA BETA  ")), produto(18, 7, 0, QStringLiteral("NADA")),
                   produto(-3, 1234.5, 0.0001), produto(123456, 3, 1234567.891, QStringLiteral("AÇO")),
                   produto(5, 0.5, 2), produto(6, 0.125, 9.99996)});
}

// Five lines for six rows, since code 18 is left out. The Ç is the single byte C7, not the two
// bytes of UTF-8, and the O after it is no hex digit, so the escape ends there.
const QByteArray kSampleBytes = "17,12.5000,\"ALFA BETA\",1500\r\n"
                                "-3,0.0001,\"\",1234.5\r\n"
                                "123456,1234567.8910,\"A\xC7O\",3\r\n"
                                "5,2.0000,\"\",0.5\r\n"
                                "6,10.0000,\"\",0.125\r\n";

} // namespace

class TestFinalProposalFile : public QObject
{
    Q_OBJECT

private slots:
    void line_data();
    void line();
    void wholeFile();
    void replacesOldFileCompletely();
    void failureKeepsOldFile_data();
    void failureKeepsOldFile();
};

void TestFinalProposalFile::line_data()
{
    QTest::addColumn<int>("codigo");
    QTest::addColumn<double>("quant");
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("marca");
    QTest::addColumn<QString>("expected");

    QTest::newRow("example") << 17 << 1500.0 << 12.5 << "ALFA"
                             << "17,12.5000,\"ALFA\",1500";
    QTest::newRow("one decimal of quantity") << 1 << 1234.5 << 1.0 << ""
                                             << "1,1.0000,\"\",1234.5";
    QTest::newRow("three decimals of quantity") << 1 << 0.125 << 1.0 << ""
                                                << "1,1.0000,\"\",0.125";
    QTest::newRow("quantity rounded to 3 decimals") << 1 << 2.0005 << 1.0 << ""
                                                    << "1,1.0000,\"\",2.001";
    // The quantity drops trailing zeros, so what rounds to nothing is written as a bare 0, while a
    // price keeps its four decimals.
    QTest::newRow("quantity rounding to zero") << 1 << 0.0004 << 1.0 << ""
                                               << "1,1.0000,\"\",0";
    QTest::newRow("no grouping in a big quantity") << 1 << 1234567.0 << 1.0 << ""
                                                   << "1,1.0000,\"\",1234567";
    QTest::newRow("price rounded half away to 4 decimals") << 1 << 1.0 << 0.12345 << ""
                                                           << "1,0.1235,\"\",1";
    QTest::newRow("price over the width") << 1 << 1.0 << 123456789.5 << ""
                                          << "1,123456789.5000,\"\",1";
    QTest::newRow("brand trimmed, inner blanks kept") << 1 << 1.0 << 1.0 << "  A  B "
                                                      << "1,1.0000,\"A  B\",1";
    QTest::newRow("brand of blanks") << 1 << 1.0 << 1.0 << "   "
                                     << "1,1.0000,\"\",1";
    QTest::newRow("negative code") << -42 << 1.0 << 1.0 << "X"
                                   << "-42,1.0000,\"X\",1";
    QTest::newRow("code over the width") << 1234567 << 1.0 << 1.0 << "X"
                                         << "1234567,1.0000,\"X\",1";
}

void TestFinalProposalFile::line()
{
    QFETCH(int, codigo);
    QFETCH(double, quant);
    QFETCH(double, valor);
    QFETCH(QString, marca);
    QFETCH(QString, expected);
    QCOMPARE(reginLine(produto(codigo, quant, valor, marca)), expected);
}

void TestFinalProposalFile::wholeFile()
{
    TempMedium medium;
    RecordingProgress progress;
    QuotationState state = sample();
    grava_dados_finais(state, medium.medium(), progress);

    QCOMPARE(medium.bytes(kReginFile), kSampleBytes);
    // The positions checked next are 100 × row / 6 with the fraction dropped: row 1 gives 16.67
    // and shows 16, row 4 gives 66.67 and shows 66.
    QCOMPARE(progress.captions(), QStringList{kCaptionGravandoProposta});
    // The unquoted row moves the bar too.
    QCOMPARE(progress.positionsUnder(kCaptionGravandoProposta), (QList<int>{16, 33, 50, 66, 83, 100}));
    QVERIFY(!progress.visible());
    // prod_atual ends at the count of rows gone through, 6, not at the 5 lines written.
    QCOMPARE(state.prod_atual, 6);
}

void TestFinalProposalFile::replacesOldFileCompletely()
{
    TempMedium medium;
    // The old content is far longer than the new single line, so writing over it without
    // truncating would leave a tail of old lines behind.
    medium.put(kReginFile, QByteArray("99,1.0000,\"OLD\",1\r\n").repeated(20));
    RecordingProgress progress;
    QuotationState state = loaded({produto(1, 2, 3)});
    grava_dados_finais(state, medium.medium(), progress);
    QCOMPARE(medium.bytes(kReginFile), QByteArray("1,3.0000,\"\",2\r\n"));
}

void TestFinalProposalFile::failureKeepsOldFile_data()
{
    QTest::addColumn<FaultyCalls::Call>("call");

    QTest::newRow("create") << FaultyCalls::Call::Create;
    QTest::newRow("write") << FaultyCalls::Call::Write;
    QTest::newRow("sync") << FaultyCalls::Call::Fsync;
    QTest::newRow("rename") << FaultyCalls::Call::Rename;
}

void TestFinalProposalFile::failureKeepsOldFile()
{
    QFETCH(FaultyCalls::Call, call);

    TempMedium medium;
    const QByteArray old = QByteArray("99,1.0000,\"OLD\",1\r\n").repeated(3);
    medium.put(kReginFile, old);
    // The first call of the chosen kind fails as if the disk were full.
    medium.faults().failNth(call, 1, ENOSPC);
    RecordingProgress progress;
    QuotationState state = sample();

    QCOMPARE(errorBoxOf([&] { grava_dados_finais(state, medium.medium(), progress); }),
             IoError::fromErrno(ENOSPC).boxText());
    // Proves that the error came from the planned step and not from another one.
    QCOMPARE(medium.faults().failedAt(), std::optional<FaultyCalls::Call>(call));
    // The faults are cleared before the file is read back, so that the check itself cannot run
    // into one.
    medium.clearFaults();
    QCOMPARE(medium.bytes(kReginFile), old);
    // A lone kReginFile means that the failed attempt left no half-written file beside it.
    QCOMPARE(QDir(medium.path()).entryList(QDir::Files), QStringList{kReginFile});
}

QTEST_GUILESS_MAIN(TestFinalProposalFile)
#include "tst_finalproposalfile.moc"
