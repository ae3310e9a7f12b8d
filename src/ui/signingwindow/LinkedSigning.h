#pragma once

#include "ui/reportwindows/SigningModule.h"

// The signing windows' functions, for the module to offer and for tests that link them in.
const SigningFunctions* linkedSigningFunctions();
