/*
 * Prepares a sample bid on a temporary medium and drives a real main window over it with simulated
 * keys. The constructor writes the files, a test may then replace some of them, and open() builds
 * the window; whatever the window is to find at start must be in place before that call.
 */
#include "WindowFixture.h"

#include "common/TextLines.h"
#include "support/SampleBid.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

WindowFixture::WindowFixture()
{
    laySampleBid(medium);
    medium.putLines(QStringLiteral("leiame.txt"), {QStringLiteral("AJUDA")});
}

QString WindowFixture::product(int codigo, const QString& nome, const QString& unidade, const QString& quant,
                               const QString& marca, const QString& valor)
{
    return dadosProduct(codigo, nome, unidade, quant, marca, valor);
}

void WindowFixture::setProducts(const QStringList& dadosLines)
{
    medium.putLines(QStringLiteral("dados.cot"), dadosLines);
}

void WindowFixture::setNumberedProducts(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << product(i, QStringLiteral("PRODUTO %1").arg(i), QStringLiteral("UNIDADE"), QStringLiteral("1.000"));
    setProducts(lines);
}

bool WindowFixture::open()
{
    m_window = std::make_unique<MainWindow>(state, medium.medium(), prompter);
    m_window->setProgress(&progress);
    m_window->show();
    m_window->activateWindow();
    return QTest::qWaitForWindowActive(m_window.get());
}

QWidget* WindowFixture::focus()
{
    return QApplication::focusWidget();
}

void WindowFixture::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    // With no focused widget the active window takes the key, so menu shortcuts can still be
    // tried.
    QWidget* target = focus() ? focus() : QApplication::activeWindow();
    QTest::keyClick(target, key, modifiers);
}

void WindowFixture::type(const QString& text)
{
    for (const QChar c : text) {
        // The focus is looked up again for each character, because a key may move it.
        QWidget* target = focus() ? focus() : QApplication::activeWindow();
        QTest::keyClick(target, c.toLatin1());
    }
}

bool WindowFixture::openProducts()
{
    c().Cotao2->trigger();
    // Both matter: the price field must be shown and also be ready for typing.
    return !c().vr_unitario->isHidden() && focus() == c().vr_unitario;
}

QStringList WindowFixture::dadosLines() const
{
    return splitTextLines(medium.bytes(QStringLiteral("dados.cot")));
}
