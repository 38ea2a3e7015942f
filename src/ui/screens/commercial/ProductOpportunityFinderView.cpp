/*
 * Turns five form inputs into offer cards and keeps the cards in step with the form. Each edit is
 * first stored in a member, then refresh() builds the service input from the members, asks for the
 * sorted offers and writes them into cards it reuses. Both refresh() and detectCategory() first
 * ask the shared gate m_cardsTaken; when it refuses, no offers are computed and the gate explains
 * why through the line above the cards. The widgets have to exist before the first refresh(), so
 * the constructor calls it last.
 */
#include "ui/screens/commercial/ProductOpportunityFinderView.h"

#include "core/CalculatedAmounts.h"
#include "core/LocalizedNumbers.h"
#include "ui/StudioStyle.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/InfoRow.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StoppedLine.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The order here is shared with rowValues() and with m_rows: index i means the same figure in all
// three. The figures that depend on the price have to stay in front, because pricedRows counts
// from the start.
const char* const rowLabels[] = {"Retail", "Gross profit", "Margin", "Labor", "Channel"};

// The rows worked out from the desired price: the first three.
constexpr qsizetype pricedRows = 3;

// Gives one text per entry of rowLabels, in the same order. setOpportunity() reads a value for
// every row by index, so a label added without a value here would run past the end of this list.
// Labor is plain minutes with a unit: 45 becomes "45 min".
QStringList rowValues(const ProductOpportunity& offer)
{
    return {shownAmountText(offer.suggestedRetailPrice), shownAmountText(offer.grossProfit),
            localizedShortPercentText(offer.grossMarginPercentage),
            QString::number(offer.laborMinutes) + QStringLiteral(" min"), rawValue(offer.recommendedChannel)};
}

} // namespace

// Builds the card with empty texts; setOpportunity() fills it. The split lets the page keep a card
// and show another offer in it without building the widgets again.
OpportunityCard::OpportunityCard(QWidget* parent)
    : ThinMaterialPanel(8, parent)
{
    setObjectName(QStringLiteral("opportunityCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_concept = wrappingLabel(QString(), studioFont(TextStyle::headline), false);
    m_concept->setObjectName(QStringLiteral("concept"));
    m_score = new StatusBadge(QString(), studioColor(StudioColor::green, palette()));
    m_score->setObjectName(QStringLiteral("score"));
    top->addWidget(m_concept, 1, Qt::AlignVCenter);
    top->addWidget(m_score, 0, Qt::AlignVCenter);
    column->addLayout(top);

    m_problem = wrappingLabel(QString(), studioFont(TextStyle::body), false);
    m_problem->setObjectName(QStringLiteral("problemSolved"));
    makeSecondary(m_problem);
    column->addWidget(m_problem);

    // Rows are appended in label order, which is what lets the two methods below address them by
    // index alone.
    for (const char* label : rowLabels) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        m_rows.append(row);
        column->addWidget(row);
    }
    // Spare height gathers under the last row when the grid stretches this card to match a taller
    // neighbour.
    column->addStretch(1);
}

// Writes only the texts that differ from what the card shows. The page calls this for each card
// after every keystroke in the idea or target field, and most of those passes need not touch a
// label whose text is the same.
void OpportunityCard::setOpportunity(const ProductOpportunity& opportunity)
{
    if (m_concept->text() != opportunity.concept_)
        m_concept->setText(opportunity.concept_);
    const QString score = QString::number(opportunity.score);
    // Comparing the text is enough to bring the colour back too. After showNotWorkedOut() the
    // badge holds a placeholder that is no number, so the next score differs from it and green is
    // set together with the text.
    if (m_score->text() != score)
        m_score->setStatus(score, studioColor(StudioColor::green, palette()));
    if (m_problem->text() != opportunity.problemSolved)
        m_problem->setText(opportunity.problemSolved);
    const QStringList values = rowValues(opportunity);
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i)->value() != values.at(i))
            m_rows.at(i)->setValue(values.at(i));
    }
}

void OpportunityCard::showNotWorkedOut()
{
    m_score->setStatus(FormRefusals::notWorkedOut(), studioColor(StudioColor::gray, palette()));
    // Rows 0 to 2 are overwritten, which are Retail, Gross profit and Margin. The next
    // setOpportunity() finds the placeholder different from the real value and replaces it.
    for (qsizetype i = 0; i < pricedRows; ++i)
        m_rows.at(i)->setValue(FormRefusals::notWorkedOut());
}

