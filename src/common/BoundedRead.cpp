#include "common/BoundedRead.h"

#include <QIODevice>

#include <algorithm>
#include <array>

std::optional<QByteArray> readBounded(QIODevice& device, qint64 limit, bool* tooLarge)
{
    if (tooLarge)
        *tooLarge = false;
    QByteArray bytes;
    // The size a file says it has is only a first guess: it may grow or shrink while it is read.
    const qint64 expected = device.isSequential() ? 0 : std::clamp(device.size() - device.pos(), qint64(0), limit);
    bytes.reserve(qsizetype(expected + 1));
    std::array<char, 16 * 1024> chunk;
    for (;;) {
        // One byte past the limit tells a device that holds more.
        const qint64 want = std::min(qint64(chunk.size()), limit + 1 - qint64(bytes.size()));
        const qint64 got = device.read(chunk.data(), want);
        if (got < 0)
            return std::nullopt;
        if (got == 0)
            return bytes;
        bytes.append(chunk.data(), qsizetype(got));
        if (bytes.size() > limit) {
            if (tooLarge)
                *tooLarge = true;
            return std::nullopt;
        }
    }
}
