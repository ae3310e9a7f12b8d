/*
 * Builds a smaller TrueType file holding the outlines of the requested glyphs and of the parts
 * they are composed from. It copies the needed tables, follows composite glyphs until nothing is
 * pending, rewrites glyf and loca, then writes the table directory, the padded tables and the file
 * checksum. Glyph numbers stay as they were, so hmtx, cmap and composite references still fit.
 */
#include "TrueTypeSubset.h"

#include <QRawFont>
#include <QtEndian>

#include <algorithm>
#include <map>
#include <vector>

namespace {

quint16 read16(const QByteArray& data, qsizetype at)
{
    // Reading past the end gives 0, so a short table yields zeros instead of an overrun.
    return at + 2 <= data.size() ? qFromBigEndian<quint16>(data.constData() + at) : 0;
}

quint32 read32(const QByteArray& data, qsizetype at)
{
    return at + 4 <= data.size() ? qFromBigEndian<quint32>(data.constData() + at) : 0;
}

void put16(QByteArray& data, quint16 value)
{
    char bytes[2];
    qToBigEndian(value, bytes);
    data.append(bytes, 2);
}

void put32(QByteArray& data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

quint32 checksum(const QByteArray& data)
{
    quint32 sum = 0;
    for (qsizetype at = 0; at < data.size(); at += 4) {
        quint32 word = 0;
        // Bytes missing from the last word count as zero, so an unpadded table sums to the same
        // value as its padded copy in the file.
        for (int b = 0; b < 4; ++b)
            word = word << 8 | (at + b < data.size() ? quint8(data[at + b]) : 0);
        sum += word;
    }
    return sum;
}

// Composite glyphs name their parts; those must travel with them.
void addComponents(const QByteArray& glyph, std::vector<quint32>& pending)
{
    // A negative contour count marks a composite; an empty glyph reads as 0 and stops here too.
    if (qint16(read16(glyph, 0)) >= 0)
        return;
    constexpr quint16 argsAreWords = 0x1, haveScale = 0x8, moreComponents = 0x20, haveXYScale = 0x40,
                      haveTwoByTwo = 0x80;
    qsizetype at = 10;
    quint16 flags = 0;
    do {
        if (at + 4 > glyph.size())
            return;
        flags = read16(glyph, at);
        pending.push_back(read16(glyph, at + 2));
        // Flags and glyph index take 4 bytes, the two arguments 4 more as words or 2 as bytes; a
        // scale of 2, 4 or 8 bytes may follow.
        at += 4 + ((flags & argsAreWords) ? 4 : 2);
        if (flags & haveScale)
            at += 2;
        else if (flags & haveXYScale)
            at += 4;
        else if (flags & haveTwoByTwo)
            at += 8;
    } while (flags & moreComponents);
}

} // namespace

QByteArray trueTypeSubset(const QRawFont& font, const QList<quint32>& glyphs)
{
    std::map<QByteArray, QByteArray> tables;
    for (const char* tag :
         {"head", "hhea", "maxp", "hmtx", "loca", "glyf", "cvt ", "fpgm", "prep", "cmap", "name", "OS/2"}) {
        const QByteArray table = font.fontTable(tag);
        if (!table.isEmpty())
            tables[QByteArray(tag)] = table;
    }
    // A font without these tables, such as one with CFF outlines, gives an empty result that the
    // caller has to expect.
    for (const char* required : {"head", "hhea", "maxp", "hmtx", "loca", "glyf"}) {
        if (!tables.count(QByteArray(required)))
            return QByteArray();
    }
    QByteArray& head = tables["head"];
    const QByteArray& loca = tables["loca"];
    const QByteArray& glyf = tables["glyf"];
    const quint32 glyphCount = read16(tables["maxp"], 4);
    const bool longOffsets = read16(head, 50) == 1;
    auto offset = [&](quint32 glyph) {
        // The short form stores half the offset, so an entry of 50 means byte 100.
        return longOffsets ? qsizetype(read32(loca, glyph * 4)) : qsizetype(read16(loca, glyph * 2)) * 2;
    };
    auto outline = [&](quint32 glyph) {
        const qsizetype from = offset(glyph), to = offset(glyph + 1);
        // A glyph ends where the next begins; a range that is reversed or runs past glyf counts as
        // empty.
        return glyph < glyphCount && from <= to && to <= glyf.size() ? glyf.mid(from, to - from) : QByteArray();
    };

    std::vector<bool> kept(glyphCount, false);
    std::vector<quint32> pending(glyphs.begin(), glyphs.end());
    pending.push_back(0); // .notdef, drawn for anything missing
    while (!pending.empty()) {
        const quint32 glyph = pending.back();
        pending.pop_back();
        // Skipping glyphs already kept also ends the loop when composites refer to each other.
        if (glyph >= glyphCount || kept[glyph])
            continue;
        kept[glyph] = true;
        addComponents(outline(glyph), pending);
    }

    QByteArray newGlyf;
    QByteArray newLoca;
    for (quint32 glyph = 0; glyph < glyphCount; ++glyph) {
        // Every glyph gets an offset, kept or not; a dropped one has the same offset as its
        // successor, which means no outline.
        put32(newLoca, quint32(newGlyf.size()));
        if (kept[glyph]) {
            newGlyf += outline(glyph);
            while (newGlyf.size() % 4)
                newGlyf.append('\0');
        }
    }
    put32(newLoca, quint32(newGlyf.size()));
    // The outline lambda reads through references to these two entries, so they are replaced after
    // its last call.
    tables["glyf"] = newGlyf;
    tables["loca"] = newLoca;
    head.detach();
    qToBigEndian<quint16>(1, head.data() + 50); // long loca offsets
    // Both head fields must be set before the directory is written, since it stores head's
    // checksum.
    qToBigEndian<quint32>(0, head.data() + 8);  // checksum adjustment, set below

    const quint16 count = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    // Finds the largest power of two within the count for the directory's search fields: 12 tables
    // give power 8 and log2 3, written as 128, 3 and 64.
    while (power * 2 <= count) {
        power *= 2;
        ++log2;
    }
    QByteArray file;
    put32(file, 0x00010000);
    put16(file, count);
    put16(file, power * 16);
    put16(file, log2);
    put16(file, count * 16 - power * 16);
    // Table data starts after the 12-byte header and 16 bytes per entry, at 204 for 12 tables.
    quint32 at = 12 + 16 * count;
    qsizetype headAt = 0;
    for (const auto& [tag, table] : tables) { // std::map keeps the tags sorted, as the directory must be
        file.append(tag);
        put32(file, checksum(table));
        put32(file, at);
        put32(file, quint32(table.size()));
        if (tag == "head")
            headAt = at;
        // Rounds up to a multiple of 4, so 5 becomes 8; the loop below must pad alike and keep
        // this order, or the offsets point wrong.
        at += (table.size() + 3) & ~3;
    }
    for (const auto& [tag, table] : tables) {
        file += table;
        while (file.size() % 4)
            file.append('\0');
    }
    // The sum is taken while the adjustment field is still zero; storing the difference makes the
    // whole file add up to the constant.
    qToBigEndian<quint32>(0xB1B0AFBA - checksum(file), file.data() + headAt + 8);
    return file;
}