QString OpportunityCard::conceptText() const { return m_concept->text(); }
QString OpportunityCard::problemSolved() const { return m_problem->text(); }
QString OpportunityCard::scoreText() const { return m_score->text(); }

// Looks the row up by its visible label, so the text has to match an entry of rowLabels. An
// unknown label gives an empty string.
QString OpportunityCard::rowValue(const QString& label) const
{
    const InfoRow* row = widgetWithText(m_rows, &InfoRow::label, label);
    return row ? row->value() : QString();
}

// The members hold the starting values and the fields are filled from them before any signal is
// connected, so this setup does not run the handlers below. The refresh() at the end then makes
// the first cards from those same members.
ProductOpportunityFinderView::ProductOpportunityFinderView(QWidget* parent)
    : QWidget(parent)
    , m_idea(QStringLiteral("I need a premium closing gift for a realtor to give a family buying their first home."))
    , m_targetCustomer(QStringLiteral("Realtor partner"))
{
    m_detect = new QPushButton(QStringLiteral("Detect Category"));
    m_detect->setObjectName(QStringLiteral("detectCategoryButton"));
    makeProminent(m_detect, QStringLiteral("scope"));
    auto* header = new PageHeader(QStringLiteral("Product Opportunity Finder"),
                                  QStringLiteral("Compare profitable products by customer, category, time, and margin."),
                                  m_detect);
    QVBoxLayout* column = commercialPageColumn(this, header, QStringLiteral("opportunityFinderScroll"));

    auto* form = new FormSection(QStringLiteral("Opportunity Inputs"));
    m_ideaField = new GrowingTextEdit(2, 4);
    m_ideaField->setObjectName(QStringLiteral("ideaField"));
    m_ideaField->setPlainText(m_idea);
    m_ideaField->setAccessibleName(QStringLiteral("Idea"));
    form->addRow(QStringLiteral("Idea"), m_ideaField);

    m_categoryPicker = rawValuePicker<CommercialBusinessCategory>(QStringLiteral("categoryPicker"));
    pickCase(m_categoryPicker, m_category);
    form->addRow(QStringLiteral("Category"), m_categoryPicker);

    m_targetField = textField(m_targetCustomer, QStringLiteral("targetCustomerField"));
    form->addRow(QStringLiteral("Target customer"), m_targetField);

    // The price has no connect() further down like the other inputs: the binding gets the member
    // and the callback that refreshes the cards here.
    m_priceField = amountBinding(m_desiredRetailPrice, QStringLiteral("desiredRetailPriceField"), this,
                                 [this] { refresh(); });
    form->addRow(QStringLiteral("Desired retail price"), m_priceField);

    m_sortPicker = rawValuePicker<ProductOpportunitySort>(QStringLiteral("sortPicker"));
    pickCase(m_sortPicker, m_sort);
    form->addRow(QStringLiteral("Sort"), m_sortPicker);
    column->addWidget(form);

    // Has to be created before the first refresh(), because the gate's callback calls say() on
    // this line without a null check.
    m_cardsStopped = new StoppedLine(QStringLiteral("opportunitiesStoppedLine"));
    column->addWidget(m_cardsStopped);
    auto* cardArea = new QWidget;
    cardArea->setObjectName(QStringLiteral("opportunityCards"));
    m_grid = new AdaptiveGridLayout(minimumCardWidth, cardSpacing, cardArea);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setItemsFillRowHeight(true);
    cardArea->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(cardArea);
    column->addStretch(1);

    // The form's order, after the header's button.
    setTabOrder(m_detect, m_ideaField);
    setTabOrder(m_ideaField, m_categoryPicker);
    setTabOrder(m_categoryPicker, m_targetField);
    setTabOrder(m_targetField, m_priceField);
    setTabOrder(m_priceField, m_sortPicker);

    connect(m_detect, &QPushButton::clicked, this, [this] { detectCategory(); });
    // This handler and the ones below store the new value before they refresh, because input()
    // reads the members and not the widgets. Refreshing first would show the offers for the
    // previous value.
    connect(m_ideaField, &QPlainTextEdit::textChanged, this, [this] {
        m_idea = m_ideaField->toPlainText();
        refresh();
    });
    connect(m_categoryPicker, &QComboBox::currentIndexChanged, this, [this] {
        m_category = pickedCase<CommercialBusinessCategory>(m_categoryPicker);
        refresh();
    });
    connect(m_targetField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_targetCustomer = text;
        refresh();
    });
    connect(m_sortPicker, &QComboBox::currentIndexChanged, this, [this] {
        m_sort = pickedCase<ProductOpportunitySort>(m_sortPicker);
        refresh();
    });
    refresh();
}

