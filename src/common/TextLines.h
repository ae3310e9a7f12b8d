#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <QVector>

// The line rules of the buyer's text files: a line ends at LF, a CR right before it is not part of
// the line and a stray CR is dropped, byte 26 ends the file, and a last line without an end is a line.
QStringList splitTextLines(const QByteArray& bytes);
// The same lines as views into `bytes`, cut in one pass. A view may still hold stray CRs: pass it
// through withoutStrayCr before reading it.
QVector<QByteArrayView> textLineViews(const QByteArray& bytes);
// The line with every CR dropped; `scratch` holds the copy when there was one to drop.
QByteArrayView withoutStrayCr(QByteArrayView line, QByteArray& scratch);

// Lines as written to the medium: Windows-1252, each followed by CR LF.
QByteArray joinTextLines(const QStringList& lines);
QByteArray textLine(const QString& line);

// Lines as the whole-file reader of the windowing library splits them: CR LF, a lone CR and a lone
// LF each end a line, a last line without an end is a line, and byte 26 is an ordinary character.
QStringList splitListLines(const QByteArray& bytes);
// The same lines as views into `bytes`.
QVector<QByteArrayView> listLineViews(const QByteArray& bytes);
