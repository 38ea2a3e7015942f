#pragma once

// The product opportunity finder: the owner describes an idea, picks a category, a
// target customer, a desired price and an order, and sees the priced offers for that
// category as cards in that order. A button guesses the category from the idea. The
// page keeps nothing: each visit starts from the defaults.

#include "core/Decimal.h"
#include "services/commercial/ProductOpportunityService.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/Materials.h"
#include "ui/components/StoppedLine.h"

#include <QList>
#include <QString>
#include <QWidget>

class AdaptiveGridLayout;
class DecimalField;
class GrowingTextEdit;
class InfoRow;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class StatusBadge;

// One offer: its concept and score over the problem it solves and five figures.
class OpportunityCard : public ThinMaterialPanel {
public:
    explicit OpportunityCard(QWidget* parent = nullptr);

    void setOpportunity(const ProductOpportunity& opportunity);
    // The figures worked out from the desired price (the score, retail, gross profit and
    // margin) read "—"; the concept and the rest stay.
    void showNotWorkedOut();

    QString conceptText() const;
    QString problemSolved() const;
    QString scoreText() const;
    // The value of the row with this label ("Retail", "Gross profit", "Margin", "Labor", "Channel").
    QString rowValue(const QString& label) const;

private:
    QLabel* m_concept = nullptr;
    StatusBadge* m_score = nullptr;
    QLabel* m_problem = nullptr;
    QList<InfoRow*> m_rows;
};

class ProductOpportunityFinderView : public QWidget {
public:
    explicit ProductOpportunityFinderView(QWidget* parent = nullptr);

    // The channel the page offers each category through.
    static SalesChannel recommendedChannel(CommercialBusinessCategory category);

    // The service's input from the page's fields, and the offers for it (fresh
    // identifiers on every call).
    ProductOpportunityInput input() const;
    QList<ProductOpportunity> opportunities() const;

    // Sets the category guessed from the idea text; nothing else changes. Not while the
    // price holds a text it refused (the offers for the category would be worked out
    // from the price it kept): the field takes the focus and the line over the cards
    // names it.
    void detectCategory();

    const QString& idea() const { return m_idea; }
    CommercialBusinessCategory category() const { return m_category; }
    ProductOpportunitySort sort() const { return m_sort; }
    const QString& targetCustomer() const { return m_targetCustomer; }
    const Decimal& desiredRetailPrice() const { return m_desiredRetailPrice; }

    // The offers the cards show, in their order.
    const QList<ProductOpportunity>& shownOpportunities() const { return m_shown; }
    const QList<OpportunityCard*>& cards() const { return m_cards; }
    AdaptiveGridLayout* cardGrid() const { return m_grid; }
    // Over the cards: why their figures are not worked out (each reads "—" while the
    // price holds a text it refused); hidden while it has nothing to say.
    QLabel* cardsStoppedLine() const { return m_cardsStopped; }

    static constexpr int minimumCardWidth = 280;
    static constexpr int cardSpacing = 12;

private:
    void refresh();

    QString m_idea;
    CommercialBusinessCategory m_category = CommercialBusinessCategory::realtorGifts;
    ProductOpportunitySort m_sort = ProductOpportunitySort::highestProfit;
    QString m_targetCustomer;
    Decimal m_desiredRetailPrice = Decimal(95);

    QPushButton* m_detect = nullptr;
    GrowingTextEdit* m_ideaField = nullptr;
    QComboBox* m_categoryPicker = nullptr;
    QLineEdit* m_targetField = nullptr;
    DecimalField* m_priceField = nullptr;
    QComboBox* m_sortPicker = nullptr;
    AdaptiveGridLayout* m_grid = nullptr;
    QList<OpportunityCard*> m_cards;
    QList<ProductOpportunity> m_shown;
    StoppedLine* m_cardsStopped = nullptr;
    FormRefusals::Gate m_cardsTaken{this, [this](const QString& text) { m_cardsStopped->say(text); }};
};
