/*
 * Keeps a monthly growth plan in step with a form of goals and capacity. An edit writes its value
 * into m_state and calls refresh, which updates the category's two lists and then, if m_planTaken
 * allows it, the metric grid and the action lines. The constructor builds the form first and the
 * result panels after it, filling them from the default state. Since refresh uses those panels, it
 * must not run before they exist.
 */
#include "ui/screens/commercial/BusinessLaunchCenterView.h"

#include "core/FigureBounds.h"
#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StoppedLine.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

BusinessLaunchCenterView::BusinessLaunchCenterView(QWidget* parent)
    : QWidget(parent)
{
    auto* header = new PageHeader(QStringLiteral("Business Launch Center"),
                                  QStringLiteral("Build a practical 30-day path from product focus to sales targets."));
    QVBoxLayout* column = commercialPageColumn(this, header, QStringLiteral("launchCenterScrollArea"));

    m_form = new FormSection(QStringLiteral("Launch Focus"));
    m_form->setMinimumWidth(formMinimumWidth);
    m_form->setMaximumWidth(formMaximumWidth);
    m_categoryPicker = rawValuePicker<CommercialBusinessCategory>(QStringLiteral("primaryCategoryPicker"));
    // Picked before the connection below is made: a change reported now would run refresh while
    // the result panels are still null.
    pickCase(m_categoryPicker, m_state.selectedCategory);
    connect(m_categoryPicker, &QComboBox::currentIndexChanged, this, [this] {
        m_state.selectedCategory = pickedCase<CommercialBusinessCategory>(m_categoryPicker);
        refresh();
    });
    m_form->addRow(QStringLiteral("Primary category"), m_categoryPicker);
    using Binding = DecimalField* (*)(Decimal&, const QString&, QObject*, std::function<void()>);
    // The field keeps a reference to the cell and writes into it on later edits, so the cell has
    // to be a member of m_state and not a local. The binding chosen decides the number format; the
    // field is returned so that a row can add limits.
    auto decimalRow = [this](Binding binding, const char* label, const char* name, Decimal& cell) {
        DecimalField* field = binding(cell, QString::fromLatin1(name), this, [this] { refresh(); });
        m_form->addRow(QString::fromLatin1(label), field);
        m_fields.append(field);
        return field;
    };
    decimalRow(&amountBinding, "Monthly revenue goal", "monthlyRevenueGoalField", m_state.monthlyRevenueGoal);
    decimalRow(&amountBinding, "Monthly profit goal", "monthlyProfitGoalField", m_state.monthlyProfitGoal);
    QLineEdit* workdays = workdaysField();
    m_form->addRow(QStringLiteral("Available workdays"), workdays);
    // This field is not made by decimalRow, so it is added by hand; otherwise field() could not
    // find it.
    m_fields.append(workdays);
    // The hours the month's plan is worked out from, held to what a month has room for.
    decimalRow(&decimalBinding, "Production hours", "productionHoursField", m_state.availableHours)
        ->setBounds(monthHoursBounds());
    decimalRow(&amountBinding, "Average order value", "averageOrderValueField", m_state.averageOrderValue);

    // One plan serves both the grid and the action lines, so the two agree from the start without
    // a call to refresh.
    const BusinessGrowthPlan plan = growthPlan();
    m_grid = new CommercialMetricGrid(plan);
    m_products = new CommercialListPanel(QStringLiteral("First Five Launch Products"),
                                         defaultProducts(m_state.selectedCategory));
    m_products->setObjectName(QStringLiteral("launchProductsPanel"));
    m_questions = new CommercialListPanel(QStringLiteral("Category Questions"),
                                          clarifyingQuestions(m_state.selectedCategory));
    m_questions->setObjectName(QStringLiteral("categoryQuestionsPanel"));
    m_actions = new CommercialListPanel(QStringLiteral("30-Day Actions"), plan.actionPlan);
    m_actions->setObjectName(QStringLiteral("actionsPanel"));

    auto* results = new QVBoxLayout;
    results->setSpacing(14);
    m_planStopped = new StoppedLine(QStringLiteral("growthPlanStoppedLine"));
    results->addWidget(m_planStopped);
    results->addWidget(m_grid);
    results->addWidget(m_products);
    results->addWidget(m_questions);
    results->addWidget(m_actions);
    // Beside a taller form the panels stay as tall as their lines.
    results->addStretch(1);

    auto* row = new QHBoxLayout;
    row->setSpacing(16);
    // Aligned to the top, the form keeps its own height beside longer results.
    row->addWidget(m_form, 0, Qt::AlignTop);
    row->addLayout(results, 1);
    column->addLayout(row);
    column->addStretch(1);
}

QLineEdit* BusinessLaunchCenterView::workdaysField()
{
    // A whole number in the locale's form: each readable edit counts at once, other
    // text keeps the number and says why under the field (and the plan stays), and
    // leaving the field shows that number again.
    DecimalField* field = decimalField(Decimal(m_state.availableWorkdays), DecimalField::Format::whole,
                                       QStringLiteral("availableWorkdaysField"));
    // The Decimal passed in is left unused: m_state holds the workdays as a 64-bit integer, which
    // wholeValue supplies.
    field->whenEdited(this, [this, field](const Decimal&) {
        m_state.availableWorkdays = field->wholeValue();
        refresh();
    });
    return field;
}

// Reads m_state and not the texts in the fields, so it can be called at any time, even while
// refresh is holding the plan back.
BusinessGrowthPlan BusinessLaunchCenterView::growthPlan() const
{
    BusinessGrowthInput input;
    input.monthlyRevenueGoal = m_state.monthlyRevenueGoal;
    input.monthlyProfitGoal = m_state.monthlyProfitGoal;
    input.availableWorkdays = m_state.availableWorkdays;
    input.availableProductionHours = m_state.availableHours;
    input.averageOrderValue = m_state.averageOrderValue;
    return BusinessGrowthPlannerService().plan(input);
}

void BusinessLaunchCenterView::setSelectedCategory(CommercialBusinessCategory category)
{
    // Only the picker is set here; m_state and the panels follow through its currentIndexChanged
    // handler.
    pickCase(m_categoryPicker, category);
}

QLineEdit* BusinessLaunchCenterView::field(const QString& label) const
{
    // The label is compared with each field's accessible name, so a new field needs its row label
    // as that name and a place in m_fields.
    return widgetWithText(m_fields, &QWidget::accessibleName, label);
}

void BusinessLaunchCenterView::refresh()
{
    // The products and questions follow the category; the plan reads the figures typed.
    m_products->setItems(defaultProducts(m_state.selectedCategory));
    m_questions->setItems(clarifyingQuestions(m_state.selectedCategory));
    // The two lists above are already updated, as they depend on the category alone. When the plan
    // may not follow, its figures and action lines give way to the placeholder, so that an earlier
    // plan does not stay beside an entry that was refused.
    if (!m_planTaken.mayFollow(QStringLiteral("Not calculated"))) {
        m_grid->showNotWorkedOut();
        m_actions->showNotWorkedOut();
        return;
    }
    const BusinessGrowthPlan plan = growthPlan();
    // Also brings the figures back after showNotWorkedOut, because setPlan compares with what the
    // cards show at that moment.
    m_grid->setPlan(plan);
    m_actions->setItems(plan.actionPlan);
}
