/*
 * Follows a bid's header from regcab.txt to cliente.cot on a temporary medium. testaFornecedor
 * reads the first line, asks for a supplier when field 3 is blank and has the line rewritten;
 * carregaCabecalho does that first, then builds cliente.cot or reads the one already there. The
 * tests check the bytes on the disk as well as the HeaderState, because a refused, cancelled or
 * failed step must leave regcab.txt as it was.
 */
#include "common/CommandError.h"
#include "header/HeaderLine.h"
#include "header/SupplierRegistration.h"
#include "support/ErrorBox.h"
#include "support/TempMedium.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>

namespace {

// A header as the buyer hands it out: fields 3 and 7, the supplier's name and identifier, are
// empty, so testaFornecedor has to ask.
const QByteArray kFreshLine = "\"PREFEITURA\",2026,\"\",\"OBJETO\",\"0012015\",\"PREGAO\",\"\"\r\n";

// Stands in for the supplier dialog: it gives back a prepared answer and counts the calls, so a
// test can tell a dialog that was cancelled from one that was not shown.
class FakeAsker : public SupplierAsker
{
public:
    // Left empty, it acts as a cancelled dialog.
    std::optional<SupplierEntry> answer;
    int asked = 0;
    std::optional<SupplierEntry> askSupplier(const QString&, const QString&) override
    {
        ++asked;
        return answer;
    }
};

} // namespace

class TestSupplierRegistration : public QObject
{
    Q_OBJECT

private slots:
    void registeredSupplierAsksNothing_data();
    void registeredSupplierAsksNothing();
    void dialogOkRewritesHeader();
    void dialogCancelLeavesHeader();
    void shortLineIsListIndexError();
    void rewriteRefusesMalformedLine_data();
    void rewriteRefusesMalformedLine();
    void rewriteRefusesNameWithCommaOrQuote();
    void rewriteRefusesLineThatWouldShift_data();
    void rewriteRefusesLineThatWouldShift();
    void failedRewriteKeepsHeader();
    void headerBuiltOnceThenRead();
    void shortClienteIsReadBeyondEnd();
    void linkIsNotWrittenThrough();
};

void TestSupplierRegistration::registeredSupplierAsksNothing_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("asks");
    QTest::newRow("named") << QByteArray("\"C\",1,\"ACME\",\"X\",\"1\",\"T\",\"11222333000181\"") << false;
    QTest::newRow("empty") << kFreshLine << true;
    // A name made of blanks counts as no name, so the dialog is still shown.
    QTest::newRow("blanks only") << QByteArray("\"C\",1,\"   \",\"X\",\"1\",\"T\",\"\"") << true;
}

void TestSupplierRegistration::registeredSupplierAsksNothing()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, asks);
    TempMedium medium;
    medium.put("regcab.txt", line);
    FakeAsker asker;
    HeaderState state;
    testaFornecedor(state, medium.medium(), asker);
    QCOMPARE(asker.asked, asks ? 1 : 0);
    // The asker has no answer here, so whenever it is asked the supplier stays unregistered and
    // the file must keep its bytes.
    QCOMPARE(state.fornecedor_ok, !asks);
    QCOMPARE(medium.bytes("regcab.txt"), line);
}

