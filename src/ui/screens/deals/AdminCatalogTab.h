#pragma once

// The Admin Catalog tab: "Add Retailer" and "Add Product", the counts of stale prices
// and pending submissions, and the retailer and product lists side by side (one above
// the other on a narrow page). What the buttons do is the screen's.

#include "core/StudioClock.h"
#include "models/ShoppingModels.h"

#include <QList>
#include <QWidget>

#include <functional>

class CatalogProductList;
class CatalogRetailerList;
class QBoxLayout;
class QPushButton;
class StatusBadge;
class TwoSidedBar;

class AdminCatalogTab : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> addRetailer;
        std::function<void()> addProduct;
        std::function<void(Retailer&)> editRetailer;
        std::function<void(Retailer&)> deleteRetailer;
        std::function<void(RetailProduct&)> editProduct;
        std::function<void(RetailProduct&)> archiveProduct;
        std::function<void(RetailProduct&)> deleteProduct;
    };

    AdminCatalogTab(StudioClock now, Actions actions, QWidget* parent = nullptr);

    void showCatalog(const QList<Retailer*>& retailers, const QList<RetailProduct*>& products,
                     const QList<UserSubmittedPrice*>& submissions);

    QPushButton* addRetailerButton() const { return m_addRetailer; }
    QPushButton* addProductButton() const { return m_addProduct; }
    StatusBadge* staleBadge() const { return m_stale; }
    StatusBadge* pendingBadge() const { return m_pending; }
    CatalogRetailerList* retailerList() const { return m_retailers; }
    CatalogProductList* productList() const { return m_products; }

    // Narrower than two of these side by side, the lists stand one above the other.
    static constexpr int minimumListWidth = 360;

    // Side by side where two lists fit that width, else one above the other; likewise
    // the buttons and the counts.
    void arrange(int width);

private:
    StudioClock m_now;
    QPushButton* m_addRetailer = nullptr;
    QPushButton* m_addProduct = nullptr;
    StatusBadge* m_stale = nullptr;
    StatusBadge* m_pending = nullptr;
    CatalogRetailerList* m_retailers = nullptr;
    CatalogProductList* m_products = nullptr;
    TwoSidedBar* m_bar = nullptr;
    QBoxLayout* m_lists = nullptr;
};
