/*
 * Shows the session's price suggestions in a table, lets the user tick rows and pick among each
 * row's candidates, and returns the resulting choices. The model holds the offers, ticks and
 * chosen candidates; the labels and the combo box only mirror it and are refilled by showSummary()
 * and showCurrentRow() when it or the current row changes. The buttons for the memory go through
 * workMemory(), which reloads the offers when the session reports a change. Keys pressed in the
 * table are caught by eventFilter() before the table sees them.
 */
#include "PriceMemoryDialog.h"

#include "ui/dialogs/PlainLabel.h"
#include "ui/eventrules/ScreenCentre.h"
#include "ui/pricememory/PriceOffersModel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Preços anteriores");
const QString kAplicar = QStringLiteral("&Aplicar");
const QString kCancelar = QStringLiteral("Cancelar");
// "&Aplicar" takes Alt+A, and Enter as well.
const QString kAdicionar = QStringLiteral("A&dicionar licitação...");
const QString kImportarTabela = QStringLiteral("Importar &tabela de preços...");
const QString kEsquecer = QStringLiteral("&Esquecer...");
const QString kCandidateTitle = QStringLiteral("Produto da sugestão:");
const QString kCandidatesTitle = QStringLiteral("Sugestões para o produto (Alt+Seta para baixo):");
const QString kCandidateItem = QStringLiteral("%1 — %2 — %3 — %4");
const QString kNoBrand = QStringLiteral("sem marca");

// Makes one line of the combo box: price, brand, origin and kind. An empty brand is shown as "sem
// marca" so that the dashes never enclose a gap.
QString candidateItem(const PriceCandidate& candidate)
{
    const QString brand = typedBrand(candidate.brand);
    return kCandidateItem.arg(shownPrice(candidate.price), brand.isEmpty() ? kNoBrand : brand, candidate.origin,
                              candidate.kindText());
}

} // namespace

// The order matters: the signals are connected only once the widgets they touch exist, and
// showOffers() comes last because it fills the summary, the notice, the table and the combo box.
PriceMemoryDialog::PriceMemoryDialog(PriceMemorySession& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("precosAnteriores"));
    setWindowTitle(kTitle);
    setModal(true);
    auto* layout = new QVBoxLayout(this);

    m_summary = plainLabel(QString(), "summary", this);
    layout->addWidget(m_summary);
    m_notice = plainLabel(QString(), "notice", this);
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);

    m_model = new PriceOffersModel(this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("offers"));
    m_table->setAccessibleName(QStringLiteral("Produtos com sugestão de preço"));
    m_table->setModel(m_model);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab then leaves the table for the next control instead of moving from cell to cell.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height, the font's plus 6 pixels, which suits the word wrap being off.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    const QFontMetrics metrics = m_table->fontMetrics();
    // Measured on a long sample price plus two average characters of margin, so the column follows
    // the font in use. Both price columns share it.
    const int priceWidth =
        metrics.horizontalAdvance(QStringLiteral("99.999.999.999,9999")) + 2 * metrics.averageCharWidth();
    m_table->setColumnWidth(PriceOffersModel::Tick, 28);
    m_table->setColumnWidth(PriceOffersModel::Code, metrics.horizontalAdvance(QStringLiteral("9999999")));
    m_table->setColumnWidth(PriceOffersModel::Name, metrics.horizontalAdvance(QLatin1Char('M')) * 20);
    m_table->setColumnWidth(PriceOffersModel::CurrentPrice, priceWidth);
    m_table->setColumnWidth(PriceOffersModel::SuggestedPrice, priceWidth);
    // A brand holds 20 characters; its heading is the wider of the two in most of them.
    const QFontMetrics headingMetrics = m_table->horizontalHeader()->fontMetrics();
    m_table->setColumnWidth(PriceOffersModel::SuggestedBrand,
                            qMax(metrics.horizontalAdvance(QLatin1Char('M')) * 12,
                                 headingMetrics.horizontalAdvance(QStringLiteral("MARCA SUGERIDA")) +
                                     3 * headingMetrics.averageCharWidth()));
    m_table->setColumnWidth(PriceOffersModel::Likeness, metrics.horizontalAdvance(QStringLiteral("mesma descrição")) +
                                                            2 * metrics.averageCharWidth());
    // The origin names the process, the buyer and the date: it takes whatever room is left.
    m_table->horizontalHeader()->setSectionResizeMode(PriceOffersModel::Origin, QHeaderView::Stretch);
    // Installed on the table because it has the focus, and would otherwise handle these keys
    // itself.
    m_table->installEventFilter(this);
    layout->addWidget(m_table, 1);

    layout->addWidget(plainLabel(kCandidateTitle, "candidateTitle", this));
    m_candidateText = plainLabel(QString(), "candidateText", this);
    m_candidateText->setWordWrap(true);
    m_candidateText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_candidateText->setAccessibleName(kCandidateTitle);
    layout->addWidget(m_candidateText);
    QLabel* candidatesTitle = plainLabel(kCandidatesTitle, "candidatesTitle", this);
    layout->addWidget(candidatesTitle);
    m_candidates = new QComboBox(this);
    m_candidates->setObjectName(QStringLiteral("candidates"));
    m_candidates->setAccessibleName(QStringLiteral("Sugestões para o produto"));
    candidatesTitle->setBuddy(m_candidates);
    layout->addWidget(m_candidates);

    // The memory's buttons on the left, the answers on the right.
    auto* buttons = new QHBoxLayout;
    // Buttons are placed in the order of the calls, so the stretch added between two calls is what
    // parts the left group from the right one.
    const auto addButton = [&](const QString& text, const char* name) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        buttons->addWidget(button);
        return button;
    };
    QPushButton* addBid = addButton(kAdicionar, "addBid");
    QPushButton* importList = addButton(kImportarTabela, "importPriceList");
    QPushButton* forget = addButton(kEsquecer, "forget");
    buttons->addStretch(1);
    m_apply = addButton(kAplicar, "apply");
    // Enter in the table applies the choices. A focused push button takes Enter for itself, as
    // buttons in a dialog are auto-default.
    m_apply->setDefault(true);
    QPushButton* cancel = addButton(kCancelar, "cancel");
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The three memory buttons differ only in the session method they pass; workMemory() does the
    // rest.
    connect(addBid, &QPushButton::clicked, this, [this] { workMemory(&PriceMemorySession::addBid); });
    connect(importList, &QPushButton::clicked, this, [this] { workMemory(&PriceMemorySession::importPriceList); });
    connect(forget, &QPushButton::clicked, this, [this] { workMemory(&PriceMemorySession::forget); });
    layout->addLayout(buttons);

    // Recounts on every change the model reports, so the key handlers need not call showSummary()
    // themselves.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this] { showSummary(); });
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { showCurrentRow(); });
    // activated comes only from the user's choice, not from clear() or setCurrentIndex().
    // Refilling the box in showCurrentRow() therefore does not choose a candidate by itself, as it
    // would with currentIndexChanged.
    connect(m_candidates, &QComboBox::activated, this, [this](int candidate) {
        const int row = m_table->currentIndex().row();
        m_model->choose(row, candidate);
        // Refreshes the name and description to those of the candidate just chosen.
        showCurrentRow();
        m_table->setFocus(Qt::OtherFocusReason);
    });

    showOffers();
    resize(1180, 600);
    fitOnScreen(this);
}

