/*
 * Runs the materials and deals page: it keeps sorted lists of the store's records, works figures
 * out from them and the panel's inputs, and passes the results to the tab on show. Edits in the
 * panel and store changes both end in refresh(), which replaces m_derived and then calls
 * showSelectedTab() to fill that tab. Choosing another tab skips the first half and shows the
 * figures already held. The lists hold plain pointers to store records, so after a removal they
 * must be fetched again before refresh() reads them. Printing, exporting and mailing all take
 * their text from m_derived, behind a check that the fields hold what was typed.
 */
#include "ui/screens/deals/MaterialDealsView.h"

#include "models/AIProjectIdea.h"
#include "platform/AppPrintService.h"
#include "platform/FileExport.h"
#include "platform/PlatformServices.h"
#include "services/shell/RecordListing.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/FormControls.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/deals/AdminCatalogTab.h"
#include "ui/screens/deals/AlternativesTab.h"
#include "ui/screens/deals/MaterialsTab.h"
#include "ui/screens/deals/PriceComparisonTab.h"
#include "ui/screens/deals/ProjectCostTab.h"
#include "ui/screens/deals/ProjectInputPanel.h"
#include "ui/screens/deals/RetailerEditorView.h"
#include "ui/screens/deals/SaleAlertsTab.h"
#include "ui/screens/deals/ShoppingListTab.h"
#include "ui/screens/deals/ShoppingProductEditorView.h"
#include "ui/screens/deals/DealsParts.h"
#include "ui/screens/deals/WhereToBuyTab.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

// Titles stand in the order of allCases, because the picker reports a position: the constructor
// turns it back into a tab with allCases().at(index), and setSelectedTab() goes the other way with
// int(tab). The enum's values must therefore stay equal to the positions in allCases, counted from
// 0.
QStringList tabTitles()
{
    QStringList titles;
    for (MaterialDealsTab tab : allCases<MaterialDealsTab>())
        titles.append(rawValue(tab));
    return titles;
}

} // namespace

MaterialDealsView::MaterialDealsView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
{
    // The one write made by showing a screen: the preferences every figure reads.
    MaterialDeals::ensurePreferences(m_store, now());

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("materialDealsContent"));
    QVBoxLayout* column = pageColumn(content);
    // Put in its scroll area while still empty: the area measures what it is given, and
    // measured now the page would be laid out once more before it is shown.
    m_scroll = pageScrollArea(content, QStringLiteral("materialDealsScrollArea"));

    m_addProduct = symbolButton(QStringLiteral("Add Product"), QStringLiteral("plus"), QStringLiteral("addProductButton"));
    makeProminent(m_addProduct, QStringLiteral("plus"));
    connect(m_addProduct, &QPushButton::clicked, this, [this] { openProductEditor(nullptr); });
    auto* newShortcut = new QShortcut(QKeySequence::New, this);
    // Works wherever the focus is in the window, not just inside this page, and does the same as
    // the button: a null product opens the editor for a new one.
    newShortcut->setContext(Qt::WindowShortcut);
    connect(newShortcut, &QShortcut::activated, this, [this] { openProductEditor(nullptr); });
    m_header = new PageHeader(QStringLiteral("Materials and Deals"),
                              QStringLiteral("Recommend materials, compare approved or manually entered prices, and "
                                             "prepare shopping lists without scraping retailers."),
                              m_addProduct);
    column->addWidget(m_header);

    m_compliance = buildCompliancePanel();
    column->addWidget(m_compliance);

    m_panel = new ProjectInputPanel(m_inputs);
    // The signal's slot takes no inputs: refresh() reads m_inputs itself, so the panel's values
    // must be in there by the time the signal is sent.
    connect(m_panel, &ProjectInputPanel::inputsEdited, this, &MaterialDealsView::refresh);
    column->addWidget(m_panel);

    m_viewPicker = new SegmentedPicker(QStringLiteral("View"), tabTitles());
    m_viewPicker->setObjectName(QStringLiteral("materialDealsViewPicker"));
    connect(m_viewPicker, &SegmentedPicker::chosen, this,
            [this](int index) { setSelectedTab(allCases<MaterialDealsTab>().at(std::size_t(index))); });
    column->addWidget(m_viewPicker);

    // The tabs are made when first chosen: most visits look at two or three of them.
    m_tabs = new QVBoxLayout;
    // No margins or spacing of its own: the tabs and the dash share this place with at most one of
    // them visible, so the layout must add nothing around it.
    m_tabs->setContentsMargins(0, 0, 0, 0);
    m_tabs->setSpacing(0);
    column->addLayout(m_tabs);
    // In place of a tab's list while its figures are not worked out.
    m_notWorkedOut = plainLabel(FormRefusals::notWorkedOut(), studioFont(TextStyle::title2));
    m_notWorkedOut->setObjectName(QStringLiteral("dealsNotWorkedOutLabel"));
    m_notWorkedOut->setVisible(false);
    m_tabs->addWidget(m_notWorkedOut);
    // Needs m_tabs to exist, as the new tab is added to it. The tab stays hidden and empty until
    // the refresh() at the end of the constructor fills it.
    ensureTab(m_selectedTab);
    column->addStretch(1);

    // With the bar always there, the viewport keeps its width when a taller or shorter tab is
    // shown, so switching tabs does not set off a rearrangement through eventFilter().
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The panels that rearrange with the page's width learn it from the page itself.
    m_scroll->viewport()->installEventFilter(this);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroll);

    // The lists come before refresh(), which works the figures out from them, and after the panel
    // was made, since fetchIdeas() hands the ideas to it. The store's signal is connected after
    // these first fetches, so the preferences written at the top do not call onObjectsChanged() on
    // a half-built page.
    fetchProducts();
    fetchRetailers();
    fetchIdeas();
    connect(&m_store, &StoreContext::objectsChanged, this, &MaterialDealsView::onObjectsChanged);
    refresh();
}

