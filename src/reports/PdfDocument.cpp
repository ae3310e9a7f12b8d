/*
 * Builds a tagged PDF in one growing memory buffer. Object numbers are reserved before the objects
 * are written, so they can refer to each other in any order, and writing an object records its
 * offset for the closing cross-reference table. A page goes through beginPage, then beginParagraph
 * and showText, then endPage, which writes it out. Meanwhile showText notes in each font which
 * glyphs appear, their advances and their characters. finish needs those notes to write the fonts,
 * so it runs once, after the last page, and gives the buffer away.
 */
#include "PdfDocument.h"

#include "reports/FaceGlyphs.h"
#include "reports/TrueTypeSubset.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

// Three decimals: a thousandth of a point for places, a millionth of an em for advances.
void appendNumber(QByteArray& out, double value)
{
    // Rounding once, before the split, keeps whole and fraction in step: 1.9996 becomes 2000 and
    // prints as 2, and -0.0001 becomes 0 without a sign.
    qint64 scaled = qRound64(value * 1000);
    char text[32];
    int n = 0;
    if (scaled < 0) {
        text[n++] = '-';
        scaled = -scaled;
    }
    qint64 whole = scaled / 1000;
    const int fraction = int(scaled % 1000);
    char digits[20];
    int d = 0;
    // Digits come out lowest first and are reversed below; the do loop still yields one digit for
    // zero.
    do {
        digits[d++] = char('0' + whole % 10);
        whole /= 10;
    } while (whole);
    while (d)
        text[n++] = digits[--d];
    if (fraction) {
        text[n++] = '.';
        text[n++] = char('0' + fraction / 100);
        text[n++] = char('0' + fraction / 10 % 10);
        text[n++] = char('0' + fraction % 10);
        // The fraction is not zero here, so the loop stops at a digit before reaching the point:
        // 12.05 has fraction 50, written .050 and cut to .05.
        while (text[n - 1] == '0')
            --n;
    }
    out.append(text, n);
}

void appendInt(QByteArray& out, qint64 value)
{
    out += QByteArray::number(value);
}

// Writes exactly four digits, so only the low 16 bits of the value count; larger characters must
// be split by the caller.
void appendHex4(QByteArray& out, quint32 value)
{
    static const char digits[] = "0123456789ABCDEF";
    const char text[4] = {digits[value >> 12 & 0xf], digits[value >> 8 & 0xf], digits[value >> 4 & 0xf],
                          digits[value & 0xf]};
    out.append(text, 4);
}

// A PDF text string that survives any character: UTF-16 with its byte order mark, in hex.
QByteArray textString(const QString& text)
{
    QByteArray out = "<FEFF";
    // The loop goes by UTF-16 units, so a character above U+FFFF comes out as its two surrogates.
    for (const QChar c : text)
        appendHex4(out, c.unicode());
    return out + '>';
}

// Returns an empty array when zlib fails, which writeStream takes as the sign to store the data
// uncompressed. compressBound gives the worst-case size, and compress2 replaces it with the real
// one.
QByteArray deflated(const QByteArray& data)
{
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), Z_BEST_SPEED) != Z_OK)
        return QByteArray();
    out.truncate(qsizetype(size));
    return out;
}

// Font tables are big-endian. A missing or short table reads as 0, and callers rely on that for
// their fallbacks.
qint16 readInt16(const QByteArray& table, qsizetype at)
{
    return at + 2 <= table.size() ? qFromBigEndian<qint16>(table.constData() + at) : 0;
}

} // namespace

// What the document knows of one font: showText fills it page by page, and writeFont reads it at
// the end.
struct PdfDocument::Font
{
    QRawFont raw;
    // Both the place in m_fonts and the number in the resource name, as in /F0.
    int index = 0;
    double pixelSize = 1;
    double unitsPerEm = 1000;
    // Per glyph: its advance in ems (NaN until asked), whether a page shows it, the character it
    // stands for.
    std::vector<double> advances;
    std::vector<bool> used;
    // Zero until showText meets a character for the glyph.
    std::vector<char32_t> chars;

