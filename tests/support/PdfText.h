#pragma once

#include <QList>
#include <QString>

// What a PDF holds, read back with poppler's tools: the words on each page with their boxes, in
// centimetres from the page's top left corner. Tests compare these, never the PDF's bytes.
struct PdfWord
{
    QString text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PdfPage
{
    double widthCm = 0;
    double heightCm = 0;
    QList<PdfWord> words;

    // The first word with this text, or nullptr.
    const PdfWord* word(const QString& text) const;
};

// The pages of the PDF at `path`; `error` says why nothing came back (pdftotext missing, not a PDF).
QList<PdfPage> readPdfPages(const QString& path, QString* error);

// One field of `pdfinfo` ("Title", "Pages") or of `pdffonts` kept whole ("fonts").
QString pdfInfoField(const QString& path, const QString& field);
QString pdfFonts(const QString& path);
