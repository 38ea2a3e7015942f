/*
 * Supplies the text, colours and button actions for a list of catalog products, while the shared
 * panel and delegate do the drawing and the hit testing. The delegate asks rowOf for a row
 * whenever it measures, paints or tests a click, so the texts are built from the record each time
 * and not stored. A button press comes back as a row and button number, which is turned into a
 * product again before the matching callback runs.
 */
#include "ui/screens/deals/CatalogProductList.h"

#include "ui/StudioStyle.h"

#include <QListView>

// The list is flat, so an index with a valid parent gets an empty value, as does a row without a
// record.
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

// The reader lambda uses members that are initialised only after the base class. This works
// because the model is still empty while the base constructor runs, so no row is read then.
CatalogProductList::CatalogProductList(StudioClock now, Action edit, Action archive, Action delete_, QWidget* parent)
    : CatalogListPanel(
          QStringLiteral("Products"), QStringLiteral("catalogProductList"), new CatalogProductListModel,
          [this](int row, const QPalette& palette) { return rowOf(row, palette); }, parent)
    , m_now(std::move(now))
    , m_edit(std::move(edit))
    , m_archive(std::move(archive))
    , m_delete(std::move(delete_))
{
}

CatalogProductListModel* CatalogProductList::model() const
{
    // The cast relies on the constructor having given the panel a CatalogProductListModel.
    return static_cast<CatalogProductListModel*>(listView()->model());
}

CatalogRowDelegate::Row CatalogProductList::rowOf(int row, const QPalette& palette) const
{
    const RetailProduct* product = model()->recordAt(row);
    CatalogRowDelegate::Row shown;
    // The positions are the button numbers that pressButton receives: 0 edit, 1 archive, 2 delete.
    // Change both together.
    shown.buttons = {QStringLiteral("Edit"), QStringLiteral("Unarchive"), QStringLiteral("Delete")};
    shown.destructiveButton = 2;
    // Taken while the middle button still reads "Unarchive", so a row that shows "Archive" is
    // measured with the same button widths and picks the same layout as an archived one.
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
}

void CatalogProductList::setProducts(const QList<RetailProduct*>& products, bool fieldsChanged)
{
    // The model must be updated first, because fitRows measures row 0 through the delegate, which
    // reads the model.
    model()->update(products, fieldsChanged);
    fitRows(int(products.size()));
}

// Any number other than 0 or 1 deletes, so a further button needs its own branch before the last
// one.
void CatalogProductList::pressButton(int row, int button)
{
    if (button == 0)
        pressEdit(row);
    else if (button == 1)
        pressArchive(row);
    else
        pressDelete(row);
}

// The record is looked up when the press is handled; a row that no longer exists does nothing.
void CatalogProductList::pressEdit(int row)
{
    if (RetailProduct* product = model()->recordAt(row))
        m_edit(*product);
}

void CatalogProductList::pressArchive(int row)
{
    if (RetailProduct* product = model()->recordAt(row))
        m_archive(*product);
}

void CatalogProductList::pressDelete(int row)
{
    if (RetailProduct* product = model()->recordAt(row))
        m_delete(*product);
}
