#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRawFont>
#include <QSizeF>
#include <QString>

#include <vector>

struct GlyphText;

// A PDF document of text pages, written directly: one text object per text, real text a reader can
// extract (a character map back to Unicode), each font embedded once as a subset. Qt's PDF engine
// writes every glyph as its own positioned text, which made a long listing cost seconds.
// Coordinates are in points from the page's top left corner; y is the baseline.
class PdfDocument
{
public:
    PdfDocument(const QString& title, const QString& creator, const QSizeF& pageSizePoints);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    void beginPage();
    // The texts shown from here on, up to the next paragraph or the page's end, form one paragraph
    // of the document's structure (tagged PDF), read in the order they are shown.
    void beginParagraph();
    // Shows `text`, laid out with `fonts` (its glyphs' font indexes point into them), at `size`
    // points with its left edge at x and its baseline at y.
    void showText(const QList<QRawFont>& fonts, const GlyphText& text, double size, double x, double y);
    void endPage();

    // The whole document; the document cannot be written to afterwards.
    QByteArray finish();

private:
    struct Font;

    int reserveObject();
    void beginObject(int object);
    void writeStream(int object, const QByteArray& data, const QByteArray& extraKeys = QByteArray());
    Font& font(const QRawFont& raw);
    Font& fontByKey(const QRawFont& raw);
    // Writes the font's objects and returns the one a page's resources name.
    int writeFont(const Font& font);
    // Its parts: the descriptor (metrics and the embedded program), the descendant font with the
    // widths of the glyphs shown, and the map from glyphs back to text.
    void writeFontDescriptor(int object, const Font& font, const QByteArray& name, int file);
    void writeGlyphWidths(int object, const Font& font, const QByteArray& name, int descriptor,
                          const QList<quint32>& shown);
    static QByteArray toUnicodeMap(const Font& font, const QList<quint32>& shown);

    QByteArray m_out;
    QByteArray m_content;
    std::vector<qint64> m_offsets;
    QList<int> m_pages;
    std::vector<Font> m_fonts;
    QHash<QString, int> m_fontByKey;
    QList<QPair<QRawFont, int>> m_fontByEngine;
    QSizeF m_pageSize;
    // Tagged structure: for each page its object and its paragraphs, each the marked-content ids
    // of its texts.
    struct StructuredPage
    {
        int object = 0;
        QList<QList<int>> paragraphs;
    };
    QList<StructuredPage> m_structure;
    QList<QList<int>> m_paragraphs;
    int m_nextMarkId = 0;
    void writeStructure(int root);
    int m_catalog = 0;
    int m_pageTree = 0;
    int m_resources = 0;
    int m_info = 0;
    QString m_title;
    QString m_creator;
    // What the page's text state already holds, so a run of texts in one font sets it once.
    int m_currentFont = -1;
    double m_currentSize = -1;
};
