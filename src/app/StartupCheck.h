#pragma once

class BidLock;
class Medium;
class Prompter;

// Takes the bid folder for this program: with the folder's lock held, removes the temporary files
// a save cut short left behind. Returns false, after telling the user, when another copy of the
// program has the folder open; nothing on the medium has been touched then. Without a lock (a
// read-only medium) the program goes on as it would without the lock.
bool takeBidFolder(const BidLock& lock, const Medium& medium, Prompter& prompter);

// The checks of the medium before any window exists: the buyer's five files are there and the
// medium can be written. Returns false when the program must end after the messages shown; a
// failed probe other than a write-protected medium is thrown as an IoError.
bool mediumIsUsable(const Medium& medium, Prompter& prompter);
