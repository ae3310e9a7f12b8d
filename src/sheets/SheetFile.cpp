/*
 * Loads a whole spreadsheet file into memory within a size limit, reporting failure through error,
 * which must point to a string.
 */
#include "sheets/SheetFile.h"

#include "common/BoundedRead.h"
#include "common/Medium.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kCannotOpen = QStringLiteral("o arquivo não pôde ser aberto");
const QString kCannotRead = QStringLiteral("o arquivo não pôde ser lido até o fim");
const QString kTooLarge = QStringLiteral("o arquivo passa de 256 MB");

} // namespace

QByteArray readSheetFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        *error = kCannotOpen;
        return {};
    }
    if (file.size() > Medium::ReadLimit) {
        *error = kTooLarge;
        return {};
    }
    bool tooLarge = false;
    // The limit is passed again because the file can grow after the size check.
    std::optional<QByteArray> bytes = readBounded(file, Medium::ReadLimit, &tooLarge);
    if (!bytes || file.error() != QFileDevice::NoError) {
        *error = tooLarge ? kTooLarge : kCannotRead;
        return {};
    }
    // An empty file also returns empty bytes, so callers tell success by the cleared error.
    error->clear();
    return *std::move(bytes);
}
