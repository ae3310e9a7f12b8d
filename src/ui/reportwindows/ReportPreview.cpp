/*
 * Shows a recorded report page by page in a modal dialog and turns its buttons and keys into page
 * changes, zoom changes and signals. Page changes go through goToPage, which moves the page view,
 * scrolls to the top and lets updateControls bring the spin box and buttons into line. Zoom
 * changes go through setZoom to applyZoom, which turns the kept mode into a factor; fitted modes
 * are worked out again when the window is resized. The report is held by reference, so it must
 * outlive the dialog.
 */
#include "ReportPreview.h"

#include "reports/RecordedReport.h"
#include "ui/dialogs/AccessibleText.h"
#include "ui/eventrules/ScreenCentre.h"
#include "ui/reportwindows/PreviewPageView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Must stay in ascending order: zoomIn takes the first larger entry, and zoomOut, searching from
// the end, the first smaller one.
const QList<int> kZoomSteps = {25, 50, 75, 100, 125, 150, 200, 300, 400};
const QString kAssinarDica =
    QStringLiteral("Salvar o relatório em PDF assinado com o certificado digital do fornecedor (Ctrl+Shift+S)");

// The tool buttons side by side, scrolled sideways where the window is narrower than they are: with
// large text (QT_SCALE_FACTOR 2) on a laptop's screen they would otherwise hold the window wider
// than the screen, and the right-hand buttons, "Fechar" among them, out of sight.
class ToolStrip : public QScrollArea
{
public:
    ToolStrip(QWidget* tools, QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("previewTools"));
        setWidget(tools);
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        viewport()->setBackgroundRole(QPalette::Window);
    }

    // Adds the scroll bar's height while the strip is too narrow, so the bar does not cover the
    // buttons: tools 40 high with a bar of 15 ask for 55.
    QSize sizeHint() const override
    {
        QSize size = widget()->sizeHint();
        if (m_narrow)
            size.rheight() += horizontalScrollBar()->sizeHint().height();
        return size;
    }
    QSize minimumSizeHint() const override { return QSize(0, sizeHint().height()); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        // Only widths are compared, so the extra height that follows cannot flip the result and
        // start a loop of resizes.
        const bool narrow = event->size().width() < widget()->minimumSizeHint().width();
        if (narrow != m_narrow) {
            m_narrow = narrow;
            // The size hint has just changed, and the layout asks for it again only when told.
            updateGeometry();
        }
    }

private:
    bool m_narrow = false;
};

} // namespace

