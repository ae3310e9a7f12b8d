#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The Windows tests run under Wine on Linux. Where Wine differs from Windows, a test skips that
// check under Wine alone and says why; where a test reads its results back with a Linux tool
// (pdftotext, qpdf) or lays out a medium with one (mount), it runs the tool through Wine.

// Whether this Windows program runs under Wine (its ntdll exports wine_get_version); false on
// Linux and on Windows itself.
bool runningUnderWine();

// A file's path as a Linux program started from here reads it: under Wine, the Unix path Wine
// maps the Windows path to; elsewhere, the path unchanged.
QString hostPath(const QString& path);

// Under Wine, runs a program of the Linux machine, found on Linux's own PATH, to its end: its exit
// code, or -1 when it did not end within the time. Wine starts a Linux program but cannot wait
// for it, so the program's end is told by a file it leaves. Its standard output and error go to
// `output` and `errors`; paths among the arguments must be hostPath()'s.
int runHostProgram(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
                   QByteArray* errors = nullptr, int timeoutMs = 30000);