    // Asks the raw font once per glyph and keeps the answer. A glyph beyond the table has advance
    // 0.
    double advance(quint32 glyph)
    {
        if (glyph >= advances.size())
            return 0;
        if (std::isnan(advances[glyph]))
            advances[glyph] = raw.advancesForGlyphIndexes(QList<quint32>{glyph}).value(0).x() / pixelSize;
        return advances[glyph];
    }
};

PdfDocument::PdfDocument(const QString& title, const QString& creator, const QSizeF& pageSizePoints)
    : m_pageSize(pageSizePoints), m_title(title), m_creator(creator)
{
    // With this entry in place, an object's number is its index in m_offsets.
    m_offsets.push_back(0); // object 0 heads the free list
    m_out.reserve(1 << 20);
    m_out += "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    // These four are reserved now because pages name their parent and resources long before finish
    // can write them.
    m_catalog = reserveObject();
    m_pageTree = reserveObject();
    m_resources = reserveObject();
    m_info = reserveObject();
}

PdfDocument::~PdfDocument() = default;

// The -1 stands until beginObject records the real offset, so every number reserved must be
// written before finish prints the table.
int PdfDocument::reserveObject()
{
    m_offsets.push_back(-1);
    return int(m_offsets.size() - 1);
}

// Records the current end of the buffer as the object's offset, so nothing else may be appended in
// between and one object must be ended before the next begins.
void PdfDocument::beginObject(int object)
{
    m_offsets[object] = m_out.size();
    appendInt(m_out, object);
    m_out += " 0 obj\n";
}

// extraKeys goes straight into the dictionary and so brings its own leading space. /Length counts
// the stored body, after compression, without the line break before endstream.
void PdfDocument::writeStream(int object, const QByteArray& data, const QByteArray& extraKeys)
{
    const QByteArray packed = deflated(data);
    const bool compressed = !packed.isEmpty() || data.isEmpty();
    const QByteArray& body = compressed ? packed : data;
    beginObject(object);
    m_out += "<< /Length ";
    appendInt(m_out, body.size());
    if (compressed)
        m_out += " /Filter /FlateDecode";
    m_out += extraKeys;
    m_out += " >>\nstream\n";
    m_out += body;
    m_out += "\nendstream\nendobj\n";
}

PdfDocument::Font& PdfDocument::font(const QRawFont& raw)
{
    // Raw fonts compare by their engine, which is cheap; the key below is what tells two engines
    // of one font apart, and is built once per engine.
    for (const auto& [seen, index] : m_fontByEngine) {
        if (seen == raw)
            return m_fonts[index];
    }
    // Another engine of a known font gets the same Font here, and is remembered so that the loop
    // finds it next time.
    Font& found = fontByKey(raw);
    m_fontByEngine.append({raw, found.index});
    return found;
}

PdfDocument::Font& PdfDocument::fontByKey(const QRawFont& raw)
{
    // Size is left out of the key on purpose: advances are kept in ems and the page sets the size,
    // so one entry serves every size.
    const QString key = raw.familyName() + QLatin1Char('/') + raw.styleName() + QLatin1Char('/') +
                        QString::number(raw.weight()) + QLatin1Char('/') + QString::number(int(raw.style()));
    const int known = m_fontByKey.value(key, -1);
    if (known >= 0)
        return m_fonts[known];
    Font font;
    font.raw = raw;
    font.index = int(m_fonts.size());
    // Advances come in pixels of the raw font's size; its tables in design units.
    font.pixelSize = raw.pixelSize() > 0 ? raw.pixelSize() : 1;
    // The fallbacks keep the divisions by these two values away from zero.
    font.unitsPerEm = raw.unitsPerEm() > 0 ? raw.unitsPerEm() : 1000;
    const QByteArray maxp = raw.fontTable("maxp");
    // The glyph count is unsigned: 40000 read as signed would be -25536. Without the table it is
    // 0, and no glyph of the font is tracked.
    const size_t glyphCount = size_t(quint16(readInt16(maxp, 4)));
    font.advances.assign(glyphCount, std::nan(""));
    font.used.assign(glyphCount, false);
    font.chars.assign(glyphCount, 0);
    m_fontByKey.insert(key, font.index);
    m_fonts.push_back(std::move(font));
    return m_fonts.back();
}

