// Every writer of the program against the media that break writes: a failure at each single
// file-system call, a tmpfs that is full, and a FAT stick (full, and interrupted). Whatever fails,
// each file on the medium holds its old bytes or its complete new ones, no temporary file is left
// behind, and the medium still opens and takes the write once it works again.

#include "common/AtomicWrite.h"
#include "common/CommandError.h"
#include "common/Medium.h"
#include "common/ProgressReporter.h"
#include "common/TextLines.h"
#include "header/HeaderLine.h"
#include "header/HeaderRecord.h"
#include "header/SupplierRegistration.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"
#include "support/ErrorBox.h"
#include "support/FaultyCalls.h"
#include "support/ScratchMount.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>

namespace {

using Files = QMap<QString, QByteArray>;
using Call = FaultyCalls::Call;

enum class Writer
{
    ClienteRecord,  // cria_tab_dados
    RegcabRewrite,  // gravaFornecedor
    DadosSmall,     // grava_dados, a few products
    DadosLarge,     // grava_dados, more than one buffer of writes
    Conversion,     // cria_tab_produtos: dados.bak, dados.cot, then cliente.cot
    AtomicFile,     // writeFileAtomically, a saved proposal
    SupplierChange, // rewrite regcab.txt, delete cliente.cot, rebuild it
};

} // namespace

Q_DECLARE_METATYPE(Writer)

