/*
 * Holds the builder's work in one AIProjectBuilderState and declares the widgets that put it on
 * screen, with input and output in separate scroll areas. Actions such as analyzeDetails(),
 * buildPrompt() and pickProduct() are public, so they can be called directly as well as from a
 * button or menu. The form builders tie each control to a member of the state, and the private
 * show functions cover the opposite direction, from state to widgets. Code that changes the state
 * from outside must call refresh() afterwards, because a plain member change notifies no widget.
 */
#pragma once

// The "AI Project Builder" section: a form of project details (folded away at first)
// below a paste panel, turned locally into clarifying questions, concept seeds and a
// privacy-filtered prompt the owner copies out by hand, or a pasted prompt turned
// into a local cut project that can be copied, printed, exported as SVG, handed to
// the cutting machine's design application or saved as a design template. Nothing is
// sent anywhere; the work lasts as long as the screen and is kept only by Save Idea
// and Save to Templates.

#include "services/ai/AIProjectBuilderState.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

// Names are enough for the pointers and references used below. AIProjectBuilderState is held by
// value and therefore needs its full header.
class AIConfiguration;
class BuiltProjectPanel;
class ConceptCard;
class Customer;
class EmptyStateView;
class GrowingTextEdit;
class PageHeader;
class PlatformServices;
class Product;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class QuestionsCard;
class SegmentedPicker;
class StatusBadge;
class StoreContext;
struct StudioEnvironment;

class AIProjectBuilderView : public QWidget {
    Q_OBJECT
public:
    // Two members are references, so they must be bound during construction and can never be
    // pointed elsewhere. The objects behind them must outlive this widget.
    explicit AIProjectBuilderView(StudioEnvironment& environment, QWidget* parent = nullptr);

    // The screen's work. Changed directly (tests do), it shows after refresh().
    AIProjectBuilderState& state() { return m_state; }
    const AIProjectBuilderState& state() const { return m_state; }

    // This and activePromptText() ask m_state, not the widgets, so a value set through state()
    // counts here even before refresh() has shown it.
    AIProjectInput builtInput() const { return m_state.builtInput(); }
    QString activePromptText() const { return m_state.activePromptText(); }

    // The badge: the oldest AI configuration decides.
    QString configurationStatusText() const;
    QColor configurationStatusColor() const;

    void analyzeDetails();
    void buildPrompt();
    void buildPastedProject();
    void saveIdea();
    // Takes a reference, so there is no null case. A caller holding a pointer from menuProducts()
    // must have a valid object to dereference.
    void pickProduct(const Product& product);
    void pickCustomer(const Customer& customer);
    // The products and customers the two menus list, by name.
    QList<Product*> menuProducts() const;
    // Both lists are returned by value, as snapshots. Objects added to or removed from the store
    // later do not alter a list already handed out.
    QList<Customer*> menuCustomers() const;

    void pasteFromClipboard();
    void clearPastedPrompt();
    void copyPrompt();
    void clearPrompt();

    void selectBuildTab(PastePromptBuildOutputTab tab);
    // While a build exists: the built project or the prompt workspace.
    void selectOutputView(BuilderOutputView view);
    void copyCurrentBuildOutput();
    void printCurrentBuildOutput();
    void printBuildPacket();
    void createCricutHandoff();
    void exportBuiltSVG();
    void saveBuiltTemplate();

    bool isStructuredFieldsExpanded() const;
    // The folded state lives in m_expanded, outside AIProjectBuilderState, so replacing or
    // resetting the work does not by itself open or close the form.
    void setStructuredFieldsExpanded(bool expanded);

    // Shows the whole state in the widgets.
    void refresh();

