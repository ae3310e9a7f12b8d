/*
 * Walks one XML part of a spreadsheet package as a stream and stops for good at the first problem.
 * The constructor hands over the first piece of the part; next() pulls tokens and adds another
 * piece when the parser runs dry. skipElement(), elementText() and readDocumentProperties() are
 * loops over next(), so they share its depth count and its one stored error, which tells a caller
 * whether a loop ended or failed.
 */
#include "sheets/SheetXml.h"

#include "sheets/SheetData.h"
#include "sheets/SheetLimits.h"

namespace {

// The part goes to the parser a piece at a time: given all at once, QXmlStreamReader decodes the
// whole of it to UTF-16 first, twice the part's size in memory on top of the part itself.
constexpr qsizetype kFeedBytes = 1024 * 1024;

} // namespace

SheetXml::SheetXml(const QByteArray& data, const QString& partName) : m_data(data), m_part(partName)
{
    m_xml.setNamespaceProcessing(true);
    feed();
}

bool SheetXml::feed()
{
    if (m_fed >= m_data.size())
        return false;
    const qsizetype size = std::min(kFeedBytes, m_data.size() - m_fed);
    m_xml.addData(m_data.mid(m_fed, size));
    m_fed += size;
    return true;
}

bool SheetXml::fail(const QString& error)
{
    // The first error stays: next() refuses to move once it is set.
    if (m_error.isEmpty())
        m_error = error;
    return false;
}

bool SheetXml::next()
{
    if (!m_error.isEmpty())
        return false;
    while (!m_xml.atEnd()) {
        switch (m_xml.readNext()) {
        case QXmlStreamReader::DTD:
            return fail(QStringLiteral("a planilha traz uma declaração de DTD ou de entidades (%1), o que não é aceito")
                            .arg(m_part));
        case QXmlStreamReader::StartElement:
            // Depth counts the elements still open. A start raises it before the caller sees the
            // token and an end lowers it: on a root's child it is 2, at that child's end already
            // 1.
            if (++m_depth > SheetLimits::kMaxXmlDepth)
                return fail(QStringLiteral("o XML da planilha (%1) passa de %2 níveis")
                                .arg(m_part)
                                .arg(SheetLimits::kMaxXmlDepth));
            return true;
        case QXmlStreamReader::EndElement:
            --m_depth;
            return true;
        case QXmlStreamReader::Characters:
            return true;
        case QXmlStreamReader::EntityReference:
            return fail(QStringLiteral("a planilha traz uma declaração de DTD ou de entidades (%1), o que não é aceito")
                            .arg(m_part));
        case QXmlStreamReader::Invalid:
            // Running out of input is damage only once feed() has nothing left; until then the
            // parser resumes where it stopped, even in the middle of a tag.
            if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed())
                break;
            return fail(
                QStringLiteral("o XML da planilha está danificado (%1, linha %2)").arg(m_part).arg(m_xml.lineNumber()));
        default:
            break;
        }
    }
    if (m_xml.hasError())
        return fail(
            QStringLiteral("o XML da planilha está danificado (%1, linha %2)").arg(m_part).arg(m_xml.lineNumber()));
    return false;
}

bool SheetXml::skipElement()
{
    // To be called on a start token: with depth 3 there, a nested element ends at 3 and this one
    // at 2, the first end below 3.
    const int depth = m_depth;
    while (next()) {
        if (isEnd() && m_depth < depth)
            return true;
    }
    return false;
}

std::optional<QString> SheetXml::elementText()
{
    const int depth = m_depth;
    QString text;
    while (next()) {
        if (isEnd() && m_depth < depth)
            return text;
        if (isText())
            text += m_xml.text();
    }
    return std::nullopt;
}

void readDocumentProperties(SheetXml& xml, SheetDocument& document)
{
    static const QString dublinCore = QStringLiteral("http://purl.org/dc/elements/1.1/");
    while (xml.next()) {
        if (!xml.isStart() || xml.namespaceUri() != dublinCore)
            continue;
        QString* target = xml.name() == QLatin1String("title")     ? &document.title
                          : xml.name() == QLatin1String("subject") ? &document.subject
                                                                   : nullptr;
        if (!target)
            continue;
        // An element cut short leaves its field as it was; the caller sees the failure in
        // xml.error().
        const auto text = xml.elementText();
        if (!text)
            break;
        *target = *text;
    }
}
