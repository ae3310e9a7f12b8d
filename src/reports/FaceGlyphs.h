#pragma once

#include <QFont>
#include <QList>
#include <QRawFont>
#include <QStringView>

#include <vector>

// A text turned into glyphs: for each glyph the font it comes from (an index into the face's
// fonts), its index in that font, its pen position in ems from the text's left edge and the
// character it stands for (0 when it cannot be told).
struct GlyphText
{
    std::vector<int> fonts;
    std::vector<quint32> glyphs;
    std::vector<double> x;
    std::vector<char32_t> chars;
    double width = 0;

    void clear();
};

// The glyphs of one report face laid out as Qt's text shaping lays them out, so a printed text
// keeps the advances and kerning its width was measured with. Shaping every text of a long
// listing costs more than writing the whole PDF; for Latin text it reduces to a glyph per
// character plus the kerning of each pair, which are cached here. Any other text is shaped whole.
class FaceGlyphs
{
public:
    explicit FaceGlyphs(const QString& face);

    // The face's own font first, then any font Qt fell back to for characters it lacks; all at the
    // pixel size of the face's em in its design units.
    const QList<QRawFont>& fonts() const { return m_fonts; }

    void layout(QStringView text, GlyphText& out);

private:
    struct CharGlyph
    {
        quint32 glyph = 0;
        double advance = 0;
        bool tried = false;
        bool simple = false;
    };

    const CharGlyph& latin(char16_t c);
    // The kerning between two simple characters in ems; NaN when shaping them together does more
    // than kern them (a ligature), so the text needs real shaping.
    double kerning(char16_t left, char16_t right);
    bool layoutLatin(QStringView text, GlyphText& out);
    void layoutShaped(QStringView text, GlyphText& out);
    int fontIndex(const QRawFont& font);

    QFont m_font;
    QList<QRawFont> m_fonts;
    double m_em = 1;
    std::vector<CharGlyph> m_latin;
    // By left, then right character: infinity until asked, NaN where the pair needs shaping.
    std::vector<std::vector<double>> m_kerning;
};