    // The accessors from here on lend out child widgets, and the caller must not delete them. They
    // are const yet return non-const pointers, so even a const view lets its widgets be altered.
    PageHeader* header() const { return m_header; }
    StatusBadge* configurationBadge() const { return m_configurationBadge; }
    QPushButton* headerBuildButton() const { return m_headerBuild; }
    QPushButton* saveIdeaButton() const { return m_saveIdea; }
    QSplitter* splitter() const { return m_splitter; }
    QScrollArea* inputScrollArea() const { return m_inputScroll; }
    QScrollArea* outputScrollArea() const { return m_outputScroll; }
    StatusBadge* pasteBadge() const { return m_pasteBadge; }
    QPlainTextEdit* pasteEditor() const { return m_pasteEditor; }
    QPushButton* pasteButton() const { return m_pasteButton; }
    QPushButton* panelBuildButton() const { return m_panelBuild; }
    QPushButton* clearPasteButton() const { return m_clearPaste; }
    QToolButton* structuredFieldsButton() const { return m_disclosure; }
    QWidget* structuredFields() const { return m_fields; }
    QLineEdit* titleField() const { return m_titleField; }
    GrowingTextEdit* descriptionField() const { return m_descriptionField; }
    QLineEdit* productField() const { return m_productField; }
    QLineEdit* customerField() const { return m_customerField; }
    GrowingTextEdit* materialsField() const { return m_materialsField; }
    QToolButton* productsMenuButton() const { return m_productsMenu; }
    QToolButton* customersMenuButton() const { return m_customersMenu; }
    QComboBox* modePicker() const { return m_modePicker; }
    QComboBox* detailPicker() const { return m_detailPicker; }
    QComboBox* creativityPicker() const { return m_creativityPicker; }
    QComboBox* priorityPicker() const { return m_priorityPicker; }
    QComboBox* outputTypePicker() const { return m_outputTypePicker; }
    QPushButton* analyzeButton() const { return m_analyze; }
    QPushButton* buildPromptButton() const { return m_buildPrompt; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QWidget* promptWorkspace() const { return m_workspace; }
    EmptyStateView* promptEmptyState() const { return m_promptEmpty; }
    QPlainTextEdit* promptEditor() const { return m_promptEditor; }
    QPushButton* copyPromptButton() const { return m_copyPrompt; }
    QPushButton* clearPromptButton() const { return m_clearPrompt; }
    BuiltProjectPanel* builtProjectPanel() const { return m_builtPanel; }
    // "Built Project" / "Prompt Workspace"; shown only while a build exists.
    SegmentedPicker* outputViewPicker() const { return m_outputViewPicker; }
    // None while there are no questions.
    QuestionsCard* questionsCard() const { return m_questionsCard; }
    QWidget* conceptSection() const { return m_conceptSection; }
    // The list is a copy of the pointers. Fetch it again after a refresh() instead of keeping it,
    // since the copy does not follow changes to m_conceptCards.
    QList<ConceptCard*> conceptCards() const { return m_conceptCards; }

protected:
    // Qt calls this when the widget's size changes, and changeEvent() for changes such as palette,
    // font or style.
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildPastePanel();
    QWidget* buildForm();
    QWidget* buildOutputPanel();
    // The first argument names a QString member of the state, not an address inside one object. It
    // is applied as m_state.*field, so it stays valid even if m_state is assigned a whole new
    // value.
    QLineEdit* formLine(QString AIProjectBuilderState::*field, const QString& objectName);
    GrowingTextEdit* formText(QString AIProjectBuilderState::*field, int minimumLines, int maximumLines,
                              const QString& objectName);
    // Enum is deduced from the member pointer, so one function serves pickers for different enum
    // types. With no body here, it can be instantiated only where its definition is visible.
    template <typename Enum>
    QComboBox* formPicker(Enum AIProjectBuilderState::*field, const QString& objectName);
    void onObjectsChanged(const QString& entityName);
    void showConfiguration();
    void showMenus();
    // Setting a line edit's text or a combo box's index from code emits the same change signals as
    // Qt does for a user's edit. Handlers that write back to m_state must tolerate being triggered
    // while the form is filled.
    void showForm();
    void showControls();
    void showOutput();
    void showQuestionsAndSeeds();
    void fitColumns();

    StoreContext& m_store;
    PlatformServices& m_platform;
    // Held by value, so references obtained from state() die with the view.
    AIProjectBuilderState m_state;
    bool m_expanded = false;
    bool m_dividerMoved = false;
    // Copies kept apart from m_state, recording which questions and seeds the cards show. The
    // cards take their content in their constructors, so different content calls for new cards,
    // and these copies must be updated together with them.
    QStringList m_shownQuestions;
    QList<AIConceptRecommendation> m_shownSeeds;

    // Each widget pointer starts null, so a read before it is assigned gives null and not garbage.
    // No destructor is declared here; deletion rests on Qt's parent-child ownership.
    PageHeader* m_header = nullptr;
    StatusBadge* m_configurationBadge = nullptr;
    QPushButton* m_headerBuild = nullptr;
    QPushButton* m_saveIdea = nullptr;
    QSplitter* m_splitter = nullptr;
    QScrollArea* m_inputScroll = nullptr;
    QScrollArea* m_outputScroll = nullptr;

    StatusBadge* m_pasteBadge = nullptr;
    QPlainTextEdit* m_pasteEditor = nullptr;
    QPushButton* m_pasteButton = nullptr;
    QPushButton* m_panelBuild = nullptr;
    QPushButton* m_clearPaste = nullptr;

    QToolButton* m_disclosure = nullptr;
    QWidget* m_fields = nullptr;
    QLineEdit* m_titleField = nullptr;
    GrowingTextEdit* m_descriptionField = nullptr;
    QLineEdit* m_occasionField = nullptr;
    QLineEdit* m_audienceField = nullptr;
    QLineEdit* m_productField = nullptr;
    QToolButton* m_productsMenu = nullptr;
    QLineEdit* m_customerField = nullptr;
    QToolButton* m_customersMenu = nullptr;
    QLineEdit* m_budgetField = nullptr;
    QLineEdit* m_deadlineField = nullptr;
    GrowingTextEdit* m_wordingField = nullptr;
    QLineEdit* m_dimensionsField = nullptr;
    GrowingTextEdit* m_materialsField = nullptr;
    QLineEdit* m_colorsField = nullptr;
    QLineEdit* m_styleField = nullptr;
    GrowingTextEdit* m_notesField = nullptr;
    QComboBox* m_modePicker = nullptr;
    QComboBox* m_detailPicker = nullptr;
    QComboBox* m_creativityPicker = nullptr;
    QComboBox* m_priorityPicker = nullptr;
    QComboBox* m_outputTypePicker = nullptr;
    QPushButton* m_analyze = nullptr;
    QPushButton* m_buildPrompt = nullptr;
    QLabel* m_statusLabel = nullptr;

    QVBoxLayout* m_outputColumn = nullptr;
    SegmentedPicker* m_outputViewPicker = nullptr;
    QWidget* m_workspace = nullptr;
    EmptyStateView* m_promptEmpty = nullptr;
    QPlainTextEdit* m_promptEditor = nullptr;
    QWidget* m_promptButtons = nullptr;
    QPushButton* m_copyPrompt = nullptr;
    QPushButton* m_clearPrompt = nullptr;
    BuiltProjectPanel* m_builtPanel = nullptr;
    // Can be null during normal use, unlike a widget that is built once and kept, so test it
    // before use.
    QuestionsCard* m_questionsCard = nullptr;
    QWidget* m_conceptSection = nullptr;
    QVBoxLayout* m_conceptColumn = nullptr;
    // Plain pointers that do not become null when a card is deleted. Remove an entry whenever its
    // card goes.
    QList<ConceptCard*> m_conceptCards;
};
