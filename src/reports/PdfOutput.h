#pragma once

#include <QByteArray>
#include <QString>

struct RecordedReport;

// The report as a PDF document: A4 in the report's orientation, real text in embedded fonts,
// positions measured from the paper's edge.
QByteArray reportToPdf(const RecordedReport& report, const QString& title);

// Writes the PDF to `path`, replacing the file there only once the whole document is written.
// Throws an IoError when the file cannot be written; an older file then stays as it was.
void saveReportPdf(const RecordedReport& report, const QString& title, const QString& path);
