#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The buyer's files and the binary header are single-byte Windows-1252 text. Qt's own codec writes
// 0x1A for a character it cannot hold; the files need "?" there, so the table is ours.
QByteArray toAnsi(const QString& text);
QString fromAnsi(QByteArrayView bytes);
// toAnsi(text) added to the end of `out`.
void appendAnsi(QByteArray& out, QStringView text);
// The first bytes of toAnsi(text), at most `capacity` of them, written to `out`; returns how many.
qsizetype encodeAnsi(QStringView text, char* out, qsizetype capacity);

// A short string of at most maxLength bytes: the text as it reads back after being stored in such
// a field (unmappable characters become "?", the rest is cut without notice).
QString shortString(const QString& text, int maxLength);