// nullopt means the dialog was cancelled; an accepted one gives a list, so callers can tell the
// two apart even if it is empty.
std::optional<QList<PriceChoice>> PriceMemoryDialog::ask()
{
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_model->choices();
}

// Takes the offers anew from the session, when the dialog is built and after each change of the
// memory.
void PriceMemoryDialog::showOffers()
{
    m_model->setOffers(m_session.offers());
    const bool any = m_model->rowCount() > 0;
    // An empty memory takes precedence over the lack of offers. With a filled memory and at least
    // one row the text is empty, and the label is then hidden so that it takes no room.
    m_notice->setText(m_session.memoryEmpty() ? kMemoryEmpty : any ? QString() : kNoOffers);
    m_notice->setVisible(!m_notice->text().isEmpty());
    if (any)
        m_table->setCurrentIndex(m_model->index(0, PriceOffersModel::Code));
    showSummary();
    // Called outright, not left to currentRowChanged: without rows no index is set above, and the
    // candidate of the former offers must still be cleared.
    showCurrentRow();
    m_table->setFocus(Qt::OtherFocusReason);
}

void PriceMemoryDialog::showSummary()
{
    m_summary->setText(offersSummary(m_model->rowCount(), m_model->tickedCount()));
}

// The row is -1 when the table has no current index. A null candidate then blanks the text, and
// the range check keeps at() from being called with a bad index.
void PriceMemoryDialog::showCurrentRow()
{
    const int row = m_table->currentIndex().row();
    const PriceCandidate* candidate = m_model->chosenCandidate(row);
    m_candidateText->setText(candidate ? QStringList{candidate->name, candidate->description}.join(QLatin1Char('\n'))
                                       : QString());
    // Refilled in the order of the offer's candidates, so an index in the box is also the
    // candidate's index. That is what lets the activated handler pass it straight to choose().
    m_candidates->clear();
    if (row >= 0 && row < m_model->offers().size()) {
        for (const PriceCandidate& each : m_model->offers().at(row).candidates)
            m_candidates->addItem(candidateItem(each));
        m_candidates->setCurrentIndex(m_model->chosen(row));
    }
    // One candidate leaves nothing to choose. Alt+Down in eventFilter() relies on this state too.
    m_candidates->setEnabled(m_candidates->count() > 1);
}

// The session method returns whether the offers must be shown again. On false the table is left
// alone, with its ticks and current row; the dialog is made the active window either way.
void PriceMemoryDialog::workMemory(bool (PriceMemorySession::*button)())
{
    if ((m_session.*button)())
        showOffers();
    activateWindow();
}

bool PriceMemoryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_table && event->type() == QEvent::ShortcutOverride) {
        // The table's own Ctrl+A selects every cell; here it ticks every row.
        auto* key = static_cast<QKeyEvent*>(event);
        // Accepting the override makes Qt send the key on as a normal KeyPress instead of firing a
        // shortcut. The test with & lets Ctrl+Shift+A through as well, which is handled below.
        if (key->key() == Qt::Key_A && (key->modifiers() & Qt::ControlModifier)) {
            event->accept();
            return true;
        }
    }
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped because the comparisons below are exact: Alt+Down from the
        // keypad would otherwise not equal Alt alone.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const int row = m_table->currentIndex().row();
        if (key->key() == Qt::Key_Space && modifiers == Qt::NoModifier) {
            m_model->setTicked(row, !m_model->isTicked(row));
            return true;
        }
        // Exact equality parts the two: Ctrl+A ticks every row, Ctrl+Shift+A unticks them.
        if (key->key() == Qt::Key_A && modifiers == Qt::ControlModifier) {
            m_model->setAllTicked(true);
            return true;
        }
        if (key->key() == Qt::Key_A && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
            m_model->setAllTicked(false);
            return true;
        }
        if (key->key() == Qt::Key_Down && modifiers == Qt::AltModifier) {
            if (m_candidates->isEnabled()) {
                m_candidates->setFocus(Qt::OtherFocusReason);
                m_candidates->showPopup();
            }
            // Consumed even when the box is disabled, so that Alt+Down does not move the table's
            // current row.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
