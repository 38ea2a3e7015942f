#pragma once

// The Admin Catalog's product panel: "Products" over one row per product in the order
// given, archived ones included: name, retailer, category and price label (orange when
// the price is stale), the price in force, and "Edit", "Archive" or "Unarchive", and
// "Delete" buttons that hand the product to the caller. Writes nothing itself.

#include "core/StudioClock.h"
#include "models/ShoppingModels.h"
#include "ui/components/RecordListModel.h"
#include "ui/screens/deals/CatalogRowDelegate.h"

#include <functional>

class CatalogProductListModel : public RecordListModel<RetailProduct> {
public:
    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

class CatalogProductList : public CatalogListPanel {
    Q_OBJECT
public:
    using Action = std::function<void(RetailProduct&)>;

    CatalogProductList(StudioClock now, Action edit, Action archive, Action delete_, QWidget* parent = nullptr);

    void setProducts(const QList<RetailProduct*>& products, bool fieldsChanged);
    const QList<RetailProduct*>& products() const { return model()->records(); }
    CatalogProductListModel* model() const;

    // The caption line: retailer, category and price label joined by " - ".
    static QString captionText(const RetailProduct& product);
    static QString archiveButtonText(const RetailProduct& product);

    void pressEdit(int row);
    void pressArchive(int row);
    void pressDelete(int row);

protected:
    void pressButton(int row, int button) override;

private:
    CatalogRowDelegate::Row rowOf(int row, const QPalette& palette) const;

    StudioClock m_now;
    Action m_edit;
    Action m_archive;
    Action m_delete;
};
