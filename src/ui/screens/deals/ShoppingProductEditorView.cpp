/*
 * Fills the sheet's widgets from a RetailProductDraft and reads them back into one. The
 * constructor builds the fields from a start draft, connects the retailer picker, the Save
 * condition and the sale price message, and last hands the fields over for following the product.
 * After that draft() is the one way from the widgets to the Save condition, the price message and
 * commit(). A new field therefore has to be created in the constructor, read in draft() and paired
 * in followProduct(). The picker's entries come from m_retailers, which showRetailer() fetches
 * again once the store's count of retailer changes has moved.
 */
#include "ui/screens/deals/ShoppingProductEditorView.h"

#include "models/ShoppingModels.h"
#include "services/shopping/MaterialDealsDerivation.h"
#include "store/StoreContext.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/RecordChoices.h"
#include "services/shell/RecordListing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>

QString ShoppingProductEditorView::missingRetailerText(const QString& retailerName)
{
    // "Corner Shop" becomes "Corner Shop (not in catalog)". The picker's entry and the wording
    // used in followProduct() both come from here, so they read the same.
    return retailerName + QStringLiteral(" (not in catalog)");
}

// A null product makes this the sheet for adding: the title, the start values and sheetName() all
// turn on it. The retailers are expected in name order, the order in which showRetailer() sorts a
// later fetch.
ShoppingProductEditorView::ShoppingProductEditorView(StoreContext& store, RetailProduct* product,
                                                     const QList<Retailer*>& retailers, QWidget* parent)
    : EditorSheet(product ? QStringLiteral("Edit Product") : QStringLiteral("Add Product"), sheetSize, parent)
    , m_store(store)
    , m_product(product)
    , m_retailers(retailers)
{
    // Both cases start from a draft, so the code below does not need to ask whether a product
    // exists. Reading the product once here also keeps the widgets from touching the record before
    // Save.
    const RetailProductDraft start = product ? RetailProductDraft::of(*product) : RetailProductDraft::forNew(retailers);
    using Format = DecimalField::Format;

    auto* identity = new FormSection(title());
    m_name = textField(start.name, QStringLiteral("productNameField"));
    m_sku = textField(start.externalSku, QStringLiteral("externalSkuField"));
    m_brand = textField(start.brand, QStringLiteral("brandField"));
    m_manufacturer = textField(start.manufacturer, QStringLiteral("manufacturerField"));
    m_category = textField(start.category, QStringLiteral("categoryField"));
    m_materialCategory = rawValuePicker<RetailMaterialCategory>(QStringLiteral("materialCategoryPicker"));
    pickCase(m_materialCategory, start.materialCategory);
    m_adhesive = textField(start.adhesiveType, QStringLiteral("adhesiveTypeField"));
    m_finish = textField(start.finish, QStringLiteral("finishField"));
    m_color = textField(start.color, QStringLiteral("colorField"));
    m_width = decimalField(start.width, Format::point, QStringLiteral("widthField"));
    m_length = decimalField(start.length, Format::point, QStringLiteral("lengthField"));
    // The area one unit covers, which divides a project's area, and the dimensions a card
    // shows, held to what keeps them exact.
    for (DecimalField* size : {m_width, m_length})
        size->setBounds(MaterialDeals::sizeBounds());
    m_heatPress = toggleField(QStringLiteral("Heat press required"), start.heatPressRequired,
                         QStringLiteral("heatPressToggle"));
    identity->addRow(QStringLiteral("Name"), m_name);
    identity->addRow(QStringLiteral("External SKU"), m_sku);
    identity->addRow(QStringLiteral("Brand"), m_brand);
    identity->addRow(QStringLiteral("Manufacturer"), m_manufacturer);
    identity->addRow(QStringLiteral("Category"), m_category);
    identity->addRow(QStringLiteral("Material category"), m_materialCategory);
    identity->addRow(QStringLiteral("Adhesive type"), m_adhesive);
    identity->addRow(QStringLiteral("Finish"), m_finish);
    identity->addRow(QStringLiteral("Color"), m_color);
    identity->addRow(QStringLiteral("Width"), m_width);
    identity->addRow(QStringLiteral("Length"), m_length);
    identity->addWideRow(m_heatPress);

    auto* cutting = new FormSection(QStringLiteral("Cutting and Surfaces"));
    m_blade = textField(start.recommendedBlade, QStringLiteral("recommendedBladeField"));
    auto* cutSettings = new GrowingTextEdit(1, 5);
    cutSettings->setObjectName(QStringLiteral("cutSettingsField"));
    showPlainTextValue(cutSettings, start.recommendedCutSettings);
    m_cutSettings = cutSettings;
    m_surfaces = textField(start.suitableSurfaces, QStringLiteral("suitableSurfacesField"));
    cutting->addRow(QStringLiteral("Recommended blade"), m_blade);
    cutting->addRow(QStringLiteral("Cut settings"), m_cutSettings);
    cutting->addRow(QStringLiteral("Suitable surfaces"), m_surfaces);

    auto* retail = new FormSection(QStringLiteral("Retail and Price"));
    m_retailer = new QComboBox;
    m_retailer->setObjectName(QStringLiteral("retailerPicker"));
    // The count is taken before the first showRetailer(), so the list handed in is used as it is.
    // Left at 0, it would differ from the count of a store with changes, and the list would be
    // fetched again at once.
    m_retailersAt = m_store.changeCount(Retailer::staticEntityInfo());
    showRetailer(start.retailerID, start.retailerName);
    m_retailerName = textField(start.retailerName, QStringLiteral("retailerNameField"));
    m_regularPrice = decimalField(start.regularPrice, Format::shortAmount, QStringLiteral("regularPriceField"));
    // Unlike the regular price, this is a plain text field: the draft carries the text as typed,
    // and the draft's salePriceReading() decides whether it can be read.
    m_salePrice = textField(start.salePriceText, QStringLiteral("salePriceField"));
    markAsAmountText(m_salePrice);
    m_productUrl = textField(start.productUrl, QStringLiteral("productUrlField"));
    m_affiliateUrl = textField(start.affiliateUrl, QStringLiteral("affiliateUrlField"));
    m_inventory = rawValuePicker<RetailInventoryStatus>(QStringLiteral("inventoryPicker"));
    pickCase(m_inventory, start.inventoryStatus);
    m_unverified = toggleField(QStringLiteral("Unverified price"), start.isDemo, QStringLiteral("unverifiedPriceToggle"));
    m_archived = toggleField(QStringLiteral("Archived"), start.isArchived, QStringLiteral("archivedToggle"));
    retail->addRow(QStringLiteral("Retailer"), m_retailer);
    retail->addRow(QStringLiteral("Retailer name"), m_retailerName);
    retail->addRow(QStringLiteral("Regular price"), m_regularPrice);
    retail->addRow(QStringLiteral("Sale price"), m_salePrice);
    retail->addRow(QStringLiteral("Product URL"), m_productUrl);
    retail->addRow(QStringLiteral("Affiliate URL"), m_affiliateUrl);
    retail->addRow(QStringLiteral("Inventory"), m_inventory);
    retail->addWideRow(m_unverified);
    retail->addWideRow(m_archived);

    addSection(identity);
    addSection(cutting);
    addSection(retail);

    // The owner's pick of a retailer fills in its name; setting the picker up does not.
    connect(m_retailer, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_retailer->itemData(index);
        // An entry without an id stands for no catalogue retailer, so the name the owner has typed
        // is left alone.
        if (!id.isValid())
            return;
        // The id is looked up in the list as it is at the moment of the pick. The entry of a
        // retailer that is no longer listed finds no match here, and the name field keeps its
        // text.
        for (const Retailer* retailer : m_retailers) {
            if (retailer->id() == id.toUuid())
                m_retailerName->setText(retailer->name());
        }
    });
    setSaveAllowed([this] { return draft().hasName(); });
    // The condition is only a function to ask, so something has to ask it again when the name
    // changes. textChanged also fires when code sets the text, for instance when a change from
    // another window is shown; textEdited would miss that.
    connect(m_name, &QLineEdit::textChanged, this, &ShoppingProductEditorView::updateSaveAllowed);
    // A sale price this locale cannot read says why under the field; Save then stops
    // at it, as at every refused text.
    connect(m_salePrice, &QLineEdit::textChanged, this,
            [this] { FieldMessage::show(m_salePrice, draft().salePriceReading().refusal); });
    // The retailers offered are those of the store as it stands.
    whenRecordsChange<Retailer>(m_store, this,
                                [this] { showRetailer(shownRecord(m_retailer), m_linkedRetailerName); });

    setFirstField(m_name);
    // This comes last because it hands over the field widgets themselves, and their members are
    // null until the code above has made them.
    followProduct();
}

