#include "ui/screens/deals/CatalogProductList.h"

#include "ui/StudioStyle.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/deals/CatalogRowDelegate.h"

#include <QLabel>
#include <QListView>
#include <QVBoxLayout>

QVariant CatalogProductListModel::data(const QModelIndex& index, int role) const
{
    const RetailProduct* product = recordAt(index.row());
    if (!product || index.parent().isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return product->name();
    case Qt::AccessibleTextRole:
        return product->name() + QStringLiteral(", ") + CatalogProductList::captionText(*product);
    default:
        return {};
    }
}

QString CatalogProductList::captionText(const RetailProduct& product)
{
    return product.retailerName() + QStringLiteral(" - ") + rawValue(product.materialCategory())
        + QStringLiteral(" - ") + product.demoPriceLabel();
}

QString CatalogProductList::archiveButtonText(const RetailProduct& product)
{
    return product.isArchived() ? QStringLiteral("Unarchive") : QStringLiteral("Archive");
}

CatalogProductList::CatalogProductList(StudioClock now, Action edit, Action archive, Action delete_, QWidget* parent)
    : ThinMaterialWidget(parent)
    , m_now(std::move(now))
    , m_edit(std::move(edit))
    , m_archive(std::move(archive))
    , m_delete(std::move(delete_))
{
    setObjectName(QStringLiteral("catalogProductList"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    m_title = plainLabel(QStringLiteral("Products"), studioFont(TextStyle::headline));
    column->addWidget(m_title);

    m_model = new CatalogProductListModel(this);
    m_view = makeCatalogListView(QStringLiteral("catalogProductRows"));
    m_view->setAccessibleName(QStringLiteral("Products"));
    m_view->setModel(m_model);
    m_delegate = new CatalogRowDelegate(
        *m_view,
        [this](int row, const QPalette& palette) {
            const RetailProduct* product = m_model->recordAt(row);
            CatalogRowDelegate::Row shown;
            shown.buttons = {QStringLiteral("Edit"), QStringLiteral("Unarchive"), QStringLiteral("Delete")};
            shown.destructiveButton = 2;
            shown.widestButtons = shown.buttons;
            if (product) {
                // Read only for the rows being drawn: the time once per row.
                const QDateTime now = m_now();
                shown.title = product->name();
                shown.caption = captionText(*product);
                if (product->priceIsStale(now))
                    shown.captionColor = studioColor(StudioColor::orange, palette);
                shown.amount = product->currentPrice(now).currencyString();
                shown.buttons[1] = archiveButtonText(*product);
            }
            return shown;
        },
        m_view);
    m_view->setItemDelegate(m_delegate);
    // Queued: the row may go (a delete) while the view is still handling the click.
    connect(m_delegate, &CatalogRowDelegate::buttonClicked, this, [this](int row, int button) {
        if (button == 0)
            pressEdit(row);
        else if (button == 1)
            pressArchive(row);
        else
            pressDelete(row);
    }, Qt::QueuedConnection);
    column->addWidget(m_view);
    column->addStretch(1);
    fitCatalogListHeight(*m_view, 0);
}

void CatalogProductList::setProducts(const QList<RetailProduct*>& products, bool fieldsChanged)
{
    m_model->update(products, fieldsChanged);
    fitCatalogListHeight(*m_view, int(products.size()));
}

void CatalogProductList::pressEdit(int row)
{
    if (RetailProduct* product = m_model->recordAt(row))
        m_edit(*product);
}

void CatalogProductList::pressArchive(int row)
{
    if (RetailProduct* product = m_model->recordAt(row))
        m_archive(*product);
}

void CatalogProductList::pressDelete(int row)
{
    if (RetailProduct* product = m_model->recordAt(row))
        m_delete(*product);
}
