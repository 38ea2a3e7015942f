// What each tab of the template detail pane shows, built from the template's document
// when the tab is first chosen; the pane itself (its header, copies, actions and the
// choice of tab) is in TemplateDetailView.cpp.

#include "ui/screens/templatelibrary/TemplateDetailView.h"

#include "ui/screens/templatelibrary/TemplateDetailParts.h"

#include "core/LocalizedNumbers.h"
#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/DuplicateReviewFlag.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "platform/PlatformServices.h"
#include "services/reports/BusinessReportService.h"
#include "services/templatelibrary/TemplatePricingService.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/CardPanel.h"
#include "ui/components/DecimalField.h"
#include "ui/components/DetailTitleBlock.h"
#include "ui/components/DisclosureButton.h"
#include "ui/components/FactsGrid.h"
#include "ui/components/FieldMessage.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"
#include "ui/components/SegmentedPicker.h"
#include "ui/components/SymbolTextLine.h"
#include "ui/components/TextLabels.h"

#include <QEvent>
#include <QGridLayout>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace TemplateDetailParts;

namespace {

// A tab's column: leading-aligned, its blocks 12 points apart.
QVBoxLayout* tabColumn(QWidget* tab)
{
    // Giving the layout its tab as parent installs it on the tab, so no setLayout() call is
    // needed, and widgets added to the column become children of the tab and are deleted with it.
    auto* column = new QVBoxLayout(tab);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    return column;
}

// The colour goes into the label's own palette under WindowText, the role a label draws its plain
// text in. It is fixed at that moment: the label does not work out another colour when the palette
// around it changes, so a tab using it has to be built again to take on new colours.
QLabel* coloredText(const QString& text, const QColor& color)
{
    QLabel* label = wrappingLabel(text, studioFont(TextStyle::body), false);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

// Raises the first character and leaves the rest as it stands, so "in review" becomes "In review"
// and capitals further on survive. An empty text comes back empty.
QString capitalized(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

// Minutes are not broken into hours: 90 reads "90 min". QString::number adds no group separators
// either, so 1500 reads "1500 min" in any locale.
QString minutesText(std::int64_t minutes)
{
    return QString::number(minutes) + QStringLiteral(" min");
}

// The filled, outlined chip of a palette colour; the colour is worked out from the hex
// text at each paint, so a text that names no colour follows the light or dark palette.
class SwatchChip : public QWidget {
public:
    explicit SwatchChip(const QString& hex, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_hex(hex)
    {
        // The chip has no layout or contents to derive a size hint from, so without a fixed size a
        // column could squeeze it away to nothing.
        setFixedSize(54, 28);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The outline is the secondary text colour at 30 percent opacity. It keeps the chip's edge
        // visible when the fill is fully transparent, as for "none", or close to the colour behind
        // it.
        QColor outline = secondaryTextColor(palette());
        outline.setAlphaF(0.3);
        painter.setPen(QPen(outline, 1));
        painter.setBrush(craftHexColor(m_hex, palette()));
        // The rectangle is drawn in by half a pixel on each side because a pen 1 wide is centred
        // on its path. For the 54 by 28 chip the path runs from 0.5 to 53.5 across and from 0.5 to
        // 27.5 down, so the whole line falls inside the widget instead of being half cut off at
        // the edges.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }

private:
    QString m_hex;
};

// The swatch is returned without a parent; the layout the caller adds it to gives it one. The hex
// text goes to the chip unchecked, since craftHexColor() has an answer for a text that is no
// colour.
QWidget* colorSwatch(const TemplateColorValue& value)
{
    auto* swatch = new QWidget;
    swatch->setObjectName(QStringLiteral("colorSwatch"));
    auto* column = new QVBoxLayout(swatch);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(5);
    auto* chip = new SwatchChip(value.hex);
    chip->setToolTip(value.name);
    column->addWidget(chip, 0, Qt::AlignHCenter);
    QLabel* name = plainLabel(value.name, studioFont(TextStyle::caption));
    column->addWidget(name, 0, Qt::AlignHCenter);
    return swatch;
}

// A titled group the owner opens and closes; closed at first.
QWidget* disclosureGroup(const QString& title, QWidget* content)
{
    auto* group = new QWidget;
    group->setObjectName(QStringLiteral("troubleshootingGroup"));
    auto* column = new QVBoxLayout(group);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    QToolButton* button = disclosureButton(title, QStringLiteral("troubleshootingDisclosure"));
    showDisclosureState(button, QStringLiteral("wrench.adjustable"), false);
    column->addWidget(button, 0, Qt::AlignLeft);
    // Hidden explicitly before the group is shown, because a child that was hidden by call stays
    // hidden when its parent appears. Without this the content would open along with the tab.
    content->setVisible(false);
    column->addWidget(content);
    // The group is the connection's context object, and both captured widgets live inside it, so
    // the connection ends with the group and the lambda is not called on deleted widgets.
    QObject::connect(button, &QToolButton::clicked, group, [button, content] {
        // No separate flag is kept: the content's own visibility is the state, and the button's
        // look is set from the same value, so the two cannot drift apart. isVisible() also answers
        // false while a parent is hidden, so the toggle counts on the group being on screen when
        // it is clicked.
        const bool open = !content->isVisible();
        content->setVisible(open);
        showDisclosureState(button, QStringLiteral("wrench.adjustable"), open);
    });
    return group;
}

} // namespace

// Reads a palette entry in three steps: "none" gives full transparency, six hex digits give that
// colour, and any other text gives the palette's text colour. Spaces around the text and "#" signs
// at either end are dropped first, so " #1A2B3C " reads as 1A2B3C, which is red 26, green 43, blue
// 60. The short form "#fff" has three digits and therefore falls back to the text colour.
QColor craftHexColor(const QString& text, const QPalette& palette)
{
    const QString trimmed = text.trimmed();
    // Compared after trimming and in lower case, so "None" and " NONE " count too. The alpha of 0
    // is what matters here; the black beneath it is not seen.
    if (trimmed.toLower() == QStringLiteral("none"))
        return QColor(0, 0, 0, 0);
    qsizetype start = 0;
    qsizetype end = trimmed.size();
    // Both loops stop where start meets end, so an empty text, or one made of "#" signs alone,
    // leaves no digits and goes to the fallback below instead of reading outside the string.
    while (start < end && trimmed.at(start) == QLatin1Char('#'))
        ++start;
    while (end > start && trimmed.at(end - 1) == QLatin1Char('#'))
        --end;
    const QString digits = trimmed.mid(start, end - start);
    // The characters are checked one by one because the number parser is more lenient than a
    // colour may be: "+12345" is six characters long and toUInt() would accept its sign. The
    // length is tested first, so the scan is skipped for texts of another length.
    const bool hex = digits.size() == 6 && std::all_of(digits.begin(), digits.end(), [](QChar c) {
                         return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                             || (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                             || (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
                     });
    if (!hex)
        return palette.color(QPalette::WindowText);
    // No success flag is asked for, since six checked hex digits always parse and their largest
    // value, FFFFFF, fits a uint. Each pair of digits is then one channel: FF8000 gives 255 from
    // the top pair, 128 from the middle one and 0 from the last.
    const uint value = digits.toUInt(nullptr, 16);
    return QColor::fromRgb((value >> 16) & 255, (value >> 8) & 255, value & 255);
}

// Hands back a new widget without a parent, which the caller has to place in a layout or delete.
// The pricing tab is the one that takes no content: it builds just its frame, and showPricing()
// must run afterwards to fill in the figures. A new tab needs a case here as well as an entry in
// the enum and its table; leaving out a default lets the compiler warn when the case is forgotten.
QWidget* TemplateDetailView::buildTab(TemplateDetailTab tab, const DetailedCraftTemplateContent& content)
{
    switch (tab) {
    case TemplateDetailTab::overview:
        return overviewTab(content);
    case TemplateDetailTab::design:
        return designTab(content);
    case TemplateDetailTab::personalize:
        return personalizeTab(content);
    case TemplateDetailTab::materials:
        return materialsTab(content);
    case TemplateDetailTab::production:
        return productionTab(content);
    case TemplateDetailTab::pricing:
        return pricingTab();
    case TemplateDetailTab::listing:
        return copyTab(QStringLiteral("Product Listing"), listingSections(content));
    case TemplateDetailTab::social:
        return copyTab(QStringLiteral("Social Media"), socialSections(content));
    case TemplateDetailTab::aiPrompts:
        return aiPromptTab(content);
    case TemplateDetailTab::safety:
        return safetyTab(content);
    case TemplateDetailTab::quality:
        return qualityTab(content);
    }
    // Reached only by a value outside the enum's list. A blank widget keeps the promise that the
    // result is not null.
    return new QWidget;
}

QWidget* TemplateDetailView::buildMasterSummary()
{
    // Read without a null test, so a master record has to be set before this is called.
    const TemplateMasterRecord& master = *m_master;
    auto* summary = new QWidget;
    summary->setObjectName(QStringLiteral("templateMasterSummary"));
    auto* column = new QVBoxLayout(summary);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(14);
    column->addWidget(wrappingLabel(master.oneSentenceDescription(), studioFont(TextStyle::body)));
    auto* facts = new FactsGrid;
    facts->setObjectName(QStringLiteral("templateMasterFacts"));
    facts->add(QStringLiteral("Template ID"), master.templateId());
    facts->add(QStringLiteral("Status"), capitalized(rawValue(master.status())));
    facts->add(QStringLiteral("Primary material"), master.primaryMaterial());
    facts->add(QStringLiteral("Customer"), master.intendedCustomer());
    column->addWidget(facts);
    // The warning line is left out altogether when the master has no warning text, so no lone
    // symbol is shown.
    if (!master.similarityWarning().isEmpty()) {
        QWidget* warning = symbolTextLine(master.similarityWarning(), QStringLiteral("exclamationmark.triangle"),
                                          studioFont(TextStyle::body), studioColor(StudioColor::orange, palette()));
        warning->setObjectName(QStringLiteral("similarityWarningLine"));
        column->addWidget(warning);
    }
    column->addWidget(secondaryText(QStringLiteral("This master concept is protected. Generate a detailed template or "
                                                   "customize a user-owned copy before editing production details.")));
    return summary;
}

// Combines two sources: the opening text comes from the document, while the facts below it are
// read from the template record itself. shownTemplate() is dereferenced untested here, unlike in
// the click handlers, so this tab may be built only while a detailed template is shown.
QWidget* TemplateDetailView::overviewTab(const DetailedCraftTemplateContent& content)
{
    const CraftTemplate& detailed = *shownTemplate();
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    column->addWidget(wrappingLabel(content.overview, studioFont(TextStyle::body)));
    auto* facts = new FactsGrid;
    facts->setObjectName(QStringLiteral("templateOverviewFacts"));
    facts->add(QStringLiteral("Skill"), displayName(detailed.skillLevel()));
    facts->add(QStringLiteral("Time"), minutesText(detailed.estimatedCompletionMinutes()));
    facts->add(QStringLiteral("Material cost"), detailed.estimatedMaterialCost().currencyString());
    facts->add(QStringLiteral("Suggested price"), detailed.suggestedRetailPrice().currencyString());
    facts->add(QStringLiteral("Gross profit"), detailed.estimatedGrossProfit().currencyString());
    facts->add(QStringLiteral("Commercial potential"), capitalized(rawValue(detailed.commercialPotential())));
    column->addWidget(facts);
    // Heading and lines appear together or not at all, so a template without flags shows no empty
    // "Duplicate Review" section.
    if (!m_flags.isEmpty()) {
        column->addWidget(heading(QStringLiteral("Duplicate Review")));
        for (const DuplicateReviewFlag* flag : std::as_const(m_flags)) {
            // A flag of level "Check" for T1 against T2 with a score of 80 reads "Check: T1 vs T2
            // (80)".
            const QString text = flag->reviewLevel() + QStringLiteral(": ") + flag->templateId()
                + QStringLiteral(" vs ") + flag->comparedTemplateId() + QStringLiteral(" (")
                + QString::number(flag->similarityScore()) + QLatin1Char(')');
            // The limit is inclusive: a score of 75 is shown in orange, 74 in the secondary text
            // colour. The wording and the symbol are the same on both sides of it.
            const QColor color = flag->similarityScore() >= 75 ? studioColor(StudioColor::orange, palette())
                                                               : secondaryTextColor(palette());
            QWidget* line = symbolTextLine(text, QStringLiteral("exclamationmark.triangle"),
                                           studioFont(TextStyle::body), color);
            line->setObjectName(QStringLiteral("duplicateFlagLine"));
            column->addWidget(line);
        }
    }
    return tab;
}

QWidget* TemplateDetailView::designTab(const DetailedCraftTemplateContent& content)
{
    const FinishedDesignDescription& design = content.finishedDesign;
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    column->addWidget(new InfoRow(QStringLiteral("Shape"), design.shape));
    column->addWidget(new InfoRow(QStringLiteral("Layout"), design.layout));
    column->addWidget(new InfoRow(QStringLiteral("Text placement"), design.textPlacement));
    column->addWidget(new InfoRow(QStringLiteral("Layers"), QString::number(design.numberOfLayers)));
    column->addWidget(secondaryText(design.mockupNotes));

    column->addWidget(heading(QStringLiteral("Palette")));
    auto* swatches = new QHBoxLayout;
    swatches->setSpacing(16);
    const TemplateColorPalette& colors = content.colorPalette;
    // The loop goes over addresses so that the four colours are not copied. They point into the
    // content, which outlives the loop, and their order here is the order of the swatches on
    // screen.
    for (const TemplateColorValue* value :
         {&colors.primaryColor, &colors.secondaryColor, &colors.accentColor, &colors.textColor})
        swatches->addWidget(colorSwatch(*value));
    // The stretch takes up the spare width, so the swatches stay together at the leading edge
    // instead of spreading across the pane.
    swatches->addStretch(1);
    column->addLayout(swatches);

    column->addWidget(heading(QStringLiteral("Components")));
    // Components keep the document's order; the layer number is shown but does not sort them.
    for (const TemplateDesignComponent& component : content.designComponents) {
        column->addWidget(new InfoRow(component.componentName, rawValue(component.productionAction)
                                                                    + QStringLiteral(" \u2022 layer ")
                                                                    + QString::number(component.layerNumber)));
    }
    return tab;
}

QWidget* TemplateDetailView::personalizeTab(const DetailedCraftTemplateContent& content)
{
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    // A copy is sorted, since the content is const and its own order has to stay as stored. The
    // sort is stable: fields with display orders 2, 1, 2 come out as the 1 first, then the two 2s
    // in the order the document lists them.
    QList<TemplatePersonalizationField> fields = content.personalizationFields;
    std::stable_sort(fields.begin(), fields.end(),
                     [](const auto& a, const auto& b) { return a.displayOrder < b.displayOrder; });
    for (const TemplatePersonalizationField& field : fields) {
        auto* card = new CardPanel(10, 4);
        card->setObjectName(QStringLiteral("personalizationFieldCard"));
        card->column()->addWidget(heading(field.label));
        card->column()->addWidget(secondaryText(field.placeholder));
        card->column()->addWidget(wrappingLabel(field.helpText, studioFont(TextStyle::callout), false));
        column->addWidget(card);
    }
    return tab;
}

QWidget* TemplateDetailView::materialsTab(const DetailedCraftTemplateContent& content)
{
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    const QString bullet = QStringLiteral(" \u2022 ");
    for (const TemplateMaterialItem& material : content.materials) {
        auto* card = new CardPanel(12, 6);
        card->setObjectName(QStringLiteral("materialCard"));
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(heading(material.materialName), 1);
        top->addWidget(plainLabel(material.estimatedCost.currencyString(), studioFont(TextStyle::body)), 0,
                       Qt::AlignTop);
        card->column()->addLayout(top);
        // Quantity and unit are joined by a space, and size and finish follow after bullets: 2,
        // "sheets", "12 x 12" and "Matte" read "2 sheets • 12 x 12 • Matte".
        card->column()->addWidget(wrappingLabel(material.quantity.svgNumber() + QLatin1Char(' ') + material.unit
                                                    + bullet + material.recommendedSize + bullet
                                                    + material.suggestedFinish,
                                                studioFont(TextStyle::body), false));
        card->column()->addWidget(
            secondaryText(QStringLiteral("Substitutes: ") + material.acceptableSubstitutes.join(QStringLiteral(", "))));
        column->addWidget(card);
    }
    QPushButton* add = symbolButton(QStringLiteral("Add Materials to Shopping List"), QStringLiteral("cart.badge.plus"),
                                    QStringLiteral("addMaterialsToShoppingListButton"));
    // Inside a dialog a push button is auto-default unless told otherwise, and Enter pressed
    // elsewhere could then click it. The other buttons of these tabs switch it off for the same
    // reason.
    add->setAutoDefault(false);
    // The text is made now and captured by value. The content is a reference that is good for the
    // time of building, while the click may come much later.
    const QString list = materialListText(content);
    connect(add, &QPushButton::clicked, this, [this, list] { copy(list); });
    column->addWidget(add, 0, Qt::AlignLeft);
    return tab;
}

QWidget* TemplateDetailView::productionTab(const DetailedCraftTemplateContent& content)
{
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    const QColor orange = studioColor(StudioColor::orange, palette());
    column->addWidget(coloredText(QStringLiteral("Machine settings are starting recommendations only. Always test on "
                                                 "scrap material before producing the final project."),
                                  orange));
    // Sorted in a copy and stably, like the personalization fields. The title shows the step's own
    // number rather than its position, so steps numbered 3 and 1 read "1." and "3.", with no
    // renumbering to close the gap.
    QList<TemplateProductionStep> steps = content.productionSteps;
    std::stable_sort(steps.begin(), steps.end(),
                     [](const auto& a, const auto& b) { return a.stepNumber < b.stepNumber; });
    for (const TemplateProductionStep& step : steps) {
        auto* card = new CardPanel(12, 6);
        card->setObjectName(QStringLiteral("productionStepCard"));
        QLabel* title = heading(QString::number(step.stepNumber) + QStringLiteral(". ") + step.title);
        title->setObjectName(QStringLiteral("productionStepTitle"));
        card->column()->addWidget(title);
        card->column()->addWidget(wrappingLabel(step.instruction, studioFont(TextStyle::body), false));
        card->column()->addWidget(secondaryText(QStringLiteral("QC: ") + step.qualityCheck));
        // Most of the card is shown whatever the texts hold, but the warning is added only when
        // there is one, so a step without it leaves no blank orange line.
        if (!step.safetyWarning.isEmpty())
            card->column()->addWidget(coloredText(step.safetyWarning, orange));
        column->addWidget(card);
    }
    return tab;
}

// Builds the frame of the tab and points three members at its parts: the override field, the place
// of the figures and the message label. showPricing() works through the last two, so it has to be
// called after this one, both for a first build and for every rebuild. The typed override is kept
// in a member of the pane, not just in the field, so it is still there when the tab is built
// again.
QWidget* TemplateDetailView::pricingTab()
{
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    column->addWidget(secondaryText(QStringLiteral("Actual costs and selling prices vary by supplier, region, labor "
                                                   "rate, fees, shipping expenses, and sales platform.")));
    m_overrideField = textField(m_materialCostOverride, QStringLiteral("materialCostOverrideField"));
    m_overrideField->setPlaceholderText(QStringLiteral("Material cost override"));
    m_overrideField->setAccessibleName(QStringLiteral("Material cost override"));
    markAsAmountText(m_overrideField);
    m_overrideField->setMaximumWidth(FormSection::readableFieldWidth(m_overrideField->font()));
    // Said while typing, before Calculate Profit: a text this locale cannot read. A tab
    // built again (for another palette, say) says it of the text it shows.
    const auto refusal = [](const QString& text) {
        // A blank field is not an error, so it yields an empty text, meaning nothing to say; any
        // other text gets the refusal of the currency reader.
        return text.trimmed().isEmpty() ? QString() : readLocalizedCurrency(text).refusal;
    };
    // textEdited is sent for the user's typing and not for setText(), so text put in by code does
    // not come back through here. The refusal lambda is captured by copy because the local one is
    // gone once this method returns.
    connect(m_overrideField, &QLineEdit::textEdited, this, [this, refusal](const QString& text) {
        m_materialCostOverride = text;
        FieldMessage::show(m_overrideField, refusal(text));
    });
    column->addWidget(m_overrideField);
    FieldMessage::show(m_overrideField, refusal(m_materialCostOverride));
    QPushButton* calculate = symbolButton(QStringLiteral("Calculate Profit"), QStringLiteral("dollarsign.circle"),
                                          QStringLiteral("calculateProfitButton"));
    calculate->setAutoDefault(false);
    connect(calculate, &QPushButton::clicked, this, [this] {
        // The template is looked up at the click, not captured at building, so the calculation
        // goes to the one shown at that moment; with none shown, the click does nothing.
        if (CraftTemplate* shown = shownTemplate())
            recalculatePricing(*shown);
    });
    column->addWidget(calculate, 0, Qt::AlignLeft);
    // An empty widget that holds the place of the figures. showPricing() swaps widgets within a
    // layout, so something must already stand there on its first call.
    m_pricingFacts = new QWidget;
    column->addWidget(m_pricingFacts);
    m_pricingMessageLabel = secondaryText(QString());
    m_pricingMessageLabel->setObjectName(QStringLiteral("pricingMessageLabel"));
    column->addWidget(m_pricingMessageLabel);
    return tab;
}

// Replaces the whole grid of figures instead of updating its rows, then shows the message kept in
// the member. It can be called at any time after a write to the template: without a place for the
// figures, or without a template, it returns and changes nothing.
void TemplateDetailView::showPricing()
{
    const CraftTemplate* shown = shownTemplate();
    if (!m_pricingFacts || !shown)
        return;
    // Read afresh each time: the figures follow every write to the template.
    const TemplatePricingRecord pricing = shownContent().pricing;
    auto* facts = new FactsGrid;
    facts->setObjectName(QStringLiteral("templatePricingFacts"));
    facts->add(QStringLiteral("Total cost"), pricing.totalProductionCost.currencyString());
    facts->add(QStringLiteral("Retail"), pricing.suggestedRetailPrice.currencyString());
    facts->add(QStringLiteral("Gross profit"), pricing.estimatedGrossProfit.currencyString());
    facts->add(QStringLiteral("Margin"), BusinessReportService::percentageText(pricing.estimatedGrossMargin));
    facts->add(QStringLiteral("Wholesale"), pricing.wholesalePrice.currencyString());
    facts->add(QStringLiteral("Premium"), pricing.premiumPersonalizedPrice.currencyString());
    // The member is passed by reference and ends up pointing at the new grid, so the next call
    // replaces that one. Until this line the new grid has no parent and the old one is still on
    // display.
    replaceInLayout(m_pricingFacts, facts);
    m_pricingMessageLabel->setText(m_pricingMessage);
    // An empty label would still take up a line and the column's spacing, so it is hidden when
    // there is no message.
    m_pricingMessageLabel->setVisible(!m_pricingMessage.isEmpty());
}

// Serves both the listing and the social tab, which differ just in their title and sections. Each
// section becomes a card in the order given, with the text on display and the text to be copied
// taken from the same string.
QWidget* TemplateDetailView::copyTab(const QString& title, const QList<TemplateCopySection>& sections)
{
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    column->addWidget(heading(title));
    for (const TemplateCopySection& section : sections) {
        auto* card = new CardPanel(12, 6);
        card->setObjectName(QStringLiteral("copySectionCard"));
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(heading(section.title), 1);
        QPushButton* copyButton = symbolButton(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"),
                                               QStringLiteral("copySectionButton"));
        copyButton->setAutoDefault(false);
        // All these buttons read "Copy", so the section's title is added for screen readers, which
        // could not tell them apart otherwise.
        copyButton->setAccessibleName(QStringLiteral("Copy ") + section.title);
        // Copied out of the section because the list may be a temporary of the caller, gone before
        // the button is clicked; the lambda owns its own text.
        const QString text = section.text;
        connect(copyButton, &QPushButton::clicked, this, [this, text] { copy(text); });
        top->addWidget(copyButton, 0, Qt::AlignTop);
        card->column()->addLayout(top);
        card->column()->addWidget(secondaryText(section.text));
        column->addWidget(card);
    }
    return tab;
}

QWidget* TemplateDetailView::aiPromptTab(const DetailedCraftTemplateContent& content)
{
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    // The prompt is composed once and used for the label and for both copy actions, so what is
    // copied is exactly what the card shows.
    const QString prompt = mockupPromptText(content.mockupPrompt);
    auto* buttons = new QWidget;
    auto* grid = new AdaptiveGridLayout(190, 8, buttons);
    QPushButton* generate = symbolButton(QStringLiteral("Generate Mockup Prompt"), QStringLiteral("photo"),
                                         QStringLiteral("generateMockupPromptButton"));
    QPushButton* copyPrompt = symbolButton(QStringLiteral("Copy Prompt"), QStringLiteral("doc.on.doc"),
                                           QStringLiteral("copyMockupPromptButton"));
    QPushButton* editable = symbolButton(QStringLiteral("Generate Editable Design"), QStringLiteral("sparkles"),
                                         QStringLiteral("generateEditableDesignButton"));
    for (QPushButton* button : {generate, copyPrompt, editable}) {
        button->setAutoDefault(false);
        grid->addWidget(button);
    }
    connect(generate, &QPushButton::clicked, this, [this, prompt] { copy(prompt); });
    connect(copyPrompt, &QPushButton::clicked, this, [this, prompt] { copy(prompt); });
    // Two conditions are checked at the click: a template has to be shown, and the pane's owner
    // has to have set the callback. If either is missing, nothing happens.
    connect(editable, &QPushButton::clicked, this, [this] {
        if (CraftTemplate* shown = shownTemplate(); shown && m_callbacks.onSendToPromptBuilder)
            m_callbacks.onSendToPromptBuilder(*shown);
    });
    column->addWidget(buttons);
    auto* card = new CardPanel(12, 0);
    // The label is made with a default font as a placeholder, since its real one is put together
    // in the next lines.
    QLabel* text = wrappingLabel(prompt, QFont(), true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Gives the system's fixed-width font the size of body text. This relies on the body font
    // being sized in points: for a font sized in pixels pointSizeF() answers -1, which is no valid
    // size to set.
    mono.setPointSizeF(studioFont(TextStyle::body).pointSizeF());
    text->setFont(mono);
    text->setObjectName(QStringLiteral("mockupPromptText"));
    card->column()->addWidget(text);
    column->addWidget(card);
    return tab;
}

QWidget* TemplateDetailView::safetyTab(const DetailedCraftTemplateContent& content)
{
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    const QColor orange = studioColor(StudioColor::orange, palette());
    // Flags are shown by their raw text in the document's order. With none the loop adds nothing,
    // and the general advice below still stands alone.
    for (TemplateSafetyFlag flag : content.safetyFlags) {
        QWidget* line = symbolTextLine(rawValue(flag), QStringLiteral("exclamationmark.shield"),
                                       studioFont(TextStyle::body), orange);
        line->setObjectName(QStringLiteral("safetyFlagLine"));
        column->addWidget(line);
    }
    column->addWidget(secondaryText(QStringLiteral("Do not claim food-safe, child-safe, dishwasher-safe, "
                                                   "microwave-safe, or outdoor-safe unless the chosen materials and "
                                                   "production process support that claim.")));
    return tab;
}

QWidget* TemplateDetailView::qualityTab(const DetailedCraftTemplateContent& content)
{
    auto* tab = new QWidget;
    QVBoxLayout* column = tabColumn(tab);
    const QColor text = palette().color(QPalette::WindowText);
    for (const TemplateQualityChecklistItem& item : content.qualityChecklist) {
        // The symbol alone tells required from optional: a circle with a check mark for a required
        // item, a plain circle for an optional one. It does not mean that the item has been done;
        // these lines hold no state and take no clicks.
        QWidget* line = symbolTextLine(item.title,
                                       item.isRequired ? QStringLiteral("checkmark.circle") : QStringLiteral("circle"),
                                       studioFont(TextStyle::body), text);
        line->setObjectName(QStringLiteral("qualityChecklistLine"));
        line->setToolTip(item.details);
        column->addWidget(line);
    }
    column->addWidget(heading(QStringLiteral("Troubleshooting")));
    for (const TemplateTroubleshootingRecord& record : content.troubleshooting) {
        // The details have no parent until disclosureGroup() adds them to its column, from where
        // on they are deleted with the tab. Each record gets its own group, so opening one problem
        // leaves the others as they are.
        auto* details = new QWidget;
        auto* lines = new QVBoxLayout(details);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(4);
        lines->addWidget(secondaryText(QStringLiteral("Likely cause: ") + record.likelyCause));
        lines->addWidget(secondaryText(QStringLiteral("Correction: ") + record.correction));
        lines->addWidget(secondaryText(QStringLiteral("Prevention: ") + record.prevention));
        column->addWidget(disclosureGroup(record.problem, details));
    }
    return tab;
}
