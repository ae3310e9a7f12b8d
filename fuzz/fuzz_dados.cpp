// The working file: any dados.cot loads; saving what was loaded and loading it again gives the
// same rows (names and units less the blanks at their ends, numbers to the decimals written), and
// from then on a save and a load change nothing.
#include "FuzzSupport.h"

#include "common/Conversions.h"
#include "common/ProgressReporter.h"
#include "common/TextLines.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

namespace {

QVector<dad_prod> loadRows(const Medium& medium)
{
    QuotationState state;
    NullProgress progress;
    carrega_matriz(state, medium, progress, QStringLiteral("P"));
    FUZZ_CHECK(state.mat_prod.size() == state.qt_prod);
    return state.mat_prod;
}

QByteArray saveRows(const QVector<dad_prod>& rows, const FuzzMedium& folder)
{
    QuotationState state;
    state.mat_prod = rows;
    state.qt_prod = qint32(rows.size());
    NullProgress progress;
    grava_dados(state, folder.medium(), progress);
    return folder.get(kDadosFile);
}

FUZZ_ORACLE bool sameNumber(double first, double second, int casas)
{
    // A value past the double's range is written by name and does not come back.
    return !std::isfinite(first) || closeAfterRounding(first, second, casas);
}

FUZZ_ORACLE QByteArrayView withoutEndBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && text.front() == ' ')
        text = text.sliced(1);
    while (!text.isEmpty() && text.back() == ' ')
        text.chop(1);
    return text;
}

// A name or a unit as saved and loaded again: the text less the blanks at its ends. The bytes
// answer for most; a text only where they differ.
template <int N> FUZZ_ORACLE bool sameTrimmed(const ShortString<N>& before, const ShortString<N>& after)
{
    return after.bytes() == withoutEndBlanks(before.bytes()) || after.toString() == retira_brancos(before.toString());
}

// Saved and loaded again: names and units less the blanks at their ends, numbers to the decimals
// written. False when a number is past the double's range, so the rows cannot settle.
FUZZ_ORACLE bool checkReloaded(const QVector<dad_prod>& loaded, const QVector<dad_prod>& reloaded)
{
    bool finite = true;
    FUZZ_CHECK(reloaded.size() == loaded.size());
    for (qsizetype i = 0; i < loaded.size(); ++i) {
        const dad_prod& before = loaded.at(i);
        const dad_prod& after = reloaded.at(i);
        FUZZ_CHECK(after.codigo == before.codigo);
        FUZZ_CHECK(sameTrimmed(before.nome, after.nome));
        FUZZ_CHECK(sameTrimmed(before.unidade, after.unidade));
        FUZZ_CHECK(after.marca == before.marca);
        FUZZ_CHECK(sameNumber(before.quant, after.quant, 3));
        FUZZ_CHECK(sameNumber(before.valor, after.valor, 4));
        finite = finite && std::isfinite(before.quant) && std::isfinite(before.valor);
    }
    return finite;
}

FUZZ_ORACLE void checkSettled(const QVector<dad_prod>& reloaded, const QVector<dad_prod>& settled)
{
    FUZZ_CHECK(settled.size() == reloaded.size());
    for (qsizetype i = 0; i < settled.size(); ++i) {
        const dad_prod& a = reloaded.at(i);
        const dad_prod& b = settled.at(i);
        FUZZ_CHECK(a.codigo == b.codigo && a.nome == b.nome && a.unidade == b.unidade && a.marca == b.marca);
        FUZZ_CHECK(a.quant == b.quant && a.valor == b.valor);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzMedium& folder = FuzzMedium::instance();
    const QByteArray bytes = fuzzBytes(data, size);
    folder.put(kDadosFile, bytes);
    folder.put(kRegdesFile, QByteArray());

    const QVector<dad_prod> loaded = loadRows(folder.medium());
    FUZZ_CHECK(loaded.size() == textLineViews(bytes).size());

    // One line per row, each with its line end.
    const QByteArray saved = saveRows(loaded, folder);
    FUZZ_CHECK(saved.count("\r\n") == loaded.size());
    const QVector<dad_prod> reloaded = loadRows(folder.medium());
    // A number past the double's range ("1e999" in the file; typing cannot make one) is written as
    // INF and reads back as 0, so the rows settle only where every number is finite.
    if (!checkReloaded(loaded, reloaded))
        return 0;
    // Once saved, the rows are what the program writes: saving and loading them again changes
    // nothing. (The bytes may: a tiny negative price is written as -0.0000 once, then as 0.0000.)
    // The same bytes load as the same rows: the load is only needed where the save differs.
    if (saveRows(reloaded, folder) != saved)
        checkSettled(reloaded, loadRows(folder.medium()));
    return 0;
}
