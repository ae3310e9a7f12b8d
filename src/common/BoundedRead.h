#pragma once

#include <QByteArray>

#include <optional>

class QIODevice;

// Everything a device holds, up to `limit` bytes; nullopt when it holds more, `tooLarge` then set,
// or when a read fails. The buffer grows with what arrives: Qt's QIODevice::read(maxSize) sizes its
// result to maxSize before reading, so asking for "the limit plus one" costs the whole limit in
// memory for every file, however small.
std::optional<QByteArray> readBounded(QIODevice& device, qint64 limit, bool* tooLarge = nullptr);
