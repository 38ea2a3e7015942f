#pragma once

// The right-hand pane of the template library: everything about one master concept.
// The header shows the master's number, title and category line with the favourite
// toggle; below it the actions on the shown template (or "Generate Local Detail"
// while the master has none), the "Section" picker of the eleven tabs, and a
// scrolling area with the chosen tab, or the master's read-only summary when there is
// no detailed template. Once the owner has customized the master's template, the
// scrolling area starts with the list of those copies (newest first) under the
// master's own template, to choose the one the pane shows.
//
// The view runs no library action itself: every action button calls one of the
// callbacks the screen gives it. It writes only the master's favourite flag (with its
// updatedAt), the master's lastViewedAt when the view comes into view, and the shown
// template's pricing when the owner presses "Calculate Profit"; autosave stores them.
//
// Each tab is built the first time it is chosen and built again when the records
// change (setRecords, or a recalculation).

#include "core/StudioClock.h"
#include "ui/components/FormRefusals.h"
#include "ui/screens/templatelibrary/TemplateDetailTab.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QPalette>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

class CraftTemplate;
class DuplicateReviewFlag;
class FactsGrid;
class PlatformServices;
class QGridLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SegmentedPicker;
class TemplateMasterRecord;
struct DetailedCraftTemplateContent;
struct StudioEnvironment;
struct TemplateMockupImagePrompt;

// What the detail view asks the screen to do. Each template callback receives the
// detailed template the view shows.
struct TemplateDetailCallbacks {
    // "Generate Local Detail": create the shown master's detailed template.
    std::function<void()> onCreateDetail;
    // "Export JSON": offer the template's compact record as a file.
    std::function<void(const CraftTemplate&)> onExportJSON;
    // "Print Instructions": offer the template's project packet as a file.
    std::function<void(const CraftTemplate&)> onExportPacket;
    // "Customize Template" and "Duplicate Template": insert a user-owned copy.
    std::function<void(const CraftTemplate&)> onCustomize;
    // "Generate Editable Design" (AI Prompts tab): save the design prompt as an idea.
    std::function<void(const CraftTemplate&)> onSendToPromptBuilder;
    // Says on the screen's status line why the view stayed where it was (another master
    // or copy not shown); an empty text takes that back.
    std::function<void(const QString&)> onStatus;
};

// One block of ready-to-paste copy in the Listing and Social tabs.
struct TemplateCopySection {
    QString title;
    QString text;

    bool operator==(const TemplateCopySection&) const = default;
};

class TemplateDetailView : public QWidget {
    Q_OBJECT
public:
    // `detailedTemplate` may be null (a master without detail). `duplicateFlags` are the
    // review flags naming the master on either side, in the order to list them.
    // `customizedCopies` are the owner's copies of the master's template, newest first.
    // The records must outlive the view, or be replaced through setRecords first.
    TemplateDetailView(StudioEnvironment& environment, TemplateMasterRecord& master, CraftTemplate* detailedTemplate,
                       QList<DuplicateReviewFlag*> duplicateFlags, TemplateDetailCallbacks callbacks,
                       QList<CraftTemplate*> customizedCopies = {}, QWidget* parent = nullptr);
    ~TemplateDetailView() override;

    // Where the favourite toggle, the on-appear step and the recalculation read the
    // current time; tests replace it before showing the view.
    StudioClock now = systemNow;

    // Hands the view the records to show after a change in the store. For the same
    // master the chosen tab, the material-cost text and the pricing message stay as
    // they are (a template created meanwhile shows its tabs at the chosen tab; the
    // material-cost text is not filled again). For another master the view starts
    // afresh as a new one would: Overview, its own material-cost text, no pricing
    // message, and that master's lastViewedAt stamped when the view is visible. A
    // copy being shown stays shown while it is among the copies.
    void setRecords(TemplateMasterRecord& master, CraftTemplate* detailedTemplate,
                    QList<DuplicateReviewFlag*> duplicateFlags, QList<CraftTemplate*> customizedCopies = {});

