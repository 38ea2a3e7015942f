/*
 * Builds the catalog administration page from two buttons, two count badges and two lists, and
 * refreshes it from whatever records the caller passes. The callbacks given at construction are
 * handed on to the buttons and lists, so a press goes straight to the caller and changes nothing
 * here. The clock is shared: the badge count reads it on each refresh and the product list reads
 * it through this widget. The owner calls showCatalog when records change and arrange when the
 * available width changes.
 */
#include "ui/screens/deals/AdminCatalogTab.h"

#include "services/shopping/ShoppingAdminService.h"
#include "ui/StudioStyle.h"
#include "ui/components/FormControls.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/deals/CatalogProductList.h"
#include "ui/screens/deals/CatalogRetailerList.h"
#include "ui/screens/deals/DealsParts.h"

#include <QBoxLayout>
#include <QPushButton>

// Each button's lambda holds its own copy of its callback, so it does not depend on the actions
// parameter, which is gone after construction. Callbacks must be set, as calling an empty
// std::function throws.
AdminCatalogTab::AdminCatalogTab(StudioClock now, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_now(std::move(now))
{
    setObjectName(QStringLiteral("adminCatalogTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    m_addRetailer = symbolButton(QStringLiteral("Add Retailer"), QStringLiteral("building.2.crop.circle"),
                                 QStringLiteral("addRetailerButton"));
    m_addProduct = symbolButton(QStringLiteral("Add Product"), QStringLiteral("plus"),
                                QStringLiteral("adminAddProductButton"));
    connect(m_addRetailer, &QPushButton::clicked, this, [add = actions.addRetailer] { add(); });
    connect(m_addProduct, &QPushButton::clicked, this, [add = actions.addProduct] { add(); });
    m_stale = new StatusBadge(QStringLiteral("0 stale prices"), studioColor(StudioColor::green));
    m_stale->setObjectName(QStringLiteral("stalePricesBadge"));
    m_pending = new StatusBadge(QStringLiteral("0 pending submissions"), studioColor(StudioColor::blue));
    m_pending->setObjectName(QStringLiteral("pendingSubmissionsBadge"));

    // The buttons at the leading end and the counts at the trailing end; on a narrow
    // page the counts go below the buttons.
    m_bar = new TwoSidedBar({m_addRetailer, m_addProduct}, {m_stale, m_pending});
    column->addWidget(m_bar);

    m_retailers = new CatalogRetailerList(actions.editRetailer, actions.deleteRetailer);
    // The list gets a wrapper that reads m_now, not the now parameter, which was already moved
    // from in the initialiser list.
    m_products = new CatalogProductList([this] { return m_now(); }, actions.editProduct, actions.archiveProduct,
                                        actions.deleteProduct);
    m_lists = new QBoxLayout(QBoxLayout::LeftToRight);
    m_lists->setSpacing(16);
    m_lists->addWidget(m_retailers, 2, Qt::AlignTop);
    m_lists->addWidget(m_products, 3, Qt::AlignTop);
    column->addLayout(m_lists);
}

void AdminCatalogTab::showCatalog(const QList<Retailer*>& retailers, const QList<RetailProduct*>& products,
                                  const QList<UserSubmittedPrice*>& submissions)
{
    m_retailers->setRetailers(retailers, true);
    m_products->setProducts(products, true);
    // Counted at the time of this call, so the badge follows the clock only when showCatalog runs
    // again.
    const qsizetype stale = ShoppingAdminService::staleProducts(products, m_now()).size();
    m_stale->setStatus(QString::number(stale) + QStringLiteral(" stale prices"),
                       studioColor(stale > 0 ? StudioColor::orange : StudioColor::green));
    m_pending->setStatus(QString::number(ShoppingAdminService::pendingSubmissions(submissions).size())
                             + QStringLiteral(" pending submissions"),
                         studioColor(StudioColor::blue));
}

void AdminCatalogTab::arrange(int width)
{
    m_bar->arrange(width);
    // With a minimum of 360 and a spacing of 16, the lists stand side by side from a width of 736;
    // at 735 they are stacked.
    const bool sideBySide = width >= 2 * minimumListWidth + m_lists->spacing();
    const QBoxLayout::Direction direction = sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_lists->direction() != direction)
        m_lists->setDirection(direction);
}
