#pragma once

#include "header/HeaderRecord.h"

#include <QString>

#include <optional>

class Medium;
class Prompter;

// The header part of the program's state: the record for the whole run and whether a supplier is
// registered.
struct HeaderState
{
    dad_cab cabecalho;
    bool fornecedor_ok = false;
};

struct SupplierEntry
{
    QString nome;
    QString cnpj_cpf;
};

// Shows the supplier dialog with the given texts; nothing on Cancel.
class SupplierAsker
{
public:
    virtual ~SupplierAsker() = default;
    virtual std::optional<SupplierEntry> askSupplier(const QString& nome, const QString& cnpj_cpf) = 0;
};

// Why a supplier name cannot be written to the header line, or an empty text when it can.
QString supplierNameProblem(const QString& nome);

// Why the header line read as `items` cannot take a new supplier without changing the buyer's
// fields, or an empty text when it can. Asked before the supplier dialog opens, so nobody types a
// name that cannot be written.
QString headerRewriteProblem(const QStringList& items);

// Sets fornecedor_ok from the header line, asking for a supplier when it names none.
void testaFornecedor(HeaderState& state, const Medium& medium, SupplierAsker& asker);

// Builds cliente.cot from the header line and leaves the record in memory.
void cria_tab_dados(HeaderState& state, const Medium& medium);

// The header part of the main window's creation: supplier test, then (with a supplier) the record
// built when missing and read. Returns whether the header was loaded, so the labels can be set;
// the window sets its own view state (tela_ajuda, prod_sel). Throws on the first failure, as the
// command layer expects.
bool carregaCabecalho(HeaderState& state, const Medium& medium, SupplierAsker& asker);

// Writes the new supplier into regcab.txt. Refuses, leaving the file as it is, when the line read
// does not hold six or seven items or when the new line would not read back as the items meant.
void gravaFornecedor(const Medium& medium, const QStringList& items, const SupplierEntry& entry);

// The supplier change of a running program: regcab.txt rewritten, cliente.cot built again from it
// and read into the record. When a step fails, regcab.txt, cliente.cot and the record are put back
// as they were before the error is thrown, so that the two files never name different suppliers
// (a proposal would be printed for one while regcab.txt names the other).
void changeSupplier(HeaderState& state, const Medium& medium, const QStringList& items, const SupplierEntry& entry);
