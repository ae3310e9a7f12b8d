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

// The overlay lays a paragraph out as one unit, in time that grows with the square of its length:
// a help file of one long line froze the window for minutes. What is shown is the section broken
// into lines of at most kHelpLineLimit characters (after the last blank that fits, when there is
// one), and no more than kHelpShownLines lines. The breaks are for display only; the cuts above
// work on the text as loaded.
inline constexpr qsizetype kHelpLineLimit = 4000;
inline constexpr qsizetype kHelpShownLines = 10000;

// The section as the overlay shows it: every paragraph break of the text box (CR LF, a lone CR or
// LF, U+2029 and the two frame marks) becomes one LF.
QString helpDisplayText(const QString& section);
