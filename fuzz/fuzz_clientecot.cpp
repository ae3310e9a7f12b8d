// The binary header record: any 176 bytes read as a record; writing it and reading it again gives
// the same record, and every significant byte of a well-formed record is written back unchanged.
#include "FuzzSupport.h"

#include "header/HeaderRecord.h"

#include <array>

namespace {

struct Field
{
    int offset;
    int length;
};

constexpr std::array<Field, 5> kFields = {{{0, dad_cab::CidadeLength},
                                           {61, dad_cab::FornecedorLength},
                                           {122, dad_cab::ProcessoLength},
                                           {136, dad_cab::TipoLength},
                                           {157, dad_cab::CnpjCpfLength}}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < size_t(dad_cab::RecordSize))
        return 0;
    // Only the first record counts, as at start-up.
    const QByteArray record = fuzzBytes(data, dad_cab::RecordSize);
    const dad_cab cab = dad_cab::fromRecord(record);
    const QByteArray written = cab.toRecord();
    FUZZ_CHECK(written.size() == dad_cab::RecordSize);
    FUZZ_CHECK(dad_cab::fromRecord(written) == cab);
    FUZZ_CHECK(written.right(4) == record.right(4));
    for (const Field& f : kFields) {
        const int length = static_cast<unsigned char>(record.at(f.offset));
        if (length <= f.length)
            FUZZ_CHECK(written.mid(f.offset, 1 + length) == record.mid(f.offset, 1 + length));
    }
    return 0;
}
