#pragma once

class Medium;
class Prompter;

// The checks of the medium before any window exists: the buyer's five files are there and the
// medium can be written. Returns false when the program must end after the messages shown; a
// failed probe other than a write-protected medium is thrown as an IoError.
bool mediumIsUsable(const Medium& medium, Prompter& prompter);