// Buttons stand in the order of the addButton calls, since each is appended to the tool layout; a
// new control has to be created at the place where it belongs. applyZoom and updateControls come
// last because they use the widgets built before them.
ReportPreview::ReportPreview(const RecordedReport& report, const PreviewZoom& zoom, bool canPrint, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      m_report(report), m_zoom(zoom)
{
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(QStringLiteral("Report Preview"));
    setModal(true);

    m_toolBar = new QWidget(this);
    auto* tools = new QHBoxLayout(m_toolBar);
    tools->setContentsMargins(4, 4, 4, 4);

    m_view = new PreviewPageView(report);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewScroll"));
    m_scroll->setWidget(m_view);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setAccessibleName(QStringLiteral("Relatório"));

    QToolButton* first = addButton(QStringLiteral("firstPage"), QStringLiteral("|<"), QStringLiteral("Primeira página"),
                                   QKeySequence(Qt::Key_Home));
    QToolButton* previous = addButton(QStringLiteral("previousPage"), QStringLiteral("<"),
                                      QStringLiteral("Página anterior"), QKeySequence(Qt::Key_PageUp));
    m_pageNumber = new QSpinBox(m_toolBar);
    m_pageNumber->setObjectName(QStringLiteral("pageNumber"));
    // At least 1, so that a report without pages still gives the spin box a valid range.
    m_pageNumber->setRange(1, qMax(1, int(report.pages.size())));
    // Typing 12 jumps once, when the entry is finished, instead of to page 1 first and then to
    // page 12.
    m_pageNumber->setKeyboardTracking(false);
    m_pageNumber->setToolTip(QStringLiteral("Número da página"));
    m_pageNumber->setAccessibleName(QStringLiteral("Número da página"));
    tools->addWidget(m_pageNumber);
    m_pageCount = new QLabel(m_toolBar);
    m_pageCount->setObjectName(QStringLiteral("pageCount"));
    m_pageCount->setTextFormat(Qt::PlainText);
    m_pageCount->setText(QStringLiteral("de %1").arg(report.pages.size()));
    tools->addWidget(m_pageCount);
    QToolButton* next = addButton(QStringLiteral("nextPage"), QStringLiteral(">"), QStringLiteral("Próxima página"),
                                  QKeySequence(Qt::Key_PageDown));
    QToolButton* last = addButton(QStringLiteral("lastPage"), QStringLiteral(">|"), QStringLiteral("Última página"),
                                  QKeySequence(Qt::Key_End));
    tools->addSpacing(16);
    QToolButton* out = addButton(QStringLiteral("zoomOut"), QStringLiteral("−"), QStringLiteral("Diminuir o zoom"),
                                 QKeySequence(QKeySequence::ZoomOut));
    m_zoomText = new ValueLabel(m_toolBar);
    m_zoomText->setAccessibleName(QStringLiteral("Zoom"));
    m_zoomText->setObjectName(QStringLiteral("zoomText"));
    m_zoomText->setTextFormat(Qt::PlainText);
    m_zoomText->setMinimumWidth(m_zoomText->fontMetrics().horizontalAdvance(QStringLiteral("0000 %")));
    m_zoomText->setAlignment(Qt::AlignCenter);
    tools->addWidget(m_zoomText);
    QToolButton* in = addButton(QStringLiteral("zoomIn"), QStringLiteral("+"), QStringLiteral("Aumentar o zoom"),
                                QKeySequence(QKeySequence::ZoomIn));
    QToolButton* width =
        addButton(QStringLiteral("zoomPageWidth"), QStringLiteral("&Largura"), QStringLiteral("Largura da página"));
    QToolButton* whole =
        addButton(QStringLiteral("zoomWholePage"), QStringLiteral("&Página inteira"), QStringLiteral("Página inteira"));
    tools->addSpacing(16);
    QToolButton* print = addButton(QStringLiteral("printReport"), QStringLiteral("&Imprimir..."),
                                   QStringLiteral("Imprimir o relatório"), QKeySequence(QKeySequence::Print));
    print->setEnabled(canPrint);
    QToolButton* save =
        addButton(QStringLiteral("savePdf"), QStringLiteral("&Salvar PDF…"),
                  QStringLiteral("Salvar o relatório em PDF (Ctrl+S)"), QKeySequence(Qt::CTRL | Qt::Key_S));
    m_signedSave = addButton(QStringLiteral("saveSignedPdf"), QStringLiteral("Salvar PDF &assinado…"), kAssinarDica,
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    tools->addStretch();
    QToolButton* close = addButton(QStringLiteral("closePreview"), QStringLiteral("&Fechar"),
                                   QStringLiteral("Fechar a visualização (Esc)"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new ToolStrip(m_toolBar, this));
    layout->addWidget(m_scroll, 1);

    // Indexes start at 0 while the spin box starts at 1, so an entry of 3 goes to index 2.
    // updateControls keeps the steps inside the report by disabling the buttons at either end.
    connect(first, &QToolButton::clicked, this, [this] { goToPage(0); });
    connect(previous, &QToolButton::clicked, this, [this] { goToPage(page() - 1); });
    connect(next, &QToolButton::clicked, this, [this] { goToPage(page() + 1); });
    connect(last, &QToolButton::clicked, this, [this] { goToPage(int(m_report.pages.size()) - 1); });
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int number) { goToPage(number - 1); });
    connect(in, &QToolButton::clicked, this, &ReportPreview::zoomIn);
    connect(out, &QToolButton::clicked, this, &ReportPreview::zoomOut);
    // The 100 has no effect in the two fitted modes: applyZoom replaces it with the computed
    // factor.
    connect(width, &QToolButton::clicked, this, [this] { setZoom({PreviewZoom::Mode::PageWidth, 100}); });
    connect(whole, &QToolButton::clicked, this, [this] { setZoom({PreviewZoom::Mode::WholePage, 100}); });
    connect(print, &QToolButton::clicked, this, &ReportPreview::printRequested);
    connect(save, &QToolButton::clicked, this, &ReportPreview::savePdfRequested);
    connect(m_signedSave, &QToolButton::clicked, this, &ReportPreview::signedPdfRequested);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    // The window has no final size yet; resizeEvent works a fitted zoom out again when it gets
    // one.
    applyZoom();
    updateControls();
    m_scroll->setFocus();
}

// Needs m_toolBar with its layout already set. The object name is more than a label:
// updateControls finds the page buttons by it. Keys go through click(), so they take the same path
// as the mouse.
QToolButton* ReportPreview::addButton(const QString& objectName, const QString& text, const QString& tip,
                                      const QKeySequence& key)
{
    auto* button = new QToolButton(m_toolBar);
    button->setObjectName(objectName);
    button->setText(text);
    button->setToolTip(tip);
    // A button that shows only signs ("|<", "+") is named by what it does.
    if (!text.contains(QRegularExpression(QStringLiteral("\\w"))))
        button->setAccessibleName(tip);
    button->setAutoRaise(true);
    m_toolBar->layout()->addWidget(button);
    if (!key.isEmpty()) {
        // Window-wide, so the keys work whichever control has the focus.
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, button, [button] {
            if (button->isEnabled())
                button->click();
        });
    }
    return button;
}

