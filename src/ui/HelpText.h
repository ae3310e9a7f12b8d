#pragma once

#include <QByteArray>
#include <QString>

inline const QString kLeiameFile = QStringLiteral("leiame.txt");

// The help file as the help overlay loads it: single-byte Windows-1252, one character per byte,
// unless a UTF-8 or UTF-16 byte-order mark says otherwise; every line break (CR LF, a lone CR, a
// lone LF) becomes CR LF, so each counts as two characters in the cuts below.
QString decodeHelpText(const QByteArray& bytes);

// The section of the help text that belongs to a screen (tela_ajuda 1 to 4), cut out by character
// position; any other screen number keeps the whole text.
QString cutHelpText(QString text, int tela_ajuda);
