#pragma once

#include "ui/reportwindows/SigningModule.h"

#include <QString>

// "Salvar PDF assinado…": the "Assinar PDF" dialog, then the save dialog "Salvar PDF assinado"
// offering `fileName` with "-assinada", then the report signed and checked before it replaces
// anything ("PDF assinado e salvo em %1."). Cancel at any step leaves everything as it was; a
// failure shows the error box. Returns the path written, or an empty text.
QString saveSignedPdfInteractively(const RecordedReport& report, const SigningContext& context, const QString& fileName,
                                   Prompter& prompter, QWidget* parent);
