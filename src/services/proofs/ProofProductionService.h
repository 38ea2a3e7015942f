#pragma once

// Turns an order into its paperwork: the next proof revision with its customer
// message and approval terms, the quality checklist and the production sheet. Keeps
// nothing between calls and never writes to the store: the caller inserts the proof
// it is given, if it wants it kept.

#include "core/StudioClock.h"
#include "core/UuidSource.h"
#include "models/CompletionModels.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class CustomerOrder;

class ProofProductionService {
public:
    // The terms every new proof carries unless the service is given others.
    static const QString& defaultApprovalTerms();

    explicit ProofProductionService(QString approvalTerms = defaultApprovalTerms());

    QString approvalTerms;
    // Where the proof's times and identifiers come from; tests fix them.
    StudioClock now = systemNow;
    UuidSource newID = newUuid;

    // The order's next revision number: one above the highest revision among the
    // proofs whose orderID is the order's id, 1 when there is none. Proofs without an
    // orderID never count; gaps are not filled.
    static std::int64_t nextRevisionNumber(const CustomerOrder& order, const QList<ProofRecord*>& existingProofs);

    // A new proof of the order, status Ready, not yet in any store.
    std::unique_ptr<ProofRecord> makeProofRecord(const CustomerOrder& order,
                                                 const QList<ProofRecord*>& existingProofs) const;

    // The message asking the customer to approve the proof.
    static QString proofMessage(const CustomerOrder& order);

    // The eight production checks, each with a fresh id and not complete; the first
    // tells the order's proof approval status.
    QList<ProductionChecklistItem> qualityChecklist(const CustomerOrder& order) const;

    // The plain-text work order of the order, its checks last.
    QString productionSheet(const CustomerOrder& order) const;
};

// The checks to go through before a new build of the studio is handed out.
namespace ReleaseReadinessService {

// Eight items, each with a fresh id, none complete; only the last is optional.
QList<ProductionChecklistItem> checklist(const UuidSource& newID = newUuid);

} // namespace ReleaseReadinessService
