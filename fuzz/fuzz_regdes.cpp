// The description file: any regdes.txt loads, one row per line, texts cut to their field; the
// full load ("A") and the description-only load give the same description rows.
#include "FuzzSupport.h"

#include "common/AnsiText.h"
#include "common/ProgressReporter.h"
#include "common/TextLines.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

namespace {

// A line as the buyer writes it: up to nine digits, a comma and a quoted text with no quote inside.
// Its code and text, else false.
FUZZ_ORACLE bool wellFormed(QByteArrayView line, int& codigo, QByteArrayView& text)
{
    qsizetype digits = 0;
    while (digits < line.size() && line.at(digits) >= '0' && line.at(digits) <= '9')
        ++digits;
    if (digits < 1 || digits > 9 || line.size() < digits + 3 || line.at(digits) != ',' || line.at(digits + 1) != '"' ||
        line.back() != '"')
        return false;
    codigo = 0;
    for (qsizetype at = 0; at < digits; ++at)
        codigo = codigo * 10 + (line.at(at) - '0');
    text = line.sliced(digits + 2, line.size() - digits - 3);
    return !text.contains('"');
}

// The description as read against the line's text cut to its field: the bytes answer for most,
// the text only where they differ.
FUZZ_ORACLE bool sameText(const ShortString<dad_espec::TextLength>& espec, QByteArrayView text)
{
    const QByteArrayView cut = text.first(qMin<qsizetype>(text.size(), dad_espec::TextLength));
    return espec.bytes() == cut || espec.toString() == fromAnsi(cut);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzMedium& folder = FuzzMedium::instance();
    const QByteArray bytes = fuzzBytes(data, size);
    folder.put(kRegdesFile, bytes);
    folder.put(kDadosFile, QByteArray());
    const QVector<QByteArrayView> lines = textLineViews(bytes);

    NullProgress progress;
    QuotationState all;
    carrega_matriz(all, folder.medium(), progress, QStringLiteral("A"));
    QuotationState descriptions;
    carrega_matriz(descriptions, folder.medium(), progress, QStringLiteral("?"));

    FUZZ_CHECK(all.qt_espec == lines.size() && all.mat_espec.size() == lines.size());
    FUZZ_CHECK(all.qt_tipop == lines.size() && descriptions.qt_tipop == lines.size());
    FUZZ_CHECK(descriptions.mat_espec.isEmpty() && descriptions.mat_prod.isEmpty());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const dad_espec& espec = all.mat_espec.at(i);
        FUZZ_CHECK(espec.espec.size() <= dad_espec::TextLength);
        FUZZ_CHECK(all.mat_tipop.at(i).codigo == espec.codigo && all.mat_tipop.at(i).descricao == espec.espec);
        FUZZ_CHECK(descriptions.mat_tipop.at(i).codigo == espec.codigo);
        FUZZ_CHECK(descriptions.mat_tipop.at(i).descricao == espec.espec);
        // A line as the buyer writes it: the code, and the quoted text cut to 60 characters.
        int codigo = 0;
        QByteArrayView text;
        QByteArray scratch;
        if (wellFormed(withoutStrayCr(lines.at(i), scratch), codigo, text)) {
            FUZZ_CHECK(espec.codigo == codigo);
            FUZZ_CHECK(sameText(espec.espec, text));
        }
    }
    return 0;
}
