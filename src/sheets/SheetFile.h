#pragma once

#include <QByteArray>
#include <QString>

// The file's bytes, refused above Medium::ReadLimit; on failure nothing and the reason in
// Portuguese in `error`.
QByteArray readSheetFile(const QString& path, QString* error);