// Rebuilds the picker's entries and shows the given id among them. It serves the first set-up, a
// change of the store's retailers and a followed change of the product, and it leaves the retailer
// name field untouched in each case.
void ShoppingProductEditorView::showRetailer(const std::optional<QUuid>& id, const QString& retailerName)
{
    // As the screen hands them: by name.
    if (const auto count = m_store.changeCount(Retailer::staticEntityInfo()); count != m_retailersAt) {
        // m_retailers holds plain pointers to the store's records, so after a change the list has
        // to be fetched anew before anything below reads it. While the count stands still, the
        // list is reused without a fetch.
        m_retailersAt = count;
        m_retailers = inStoreTextOrder(m_store.fetch<Retailer>(),
                                       [](const Retailer& r) -> const QString& { return r.name(); });
    }
    // A retailer the catalogue no longer has (deleted after the product was saved) stays
    // linked, as an entry of its own, unless the owner picks another.
    m_linkedRetailerName = retailerName;
    // The entry for no retailer comes first, and followProduct() relies on that when it takes the
    // text of index 0. The name may be m_linkedRetailerName itself, as the handler for changed
    // retailers passes it; the assignment above is then to itself, which QString allows.
    offerRecordChoices(m_retailer, {QStringLiteral("Manual retailer")}, recordChoices(m_retailers), id,
                       missingRetailerText(retailerName));
}

