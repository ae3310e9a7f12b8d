/*
 * Keeps the user informed while a report blocks the user interface thread. showNow opens the
 * window and pumps events until it can paint, then showPage repaints the label directly for each
 * page.
 */
#include "ReportStatusWindow.h"

#include "ui/eventrules/ScreenCentre.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <QWindow>

ReportStatusWindow::ReportStatusWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("reportStatus"));
    setWindowTitle(QStringLiteral("Report Status"));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("statusText"));
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    setFixedSize(300, 80);
}

void ReportStatusWindow::showNow()
{
    m_text->clear();
    centreOnScreen(this);
    show();
    raise();
    // Under a window manager a window just shown is not exposed yet and paints nothing.
    const QDeadlineTimer deadline(1000);
    // Runs at least one round of up to 10 ms, and gives up after a second so that a window never
    // exposed cannot hold up the report.
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    } while (windowHandle() && !windowHandle()->isExposed() && !deadline.hasExpired());
}

void ReportStatusWindow::showPage(const QString& format, int page)
{
    const QString text = QString(format).replace(QStringLiteral("%p"), QString::number(page));
    m_text->setText(text);
    if (isVisible())
        m_text->repaint();
    emit textShown(text);
}

QString ReportStatusWindow::text() const
{
    return m_text->text();
}

void ReportStatusWindow::closeEvent(QCloseEvent* event)
{
    // Only the report run hides it.
    event->ignore();
}

// QDialog would treat Escape as a reject and hide the window in mid-run, so keys are swallowed
// here.
void ReportStatusWindow::keyPressEvent(QKeyEvent* event)
{
    event->accept();
}
