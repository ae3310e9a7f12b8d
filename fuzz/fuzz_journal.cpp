// The journal of typed prices, read at start after a crash: any bytes read without a crash, every
// entry read holds what an entry may hold, and the entries written again read back the same.
#include "FuzzSupport.h"

#include "products/PriceJournal.h"

#include <algorithm>
#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const JournalContents journal = readJournal(fuzzBytes(data, size));
    if (!journal.valid) {
        FUZZ_CHECK(journal.entries.isEmpty());
        return 0;
    }
    QByteArray written = journalHeader(journal.processo);
    for (const JournalEntry& entry : journal.entries) {
        FUZZ_CHECK(entry.row >= 0 && entry.valor >= 0);
        FUZZ_CHECK(entry.marca.size() <= dad_prod::MarcaLength && !entry.marca.contains(','));
        written += journalLine(entry);
    }
    const JournalContents again = readJournal(written);
    FUZZ_CHECK(again.valid && again.entries.size() == journal.entries.size());
    for (qsizetype i = 0; i < journal.entries.size(); ++i) {
        const JournalEntry& a = journal.entries.at(i);
        const JournalEntry& b = again.entries.at(i);
        FUZZ_CHECK(a.row == b.row && a.codigo == b.codigo && a.marca == b.marca);
        // Four decimals are kept, as in dados.cot: a longer one comes back rounded to them.
        FUZZ_CHECK(std::fabs(a.valor - b.valor) <= 0.0000501 * std::max(1.0, std::fabs(a.valor)));
    }
    return 0;
}
