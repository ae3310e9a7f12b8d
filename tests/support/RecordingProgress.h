#pragma once

#include "common/ProgressReporter.h"

#include <QList>
#include <QString>

// Records what a file operation tells the progress window, for tests of captions and percentages.
class RecordingProgress : public ProgressReporter
{
public:
    struct Event
    {
        enum Kind
        {
            Caption,
            Show,
            Smooth,
            Position,
            Close,
        } kind;
        QString caption;
        int position = 0;
    };

    void setCaption(const QString& caption) override { m_events.append({Event::Caption, caption, 0}); }
    void show() override { m_events.append({Event::Show, {}, 0}); }
    void setSmooth() override { m_events.append({Event::Smooth, {}, 0}); }
    void setPosition(int percent) override { m_events.append({Event::Position, {}, percent}); }
    void close() override { m_events.append({Event::Close, {}, 0}); }

    const QList<Event>& events() const { return m_events; }
    // The captions in the order they were set.
    QStringList captions() const;
    // The positions set while `caption` was the caption, in order.
    QList<int> positionsUnder(const QString& caption) const;
    bool visible() const;
    void clear() { m_events.clear(); }

private:
    QList<Event> m_events;
};
