/*
 * Edits the caller's MaterialDealsInputs in place: each handler stores the new value first and
 * then emits inputsEdited, so a listener reads up-to-date inputs. Results travel the other way,
 * through setSummary, showNotWorkedOut and sayNotCalculated, and the panel calculates none of them
 * itself. The saved-project picker is refilled by setIdeas and kept in line with the stored
 * selection. arrange() fits the three column blocks to the available width.
 */
#include "ui/screens/deals/ProjectInputPanel.h"

#include "core/CalculatedAmounts.h"
#include "core/FigureBounds.h"
#include "models/AIProjectIdea.h"
#include "ui/StudioStyle.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/InfoRow.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/components/StoppedLine.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>

namespace {

constexpr int columnSpacing = 16;

} // namespace

// The inputs are held by reference and must outlive the panel. Text and number fields are filled
// from them here once, so later changes made elsewhere do not appear in those fields; the picker
// alone is read again, in showSelectedIdea().
ProjectInputPanel::ProjectInputPanel(MaterialDealsInputs& inputs, QWidget* parent)
    : ThinMaterialPanel(8, parent)
    , m_inputs(inputs)
{
    setObjectName(QStringLiteral("projectInputPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    m_title = plainLabel(QStringLiteral("Project Source"), studioFont(TextStyle::headline));
    header->addWidget(m_title);
    header->addStretch(1);
    m_catalogBadge = new StatusBadge(QStringLiteral("Catalog empty"), studioColor(StudioColor::orange));
    m_catalogBadge->setObjectName(QStringLiteral("catalogBadge"));
    header->addWidget(m_catalogBadge);
    column->addLayout(header);

    auto* project = new FormSection(QStringLiteral("Generated or Manual Project"));
    project->setMinimumWidth(projectFormMinimumWidth);
    m_ideaPicker = new QComboBox;
    m_ideaPicker->setObjectName(QStringLiteral("savedProjectPicker"));
    // Sizes the picker by a fixed number of characters instead of its longest entry, so a long
    // project title cannot widen the form.
    m_ideaPicker->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_ideaPicker->setMinimumContentsLength(12);
    // Row 0 has no id attached, and that absence is what marks the manual choice. setIdeas()
    // relies on this row staying first and never removes it.
    m_ideaPicker->addItem(QStringLiteral("Manual brief"));
    m_manualTitle = textField(inputs.manualTitle, QStringLiteral("manualTitleField"));
    m_manualBrief = new GrowingTextEdit(2, 4);
    m_manualBrief->setObjectName(QStringLiteral("manualBriefField"));
    m_manualBrief->setPlainText(inputs.manualBrief);
    m_materialNotes = textField(inputs.manualMaterials, QStringLiteral("materialNotesField"));
    project->addRow(QStringLiteral("Saved AI project"), m_ideaPicker);
    project->addRow(QStringLiteral("Manual title"), m_manualTitle);
    project->addRow(QStringLiteral("Manual brief"), m_manualBrief);
    project->addRow(QStringLiteral("Material notes"), m_materialNotes);

    using Format = DecimalField::Format;
    auto* sizing = new FormSection(QStringLiteral("Sizing and Cost Inputs"));
    // The widths set on the three blocks are the same constants arrange() adds up, so its
    // thresholds match what the blocks really need.
    sizing->setFixedWidth(sizingFormWidth);
    m_width = decimalField(inputs.width, Format::point, QStringLiteral("finishedWidthField"));
    m_height = decimalField(inputs.height, Format::point, QStringLiteral("finishedHeightField"));
    m_waste = decimalField(inputs.wasteAllowance, Format::point, QStringLiteral("wasteAllowanceField"));
    m_tools = decimalField(inputs.toolsCost, Format::shortAmount, QStringLiteral("toolsCostField"));
    m_shipping = decimalField(inputs.shippingCost, Format::shortAmount, QStringLiteral("shippingField"));
    m_tax = decimalField(inputs.taxRate, Format::point, QStringLiteral("taxRateField"));
    // What every quantity of the project is worked out from, held to what keeps them exact.
    for (DecimalField* size : {m_width, m_height})
        size->setBounds(MaterialDeals::sizeBounds());
    for (DecimalField* percent : {m_waste, m_tax})
        percent->setBounds(percentBounds());
    // Ties each label and field to the input it edits, so one loop can lay out and connect all
    // six.
    const QList<std::tuple<QString, DecimalField*, Decimal MaterialDealsInputs::*>> numbers{
        {QStringLiteral("Finished width"), m_width, &MaterialDealsInputs::width},
        {QStringLiteral("Finished height"), m_height, &MaterialDealsInputs::height},
        {QStringLiteral("Waste allowance %"), m_waste, &MaterialDealsInputs::wasteAllowance},
        {QStringLiteral("Tools cost"), m_tools, &MaterialDealsInputs::toolsCost},
        {QStringLiteral("Shipping"), m_shipping, &MaterialDealsInputs::shippingCost},
        {QStringLiteral("Tax rate %"), m_tax, &MaterialDealsInputs::taxRate},
    };
    for (const auto& [label, field, member] : numbers) {
        // Each label above its field: the form is too narrow to hold them side by side.
        auto* pair = new QVBoxLayout;
        pair->setSpacing(4);
        QLabel* title = plainLabel(label, studioFont(TextStyle::body));
        // The buddy and the accessible name link the label to its field for keyboard and screen
        // reader use, as the layout alone does not.
        title->setBuddy(field);
        field->setAccessibleName(label);
        pair->addWidget(title);
        pair->addWidget(field);
        sizing->addWideRow(pair);
        // Said also when a refused text comes or goes without changing the value: the
        // figures stop following the inputs, or follow them again.
        field->whenEdited(this, [this, member, field, wasRefused = false](const Decimal& value) mutable {
            // Both conditions must hold to stay silent. If the value remains 24 while the text
            // becomes refused, the flag goes from false to true and the edit is announced; a
            // further edit with 24 and still refused is dropped. Each field's handler has its own
            // wasRefused, which is why the lambda is mutable.
            const bool refused = field->holdsRefusedText();
            if (m_inputs.*member == value && refused == wasRefused)
                return;
            wasRefused = refused;
            m_inputs.*member = value;
            emit inputsEdited();
        });
    }

    auto* summary = new ThinMaterialPanel;
    summary->setObjectName(QStringLiteral("projectSummary"));
    summary->setMinimumWidth(summaryMinimumWidth);
    auto* summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(16, 16, 16, 16);
    summaryColumn->setSpacing(10);
    m_summaryStopped = new StoppedLine(QStringLiteral("projectSummaryStoppedLine"));
    summaryColumn->addWidget(m_summaryStopped);
    // setSummary() addresses these rows by position, so their order must change in both places
    // together.
    for (const QString& label : {QStringLiteral("Recommended products"), QStringLiteral("Material subtotal"),
                                 QStringLiteral("Waste allowance"), QStringLiteral("Estimated cost")}) {
        auto* row = new InfoRow(label, QString());
        m_summary.append(row);
        summaryColumn->addWidget(row);
    }
    summaryColumn->addStretch(1);

    // One row of three columns where it fits; else the project form above the other two,
    // and narrower still, all three stacked.
    m_columns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_columns->setSpacing(columnSpacing);
    // Sizing and summary sit in a nested layout so that they can stay side by side after the
    // project form has moved above them.
    m_trailingColumns = new QBoxLayout(QBoxLayout::LeftToRight);
    m_trailingColumns->setSpacing(columnSpacing);
    m_columns->addWidget(project, 1, Qt::AlignTop);
    m_trailingColumns->addWidget(sizing, 0, Qt::AlignTop);
    m_trailingColumns->addWidget(summary, 1);
    m_columns->addLayout(m_trailingColumns, 1);
    column->addLayout(m_columns);

    // activated fires for a choice by the user, not for setCurrentIndex, so showing a stored
    // selection does not count as an edit.
    connect(m_ideaPicker, &QComboBox::activated, this, [this](int index) {
        // Row 0 yields an invalid QVariant, which becomes nullopt, meaning the manual brief; the
        // other rows yield the idea's id.
        const QVariant id = m_ideaPicker->itemData(index);
        m_inputs.selectedProjectID = id.isValid() ? std::optional<QUuid>(id.toUuid()) : std::nullopt;
        emit inputsEdited();
    });
    // textEdited reports typing but not setText, so no comparison with the stored title is needed
    // here.
    connect(m_manualTitle, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_inputs.manualTitle = text;
        emit inputsEdited();
    });
    connect(m_manualBrief, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_manualBrief->toPlainText();
        // textChanged, unlike textEdited, also fires for changes made in code, so text equal to
        // the stored brief is dropped to avoid a false edit.
        if (text == m_inputs.manualBrief)
            return;
        m_inputs.manualBrief = text;
        emit inputsEdited();
    });
    connect(m_materialNotes, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_inputs.manualMaterials = text;
        emit inputsEdited();
    });
}

