#pragma once

#include <QString>

// What the file operations tell the progress window. The window has no behaviour of its own.
class ProgressReporter
{
public:
    virtual ~ProgressReporter() = default;
    virtual void setCaption(const QString& caption) = 0;
    virtual void show() = 0;
    virtual void setSmooth() = 0;
    virtual void setPosition(int percent) = 0;
    virtual void close() = 0;

    // Caption, show, smooth: the opening of every phase.
    void beginPhase(const QString& caption)
    {
        setCaption(caption);
        show();
        setSmooth();
    }
};

class NullProgress : public ProgressReporter
{
public:
    void setCaption(const QString&) override {}
    void show() override {}
    void setSmooth() override {}
    void setPosition(int) override {}
    void close() override {}
};
