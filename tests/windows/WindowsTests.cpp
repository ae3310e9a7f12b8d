#include "support/Wine.h"

#include <QCoreApplication>
#include <QFont>

// What every test program needs on Windows before its first test, as the program's main() does it
// or as Windows itself provides it.

namespace {

void prepareForWindows()
{
    // Windows keeps settings in the registry under the organisation's name, and without one keeps
    // none: the choosers would remember no folder. The tests' own name keeps them apart from the
    // program's.
    QCoreApplication::setOrganizationName(QStringLiteral("cotacao-testes"));

    // Windows has Arial, Times New Roman, Courier New and Tahoma, and the program asks for them by
    // those names; Wine has none of them, and the offscreen platform would draw in whatever face its
    // font folder happens to list first. Their metric twins stand in, as fontconfig has them stand in
    // on Linux, so that widths measured here are Windows' widths.
    if (!runningUnderWine())
        return;
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(prepareForWindows)
