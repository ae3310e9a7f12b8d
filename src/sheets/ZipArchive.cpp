/*
 * Reads a zip archive held in memory and builds a new one. On the reading side, open() finds the
 * end record, walks the central directory and fills a map of entries; read() then looks a part up,
 * locates its data through the local header and has inflateEntry unpack and verify it. The
 * unpacked bytes of all successful reads since open() count against one budget, and a failure
 * leaves its message in m_error. On the writing side, each entry goes into m_out at once while its
 * directory record waits in m_directory until finish() joins them.
 */
#include "sheets/ZipArchive.h"

#include "sheets/SheetLimits.h"

#include <QDateTime>

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr quint32 kLocalHeader = 0x04034b50;
constexpr quint32 kCentralHeader = 0x02014b50;
constexpr quint32 kEndOfDirectory = 0x06054b50;
constexpr qint64 kEndOfDirectorySize = 22;
constexpr quint16 kStored = 0;
constexpr quint16 kDeflated = 8;

// Zip numbers are little-endian: the bytes 50 4b give 0x4b50. Going through unsigned char matters,
// since a signed char of 0xff would spread its sign over the upper bits. Callers check that the
// bytes exist.
quint16 le16(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return quint16(u[0] | (u[1] << 8));
}

quint32 le32(const char* p)
{
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    // Each byte is widened before the shift, so the top one is not shifted into the sign bit of an
    // int.
    return quint32(u[0]) | (quint32(u[1]) << 8) | (quint32(u[2]) << 16) | (quint32(u[3]) << 24);
}

void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    put16(out, quint16(v & 0xffff));
    put16(out, quint16(v >> 16));
}

// The key for both storing and looking up, so "/xl/Workbook.xml" finds "xl/workbook.xml".
QString normalised(const QString& name)
{
    QString n = name;
    while (n.startsWith(QLatin1Char('/')))
        n.remove(0, 1);
    return n.toLower();
}

QString damaged()
{
    return QStringLiteral("o arquivo compactado da planilha está danificado");
}

QString tooLarge()
{
    // The figure is spelled out in the message, so it has to follow any change to
    // SheetLimits::kMaxInflatedBytes.
    return QStringLiteral("a planilha descompactada passa de 256 MB");
}

} // namespace

// Returns false so that open() can leave in one statement; the functions that return an optional
// ignore it and return nullopt themselves.
bool ZipReader::fail(const QString& error)
{
    m_error = error;
    return false;
}

