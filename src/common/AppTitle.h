#pragma once

#include <QString>

// The application title: the main window's caption and the caption of every message box.
inline const QString kAppTitle = QStringLiteral("Cotação de Preços");
