#pragma once

#include "common/ProgressReporter.h"

#include <QDialog>
#include <QElapsedTimer>

class QProgressBar;

// Tbarra: the small window that shows which file phase runs and how far it has got. It repaints
// at every step because the phases run on the user-interface thread without returning to the loop.
class ProgressWindow : public QDialog, public ProgressReporter
{
    Q_OBJECT

public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void setCaption(const QString& caption) override;
    void show() override;
    void setSmooth() override;
    void setPosition(int percent) override;
    void close() override;

    QProgressBar* bar() const { return m_bar; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QProgressBar* m_bar;
    // Since the bar was last painted in the current phase; invalid until its first position.
    QElapsedTimer m_lastPaint;
};