bool ZipReader::open(const QByteArray& bytes)
{
    // The archive is kept because the entries hold only offsets into it. Everything from an
    // earlier archive is reset, the inflated total included.
    m_bytes = bytes;
    m_entries.clear();
    m_names.clear();
    m_inflated = 0;
    const qint64 size = m_bytes.size();
    const char* const data = m_bytes.constData();
    // The size test comes first: it makes the four-byte read valid and keeps the starting point of
    // the search below from going negative.
    if (size < kEndOfDirectorySize || le32(data) != kLocalHeader)
        return fail(QStringLiteral("o arquivo não é uma planilha"));

    // The end record sits in the last 22 bytes plus a comment of up to 65,535.
    qint64 end = -1;
    const qint64 lowest = std::max<qint64>(0, size - kEndOfDirectorySize - 0xffff);
    // Going backwards finds the last signature in the file. Starting 22 bytes before the end
    // leaves a whole record after every position tried, so the fields read below lie inside the
    // file. A file of 100 bytes is searched from 78 down to 0.
    for (qint64 at = size - kEndOfDirectorySize; at >= lowest; --at) {
        if (le32(data + at) == kEndOfDirectory) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return fail(damaged());
    const quint32 declaredEntries = le16(data + end + 10);
    const qint64 directorySize = le32(data + end + 12);
    const qint64 directoryOffset = le32(data + end + 16);
    if (declaredEntries > quint32(SheetLimits::kMaxZipEntries))
        return fail(QStringLiteral("o arquivo compactado tem mais de 10.000 partes"));
    // Both values come from 32-bit fields but are added as qint64, so the sum cannot wrap round
    // and pass the test. After it, the whole directory is known to lie before the end record.
    if (directoryOffset + directorySize > end)
        return fail(damaged());

    qint64 at = directoryOffset;
    const qint64 directoryEnd = directoryOffset + directorySize;
    int count = 0;
    qint64 declaredTotal = 0;
    // 46 is the fixed part of a directory record. The walk goes by signatures and not by the
    // declared count, so the limit on entries is applied again to the records really met.
    while (at + 46 <= directoryEnd && le32(data + at) == kCentralHeader) {
        if (++count > SheetLimits::kMaxZipEntries)
            return fail(QStringLiteral("o arquivo compactado tem mais de 10.000 partes"));
        const char* h = data + at;
        const qint64 nameLength = le16(h + 28);
        const qint64 extraLength = le16(h + 30);
        const qint64 commentLength = le16(h + 32);
        // The three variable lengths are checked before the name is read, and they also give the
        // step to the next record.
        if (at + 46 + nameLength + extraLength + commentLength > directoryEnd)
            return fail(damaged());
        Entry entry;
        entry.flags = le16(h + 8);
        entry.method = le16(h + 10);
        entry.crc = le32(h + 16);
        entry.compressedSize = le32(h + 20);
        entry.size = le32(h + 24);
        entry.localHeaderOffset = le32(h + 42);
        // The flag says the name is UTF-8; older writers used the DOS code page, ASCII in practice.
        entry.name = QString::fromUtf8(h + 46, nameLength);
        declaredTotal += entry.size;
        m_names.append(entry.name);
        // If two names give the same key, the later entry replaces the earlier one, while m_names
        // lists both.
        m_entries.insert(normalised(entry.name), entry);
        at += 46 + nameLength + extraLength + commentLength;
    }
    // An archive that declares no entries and has none is accepted; one that declares some but
    // yields none is not.
    if (count == 0 && declaredEntries != 0)
        return fail(damaged());
    // Declared sizes only ever refuse early; what is inflated is counted again as it comes.
    if (declaredTotal > SheetLimits::kMaxInflatedBytes)
        return fail(tooLarge());
    return true;
}

bool ZipReader::contains(const QString& name) const
{
    return m_entries.contains(normalised(name));
}

// An empty part comes back as an empty array, so only nullopt means failure. Reading the same part
// again unpacks it again and counts against the budget again.
std::optional<QByteArray> ZipReader::read(const QString& name)
{
    const auto found = m_entries.constFind(normalised(name));
    if (found == m_entries.constEnd()) {
        fail(QStringLiteral("a planilha está incompleta: falta a parte %1").arg(name));
        return std::nullopt;
    }
    const Entry& entry = *found;
    const qint64 size = m_bytes.size();
    const char* const data = m_bytes.constData();
    const qint64 header = entry.localHeaderOffset;
    if (header + 30 > size || le32(data + header) != kLocalHeader) {
        fail(damaged());
        return std::nullopt;
    }
    // The name and extra lengths are taken from the local header, since its extra field may differ
    // from the directory's. With the header at 0, a name of 10 bytes and no extra field, the data
    // starts at 40.
    const qint64 start = header + 30 + le16(data + header + 26) + le16(data + header + 28);
    // Bit 0 marks an encrypted entry, whose bytes would not inflate.
    if (entry.flags & 0x1) {
        fail(QStringLiteral("a planilha está protegida por senha"));
        return std::nullopt;
    }
    // Zip64 entries mark their sizes 0xFFFFFFFF; no spreadsheet this small needs them.
    if (entry.compressedSize == 0xffffffff || entry.size == 0xffffffff || start + entry.compressedSize > size) {
        fail(damaged());
        return std::nullopt;
    }
    return inflateEntry(entry, data + start, entry.compressedSize);
}

namespace {

// Inflates a raw deflate stream into `out` (nullptr: only counts), giving up once more than
// `limit` bytes come out. The inflated size, -1 for a broken stream, or limit + 1 when over it.
qint64 inflateRaw(const char* data, qint64 size, char* out, qint64 limit)
{
    z_stream stream{};
    // Negative window bits tell zlib to expect bare deflate data, without its own header and
    // checksum, which is how zip stores it.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return -1;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream.avail_in = uInt(size);
    char scratch[64 * 1024];
    qint64 produced = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        // When only counting, each round overwrites the same scratch buffer, so the count may pass
        // the limit by part of a buffer; the return below turns that into limit + 1. When writing,
        // the space offered never exceeds what is left of the output.
        const qint64 room = out ? limit - produced : qint64(sizeof scratch);
        if (out && room == 0) {
            // The output is full: the stream must end here, without one byte more.
            char probe = 0;
            // One spare byte lets zlib reach the end of the stream. If it gets filled, the stream
            // holds more than the caller made room for.
            stream.next_out = reinterpret_cast<Bytef*>(&probe);
            stream.avail_out = 1;
            status = inflate(&stream, Z_NO_FLUSH);
            if (stream.avail_out == 0)
                produced = limit + 1;
            break;
        }
        stream.next_out = reinterpret_cast<Bytef*>(out ? out + produced : scratch);
        stream.avail_out = uInt(std::min<qint64>(room, 1 << 30));
        const uInt before = stream.avail_out;
        status = inflate(&stream, Z_NO_FLUSH);
        produced += before - stream.avail_out;
        if (produced > limit)
            break;
        // Input that stops early also brings Z_BUF_ERROR, but with output space left; then the
        // loop ends and the result is -1.
        if (status == Z_BUF_ERROR && stream.avail_out == 0)
            status = Z_OK; // room was short, not input
    }
    inflateEnd(&stream);
    if (produced > limit)
        return limit + 1;
    return status == Z_STREAM_END ? produced : -1;
}

} // namespace

