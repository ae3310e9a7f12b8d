// The line readers of the medium's text files and the writer that joins lines back.
#include "FuzzSupport.h"

#include "common/AnsiText.h"
#include "common/TextLines.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);

    // Every byte has its own character: the single-byte text survives a round trip whole.
    FUZZ_CHECK(toAnsi(fromAnsi(bytes)) == bytes);

    const QStringList lines = splitTextLines(bytes);
    for (const QString& line : lines) {
        FUZZ_CHECK(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')));
        FUZZ_CHECK(!line.contains(QChar(0x1A)));
    }
    // Lines written as the program writes them read back as the same lines.
    FUZZ_CHECK(splitTextLines(joinTextLines(lines)) == lines);

    const QStringList listLines = splitListLines(bytes);
    FUZZ_CHECK(splitListLines(joinTextLines(listLines)) == listLines);

    // Without CR and byte 26 the two readers agree: both end a line at LF only.
    if (!bytes.contains('\r') && !bytes.contains('\x1a'))
        FUZZ_CHECK(lines == listLines);
    return 0;
}
