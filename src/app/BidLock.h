#pragma once

#include <QLockFile>
#include <QString>

// One running program per bid folder. Two copies on the same folder each keep their own tables,
// and each "Voltar" rewrites dados.cot whole: the later save would silently undo the other's
// prices. The lock is a file of our own in the folder, so that copies on other machines sharing
// the folder see it too; it goes away with this object, on every orderly way out of the program.
class BidLock
{
public:
    static const QString FileName;

    enum class State
    {
        Held,          // ours until destroyed
        HeldElsewhere, // another live copy has it
        Unavailable,   // no lock can be made there (a read-only medium): the program runs without
    };

    explicit BidLock(const QString& folder);

    State state() const { return m_state; }
    // The copy that holds the lock, as the user reads it: its computer and process, where known.
    QString holder() const;

private:
    QLockFile m_lock;
    State m_state = State::Unavailable;
};
