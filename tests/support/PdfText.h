#pragma once

#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QRect>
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

    // pdftotext makes the box from the font's ascent and descent; for Liberation Sans (ascent
    // 0.905 em, descent 0.212 em) the baseline lies that far above the box's bottom.
    double baseline() const { return yMax - (yMax - yMin) * 0.212 / (0.905 + 0.212); }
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

// Page `page` (from 1) rendered in grey at `dpi`, for documents whose text cannot be read back
// (a spooler that re-encodes the fonts); a null image when pdftoppm fails.
QImage renderPdfPage(const QString& path, int page, int dpi);
// The smallest rectangle around the dark pixels of `image` inside `window`; empty when none.
QRect inkBox(const QImage& image, const QRect& window);

// One field of `pdfinfo` ("Title", "Pages") or of `pdffonts` kept whole ("fonts").
QString pdfInfoField(const QString& path, const QString& field);
QString pdfFonts(const QString& path);
// The tagged structure with the text of each element, as `pdfinfo -struct-text` prints it.
QString pdfStructureText(const QString& path);

// The document catalog as qpdf reads it (its JSON form: names as "/Lang", text strings as
// "u:pt-BR", dictionaries as objects); empty with `error` set when qpdf is missing or fails.
QJsonObject pdfCatalog(const QString& path, QString* error);
