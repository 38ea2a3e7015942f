/*
 * Builds the form for a retailer and turns what its fields hold back into a draft for saving. The
 * constructor fills the fields from the given retailer, or from a default draft when there is
 * none, then hands the base sheet a save check and a table pairing draft members with fields. From
 * then on the fields are the working copy: draft() reads them afresh for the save check, for the
 * record following and for commit(). A null retailer means adding, and it stays null here after a
 * save.
 */
#include "ui/screens/deals/RetailerEditorView.h"

#include "models/ShoppingModels.h"
#include "store/StoreContext.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QUuid>

namespace {

// Returns the field without a parent, so the caller must place it in a form that takes it over.
// Text goes in through showPlainTextValue, and draft() reads it back through plainTextValue.
GrowingTextEdit* growingField(const QString& text, const QString& objectName)
{
    auto* field = new GrowingTextEdit(1, 5);
    field->setObjectName(objectName);
    showPlainTextValue(field, text);
    return field;
}

} // namespace

RetailerEditorView::RetailerEditorView(StoreContext& store, Retailer* retailer, QWidget* parent)
    : EditorSheet(retailer ? QStringLiteral("Edit Retailer") : QStringLiteral("Add Retailer"), sheetSize, parent)
    , m_store(store)
    , m_retailer(retailer)
{
    // With no retailer the default draft decides what a new one starts with, the state of the
    // toggles included.
    const RetailerDraft start = retailer ? RetailerDraft::of(*retailer) : RetailerDraft();
    auto* section = new FormSection(title());
    m_name = textField(start.name, QStringLiteral("retailerNameField"));
    m_slug = textField(start.slug, QStringLiteral("retailerSlugField"));
    m_website = textField(start.website, QStringLiteral("retailerWebsiteField"));
    m_affiliateEnabled = toggleField(QStringLiteral("Affiliate enabled"), start.affiliateEnabled,
                                QStringLiteral("affiliateEnabledToggle"));
    m_trackingCode = textField(start.affiliateTrackingCode, QStringLiteral("affiliateTrackingCodeField"));
    m_hasApi = toggleField(QStringLiteral("Has approved API"), start.hasApi, QStringLiteral("hasApiToggle"));
    m_hasFeed = toggleField(QStringLiteral("Has product feed"), start.hasProductFeed, QStringLiteral("hasProductFeedToggle"));
    m_online = toggleField(QStringLiteral("Supports online"), start.supportsOnline, QStringLiteral("supportsOnlineToggle"));
    m_inStore = toggleField(QStringLiteral("Supports in-store"), start.supportsInStore,
                       QStringLiteral("supportsInStoreToggle"));
    m_active = toggleField(QStringLiteral("Active"), start.isActive, QStringLiteral("activeToggle"));
    m_storeLocator = textField(start.storeLocatorUrl, QStringLiteral("storeLocatorUrlField"));
    m_shippingNotes = growingField(start.shippingNotes, QStringLiteral("shippingNotesField"));
    m_disclaimer = growingField(start.disclaimerText, QStringLiteral("disclaimerField"));

    section->addRow(QStringLiteral("Name"), m_name);
    section->addRow(QStringLiteral("Slug"), m_slug);
    section->addRow(QStringLiteral("Website"), m_website);
    section->addWideRow(m_affiliateEnabled);
    section->addRow(QStringLiteral("Affiliate tracking code"), m_trackingCode);
    section->addWideRow(m_hasApi);
    section->addWideRow(m_hasFeed);
    section->addWideRow(m_online);
    section->addWideRow(m_inStore);
    section->addWideRow(m_active);
    section->addRow(QStringLiteral("Store locator URL"), m_storeLocator);
    section->addRow(QStringLiteral("Shipping notes"), m_shippingNotes);
    section->addRow(QStringLiteral("Disclaimer"), m_disclaimer);
    addSection(section);

    // Set only after the fields are built, because draft() dereferences every one of them. The
    // check reads the fields on each call, so it judges what they hold at that moment.
    setSaveAllowed([this] { return draft().canSave(); });
    // Edits to the name alone ask for the check again, since the name is what decides whether Save
    // is enabled. If canSave() comes to depend on another member, that member's field needs a
    // connection here too.
    connect(m_name, &QLineEdit::textChanged, this, &RetailerEditorView::updateSaveAllowed);

    setFirstField(m_name);
    using D = RetailerDraft;
    // Pairs each draft member with the field that shows it; a member added to RetailerDraft needs
    // an entry here as well as a field above and a line in draft(). The last two arguments give
    // the record's present values and the sheet's. The first of them dereferences the retailer
    // when it is called, so it may run only when there is one.
    followRecord<D>(m_store, m_retailer,
                    {sheetField(&D::name, m_name), sheetField(&D::slug, m_slug), sheetField(&D::website, m_website),
                     sheetField(&D::affiliateEnabled, m_affiliateEnabled),
                     sheetField(&D::affiliateTrackingCode, m_trackingCode), sheetField(&D::hasApi, m_hasApi),
                     sheetField(&D::hasProductFeed, m_hasFeed), sheetField(&D::supportsOnline, m_online),
                     sheetField(&D::supportsInStore, m_inStore), sheetField(&D::isActive, m_active),
                     sheetField(&D::storeLocatorUrl, m_storeLocator),
                     sheetField(&D::shippingNotes, m_shippingNotes),
                     sheetField(&D::disclaimerText, m_disclaimer)},
                    [retailer = m_retailer] { return RetailerDraft::of(*retailer); }, [this] { return draft(); });
}

// Starts from a default draft and overwrites it member by member, so a member with no line here
// would reach commit() with its default and not with the record's value. Single-line text is taken
// as typed, with no trimming at this point.
RetailerDraft RetailerEditorView::draft() const
{
    RetailerDraft draft;
    draft.name = m_name->text();
    draft.slug = m_slug->text();
    draft.website = m_website->text();
    draft.affiliateEnabled = m_affiliateEnabled->isChecked();
    draft.affiliateTrackingCode = m_trackingCode->text();
    draft.hasApi = m_hasApi->isChecked();
    draft.hasProductFeed = m_hasFeed->isChecked();
    draft.supportsOnline = m_online->isChecked();
    draft.supportsInStore = m_inStore->isChecked();
    draft.storeLocatorUrl = m_storeLocator->text();
    draft.shippingNotes = plainTextValue(m_shippingNotes);
    draft.disclaimerText = plainTextValue(m_disclaimer);
    draft.isActive = m_active->isChecked();
    return draft;
}

// Reads the fields and calls the clock at the moment of saving, so a clock put into the public now
// member after construction is the one used.
bool RetailerEditorView::commit()
{
    // The sheet closes whether or not the store took the change: a refusal reaches the
    // owner through the store's save-failure report.
    return saveCatalogDraft(m_store, m_retailer, draft(), now());
}

// Takes the name from the record and not from the name field: with a retailer stored as "North"
// this gives "Retailer North" even while the field already reads "North East". When adding there
// is no record to name, so the title stands in.
QString RetailerEditorView::sheetName() const
{
    return m_retailer ? QStringLiteral("Retailer ") + m_retailer->name() : title();
}
