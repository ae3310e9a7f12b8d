// The header line: the quote-aware tokenizer, the record that cliente.cot gets from the line, and
// the supplier's rewrite of regcab.txt, read back by both readers.
#include "FuzzSupport.h"

#include "common/AnsiText.h"
#include "header/HeaderLine.h"
#include "header/HeaderRecord.h"
#include "header/SupplierRegistration.h"

namespace {

bool fits(const QString& text, int length)
{
    return toAnsi(text).size() <= length;
}

// An item that the rewrite puts back as it was: no quote (the rewrite does not double them) and no NUL
// (the tokenizer stops there).
bool plainItem(const QString& item)
{
    return !item.contains(QLatin1Char('"')) && !item.contains(QChar(0));
}

// Item 2 is written without quotes: it comes back only as one run of visible characters.
bool bareItem(const QString& item)
{
    if (!plainItem(item) || item.contains(QLatin1Char(',')))
        return false;
    for (QChar c : item) {
        if (c.unicode() <= 32)
            return false;
    }
    return true;
}

void checkRewrite(const QStringList& items)
{
    const SupplierEntry entry{items.value(2), items.value(6)};
    if (!supplierNameProblem(entry.nome).isEmpty())
        return;
    const FuzzMedium& folder = FuzzMedium::instance();
    gravaFornecedor(folder.medium(), items, entry);
    const QString line = folder.medium().readFirstLine(kRegcabFile);

    for (int i : {0, 3, 4, 5, 6}) {
        if (!plainItem(items.value(i)))
            return;
    }
    if (!bareItem(items.at(1)))
        return;
    const QStringList expected = {items.at(0),
                                  items.at(1),
                                  entry.nome,
                                  items.at(3),
                                  items.at(4),
                                  items.at(5),
                                  shortString(entry.cnpj_cpf, dad_cab::CnpjCpfLength)};
    FUZZ_CHECK(tokenizeHeaderLine(line) == expected);

    // Without commas inside the items the plain comma cut of the header build finds the same fields.
    if (expected.join(QString()).contains(QLatin1Char(',')))
        return;
    const dad_cab cab = headerRecordFromLine(line, dad_cab());
    FUZZ_CHECK(cab.cidade == shortString(expected.at(0), dad_cab::CidadeLength));
    FUZZ_CHECK(cab.fornecedor == shortString(expected.at(2), dad_cab::FornecedorLength));
    FUZZ_CHECK(cab.tipo == shortString(expected.at(5), dad_cab::TipoLength));
    FUZZ_CHECK(cab.cnpj_cpf == expected.at(6));
    const QString processo = shortString(expected.at(4), dad_cab::ProcessoLength);
    FUZZ_CHECK(cab.processo == shortString(processo.left(qMax<qsizetype>(0, processo.size() - 2)) + QLatin1Char('/') +
                                               processo.right(qMin<qsizetype>(2, processo.size())),
                                           dad_cab::ProcessoLength));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzMedium& folder = FuzzMedium::instance();
    folder.put(kRegcabFile, fuzzBytes(data, size));
    // The first line as start-up reads it.
    const QString line = folder.medium().readFirstLine(kRegcabFile);

    const QStringList items = tokenizeHeaderLine(line);
    const dad_cab cab = headerRecordFromLine(line, dad_cab());
    FUZZ_CHECK(fits(cab.cidade, dad_cab::CidadeLength) && fits(cab.fornecedor, dad_cab::FornecedorLength));
    FUZZ_CHECK(fits(cab.processo, dad_cab::ProcessoLength) && fits(cab.tipo, dad_cab::TipoLength));
    FUZZ_CHECK(fits(cab.cnpj_cpf, dad_cab::CnpjCpfLength) && cab.produtos_ok == 1);
    FUZZ_CHECK(dad_cab::fromRecord(cab.toRecord()) == cab);

    if (canRewriteHeader(items))
        checkRewrite(items);
    return 0;
}
