// The one symbol the signing module shows: everything else it holds stays its own.
#include "ui/signingwindow/LinkedSigning.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT const SigningFunctions* cotacaoSigningFunctions()
{
    return linkedSigningFunctions();
}
