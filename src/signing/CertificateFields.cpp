#include "CertificateFields.h"

#include <optional>

namespace {

// One DER element: its tag byte and where its contents lie in the buffer.
struct Element
{
    quint8 tag = 0;
    qsizetype begin = 0;
    qsizetype end = 0;
};

constexpr quint8 kSequence = 0x30;
constexpr quint8 kOid = 0x06;
constexpr quint8 kBoolean = 0x01;
constexpr quint8 kOctetString = 0x04;
constexpr quint8 kUtf8String = 0x0c;
constexpr quint8 kPrintableString = 0x13;
constexpr quint8 kIa5String = 0x16;
constexpr quint8 kContext0 = 0xa0; // constructed [0]: the version, an otherName, its value
constexpr quint8 kContext3 = 0xa3; // constructed [3]: the extensions

// 2.5.29.17, 2.16.76.1.3.3 and 2.16.76.1.3.1 as their DER contents.
const QByteArray kSubjectAltName = QByteArray::fromHex("551d11");
const QByteArray kIcpCnpj = QByteArray::fromHex("604c010303");
const QByteArray kIcpPersonData = QByteArray::fromHex("604c010301");

// Reads elements one after another between two offsets of the buffer. Every length is checked
// against what is left, so a lying length ends the reading instead of running past the data.
class DerReader
{
public:
    DerReader(const QByteArray& data, qsizetype begin, qsizetype end) : m_data(data), m_pos(begin), m_end(end) {}
    DerReader(const QByteArray& data, const Element& inside) : DerReader(data, inside.begin, inside.end) {}

    bool atEnd() const { return m_pos >= m_end; }

    std::optional<Element> next()
    {
        if (m_end - m_pos < 2)
            return std::nullopt;
        Element element;
        element.tag = byte(m_pos++);
        // High tag numbers never occur in the parts read here.
        if ((element.tag & 0x1f) == 0x1f)
            return std::nullopt;
        qsizetype length = byte(m_pos++);
        if (length & 0x80) {
            const int count = int(length & 0x7f);
            // Indefinite lengths are not DER; four length bytes are more than a certificate needs.
            if (count == 0 || count > 4 || m_end - m_pos < count)
                return std::nullopt;
            length = 0;
            for (int i = 0; i < count; ++i)
                length = (length << 8) | byte(m_pos++);
        }
        if (length > m_end - m_pos)
            return std::nullopt;
        element.begin = m_pos;
        element.end = m_pos + length;
        m_pos = element.end;
        return element;
    }

    std::optional<Element> next(quint8 tag)
    {
        const auto element = next();
        if (!element || element->tag != tag)
            return std::nullopt;
        return element;
    }

private:
    quint8 byte(qsizetype at) const { return quint8(m_data.at(at)); }

    const QByteArray& m_data;
    qsizetype m_pos;
    qsizetype m_end;
};

QByteArray contents(const QByteArray& data, const Element& element)
{
    return data.mid(element.begin, element.end - element.begin);
}

// The text of an otherName value: ICP-Brasil issuers write it as a PrintableString, some as an
// OCTET STRING or another string type holding the same characters.
std::optional<QString> otherNameText(const QByteArray& data, const Element& explicitValue)
{
    DerReader reader(data, explicitValue);
    const auto value = reader.next();
    if (!value)
        return std::nullopt;
    switch (value->tag) {
    case kPrintableString:
    case kIa5String:
    case kOctetString:
        return QString::fromLatin1(contents(data, *value));
    case kUtf8String:
        return QString::fromUtf8(contents(data, *value));
    default:
        return std::nullopt;
    }
}

bool allDigits(const QString& text)
{
    for (QChar c : text) {
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    }
    return true;
}

void readGeneralNames(const QByteArray& data, const Element& names, IcpBrasilIds& ids)
{
    DerReader reader(data, names);
    while (!reader.atEnd()) {
        const auto name = reader.next();
        if (!name)
            return;
        if (name->tag != kContext0)
            continue;
        DerReader otherName(data, *name);
        const auto type = otherName.next(kOid);
        const auto value = otherName.next(kContext0);
        if (!type || !value)
            continue;
        const QByteArray oid = contents(data, *type);
        const std::optional<QString> text = otherNameText(data, *value);
        if (!text)
            continue;
        if (oid == kIcpCnpj) {
            ids.cnpj = text->trimmed();
        } else if (oid == kIcpPersonData) {
            // The birth date's 8 digits come first, then the CPF's 11.
            const QString cpf = text->mid(8, 11);
            if (cpf.size() == 11 && allDigits(cpf))
                ids.cpf = cpf;
        }
    }
}

} // namespace

IcpBrasilIds readIcpBrasilIds(const QByteArray& certificateDer)
{
    IcpBrasilIds ids;
    if (certificateDer.size() > kMaxCertificateBytes)
        return ids;
    const QByteArray& data = certificateDer;
    DerReader top(data, 0, data.size());
    const auto certificate = top.next(kSequence);
    if (!certificate)
        return ids;
    DerReader outer(data, *certificate);
    const auto tbs = outer.next(kSequence);
    if (!tbs)
        return ids;
    // version, serial, signature algorithm, issuer, validity, subject, key, then the optional
    // unique identifiers and the extensions: only [3] is wanted.
    DerReader fields(data, *tbs);
    while (!fields.atEnd()) {
        const auto field = fields.next();
        if (!field)
            return ids;
        if (field->tag != kContext3)
            continue;
        DerReader wrapper(data, *field);
        const auto extensions = wrapper.next(kSequence);
        if (!extensions)
            return ids;
        DerReader list(data, *extensions);
        while (!list.atEnd()) {
            const auto extension = list.next(kSequence);
            if (!extension)
                return ids;
            DerReader parts(data, *extension);
            const auto oid = parts.next(kOid);
            if (!oid || contents(data, *oid) != kSubjectAltName)
                continue;
            auto value = parts.next();
            if (value && value->tag == kBoolean)
                value = parts.next();
            if (!value || value->tag != kOctetString)
                return ids;
            DerReader inner(data, *value);
            if (const auto names = inner.next(kSequence))
                readGeneralNames(data, *names, ids);
            return ids;
        }
    }
    return ids;
}

QString holderFromCommonName(const QString& commonName)
{
    const qsizetype colon = commonName.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return commonName.trimmed();
    const QString number = commonName.mid(colon + 1).trimmed();
    if (number.isEmpty() || cnpjCpfKey(number) != number)
        return commonName.trimmed();
    return commonName.left(colon).trimmed();
}

QString cnpjCpfKey(const QString& number)
{
    QString key;
    for (QChar c : number) {
        if (c.unicode() < 128 && c.isLetterOrNumber())
            key.append(c.toUpper());
    }
    return key;
}

QString formatCnpjCpf(const QString& number)
{
    const QString key = cnpjCpfKey(number);
    if (key.size() == 14)
        return QStringLiteral("%1.%2.%3/%4-%5")
            .arg(key.left(2), key.mid(2, 3), key.mid(5, 3), key.mid(8, 4), key.mid(12, 2));
    if (key.size() == 11)
        return QStringLiteral("%1.%2.%3-%4").arg(key.left(3), key.mid(3, 3), key.mid(6, 3), key.mid(9, 2));
    return number;
}
