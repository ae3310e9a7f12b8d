// The ods reader on any zip, or on any content.xml packed into an otherwise valid package.
#include "SheetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const QList<std::pair<QString, QByteArray>> package = {
        {QStringLiteral("mimetype"), "application/vnd.oasis.opendocument.spreadsheet"},
    };
    const QByteArray bytes = packedPart(fuzzBytes(data, size), package, QStringLiteral("content.xml"));
    checkSheetResult(readSheet(bytes, SheetFormat::Ods), true);
    return 0;
}