// Compares the title and id of each idea, in order, with what the picker already lists, and
// rebuilds the rows only on a difference. A renamed or moved idea therefore triggers a rebuild,
// while an unchanged list costs just the comparison.
void ProjectInputPanel::setIdeas(const QList<AIProjectIdea*>& ideas)
{
    QList<std::pair<QString, QUuid>> entries;
    for (const AIProjectIdea* idea : ideas)
        entries.append({idea->title(), idea->id()});
    QList<std::pair<QString, QUuid>> shown;
    // Starts at 1 to leave out the manual row, which has no counterpart among the ideas.
    for (int i = 1; i < m_ideaPicker->count(); ++i)
        shown.append({m_ideaPicker->itemText(i), m_ideaPicker->itemData(i).toUuid()});
    m_ideas = ideas;
    if (entries != shown) {
        // Removing rows can shift the current index, so the picker's signals are held back until
        // the new rows are in.
        const QSignalBlocker blocker(m_ideaPicker);
        // All rows in one insertion, each item with its id where addItem puts it: a few
        // hundred ideas one by one cost as much as building the rest of the panel.
        auto* model = static_cast<QStandardItemModel*>(m_ideaPicker->model());
        // Keeps row 0: with five rows it removes four, and with the manual row alone it removes
        // none. The cast above holds because a QComboBox uses a QStandardItemModel unless given
        // another model.
        model->removeRows(1, model->rowCount() - 1);
        QList<QStandardItem*> items;
        items.reserve(entries.size());
        for (const auto& [title, id] : entries) {
            auto* item = new QStandardItem(title);
            // UserRole is the role itemData() and findData() use by default, so the id is found by
            // the handlers that read the picker.
            item->setData(id, Qt::UserRole);
            items.append(item);
        }
        // The model takes ownership of the items, so they are not deleted here.
        model->invisibleRootItem()->appendRows(items);
    }
    // Needed even without a rebuild, since the stored selection may have changed while the list
    // stayed the same.
    showSelectedIdea();
}

