#include "support/Wine.h"

#include <QCoreApplication>
#include <QFont>

namespace {

// Windows has Arial, Times New Roman, Courier New and Tahoma, and the program asks for them by
// those names; Wine has none of them, and the offscreen platform would draw in whatever face its
// font folder happens to list first. Their metric twins stand in, as fontconfig has them stand in
// on Linux, so that widths measured here are Windows' widths.
void standInForWindowsFaces()
{
    if (!runningUnderWine())
        return;
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(standInForWindowsFaces)