    TemplateMasterRecord& master() const { return *m_master; }
    // The master's own detailed template (never a copy).
    CraftTemplate* detailedTemplate() const { return m_template; }
    const QList<DuplicateReviewFlag*>& duplicateFlags() const { return m_flags; }
    const QList<CraftTemplate*>& customizedCopies() const { return m_copies; }

    // The template the tabs and the actions work on: the copy chosen in the list of
    // customized copies, else the master's detailed template (none without one).
    CraftTemplate* shownTemplate() const { return m_shownCopy ? m_shownCopy : m_template; }
    // Shows one of the customized copies in the tabs, or with none the master's own
    // template again. The chosen tab stays; the material-cost text is the shown
    // template's and the pricing message starts empty.
    void showCopy(CraftTemplate* copy);

    TemplateDetailTab selectedTab() const { return m_selectedTab; }
    // Also shown in the "Section" picker.
    void setSelectedTab(TemplateDetailTab tab);

    const QString& materialCostOverride() const { return m_materialCostOverride; }
    // As if typed into the Pricing tab's field.
    void setMaterialCostOverride(const QString& text);
    const QString& pricingMessage() const { return m_pricingMessage; }

    // The on-appear step: fills the material-cost text from the template's pricing
    // (empty without a template) and stamps the master's lastViewedAt. Runs by itself
    // each time the view comes into view. A text the Pricing tab's field refused stays,
    // to be mended.
    void appear();

    // Whether another master or copy may take this one's place: not while the Pricing
    // tab's field holds a text it refused, which the other template's figures would
    // drop unsaid. The view then stays: the Pricing tab shown, the field focused with
    // its message, and the status line saying "Not changed: Material cost override"
    // until the owner edits the field.
    bool mayShowAnother();

    // Flips the master's favourite flag and stamps its updatedAt.
    void toggleFavorite();

    // "Calculate Profit": reads the material-cost text (trimmed; a plain decimal with
    // "." as the point, a leading minus allowed), prices the template's own cost inputs
    // with it, and writes the new pricing into the content, the material cost and the
    // gross profit into the record. Refuses, writing nothing, when the text is no number,
    // when a figure worked out would pass what the amount fields keep ("Not calculated:
    // the wholesale price would pass $999,999,999,999.99"), or when the template's stored
    // content cannot be read. Sets the pricing message.
    void recalculatePricing(CraftTemplate& detailedTemplate);

    // Clears the clipboard and puts the text on it as plain text.
    void copy(const QString& text);

    // The mockup prompt as thirteen labelled lines ("Craft type: ...").
    static QString mockupPromptText(const TemplateMockupImagePrompt& prompt);
    // The Materials tab's shopping list: "name: quantity unit" per material, one a line.
    static QString materialListText(const DetailedCraftTemplateContent& content);
    // The Listing and Social tabs' sections, in the order shown.
    static QList<TemplateCopySection> listingSections(const DetailedCraftTemplateContent& content);
    static QList<TemplateCopySection> socialSections(const DetailedCraftTemplateContent& content);

