// Writes the export of a few awkward products in every spreadsheet format into a folder, as seeds
// for the sheet readers' fuzz targets: a fuzzer starts far deeper from a real file than from nothing.
#include "../tests/sheets/support/ExportSamples.h"
#include "sheets/ZipArchive.h"

#include <QDir>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheet_seeds FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const std::pair<SheetFormat, const char*> formats[] = {
        {SheetFormat::Xlsx, "seed.xlsx"}, {SheetFormat::Ods, "seed.ods"}, {SheetFormat::Csv, "seed.csv"}};
    for (const auto& [format, name] : formats) {
        QString error;
        const auto bytes = writeSheet(awkwardExport(), format, &error);
        QFile file(folder.filePath(QString::fromLatin1(name)));
        if (!bytes || !file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s: %s\n", name,
                         qPrintable(error.isEmpty() ? file.errorString() : error));
            return 1;
        }
    }
    // The main XML parts alone, for the targets that pack a part into a package themselves.
    const std::pair<SheetFormat, std::pair<const char*, const char*>> parts[] = {
        {SheetFormat::Xlsx, {"xl/worksheets/sheet1.xml", "seed-sheet1.xml"}},
        {SheetFormat::Ods, {"content.xml", "seed-content.xml"}}};
    for (const auto& [format, part] : parts) {
        ZipReader zip;
        const auto bytes = writeSheet(awkwardExport(), format, nullptr);
        const auto xml = bytes && zip.open(*bytes) ? zip.read(QString::fromLatin1(part.first)) : std::nullopt;
        QFile file(folder.filePath(QString::fromLatin1(part.second)));
        if (!xml || !file.open(QIODevice::WriteOnly) || file.write(*xml) != xml->size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", part.second);
            return 1;
        }
    }
    return 0;
}
