#pragma once

#include "support/RecordingProgress.h"

#include <QStringList>

// The calls the progress window received, one short text each, so a whole run of phases compares
// in one step and a failure shows where the sequences part.
inline QStringList progressTrace(const RecordingProgress& progress)
{
    QStringList out;
    for (const RecordingProgress::Event& e : progress.events()) {
        switch (e.kind) {
        case RecordingProgress::Event::Caption:
            out << QStringLiteral("caption ") + e.caption;
            break;
        case RecordingProgress::Event::Show:
            out << QStringLiteral("show");
            break;
        case RecordingProgress::Event::Smooth:
            out << QStringLiteral("smooth");
            break;
        case RecordingProgress::Event::Position:
            out << QStringLiteral("position %1").arg(e.position);
            break;
        case RecordingProgress::Event::Close:
            out << QStringLiteral("close");
            break;
        }
    }
    return out;
}

// The opening of a phase as the trace shows it, then its positions.
inline QStringList phaseTrace(const QString& caption, const QList<int>& positions)
{
    QStringList out{QStringLiteral("caption ") + caption, QStringLiteral("show"), QStringLiteral("smooth")};
    for (int p : positions)
        out << QStringLiteral("position %1").arg(p);
    return out;
}