namespace {

const QString kFiller = QStringLiteral("enche.bin");
const QString kProposal = QStringLiteral("proposta.pdf");
const QByteArray kRegcab =
    "\"PREFEITURA DE ITU\",7,\"PAPELARIA ANTIGA\",\"X\",\"0012015\",\"PREGAO\",\"52998224725\"\r\n";

class NoAsker : public SupplierAsker
{
public:
    std::optional<SupplierEntry> askSupplier(const QString&, const QString&) override { return std::nullopt; }
};

dad_prod product(int codigo, const QString& marca, double valor)
{
    dad_prod p;
    p.codigo = codigo;
    p.nome = QStringLiteral("PRODUTO %1").arg(codigo);
    p.unidade = QStringLiteral("UNIDADE");
    p.quant = codigo * 2;
    p.marca = marca;
    p.valor = valor;
    return p;
}

// A bid as it stands on the medium after some prices were entered: small files, each under the
// 16 KB that Qt's own save file handled wrongly.
void layDownBid(const QString& folder)
{
    const auto put = [&](const QString& name, const QByteArray& bytes) {
        QFile file(QDir(folder).filePath(name));
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    };
    put(kRegcabFile, kRegcab);
    dad_cab old = headerRecordFromLine(QString::fromLatin1(kRegcab).trimmed(), dad_cab());
    // Marked as not yet converted, so that every writer of cliente.cot changes it.
    old.produtos_ok = 0;
    put(kClienteFile, old.toRecord());
    put(kRegmedFile, "UN UNIDADE\r\nCX CAIXA\r\n");
    put(kRegoutFile, "1,1,PRODUTO 1,UN,2,\r\n2,1,PRODUTO 2,CX,4,\r\n3,1,PRODUTO 3,UN,6,\r\n");
    put(kRegdesFile, "1,\"CANETA, AZUL\"\r\n");
    put(kDadosFile, joinTextLines({dadosLine(product(1, "BIC", 1.5)), dadosLine(product(2, "", 0)),
                                   dadosLine(product(3, "FABER", 7.25))}));
    put(kProposal, QByteArray("%PDF-1.4 proposta antiga\n"));
}

void runWriter(Writer writer, const Medium& medium, FileSystemCalls& calls)
{
    NullProgress progress;
    switch (writer) {
    case Writer::ClienteRecord: {
        HeaderState state;
        cria_tab_dados(state, medium);
        break;
    }
    case Writer::RegcabRewrite:
        gravaFornecedor(medium, tokenizeHeaderLine(medium.readFirstLine(kRegcabFile)),
                        {QStringLiteral("PAPELARIA NOVA"), QStringLiteral("11222333000181")});
        break;
    case Writer::DadosSmall:
    case Writer::DadosLarge: {
        QuotationState state;
        const int count = writer == Writer::DadosSmall ? 3 : 3000;
        for (int i = 1; i <= count; ++i)
            state.mat_prod.append(product(i, QStringLiteral("MARCA %1").arg(i), i + 0.5));
        state.qt_prod = count;
        grava_dados(state, medium, progress);
        break;
    }
    case Writer::Conversion: {
        QuotationState state;
        state.cabecalho = headerRecordFromLine(QString::fromLatin1(kRegcab).trimmed(), dad_cab());
        state.cabecalho.produtos_ok = 0;
        // The bid's dados.cot holds prices: only the conversion the user confirmed replaces it.
        cria_tab_produtos(state, medium, progress, ConversionMode::ReplaceQuotedWork);
        break;
    }
    case Writer::AtomicFile:
        writeFileAtomically(QDir(medium.folder()).filePath(kProposal), QByteArray(300, 'p'), calls);
        break;
    case Writer::SupplierChange: {
        // The core of the menu command "&Fornecedor" after the dialog's OK.
        gravaFornecedor(medium, tokenizeHeaderLine(medium.readFirstLine(kRegcabFile)),
                        {QStringLiteral("PAPELARIA NOVA"), QStringLiteral("11222333000181")});
        if (medium.exists(kClienteFile))
            medium.remove(kClienteFile);
        HeaderState state;
        cria_tab_dados(state, medium);
        break;
    }
    }
}

// The files of the folder and their bytes, the filler left out.
Files snapshot(const QString& folder)
{
    Files files;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        if (name == kFiller)
            continue;
        QFile file(dir.filePath(name));
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

// What the writer leaves on a medium that works.
Files expectedAfter(Writer writer)
{
    QTemporaryDir dir;
    layDownBid(dir.path());
    const Medium medium(dir.path());
    runWriter(writer, medium, FileSystemCalls::system());
    return snapshot(dir.path());
}

// After a failed write: each file old or new, whole, and nothing else in the folder; an empty text
// when so, else what is wrong. Writers of one file leave it old, unless only the folder sync after
// the rename failed.
QString oldOrNew(Writer writer, const Files& now, const Files& before, const Files& after, std::optional<Call> failedAt)
{
    const auto is = [&](const Files& version, const QString& name) {
        return now.contains(name) && now.value(name) == version.value(name);
    };
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (!before.contains(it.key()) && !after.contains(it.key()))
            return QStringLiteral("left behind: ") + it.key();
        if (!is(before, it.key()) && !is(after, it.key()))
            return QStringLiteral("neither old nor new: ") + it.key();
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        // The supplier change deletes cliente.cot on purpose once regcab.txt holds the new line.
        const bool deletedOnPurpose =
            writer == Writer::SupplierChange && it.key() == kClienteFile && is(after, kRegcabFile);
        if (!now.contains(it.key()) && !deletedOnPurpose)
            return QStringLiteral("gone: ") + it.key();
    }
    switch (writer) {
    case Writer::Conversion:
        if (is(after, kClienteFile) && !is(after, kDadosFile))
            return QStringLiteral("cliente.cot marks a dados.cot that was not written");
        if (is(after, kDadosFile) && !is(after, kDadosBackupFile))
            return QStringLiteral("the quoted dados.cot was replaced before its copy was kept");
        break;
    case Writer::SupplierChange:
        if (is(before, kRegcabFile) && !is(before, kClienteFile))
            return QStringLiteral("cliente.cot changed while regcab.txt did not");
        break;
    default:
        if (failedAt != Call::SyncFolder && now != before)
            return QStringLiteral("the old file was changed");
        break;
    }
    return QString();
}

// The medium still opens: the header loads without asking for a supplier, and the write that
// failed goes through now and leaves what it leaves on a medium that always worked.
void checkUsableAgain(Writer writer, const QString& folder, const Files& after)
{
    const Medium medium(folder);
    NoAsker asker;
    HeaderState state;
    bool loaded = false;
    QCOMPARE(errorBoxOf([&] { loaded = carregaCabecalho(state, medium, asker); }), QString());
    QVERIFY(loaded);
    QCOMPARE(errorBoxOf([&] { runWriter(writer, medium, FileSystemCalls::system()); }), QString());
    QCOMPARE(snapshot(folder), after);
}

void addWriterRows()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("cliente.cot record") << Writer::ClienteRecord;
    QTest::newRow("regcab.txt rewrite") << Writer::RegcabRewrite;
    QTest::newRow("dados.cot small") << Writer::DadosSmall;
    QTest::newRow("dados.cot large") << Writer::DadosLarge;
    QTest::newRow("conversion") << Writer::Conversion;
    QTest::newRow("writeFileAtomically") << Writer::AtomicFile;
    QTest::newRow("supplier change") << Writer::SupplierChange;
}