    // Widgets, for tests and the screen.
    // The header's title: the master's number and title, or the shown copy's own title.
    QLabel* titleLabel() const { return m_title; }
    // "Customized copy of <master> • <copy's id>" while a copy is shown; hidden otherwise.
    QLabel* copyLine() const { return m_copyLine; }
    QPushButton* favoriteButton() const { return m_favorite; }
    // The action buttons shown now: four with the master's template, three with a copy
    // ("Duplicate Template", "Export JSON", "Print Instructions"), "Generate Local
    // Detail" without a template.
    const QList<QPushButton*>& actionButtons() const { return m_actions; }
    // "Customized Copies": the master's template first, then each copy; hidden while
    // the master has no copy.
    QWidget* copiesBlock() const { return m_copiesBlock; }
    QListWidget* copyList() const { return m_copyList; }
    SegmentedPicker* tabPicker() const { return m_picker; }
    // The master summary; none while a detailed template is shown.
    QWidget* masterSummary() const { return m_masterSummary; }
    // The Pricing tab's figures; none until the tab has been shown.
    FactsGrid* pricingFacts() const;
    // The tab's view once it has been built, else none.
    QWidget* tabView(TemplateDetailTab tab) const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeader();
    void buildCopiesBlock();
    void showHeader();
    void showCopies();
    void showActions();
    void arrangeActions();
    void showContent();
    void setPricingMessage(const QString& message);
    // Drops the built tabs (the Pricing tab only with `pricingToo`); each is built
    // again when next shown.
    void discardTabs(bool pricingToo);
    void ensureTab(TemplateDetailTab tab);
    // The shown template's document; read again only when another template is shown or
    // its stored document changes. Only while a template is shown.
    const DetailedCraftTemplateContent& shownContent() const;
    void showSelectedTab();
    QWidget* buildMasterSummary();
    QWidget* buildTab(TemplateDetailTab tab, const DetailedCraftTemplateContent& content);
    QWidget* overviewTab(const DetailedCraftTemplateContent& content);
    QWidget* designTab(const DetailedCraftTemplateContent& content);
    QWidget* personalizeTab(const DetailedCraftTemplateContent& content);
    QWidget* materialsTab(const DetailedCraftTemplateContent& content);
    QWidget* productionTab(const DetailedCraftTemplateContent& content);
    QWidget* pricingTab();
    void showPricing();
    QWidget* copyTab(const QString& title, const QList<TemplateCopySection>& sections);
    QWidget* aiPromptTab(const DetailedCraftTemplateContent& content);
    QWidget* safetyTab(const DetailedCraftTemplateContent& content);
    QWidget* qualityTab(const DetailedCraftTemplateContent& content);

    // Whether the Pricing tab's field holds a text it refused (never while the tab is
    // not built).
    bool holdsRefusedText() const;

    PlatformServices& m_platform;
    TemplateMasterRecord* m_master;
    CraftTemplate* m_template;
    QList<DuplicateReviewFlag*> m_flags;
    QList<CraftTemplate*> m_copies;
    CraftTemplate* m_shownCopy = nullptr;
    TemplateDetailCallbacks m_callbacks;
    FormRefusals::Gate m_staying{this, [this](const QString& text) {
                                     if (m_callbacks.onStatus)
                                         m_callbacks.onStatus(text);
                                 }};

    TemplateDetailTab m_selectedTab = TemplateDetailTab::overview;
    QString m_materialCostOverride;
    QString m_pricingMessage;

    QWidget* m_header = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_copyLine = nullptr;
    QLabel* m_subtitle = nullptr;
    QPushButton* m_favorite = nullptr;
    QWidget* m_actionRow = nullptr;
    QGridLayout* m_actionGrid = nullptr;
    int m_actionColumns = 0;
    QList<QPushButton*> m_actions;
    // What the shown buttons act on.
    enum class ActionSet { none, masterOnly, libraryTemplate, copy };
    ActionSet m_actionSet = ActionSet::none;
    QWidget* m_copiesBlock = nullptr;
    QListWidget* m_copyList = nullptr;
    SegmentedPicker* m_picker = nullptr;
    QWidget* m_page = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_content = nullptr;
    QWidget* m_masterSummary = nullptr;
    std::map<TemplateDetailTab, QWidget*> m_tabs;
    // The Pricing tab's parts that change in place, so typing in the field keeps its focus.
    QLineEdit* m_overrideField = nullptr;
    QWidget* m_pricingFacts = nullptr;
    QLabel* m_pricingMessageLabel = nullptr;
    // The document as last read, and what it was read from.
    mutable QUuid m_shownContentID;
    mutable QByteArray m_shownContentData;
    mutable std::shared_ptr<const DetailedCraftTemplateContent> m_shownContent;
};

// The colour a template's hex text names: "#RRGGBB" with or without "#" (any case;
// blanks around it and extra "#" at either end ignored), fully transparent for "none"
// in any case, and the palette's text colour for anything else.
QColor craftHexColor(const QString& text, const QPalette& palette);