void PdfDocument::beginPage()
{
    m_content.clear();
    m_content += "BT\n";
    m_paragraphs.clear();
    // Mark ids count from 0 on each page; writeStructure depends on that.
    m_nextMarkId = 0;
    // A new content stream starts with no font selected, so the first run must set one even if the
    // last page ended with the same.
    m_currentFont = -1;
    m_currentSize = -1;
}

void PdfDocument::beginParagraph()
{
    m_paragraphs.append(QList<int>());
}

// Each call writes one marked sequence belonging to the current paragraph. The glyph, font, place
// and character arrays run in parallel; places are in ems from the text's start, while x and y are
// in points from the page's top left.
void PdfDocument::showText(const QList<QRawFont>& fonts, const GlyphText& text, double size, double x, double y)
{
    if (m_paragraphs.isEmpty())
        beginParagraph();
    const int mark = m_nextMarkId++;
    m_paragraphs.last().append(mark);
    m_content += "/P <</MCID ";
    appendInt(m_content, mark);
    m_content += ">> BDC\n";
    // Closes the mark when the function returns, even for a text without glyphs, so every BDC has
    // its EMC.
    const auto endMark = qScopeGuard([this] { m_content += "EMC\n"; });
    const size_t count = text.glyphs.size();
    size_t first = 0;
    while (first < count) {
        // A text Qt had to draw partly in a fallback font comes out as one run per font.
        size_t end = first + 1;
        while (end < count && text.fonts[end] == text.fonts[first])
            ++end;
        Font& font = this->font(fonts.at(text.fonts[first]));
        if (font.index != m_currentFont || size != m_currentSize) {
            m_currentFont = font.index;
            m_currentSize = size;
            m_content += "/F";
            appendInt(m_content, font.index);
            m_content += ' ';
            appendNumber(m_content, size);
            m_content += " Tf\n";
        }
        m_content += "1 0 0 1 ";
        // At size 9, a run starting 0.5 em into the text stands 4.5 points right of x.
        appendNumber(m_content, x + text.x[first] * size);
        m_content += ' ';
        // PDF measures y upwards from the bottom: on a page 842 points high, y 100 becomes 742.
        appendNumber(m_content, m_pageSize.height() - y);
        m_content += " Tm\n[<";
        for (size_t i = first; i < end; ++i) {
            const quint32 glyph = text.glyphs[i];
            if (i > first) {
                // Kerning: how far this glyph stands from where the previous one's advance leaves
                // the pen, in thousandths of an em (positive moves left).
                const double gap = text.x[i] - text.x[i - 1] - font.advance(text.glyphs[i - 1]);
                // A smaller gap would round to 0.000 in appendNumber. With an advance of 0.55 em
                // and the next glyph at 0.60, the gap of 0.05 is written as -50, which moves
                // right.
                if (std::fabs(gap) >= 5e-7) {
                    m_content += '>';
                    appendNumber(m_content, -gap * 1000);
                    m_content += '<';
                }
            }
            appendHex4(m_content, glyph);
            if (glyph < font.used.size() && !font.used[glyph]) {
                font.used[glyph] = true;
                // Called for its side effect: writeGlyphWidths reads the stored advances directly
                // and would find NaN for a glyph never asked about.
                font.advance(glyph);
            }
            // The first character seen for a glyph is kept, even if the same glyph later stands
            // for another.
            if (glyph < font.chars.size() && text.chars[i] && !font.chars[glyph])
                font.chars[glyph] = text.chars[i];
        }
        m_content += ">] TJ\n";
        first = end;
    }
}

