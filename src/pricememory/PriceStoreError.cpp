/*
 * Pairs the text shown to the supplier with a kind the code can branch on, and derives both from
 * an errno.
 */
#include "PriceStoreError.h"

#include <cerrno>

PriceStoreError::PriceStoreError(Kind kind, QString text) : CommandError(std::move(text)), m_kind(kind) {}

PriceStoreError PriceStoreError::fromSystemError(const QString& folder, int error)
{
    // None of these cases gives Damaged, so a refusal by the system never makes PriceStore set the
    // file aside. Unlisted errors keep their number in the text.
    switch (error) {
    case ENOSPC:
#ifdef EDQUOT // Windows reports a quota as a full disk itself
    case EDQUOT:
#endif
        return PriceStoreError(Kind::NoSpace, kPriceMemoryNoSpace);
    case EROFS:
        return PriceStoreError(Kind::NotWritable,
                               kPriceMemoryNotWritable.arg(folder, QStringLiteral("o disco só permite leitura")));
    case EACCES:
    case EPERM:
        return PriceStoreError(Kind::NotWritable,
                               kPriceMemoryNotWritable.arg(folder, QStringLiteral("sem permissão de gravação")));
    default:
        return PriceStoreError(Kind::NotWritable,
                               kPriceMemoryNotWritable.arg(folder, QStringLiteral("erro %1 do sistema").arg(error)));
    }
}
