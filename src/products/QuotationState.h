#pragma once

#include "header/SupplierRegistration.h"
#include "products/DescriptionTable.h"
#include "products/PriceJournal.h"
#include "products/ProductRecords.h"
#include "products/SpecificationIndex.h"

#include <QString>
#include <QVector>

#include <optional>

// Everything the program keeps between events, in one place so a test can build a fresh one.
// The tables hold data only between a load and the next unload; the counts keep their last values.
struct QuotationState : HeaderState
{
    QVector<dad_prod> mat_prod;
    qint32 qt_prod = 0;
    QVector<dad_unid> mat_unid;
    qint32 qt_unid = 0;
    QVector<dad_espec> mat_espec;
    qint32 qt_espec = 0;
    // mat_espec by product code; every load of mat_espec rebuilds it.
    SpecificationIndex espec_por_codigo;
    // Shares its rows with mat_espec when both were loaded from one reading of regdes.txt.
    DescriptionTable mat_tipop;
    qint32 qt_tipop = 0;

    // The row shown or worked on, and the row to show next.
    qint32 prod_atual = 0;
    qint32 prod_sel = 0;

    // The shown product's price and brand as they were when it was shown or last journaled: the
    // product view journals a product it moves on from only when they changed.
    std::optional<JournalEntry> journalBase;

    // Help section of the current screen: 1 header, 2 product, 3 search by code, 4 search by name.
    qint32 tela_ajuda = 0;
    // "C" by code, "N" by name.
    QString tipo_busca;

    // Report kind: "L" listing, "C" price check, "P" final proposal.
    QString tipo_relat;
    // Set by the final proposal before its report runs; only the proposal layout reads them.
    double total_proposta = 0;
    double soma_validacao = 0;

    // Empties the four tables; the counts stay.
    void descarrega_matriz();
};

// The tables are emptied however a command ends: finished, cancelled or stopped by an error.
class UnloadAtEnd
{
public:
    explicit UnloadAtEnd(QuotationState& state) : m_state(state) {}
    ~UnloadAtEnd() { m_state.descarrega_matriz(); }
    UnloadAtEnd(const UnloadAtEnd&) = delete;
    UnloadAtEnd& operator=(const UnloadAtEnd&) = delete;

private:
    QuotationState& m_state;
};