void PdfDocument::endPage()
{
    m_content += "ET\n";
    const int content = reserveObject();
    writeStream(content, m_content);
    const int page = reserveObject();
    beginObject(page);
    m_out += "<< /Type /Page /Parent ";
    appendInt(m_out, m_pageTree);
    m_out += " 0 R /MediaBox [0 0 ";
    appendNumber(m_out, m_pageSize.width());
    m_out += ' ';
    appendNumber(m_out, m_pageSize.height());
    m_out += "] /Resources ";
    appendInt(m_out, m_resources);
    m_out += " 0 R /Contents ";
    appendInt(m_out, content);
    m_out += " 0 R /StructParents ";
    // The size before the append below is this page's index in m_structure, the key under which
    // writeStructure files its marks.
    appendInt(m_out, m_structure.size());
    m_out += " >>\nendobj\n";
    m_pages.append(page);
    m_structure.append({page, m_paragraphs});
}

// Writes a composite font and returns the number of its top object, the one the page resources
// point to. The parts refer to one another, so their numbers are reserved first.
int PdfDocument::writeFont(const Font& font)
{
    const int type0 = reserveObject();
    const int cidFont = reserveObject();
    const int descriptor = reserveObject();
    const int toUnicode = reserveObject();
    // Filled in ascending glyph order, which the grouping in writeGlyphWidths needs.
    QList<quint32> shown;
    for (size_t glyph = 0; glyph < font.used.size(); ++glyph) {
        if (font.used[glyph])
            shown.append(quint32(glyph));
    }

    // The PostScript name the font goes by, with a tag saying it is a subset.
    QString family = font.raw.familyName();
    // A blank would end a PDF name.
    family.remove(QLatin1Char(' '));
    QString style = font.raw.styleName();
    style.remove(QLatin1Char(' '));
    if (!style.isEmpty() && style != QLatin1String("Regular") && style != QLatin1String("Normal") &&
        style != QLatin1String("Book"))
        family += QLatin1Char('-') + style;
    QByteArray tag = "AAAAAA";
    // The index in base 26, with letters for digits: font 0 is AAAAAA, font 1 AAAAAB, font 27
    // AAAABB. Fonts of the same name thus stay distinct.
    for (int i = 5, n = font.index; i >= 0 && n > 0; --i, n /= 26)
        tag[i] = char('A' + n % 26);
    const QByteArray name = tag + '+' + family.toLatin1().replace(' ', "");

    const QByteArray program = trueTypeSubset(font.raw, shown);
    // 0 is never a writable object, so it can mean that no font program is embedded; the
    // descriptor then leaves out /FontFile2.
    int file = 0;
    if (!program.isEmpty()) {
        file = reserveObject();
        // /Length1 is the program's size before compression, unlike the /Length that writeStream
        // adds.
        writeStream(file, program, " /Length1 " + QByteArray::number(program.size()));
    }

    writeFontDescriptor(descriptor, font, name, file);
    writeGlyphWidths(cidFont, font, name, descriptor, shown);
    writeStream(toUnicode, toUnicodeMap(font, shown));

    beginObject(type0);
    m_out += "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [";
    appendInt(m_out, cidFont);
    m_out += " 0 R] /ToUnicode ";
    appendInt(m_out, toUnicode);
    m_out += " 0 R >>\nendobj\n";
    return type0;
}

