#include "SupplierRegistration.h"

#include "common/AnsiText.h"
#include "common/CommandError.h"
#include "common/Medium.h"
#include "header/HeaderLine.h"

namespace {

QString trimmedControls(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start).unicode() <= 32)
        ++start;
    while (end > start && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(start, end - start);
}

const QString kHeaderNotUnderstood =
    QStringLiteral("O cabeçalho da licitação (regcab.txt) não está no formato esperado e não foi alterado.");
const QString kHeaderWouldShift =
    QStringLiteral("O cabeçalho da licitação (regcab.txt) tem aspas ou vírgula dentro de um campo e não pode ser "
                   "regravado sem deslocar os seus dados. Ele não foi alterado.");

// The items the rewritten line is meant to read back as.
QStringList intendedItems(const QStringList& items, const SupplierEntry& entry)
{
    return {items.at(0),
            items.at(1),
            entry.nome,
            items.at(3),
            items.at(4),
            items.at(5),
            shortString(entry.cnpj_cpf, dad_cab::CnpjCpfLength)};
}

bool rewriteReadsBack(const QStringList& items, const SupplierEntry& entry)
{
    return headerLineReadsBack(rewrittenHeaderLine(items, entry.nome, entry.cnpj_cpf), intendedItems(items, entry));
}

} // namespace

QString headerRewriteProblem(const QStringList& items)
{
    if (!canRewriteHeader(items))
        return kHeaderNotUnderstood;
    // A neutral supplier: what fails here fails for any name the dialog lets through.
    if (!rewriteReadsBack(items, SupplierEntry{QStringLiteral("FORNECEDOR"), QStringLiteral("00000000000")}))
        return kHeaderWouldShift;
    return QString();
}

QString supplierNameProblem(const QString& nome)
{
    // The header line has no escapes: a comma or a quote in the name would shift the buyer's fields.
    if (nome.contains(QLatin1Char(',')) || nome.contains(QLatin1Char('"')))
        return QStringLiteral("O nome do fornecedor não pode conter vírgula nem aspas.");
    return QString();
}

void gravaFornecedor(const Medium& medium, const QStringList& items, const SupplierEntry& entry)
{
    // regcab.txt is the medium's only copy of the buyer's header: never replace it with a line
    // built from a header that was not understood.
    const QString headerProblem = headerRewriteProblem(items);
    if (!headerProblem.isEmpty())
        throw CommandError(headerProblem);
    const QString problem = supplierNameProblem(entry.nome);
    if (!problem.isEmpty())
        throw CommandError(problem);
    // The line as it will stand must give back what was meant, the new name and identifier too.
    if (!rewriteReadsBack(items, entry))
        throw CommandError(kHeaderWouldShift);
    medium.writeLines(kRegcabFile, {rewrittenHeaderLine(items, entry.nome, entry.cnpj_cpf)});
}

void testaFornecedor(HeaderState& state, const Medium& medium, SupplierAsker& asker)
{
    const QStringList items = tokenizeHeaderLine(medium.readFirstLine(kRegcabFile));
    if (items.size() < 3)
        throw CommandError::listIndexOutOfBounds(2);
    if (!trimmedControls(items.at(2)).isEmpty()) {
        state.fornecedor_ok = true;
        return;
    }
    // Refused before the dialog: a supplier typed in for a line that cannot be rewritten is lost.
    const QString problem = headerRewriteProblem(items);
    if (!problem.isEmpty())
        throw CommandError(problem);
    const std::optional<SupplierEntry> entry = asker.askSupplier(QString(), QString());
    if (!entry) {
        state.fornecedor_ok = false;
        return;
    }
    gravaFornecedor(medium, items, *entry);
    state.fornecedor_ok = true;
}

void cria_tab_dados(HeaderState& state, const Medium& medium)
{
    const QString line = medium.readFirstLine(kRegcabFile);
    state.cabecalho = headerRecordFromLine(line, state.cabecalho);
    medium.writeRecord(kClienteFile, state.cabecalho.toRecord());
}

bool carregaCabecalho(HeaderState& state, const Medium& medium, SupplierAsker& asker)
{
    state.fornecedor_ok = false;
    testaFornecedor(state, medium, asker);
    if (!state.fornecedor_ok)
        return false;
    if (!medium.exists(kClienteFile))
        cria_tab_dados(state, medium);
    state.cabecalho = dad_cab::fromRecord(medium.readRecord(kClienteFile, dad_cab::RecordSize));
    return true;
}

void changeSupplier(HeaderState& state, const Medium& medium, const QStringList& items, const SupplierEntry& entry)
{
    const QByteArray oldRegcab = medium.readAll(kRegcabFile);
    const bool hadCliente = medium.exists(kClienteFile);
    const QByteArray oldCliente = hadCliente ? medium.readAll(kClienteFile) : QByteArray();
    const dad_cab oldRecord = state.cabecalho;

    try {
        // Inside: the new regcab.txt may be in place when only the sync of its folder failed.
        gravaFornecedor(medium, items, entry);
        if (medium.exists(kClienteFile))
            medium.remove(kClienteFile);
        cria_tab_dados(state, medium);
        state.cabecalho = dad_cab::fromRecord(medium.readRecord(kClienteFile, dad_cab::RecordSize));
    } catch (const CommandError&) {
        state.cabecalho = oldRecord;
        // Only what did change is written back: on a full medium a rewrite of a file that still
        // holds its old bytes is the write most likely to fail.
        const auto holds = [&medium](const QString& name, const QByteArray& bytes) {
            try {
                return medium.exists(name) && medium.readAll(name) == bytes;
            } catch (const CommandError&) {
                return false;
            }
        };
        try {
            if (!holds(kRegcabFile, oldRegcab))
                medium.writeRecord(kRegcabFile, oldRegcab);
            if (hadCliente && !holds(kClienteFile, oldCliente))
                medium.writeRecord(kClienteFile, oldCliente);
        } catch (const CommandError&) {
            // regcab.txt may still name the new supplier: without a cliente.cot the next start
            // builds one from it, while the old one would have the proposal name the old supplier.
            try {
                if (!holds(kRegcabFile, oldRegcab) && medium.exists(kClienteFile))
                    medium.remove(kClienteFile);
            } catch (const CommandError&) {
            }
        }
        throw;
    }
}
