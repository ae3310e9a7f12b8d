// The conversion of the buyer's product list and units into dados.cot. The input is regmed.txt,
// a NUL byte, then regout.txt (no NUL: all of it is regout.txt with no units). Whatever the lists
// hold, the working file gets one product per line of the list, with no price and no brand, with
// the code and the quantity of its line, and loads back as such.
#include "FuzzSupport.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"
#include "common/ProgressReporter.h"
#include "common/TextLines.h"
#include "header/HeaderRecord.h"
#include "products/ProductConversion.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

namespace {

// The comma-separated field at the front of `rest`, as the buyer's list is read; empty with no comma.
QString field(QString& rest)
{
    const qsizetype comma = rest.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QString();
    const QString text = rest.left(comma);
    rest.remove(0, comma + 1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzMedium& folder = FuzzMedium::instance();
    const QByteArray bytes = fuzzBytes(data, size);
    const qsizetype nul = bytes.indexOf('\0');
    const QByteArray regout = nul < 0 ? bytes : bytes.mid(nul + 1);
    folder.put(kRegmedFile, nul < 0 ? QByteArray() : bytes.left(nul));
    folder.put(kRegoutFile, regout);
    folder.put(kRegdesFile, QByteArray());
    // A working file that holds prices is kept by the conversion; start from none.
    folder.remove(kDadosFile);

    NullProgress progress;
    QuotationState state;
    cria_tab_produtos(state, folder.medium(), progress);
    FUZZ_CHECK(state.cabecalho.produtos_ok == 1);
    FUZZ_CHECK(folder.get(kClienteFile) == state.cabecalho.toRecord());
    FUZZ_CHECK(state.mat_prod.isEmpty() && state.mat_unid.isEmpty());

    carrega_matriz(state, folder.medium(), progress, QStringLiteral("P"));
    const QStringList lines = splitListLines(regout);
    FUZZ_CHECK(state.qt_prod == lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const dad_prod& product = state.mat_prod.at(i);
        // A comma in a unit name or a name would shift the brand and the price.
        FUZZ_CHECK(product.marca.isEmpty());
        FUZZ_CHECK(product.valor == 0);

        QString rest = lines.at(i);
        qint32 codigo = 0;
        le_numero(field(rest), codigo);
        FUZZ_CHECK(product.codigo == codigo);
        field(rest);
        // Byte 26 would end the working file early; it is written as a blank.
        const QString nome = retira_brancos(shortString(field(rest), dad_prod::NomeLength));
        FUZZ_CHECK(product.nome.toString() == QString(nome).replace(QChar(0x1A), QLatin1Char(' ')));
        rest.remove(0, 3);
        double quant = 0;
        le_numero(field(rest), quant);
        FUZZ_CHECK(!std::isfinite(quant) || closeAfterRounding(quant, product.quant, 3));
    }
    return 0;
}
