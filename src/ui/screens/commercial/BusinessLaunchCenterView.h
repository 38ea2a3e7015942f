#pragma once

// The "Business Launch Center" page: the owner picks a focus category and states the
// month's goals and capacity; the page answers at once with the month's growth plan
// (four figures and the action lines) and the category's starter products and
// customer questions. Nothing is read from the store or kept: each visit starts from
// the defaults.

#include "core/Decimal.h"
#include "services/commercial/CommercialCategories.h"
#include "services/planning/BusinessGrowthPlannerService.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/StoppedLine.h"

#include <QList>
#include <QWidget>

#include <cstdint>

class CommercialListPanel;
class CommercialMetricGrid;
class FormSection;
class QComboBox;
class QLineEdit;

class BusinessLaunchCenterView : public QWidget {
    Q_OBJECT
public:
    explicit BusinessLaunchCenterView(QWidget* parent = nullptr);

    struct State {
        CommercialBusinessCategory selectedCategory = CommercialBusinessCategory::realtorGifts;
        Decimal monthlyRevenueGoal = Decimal(10000);
        Decimal monthlyProfitGoal = Decimal(5000);
        std::int64_t availableWorkdays = 22;
        Decimal availableHours = Decimal(80);
        Decimal averageOrderValue = Decimal(85);
    };
    const State& state() const { return m_state; }

    // The plan for the current entries, at the planner's own margin, sales, leads and
    // conversion rate; the category takes no part in it.
    BusinessGrowthPlan growthPlan() const;

    // Also shown in the picker.
    void setSelectedCategory(CommercialBusinessCategory category);

    QComboBox* categoryPicker() const { return m_categoryPicker; }
    // The text field under that label ("Monthly revenue goal", ...), or null.
    QLineEdit* field(const QString& label) const;
    FormSection* form() const { return m_form; }
    CommercialMetricGrid* metricGrid() const { return m_grid; }
    CommercialListPanel* productsPanel() const { return m_products; }
    CommercialListPanel* questionsPanel() const { return m_questions; }
    CommercialListPanel* actionsPanel() const { return m_actions; }
    // Over the plan: why it is not worked out (while a field holds a text it refused,
    // the cards and the action lines read "—"); hidden while it has nothing to say.
    QLabel* planStoppedLine() const { return m_planStopped; }

    static constexpr int formMinimumWidth = 340;
    static constexpr int formMaximumWidth = 420;

private:
    QLineEdit* workdaysField();
    void refresh();

    State m_state;
    QComboBox* m_categoryPicker = nullptr;
    QList<QLineEdit*> m_fields;
    FormSection* m_form = nullptr;
    CommercialMetricGrid* m_grid = nullptr;
    CommercialListPanel* m_products = nullptr;
    CommercialListPanel* m_questions = nullptr;
    CommercialListPanel* m_actions = nullptr;
    StoppedLine* m_planStopped = nullptr;
    FormRefusals::Gate m_planTaken{this, [this](const QString& text) { m_planStopped->say(text); }};
};
