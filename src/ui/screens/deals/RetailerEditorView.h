#pragma once

// The sheet in which the owner adds a retailer to the catalogue or changes one. It
// works on a copy of the values taken when it opens; Save (enabled once the name has
// a visible character) writes them into the retailer or inserts a new one, stamps the
// sync time and saves the store at once. The sheet closes either way: a refused save
// reaches the owner through the store's save-failure report.

#include "core/StudioClock.h"
#include "services/shopping/CatalogEditorDrafts.h"
#include "ui/components/EditorSheet.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class Retailer;
class StoreContext;

class RetailerEditorView : public EditorSheet {
    Q_OBJECT
public:
    RetailerEditorView(StoreContext& store, Retailer* retailer, QWidget* parent = nullptr);

    StudioClock now = systemNow;

    Retailer* retailer() const { return m_retailer; }
    RetailerDraft draft() const;

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* slugField() const { return m_slug; }
    QLineEdit* websiteField() const { return m_website; }
    QCheckBox* affiliateEnabledToggle() const { return m_affiliateEnabled; }
    QLineEdit* affiliateTrackingCodeField() const { return m_trackingCode; }
    QCheckBox* hasApiToggle() const { return m_hasApi; }
    QCheckBox* hasProductFeedToggle() const { return m_hasFeed; }
    QCheckBox* supportsOnlineToggle() const { return m_online; }
    QCheckBox* supportsInStoreToggle() const { return m_inStore; }
    QCheckBox* activeToggle() const { return m_active; }
    QLineEdit* storeLocatorUrlField() const { return m_storeLocator; }
    QPlainTextEdit* shippingNotesField() const { return m_shippingNotes; }
    QPlainTextEdit* disclaimerField() const { return m_disclaimer; }

    static constexpr QSize sheetSize{520, 560};

    QString sheetName() const override;

protected:
    bool commit() override;

private:
    StoreContext& m_store;
    Retailer* m_retailer;

    QLineEdit* m_name = nullptr;
    QLineEdit* m_slug = nullptr;
    QLineEdit* m_website = nullptr;
    QCheckBox* m_affiliateEnabled = nullptr;
    QLineEdit* m_trackingCode = nullptr;
    QCheckBox* m_hasApi = nullptr;
    QCheckBox* m_hasFeed = nullptr;
    QCheckBox* m_online = nullptr;
    QCheckBox* m_inStore = nullptr;
    QCheckBox* m_active = nullptr;
    QLineEdit* m_storeLocator = nullptr;
    QPlainTextEdit* m_shippingNotes = nullptr;
    QPlainTextEdit* m_disclaimer = nullptr;
};
