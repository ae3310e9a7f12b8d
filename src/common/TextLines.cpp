#include "TextLines.h"

#include "AnsiText.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

QVector<QByteArrayView> textLineViews(const QByteArray& bytes)
{
    const char* data = bytes.constData();
    const char* eof = static_cast<const char*>(std::memchr(data, '\x1a', size_t(bytes.size())));
    const char* end = eof ? eof : data + bytes.size();

    QVector<QByteArrayView> lines;
    const char* start = data;
    while (start < end) {
        const char* lf = static_cast<const char*>(std::memchr(start, '\n', size_t(end - start)));
        if (!lf)
            break;
        // The CR of a CR LF is left out here; any other CR is dropped by withoutStrayCr.
        const char* lineEnd = lf > start && lf[-1] == '\r' ? lf - 1 : lf;
        lines.append(QByteArrayView(start, lineEnd - start));
        start = lf + 1;
    }
    // The last line has no line end only when something follows the last LF; a CR alone after it
    // is dropped like any stray CR but still makes a (empty) line.
    if (start < end)
        lines.append(QByteArrayView(start, end - start));
    return lines;
}

QByteArrayView withoutStrayCr(QByteArrayView line, QByteArray& scratch)
{
    if (!std::memchr(line.data(), '\r', size_t(line.size())))
        return line;
    scratch.clear();
    for (const char c : line) {
        if (c != '\r')
            scratch.append(c);
    }
    return scratch;
}

namespace {

struct LineEnds
{
    qsizetype lfs = 0;
    bool strayCr = false;
};

// The LFs of the bytes, and whether a CR stands anywhere but right before an LF. Sixteen bytes at
// a time where the processor allows: a search per line costs more than the line itself.
LineEnds lineEnds(const char* p, qsizetype size)
{
    LineEnds ends;
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i zero = _mm_setzero_si128();
    // Per-byte counts of LFs, summed into 64 bits before a byte can overflow; the stray CRs are
    // only or-ed together. Each block also looks at the byte after it, to tell a CR LF from a
    // stray CR.
    __m128i counts = zero;
    __m128i sums = zero;
    __m128i stray = zero;
    int blocks = 0;
    for (; i + 17 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
        counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(block, lf));
        stray = _mm_or_si128(stray, _mm_andnot_si128(_mm_cmpeq_epi8(next, lf), _mm_cmpeq_epi8(block, cr)));
        if (++blocks == 255) {
            sums = _mm_add_epi64(sums, _mm_sad_epu8(counts, zero));
            counts = zero;
            blocks = 0;
        }
    }
    sums = _mm_add_epi64(sums, _mm_sad_epu8(counts, zero));
    ends.lfs = _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    ends.strayCr = _mm_movemask_epi8(stray) != 0;
#endif
    for (; i < size; ++i) {
        if (p[i] == '\n')
            ++ends.lfs;
        else if (p[i] == '\r' && (i + 1 >= size || p[i + 1] != '\n'))
            ends.strayCr = true;
    }
    return ends;
}

} // namespace

TextLineReader::TextLineReader(QByteArrayView bytes) : m_pos(bytes.data()), m_end(bytes.data() + bytes.size())
{
    const void* eof = bytes.isEmpty() ? nullptr : std::memchr(m_pos, '\x1a', size_t(bytes.size()));
    if (eof)
        m_end = static_cast<const char*>(eof);
    const qsizetype size = m_end - m_pos;
    const LineEnds ends = lineEnds(m_pos, size);
    m_strayCr = ends.strayCr;
    m_count = size > 0 && m_end[-1] != '\n' ? ends.lfs + 1 : ends.lfs;
}

bool TextLineReader::next(QByteArrayView& line)
{
    if (m_pos >= m_end)
        return false;
    const char* lf = static_cast<const char*>(std::memchr(m_pos, '\n', size_t(m_end - m_pos)));
    QByteArrayView raw;
    if (lf) {
        // As in textLineViews: the CR of a CR LF is not part of the line, any other is dropped.
        raw = QByteArrayView(m_pos, (lf > m_pos && lf[-1] == '\r' ? lf - 1 : lf) - m_pos);
        m_pos = lf + 1;
    } else {
        raw = QByteArrayView(m_pos, m_end - m_pos);
        m_pos = m_end;
    }
    line = m_strayCr ? withoutStrayCr(raw, m_scratch) : raw;
    return true;
}

