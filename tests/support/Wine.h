#pragma once

#include <QString>

// The Windows tests run under Wine on Linux. Where Wine differs from Windows, a test skips that
// check under Wine alone and says why; where a test reads its results back with a Linux tool
// (pdftotext, qpdf), it reaches the tool and hands it paths through Wine.

// Whether this Windows program runs under Wine (its ntdll exports wine_get_version); false on
// Linux and on Windows itself.
bool runningUnderWine();

// A file's path as a Linux program started from here reads it: under Wine, the Unix path Wine
// maps the Windows path to; elsewhere, the path unchanged.
QString hostPath(const QString& path);

// The program to start for a tool of the Linux machine: under Wine, its Unix file through drive
// Z: (Wine starts Linux programs too); elsewhere, the name, found as usual.
QString hostProgram(const QString& name);
