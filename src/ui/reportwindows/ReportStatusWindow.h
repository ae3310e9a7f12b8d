#pragma once

#include <QDialog>

class QLabel;

// "Report Status": says which page is being produced or printed. The work runs on the user
// interface thread without returning to the event loop, so every change is painted at once.
class ReportStatusWindow : public QDialog
{
    Q_OBJECT

public:
    explicit ReportStatusWindow(QWidget* parent = nullptr);

    // Shows the window and waits (briefly, taking no user input) until it can be painted.
    void showNow();
    // "Generating page %p" or "Printing page %p" with the page number in place of %p.
    void showPage(const QString& format, int page);
    QString text() const;

signals:
    void textShown(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_text;
};
