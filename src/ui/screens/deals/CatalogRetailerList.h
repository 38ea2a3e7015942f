#pragma once

// The Admin Catalog's retailer panel: "Retailers" over one row per retailer in the
// order given, each with whether it has an approved API and "Edit" and "Delete"
// buttons that hand the retailer to the caller. Writes nothing itself.

#include "models/ShoppingModels.h"
#include "ui/components/RecordListModel.h"
#include "ui/screens/deals/CatalogRowDelegate.h"

#include <functional>

class CatalogRetailerListModel : public RecordListModel<Retailer> {
public:
    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

class CatalogRetailerList : public CatalogListPanel {
    Q_OBJECT
public:
    using Action = std::function<void(Retailer&)>;

    CatalogRetailerList(Action edit, Action delete_, QWidget* parent = nullptr);

    // Shows these retailers, in this order, updating the rows in place.
    void setRetailers(const QList<Retailer*>& retailers, bool fieldsChanged);
    const QList<Retailer*>& retailers() const { return model()->records(); }
    CatalogRetailerListModel* model() const;

    // "API configured" or "No live API".
    static QString apiText(const Retailer& retailer);

    // What a row's buttons do, as a press on them does.
    void pressEdit(int row);
    void pressDelete(int row);

protected:
    void pressButton(int row, int button) override;

private:
    Action m_edit;
    Action m_delete;
};
