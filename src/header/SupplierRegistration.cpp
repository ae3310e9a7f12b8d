#include "SupplierRegistration.h"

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

} // namespace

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
    if (!canRewriteHeader(items))
        throw CommandError(
            QStringLiteral("O cabeçalho da licitação (regcab.txt) não está no formato esperado e não foi alterado."));
    const QString problem = supplierNameProblem(entry.nome);
    if (!problem.isEmpty())
        throw CommandError(problem);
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
