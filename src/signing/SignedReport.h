#pragma once

#include <QDateTime>
#include <QString>

class FileSystemCalls;
struct RecordedReport;
struct SigningCertificate;

// "Salvar PDF assinado": the report's PDF as "Salvar PDF" writes it, signed with the certificate
// (whose token is unlocked already) in a visible box on the last page where no text is printed; a
// last page with no such room gets a blank page after it for the box. Throws a CommandError; an
// older file at `target` then stays as it was.
void saveSignedReport(const RecordedReport& report, const QString& title, const SigningCertificate& certificate,
                      const QString& reason, const QString& location, const QString& target, const QDateTime& now);
void saveSignedReport(const RecordedReport& report, const QString& title, const SigningCertificate& certificate,
                      const QString& reason, const QString& location, const QString& target, const QDateTime& now,
                      FileSystemCalls& calls);
