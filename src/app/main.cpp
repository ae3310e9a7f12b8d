#include "app/BidFolder.h"
#include "app/BidLock.h"
#include "app/StartupCheck.h"
#include "app/TerminationSignals.h"
#include "app/WindowIcon.h"
#include "common/AppTitle.h"
#include "common/CommandError.h"
#include "common/Medium.h"
#include "products/QuotationState.h"
#include "ui/dialogs/MessageBoxPrompter.h"
#include "ui/dialogs/ProgressWindow.h"
#include "ui/dialogs/QtTextsInPortuguese.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/reportwindows/ReportComponent.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QSettings>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kAppTitle);

    // Qt's own dialogs (print and preview, save, open, the folder chooser) in Portuguese, their
    // dates written as in Brazil. The program's own numbers never go through QLocale: they keep
    // the separators of the files they come from whatever the default locale is.
    installQtTextsInPortuguese();

    QApplication::setOrganizationName(QStringLiteral("cotacao"));
    QApplication::setWindowIcon(windowIcon());
    MessageBoxPrompter prompter;

    // The program works in its current folder, the medium handed out by the buyer; started from the
    // desktop menu it is in the home folder and asks where the bid is.
    QSettings settings;
    BidFolder bidFolder(
        settings,
        [](const QString& start) {
            QFileDialog chooser(nullptr, QStringLiteral("Selecione a pasta da licitação"), start);
            chooser.setFileMode(QFileDialog::Directory);
            chooser.setOption(QFileDialog::ShowDirsOnly);
            showDatesInPortuguese(chooser);
            if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
                return QString();
            return chooser.selectedFiles().constFirst();
        },
        prompter);
    const QString folder = bidFolder.resolve(QApplication::arguments(), QDir::currentPath());
    if (folder.isEmpty())
        return 0;
    if (!QDir::setCurrent(folder)) {
        prompter.errorBox(IoError(IoError::PathNotFound));
        return 1;
    }
    const Medium medium(QDir::currentPath());
    // Held until main returns: the normal end, a termination signal and the session's end all
    // come back through the event loop.
    const BidLock lock(medium.folder());

    try {
        if (!takeBidFolder(lock, medium, prompter) || !mediumIsUsable(medium, prompter))
            return 0;
    } catch (const CommandError& error) {
        prompter.errorBox(error);
        return 1;
    }
    bidFolder.rememberChoice();

    QuotationState state;
    MainWindow window(state, medium, prompter);
    prompter.setParent(&window);
    ProgressWindow barra(&window);
    window.setProgress(&barra);
    ReportComponent reports(prompter, &window);
    window.setReportSystem(&reports);
    // Shutdown, logout and a plain kill save the entries of the product view before the end.
    TerminationSignals signalBridge;
    QObject::connect(&signalBridge, &TerminationSignals::terminationRequested, &window, &MainWindow::endOnSignal);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, &MainWindow::commitDataRequest,
                     Qt::DirectConnection);
    window.show();
    return QApplication::exec();
}
