// Price and brand entry in the product view: every change is stored at once into the current row.
#include "ui/mainwindow/MainWindow.h"

#include "common/AnsiText.h"
#include "products/PriceText.h"
#include "products/QuotationState.h"
#include "ui/eventrules/TypedCharFilter.h"
#include "ui/mainwindow/PriceTextRule.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

bool isPriceKey(ushort key)
{
    return key == TypedKey::Backspace || key == TypedKey::Enter || key == ',' || key == '.' ||
           (key >= '0' && key <= '9');
}

// Long enough to read a sentence, short enough not to stand over the next hint.
constexpr int kRefusalShownMs = 5000;

bool isRefusedInBrand(ushort key)
{
    return kBrandRefusedCharacters.contains(QChar(key));
}

} // namespace

void MainWindow::vr_unitarioKeyPress(ushort& key)
{
    const MainWindowControls& c = m_controls;
    const ushort typed = key;
    if (key == TypedKey::Esc)
        c.volta->click();
    if (!isPriceKey(key))
        key = 0;
    // "1.234" then ",": the point grouped thousands, and a Brazilian goes on to type "1.234,56".
    if (key == ',' && !c.vr_unitario->hasSelectedText() &&
        c.vr_unitario->cursorPosition() == c.vr_unitario->text().size()) {
        if (const std::optional<QString> grouped = withoutThousandsPoint(c.vr_unitario->text()))
            m_priceRule->assign(*grouped);
    }
    if (key == TypedKey::Enter) {
        setActiveControl(c.marca);
        if (const dad_prod* row = currentRow())
            m_priceRule->assign(priceEditText(row->valor));
        journalCurrentProduct();
    }
    // Enter never reaches the text, which now holds the price with its four decimals.
    if (key == TypedKey::Enter)
        key = 0;
    // The rules look at the text the key would make, with a selection typed over, so that a new
    // price can be typed over the one shown selected on arrival.
    if (key != 0 && key != TypedKey::Backspace) {
        const QLineEdit* edit = c.vr_unitario;
        const QString produced = textAfterTyping(edit->text(), edit->cursorPosition(), edit->selectionStart(),
                                                 edit->selectionLength(), QChar(key));
        if (!priceTextWithinRules(produced))
            key = 0;
    }
    if (key == 0 && typed != TypedKey::Esc && typed != TypedKey::Enter)
        refusePriceChange(priceKeyRefusedText());
}

void MainWindow::refusePriceChange(const QString& reason)
{
    QApplication::beep();
    m_controls.StatusBar1->showMessage(reason, kRefusalShownMs);
}

void MainWindow::vr_unitarioChange()
{
    dad_prod* row = currentRow();
    if (!row)
        return;
    row->valor = valorFromPriceText(m_controls.vr_unitario->text());
    const QString total = lineTotalShortText(row->quant, row->valor);
    m_controls.vr_total->setText(total);
    setHint(m_controls.vr_total, lineTotalHint(total));
}

void MainWindow::marcaChange()
{
    if (dad_prod* row = currentRow())
        row->marca.assign(m_controls.marca->text());
}

void MainWindow::marcaKeyPress(ushort& key)
{
    const MainWindowControls& c = m_controls;
    if (key == TypedKey::Enter) {
        setActiveControl(c.prox->isEnabled() ? c.prox : c.volta);
        marcaChange();
        journalCurrentProduct();
    }
    if (key == TypedKey::Esc) {
        marcaChange();
        c.volta->click();
    }
    if (isRefusedInBrand(key))
        key = 0;
}
