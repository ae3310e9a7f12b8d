#include "FaceGlyphs.h"

#include "reports/ReportFonts.h"

#include <QGlyphRun>
#include <QHash>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Latin-1 and the Latin extensions: one glyph per character, no marks to place.
constexpr char16_t kLatinEnd = 0x250;
constexpr double kUnknown = std::numeric_limits<double>::infinity();

bool isLatin(char16_t c)
{
    return c >= 0x20 && c < kLatinEnd && !(c >= 0x7f && c < 0xa0);
}

QList<QGlyphRun> shape(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
}

// Two raw fonts made for different sizes or layouts are different objects for Qt, even of one file.
bool sameFont(const QRawFont& a, const QRawFont& b)
{
    return a.familyName() == b.familyName() && a.styleName() == b.styleName() && a.weight() == b.weight() &&
           a.style() == b.style();
}

} // namespace

void GlyphText::clear()
{
    fonts.clear();
    glyphs.clear();
    x.clear();
    chars.clear();
    width = 0;
}

FaceGlyphs::FaceGlyphs(const QString& face) : m_font(reportFont(face, 10)), m_latin(kLatinEnd), m_kerning(kLatinEnd)
{
    const QRawFont measured = QRawFont::fromFont(m_font);
    m_em = measured.isValid() ? measured.unitsPerEm() : 1000;
    // At a pixel size of one em, positions and advances come out in design units: exact integers,
    // whatever the size a text is printed at.
    m_font.setPixelSize(qRound(m_em));
    m_fonts.append(QRawFont::fromFont(m_font));
}

const FaceGlyphs::CharGlyph& FaceGlyphs::latin(char16_t c)
{
    CharGlyph& entry = m_latin[c];
    if (!entry.tried) {
        entry.tried = true;
        const QList<quint32> glyphs = m_fonts[0].glyphIndexesForString(QString(QChar(c)));
        if (glyphs.size() == 1 && glyphs[0] != 0) {
            entry.glyph = glyphs[0];
            entry.advance = m_fonts[0].advancesForGlyphIndexes(glyphs).value(0).x() / m_em;
            entry.simple = true;
        }
    }
    return entry;
}

double FaceGlyphs::kerning(char16_t left, char16_t right)
{
    // One row of pairs per left character met, so a lookup is two indexes, not a hash.
    std::vector<double>& row = m_kerning[left];
    if (row.empty())
        row.assign(kLatinEnd, kUnknown);
    double& kern = row[right];
    if (kern != kUnknown)
        return kern;
    kern = std::numeric_limits<double>::quiet_NaN();
    const QList<QGlyphRun> runs = shape(m_font, QString(QChar(left)) + QChar(right));
    if (runs.size() == 1 && sameFont(runs[0].rawFont(), m_fonts[0])) {
        const QList<quint32> glyphs = runs[0].glyphIndexes();
        const QList<QPointF> positions = runs[0].positions();
        if (glyphs.size() == 2 && glyphs[0] == latin(left).glyph && glyphs[1] == latin(right).glyph)
            kern = (positions[1].x() - positions[0].x()) / m_em - latin(left).advance;
    }
    return kern;
}

bool FaceGlyphs::layoutLatin(QStringView text, GlyphText& out)
{
    double pen = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isLatin(c))
            return false;
        const CharGlyph& glyph = latin(c);
        if (!glyph.simple)
            return false;
        if (i > 0) {
            const double kern = kerning(text[i - 1].unicode(), c);
            if (std::isnan(kern))
                return false;
            pen += kern;
        }
        out.fonts.push_back(0);
        out.glyphs.push_back(glyph.glyph);
        out.x.push_back(pen);
        out.chars.push_back(c);
        pen += glyph.advance;
    }
    out.width = pen;
    return true;
}

int FaceGlyphs::fontIndex(const QRawFont& font)
{
    for (qsizetype at = 0; at < m_fonts.size(); ++at) {
        if (sameFont(m_fonts[at], font))
            return int(at);
    }
    m_fonts.append(font);
    return int(m_fonts.size() - 1);
}

void FaceGlyphs::layoutShaped(QStringView text, GlyphText& out)
{
    const QString whole = text.toString();
    double width = 0;
    for (const QGlyphRun& run : shape(m_font, whole)) {
        const int font = fontIndex(run.rawFont());
        const double em = run.rawFont().pixelSize();
        // Which character each glyph stands for, from the font's own character map: enough for a
        // text extractor to read back all but glyphs made of several characters.
        // Shaping may have composed a letter and its accent into one glyph, hence the composed form.
        QHash<quint32, char32_t> characters;
        for (const char32_t c : (whole + whole.normalized(QString::NormalizationForm_C)).toUcs4()) {
            const QList<quint32> own = run.rawFont().glyphIndexesForString(QString::fromUcs4(&c, 1));
            if (own.size() == 1 && own[0] != 0)
                characters.insert(own[0], c);
        }
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        const QList<QPointF> advances = run.rawFont().advancesForGlyphIndexes(glyphs);
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            out.fonts.push_back(font);
            out.glyphs.push_back(glyphs[g]);
            out.x.push_back(positions[g].x() / em);
            out.chars.push_back(characters.value(glyphs[g], 0));
            width = std::max(width, (positions[g].x() + advances[g].x()) / em);
        }
    }
    out.width = width;
}

void FaceGlyphs::layout(QStringView text, GlyphText& out)
{
    out.clear();
    if (layoutLatin(text, out))
        return;
    out.clear();
    layoutShaped(text, out);
}