MaterialDealsView::~MaterialDealsView() = default;

QWidget* MaterialDealsView::buildCompliancePanel()
{
    auto* panel = new ThinMaterialPanel;
    panel->setObjectName(QStringLiteral("compliancePanel"));
    auto* lines = new QVBoxLayout(panel);
    lines->setContentsMargins(12, 12, 12, 12);
    lines->setSpacing(8);
    const QFont caption = studioFont(TextStyle::caption);
    lines->addWidget(symbolTextLine(QStringLiteral("Prices and availability may change. Confirm the final price with "
                                                   "the retailer before purchasing."),
                                    QStringLiteral("exclamationmark.triangle"), caption));
    lines->addWidget(symbolTextLine(
        QStringLiteral("Catalog prices must come from approved APIs, affiliate feeds, manual admin entries, or "
                       "moderated user submissions. Confirm final price and availability before purchasing."),
        QStringLiteral("tag"), caption));
    lines->addWidget(symbolTextLine(
        QStringLiteral("Retailer and product names are trademarks of their respective owners. Thistlemarch Pro is "
                       "not affiliated with, sponsored by, authorized by, or endorsed by any listed retailer unless a "
                       "written partnership is separately disclosed."),
        QStringLiteral("building.2"), caption));
    // Kept in a member, unlike the lines above it, because refresh() shows or hides it by the
    // affiliate preference.
    m_affiliateDisclosure = symbolTextLine(
        QStringLiteral("Affiliate disclosure: Thistlemarch Pro may earn a commission from qualifying purchases when "
                       "affiliate links are used. Affiliate links are always optional."),
        QStringLiteral("link"), caption);
    m_affiliateDisclosure->setObjectName(QStringLiteral("affiliateDisclosureLine"));
    lines->addWidget(m_affiliateDisclosure);
    return panel;
}

// Watches the viewport rather than this widget, as the viewport's width is the one the page is
// laid out in. The panel must exist before the filter is installed, since it is used unchecked;
// the two tabs may not have been made yet, and ensureTab() gives them the width when they are. The
// event is passed on, so the scroll area still handles its own resize.
bool MaterialDealsView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        const int width = pageWidth();
        m_panel->arrange(width);
        if (m_adminTab)
            m_adminTab->arrange(width);
        if (m_shoppingListTab)
            m_shoppingListTab->arrange(width);
    }
    return QWidget::eventFilter(watched, event);
}

