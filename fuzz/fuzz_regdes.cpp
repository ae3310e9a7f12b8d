// The description file: any regdes.txt loads, one row per line, texts cut to their field; the
// full load ("A") and the description-only load give the same description rows.
#include "FuzzSupport.h"

#include "common/AnsiText.h"
#include "common/ProgressReporter.h"
#include "common/TextLines.h"
#include "products/QuotationState.h"
#include "products/WorkingFile.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FuzzMedium& folder = FuzzMedium::instance();
    const QByteArray bytes = fuzzBytes(data, size);
    folder.put(kRegdesFile, bytes);
    folder.put(kDadosFile, QByteArray());
    const QStringList lines = splitTextLines(bytes);

    NullProgress progress;
    QuotationState all;
    carrega_matriz(all, folder.medium(), progress, QStringLiteral("A"));
    QuotationState descriptions;
    carrega_matriz(descriptions, folder.medium(), progress, QStringLiteral("?"));

    FUZZ_CHECK(all.qt_espec == lines.size() && all.mat_espec.size() == lines.size());
    FUZZ_CHECK(all.qt_tipop == lines.size() && descriptions.qt_tipop == lines.size());
    FUZZ_CHECK(descriptions.mat_espec.isEmpty() && descriptions.mat_prod.isEmpty());
    static const QRegularExpression wellFormed(QStringLiteral("^(\\d{1,9}),\"([^\"]*)\"$"));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const dad_espec& espec = all.mat_espec.at(i);
        FUZZ_CHECK(espec.espec.size() <= dad_espec::TextLength);
        FUZZ_CHECK(all.mat_tipop.at(i).codigo == espec.codigo && all.mat_tipop.at(i).descricao == espec.espec);
        FUZZ_CHECK(descriptions.mat_tipop.at(i).codigo == espec.codigo);
        FUZZ_CHECK(descriptions.mat_tipop.at(i).descricao == espec.espec);
        // A line as the buyer writes it: the code, and the quoted text cut to 60 characters.
        const QRegularExpressionMatch match = wellFormed.match(lines.at(i));
        if (match.hasMatch()) {
            FUZZ_CHECK(espec.codigo == match.captured(1).toInt());
            FUZZ_CHECK(espec.espec.toString() == match.captured(2).left(dad_espec::TextLength));
        }
    }
    return 0;
}
