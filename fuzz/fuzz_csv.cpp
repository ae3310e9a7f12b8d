// The csv reader on any bytes: separators, quotes, line ends and encodings in every mix.
#include "SheetFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    checkSheetResult(readSheet(fuzzBytes(data, size), SheetFormat::Csv), true);
    return 0;
}
