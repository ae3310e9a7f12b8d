#include "ModalSteps.h"

#include <QApplication>
#include <QWidget>

ModalSteps::ModalSteps()
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalSteps::poll);
    m_timer.start();
}

ModalSteps& ModalSteps::then(const QString& objectName, std::function<void(QWidget*)> action)
{
    m_steps.append({objectName, std::move(action)});
    return *this;
}

QStringList ModalSteps::trace() const
{
    QStringList trace;
    for (qsizetype i = 0; i < m_steps.size(); ++i)
        trace.append(i < m_next ? m_steps[i].objectName : QStringLiteral("(missing %1)").arg(m_steps[i].objectName));
    return trace;
}

void ModalSteps::poll()
{
    if (done())
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible() || modal->objectName() != m_steps[m_next].objectName)
        return;
    // The action runs from the event loop, not from this timer: it may open a modal window of its
    // own, and a timer is not fired again while its own slot runs.
    const Step step = m_steps[m_next++];
    QTimer::singleShot(0, modal, [step, modal] { step.action(modal); });
}
