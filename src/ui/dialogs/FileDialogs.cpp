#include "FileDialogs.h"

#include "ui/dialogs/QtTextsInPortuguese.h"
#include "ui/eventrules/ScreenCentre.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>

namespace {

const QString kLastFolderKey = QStringLiteral("ultimaPasta/");

} // namespace

QString documentsFolder()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    return folder;
}

QString runFileDialog(QFileDialog& dialog, QWidget* parent)
{
    // Qt's own dialog: the same on every desktop, and one a test can drive.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    showDatesInPortuguese(dialog);
    // The name is what the user came to type: give its field the keyboard once the dialog is up.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Qt's own size for the dialog is larger than a small screen at a large text scale: its
        // "Cancelar" would be out of reach.
        if (fitOnScreen(&dialog))
            centreOnScreen(&dialog);
        if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            edit->setFocus(Qt::OtherFocusReason);
            edit->selectAll();
        }
    });
    // Each kind of file opens where the user last took or put one of its kind.
    QSettings settings;
    const QString folderKey = kLastFolderKey + dialog.objectName();
    const QString lastFolder = settings.value(folderKey).toString();
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        dialog.setDirectory(lastFolder);
    const int answer = dialog.exec();
    if (parent)
        parent->activateWindow();
    if (answer != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    const QString chosen = dialog.selectedFiles().constFirst();
    settings.setValue(folderKey, QFileInfo(chosen).absolutePath());
    return chosen;
}
