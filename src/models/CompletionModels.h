#pragma once

#include "core/EnumSupport.h"
#include "core/StudioClock.h"
#include "store/StoreObject.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

class EntityInfo;

enum class ProofRecordStatus { draft, ready, sent, changesRequested, approved, declined };

template <>
struct EnumCases<ProofRecordStatus> {
    static constexpr std::array<std::pair<ProofRecordStatus, const char*>, 6> table{{
        {ProofRecordStatus::draft, "Draft"},
        {ProofRecordStatus::ready, "Ready"},
        {ProofRecordStatus::sent, "Sent"},
        {ProofRecordStatus::changesRequested, "Changes Requested"},
        {ProofRecordStatus::approved, "Approved"},
        {ProofRecordStatus::declined, "Declined"},
    }};
};

// One numbered revision of an order's customer proof: the message, the approval terms,
// the customer's answer and when it was made, sent and approved. It names its order
// only by id and copied texts, so deleting the order leaves its proofs behind. Never
// deleted.
class ProofRecord final : public StoreObject {
public:
    ProofRecord();
    ProofRecord(const QUuid& id, const std::optional<QUuid>& orderID, const QString& orderNumber,
                const QString& customerName, const QString& proofTitle, std::int64_t revisionNumber,
                ProofRecordStatus status, const QString& proofMessage, const QString& approvalTerms,
                const QString& customerResponse, const QDateTime& generatedAt, const std::optional<QDateTime>& sentAt,
                const std::optional<QDateTime>& approvedAt, const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(std::optional<QUuid>, orderID, setOrderID)
    STORE_FIELD(QString, orderNumber, setOrderNumber)
    STORE_FIELD(QString, customerName, setCustomerName)
    STORE_FIELD(QString, proofTitle, setProofTitle)
    STORE_FIELD(std::int64_t, revisionNumber, setRevisionNumber)
    STORE_FIELD(QString, statusRawValue, setStatusRawValue)
    STORE_FIELD(QString, proofMessage, setProofMessage)
    STORE_FIELD(QString, approvalTerms, setApprovalTerms)
    STORE_FIELD(QString, customerResponse, setCustomerResponse)
    STORE_FIELD(QDateTime, generatedAt, setGeneratedAt)
    STORE_FIELD(std::optional<QDateTime>, sentAt, setSentAt)
    STORE_FIELD(std::optional<QDateTime>, approvedAt, setApprovedAt)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)

public:
    // Exact match; any other text reads as draft and stays stored as it is.
    ProofRecordStatus status() const { return enumValueOr(m_statusRawValue, ProofRecordStatus::draft); }
    // Stores the status, then stamps updatedAt with the clock's time, even when the
    // status is unchanged. The only accessor that sets a date.
    void setStatus(ProofRecordStatus status, const StudioClock& clock = systemNow);

    // "Rev 3".
    QString displayRevision() const;
};

// One check of a checklist. Not stored: the lists are built anew whenever needed.
struct ProductionChecklistItem {
    QUuid id;
    QString title;
    QString detail;
    bool isRequired = false;
    bool isComplete = false;

    bool operator==(const ProductionChecklistItem&) const = default;
};