void PdfDocument::writeFontDescriptor(int object, const Font& font, const QByteArray& name, int file)
{
    // Descriptor measures are in thousandths of an em: in a font of 2048 units per em, 1024
    // becomes 500.
    const double scale = 1000.0 / font.unitsPerEm;
    const QByteArray head = font.raw.fontTable("head");
    const QByteArray hhea = font.raw.fontTable("hhea");
    const QByteArray os2 = font.raw.fontTable("OS/2");
    beginObject(object);
    const bool italic = font.raw.style() != QFont::StyleNormal;
    const qint16 ascent = readInt16(hhea, 4);
    const qint16 descent = readInt16(hhea, 6);
    // The cap height exists only from version 2 of this table. A missing table reads as version 0
    // and so falls back to the ascent.
    const qint16 capHeight = readInt16(os2, 0) >= 2 ? readInt16(os2, 88) : ascent;
    // Flag 32 says nonsymbolic, and italic adds 64, giving 96.
    m_out += "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + (italic ? "96" : "32") + " /FontBBox [";
    // The box's left, bottom, right and top, in the order /FontBBox wants them.
    for (const int at : {36, 38, 40, 42}) {
        m_out += ' ';
        appendNumber(m_out, readInt16(head, at) * scale);
    }
    m_out += " ] /ItalicAngle " + QByteArray(italic ? "-12" : "0") + " /Ascent ";
    appendNumber(m_out, ascent * scale);
    m_out += " /Descent ";
    appendNumber(m_out, descent * scale);
    m_out += " /CapHeight ";
    appendNumber(m_out, capHeight * scale);
    m_out += " /StemV 80";
    if (file) {
        m_out += " /FontFile2 ";
        appendInt(m_out, file);
        m_out += " 0 R";
    }
    m_out += " >>\nendobj\n";
}

void PdfDocument::writeGlyphWidths(int object, const Font& font, const QByteArray& name, int descriptor,
                                   const QList<quint32>& shown)
{
    beginObject(object);
    m_out += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
             " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
    appendInt(m_out, descriptor);
    // The codes on the pages are glyph numbers used unchanged, so the embedded subset has to keep
    // the font's own numbering.
    m_out += " 0 R /CIDToGIDMap /Identity /W [";
    // Runs of consecutive glyphs share one entry: the first glyph, then their widths.
    for (qsizetype i = 0; i < shown.size();) {
        m_out += '\n';
        appendInt(m_out, shown[i]);
        m_out += " [";
        qsizetype j = i;
        // Glyphs 3, 4, 5 and 9 give two entries: 3 with three widths and 9 with one.
        do {
            m_out += ' ';
            appendNumber(m_out, font.advances[shown[j]] * 1000);
            ++j;
        } while (j < shown.size() && shown[j] == shown[j - 1] + 1);
        m_out += " ]";
        i = j;
    }
    m_out += " ] >>\nendobj\n";
}

// Builds the map from glyph numbers back to text, which viewers use to copy and search. Glyphs
// with no known character are left out.
QByteArray PdfDocument::toUnicodeMap(const Font& font, const QList<quint32>& shown)
{
    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    QList<quint32> mapped;
    for (const quint32 glyph : std::as_const(shown)) {
        if (font.chars[glyph])
            mapped.append(glyph);
    }
    // A cmap section holds at most 100 entries.
    for (qsizetype i = 0; i < mapped.size(); i += 100) {
        // 250 mapped glyphs make sections of 100, 100 and 50.
        const qsizetype end = std::min(mapped.size(), i + 100);
        appendInt(cmap, end - i);
        cmap += " beginbfchar\n";
        for (qsizetype j = i; j < end; ++j) {
            cmap += '<';
            appendHex4(cmap, mapped[j]);
            cmap += "> <";
            const char32_t c = font.chars[mapped[j]];
            // Targets are UTF-16, so larger characters need a surrogate pair: U+1F600 leaves
            // 0xF600 after the subtraction and gives D83D DE00.
            if (c > 0xffff) {
                appendHex4(cmap, 0xd800 + ((c - 0x10000) >> 10));
                appendHex4(cmap, 0xdc00 + ((c - 0x10000) & 0x3ff));
            } else {
                appendHex4(cmap, c);
            }
            cmap += ">\n";
        }
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    return cmap;
}

// One Document element holding every page's paragraphs in order; the parent tree maps each
// page's marked-content ids back to their paragraphs, as a reader needs to go from text to tag.
void PdfDocument::writeStructure(int root)
{
    // Reserved first because each paragraph names it as parent, but written after them, once the
    // list of its children is complete.
    const int document = reserveObject();
    QByteArray kids;
    QByteArray parentTree;
    for (qsizetype page = 0; page < m_structure.size(); ++page) {
        const StructuredPage& structured = m_structure[page];
        QByteArray parents;
        for (const QList<int>& paragraph : structured.paragraphs) {
            const int element = reserveObject();
            beginObject(element);
            m_out += "<< /Type /StructElem /S /P /P ";
            appendInt(m_out, document);
            m_out += " 0 R /Pg ";
            appendInt(m_out, structured.object);
            m_out += " 0 R /K [";
            for (const int mark : paragraph) {
                appendInt(m_out, mark);
                m_out += ' ';
                // One entry per mark, not per paragraph, since a reader looks up the mark id as an
                // index: marks 0 and 1 in one paragraph and 2 in the next give that first element
                // twice, then the second.
                parents += QByteArray::number(element) + " 0 R ";
            }
            m_out += "] >>\nendobj\n";
            kids += QByteArray::number(element) + " 0 R ";
        }
        parentTree += QByteArray::number(page) + " [" + parents + "] ";
    }
    beginObject(document);
    m_out += "<< /Type /StructElem /S /Document /P ";
    appendInt(m_out, root);
    m_out += " 0 R /K [" + kids + "] >>\nendobj\n";
    beginObject(root);
    m_out += "<< /Type /StructTreeRoot /K ";
    appendInt(m_out, document);
    m_out += " 0 R /ParentTree << /Nums [" + parentTree + "] >> /ParentTreeNextKey ";
    appendInt(m_out, m_structure.size());
    m_out += " >>\nendobj\n";
}

QByteArray PdfDocument::finish()
{
    QByteArray fonts;
    // Fonts wait until now because the subset, widths and character map depend on the glyphs of
    // all pages.
    for (const Font& font : m_fonts) {
        const int object = writeFont(font);
        fonts += " /F" + QByteArray::number(font.index) + ' ' + QByteArray::number(object) + " 0 R";
    }
    beginObject(m_resources);
    m_out += "<< /Font <<" + fonts + " >> /ProcSet [/PDF /Text] >>\nendobj\n";

    beginObject(m_pageTree);
    m_out += "<< /Type /Pages /Kids [";
    for (const int page : std::as_const(m_pages)) {
        appendInt(m_out, page);
        m_out += " 0 R ";
    }
    m_out += "] /Count ";
    appendInt(m_out, m_pages.size());
    m_out += " >>\nendobj\n";

    const int structureRoot = reserveObject();
    writeStructure(structureRoot);

    beginObject(m_catalog);
    m_out += "<< /Type /Catalog /Pages ";
    appendInt(m_out, m_pageTree);
    m_out += " 0 R /MarkInfo << /Marked true >> /StructTreeRoot ";
    appendInt(m_out, structureRoot);
    // A screen reader picks its voice by the language, and a viewer shows the title, not the file
    // name, on its window.
    m_out += " 0 R /Lang (pt-BR) /ViewerPreferences << /DisplayDocTitle true >> >>\nendobj\n";

    beginObject(m_info);
    m_out += "<< /Title " + textString(m_title) + " /Creator " + textString(m_creator) + " /Producer " +
             textString(m_creator) + " /CreationDate (D:" +
             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + "Z) >>\nendobj\n";

    // Taken before the table is written, since startxref must give the offset of its first byte.
    const qint64 xref = m_out.size();
    m_out += "xref\n0 ";
    appendInt(m_out, qint64(m_offsets.size()));
    m_out += "\n0000000000 65535 f \n";
    for (size_t object = 1; object < m_offsets.size(); ++object) {
        // Each entry must be exactly 20 bytes, which is why the offset is padded to ten digits and
        // a space precedes the line break.
        m_out += QByteArray::number(m_offsets[object]).rightJustified(10, '0');
        m_out += " 00000 n \n";
    }
    m_out += "trailer\n<< /Size ";
    appendInt(m_out, qint64(m_offsets.size()));
    m_out += " /Root ";
    appendInt(m_out, m_catalog);
    m_out += " 0 R /Info ";
    appendInt(m_out, m_info);
    m_out += " 0 R >>\nstartxref\n";
    appendInt(m_out, xref);
    m_out += "\n%%EOF\n";
    // The buffer is moved out, so the document is spent after this call.
    return std::move(m_out);
}
