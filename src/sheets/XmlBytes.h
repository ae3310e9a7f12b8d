#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <cstring>

// UTF-8 XML written straight into one growing buffer, for the parts of a sheet that hold a line per
// product. QXmlStreamWriter costs a QString and a device write per attribute; on a 100,000-product
// sheet that was most of the export's time. The text escaping is QXmlStreamWriter's own, so the
// bytes are the same as its.
class XmlBytes
{
public:
    explicit XmlBytes(qsizetype expectedSize);

    void raw(QByteArrayView bytes)
    {
        char* at = room(bytes.size());
        std::memcpy(at, bytes.data(), size_t(bytes.size()));
        m_used += bytes.size();
    }
    template <qsizetype N> void raw(const char (&literal)[N]) { raw(QByteArrayView(literal, N - 1)); }
    void integer(qint64 value);
    // Element text as QXmlStreamWriter::writeCharacters writes it: < > & and " escaped, characters
    // XML cannot carry left out.
    void text(QStringView text) { escaped(text, true); }
    // Text as libxlsxwriter writes it: only < > and & escaped, every character kept.
    void libraryText(QStringView text) { escaped(text, false); }

    QByteArray take();

private:
    char* room(qsizetype bytes)
    {
        if (m_used + bytes > m_bytes.size())
            grow(bytes);
        return m_bytes.data() + m_used;
    }
    void grow(qsizetype bytes);
    void escaped(QStringView text, bool asQt);

    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// Whether a cell's text goes into the XML as it is: no control character but tab and line feed,
// no surrogate without its pair, neither U+FFFE nor U+FFFF. Any other text takes the slow way:
// the characters left out (xmlSafe), or the xlsx library's own spelling of them.
bool xmlCarries(QStringView text);
// The text without the characters xmlCarries refuses, left out rather than making the whole file
// unreadable.
QString xmlSafe(QStringView text);

// A double in the text of QString::number(value, 'g', QLocale::FloatingPointShortest).
void appendShortest(XmlBytes& out, double value);
// A double as the Brazilian locale shows it with `decimals` places (QLocale::toString(value, 'f',
// decimals)), or with as many as it takes to read back the same value when `decimals` is
// QLocale::FloatingPointShortest: "." between thousands, "," before the decimals.
void appendBrazilian(XmlBytes& out, double value, int decimals);
