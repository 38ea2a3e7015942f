#include "ui/screens/deals/CatalogRetailerList.h"

#include "ui/StudioStyle.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/deals/CatalogRowDelegate.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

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
    : ThinMaterialWidget(parent)
    , m_edit(std::move(edit))
    , m_delete(std::move(delete_))
{
    setObjectName(QStringLiteral("catalogRetailerList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    m_title = plainLabel(QStringLiteral("Retailers"), studioFont(TextStyle::headline));
    column->addWidget(m_title);

    m_model = new CatalogRetailerListModel(this);
    m_view = makeCatalogListView(QStringLiteral("catalogRetailerRows"));
    m_view->setAccessibleName(QStringLiteral("Retailers"));
    m_view->setModel(m_model);
    m_delegate = new CatalogRowDelegate(
        *m_view,
        [this](int row, const QPalette&) {
            const Retailer* retailer = m_model->recordAt(row);
            CatalogRowDelegate::Row shown;
            shown.buttons = {QStringLiteral("Edit"), QStringLiteral("Delete")};
            shown.destructiveButton = 1;
            if (retailer) {
                shown.title = retailer->name();
                shown.caption = apiText(*retailer);
            }
            return shown;
        },
        m_view);
    m_view->setItemDelegate(m_delegate);
    // Queued: the row may go (a delete) while the view is still handling the click.
    connect(m_delegate, &CatalogRowDelegate::buttonClicked, this, [this](int row, int button) {
        if (button == 0)
            pressEdit(row);
        else
            pressDelete(row);
    }, Qt::QueuedConnection);
    column->addWidget(m_view);
    column->addStretch(1);
    fitCatalogListHeight(*m_view, 0);
}

void CatalogRetailerList::setRetailers(const QList<Retailer*>& retailers, bool fieldsChanged)
{
    m_model->update(retailers, fieldsChanged);
    fitCatalogListHeight(*m_view, int(retailers.size()));
}

void CatalogRetailerList::pressEdit(int row)
{
    if (Retailer* retailer = m_model->recordAt(row))
        m_edit(*retailer);
}

void CatalogRetailerList::pressDelete(int row)
{
    if (Retailer* retailer = m_model->recordAt(row))
        m_delete(*retailer);
}
