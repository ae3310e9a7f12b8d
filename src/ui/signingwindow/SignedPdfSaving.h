#pragma once

#include <QString>

class Prompter;
class QWidget;
struct RecordedReport;

// Who the proposal is from and for which process, as the bid's header says.
struct SigningContext
{
    QString processo;
    QString fornecedorCnpjCpf;
    // The signed PDF's document title; the printing job's when empty.
    QString title;
};

// "Salvar PDF assinado…": the "Assinar PDF" dialog, then the save dialog "Salvar PDF assinado"
// offering `fileName` with "-assinada", then the report signed and checked before it replaces
// anything ("PDF assinado e salvo em %1."). Cancel at any step leaves everything as it was; a
// failure shows the error box. Returns the path written, or an empty text.
QString saveSignedPdfInteractively(const RecordedReport& report, const SigningContext& context, const QString& fileName,
                                   Prompter& prompter, QWidget* parent);
