#pragma once

#include "common/CommandError.h"

#include <QString>

// The text of the error box a call ends with, or an empty text when it ends normally.
template <typename Call> QString errorBoxOf(Call&& call)
{
    try {
        call();
    } catch (const CommandError& error) {
        return error.boxText();
    }
    return QString();
}
