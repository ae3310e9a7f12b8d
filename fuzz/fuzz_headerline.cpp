// The header line: the quote-aware tokenizer, the record that cliente.cot gets from the line, and
// the supplier's rewrite of regcab.txt: read back as meant by both readers when it is accepted,
// the buyer's file untouched when it is refused, and never refused for a well-formed header.
#include "FuzzSupport.h"

#include "common/AnsiText.h"
#include "common/CommandError.h"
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

// A header whose items hold no quote and no comma, with item 2 one run of visible characters, can
// always take a supplier: refusing it would keep the supplier from registering at all.
bool writableHeader(const QStringList& items)
{
    for (int i : {0, 3, 4, 5, 6}) {
        if (!plainItem(items.value(i)) || items.value(i).contains(QLatin1Char(',')))
            return false;
    }
    return bareItem(items.at(1));
}

void checkRewrite(const QStringList& items, const QByteArray& regcab)
{
    const SupplierEntry entry{items.value(2), items.value(6)};
    const FuzzMedium& folder = FuzzMedium::instance();
    try {
        gravaFornecedor(folder.medium(), items, entry);
    } catch (const CommandError&) {
        // regcab.txt is the medium's only copy of the buyer's header: a refused rewrite leaves it be.
        FUZZ_CHECK(folder.get(kRegcabFile) == regcab);
        FUZZ_CHECK(!(writableHeader(items) && plainItem(entry.nome) && !entry.nome.contains(QLatin1Char(','))));
        return;
    }

    // A rewrite that was accepted reads back as meant, by both readers.
    const QString line = folder.medium().readFirstLine(kRegcabFile);
    const QStringList expected = {items.at(0),
                                  items.at(1),
                                  entry.nome,
                                  items.at(3),
                                  items.at(4),
                                  items.at(5),
                                  shortString(entry.cnpj_cpf, dad_cab::CnpjCpfLength)};
    FUZZ_CHECK(tokenizeHeaderLine(line) == expected);
    FUZZ_CHECK(!expected.join(QString()).contains(QLatin1Char(',')));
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
    const QByteArray regcab = fuzzBytes(data, size);
    folder.put(kRegcabFile, regcab);
    // The first line as start-up reads it.
    const QString line = folder.medium().readFirstLine(kRegcabFile);

    const QStringList items = tokenizeHeaderLine(line);
    const dad_cab cab = headerRecordFromLine(line, dad_cab());
    FUZZ_CHECK(fits(cab.cidade, dad_cab::CidadeLength) && fits(cab.fornecedor, dad_cab::FornecedorLength));
    FUZZ_CHECK(fits(cab.processo, dad_cab::ProcessoLength) && fits(cab.tipo, dad_cab::TipoLength));
    FUZZ_CHECK(fits(cab.cnpj_cpf, dad_cab::CnpjCpfLength) && cab.produtos_ok == 1);
    FUZZ_CHECK(dad_cab::fromRecord(cab.toRecord()) == cab);

    if (canRewriteHeader(items))
        checkRewrite(items, regcab);
    return 0;
}