// Makes the tab once; later calls return at the first line because the member set in the switch
// makes tabView() find it. A new tab is hidden and has no figures: showing and filling it is left
// to showSelectedTab(), so showShoppingListStatus() can make the list's tab without bringing it to
// the front.
void MaterialDealsView::ensureTab(MaterialDealsTab tab)
{
    if (tabView(tab))
        return;
    QWidget* made = nullptr;
    switch (tab) {
    case MaterialDealsTab::materials:
        made = m_materialsTab = new MaterialsTab(m_platform.urls(), [this](MaterialDealsTab to) { setSelectedTab(to); });
        break;
    case MaterialDealsTab::whereToBuy:
        made = m_whereToBuyTab = new WhereToBuyTab;
        break;
    case MaterialDealsTab::priceComparison:
        made = m_priceComparisonTab = new PriceComparisonTab;
        break;
    case MaterialDealsTab::shoppingList:
        made = m_shoppingListTab = new ShoppingListTab;
        connect(m_shoppingListTab, &ShoppingListTab::printRequested, this, &MaterialDealsView::printShoppingList);
        connect(m_shoppingListTab, &ShoppingListTab::exportRequested, this, &MaterialDealsView::exportShoppingList);
        connect(m_shoppingListTab, &ShoppingListTab::emailRequested, this, &MaterialDealsView::emailShoppingList);
        // These two buttons just change the tab, going through setSelectedTab() so that the picker
        // follows.
        connect(m_shoppingListTab, &ShoppingListTab::findLowerPriceRequested, this,
                [this] { setSelectedTab(MaterialDealsTab::priceComparison); });
        connect(m_shoppingListTab, &ShoppingListTab::showAlternativesRequested, this,
                [this] { setSelectedTab(MaterialDealsTab::alternatives); });
        // Resizes that came before the tab existed passed it by, so it is told the present width
        // here; later ones reach it through eventFilter().
        m_shoppingListTab->arrange(pageWidth());
        break;
    case MaterialDealsTab::projectCost:
        made = m_projectCostTab = new ProjectCostTab;
        break;
    case MaterialDealsTab::alternatives:
        made = m_alternativesTab = new AlternativesTab;
        break;
    case MaterialDealsTab::saleAlerts:
        // The tab gets a call to the page's clock, not a copy of it, so a clock put in `now` later
        // is also the one this tab reads.
        made = m_saleAlertsTab = new SaleAlertsTab([this] { return now(); });
        break;
    case MaterialDealsTab::admin: {
        // The admin tab changes nothing by itself through these: it calls back into the page,
        // which edits or removes the record and then refreshes. The two add actions pass null,
        // which the editors take as a new record.
        AdminCatalogTab::Actions actions;
        actions.addRetailer = [this] { openRetailerEditor(nullptr); };
        actions.addProduct = [this] { openProductEditor(nullptr); };
        actions.editRetailer = [this](Retailer& retailer) { openRetailerEditor(&retailer); };
        actions.deleteRetailer = [this](Retailer& retailer) { deleteRetailer(retailer); };
        actions.editProduct = [this](RetailProduct& product) { openProductEditor(&product); };
        actions.archiveProduct = [this](RetailProduct& product) { toggleArchive(product); };
        actions.deleteProduct = [this](RetailProduct& product) { deleteProduct(product); };
        made = m_adminTab = new AdminCatalogTab([this] { return now(); }, actions);
        m_adminTab->arrange(pageWidth());
        break;
    }
    }
    made->setVisible(false);
    m_tabs->addWidget(made);
}

int MaterialDealsView::pageWidth() const
{
    // A viewport 1000 wide gives 952. Without a scroll area the page's own width stands in.
    return m_scroll ? m_scroll->viewport()->width() - 48 : width() - 48; // the page's inset
}

