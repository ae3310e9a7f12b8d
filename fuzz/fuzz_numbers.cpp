// The number readers (le_numero in both forms, le_numero_local) on any text, and the writers
// (num_fixo, num_inteiro, formata_mascara, num_geral) read back by the reader the program pairs
// them with.
#include "FuzzSupport.h"

#include "common/AnsiText.h"
#include "common/Conversions.h"

#include <cstring>
#include <limits>

namespace {

void readText(const QString& text)
{
    qint32 whole = 0;
    const int wholeAt = le_numero(text, whole);
    FUZZ_CHECK(wholeAt >= 0 && wholeAt <= text.size() + 1);
    if (wholeAt == 0) {
        FUZZ_CHECK(!retira_brancos(text).isEmpty());
        qint32 again = 0;
        FUZZ_CHECK(le_numero(num_inteiro(whole), again) == 0 && again == whole);
    }

    double real = 0;
    const int realAt = le_numero(text, real);
    FUZZ_CHECK(realAt >= 0 && realAt <= text.size() + 1);
    FUZZ_CHECK(!std::isnan(real));
    // dados.cot keeps a price with 4 decimals: what was read is what the next load reads.
    if (realAt == 0 && std::isfinite(real)) {
        double again = 0;
        FUZZ_CHECK(le_numero(retira_brancos(num_fixo(real, 9, 4)), again) == 0);
        FUZZ_CHECK(closeAfterRounding(real, again, 4));
    }

    const double local = le_numero_local(text, std::numeric_limits<double>::quiet_NaN());
    if (std::isfinite(local) && std::fabs(local) < 1e308) {
        // The reading of the proposal total: general form, cut, read with "," again.
        const double again = le_numero_local(num_geral(local), std::numeric_limits<double>::quiet_NaN());
        FUZZ_CHECK(std::fabs(again - local) <= std::fabs(local) * 1e-14 + 1e-300);
    }
}

void writeNumber(double x, int largura, int casas)
{
    const QString fixed = num_fixo(x, largura, casas);
    FUZZ_CHECK(fixed.size() >= qMin(largura, 255));
    if (!std::isfinite(x))
        return;
    double read = 0;
    FUZZ_CHECK(le_numero(retira_brancos(fixed), read) == 0);
    FUZZ_CHECK(closeAfterRounding(x, read, casas));
    if (casas > 0)
        FUZZ_CHECK(fixed.size() - fixed.indexOf(QLatin1Char('.')) - 1 == casas);

    // What the user sees, back without the thousands separators.
    QString shown = formata_mascara(x, QStringLiteral("####,##0.0000"));
    shown.remove(kThousandsSeparator);
    FUZZ_CHECK(le_numero(virgula_ponto(shown), read) == 0);
    FUZZ_CHECK(closeAfterRounding(x, read, 4));

    const QString total = corta_duas_casas(formata_mascara(x, QStringLiteral("####,##0.00##")));
    const qsizetype comma = total.indexOf(kDecimalSeparator);
    FUZZ_CHECK(comma < 0 || total.size() - comma - 1 <= 2);

    // Fifteen digits round the largest doubles past the range; those come back as infinity.
    const double general = le_numero_local(num_geral(x), std::numeric_limits<double>::quiet_NaN());
    if (std::fabs(x) < 1e308)
        FUZZ_CHECK(std::fabs(general - x) <= std::fabs(x) * 1e-14 + 1e-300);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readText(fromAnsi(fuzzBytes(data, size)));

    if (size >= sizeof(double) + 2) {
        double x = 0;
        std::memcpy(&x, data, sizeof x);
        writeNumber(x, data[sizeof x], data[sizeof x + 1] % 16);
    }
    if (size >= sizeof(qint32) + 1) {
        qint32 n = 0;
        std::memcpy(&n, data, sizeof n);
        const QString text = num_inteiro(n, data[sizeof n]);
        qint32 read = 0;
        FUZZ_CHECK(le_numero(text, read) == 0 && read == n);
    }
    return 0;
}
