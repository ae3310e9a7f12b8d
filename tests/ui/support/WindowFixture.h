#pragma once

#include "support/RecordingProgress.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDataHome.h"
#include "support/TempMedium.h"
#include "products/QuotationState.h"
#include "ui/mainwindow/MainWindow.h"

#include <QStringList>

#include <memory>

class QLineEdit;

// The main window on a temporary medium whose header names a supplier (so no dialog appears),
// with its messages answered by a script and its file phases recorded. dados.cot is laid down by
// the test; cliente.cot is built at start with produtos_ok 1, so no conversion runs unless asked.
class WindowFixture
{
public:
    WindowFixture();

    // One dados.cot line per product: code, name, unit, quantity, brand, price.
    static QString product(int codigo, const QString& nome, const QString& unidade, const QString& quant,
                           const QString& marca = {}, const QString& valor = QStringLiteral("0.0000"));
    void setProducts(const QStringList& dadosLines);
    // `count` products coded 1, 2, ... named PRODUTO 1, PRODUTO 2, ...
    void setNumberedProducts(int count);

    // Creates the window, shows it and waits until it is active, so focus and shortcuts work.
    bool open();
    MainWindow& window() { return *m_window; }
    const MainWindowControls& c() const { return m_window->controls(); }

    // Keys go where the user's keys go: to the widget that has the focus.
    static QWidget* focus();
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Printable ASCII only, one key at a time.
    static void type(const QString& text);

    // "&Cotação Geral" and checks that the product view opened.
    bool openProducts();
    QStringList dadosLines() const;

    // The price memory of the final proposal and "Preços anteriores", apart from the user's.
    TempDataHome dataHome;
    TempMedium medium;
    QuotationState state;
    ScriptedPrompter prompter;
    RecordingProgress progress;

private:
    std::unique_ptr<MainWindow> m_window;
};
