#include "SigningModule.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace {

const QString kSemModulo = QStringLiteral("Esta instalação não tem como assinar: falta o módulo %1.");
const QString kModuloDeOutraVersao =
    QStringLiteral("Esta instalação não tem como assinar: o módulo %1 é de outra versão do programa.");

struct LoadedSigning
{
    const SigningFunctions* functions = nullptr;
    QString why;
    bool tried = false;
};

LoadedSigning& loaded()
{
    static LoadedSigning state;
    return state;
}

// Beside the program in the build folder; in the library folder where it is installed. Never a
// folder of the medium or of the environment: what loads here runs with the supplier's keys.
QStringList moduleCandidates()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    return {QDir(programFolder).filePath(QString::fromLatin1(kSigningModuleFile)),
            QDir::cleanPath(QDir(programFolder)
                                .filePath(QStringLiteral(COTACAO_MODULE_DIR_FROM_BIN "/") +
                                          QString::fromLatin1(kSigningModuleFile)))};
}

} // namespace

const SigningFunctions* loadSigningModule(const QStringList& candidates, QString* why)
{
    for (const QString& path : candidates) {
        if (!QFileInfo(path).isFile())
            continue;
        QLibrary library(path);
        using Entry = const SigningFunctions* (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve(kSigningModuleEntry));
        const SigningFunctions* functions = entry ? entry() : nullptr;
        if (!functions || functions->version != kSigningFunctionsVersion) {
            library.unload();
            if (why)
                *why = kModuloDeOutraVersao.arg(QDir::toNativeSeparators(path));
            return nullptr;
        }
        // Loaded for the rest of the run: NSS keeps its state in the module's libraries.
        return functions;
    }
    if (why)
        *why = kSemModulo.arg(QDir::toNativeSeparators(candidates.value(candidates.size() - 1)));
    return nullptr;
}

const SigningFunctions* signingFunctions(QString* why)
{
    LoadedSigning& state = loaded();
    if (!state.tried) {
        state.tried = true;
        state.functions = loadSigningModule(moduleCandidates(), &state.why);
    }
    if (why)
        *why = state.why;
    return state.functions;
}

void useSigningFunctions(const SigningFunctions* functions)
{
    LoadedSigning& state = loaded();
    state.tried = true;
    state.functions = functions;
    state.why.clear();
}
