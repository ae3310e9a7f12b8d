#include "app/StartupCheck.h"
#include "common/AppTitle.h"
#include "common/CommandError.h"
#include "common/Medium.h"
#include "products/QuotationState.h"
#include "ui/MainWindow.h"
#include "ui/MessageBoxPrompter.h"
#include "ui/ProgressWindow.h"
#include "ui/ReportComponent.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kAppTitle);

    // Qt's own dialogs (print and preview) in Portuguese.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_pt_BR"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // The program works in its current folder, the medium handed out by the buyer.
    const Medium medium(QDir::currentPath());
    MessageBoxPrompter prompter;

    try {
        if (!mediumIsUsable(medium, prompter))
            return 0;
    } catch (const CommandError& error) {
        prompter.errorBox(error);
        return 1;
    }

    QuotationState state;
    MainWindow window(state, medium, prompter);
    prompter.setParent(&window);
    ProgressWindow barra(&window);
    window.setProgress(&barra);
    ReportComponent reports(prompter, &window);
    window.setReportSystem(&reports);
    window.show();
    return QApplication::exec();
}
