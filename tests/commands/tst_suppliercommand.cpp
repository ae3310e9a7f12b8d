// "Fornecedor" without any window: the questions in their order, the dialog filled with the
// supplier regcab.txt names, and both files rewritten only for a supplier typed and written whole.
#include "support/CommandFixture.h"
#include "support/ErrorBox.h"

#include "commands/SupplierCommand.h"
#include "common/CommandError.h"
#include "header/HeaderRecord.h"
#include "header/SupplierRegistration.h"

#include <QTest>

#include <cerrno>

using Call = FaultyCalls::Call;

namespace {

// The supplier dialog: what it was shown, and the answer it gives.
class AnsweredDialog : public SupplierAsker
{
public:
    // Each call is logged as "nome|cnpj_cpf" before the answer is given, so an empty list proves
    // the dialog was not opened. An unset answer stands for a cancelled dialog.
    std::optional<SupplierEntry> askSupplier(const QString& nome, const QString& cnpj_cpf) override
    {
        shown << nome + QLatin1Char('|') + cnpj_cpf;
        return answer;
    }

    QStringList shown;
    std::optional<SupplierEntry> answer;
};

// Differs in both fields from the supplier the fixture starts with (FORNECEDOR TESTE,
// 11222333000181), so finding either value in a file proves that it was rewritten.
const SupplierEntry kNewSupplier{QStringLiteral("PAPELARIA NOVA"), QStringLiteral("11444777000161")};

} // namespace

class TestSupplierCommand : public QObject
{
    Q_OBJECT

private slots:
    void change_data();
    void change();
    void headerThatCannotTakeASupplier();
    void failedChangeKeepsBothFiles_data();
    void failedChangeKeepsBothFiles();
};

void TestSupplierCommand::change_data()
{
    QTest::addColumn<int>("confirm");
    QTest::addColumn<bool>("typed");

    QTest::newRow("changed") << int(MessageAnswer::Ok) << true;
    QTest::newRow("not confirmed") << int(MessageAnswer::Cancel) << false;
    QTest::newRow("dialog cancelled") << int(MessageAnswer::Ok) << false;
}

void TestSupplierCommand::change()
{
    QFETCH(int, confirm);
    QFETCH(bool, typed);
    CommandFixture f;
    // Cleared first, so that the 1 checked at the end can come from the command alone.
    f.state.cabecalho.produtos_ok = 0;
    const QByteArray regcab = f.medium.bytes(kRegcabFile);
    const QByteArray cliente = f.medium.bytes(kClienteFile);
    AnsweredDialog dialog;
    if (typed)
        dialog.answer = kNewSupplier;
    // The expected boxes are queued before the command runs, in the order they must appear. The
    // information box is queued just for the row that types a supplier, and done() fails if the
    // boxes differ.
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kAskChangeSupplier, MessageAnswer(confirm));
    if (typed)
        f.prompter.expect(MessageKind::Information, kSupplierChanged);
    QString fornecedorShown;
    // Stays at -1 if the callback is not called, which a count of boxes cannot be.
    int boxesBeforeShown = -1;

    // The callback samples the state at the moment it runs; reading it after the command returned
    // would not show the order of window update and boxes.
    askAndChangeSupplier(f.context(), dialog, [&] {
        fornecedorShown = f.state.cabecalho.fornecedor.trimmed();
        boxesBeforeShown = int(f.prompter.shown().size());
    });

    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    const bool asked = confirm == int(MessageAnswer::Ok);
    QCOMPARE(dialog.shown, asked ? QStringList{"FORNECEDOR TESTE|11222333000181"} : QStringList());
    if (!typed) {
        QCOMPARE(f.medium.bytes(kRegcabFile), regcab);
        QCOMPARE(f.medium.bytes(kClienteFile), cliente);
        // Still empty because the callback, the one place that fills it, must not run when nothing
        // changed.
        QVERIFY(fornecedorShown.isEmpty());
        QCOMPARE(f.state.cabecalho.produtos_ok, 0);
        return;
    }
    // The window shows the new supplier after the question and before the box that says so.
    QCOMPARE(fornecedorShown, kNewSupplier.nome);
    // One box is the confirmation alone: the information box has not been shown yet.
    QCOMPARE(boxesBeforeShown, 1);
    QVERIFY(f.medium.bytes(kRegcabFile).contains("\"PAPELARIA NOVA\""));
    QVERIFY(f.medium.bytes(kRegcabFile).contains("\"11444777000161\""));
    QVERIFY(f.medium.bytes(kClienteFile).contains("PAPELARIA NOVA"));
    QVERIFY(f.state.fornecedor_ok);
    QCOMPARE(f.state.cabecalho.produtos_ok, 1);
}

