#include "ProgressWindow.h"

#include "ui/eventrules/ScreenCentre.h"
#include "ui/eventrules/WindowExposure.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QProgressBar>

namespace {

// Long enough for a window manager to frame and map the window, short enough that a display that
// never shows it (a minimised program) does not hold the file operation up.
constexpr int kExposureWaitMsec = 2000;
// About one frame of the display.
constexpr qint64 kFrameMsec = 16;

} // namespace

ProgressWindow::ProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("barra"));
    setWindowTitle(QStringLiteral("Convertendo arquivo de produtos ..."));
    setFixedSize(445, 25);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setGeometry(0, 0, 445, 25);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setProperty("smooth", false);
    m_bar->setAccessibleName(windowTitle());
}

void ProgressWindow::setCaption(const QString& caption)
{
    setWindowTitle(caption);
    // The bar shows no text: what it measures is the window's caption.
    m_bar->setAccessibleName(caption);
}

void ProgressWindow::show()
{
    m_lastPaint.invalidate();
    centreOnScreen(this);
    QDialog::show();
    // The phases run without returning to the event loop, and a bar moved before the window is on
    // the screen is never drawn: under a window manager the whole phase would pass with an empty
    // frame. Wait for the window to appear, taking no user input meanwhile.
    const bool minimised = parentWidget() && parentWidget()->window()->isMinimized();
    if (minimised || !waitUntilExposed(this, kExposureWaitMsec))
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void ProgressWindow::setSmooth()
{
    m_bar->setProperty("smooth", true);
}

void ProgressWindow::setPosition(int percent)
{
    if (m_bar->value() == percent)
        return;
    // Painting the bar at every percent of a short phase cost more than the phase's own rows, and
    // no screen shows more than a frame at a time: the first position of a phase and a full bar
    // are painted at once, the others at most once a frame. A position left unpainted is painted
    // by the next return to the event loop, such as the error box of a phase that failed.
    const bool paintNow =
        isVisible() && (!m_lastPaint.isValid() || m_lastPaint.elapsed() >= kFrameMsec || percent == m_bar->maximum());
    if (paintNow) {
        m_bar->setValue(percent);
        m_bar->repaint();
        m_lastPaint.start();
        return;
    }
    // The bar repaints itself on a large enough change; only the frame decides here.
    m_bar->setUpdatesEnabled(false);
    m_bar->setValue(percent);
    m_bar->setUpdatesEnabled(true);
}

void ProgressWindow::close()
{
    hide();
}

void ProgressWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
}

void ProgressWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc would hide a dialog; this one is only ever hidden by the operation that showed it.
    event->accept();
}
