/*
 * Answers a test's questions by replaying the recorded events from the start on each call, so no
 * state besides the list has to be kept up to date.
 */
#include "RecordingProgress.h"

QStringList RecordingProgress::captions() const
{
    QStringList out;
    for (const Event& e : m_events) {
        if (e.kind == Event::Caption)
            out.append(e.caption);
    }
    return out;
}

QList<int> RecordingProgress::positionsUnder(const QString& caption) const
{
    // A caption set again later adds its new positions to the same list.
    QList<int> out;
    QString current;
    for (const Event& e : m_events) {
        if (e.kind == Event::Caption)
            current = e.caption;
        else if (e.kind == Event::Position && current == caption)
            out.append(e.position);
    }
    return out;
}

bool RecordingProgress::visible() const
{
    bool shown = false;
    for (const Event& e : m_events) {
        if (e.kind == Event::Show)
            shown = true;
        else if (e.kind == Event::Close)
            shown = false;
    }
    return shown;
}