// The switch has no default label, so a compiler that checks enum switches can report a category
// added later without a channel. Until it gets a case, such a value falls through to the return at
// the end and is offered through localDirect, as four of the listed categories are.
SalesChannel ProductOpportunityFinderView::recommendedChannel(CommercialBusinessCategory category)
{
    using Category = CommercialBusinessCategory;
    switch (category) {
    case Category::weddingsEvents:
        return SalesChannel::weddingPlanners;
    case Category::realtorGifts:
        return SalesChannel::realtors;
    case Category::corporateGifts:
        return SalesChannel::corporateClients;
    case Category::childrensApparel:
    case Category::homeOrganization:
    case Category::smallBusinessBranding:
    case Category::holidaySeasonal:
        return SalesChannel::localDirect;
    case Category::teacherClassroom:
        return SalesChannel::schoolsTeachers;
    case Category::subscriptionBoxes:
        return SalesChannel::subscriptions;
    case Category::dealershipPromotional:
        return SalesChannel::dealerships;
    }
    return SalesChannel::localDirect;
}

// The channel is derived from the category and has no field of its own. With the starting category
// realtorGifts it is realtors, and choosing weddingsEvents changes it to weddingPlanners on the
// next call.
ProductOpportunityInput ProductOpportunityFinderView::input() const
{
    ProductOpportunityInput input;
    input.idea = m_idea;
    input.category = m_category;
    input.targetCustomer = m_targetCustomer;
    input.desiredRetailPrice = m_desiredRetailPrice;
    input.preferredChannel = recommendedChannel(m_category);
    return input;
}

// Asks the service anew on each call and stores nothing. To get the offers the cards are showing,
// use m_shown, since the identifiers from a second call would not match them.
QList<ProductOpportunity> ProductOpportunityFinderView::opportunities() const
{
    return ProductOpportunityService().opportunities(input(), m_sort);
}

void ProductOpportunityFinderView::detectCategory()
{
    // Asked before anything is changed, so a refusal leaves the category, its picker and the cards
    // as they were.
    if (!m_cardsTaken.mayGoOn(QStringLiteral("Not detected")))
        return;
    m_category = ProductOpportunityService().detectCategory(m_idea);
    // The member is set first and refresh() is called directly, so the cards do not depend on the
    // picker reporting a change. It would report none when the guess equals the category already
    // picked.
    showQuietly(m_categoryPicker, m_category);
    refresh();
}

// The single place where cards are made, filled and removed. It can be called at any time after
// construction, and repeating it with the same inputs leaves the card texts as they are.
void ProductOpportunityFinderView::refresh()
{
    if (!m_cardsTaken.mayFollow(QStringLiteral("Not calculated"))) {
        // m_shown and the number of cards stay as the last completed pass left them; only the
        // priced figures are blanked. The next accepted pass fills the same cards again.
        for (OpportunityCard* card : std::as_const(m_cards))
            card->showNotWorkedOut();
        return;
    }
    m_shown = opportunities();
    // Cards are removed from the end, so those that remain keep their index. With 5 cards and 3
    // offers the last two are deleted; with 3 cards and 5 offers the loop below adds two.
    while (m_cards.size() > m_shown.size())
        delete m_cards.takeLast();
    while (m_cards.size() < m_shown.size()) {
        auto* card = new OpportunityCard;
        m_grid->addWidget(card);
        m_cards.append(card);
    }
    // Both lists now have the same length, so one index serves both and the cards follow the order
    // of the offers.
    for (qsizetype i = 0; i < m_shown.size(); ++i)
        m_cards.at(i)->setOpportunity(m_shown.at(i));
}
