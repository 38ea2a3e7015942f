#pragma once

// The sheet in which the owner adds a retail product to the catalogue or changes one:
// identity and material, cutting and surfaces, retailer, prices, addresses, stock and
// flags. It works on a copy taken when it opens; Save (enabled once the name has a
// visible character) writes it into the product or inserts a new one, marks it as the
// owner's entry and saves the store at once; the sheet closes either way, a refused
// save reaching the owner through the store's save-failure report.
//
// The retailer picker offers "Manual retailer" and the catalogue's retailers as the
// store holds them now (one made in another window is offered); a product linked to a
// retailer that has since been deleted keeps that link as an entry of its own. Only the
// owner's picks of a retailer fill in "Retailer name".
//
// While open it follows the product's changes in other windows (EditorSheet).

#include "core/StudioClock.h"
#include "services/shopping/CatalogEditorDrafts.h"
#include "ui/components/EditorSheet.h"

#include <QList>

class DecimalField;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class Retailer;
class RetailProduct;
class StoreContext;

class ShoppingProductEditorView : public EditorSheet {
    Q_OBJECT
public:
    ShoppingProductEditorView(StoreContext& store, RetailProduct* product, const QList<Retailer*>& retailers,
                              QWidget* parent = nullptr);

    StudioClock now = systemNow;

    RetailProduct* product() const { return m_product; }
    RetailProductDraft draft() const;

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* externalSkuField() const { return m_sku; }
    QLineEdit* brandField() const { return m_brand; }
    QLineEdit* manufacturerField() const { return m_manufacturer; }
    QLineEdit* categoryField() const { return m_category; }
    QComboBox* materialCategoryPicker() const { return m_materialCategory; }
    QLineEdit* adhesiveTypeField() const { return m_adhesive; }
    QLineEdit* finishField() const { return m_finish; }
    QLineEdit* colorField() const { return m_color; }
    DecimalField* widthField() const { return m_width; }
    DecimalField* lengthField() const { return m_length; }
    QCheckBox* heatPressToggle() const { return m_heatPress; }
    QLineEdit* recommendedBladeField() const { return m_blade; }
    QPlainTextEdit* cutSettingsField() const { return m_cutSettings; }
    QLineEdit* suitableSurfacesField() const { return m_surfaces; }
    QComboBox* retailerPicker() const { return m_retailer; }
    QLineEdit* retailerNameField() const { return m_retailerName; }
    DecimalField* regularPriceField() const { return m_regularPrice; }
    QLineEdit* salePriceField() const { return m_salePrice; }
    QLineEdit* productUrlField() const { return m_productUrl; }
    QLineEdit* affiliateUrlField() const { return m_affiliateUrl; }
    QComboBox* inventoryPicker() const { return m_inventory; }
    QCheckBox* unverifiedPriceToggle() const { return m_unverified; }
    QCheckBox* archivedToggle() const { return m_archived; }

    // The text of the entry for a retailer id no retailer of the catalogue has.
    static QString missingRetailerText(const QString& retailerName);

    static constexpr QSize sheetSize{560, 680};

    QString sheetName() const override;

protected:
    bool commit() override;

private:
    void showRetailer(const std::optional<QUuid>& id, const QString& retailerName);
    void followProduct();

    StoreContext& m_store;
    RetailProduct* m_product;
    QList<Retailer*> m_retailers;
    std::uint64_t m_retailersAt = 0;
    QString m_linkedRetailerName; // the name a retailer no longer listed is shown by

    QLineEdit* m_name = nullptr;
    QLineEdit* m_sku = nullptr;
    QLineEdit* m_brand = nullptr;
    QLineEdit* m_manufacturer = nullptr;
    QLineEdit* m_category = nullptr;
    QComboBox* m_materialCategory = nullptr;
    QLineEdit* m_adhesive = nullptr;
    QLineEdit* m_finish = nullptr;
    QLineEdit* m_color = nullptr;
    DecimalField* m_width = nullptr;
    DecimalField* m_length = nullptr;
    QCheckBox* m_heatPress = nullptr;
    QLineEdit* m_blade = nullptr;
    QPlainTextEdit* m_cutSettings = nullptr;
    QLineEdit* m_surfaces = nullptr;
    QComboBox* m_retailer = nullptr;
    QLineEdit* m_retailerName = nullptr;
    DecimalField* m_regularPrice = nullptr;
    QLineEdit* m_salePrice = nullptr;
    QLineEdit* m_productUrl = nullptr;
    QLineEdit* m_affiliateUrl = nullptr;
    QComboBox* m_inventory = nullptr;
    QCheckBox* m_unverified = nullptr;
    QCheckBox* m_archived = nullptr;
};
