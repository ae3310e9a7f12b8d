/*
 * Shows a failed command's own box text as an ordinary error message.
 */
#include "Prompter.h"

#include "CommandError.h"

void Prompter::errorBox(const CommandError& error)
{
    this->error(error.boxText());
}
