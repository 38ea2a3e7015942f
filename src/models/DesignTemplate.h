#pragma once

#include "core/Decimal.h"
#include "core/EnumSupport.h"
#include "core/StudioClock.h"
#include "models/MeasurementUnit.h"
#include "store/StoreObject.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class EntityInfo;

enum class TemplateCategory {
    weddingWelcomeSigns,
    weddingSeatingCharts,
    realtorClosingGifts,
    dealershipEmployeeAwards,
    dealershipCustomerGifts,
    businessWindowSigns,
    qrCodeCounterSigns,
    pantryLabels,
    personalizedTumblers,
    tshirtDesigns,
    holidayOrnaments,
    giftBoxLabels,
    teacherGifts,
    employeeRecognition,
    birthdayProducts,
    custom,
};

template <>
struct EnumCases<TemplateCategory> {
    static constexpr std::array<std::pair<TemplateCategory, const char*>, 16> table{{
        {TemplateCategory::weddingWelcomeSigns, "Wedding Welcome Signs"},
        {TemplateCategory::weddingSeatingCharts, "Wedding Seating Charts"},
        {TemplateCategory::realtorClosingGifts, "Realtor Closing Gifts"},
        {TemplateCategory::dealershipEmployeeAwards, "Dealership Employee Awards"},
        {TemplateCategory::dealershipCustomerGifts, "Dealership Customer Gifts"},
        {TemplateCategory::businessWindowSigns, "Business Window Signs"},
        {TemplateCategory::qrCodeCounterSigns, "QR-Code Counter Signs"},
        {TemplateCategory::pantryLabels, "Pantry Labels"},
        {TemplateCategory::personalizedTumblers, "Personalized Tumblers"},
        {TemplateCategory::tshirtDesigns, "T-Shirt Designs"},
        {TemplateCategory::holidayOrnaments, "Holiday Ornaments"},
        {TemplateCategory::giftBoxLabels, "Gift-Box Labels"},
        {TemplateCategory::teacherGifts, "Teacher Gifts"},
        {TemplateCategory::employeeRecognition, "Employee Recognition"},
        {TemplateCategory::birthdayProducts, "Birthday Products"},
        {TemplateCategory::custom, "Custom"},
    }};
};

enum class DesignElementKind { text, rectangle, ellipse, line, uploadedArtwork };

template <>
struct EnumCases<DesignElementKind> {
    static constexpr std::array<std::pair<DesignElementKind, const char*>, 5> table{{
        {DesignElementKind::text, "text"},
        {DesignElementKind::rectangle, "rectangle"},
        {DesignElementKind::ellipse, "ellipse"},
        {DesignElementKind::line, "line"},
        {DesignElementKind::uploadedArtwork, "uploadedArtwork"},
    }};
};

// One element of a design, in canvas points (72 per inch, origin top left, y down).
// A line runs from (x, y) to (x + width, y + height), so its width and height may be
// negative.
struct DesignElementDTO {
    QUuid id;
    DesignElementKind kind = DesignElementKind::text;
    QString name;
    Decimal x;
    Decimal y;
    Decimal width;
    Decimal height;
    Decimal rotationDegrees; // only text output turns
    bool isLocked = false;   // the designer's protection; output ignores it
    bool isHidden = false;   // left out of the SVG and the proofs
    QString text;            // a text's content, or an artwork placeholder's label
    QString fontName;
    QString fillColorHex;

    bool operator==(const DesignElementDTO&) const = default;

    // The stored element list: a compact JSON array of objects with the thirteen
    // members above, ids upper case, numbers as exact decimals.
    static QByteArray encodeList(const QList<DesignElementDTO>& elements);
    // All or nothing: a missing member, a member of the wrong type, an unknown kind or
    // an unreadable id makes the whole list unreadable. Empty data reads as no elements.
    static std::optional<QList<DesignElementDTO>> decodeList(const QByteArray& data);
};

// A saved design: a finished size and its layered elements.
class DesignTemplate final : public StoreObject {
public:
    DesignTemplate();
    // Stores the tags joined with "," as given (untrimmed, empty tags kept) and the
    // elements encoded; dates as given.
    DesignTemplate(const QUuid& id, const QString& name, TemplateCategory category, const QStringList& tags,
                   bool isFavorite, bool isArchived, const Decimal& finishedWidth, const Decimal& finishedHeight,
                   MeasurementUnit measurementUnit, const QList<DesignElementDTO>& designElements,
                   const QDateTime& createdAt, const QDateTime& updatedAt);

    static const EntityInfo& staticEntityInfo();
    const EntityInfo& entityInfo() const override { return staticEntityInfo(); }

    STORE_FIELD(QString, name, setName)
    STORE_FIELD(QString, categoryRawValue, setCategoryRawValue)
    STORE_FIELD(QString, tagsRawValue, setTagsRawValue)
    STORE_FIELD(bool, isFavorite, setIsFavorite)
    STORE_FIELD(bool, isArchived, setIsArchived)
    STORE_FIELD(Decimal, finishedWidth, setFinishedWidth)
    STORE_FIELD(Decimal, finishedHeight, setFinishedHeight)
    STORE_FIELD(QString, measurementUnitRawValue, setMeasurementUnitRawValue)
    STORE_FIELD(QByteArray, designData, setDesignData)
    STORE_FIELD(QDateTime, createdAt, setCreatedAt)
    STORE_FIELD(QDateTime, updatedAt, setUpdatedAt)

public:
    // Any other text reads as custom.
    TemplateCategory category() const { return enumValueOr(m_categoryRawValue, TemplateCategory::custom); }
    void setCategory(TemplateCategory category) { setCategoryRawValue(rawValue(category)); }

    // Exact, case-sensitive match; any other text reads as inches.
    MeasurementUnit measurementUnit() const { return enumValueOr(m_measurementUnitRawValue, MeasurementUnit::inches); }
    void setMeasurementUnit(MeasurementUnit unit) { setMeasurementUnitRawValue(rawValue(unit)); }

    // Split at ",", each piece trimmed, empty pieces dropped; order and duplicates kept.
    QStringList tags() const;
    // Each tag trimmed, empty ones dropped, joined with ",".
    void setTags(const QStringList& tags);

    // The decoded elements, or none at all when the stored list cannot be read.
    QList<DesignElementDTO> designElements() const;
    // Stores the list and stamps updatedAt with the clock's time, even when the list
    // is unchanged. No other setter touches updatedAt.
    void setDesignElements(const QList<DesignElementDTO>& elements, const StudioClock& clock = systemNow);
};