void TestSupplierRegistration::dialogOkRewritesHeader()
{
    TempMedium medium;
    // The name is in capitals on purpose: the header must be found whatever its case, and the new
    // text must go to that same file. The second line is there to show that a rewrite keeps only
    // the first.
    medium.put("REGCAB.TXT", kFreshLine + "segunda linha\r\n");
    FakeAsker asker;
    asker.answer = SupplierEntry{QStringLiteral("PAPELARIA SÃO JOSÉ"), QStringLiteral("12ABC34501DE35")};
    HeaderState state;
    testaFornecedor(state, medium.medium(), asker);
    QVERIFY(state.fornecedor_ok);
    // Replaced under its own name, Windows-1252, CR LF, the second line gone.
#ifdef Q_OS_WIN
    // Names ignore case on Windows: the folder's listing tells the spelling on the disk.
    const QStringList names = QDir(medium.path()).entryList(QDir::Files);
    QVERIFY2(names.contains("REGCAB.TXT") && !names.contains("regcab.txt"), qPrintable(names.join(' ')));
#else
    // Where case matters, a lower-case file here would mean that a second header was made beside
    // the first.
    QVERIFY(!medium.has("regcab.txt"));
#endif
    QCOMPARE(medium.bytes("REGCAB.TXT"),
             QByteArray("\"PREFEITURA\",2026,\"PAPELARIA S\xc3O JOS\xc9\",\"OBJETO\",\"0012015\",\"PREGAO\","
                        "\"12ABC34501DE35\"\r\n"));
}

void TestSupplierRegistration::dialogCancelLeavesHeader()
{
    TempMedium medium;
    medium.put("regcab.txt", kFreshLine);
    FakeAsker asker;
    HeaderState state;
    // Set to true beforehand, so the check below proves that a cancelled dialog clears it.
    state.fornecedor_ok = true;
    QVERIFY(!carregaCabecalho(state, medium.medium(), asker));
    QVERIFY(!state.fornecedor_ok);
    QCOMPARE(medium.bytes("regcab.txt"), kFreshLine);
    // The record must not be built without a supplier: once cliente.cot exists it is read in place
    // of regcab.txt, and the empty name would stay.
    QVERIFY(!medium.has("cliente.cot"));
}

void TestSupplierRegistration::shortLineIsListIndexError()
{
    TempMedium medium;
    medium.put("regcab.txt", "\"C\",1\r\n");
    FakeAsker asker;
    HeaderState state;
    // The line has items 0 and 1 only. The supplier's name is item 2, so reading it fails before
    // the dialog can be shown.
    QCOMPARE(errorBoxOf([&] { testaFornecedor(state, medium.medium(), asker); }),
             QStringLiteral("List index out of bounds (2)."));
    QVERIFY(!state.fornecedor_ok);
    QCOMPARE(asker.asked, 0);
}

void TestSupplierRegistration::rewriteRefusesMalformedLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("five items") << QByteArray("\"C\",1,\"\",\"X\",\"1\"\r\n");
    QTest::newRow("blank in field 2: eight items") << QByteArray("\"C\",12 34,\"\",\"X\",\"1\",\"T\",\"\"\r\n");
}

void TestSupplierRegistration::rewriteRefusesMalformedLine()
{
    QFETCH(QByteArray, line);
    TempMedium medium;
    medium.put("regcab.txt", line);
    // Read and split through the medium, so that gravaFornecedor gets the items this very file
    // yields.
    const QStringList items = tokenizeHeaderLine(medium.medium().readFirstLine("regcab.txt"));
    QVERIFY_THROWS_EXCEPTION(CommandError, gravaFornecedor(medium.medium(), items,
                                                           {QStringLiteral("ACME"), QStringLiteral("11222333000181")}));
    QCOMPARE(medium.bytes("regcab.txt"), line);
}

void TestSupplierRegistration::rewriteRefusesNameWithCommaOrQuote()
{
    TempMedium medium;
    medium.put("regcab.txt", kFreshLine);
    // The line end is trimmed by hand because the constant does not pass through readFirstLine;
    // the text is plain ASCII, so Latin-1 changes nothing.
    const QStringList items = tokenizeHeaderLine(QString::fromLatin1(kFreshLine.trimmed()));
    for (const QString& name : {QStringLiteral("ACME, LTDA"), QStringLiteral("ACME \"X\"")}) {
        // The same names are tried on both functions: supplierNameProblem gives the reason as
        // text, and gravaFornecedor must refuse by itself, even if its caller did not ask first.
        QVERIFY(!supplierNameProblem(name).isEmpty());
        QVERIFY_THROWS_EXCEPTION(CommandError,
                                 gravaFornecedor(medium.medium(), items, {name, QStringLiteral("11222333000181")}));
        QCOMPARE(medium.bytes("regcab.txt"), kFreshLine);
    }
}

