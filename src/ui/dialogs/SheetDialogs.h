#pragma once

#include "commands/SheetCommands.h"

class QWidget;

// The windows of the spreadsheet commands: Qt's own save and open dialogs, starting in the user's
// documents folder with the file-name field holding the keyboard (a full path typed there and Enter
// is enough), and the import summary.
class SheetDialogs : public SheetCommandWindows
{
public:
    explicit SheetDialogs(QWidget* parent) : m_parent(parent) {}

    QString askExportFile(const QString& suggestedName) override;
    QString askImportFile() override;
    bool reviewImport(const ImportPlan& plan) override;

private:
    QWidget* m_parent;
};
