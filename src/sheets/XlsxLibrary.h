#pragma once

#include <QString>

#include <xlsxwriter.h>

// libxlsxwriter, loaded the first time an xlsx is written rather than linked: with libcrypto, which
// it brings along, loading and relocating it took a tenth of the program's start-up. The calls are
// the library's own, reached through this table.
struct XlsxLibrary
{
#define COTACAO_XLSX_FUNCTION(name) decltype(&::name) name = nullptr;
#include "sheets/XlsxFunctions.inc"
#undef COTACAO_XLSX_FUNCTION
};

// The library's functions, loaded on the first call and kept for the run: null where it cannot be
// loaded or lacks one of them, and `why` then says so, for the user.
const XlsxLibrary* xlsxLibrary(QString* why);
