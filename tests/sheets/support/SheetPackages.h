/*
 * Builds small xlsx and ods packages in memory from XML that a test spells out itself. xlsxOf()
 * and odsOf() wrap the caller's fragments in the documents around them, collect pairs of part name
 * and data in a Parts list and pass it to zipOf(), which adds them to the zip in list order.
 * Fragments and sheet names go in exactly as given, with no escaping and no check, so a caller
 * must escape what has to be valid and can equally put broken XML in front of a reader.
 */
#pragma once

#include "sheets/ZipArchive.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

using Parts = QList<std::pair<QString, QByteArray>>;

inline QByteArray zipOf(const Parts& parts)
{
    ZipWriter zip;
    for (const auto& [name, data] : parts) {
        // OpenDocument wants the mimetype entry uncompressed and first in the archive. Only the
        // storing is handled here; the caller has to put that part at the head of the list, as
        // odsOf() does.
        if (name == QLatin1String("mimetype"))
            zip.addStored(name, data);
        else
            zip.addDeflated(name, data);
    }
    return zip.finish();
}

// A workbook of the given worksheets (name, XML of sheetData's content) and shared strings, wired
// with relationships as Excel wires them.
inline QByteArray xlsxOf(const QList<std::pair<QString, QByteArray>>& sheets, const QByteArray& sharedStrings = {},
                         const QByteArray& core = {})
{
    const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    QByteArray workbook = "<?xml version=\"1.0\"?><workbook " + main + " xmlns:r=\"" + rel + "\"><sheets>";
    QByteArray workbookRels = "<?xml version=\"1.0\"?><Relationships "
                              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    Parts parts;
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        // Counting from 1, this number ties three places together: for the first sheet, r:id
        // "rId1" in the workbook, Id "rId1" in the relationships and the part sheet1.xml. Change
        // one and the sheet can no longer be found.
        const QByteArray n = QByteArray::number(i + 1);
        workbook += "<sheet name=\"" + sheets.at(i).first.toUtf8() + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        // One absolute target, as some writers use, beside the usual relative ones.
        const QByteArray target = i == 1 ? "/xl/worksheets/sheet" + n + ".xml" : "worksheets/sheet" + n + ".xml";
        workbookRels += "<Relationship Id=\"rId" + n + "\" Type=\"" + rel + "/worksheet\" Target=\"" + target + "\"/>";
        parts.append({"xl/worksheets/sheet" + n + ".xml", "<?xml version=\"1.0\"?><worksheet " + main + "><sheetData>" +
                                                              sheets.at(i).second + "</sheetData></worksheet>"});
    }
    workbook += "</sheets></workbook>";
    if (!sharedStrings.isEmpty()) {
        // "rIdS" cannot collide with a sheet's id, which is "rId" followed by digits. With no
        // shared strings, neither the relationship nor the part is written.
        workbookRels += "<Relationship Id=\"rIdS\" Type=\"" + rel + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.append({"xl/sharedStrings.xml", "<?xml version=\"1.0\"?><sst " + main + ">" + sharedStrings + "</sst>"});
    }
    workbookRels += "</Relationships>";
    QByteArray rootRels = "<?xml version=\"1.0\"?><Relationships "
                          "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                          "<Relationship Id=\"rId1\" Type=\"" +
                          rel + "/officeDocument\" Target=\"xl/workbook.xml\"/>";
    // Core properties belong to the package, so their relationship goes into the root
    // relationships and not the workbook's. The fragment may use the prefixes cp and dc, declared
    // on the element around it.
    if (!core.isEmpty()) {
        rootRels += "<Relationship Id=\"rId2\" "
                    "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
                    "Target=\"docProps/core.xml\"/>";
        parts.append({"docProps/core.xml",
                      "<?xml version=\"1.0\"?><cp:coreProperties "
                      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\">" +
                          core + "</cp:coreProperties>"});
    }
    rootRels += "</Relationships>";
    // Prepending in reverse puts _rels/.rels first, then the workbook, its relationships and the
    // sheets. It has to wait until here because these strings grow in the loop and in the optional
    // steps above.
    parts.prepend({"xl/_rels/workbook.xml.rels", workbookRels});
    parts.prepend({"xl/workbook.xml", workbook});
    parts.prepend({"_rels/.rels", rootRels});
    return zipOf(parts);
}

// An ods package around the body of one office:spreadsheet element.
inline QByteArray odsOf(const QByteArray& spreadsheet, const QByteArray& meta = {})
{
    // The mimetype part leads the list, as zipOf() expects. The body may use the prefixes office,
    // table, text and calcext, which the root element declares.
    Parts parts = {
        {"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
        {"content.xml", "<?xml version=\"1.0\"?><office:document-content "
                        "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                        "xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
                        "<office:body><office:spreadsheet>" +
                            spreadsheet + "</office:spreadsheet></office:body></office:document-content>"},
    };
    if (!meta.isEmpty())
        parts.append({"meta.xml", "<?xml version=\"1.0\"?><office:document-meta "
                                  "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                                  "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><office:meta>" +
                                      meta + "</office:meta></office:document-meta>"});
    return zipOf(parts);
}
