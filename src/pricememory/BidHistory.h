#pragma once

#include "pricememory/PriceMemoryTypes.h"

#include <QDate>
#include <QList>
#include <QString>

class PriceStore;
struct QuotationState;
struct dad_cab;

// What the bid's own commands give the price memory: the final proposal's prices once regin.txt is
// written, and an older bid's folder for a supplier's first use of the memory.

// The bid as the memory names it: its buyer and process from the header record.
BidHeader bidHeaderOf(const dad_cab& cabecalho, const QDate& date);

// The loaded products that have a price, each with its description lines (mat_tipop, else
// mat_espec) joined by blanks.
QList<BidProduct> quotedProducts(const QuotationState& state);

inline const QString kHistoryNotUpdated = QStringLiteral("A proposta foi gravada, mas o histórico de preços não foi "
                                                         "atualizado: %1");

// For the final proposal, after regin.txt was written and with the products still loaded: records
// the quoted products as the prices of this bid, replacing an earlier issue of the same bid, and
// merges the index when the bid brought many texts new to it (PriceStore::mergeIndexIfGrown). Never
// throws: a memory that fails must not undo or hide the proposal. Returns the boxes to show, in
// order: a damaged memory's notice, or kHistoryNotUpdated with the reason; none when all went well.
QStringList recordFinalProposal(PriceStore& store, const QuotationState& state,
                                const QDate& date = QDate::currentDate());

inline const QString kFolderWithoutDados = QStringLiteral("A pasta %1 não tem o arquivo dados.cot.");
inline const QString kFolderWithoutRegcab = QStringLiteral("A pasta %1 não tem o arquivo regcab.txt.");
inline const QString kFolderWithoutQuotes = QStringLiteral("O arquivo dados.cot da pasta %1 não tem nenhum produto "
                                                           "cotado.");

struct AddedBid
{
    BidHeader header;
    int products = 0;
};

// "Adicionar licitação...": the quoted products of an older bid's folder (regcab.txt for the buyer
// and process, dados.cot for the prices, regdes.txt for the descriptions when present), recorded as
// a bid dated by its dados.cot. A folder without dados.cot or regcab.txt, or with nothing quoted, is
// refused with a CommandError saying so; the files' own failures are thrown as the medium throws them.
AddedBid addBidFolder(PriceStore& store, const QString& folder);