// Pairs each draft member with the widget that shows it and gives followRecord() two sources to
// compare: a draft of the record as it now stands and a draft of the widgets. Most pairs come from
// sheetField(); the retailer's is written out by hand because its picker may need an entry that
// the list does not have.
void ShoppingProductEditorView::followProduct()
{
    using D = RetailProductDraft;
    // Only the id is compared and copied. The retailer's name has a pair of its own below, so a
    // changed name alone does not count as a change of retailer.
    SheetField<D> retailer{
        {[](const D& a, const D& b) { return a.retailerID == b.retailerID; },
         [](D& to, const D& from) { to.retailerID = from.retailerID; }, nullptr},
        m_retailer,
        [this](const D& d) {
            // The text for a draft's retailer: the first entry when there is no id, otherwise the
            // entry holding that id. If the picker has none, the draft's own name is used, since
            // the draft described need not be the one the picker was last filled for.
            if (!d.retailerID)
                return m_retailer->itemText(0);
            const int index = m_retailer->findData(*d.retailerID);
            return index >= 0 ? m_retailer->itemText(index) : missingRetailerText(d.retailerName);
        },
        [this](const D& d) { showRetailer(d.retailerID, d.retailerName); },
        QString()};
    followRecord<D>(m_store, m_product,
                    {sheetField(&D::name, m_name),
                     sheetField(&D::externalSku, m_sku),
                     sheetField(&D::brand, m_brand),
                     sheetField(&D::manufacturer, m_manufacturer),
                     sheetField(&D::category, m_category),
                     sheetField(&D::materialCategory, m_materialCategory),
                     sheetField(&D::adhesiveType, m_adhesive),
                     sheetField(&D::finish, m_finish),
                     sheetField(&D::color, m_color),
                     sheetField(&D::width, m_width),
                     sheetField(&D::length, m_length),
                     sheetField(&D::heatPressRequired, m_heatPress),
                     sheetField(&D::recommendedBlade, m_blade),
                     sheetField(&D::recommendedCutSettings, m_cutSettings),
                     sheetField(&D::suitableSurfaces, m_surfaces),
                     retailer,
                     sheetField(&D::retailerName, m_retailerName),
                     sheetField(&D::regularPrice, m_regularPrice),
                     sheetField(&D::salePriceText, m_salePrice),
                     sheetField(&D::productUrl, m_productUrl),
                     sheetField(&D::affiliateUrl, m_affiliateUrl),
                     sheetField(&D::inventoryStatus, m_inventory),
                     sheetField(&D::isDemo, m_unverified),
                     sheetField(&D::isArchived, m_archived)},
                    [product = m_product] { return RetailProductDraft::of(*product); }, [this] { return draft(); });
}

// Reads all the widgets afresh at each call and changes nothing. A draft member that is not set
// here keeps its default, and commit() would then hand over that default in place of the product's
// value.
RetailProductDraft ShoppingProductEditorView::draft() const
{
    RetailProductDraft draft;
    draft.name = m_name->text();
    draft.externalSku = m_sku->text();
    draft.brand = m_brand->text();
    draft.manufacturer = m_manufacturer->text();
    draft.category = m_category->text();
    draft.materialCategory = pickedCase<RetailMaterialCategory>(m_materialCategory);
    draft.adhesiveType = m_adhesive->text();
    draft.finish = m_finish->text();
    draft.color = m_color->text();
    draft.width = m_width->value();
    draft.length = m_length->value();
    draft.heatPressRequired = m_heatPress->isChecked();
    draft.recommendedBlade = m_blade->text();
    draft.recommendedCutSettings = plainTextValue(m_cutSettings);
    draft.suitableSurfaces = m_surfaces->text();
    // The id and the name are read separately: the owner may reword the name after picking a
    // retailer, or type one with no retailer linked at all.
    draft.retailerID = shownRecord(m_retailer);
    draft.retailerName = m_retailerName->text();
    draft.regularPrice = m_regularPrice->value();
    // The text goes in unread, so that one which cannot be read as an amount still reaches
    // salePriceReading() and can be explained.
    draft.salePriceText = m_salePrice->text();
    draft.productUrl = m_productUrl->text();
    draft.affiliateUrl = m_affiliateUrl->text();
    draft.inventoryStatus = pickedCase<RetailInventoryStatus>(m_inventory);
    draft.isDemo = m_unverified->isChecked();
    draft.isArchived = m_archived->isChecked();
    return draft;
}

// The draft is taken at the moment of Save, and so is the time. The clock is the public member
// now, which can be replaced before then.
bool ShoppingProductEditorView::commit()
{
    // The sheet closes whether or not the store took the change: a refusal reaches the
    // owner through the store's save-failure report.
    return saveCatalogDraft(m_store, m_product, draft(), now());
}

QString ShoppingProductEditorView::sheetName() const
{
    // This uses the name stored in the product, not the text in the field, so typing does not
    // alter it: a product stored as "Matte Vinyl" gives "Retail product Matte Vinyl".
    return m_product ? QStringLiteral("Retail product ") + m_product->name() : title();
}
