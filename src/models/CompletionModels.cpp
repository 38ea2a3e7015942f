/*
 * Implements the proof record: building it, describing it to the store, changing its status and
 * showing its revision. The status is held only as raw text, so the constructor and setStatus
 * convert the case with rawValue and status() in the header converts it back.
 */
#include "models/CompletionModels.h"

#include "store/EntityInfo.h"

ProofRecord::ProofRecord() = default;

// Status and dates are independent: an approved proof with no approvedAt is accepted as passed, so
// the caller must keep them consistent.
ProofRecord::ProofRecord(const QUuid& id, const std::optional<QUuid>& orderID, const QString& orderNumber,
                         const QString& customerName, const QString& proofTitle, std::int64_t revisionNumber,
                         ProofRecordStatus status, const QString& proofMessage, const QString& approvalTerms,
                         const QString& customerResponse, const QDateTime& generatedAt,
                         const std::optional<QDateTime>& sentAt, const std::optional<QDateTime>& approvedAt,
                         const QDateTime& createdAt, const QDateTime& updatedAt)
    : m_orderID(orderID)
    , m_orderNumber(orderNumber)
    , m_customerName(customerName)
    , m_proofTitle(proofTitle)
    , m_revisionNumber(revisionNumber)
    , m_statusRawValue(rawValue(status))
    , m_proofMessage(proofMessage)
    , m_approvalTerms(approvalTerms)
    , m_customerResponse(customerResponse)
    , m_generatedAt(generatedAt)
    , m_sentAt(sentAt)
    , m_approvedAt(approvedAt)
    , m_createdAt(createdAt)
    , m_updatedAt(updatedAt)
{
    setId(id);
}

const EntityInfo& ProofRecord::staticEntityInfo()
{
    // Built once and shared by all proofs.
    static const std::unique_ptr<EntityInfo> info = EntityBuilder<ProofRecord>("ProofRecord", "proof")
        .attribute("orderID", &ProofRecord::m_orderID)
        .attribute("orderNumber", &ProofRecord::m_orderNumber)
        .attribute("customerName", &ProofRecord::m_customerName)
        .attribute("proofTitle", &ProofRecord::m_proofTitle)
        .attribute("revisionNumber", &ProofRecord::m_revisionNumber)
        .attribute("statusRawValue", &ProofRecord::m_statusRawValue)
        .attribute("proofMessage", &ProofRecord::m_proofMessage)
        .attribute("approvalTerms", &ProofRecord::m_approvalTerms)
        .attribute("customerResponse", &ProofRecord::m_customerResponse)
        .attribute("generatedAt", &ProofRecord::m_generatedAt)
        .attribute("sentAt", &ProofRecord::m_sentAt)
        .attribute("approvedAt", &ProofRecord::m_approvedAt)
        .attribute("createdAt", &ProofRecord::m_createdAt)
        .attribute("updatedAt", &ProofRecord::m_updatedAt)
        .build();
    return *info;
}

// Leaves sentAt and approvedAt alone, so a caller moving a proof to sent or approved sets those
// dates itself.
void ProofRecord::setStatus(ProofRecordStatus status, const StudioClock& clock)
{
    setStatusRawValue(rawValue(status));
    // The clock is read at the moment of the change; passing another clock gives a chosen time.
    setUpdatedAt(clock());
}

QString ProofRecord::displayRevision() const
{
    // QString::number ignores the user's locale and adds no grouping, so 1200 shows as "Rev 1200".
    return QStringLiteral("Rev ") + QString::number(m_revisionNumber);
}
