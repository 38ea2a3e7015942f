#pragma once

// The Admin Catalog's retailer panel: "Retailers" over one row per retailer in the
// order given, each with whether it has an approved API and "Edit" and "Delete"
// buttons that hand the retailer to the caller. Writes nothing itself.

#include "models/ShoppingModels.h"
#include "ui/components/Materials.h"
#include "ui/components/RecordListModel.h"

#include <functional>

class CatalogRowDelegate;
class QLabel;
class QListView;

class CatalogRetailerListModel : public RecordListModel<Retailer> {
public:
    using RecordListModel::RecordListModel;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};

class CatalogRetailerList : public ThinMaterialWidget {
    Q_OBJECT
public:
    using Action = std::function<void(Retailer&)>;

    CatalogRetailerList(Action edit, Action delete_, QWidget* parent = nullptr);

    // Shows these retailers, in this order, updating the rows in place.
    void setRetailers(const QList<Retailer*>& retailers, bool fieldsChanged);
    const QList<Retailer*>& retailers() const { return m_model->records(); }

    // "API configured" or "No live API".
    static QString apiText(const Retailer& retailer);

    // What a row's buttons do, as a press on them does.
    void pressEdit(int row);
    void pressDelete(int row);

    QLabel* titleLabel() const { return m_title; }
    QListView* listView() const { return m_view; }
    CatalogRetailerListModel* model() const { return m_model; }
    CatalogRowDelegate* delegate() const { return m_delegate; }

private:
    Action m_edit;
    Action m_delete;
    QLabel* m_title = nullptr;
    QListView* m_view = nullptr;
    CatalogRetailerListModel* m_model = nullptr;
    CatalogRowDelegate* m_delegate = nullptr;
};
