#pragma once

// The "Product Bundles" page: the owner picks a category and states the packaging
// cost, the bundle discount and the labour rate; the page makes a sample bundle of the
// category's starter products with fixed sample figures, prices it and shows its items
// and pricing. The items themselves are not editable. Nothing is read from the store or
// kept: each visit starts from the defaults.

#include "core/Decimal.h"
#include "services/commercial/CommercialCategories.h"
#include "services/commercial/ProductBundlePricingService.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/StoppedLine.h"

#include <QList>
#include <QWidget>

class CommercialListPanel;
class DecimalField;
class InfoRow;
class QComboBox;
class StatusBadge;

class ProductBundleBuilderView : public QWidget {
    Q_OBJECT
public:
    explicit ProductBundleBuilderView(QWidget* parent = nullptr);

    struct State {
        CommercialBusinessCategory selectedCategory = CommercialBusinessCategory::weddingsEvents;
        Decimal packagingCost = Decimal(18);
        Decimal discount = Decimal(35); // money off the bundle
        Decimal laborRate = Decimal(30); // per hour
    };
    const State& state() const { return m_state; }

    // Up to five of the category's starter products, in order, with the sample figures
    // of their position (ten of the fourth); new identifiers on every call.
    static QList<BundleItemDraft> sampleBundleItems(CommercialBusinessCategory category);

    QList<BundleItemDraft> items() const { return sampleBundleItems(m_state.selectedCategory); }
    BundlePricingResult pricing() const;

    // Also shown in the picker.
    void setSelectedCategory(CommercialBusinessCategory category);

    StatusBadge* badge() const { return m_badge; }
    // Under the pricing panel's title: why its figures are not worked out (each reads
    // "—" while an amount holds a text it refused); hidden while it has nothing to say.
    // An amount past what the amount fields keep reads so ("more than
    // $999,999,999,999.99").
    QLabel* figuresStoppedLine() const { return m_figuresStopped; }
    QComboBox* categoryPicker() const { return m_categoryPicker; }
    // The decimal field under that label ("Packaging cost", ...), or null.
    DecimalField* field(const QString& label) const;
    CommercialListPanel* itemsPanel() const { return m_itemsPanel; }
    // The pricing row under that label ("Material cost", ...), or null.
    InfoRow* row(const QString& label) const;
    QWidget* pricingPanel() const { return m_pricingPanel; }

private:
    void refresh();

    State m_state;
    StatusBadge* m_badge = nullptr;
    QComboBox* m_categoryPicker = nullptr;
    QList<DecimalField*> m_fields;
    CommercialListPanel* m_itemsPanel = nullptr;
    QWidget* m_pricingPanel = nullptr;
    QList<InfoRow*> m_rows;
    StoppedLine* m_figuresStopped = nullptr;
    FormRefusals::Gate m_figuresTaken{this, [this](const QString& text) { m_figuresStopped->say(text); }};
};
