#pragma once

// NSS's own types stay out of the headers the rest of the program sees. NSS names a struct
// member "slots", which Qt's keyword macros would turn into something else.
#undef slots
#include <cert.h>
#include <keyhi.h>
#include <pk11pub.h>

#include "signing/SigningCertificate.h"

// The certificate as the dialog and the checks see it. `token` is the name of the token that
// holds it; `needsPassword` whether that token is still locked.
SigningCertificate describeCertificate(CERTCertificate* certificate, PK11SlotInfo* slot);

// The token's name, for finding it again later.
QString tokenName(PK11SlotInfo* slot);
