/*
 * Offers the signing functions as one static table, so the returned pointer stays valid between
 * calls.
 */
#include "LinkedSigning.h"

#include "signing/CertificateStore.h"
#include "ui/signingwindow/SignedPdfSaving.h"

const SigningFunctions* linkedSigningFunctions()
{
    static const SigningFunctions functions{
        kSigningFunctionsVersion,
        [] { return CertificateStore::fileSigningUnavailable(); },
        saveSignedPdfInteractively,
    };
    return &functions;
}
