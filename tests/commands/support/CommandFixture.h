#pragma once

#include "support/FakeReportSystem.h"
#include "support/RecordingProgress.h"
#include "support/ScriptedPrompter.h"
#include "support/TempDataHome.h"
#include "support/TempMedium.h"

#include "commands/CommandContext.h"
#include "products/QuotationState.h"

#include <QStringList>

// A bid on a temporary medium whose header names a supplier, the header loaded as the main window
// loads it at start, with messages answered by a script, file phases recorded and reports run by a
// fake report system. dados.cot holds two unquoted products unless the test lays down others.
struct CommandFixture
{
    CommandFixture();

    // One dados.cot line: code, name, unit, quantity, brand, price.
    static QString product(int codigo, const QString& nome, const QString& unidade, const QString& quant,
                           const QString& marca = {}, const QString& valor = QStringLiteral("0.0000"));
    void setProducts(const QStringList& dadosLines) const;
    QStringList dadosLines() const;
    bool tablesEmpty() const;

    CommandContext context() { return {state, medium.medium(), prompter, progress}; }
    // The header texts are asked for when the pages are drawn; `headerReads` counts the asks.
    ReportRun run()
    {
        return {reports, [this] {
                    ++headerReads;
                    return ReportHeaderTexts{QStringLiteral("CIDADE DE TESTE"), state.cabecalho.fornecedor.trimmed(),
                                             state.cabecalho.processo.trimmed(), QStringLiteral("PREGAO")};
                }};
    }

    // The price memory of the final proposal and "Preços anteriores", apart from the user's.
    TempDataHome dataHome;
    TempMedium medium;
    QuotationState state;
    ScriptedPrompter prompter;
    RecordingProgress progress;
    FakeReportSystem reports;
    int headerReads = 0;
};