// Null means the tab has not been made yet. ensureTab() takes that as the sign to make it, and
// showSelectedTab() skips such tabs when it sets what is visible.
QWidget* MaterialDealsView::tabView(MaterialDealsTab tab) const
{
    switch (tab) {
    case MaterialDealsTab::materials:
        return m_materialsTab;
    case MaterialDealsTab::whereToBuy:
        return m_whereToBuyTab;
    case MaterialDealsTab::priceComparison:
        return m_priceComparisonTab;
    case MaterialDealsTab::shoppingList:
        return m_shoppingListTab;
    case MaterialDealsTab::projectCost:
        return m_projectCostTab;
    case MaterialDealsTab::alternatives:
        return m_alternativesTab;
    case MaterialDealsTab::saleAlerts:
        return m_saleAlertsTab;
    case MaterialDealsTab::admin:
        return m_adminTab;
    }
    return nullptr;
}

AIProjectIdea* MaterialDealsView::selectedIdea() const
{
    return MaterialDeals::selectedIdea(m_inputs.selectedProjectID, m_ideas);
}

// Read from the store at each call and null when there is no record, so callers must check before
// using it, as refresh() does for the affiliate line.
ShoppingUserPreference* MaterialDealsView::preference() const
{
    return m_store.first<ShoppingUserPreference>();
}

// Fetches without a filter, so archived products are in the list too. The old list's pointers are
// replaced as a whole, which is why this must run after a product is removed and before anything
// reads m_products again.
void MaterialDealsView::fetchProducts()
{
    m_products = inStoreTextOrder(m_store.fetch<RetailProduct>(),
                                  [](const RetailProduct& p) -> const QString& { return p.name(); });
}

void MaterialDealsView::fetchRetailers()
{
    m_retailers =
        inStoreTextOrder(m_store.fetch<Retailer>(), [](const Retailer& r) -> const QString& { return r.name(); });
}

void MaterialDealsView::fetchIdeas()
{
    // Newest change first. The panel is given the same list at once, so what it offers and what
    // selectedIdea() searches do not drift apart.
    m_ideas = m_store.fetch<AIProjectIdea>(
        {nullptr, {SortDescriptor<AIProjectIdea>::by(&AIProjectIdea::dateModified, SortOrder::reverse)}});
    m_panel->setIdeas(m_ideas);
}

// Fetches again just the list that the changed kind of record belongs to. Preferences and
// submitted prices have no list here, as they are read from the store when needed, so for them the
// refresh alone is enough. Other kinds return early and cost no new figures.
void MaterialDealsView::onObjectsChanged(const QString& entityName)
{
    if (entityName == RetailProduct::staticEntityInfo().name())
        fetchProducts();
    else if (entityName == Retailer::staticEntityInfo().name())
        fetchRetailers();
    else if (entityName == AIProjectIdea::staticEntityInfo().name())
        fetchIdeas();
    else if (entityName != ShoppingUserPreference::staticEntityInfo().name()
             && entityName != UserSubmittedPrice::staticEntityInfo().name())
        return;
    refresh();
}

void MaterialDealsView::refresh()
{
    // One moment is taken for the whole pass and reused by the tabs, so the figures and the price
    // comparison agree on which prices are in force even if the tab is drawn later.
    m_derivedAt = now();
    // While a size or cost of the panel holds a text it refused, the figures that follow
    // them are not worked out (never from the value the field kept, nor from the keys
    // typed so far): they read "—", and the summary names the field to mend. What the
    // catalogue tabs show stays worked out, from the inputs last read whole.
    m_figuresHeldBack = !m_figuresTaken.mayFollow(QStringLiteral("Not calculated"), m_panel);
    // While a field is refused, m_derivedFrom keeps the last inputs read whole. If a cost of 20
    // was taken and the field now holds a refused text, a product added meanwhile is still worked
    // into m_derived with the 20, and the summary shows the dash instead of the result.
    if (!m_figuresHeldBack)
        m_derivedFrom = m_inputs;
    const ShoppingUserPreference* shoppingPreference = preference();
    m_derived = KeptMaterialDeals::of(m_store).derivation(m_derivedFrom, m_ideas, m_products, shoppingPreference,
                                                          m_derivedAt);
    // Hidden as well when there is no preference record, which counts as not having opted in.
    m_affiliateDisclosure->setVisible(shoppingPreference && shoppingPreference->affiliateOptIn());
    m_panel->setCatalogCount(m_products.size());
    if (m_figuresHeldBack)
        m_panel->showNotWorkedOut();
    else
        m_panel->setSummary(m_derived.recommendations.size(), m_derived.cost);
    // Last, because the tab is filled from m_derived, m_derivedAt and m_figuresHeldBack, all set
    // above.
    showSelectedTab();
}