// Deflated entries are inflated twice: once only counting, through a small buffer, then into
// memory of the exact size. A bomb is refused without its output ever being held, and a real part
// costs its own size once instead of a doubling buffer's.
std::optional<QByteArray> ZipReader::inflateEntry(const Entry& entry, const char* data, qint64 compressedSize)
{
    // Never negative, because a part is added to m_inflated only after it has fitted into the
    // budget.
    const qint64 budget = SheetLimits::kMaxInflatedBytes - m_inflated;
    QByteArray out;
    if (entry.method == kStored) {
        if (compressedSize > budget) {
            fail(tooLarge());
            return std::nullopt;
        }
        out = QByteArray(data, compressedSize);
    } else if (entry.method == kDeflated) {
        const qint64 size = inflateRaw(data, compressedSize, nullptr, budget);
        // With 100 bytes left, a stream of 150 comes back as 101 and is refused here, before any
        // memory is taken for it.
        if (size > budget) {
            fail(tooLarge());
            return std::nullopt;
        }
        // Parts up to the floor are exempt, however well they compress. The division drops the
        // remainder, and the lower bound of 1 keeps it from dividing by zero.
        if (size > SheetLimits::kRatioFloorBytes &&
            size / std::max<qint64>(compressedSize, 1) > SheetLimits::kMaxCompressionRatio) {
            fail(QStringLiteral("o arquivo compactado da planilha se expande mais de 1.000 vezes, como um ataque"));
            return std::nullopt;
        }
        if (size >= 0) {
            out.resize(size);
            // The counted size is now the limit, so the second pass must fill the array exactly
            // and end there.
            if (inflateRaw(data, compressedSize, out.data(), size) != size) {
                fail(damaged());
                return std::nullopt;
            }
        } else {
            fail(damaged());
            return std::nullopt;
        }
    } else {
        fail(QStringLiteral("o arquivo compactado usa um método de compressão desconhecido"));
        return std::nullopt;
    }
    // The checksum covers the unpacked bytes and is compared with the one in the central
    // directory.
    if (crc32(0, reinterpret_cast<const Bytef*>(out.constData()), uInt(out.size())) != entry.crc) {
        fail(damaged());
        return std::nullopt;
    }
    // Added last, so a part that fails a check uses up none of the budget.
    m_inflated += out.size();
    return out;
}

