// Ending the program from outside: a termination signal or the end of the desktop session.
#include "ui/mainwindow/MainWindow.h"

#include <QSessionManager>

bool MainWindow::endOnRequest(const std::function<bool()>& mayAsk)
{
    // A command is waiting for the user (a message box, a dialog): its tables must not be saved or
    // freed under it.
    if (m_commandDepth > 0)
        return false;
    if (productViewOpen()) {
        bool left = false;
        runCommand([&] { left = leaveProductView(mayAsk); });
        if (!left || productViewOpen())
            return false;
    }
    m_closeAllowed = true;
    close();
    return true;
}

void MainWindow::endOnSignal()
{
    if (m_commandDepth > 0) {
        m_endPending = true;
        return;
    }
    endOnRequest([] { return true; });
}

void MainWindow::commitDataRequest(QSessionManager& manager)
{
    // Boxes only with the session manager's leave; asked for only when the save has failed.
    bool interactionAsked = false;
    bool interactionAllowed = false;
    const auto mayAsk = [&] {
        if (!interactionAsked) {
            interactionAsked = true;
            interactionAllowed = manager.allowsInteraction();
        }
        return interactionAllowed;
    };
    if (!endOnRequest(mayAsk) && mayAsk())
        manager.cancel();
}
