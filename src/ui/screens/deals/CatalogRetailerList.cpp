/*
 * Supplies the texts and button actions for a list of retailers, on top of the shared panel and
 * delegate. A row's contents are read from the record when the delegate needs them, and a press
 * returns as a row and button number that is resolved to a retailer before its callback runs.
 */
#include "ui/screens/deals/CatalogRetailerList.h"

#include <QListView>

// Gives the name for display and adds the API state for screen readers, as in "Name, No live API".
// Other roles, nested indexes and rows without a record get an empty value.
QVariant CatalogRetailerListModel::data(const QModelIndex& index, int role) const
{
    const Retailer* retailer = recordAt(index.row());
    if (!retailer || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return retailer->name();
    case Qt::AccessibleTextRole:
        return retailer->name() + QStringLiteral(", ") + CatalogRetailerList::apiText(*retailer);
    default:
        return {};
    }
}

QString CatalogRetailerList::apiText(const Retailer& retailer)
{
    return retailer.hasApi() ? QStringLiteral("API configured") : QStringLiteral("No live API");
}

CatalogRetailerList::CatalogRetailerList(Action edit, Action delete_, QWidget* parent)
    : CatalogListPanel(
          QStringLiteral("Retailers"), QStringLiteral("catalogRetailerList"), new CatalogRetailerListModel,
          [this](int row, const QPalette&) {
              const Retailer* retailer = model()->recordAt(row);
              CatalogRowDelegate::Row shown;
              // These positions are the numbers pressButton receives. The labels are the same for
              // each retailer, so widestButtons stays unset and the delegate measures these
              // instead.
              shown.buttons = {QStringLiteral("Edit"), QStringLiteral("Delete")};
              shown.destructiveButton = 1;
              if (retailer) {
                  shown.title = retailer->name();
                  shown.caption = apiText(*retailer);
              }
              return shown;
          },
          parent)
    , m_edit(std::move(edit))
    , m_delete(std::move(delete_))
{
}

CatalogRetailerListModel* CatalogRetailerList::model() const
{
    return static_cast<CatalogRetailerListModel*>(listView()->model());
}

void CatalogRetailerList::setRetailers(const QList<Retailer*>& retailers, bool fieldsChanged)
{
    // Update before fitting: the row height is measured from the first record in the model.
    model()->update(retailers, fieldsChanged);
    fitRows(int(retailers.size()));
}

// Button 0 edits and any other number deletes, so a new button needs a branch of its own.
void CatalogRetailerList::pressButton(int row, int button)
{
    if (button == 0)
        pressEdit(row);
    else
        pressDelete(row);
}

// Does nothing when the row has no record by the time the press is handled.
void CatalogRetailerList::pressEdit(int row)
{
    if (Retailer* retailer = model()->recordAt(row))
        m_edit(*retailer);
}

void CatalogRetailerList::pressDelete(int row)
{
    if (Retailer* retailer = model()->recordAt(row))
        m_delete(*retailer);
}