void MaterialDealsView::setSelectedTab(MaterialDealsTab tab)
{
    // Set before the early return, so the picker shows the right segment even when the tab is
    // already the selected one. Choosing the same tab again draws nothing; a new one is filled
    // from the figures last worked out, without a refresh().
    m_viewPicker->setCurrentIndex(int(tab));
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    showSelectedTab();
}

void MaterialDealsView::showSelectedTab()
{
    // Must come first: the switch below uses the selected tab's pointer without a check.
    ensureTab(m_selectedTab);
    // The lists of products priced by the project's sizes and costs are not shown while
    // those are not worked out: the dash stands in their place.
    const bool listHeldBack = m_figuresHeldBack
        && (m_selectedTab == MaterialDealsTab::materials || m_selectedTab == MaterialDealsTab::whereToBuy
            || m_selectedTab == MaterialDealsTab::priceComparison || m_selectedTab == MaterialDealsTab::alternatives);
    // Shown before it is filled: showing a tab lays it out, and laid out empty costs nothing.
    for (MaterialDealsTab tab : allCases<MaterialDealsTab>()) {
        // Tabs not made yet are skipped. When the list is held back all of them are hidden, the
        // selected one included, and the dash takes the place.
        if (QWidget* view = tabView(tab))
            view->setVisible(tab == m_selectedTab && !listHeldBack);
    }
    m_notWorkedOut->setVisible(listHeldBack);
    if (listHeldBack)
        return;
    // Project cost and the shopping list are not among the held-back tabs above, so they get here
    // with refused fields and show their own "not worked out" state. Sale alerts and the admin tab
    // do not use the project's figures and look the same either way.
    switch (m_selectedTab) {
    case MaterialDealsTab::materials:
        m_materialsTab->showRecommendations(m_derived.recommendations, m_derivedAt);
        break;
    case MaterialDealsTab::whereToBuy:
        m_whereToBuyTab->showGroups(m_derived.groups);
        break;
    case MaterialDealsTab::priceComparison:
        // Worked out here and not in refresh(), so it costs nothing while another tab is on show.
        // It uses the profile and the moment of the last refresh(), to match the other figures.
        m_priceComparisonTab->showComparison(
            MaterialDeals::priceComparison(m_derived.profile, m_products, preference(), m_derivedAt), m_derivedAt);
        break;
    case MaterialDealsTab::shoppingList:
        // The buttons stay (each stops at the field); the list is not made.
        m_shoppingListTab->showText(m_figuresHeldBack ? FormRefusals::notWorkedOut() : m_derived.shoppingListText);
        break;
    case MaterialDealsTab::projectCost:
        if (m_figuresHeldBack)
            m_projectCostTab->showNotWorkedOut();
        else
            m_projectCostTab->showCost(m_derived.cost);
        break;
    case MaterialDealsTab::alternatives:
        m_alternativesTab->showRecommendations(m_derived.recommendations);
        break;
    case MaterialDealsTab::saleAlerts:
        m_saleAlertsTab->showPreference(preference());
        break;
    case MaterialDealsTab::admin:
        // Submitted prices are fetched anew each time this tab is filled, newest first; that is
        // why onObjectsChanged() refreshes for them though it keeps no list.
        m_adminTab->showCatalog(m_retailers, m_products,
                                m_store.fetch<UserSubmittedPrice>(
                                    {nullptr, {SortDescriptor<UserSubmittedPrice>::by(&UserSubmittedPrice::submittedAt,
                                                                                      SortOrder::reverse)}}));
        break;
    }
}

