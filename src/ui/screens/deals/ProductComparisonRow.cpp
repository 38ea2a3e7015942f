/*
 * Lays out one ranked product as a single line: texts on the left, then a stock badge, score and
 * price. Everything is set in the constructor, and neither the product nor the score is kept, so a
 * changed price or stock state needs a new row. The texts absorb changes in width, while score and
 * price hold fixed columns.
 */
#include "ui/screens/deals/ProductComparisonRow.h"

#include "models/ShoppingModels.h"
#include "ui/StudioStyle.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ProductComparisonRow::ProductComparisonRow(const RetailProduct& product, const Decimal& score, const QDateTime& now,
                                           QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("productComparisonRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    m_name = plainLabel(product.name(), studioFont(TextStyle::body, QFont::Medium));
    m_name->setMinimumWidth(0);
    // With the width hint ignored and the minimum at zero, a long name cannot push the row wider
    // than its card. The name may then be cut off, which is why the tooltip carries it in full.
    m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_name->setToolTip(product.name());
    const QString detail = product.retailerName() + QStringLiteral(" - ") + product.brand() + QStringLiteral(" - ")
        + product.demoPriceLabel();
    m_detail = new FittingLabel(detail);
    m_detail->setFont(studioFont(TextStyle::caption));
    m_detail->setTextColor(secondaryTextColor(palette()));
    m_detail->setToolTip(detail);
    texts->addWidget(m_name);
    texts->addWidget(m_detail);
    // The texts are the only stretching part, so they take what the badge and the two figures
    // leave.
    row->addLayout(texts, 1);

    // Only outOfStock is red. Any other status, including one added to the enum later, comes out
    // green.
    const RetailInventoryStatus status = product.inventoryStatus();
    m_stock = new StatusBadge(rawValue(status), studioColor(status == RetailInventoryStatus::outOfStock
                                                                ? StudioColor::red
                                                                : StudioColor::green));
    row->addWidget(m_stock);

    m_score = plainLabel(score.svgNumber(), studioFont(TextStyle::body));
    m_score->setObjectName(QStringLiteral("comparisonScore"));
    m_score->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_price = plainLabel(product.currentPrice(now).currencyString(), studioFont(TextStyle::body, QFont::DemiBold));
    m_price->setObjectName(QStringLiteral("comparisonPrice"));
    m_price->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Columns of a fixed width line up row under row; a larger font widens them so
    // nothing is cut.
    m_score->setFixedWidth(std::max(scoreWidth, m_score->sizeHint().width()));
    // Measured after text and font are set, since the hint depends on both. With the minimum of
    // 86, a hint of 70 gives 86 and a hint of 110 gives 110.
    m_price->setFixedWidth(std::max(priceWidth, m_price->sizeHint().width()));
    row->addWidget(m_score);
    row->addWidget(m_price);
}
