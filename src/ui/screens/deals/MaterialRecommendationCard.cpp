/*
 * Builds a card once, in the constructor, from a recommendation and a point in time, and
 * afterwards changes only the status line under the buttons. Pressing View Product sends the
 * address to the UrlOpener, and the outcome comes back through a callback that rewrites that line.
 * The other two buttons just run the functions passed in, so the card knows nothing of where they
 * lead. To show different data, build a new card.
 */
#include "ui/screens/deals/MaterialRecommendationCard.h"

#include "platform/PlatformServices.h"
#include "services/shopping/MaterialDealsDerivation.h"
#include "ui/StudioStyle.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/InfoRow.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A floor, not a fixed width: the constructor raises it when a badge needs more room.
constexpr int badgeColumnWidth = 94;
constexpr int actionColumnWidth = 120;

QLabel* captionLine(const QString& text)
{
    QLabel* label = wrappingLabel(text, studioFont(TextStyle::caption), false);
    makeSecondary(label);
    return label;
}

} // namespace

// The recommendation is read only while the constructor runs, so it need not outlive the call. The
// opener is different: the click handler keeps a reference to it, so it must live as long as the
// card. Both functions are copied into their handlers and called without a check, so neither may
// be empty.
MaterialRecommendationCard::MaterialRecommendationCard(const ShoppingRecommendationResult& recommendation,
                                                       const QDateTime& now, UrlOpener& urls,
                                                       std::function<void()> findLowerPrice,
                                                       std::function<void()> showAlternatives, QWidget* parent)
    : ThinMaterialPanel(8, parent)
{
    setObjectName(QStringLiteral("materialRecommendationCard"));
    // Dereferenced unchecked: the recommendation must carry a product.
    const RetailProduct& product = *recommendation.product;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    m_name = wrappingLabel(product.name(), studioFont(TextStyle::headline), false);
    m_subtitle = wrappingLabel(product.brand() + QStringLiteral(" - ") + product.retailerName(),
                               studioFont(TextStyle::callout), false);
    makeSecondary(m_subtitle);
    titles->addWidget(m_name);
    titles->addWidget(m_subtitle);
    // The stretch of 1 gives the titles all spare width, so long names wrap while the price keeps
    // its own width at the top right.
    header->addLayout(titles, 1);
    m_price = plainLabel(product.currentPrice(now).currencyString(), studioFont(TextStyle::title2, QFont::Bold));
    m_price->setObjectName(QStringLiteral("recommendationPrice"));
    header->addWidget(m_price, 0, Qt::AlignTop);
    column->addLayout(header);

    // Starts at the floor and grows with the badges: hints of 70 and 80 leave it at 94, while
    // hints of 80 and 130 make it 130. The grid takes the width when it is created, so all badges
    // have to be measured first.
    int widestBadge = badgeColumnWidth;
    for (const QString& text : recommendation.badges(now)) {
        // The colour hangs on the exact badge text. If badges() words it differently, the badge
        // turns blue without any error.
        const bool unverified = text == QLatin1String("Unverified Price");
        auto* badge = new StatusBadge(text, studioColor(unverified ? StudioColor::orange : StudioColor::blue));
        badge->setMaximumWidth(badge->sizeHint().width()); // centred in its cell at its own width
        widestBadge = std::max(widestBadge, badge->sizeHint().width());
        m_badges.append(badge);
    }
    // Columns at least as wide as the widest badge, so no badge is cut short.
    auto* badgeGrid = new AdaptiveGridLayout(widestBadge, 6);
    for (StatusBadge* badge : m_badges)
        badgeGrid->addWidget(badge);
    column->addLayout(badgeGrid);

    // The labels are also the keys info() searches by, so rewording one here changes what callers
    // must ask for.
    const QList<std::pair<QString, QString>> facts{
        {QStringLiteral("Category"), rawValue(product.materialCategory())},
        {QStringLiteral("Color / finish"), product.color() + QStringLiteral(" / ") + product.finish()},
        {QStringLiteral("Dimensions"), product.width().svgNumber() + QStringLiteral(" x ")
                                           + product.length().svgNumber() + QLatin1Char(' ') + product.dimensionUnit()},
        {QStringLiteral("Qty needed"), recommendation.quantityRequired.svgNumber()},
        {QStringLiteral("Buy qty"), recommendation.recommendedPurchaseQuantity.svgNumber()},
        {QStringLiteral("Sale savings"), product.saleSavings(now).currencyString()},
    };
    for (const auto& [label, value] : facts) {
        auto* row = new InfoRow(label, value);
        m_info.append(row);
        column->addWidget(row);
    }

    m_freshness = captionLine(product.demoPriceLabel());
    column->addWidget(m_freshness);
    m_reason = captionLine(recommendation.reasonRecommended);
    column->addWidget(m_reason);

    // Three buttons side by side where the card is wide enough, else on two lines.
    auto* actions = new AdaptiveGridLayout(actionColumnWidth, 8);
    // Without a viewable address no button is made and m_viewProduct stays null, so the grid holds
    // two buttons instead of three.
    if (MaterialDeals::isViewableWebAddress(product.productUrl())) {
        m_viewProduct = new QPushButton(QStringLiteral("View Product"));
        m_viewProduct->setObjectName(QStringLiteral("viewProductButton"));
        m_viewProduct->setToolTip(product.productUrl());
        // Held by value in the click handler, because the product may be gone by the time the
        // button is pressed.
        const QUrl address(product.productUrl());
        connect(m_viewProduct, &QPushButton::clicked, this, [this, &urls, address] {
            // Written before the opener is called, so that an outcome reported straight away
            // replaces this text and not the other way round.
            showViewProductStatus(QStringLiteral("Opening in the browser…"), false);
            urls.openWebAddress(address, this, [this](HandOffOutcome outcome) {
                // Handed on, the browser has the address; whether it showed the page, nothing says.
                static const HandOffWords words{QStringLiteral("Opened in the browser"),
                                                QStringLiteral("Handed to the browser"),
                                                QStringLiteral("Product page not opened: no web browser took it")};
                // Red is kept for notOpened; the other outcomes are shown in the normal text
                // colour.
                showViewProductStatus(words.of(outcome), outcome == HandOffOutcome::notOpened);
            });
        });
        actions->addWidget(m_viewProduct);
    }
    m_findLowerPrice = new QPushButton(QStringLiteral("Find Lower Price"));
    m_findLowerPrice->setObjectName(QStringLiteral("findLowerPriceButton"));
    connect(m_findLowerPrice, &QPushButton::clicked, this, [findLowerPrice] { findLowerPrice(); });
    actions->addWidget(m_findLowerPrice);
    m_showAlternatives = new QPushButton(QStringLiteral("Show Alternatives"));
    m_showAlternatives->setObjectName(QStringLiteral("showAlternativesButton"));
    connect(m_showAlternatives, &QPushButton::clicked, this, [showAlternatives] { showAlternatives(); });
    actions->addWidget(m_showAlternatives);
    column->addLayout(actions);
    m_viewProductStatus = wrappingLabel(QString(), studioFont(TextStyle::caption), false);
    m_viewProductStatus->setObjectName(QStringLiteral("viewProductStatus"));
    // A hidden widget takes no room in the layout, so the card has no blank line until View
    // Product is first pressed.
    m_viewProductStatus->hide();
    column->addWidget(m_viewProductStatus);
    // Takes up the extra height when the card is stretched taller than its content, which keeps
    // the rows together at the top.
    column->addStretch(1);
}

void MaterialRecommendationCard::showViewProductStatus(const QString& text, bool failure)
{
    m_viewProductStatus->setText(text);
    // The empty style sheet matters as much as the red one: it clears the colour left by a failed
    // attempt when the button is pressed again.
    m_viewProductStatus->setStyleSheet(
        failure ? QStringLiteral("color: %1").arg(studioColor(StudioColor::red, palette()).name()) : QString());
    m_viewProductStatus->show();
}

// Compares labels exactly, in the order the rows were added, and returns null when none matches;
// "Buy qty" finds the fifth row.
InfoRow* MaterialRecommendationCard::info(const QString& label) const
{
    for (InfoRow* row : m_info) {
        if (row->label() == label)
            return row;
    }
    return nullptr;
}