void ZipWriter::addStored(const QString& name, const QByteArray& data)
{
    // A stored entry holds its bytes unchanged, so data.size() serves as both the packed and the
    // unpacked size.
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    addEntry(name, data, kStored, crc, data.size());
}

// The entry is added only after compression has succeeded, so on false the archive is as it was
// before the call.
bool ZipWriter::addDeflated(const QString& name, const QByteArray& data, int level)
{
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateBound needs the initialised stream, as its answer depends on the settings. It gives
    // the worst case, so a single deflate call with Z_FINISH can complete without a loop.
    QByteArray packed(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = uInt(packed.size());
    const int status = deflate(&stream, Z_FINISH);
    // total_out is read while the stream is still alive; only that many bytes of the array were
    // written.
    packed.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        return false;
    // Taken over the original data, since a reader checks the sum after unpacking.
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(data.constData()), uInt(data.size()));
    addEntry(name, packed, kDeflated, crc, data.size());
    return true;
}

void ZipWriter::addEntry(const QString& name, const QByteArray& stored, quint16 method, quint32 crc, qint64 size)
{
    const QByteArray fileName = name.toUtf8();
    // The clock is read for the first entry only, so all entries carry the same time.
    if (m_count == 0) {
        const QDateTime now = QDateTime::currentDateTime();
        // DOS time packs hours, minutes and half seconds: 14:30:45 becomes 14 * 2048 + 30 * 32 +
        // 22 = 29654. Years count from 1980, so an earlier clock is raised to that year to avoid a
        // negative number.
        m_time = quint16((now.time().hour() << 11) | (now.time().minute() << 5) | (now.time().second() / 2));
        m_date =
            quint16(((std::max(now.date().year(), 1980) - 1980) << 9) | (now.date().month() << 5) | now.date().day());
    }
    const quint16 time = m_time;
    const quint16 date = m_date;
    const quint16 utf8Flag = 0x0800;
    // Taken before the header is appended, because the directory record must point at the header's
    // first byte.
    const quint32 offset = quint32(m_out.size());

    put32(m_out, kLocalHeader);
    put16(m_out, 20);
    put16(m_out, utf8Flag);
    put16(m_out, method);
    put16(m_out, time);
    put16(m_out, date);
    put32(m_out, crc);
    // The packed size comes first, then the unpacked one; the directory record below repeats this
    // order.
    put32(m_out, quint32(stored.size()));
    put32(m_out, quint32(size));
    put16(m_out, quint16(fileName.size()));
    // No extra field, so the name and the data follow the 30 fixed bytes directly, where read()
    // computes them to be.
    put16(m_out, 0);
    m_out.append(fileName);
    m_out.append(stored);

    put32(m_directory, kCentralHeader);
    put16(m_directory, 20);
    put16(m_directory, 20);
    put16(m_directory, utf8Flag);
    put16(m_directory, method);
    put16(m_directory, time);
    put16(m_directory, date);
    put32(m_directory, crc);
    put32(m_directory, quint32(stored.size()));
    put32(m_directory, quint32(size));
    put16(m_directory, quint16(fileName.size()));
    put16(m_directory, 0); // extra
    put16(m_directory, 0); // comment
    put16(m_directory, 0); // disk
    put16(m_directory, 0); // internal attributes
    put32(m_directory, 0); // external attributes
    put32(m_directory, offset);
    m_directory.append(fileName);
    ++m_count;
}

// Call it once, after the last entry: it appends to m_out itself and clears nothing, so a second
// call would add a second directory.
QByteArray ZipWriter::finish()
{
    const quint32 directoryOffset = quint32(m_out.size());
    m_out.append(m_directory);
    put32(m_out, kEndOfDirectory);
    put16(m_out, 0);
    put16(m_out, 0);
    // The count is written twice, for this disk and for the whole archive, which are the same in a
    // single file.
    put16(m_out, quint16(m_count));
    put16(m_out, quint16(m_count));
    put32(m_out, quint32(m_directory.size()));
    put32(m_out, directoryOffset);
    // No archive comment, so the end record is the last 22 bytes and the search in open() meets it
    // at the first position.
    put16(m_out, 0);
    return m_out;
}