void TestSupplierCommand::headerThatCannotTakeASupplier()
{
    CommandFixture f;
    // Five items: a new supplier would change the buyer's fields.
    const QByteArray line = "\"CIDADE\",7,\"ORGAO\",\"0012015\",\"PREGAO\"\r\n";
    f.medium.put(kRegcabFile, line);
    AnsweredDialog dialog;
    dialog.answer = kNewSupplier;
    // No information box is queued, so a claim of success would fail the test as well.
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kAskChangeSupplier, MessageAnswer::Ok);

    const QString box = errorBoxOf([&] { askAndChangeSupplier(f.context(), dialog, [] {}); });

    QVERIFY(!box.isEmpty());
    QVERIFY2(dialog.shown.isEmpty(), "refused before the dialog opens");
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QCOMPARE(f.medium.bytes(kRegcabFile), line);
}

void TestSupplierCommand::failedChangeKeepsBothFiles_data()
{
    QTest::addColumn<int>("call");
    QTest::addColumn<int>("nth");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("mediumFull"); // every call of that kind fails from then on, the restore's too
    // The first rename has already gone through when the second fails, so the command has
    // something to undo. Later calls work again, which leaves it able to do so.
    QTest::newRow("second rename fails") << int(Call::Rename) << 2 << EIO << false;
    // Files that never changed must not be touched, let alone removed.
    QTest::newRow("full medium") << int(Call::Write) << 1 << ENOSPC << true;
}

void TestSupplierCommand::failedChangeKeepsBothFiles()
{
    QFETCH(int, call);
    QFETCH(int, nth);
    QFETCH(int, error);
    QFETCH(bool, mediumFull);
    CommandFixture f;
    const QByteArray regcab = f.medium.bytes(kRegcabFile);
    const QByteArray cliente = f.medium.bytes(kClienteFile);
    AnsweredDialog dialog;
    dialog.answer = kNewSupplier;
    f.prompter.expect(MessageKind::Confirmation, MessageButtons::OkCancel, kAskChangeSupplier, MessageAnswer::Ok);
    // failFromNth keeps failing after the first hit, so an undo that writes would fail too;
    // failNth fails one call and lets the following ones through.
    if (mediumFull)
        f.medium.faults().failFromNth(Call(call), nth, error);
    else
        f.medium.faults().failNth(Call(call), nth, error);
    bool shown = false;

    const QString box = errorBoxOf([&] { askAndChangeSupplier(f.context(), dialog, [&] { shown = true; }); });

    // The box must name the injected error, such as EIO for the rename row.
    QCOMPARE(box, IoError::fromErrno(error).boxText());
    QVERIFY2(f.prompter.done(), qPrintable(f.prompter.report()));
    QVERIFY(!shown);
    QVERIFY(f.medium.has(kClienteFile));
    QCOMPARE(f.medium.bytes(kRegcabFile), regcab);
    QCOMPARE(f.medium.bytes(kClienteFile), cliente);
    // The header in memory must agree with the files: it too still holds the old supplier.
    QCOMPARE(f.state.cabecalho.fornecedor.trimmed(), QStringLiteral("FORNECEDOR TESTE"));
}

QTEST_GUILESS_MAIN(TestSupplierCommand)
#include "tst_suppliercommand.moc"
