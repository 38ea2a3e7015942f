#pragma once

// The two stock movements that can be refused: reserving material for planned
// work and deducting material that has been used up. Both change the material in
// place and leave it untouched when they refuse; saving is the caller's business.

#include "core/Decimal.h"

#include <QByteArray>
#include <QString>

#include <exception>

class InventoryMaterial;

class InventoryServiceError : public std::exception {
public:
    enum class Kind {
        insufficientAvailable,
        insufficientOnHand,
        quantityMustBePositive,
    };

    static InventoryServiceError insufficientAvailable(const Decimal& required, const Decimal& available);
    static InventoryServiceError insufficientOnHand(const Decimal& required, const Decimal& onHand);
    static InventoryServiceError quantityMustBePositive();

    Kind kind() const { return m_kind; }
    // Zero where the case carries no such quantity.
    const Decimal& required() const { return m_required; }
    const Decimal& available() const { return m_available; }
    const Decimal& onHand() const { return m_onHand; }

    // The text shown to the owner.
    QString errorDescription() const;
    const char* what() const noexcept override { return m_what.constData(); }

    // The same case with equal quantities.
    bool operator==(const InventoryServiceError& other) const;

private:
    InventoryServiceError(Kind kind, const Decimal& required, const Decimal& available, const Decimal& onHand);

    Kind m_kind;
    Decimal m_required;
    Decimal m_available;
    Decimal m_onHand;
    QByteArray m_what;
};

class InventoryService {
public:
    // Grows the reserved quantity; refused when it exceeds what is available.
    void reserve(const Decimal& quantity, InventoryMaterial& material) const;
    // Shrinks the quantity on hand and consumes reservation up to the same amount;
    // checked against the quantity on hand, so unreserved stock may be used up.
    void deduct(const Decimal& quantity, InventoryMaterial& material) const;
};
