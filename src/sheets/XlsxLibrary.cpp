#include "sheets/XlsxLibrary.h"

#include <QCoreApplication>
#include <QLibrary>

namespace {

const QString kSemBiblioteca =
    QStringLiteral("a biblioteca libxlsxwriter não pôde ser carregada (%1); grave a planilha em .ods ou .csv");

struct LoadedXlsx
{
    XlsxLibrary functions;
    QString why;
    bool loaded = false;
};

LoadedXlsx load()
{
    LoadedXlsx result;
#ifdef Q_OS_WIN
    // The DLL shipped beside the program, by its whole path: one of the same name in the current
    // folder, which is the bid's, is never loaded.
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/libxlsxwriter.dll"));
#else
    // The name the linker would have recorded: the system's search path, as for any linked library.
    QLibrary library(QStringLiteral("xlsxwriter"), 4);
#endif
    if (!library.load()) {
        result.why = kSemBiblioteca.arg(library.errorString());
        return result;
    }
    bool complete = true;
#define COTACAO_XLSX_FUNCTION(name)                                                                                    \
    result.functions.name = reinterpret_cast<decltype(&::name)>(library.resolve(#name));                               \
    complete = complete && result.functions.name;
#include "sheets/XlsxFunctions.inc"
#undef COTACAO_XLSX_FUNCTION
    if (!complete) {
        result.why = kSemBiblioteca.arg(QStringLiteral("versão sem todas as funções"));
        result.functions = XlsxLibrary();
        return result;
    }
    result.loaded = true;
    return result;
}

} // namespace

const XlsxLibrary* xlsxLibrary(QString* why)
{
    // Loaded once, also where several threads export at the same time; never unloaded.
    static const LoadedXlsx loaded = load();
    if (!loaded.loaded) {
        if (why)
            *why = loaded.why;
        return nullptr;
    }
    return &loaded.functions;
}
