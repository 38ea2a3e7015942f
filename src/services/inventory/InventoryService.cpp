/*
 * Applies a reservation or a deduction to a material, or throws an InventoryServiceError. Both
 * methods make their checks before the first setter, which is what leaves a refused material
 * unchanged. The error is built through one factory for each kind, which puts zero in the
 * quantities that kind does not use, and its text is worked out once, on construction.
 */
#include "services/inventory/InventoryService.h"

#include "models/InventoryMaterial.h"

InventoryServiceError::InventoryServiceError(Kind kind, const Decimal& required, const Decimal& available,
                                             const Decimal& onHand)
    : m_kind(kind)
    , m_required(required)
    , m_available(available)
    , m_onHand(onHand)
{
    // what() returns a pointer into these bytes, so they must live in the object. The text is
    // built from the members initialised above.
    m_what = errorDescription().toUtf8();
}

InventoryServiceError InventoryServiceError::insufficientAvailable(const Decimal& required, const Decimal& available)
{
    return InventoryServiceError(Kind::insufficientAvailable, required, available, Decimal());
}

InventoryServiceError InventoryServiceError::insufficientOnHand(const Decimal& required, const Decimal& onHand)
{
    return InventoryServiceError(Kind::insufficientOnHand, required, Decimal(), onHand);
}

InventoryServiceError InventoryServiceError::quantityMustBePositive()
{
    return InventoryServiceError(Kind::quantityMustBePositive, Decimal(), Decimal(), Decimal());
}

QString InventoryServiceError::errorDescription() const
{
    switch (m_kind) {
    case Kind::insufficientAvailable:
        return QStringLiteral("Only ") + m_available.svgNumber() + QStringLiteral(" is available, but ")
            + m_required.svgNumber() + QStringLiteral(" is needed.");
    case Kind::insufficientOnHand:
        return QStringLiteral("Only ") + m_onHand.svgNumber() + QStringLiteral(" is on hand, but ")
            + m_required.svgNumber() + QStringLiteral(" is needed.");
    case Kind::quantityMustBePositive:
        break;
    }
    return QStringLiteral("Enter a quantity greater than zero.");
}

bool InventoryServiceError::operator==(const InventoryServiceError& other) const
{
    return m_kind == other.m_kind && m_required == other.m_required && m_available == other.m_available
        && m_onHand == other.m_onHand;
}

void InventoryService::reserve(const Decimal& quantity, InventoryMaterial& material) const
{
    // Refuses zero as well as negatives; a negative quantity would pass the next check and shrink
    // the reservation.
    if (!(quantity > Decimal(0)))
        throw InventoryServiceError::quantityMustBePositive();
    const Decimal available = material.quantityAvailable();
    // Asking for exactly what is available is allowed.
    if (available < quantity)
        throw InventoryServiceError::insufficientAvailable(quantity, available);
    material.setQuantityReserved(material.quantityReserved() + quantity);
}

void InventoryService::deduct(const Decimal& quantity, InventoryMaterial& material) const
{
    if (!(quantity > Decimal(0)))
        throw InventoryServiceError::quantityMustBePositive();
    const Decimal onHand = material.quantityOnHand();
    if (onHand < quantity)
        throw InventoryServiceError::insufficientOnHand(quantity, onHand);
    material.setQuantityOnHand(onHand - quantity);
    // Deducting 5 with 8 reserved leaves 3 reserved; with 3 reserved the difference is -2, so 0 is
    // stored.
    const Decimal reserved = material.quantityReserved() - quantity;
    material.setQuantityReserved(reserved > Decimal(0) ? reserved : Decimal(0));
}