QByteArrayView TextLinePieces::beforeEnd(QByteArrayView piece)
{
    if (m_ended || piece.isEmpty())
        return {};
    if (const void* eof = std::memchr(piece.data(), '\x1a', size_t(piece.size()))) {
        m_ended = true;
        return piece.first(static_cast<const char*>(eof) - piece.data());
    }
    return piece;
}

void TextLinePieces::count(QByteArrayView piece)
{
    piece = beforeEnd(piece);
    if (piece.isEmpty())
        return;
    m_counted += lineEnds(piece.data(), piece.size()).lfs;
    m_open = piece.back() != '\n';
}

void TextLinePieces::feed(QByteArrayView piece, const LineHandler& onLine)
{
    piece = beforeEnd(piece);
    while (!piece.isEmpty()) {
        const void* found = std::memchr(piece.data(), '\n', size_t(piece.size()));
        if (!found) {
            m_pending.append(piece);
            m_open = true;
            return;
        }
        const qsizetype lf = static_cast<const char*>(found) - piece.data();
        QByteArrayView raw = piece.first(lf);
        if (!m_pending.isEmpty()) {
            m_pending.append(raw);
            raw = m_pending;
        }
        // As in textLineViews: the CR of a CR LF is not part of the line, any other is dropped.
        if (raw.endsWith('\r'))
            raw.chop(1);
        onLine(withoutStrayCr(raw, m_scratch));
        ++m_counted;
        m_pending.clear();
        m_open = false;
        piece = piece.sliced(lf + 1);
    }
}

void TextLinePieces::finish(const LineHandler& onLine)
{
    if (!m_open)
        return;
    if (onLine)
        onLine(withoutStrayCr(m_pending, m_scratch));
    ++m_counted;
    m_pending.clear();
    m_open = false;
}

QStringList splitTextLines(const QByteArray& bytes)
{
    const QVector<QByteArrayView> views = textLineViews(bytes);
    QStringList lines;
    lines.reserve(views.size());
    QByteArray scratch;
    for (const QByteArrayView line : views)
        lines.append(fromAnsi(withoutStrayCr(line, scratch)));
    return lines;
}

QByteArray textLine(const QString& line)
{
    return toAnsi(line) + "\r\n";
}

QByteArray joinTextLines(const QStringList& lines)
{
    QByteArray out;
    for (const QString& line : lines) {
        appendAnsi(out, line);
        out += "\r\n";
    }
    return out;
}

QVector<QByteArrayView> listLineViews(const QByteArray& bytes)
{
    QVector<QByteArrayView> lines;
    const char* p = bytes.constData();
    const char* const end = p + bytes.size();
    const char* start = p;
    for (; p < end; ++p) {
        if (*p != '\r' && *p != '\n')
            continue;
        lines.append(QByteArrayView(start, p - start));
        if (*p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        start = p + 1;
    }
    if (start < end)
        lines.append(QByteArrayView(start, end - start));
    return lines;
}

ListLineReader::ListLineReader(QByteArrayView bytes) : m_pos(bytes.data()), m_end(bytes.data() + bytes.size()) {}

qsizetype ListLineReader::count() const
{
    ListLineReader copy = *this;
    qsizetype lines = 0;
    QByteArrayView line;
    while (copy.next(line))
        ++lines;
    return lines;
}

namespace {

// The first CR or LF from `p` on, or `end`: sixteen bytes at a time where the processor allows.
const char* lineBreakFrom(const char* p, const char* end)
{
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    for (; end - p >= 16; p += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned mask =
            unsigned(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf))));
        if (mask != 0)
            return p + std::countr_zero(mask);
    }
#endif
    for (; p < end; ++p) {
        if (*p == '\r' || *p == '\n')
            return p;
    }
    return end;
}

} // namespace

bool ListLineReader::next(QByteArrayView& line)
{
    if (m_pos >= m_end)
        return false;
    // A line ends at a CR, an LF or a CR LF, whichever comes first.
    const char* lineEnd = lineBreakFrom(m_pos, m_end);
    line = QByteArrayView(m_pos, lineEnd - m_pos);
    if (lineEnd == m_end)
        m_pos = m_end;
    else if (*lineEnd == '\r' && lineEnd + 1 < m_end && lineEnd[1] == '\n')
        m_pos = lineEnd + 2;
    else
        m_pos = lineEnd + 1;
    return true;
}

QStringList splitListLines(const QByteArray& bytes)
{
    const QVector<QByteArrayView> views = listLineViews(bytes);
    QStringList lines;
    lines.reserve(views.size());
    for (const QByteArrayView line : views)
        lines.append(fromAnsi(line));
    return lines;
}