void ReportPreview::setSigningUnavailable(const QString& reason)
{
    m_signedSave->setEnabled(reason.isEmpty());
    // A disabled button still shows its tip: the place to say why it cannot be used.
    m_signedSave->setToolTip(reason.isEmpty() ? kAssinarDica : reason);
}

void ReportPreview::removeSigning()
{
    // Hiding alone would leave the shortcut working, since it clicks any enabled button, visible
    // or not.
    m_signedSave->setEnabled(false);
    m_signedSave->hide();
}

// Blocks until the preview is closed and returns the dialog's result.
int ReportPreview::run(bool maximized)
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
    if (maximized && screen) {
        // Without a window manager nothing would maximise the window: give it the area itself.
        setGeometry(screen->availableGeometry());
        setWindowState(windowState() | Qt::WindowMaximized);
    } else if (screen) {
        const QRect area = screen->availableGeometry();
        // Multiplied before dividing to lose less in whole numbers: a width of 1366 gives 4098 / 4
        // = 1024. The resize comes first because centring depends on the size.
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
        centreOnScreen(this);
    }
    return exec();
}

int ReportPreview::page() const
{
    return m_view->page();
}

void ReportPreview::goToPage(int index)
{
    m_view->setPage(index);
    m_scroll->verticalScrollBar()->setValue(0);
    updateControls();
}

double ReportPreview::zoomFactor() const
{
    return m_view->zoom();
}

void ReportPreview::setZoom(const PreviewZoom& zoom)
{
    m_zoom = zoom;
    applyZoom();
}

// Goes to the next step above the zoom in force, also from a fitted one: 127 % becomes 150 %. This
// leaves the fitted mode, so later resizes no longer change the zoom. From 400 % up nothing
// happens.
void ReportPreview::zoomIn()
{
    // Rounding keeps a factor held slightly below 1.25 from counting as 124 and choosing 125
    // again.
    const int percent = qRound(zoomFactor() * 100);
    for (int step : kZoomSteps) {
        if (step > percent) {
            setZoom({PreviewZoom::Mode::Percent, step});
            return;
        }
    }
}

// Searches from the largest step down: 127 % becomes 125 %, and at 25 % or less nothing happens.
void ReportPreview::zoomOut()
{
    const int percent = qRound(zoomFactor() * 100);
    for (auto step = kZoomSteps.crbegin(); step != kZoomSteps.crend(); ++step) {
        if (*step < percent) {
            setZoom({PreviewZoom::Mode::Percent, *step});
            return;
        }
    }
}

void ReportPreview::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_zoom.mode != PreviewZoom::Mode::Percent)
        applyZoom();
}

// Turns the kept mode into the view's factor. With room 816 wide, a scroll bar of 16 and a page
// 640 wide, the page-width mode gives 800 / 640 = 1.25, shown as 125 %. The whole-page mode takes
// the smaller of the two ratios, so neither side is cut off.
void ReportPreview::applyZoom()
{
    double zoom = m_zoom.percent / 100.0;
    const QSizeF page = m_view->pageSizeAtFullScale();
    const QSize room = m_scroll->viewport()->size() - QSize(2 * PreviewPageView::kMargin, 2 * PreviewPageView::kMargin);
    // Leave room for the vertical scroll bar that a page-wide zoom brings.
    const int scrollBar = m_scroll->verticalScrollBar()->sizeHint().width();
    if (m_zoom.mode == PreviewZoom::Mode::PageWidth)
        zoom = (room.width() - scrollBar) / page.width();
    else if (m_zoom.mode == PreviewZoom::Mode::WholePage)
        zoom = qMin(room.width() / page.width(), room.height() / page.height());
    // Keeps the factor between 5 % and 800 %; a viewport smaller than its margins would otherwise
    // give a negative zoom.
    m_view->setZoom(qBound(0.05, zoom, 8.0));
    m_zoomText->setText(QString::number(qRound(m_view->zoom() * 100)) + QStringLiteral(" %"));
}

void ReportPreview::updateControls()
{
    const int count = int(m_report.pages.size());
    // Without the blocker, setValue would emit valueChanged and enter goToPage again from within
    // it.
    const QSignalBlocker blocker(m_pageNumber);
    m_pageNumber->setValue(page() + 1);
    // These names must match the ones given to addButton, as the result of findChild is used
    // directly.
    for (const char* name : {"firstPage", "previousPage"})
        m_toolBar->findChild<QToolButton*>(QLatin1String(name))->setEnabled(page() > 0);
    for (const char* name : {"nextPage", "lastPage"})
        m_toolBar->findChild<QToolButton*>(QLatin1String(name))->setEnabled(page() < count - 1);
}
