#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>

class QWidget;

// Acts on the program's modal windows as they come up, in order: every 10 ms the active modal
// widget is compared with the next step's object name, and the step's action runs on it once.
// A modal window that is not the next step is left alone (it may be waiting for a later step).
class ModalSteps : public QObject
{
    Q_OBJECT

public:
    ModalSteps();

    ModalSteps& then(const QString& objectName, std::function<void(QWidget*)> action);
    // Every step ran.
    bool done() const { return m_next == m_steps.size(); }
    // The object names of the steps that ran, then "(missing NAME)" for those that did not.
    QStringList trace() const;

private:
    void poll();

    struct Step
    {
        QString objectName;
        std::function<void(QWidget*)> action;
    };
    QList<Step> m_steps;
    qsizetype m_next = 0;
    QTimer m_timer;
};