// Null opens the sheet for a new product. The editor reads the time through the page's clock at
// each call, so it follows a clock replaced while it is open. m_productEditor is a QPointer and
// turns null by itself once the editor is destroyed.
void MaterialDealsView::openProductEditor(RetailProduct* product)
{
    auto* editor = new ShoppingProductEditorView(m_store, product, m_retailers, this);
    editor->now = [this] { return now(); };
    presentSheet(m_productEditor, editor);
}

void MaterialDealsView::openRetailerEditor(Retailer* retailer)
{
    auto* editor = new RetailerEditorView(m_store, retailer, this);
    editor->now = [this] { return now(); };
    presentSheet(m_retailerEditor, editor);
}

void MaterialDealsView::showShoppingListStatus(const QString& text, bool failure)
{
    // Printing, exporting and mailing can be called before the list's tab was ever chosen, and a
    // refusal is reported here too, so the tab is made first if need be. It is not brought to the
    // front; the line is there when the owner goes to it.
    ensureTab(MaterialDealsTab::shoppingList);
    m_shoppingListTab->setExportStatus(text, failure ? ShoppingListTab::StatusKind::failure
                                                     : ShoppingListTab::StatusKind::done);
}

void MaterialDealsView::sayNotCalculated(const QString& text)
{
    m_panel->sayNotCalculated(text);
}

void MaterialDealsView::printShoppingList()
{
    // When a field holds a refused text the gate reports through showShoppingListStatus(), with
    // these words for what was not done, and nothing is printed from figures the owner did not
    // type.
    if (!m_inputsTaken.mayGoOn(QStringLiteral("Not printed")))
        return;
    AppPrintService::printText(m_platform, this, m_derived.shoppingListText, MaterialDeals::shoppingListJobTitle());
}

void MaterialDealsView::exportShoppingList()
{
    if (!m_inputsTaken.mayGoOn(QStringLiteral("Not exported")))
        return;
    // A copy, so the file gets the list as it was when asked for, even if a refresh() replaces
    // m_derived before the export is over.
    const QString exportText = m_derived.shoppingListText;
    const ExportOutcome outcome = exportDocument(m_platform, this, PlainTextExportDocument{exportText},
                                                 ExportContentType::plainText, MaterialDeals::shoppingListFileName());
    // A cancelled dialog needs no word: the owner just closed it.
    showShoppingListStatus(outcome.statusText(), outcome.failed());
}

void MaterialDealsView::emailShoppingList()
{
    if (!m_inputsTaken.mayGoOn(QStringLiteral("No email draft made")))
        return;
    // Said before the hand-off, because the answer comes through the callback and writes over this
    // line. Set afterwards, it could hide an answer that came at once.
    showShoppingListStatus(QStringLiteral("Handing the draft to the mail application…"), false);
    m_platform.urls().openMailDraft(
        QString(), MaterialDeals::mailSubject(), m_derived.shoppingListText, this, [this](HandOffOutcome outcome) {
            // Handed on, the mail application has the draft; whether it showed it, nothing says.
            static const HandOffWords words{QStringLiteral("Email draft opened in the mail application"),
                                            QStringLiteral("Email draft handed to the mail application"),
                                            QStringLiteral("No email draft made: no mail application took it")};
            // Just notOpened is shown as a failure; an outcome that merely cannot tell whether the
            // draft appeared is not.
            showShoppingListStatus(words.of(outcome), outcome == HandOffOutcome::notOpened);
        });
}

void MaterialDealsView::toggleArchive(RetailProduct& product)
{
    // The product stays in m_products, archived or not, so working the figures out again is enough
    // and the list need not be fetched here.
    MaterialDeals::toggleArchive(product, now());
    refresh();
}

void MaterialDealsView::deleteProduct(RetailProduct& product)
{
    // The order matters: once removed, the product must be gone from m_products before refresh()
    // passes that list to the derivation, or it would work on a record no longer in the store. The
    // reference is not used after this line.
    m_store.remove(&product);
    // Shown without the product now rather than at the end of the turn.
    fetchProducts();
    refresh();
}

void MaterialDealsView::deleteRetailer(Retailer& retailer)
{
    // Same order as for a product: remove, fetch, then refresh(), which hands the new list to the
    // admin tab if that is the one on show.
    m_store.remove(&retailer);
    fetchRetailers();
    refresh();
}