void TestSupplierRegistration::rewriteRefusesLineThatWouldShift_data()
{
    // The buyer's own line: its items come back from the tokenizer, but written again they would
    // not read back the same (the CNPJ of the header build became PREGAO","11222 this way).
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("doubled quote in field 1")
        << QByteArray("\"PREFEITURA \"\"X\"\"\",1,\"\",\"O\",\"1\",\"T\",\"\"\r\n");
    // The tokenizer sees seven items here, so a count alone would let the line through; cut at
    // plain commas it has eight parts.
    QTest::newRow("comma in quoted field 1") << QByteArray("\"PREFEITURA, SP\",1,\"\",\"O\",\"1\",\"T\",\"\"\r\n");
    QTest::newRow("comma in quoted field 4") << QByteArray("\"C\",1,\"\",\"OBRA, REFORMA\",\"1\",\"T\"\r\n");
    // In quotes "1 2" is a single item, but field 2 is written back without quotes and would then
    // split in two.
    QTest::newRow("quoted field 2 with a blank") << QByteArray("\"C\",\"1 2\",\"\",\"O\",\"1\",\"T\",\"\"\r\n");
}

void TestSupplierRegistration::rewriteRefusesLineThatWouldShift()
{
    QFETCH(QByteArray, line);
    const QString refused = QStringLiteral("O cabeçalho da licitação (regcab.txt) tem aspas ou vírgula dentro de um "
                                           "campo e não pode ser regravado sem deslocar os seus dados. Ele não foi "
                                           "alterado.");
    TempMedium medium;
    medium.put("regcab.txt", line);
    const QStringList items = tokenizeHeaderLine(medium.medium().readFirstLine("regcab.txt"));
    // The reason can be had without trying a rewrite, and gravaFornecedor must give the same
    // words.
    QCOMPARE(headerRewriteProblem(items), refused);
    QCOMPARE(errorBoxOf([&] {
                 gravaFornecedor(medium.medium(), items, {QStringLiteral("ACME"), QStringLiteral("11222333000181")});
             }),
             refused);
    QCOMPARE(medium.bytes("regcab.txt"), line);

    // At start the dialog is not even shown: a supplier typed in would be lost.
    HeaderState state;
    FakeAsker asker;
    // An answer is ready, so the unchanged header below cannot be put down to a cancelled dialog.
    asker.answer = SupplierEntry{QStringLiteral("ACME"), QStringLiteral("11222333000181")};
    QCOMPARE(errorBoxOf([&] { testaFornecedor(state, medium.medium(), asker); }), refused);
    QCOMPARE(asker.asked, 0);
    QVERIFY(!state.fornecedor_ok);
    QCOMPARE(medium.bytes("regcab.txt"), line);
}

void TestSupplierRegistration::failedRewriteKeepsHeader()
{
    TempMedium medium;
    medium.put("regcab.txt", kFreshLine);
    // The first fsync fails as on a full disk. The old header must still be whole afterwards, so
    // its bytes may not be given up before the new ones are known to be on the disk.
    medium.faults().failNth(FaultyCalls::Call::Fsync, 1, ENOSPC);
    FakeAsker asker;
    asker.answer = SupplierEntry{QStringLiteral("ACME"), QStringLiteral("11222333000181")};
    HeaderState state;
    QCOMPARE(errorBoxOf([&] { testaFornecedor(state, medium.medium(), asker); }), QStringLiteral("Disk full."));
    QCOMPARE(medium.bytes("regcab.txt"), kFreshLine);
}

