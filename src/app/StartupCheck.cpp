#include "StartupCheck.h"

#include "app/BidLock.h"
#include "common/Medium.h"
#include "common/Prompter.h"

#include <QStringList>

bool takeBidFolder(const BidLock& lock, const Medium& medium, Prompter& prompter)
{
    switch (lock.state()) {
    case BidLock::State::HeldElsewhere:
        prompter.error(
            QStringLiteral("Esta licitação já está aberta em outra janela do programa (%1).").arg(lock.holder()));
        return false;
    case BidLock::State::Held:
        // No other copy can be saving here now: whatever temporary is left is stale.
        medium.removeStaleTemporaries();
        return true;
    case BidLock::State::Unavailable:
        break;
    }
    return true;
}

bool mediumIsUsable(const Medium& medium, Prompter& prompter)
{
    bool stop = false;

    static const QStringList required = {
        QStringLiteral("REGOUT.TXT"), QStringLiteral("REGCAB.TXT"), QStringLiteral("REGMED.TXT"),
        QStringLiteral("REGDES.TXT"), QStringLiteral("LEIAME.TXT"),
    };
    for (const QString& name : required) {
        if (!medium.exists(name)) {
            prompter.information(
                QStringLiteral("Este disquete pode estar com problemas. \rVoce deverá requisitar um novo disquete!"));
            stop = true;
            break;
        }
    }

    // The probe runs even when a file is missing, so a write-protected medium is reported too.
    if (medium.probeWritable(QStringLiteral("tmp.txt")) == Medium::Probe::WriteProtected) {
        prompter.error(QStringLiteral("O disquete está protegido contra gravação!\r\rO sistema será encerrado"));
        stop = true;
    }
    return !stop;
}