// Brings the picker in line with the inputs and never the reverse. No stored id selects row 0. An
// id no longer listed leaves the picker with nothing selected, and the stored id stays as it is.
void ProjectInputPanel::showSelectedIdea()
{
    const QSignalBlocker blocker(m_ideaPicker);
    if (!m_inputs.selectedProjectID)
        m_ideaPicker->setCurrentIndex(0);
    else
        m_ideaPicker->setCurrentIndex(m_ideaPicker->findData(*m_inputs.selectedProjectID)); // -1 when gone
}

// A count of 12 gives a green "12 catalog items"; zero returns the badge to the orange state it
// was built with.
void ProjectInputPanel::setCatalogCount(qsizetype count)
{
    if (count > 0)
        m_catalogBadge->setStatus(QString::number(count) + QStringLiteral(" catalog items"),
                                  studioColor(StudioColor::green));
    else
        m_catalogBadge->setStatus(QStringLiteral("Catalog empty"), studioColor(StudioColor::orange));
}

// Positions follow the label list in the constructor: 0 is the product count, 1 to 3 are amounts.
// This also overwrites whatever showNotWorkedOut() put there.
void ProjectInputPanel::setSummary(qsizetype recommendations, const ProjectCostBreakdown& cost)
{
    m_summary.at(0)->setValue(QString::number(recommendations));
    m_summary.at(1)->setValue(shownAmountText(cost.materialSubtotal));
    m_summary.at(2)->setValue(shownAmountText(cost.wasteAllowance));
    m_summary.at(3)->setValue(shownAmountText(cost.estimatedTotal));
}

// Blanks all four rows, the product count included. The explanatory line above them is separate
// and is set through sayNotCalculated().
void ProjectInputPanel::showNotWorkedOut()
{
    for (InfoRow* row : std::as_const(m_summary))
        row->setValue(FormRefusals::notWorkedOut());
}

void ProjectInputPanel::sayNotCalculated(const QString& text)
{
    m_summaryStopped->say(text);
}

QLabel* ProjectInputPanel::summaryStoppedLine() const
{
    return m_summaryStopped;
}

// Matches the exact label text and returns null for an unknown one, so callers must check the
// result.
InfoRow* ProjectInputPanel::summaryRow(const QString& label) const
{
    for (InfoRow* row : m_summary) {
        if (row->label() == label)
            return row;
    }
    return nullptr;
}

// Works out both directions from the width alone. The inset of 32 is the 16 margin on each side,
// so a width of 900 leaves 868 to compare. The inner pair needs the sizing form, a 16 gap and the
// summary; a single row needs the project form and another gap on top of that.
void ProjectInputPanel::arrange(int width)
{
    width -= 32; // the panel's inset
    const int trailing = sizingFormWidth + columnSpacing + summaryMinimumWidth;
    const bool oneRow = width >= projectFormMinimumWidth + columnSpacing + trailing;
    const QBoxLayout::Direction outer = oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    const QBoxLayout::Direction inner = width >= trailing ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // A direction is set only when it differs, so resizing within the same range leaves the layout
    // untouched.
    if (m_columns->direction() != outer)
        m_columns->setDirection(outer);
    if (m_trailingColumns->direction() != inner)
        m_trailingColumns->setDirection(inner);
}
