#pragma once

// The "Materials and Deals" section: the owner describes a project (a saved AI project
// idea or a typed title, brief and material notes with its size and extra costs) and
// sees scored material recommendations from the owner's own retailer catalogue, where
// to buy them, a price comparison, a shopping list to print, export or mail, the
// project cost, alternatives, the shopping preferences and the catalogue itself.
//
// Nothing is fetched from anywhere: every price is one the owner typed in. Every
// figure is worked out again from the catalogue and the panel's inputs whenever one of
// them changes (once per change, shared by the summary and the tab on show); only the
// tab on show is redrawn, the others when they are chosen. The first visit creates
// and saves the shopping-preference record when none exists.

#include "core/StudioClock.h"
#include "services/shopping/MaterialDealsDerivation.h"
#include "ui/components/FormRefusals.h"
#include "ui/screens/deals/RetailerEditorView.h"
#include "ui/screens/deals/ShoppingProductEditorView.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class AdminCatalogTab;
class AIProjectIdea;
class AlternativesTab;
class MaterialsTab;
class PageHeader;
class PlatformServices;
class PriceComparisonTab;
class QLabel;
class ProjectCostTab;
class ProjectInputPanel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SaleAlertsTab;
class SegmentedPicker;
class ShoppingListTab;
class StoreContext;
class WhereToBuyTab;
struct StudioEnvironment;

class MaterialDealsView : public QWidget {
    Q_OBJECT
public:
    explicit MaterialDealsView(StudioEnvironment& environment, QWidget* parent = nullptr);
    ~MaterialDealsView() override;

    // Where prices in force, staleness and the editors' stamps read the time. Call
    // refresh() after replacing it.
    StudioClock now = systemNow;

    MaterialDealsTab selectedTab() const { return m_selectedTab; }
    // Also shown in the "View" picker.
    void setSelectedTab(MaterialDealsTab tab);

    const MaterialDealsInputs& inputs() const { return m_inputs; }
    // The figures as last worked out: from the inputs, but not from one a field kept while
    // it holds a text it refused (the page then shows "—" for the figures that follow the
    // inputs, and the project panel's summary names the field).
    const MaterialDealsDerivation& derived() const { return m_derived; }
    AIProjectIdea* selectedIdea() const;
    ShoppingUserPreference* preference() const;
    // The live lists: products and retailers by name, ideas most recently changed first.
    const QList<RetailProduct*>& products() const { return m_products; }
    const QList<Retailer*>& retailers() const { return m_retailers; }
    const QList<AIProjectIdea*>& ideas() const { return m_ideas; }

    // Works everything out again and redraws the summary and the tab on show.
    void refresh();

    // Opens a fresh editor sheet for the record, or for a new one.
    void openProductEditor(RetailProduct* product);
    void openRetailerEditor(Retailer* retailer);
    ShoppingProductEditorView* productEditor() const { return m_productEditor; }
    RetailerEditorView* retailerEditor() const { return m_retailerEditor; }

    void printShoppingList();
    // Offers the list text as a file; the line under the buttons says which file was
    // written, or why none was.
    void exportShoppingList();
    // Hands the list to the mail application as a draft with no recipient; the line
    // under the buttons says that it is being handed on, then that the mail
    // application took it, or that none did.
    void emailShoppingList();
    // The three stop while a field of the page holds a text it refused (the list would
    // be made from the value the field kept): that field takes the focus and the line
    // under the list's buttons names it.

    void toggleArchive(RetailProduct& product);
    void deleteProduct(RetailProduct& product);
    void deleteRetailer(Retailer& retailer);

    PageHeader* header() const { return m_header; }
    QPushButton* addProductButton() const { return m_addProduct; }
    QWidget* compliancePanel() const { return m_compliance; }
    // Shown only while the preferences opt in to affiliate links.
    QWidget* affiliateDisclosureLine() const { return m_affiliateDisclosure; }
    ProjectInputPanel* projectPanel() const { return m_panel; }
    SegmentedPicker* viewPicker() const { return m_viewPicker; }
    QScrollArea* scrollArea() const { return m_scroll; }
    // The tabs, made when first chosen (none before).
    MaterialsTab* materialsTab() const { return m_materialsTab; }
    WhereToBuyTab* whereToBuyTab() const { return m_whereToBuyTab; }
    PriceComparisonTab* priceComparisonTab() const { return m_priceComparisonTab; }
    ShoppingListTab* shoppingListTab() const { return m_shoppingListTab; }
    ProjectCostTab* projectCostTab() const { return m_projectCostTab; }
    AlternativesTab* alternativesTab() const { return m_alternativesTab; }
    SaleAlertsTab* saleAlertsTab() const { return m_saleAlertsTab; }
    AdminCatalogTab* adminTab() const { return m_adminTab; }
    QWidget* tabView(MaterialDealsTab tab) const;
    // Shown in place of a tab's list of priced products while its figures are not worked out.
    QLabel* notWorkedOutLabel() const { return m_notWorkedOut; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onObjectsChanged(const QString& entityName);
    void fetchProducts();
    void fetchRetailers();
    void fetchIdeas();
    void showSelectedTab();
    void ensureTab(MaterialDealsTab tab);
    // The line under the shopping list's buttons; red for a failure.
    void showShoppingListStatus(const QString& text, bool failure = true);
    void sayNotCalculated(const QString& text);
    int pageWidth() const;
    QWidget* buildCompliancePanel();

    StoreContext& m_store;
    PlatformServices& m_platform;

    MaterialDealsInputs m_inputs;
    // The inputs the figures were last worked out from.
    MaterialDealsInputs m_derivedFrom;
    MaterialDealsTab m_selectedTab = MaterialDealsTab::materials;
    MaterialDealsDerivation m_derived;
    // Whether a field of the panel holds a refused text, so the figures are not worked out.
    bool m_figuresHeldBack = false;
    QLabel* m_notWorkedOut = nullptr;
    // Whether every field holds what was typed, so the list may be handed on; otherwise
    // the line under the list's buttons says what was not done and why.
    FormRefusals::Gate m_inputsTaken{this, [this](const QString& text) { showShoppingListStatus(text); }};
    // Whether the figures may follow the inputs; the project panel's summary says why not.
    FormRefusals::Gate m_figuresTaken{this, [this](const QString& text) { sayNotCalculated(text); }};
    QDateTime m_derivedAt;
    QList<RetailProduct*> m_products;
    QList<Retailer*> m_retailers;
    QList<AIProjectIdea*> m_ideas;
    QPointer<ShoppingProductEditorView> m_productEditor;
    QPointer<RetailerEditorView> m_retailerEditor;

    QScrollArea* m_scroll = nullptr;
    PageHeader* m_header = nullptr;
    QPushButton* m_addProduct = nullptr;
    QWidget* m_compliance = nullptr;
    QWidget* m_affiliateDisclosure = nullptr;
    ProjectInputPanel* m_panel = nullptr;
    SegmentedPicker* m_viewPicker = nullptr;
    QVBoxLayout* m_tabs = nullptr;
    MaterialsTab* m_materialsTab = nullptr;
    WhereToBuyTab* m_whereToBuyTab = nullptr;
    PriceComparisonTab* m_priceComparisonTab = nullptr;
    ShoppingListTab* m_shoppingListTab = nullptr;
    ProjectCostTab* m_projectCostTab = nullptr;
    AlternativesTab* m_alternativesTab = nullptr;
    SaleAlertsTab* m_saleAlertsTab = nullptr;
    AdminCatalogTab* m_adminTab = nullptr;
};
