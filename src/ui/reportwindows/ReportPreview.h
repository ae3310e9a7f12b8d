#pragma once

#include "ui/reportwindows/OutputOptions.h"

#include <QDialog>

class PreviewPageView;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;
struct RecordedReport;

// "Report Preview": the recorded pages one at a time, with page navigation, zoom, printing and
// saving as PDF, plain or signed. Printing and saving are left to whoever opened it, through its signals.
class ReportPreview : public QDialog
{
    Q_OBJECT

public:
    ReportPreview(const RecordedReport& report, const PreviewZoom& zoom, bool canPrint, QWidget* parent = nullptr);

    // Disables "Salvar PDF assinado…" and tells why in its tip; an empty reason enables it.
    void setSigningUnavailable(const QString& reason);
    // A build without signing shows no signing button at all.
    void removeSigning();

    // Opens modal; maximised fills the screen's available area, with or without a window manager.
    int run(bool maximized);

    int page() const;
    void goToPage(int index);
    double zoomFactor() const;
    void setZoom(const PreviewZoom& zoom);
    void zoomIn();
    void zoomOut();

signals:
    void printRequested();
    void savePdfRequested();
    void signedPdfRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* addButton(const QString& objectName, const QString& text, const QString& tip,
                           const QKeySequence& key = {});
    void applyZoom();
    void updateControls();

    const RecordedReport& m_report;
    PreviewZoom m_zoom;
    PreviewPageView* m_view;
    QScrollArea* m_scroll;
    QSpinBox* m_pageNumber;
    QLabel* m_pageCount;
    QLabel* m_zoomText;
    QWidget* m_toolBar;
    QToolButton* m_signedSave;
};