// Fails each call of the writer in turn, on a fresh copy of the bid in `folder` (emptied and
// laid down again for every call), and checks what every failure leaves behind.
void failEveryCall(Writer writer, const QString& folder, size_t writeLimit)
{
    const Files after = expectedAfter(writer);
    const auto fresh = [&] {
        QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
            dir.remove(name);
        layDownBid(folder);
    };

    fresh();
    const Files before = snapshot(folder);
    auto counting = std::make_shared<FaultyCalls>();
    counting->limitWrites(writeLimit);
    Medium medium(folder);
    medium.setFileSystemCalls(counting);
    QCOMPARE(errorBoxOf([&] { runWriter(writer, medium, *counting); }), QString());
    QCOMPARE(snapshot(folder), after);
    const int callCount = counting->calls().size();
    QVERIFY(callCount >= 6);

    for (int n = 1; n <= callCount; ++n) {
        fresh();
        auto faulty = std::make_shared<FaultyCalls>();
        faulty->limitWrites(writeLimit);
        faulty->failNthOfAny(n, ENOSPC);
        medium.setFileSystemCalls(faulty);
        bool failed = false;
        try {
            runWriter(writer, medium, *faulty);
        } catch (const CommandError&) {
            failed = true;
        }
        QVERIFY2(faulty->failedAt(), qPrintable(QStringLiteral("call %1 was not made").arg(n)));
        const QString at = QStringLiteral("call %1 (%2)").arg(n).arg(describe(*faulty->failedAt()));
        if (!failed) {
            // Only the close of a file that was read may fail unnoticed: nothing is lost by it.
            QVERIFY2(faulty->failedAt() == Call::Close, qPrintable(at + " failed unreported"));
            QVERIFY2(snapshot(folder) == after, qPrintable(at));
            continue;
        }
        const QString wrong = oldOrNew(writer, snapshot(folder), before, after, faulty->failedAt());
        QVERIFY2(wrong.isEmpty(), qPrintable(at + ": " + wrong));
        medium.setFileSystemCalls(nullptr);
        checkUsableAgain(writer, folder, after);
        if (QTest::currentTestFailed()) {
            qWarning("%s", qPrintable(at));
            return;
        }
    }
}

void fullMedium(Writer writer, ScratchMount::Kind kind, const QString& size)
{
    ScratchMount mount(kind, size);
    if (!mount.mounted())
        QSKIP(qPrintable(mount.skipReason()));
    const Files after = expectedAfter(writer);
    layDownBid(mount.path());
    const Files before = snapshot(mount.path());
    QVERIFY(mount.fill(kFiller) > 0);

    const Medium medium(mount.path());
    QVERIFY(!errorBoxOf([&] { runWriter(writer, medium, FileSystemCalls::system()); }).isEmpty());
    QCOMPARE(snapshot(mount.path()), before);

    QVERIFY(QFile::remove(QDir(mount.path()).filePath(kFiller)));
    checkUsableAgain(writer, mount.path(), after);
}

} // namespace

class TestSafeWrites : public QObject
{
    Q_OBJECT

private slots:
    void everyCallFails_data();
    void everyCallFails();
    void fullTmpfs_data() { addWriterRows(); }
    void fullTmpfs();
    void fullFatStick_data() { addWriterRows(); }
    void fullFatStick();
    void interruptedOnFatStick_data() { addWriterRows(); }
    void interruptedOnFatStick();
};

void TestSafeWrites::everyCallFails_data()
{
    QTest::addColumn<Writer>("writer");
    QTest::addColumn<int>("writeLimit");
    const QList<std::pair<const char*, Writer>> writers = {
        {"cliente.cot record", Writer::ClienteRecord},
        {"regcab.txt rewrite", Writer::RegcabRewrite},
        {"dados.cot small", Writer::DadosSmall},
        {"dados.cot large", Writer::DadosLarge},
        {"conversion", Writer::Conversion},
        {"writeFileAtomically", Writer::AtomicFile},
        {"supplier change", Writer::SupplierChange},
    };
    for (const auto& [name, writer] : writers) {
        QTest::addRow("%s", name) << writer << 0;
        // Writes that take only part of what they are given, as a filling medium does.
        const int limit = writer == Writer::DadosLarge ? 16 * 1024 : 64;
        QTest::addRow("%s, short writes", name) << writer << limit;
    }
}

void TestSafeWrites::everyCallFails()
{
    QFETCH(Writer, writer);
    QFETCH(int, writeLimit);
    // Hundreds of runs, each syncing its files: on a tmpfs where one can be mounted, where a sync
    // costs nothing.
    ScratchMount mount(ScratchMount::Kind::Tmpfs, QStringLiteral("16m"));
    QTemporaryDir dir;
    failEveryCall(writer, mount.mounted() ? mount.path() : dir.path(), size_t(writeLimit));
}

void TestSafeWrites::fullTmpfs()
{
    QFETCH(Writer, writer);
    // Room for the large dados.cot once the filler is gone.
    fullMedium(writer, ScratchMount::Kind::Tmpfs, QStringLiteral("512k"));
}

void TestSafeWrites::fullFatStick()
{
    QFETCH(Writer, writer);
    fullMedium(writer, ScratchMount::Kind::Fat, QStringLiteral("512K"));
}

void TestSafeWrites::interruptedOnFatStick()
{
    QFETCH(Writer, writer);
    ScratchMount mount(ScratchMount::Kind::Fat, QStringLiteral("512K"));
    if (!mount.mounted())
        QSKIP(qPrintable(mount.skipReason()));
    failEveryCall(writer, mount.path(), 0);
}

QTEST_GUILESS_MAIN(TestSafeWrites)
#include "tst_safewrites.moc"