void TestSupplierRegistration::headerBuiltOnceThenRead()
{
    TempMedium medium;
    // The supplier is already named, so the asker is not needed and the header goes straight into
    // the record.
    medium.put("regcab.txt", "\"CIDADE\",1,\"ACME\",\"X\",\"0012015\",\"PREGAO\",\"52998224725\"\r\n");
    FakeAsker asker;
    HeaderState state;
    QVERIFY(carregaCabecalho(state, medium.medium(), asker));
    QCOMPARE(state.cabecalho.processo, QStringLiteral("00120/15"));
    QCOMPARE(state.cabecalho.cnpj_cpf, QStringLiteral("52998224725"));
    QCOMPARE(state.cabecalho.produtos_ok, 1);
    // The new file holds exactly the 176 bytes of the record, with nothing before or after them.
    QCOMPARE(medium.bytes("cliente.cot"), state.cabecalho.toRecord());

    // Once cliente.cot exists, a hand edit of regcab.txt changes nothing.
    medium.put("regcab.txt", "\"OUTRA\",1,\"ACME\",\"X\",\"99\",\"T\",\"\"\r\n");
    HeaderState again;
    QVERIFY(carregaCabecalho(again, medium.medium(), asker));
    QCOMPARE(again.cabecalho.cidade, QStringLiteral("CIDADE"));

    // Only the first 176 bytes of a longer file count.
    medium.put("cliente.cot", state.cabecalho.toRecord() + "lixo");
    HeaderState longer;
    QVERIFY(carregaCabecalho(longer, medium.medium(), asker));
    QCOMPARE(longer.cabecalho, state.cabecalho);
}

void TestSupplierRegistration::shortClienteIsReadBeyondEnd()
{
    TempMedium medium;
    medium.put("regcab.txt", "\"C\",1,\"ACME\",\"X\",\"1\",\"T\",\"\"\r\n");
    // One byte short of the 176 of a record. A short file is an error; it is not filled up with
    // zeros or built again from regcab.txt.
    medium.put("cliente.cot", QByteArray(175, 'x'));
    FakeAsker asker;
    HeaderState state;
    QCOMPARE(errorBoxOf([&] { carregaCabecalho(state, medium.medium(), asker); }),
             QStringLiteral("Read beyond end of file."));
    // Still true after the error, which shows that the supplier is checked before cliente.cot is
    // read.
    QVERIFY(state.fornecedor_ok);
}

void TestSupplierRegistration::linkIsNotWrittenThrough()
{
#ifdef Q_OS_WIN
    QSKIP("QFile::link makes a shortcut on Windows, and Wine cannot make a symbolic link");
#endif
    TempMedium medium;
    TempMedium elsewhere;
    elsewhere.put("alvo.txt", "intocado");
    medium.put("regcab.txt", "\"C\",1,\"ACME\",\"X\",\"1\",\"T\",\"\"\r\n");
    QVERIFY(QFile::link(elsewhere.path() + "/alvo.txt", medium.path() + "/cliente.cot") ||
            QFile::exists(medium.path() + "/cliente.cot"));
    // A link that points nowhere does not count as an existing file, so the build runs and must
    // refuse to write through it.
    QFile::remove(medium.path() + "/cliente.cot");
    // QFile::exists follows links, so a link to a missing file looks like no file at all, although
    // its name is taken.
    QVERIFY(QFile::link(elsewhere.path() + "/nada.txt", medium.path() + "/cliente.cot"));
    FakeAsker asker;
    HeaderState state;
    QCOMPARE(errorBoxOf([&] { carregaCabecalho(state, medium.medium(), asker); }),
             QStringLiteral("File access denied."));
    // Writing through the link would have created this file in the other folder.
    QVERIFY(!QFile::exists(elsewhere.path() + "/nada.txt"));
    QCOMPARE(elsewhere.bytes("alvo.txt"), QByteArray("intocado"));
}

QTEST_GUILESS_MAIN(TestSupplierRegistration)
#include "tst_supplierregistration.moc"
