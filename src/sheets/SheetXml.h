#pragma once

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

// A QXmlStreamReader over one part of a spreadsheet package that refuses what a sheet never needs
// and an attacker uses: any DTD (entity declarations, external entities) and nesting past
// SheetLimits::kMaxXmlDepth.
class SheetXml
{
public:
    SheetXml(const QByteArray& data, const QString& partName);

    // Moves to the next start element, end element or text; false at the end of the part or on an
    // error (then error() says why, in Portuguese).
    bool next();

    QXmlStreamReader::TokenType token() const { return m_xml.tokenType(); }
    bool isStart() const { return m_xml.tokenType() == QXmlStreamReader::StartElement; }
    bool isEnd() const { return m_xml.tokenType() == QXmlStreamReader::EndElement; }
    bool isText() const { return m_xml.tokenType() == QXmlStreamReader::Characters; }
    QStringView name() const { return m_xml.name(); }
    QStringView namespaceUri() const { return m_xml.namespaceUri(); }
    QStringView text() const { return m_xml.text(); }
    QXmlStreamAttributes attributes() const { return m_xml.attributes(); }
    int depth() const { return m_depth; }

    // Skips to the end of the element just started.
    bool skipElement();
    // The text of the element just started, its descendants' text included; leaves it at its end.
    std::optional<QString> elementText();

    QString error() const { return m_error; }

private:
    bool fail(const QString& error);

    bool feed();

    QXmlStreamReader m_xml;
    QByteArray m_data;
    qsizetype m_fed = 0;
    QString m_part;
    QString m_error;
    int m_depth = 0;
};

struct SheetDocument;

// The title and subject of a document's Dublin Core properties, which xlsx and ods both use
// (docProps/core.xml, meta.xml). Stops at the first malformed element; the reader's error says why.
void readDocumentProperties(SheetXml& xml, SheetDocument& document);
