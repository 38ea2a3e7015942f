/*
 * Joins a searchable list of ideas, a quick-add field and an editor into one page. The constructor
 * describes the page to a scaffold, adds a model and a row delegate, and hands scaffold and model
 * to a presenter, together with hooks for sorting, matching, building an editor and bringing it up
 * to date. Data enters through reload(), which fetches the ideas from the store and passes them to
 * the presenter; the first fill, a reported store change, adding and archiving all end up there.
 * The presenter must therefore exist before the first reload().
 */
#include "ui/screens/ideas/IdeasView.h"

#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/PageHeader.h"
#include "ui/screens/ideas/IdeaDetailView.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------------------
// IdeaListModel

QVariant IdeaListModel::data(const QModelIndex& index, int role) const
{
    // The list is flat, so an index with a valid parent has no record. It gets an empty variant,
    // as does a row for which recordAt() returns null.
    const AIProjectIdea* idea = index.parent().isValid() ? nullptr : recordAt(index.row());
    if (!idea)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return idea->title();
    case Qt::AccessibleTextRole:
        // The status is painted as a badge and is not part of the display text, so assistive tools
        // get it here, after the title and a comma.
        return idea->title() + QStringLiteral(", ") + rawValue(idea->status());
    case IdRole:
        return idea->id();
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// IdeaRowDelegate

IdeaRowDelegate::IdeaRowDelegate(IdeaListModel& model, QObject* parent)
    : RecordRowDelegate(parent)
    , m_model(model)
    , m_titleFont(studioFont(TextStyle::headline))
    , m_productFont(studioFont(TextStyle::body))
    , m_tagsFont(studioFont(TextStyle::caption))
    , m_titleHeight(badgeLineHeight(m_titleFont))
    , m_productHeight(textLineHeight(m_productFont))
    , m_tagsHeight(textLineHeight(m_tagsFont))
{
}

QSize IdeaRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const
{
    // One line, and one more each for a product and for tags: nothing is measured per row.
    const AIProjectIdea* idea = m_model.recordAt(index.row());
    // With both extra lines the height is twice the padding, plus the title, 6 and the product,
    // plus 6 and the tags. paint() has to step down by the same amounts.
    int height = 2 * verticalPadding + m_titleHeight;
    if (idea && !idea->productContext().isEmpty())
        height += lineSpacing + m_productHeight;
    // paint() decides by the joined tag line instead. Both tests must agree for an idea, or the
    // row would have an empty strip or too little room.
    if (idea && !idea->tags().isEmpty())
        height += lineSpacing + m_tagsHeight;
    // Only the height carries meaning; paint() takes its width from the option's rectangle.
    return {1, height};
}

void IdeaRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const AIProjectIdea* idea = m_model.recordAt(index.row());
    if (!idea)
        return;
    // The background goes first, as everything after it is drawn on top, and it yields the text
    // colours that suit the row's state.
    const RowColors colors = paintBackground(painter, option, index);
    const QRect content = contentRect(option);
    constexpr int gap = 8;

    // The title, and the status badge at the right; a long status gives way to half the row.
    const QRect first(content.left(), content.top(), content.width(), m_titleHeight);
    // The badge is painted before the title because its left edge limits the title's width. With
    // the content starting at 10 and the badge at 200, the title gets 200 - 8 - 10 = 182.
    const AIProjectStatus status = idea->status();
    const QRect badge = paintBadge(painter, first, End::trailing, rawValue(status), IdeasView::statusColor(status),
                                   colors, content.width() / 2);
    drawLine(painter, option, QRect(first.left(), first.top(), badge.left() - gap - first.left(), first.height()),
             idea->title(), m_titleFont, colors.primary);
    // QRect::bottom() is top + height - 1, hence the added 1. A title at top 10 with height 20 has
    // its bottom at 29, so the next line starts at 29 + 1 + 6 = 36.
    int y = first.bottom() + 1 + lineSpacing;

    if (!idea->productContext().isEmpty()) {
        drawLine(painter, option, QRect(content.left(), y, content.width(), m_productHeight), idea->productContext(),
                 m_productFont, colors.secondary);
        // y moves down only when a product was drawn, so without one the tags take its place right
        // under the title.
        y += m_productHeight + lineSpacing;
    }
    const QString tags = IdeaListing::tagLine(*idea);
    if (!tags.isEmpty())
        drawLine(painter, option, QRect(content.left(), y, content.width(), m_tagsHeight), tags, m_tagsFont,
                 colors.secondary);
}

// ---------------------------------------------------------------------------
// IdeasView

IdeasView::IdeasView(StudioEnvironment& environment, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
{
    ListDetailScaffold::Setup setup;
    setup.title = tr("Ideas");
    setup.subtitle = tr("Capture project ideas, saved AI prompts, concepts, proof wording, and production notes.");
    setup.searchPrompt = tr("Search ideas");
    setup.sortOptions = {rawValue(IdeaListOrder::newest)};
    setup.noRecords = {tr("No ideas yet"),
                       tr("Use AI Project Builder or add a quick idea to start a saved inspiration list."),
                       QStringLiteral("lightbulb")};
    setup.noMatches = {tr("No matching ideas"), tr("Try searching by title, product, notes, or tag."),
                       QStringLiteral("magnifyingglass")};
    setup.noSelection = {tr("Select an idea"), tr("Choose an idea to review prompt notes, proof wording, and concepts."),
                         QStringLiteral("lightbulb")};
    // Narrower than a wide desktop would allow, so that list and editor fit side by
    // side in the smallest window; the editor's form stacks its labels when narrow.
    setup.listWidths = {260, 380, 460};
    setup.detailMinimumWidth = 360;
    setup.objectNamePrefix = QStringLiteral("idea");
    m_scaffold = new ListDetailScaffold(setup);
    // The list keeps the query's order: there is nothing to choose.
    m_scaffold->sortLabel()->hide();
    m_scaffold->sortPicker()->hide();

    // Header: the quick-idea field and Add Idea. Return in the field adds nothing:
    // only the button does.
    m_quickField = new QLineEdit;
    m_quickField->setObjectName(QStringLiteral("quickIdeaField"));
    m_quickField->setPlaceholderText(tr("Quick idea title"));
    m_quickField->setAccessibleName(tr("Quick idea title"));
    m_quickField->setFixedWidth(220);
    m_scaffold->addControl(m_quickField);
    m_addButton = symbolButton(tr("Add Idea"), QStringLiteral("plus"), QStringLiteral("addIdeaButton"));
    m_addButton->setToolTip(tr("Capture a project idea for later planning."));
    makeProminent(m_addButton, QStringLiteral("plus"));
    // The field starts empty and has emitted no textChanged yet, so the starting state is set by
    // hand.
    m_addButton->setEnabled(false);
    connect(m_addButton, &QPushButton::clicked, this, &IdeasView::createQuickIdea);
    // textChanged rather than textEdited, so that the button also follows setQuickIdeaTitle() and
    // the clear() after an idea was added.
    connect(m_quickField, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_addButton->setEnabled(!IdeaListing::quickIdeaTitle(text).isEmpty());
    });
    m_scaffold->addAction(m_addButton);

    m_model = new IdeaListModel(this);
    // setItemDelegate() does not take ownership, so the list view is made the delegate's parent.
    // The delegate keeps a reference to the model and reads ideas from it by row.
    m_scaffold->listView()->setItemDelegate(new IdeaRowDelegate(*m_model, m_scaffold->listView()));
    m_presenter = std::make_unique<ListDetailPresenter<AIProjectIdea, IdeaListOrder>>(
        *m_scaffold, *m_model,
        ListDetailPresenter<AIProjectIdea, IdeaListOrder>::Hooks{
            .sort = &IdeaListing::sort,
            .matches = &IdeaListing::matches,
            .buildDetail = [this](AIProjectIdea& idea) { return buildDetail(idea); },
            .listed = &IdeaListing::isListed,
            .updateDetail =
                [this](AIProjectIdea&) {
                    // detailView() is null whenever the pane holds no idea editor, and then there
                    // is nothing to bring up to date.
                    if (IdeaDetailView* editor = detailView())
                        editor->refresh();
                },
        },
        IdeaListOrder::newest);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_scaffold);

    // The signal names the kind of record that changed; changes to other kinds do not cause a
    // fetch. Typing in the editor comes back this way too, once the store reports it.
    connect(&m_store, &StoreContext::objectsChanged, this, [this](const QString& entityName) {
        if (entityName == AIProjectIdea::staticEntityInfo().name())
            reload();
    });
    reload();
}

// Members go before QWidget's destructor deletes the children, so the presenter is gone before the
// scaffold and the model it was given.
IdeasView::~IdeasView() = default;

PageHeader* IdeasView::header() const { return m_scaffold->header(); }
QLineEdit* IdeasView::searchField() const { return m_scaffold->searchField(); }
QListView* IdeasView::listView() const { return m_scaffold->listView(); }
EmptyStateView* IdeasView::noIdeasState() const { return m_scaffold->noRecordsState(); }
EmptyStateView* IdeasView::noMatchesState() const { return m_scaffold->noMatchesState(); }
EmptyStateView* IdeasView::noSelectionState() const { return m_scaffold->noSelectionState(); }
QSplitter* IdeasView::splitter() const { return m_scaffold->splitter(); }

IdeaDetailView* IdeasView::detailView() const
{
    // qobject_cast gives null both for a missing pane and for a widget of another class, so
    // callers need just one check.
    return qobject_cast<IdeaDetailView*>(m_scaffold->detailPane());
}

QString IdeasView::quickIdeaTitle() const
{
    return m_quickField->text();
}

void IdeasView::setQuickIdeaTitle(const QString& text)
{
    m_quickField->setText(text);
}

QColor IdeasView::statusColor(AIProjectStatus status)
{
    // There is no default label, so a compiler can warn when a status is added without a colour.
    // Archived leaves the switch and takes the neutral text colour below.
    switch (status) {
    case AIProjectStatus::idea:
        return studioColor(StudioColor::blue);
    case AIProjectStatus::needsDetails:
        return studioColor(StudioColor::orange);
    case AIProjectStatus::promptReady:
        return studioColor(StudioColor::green);
    case AIProjectStatus::conceptGenerated:
        return studioColor(StudioColor::purple);
    case AIProjectStatus::planned:
        return studioColor(StudioColor::teal);
    case AIProjectStatus::archived:
        break;
    }
    return secondaryTextColor(QApplication::palette());
}

void IdeasView::createQuickIdea()
{
    // The clock is called here and its value passed, while newID is passed as the function itself.
    // On null, the return comes before the reload, the selection and the clearing, so all of them
    // stay untouched.
    AIProjectIdea* idea = IdeaListing::createQuickIdea(m_store, quickIdeaTitle(), now(), newID);
    if (!idea)
        return;
    // Listed now rather than at the end of the turn, so it can be selected at once.
    reload();
    m_presenter->select(idea->id());
    // Emptying the field disables Add Idea; the focus it held goes back to the field,
    // ready for the next idea, rather than on to whatever follows the button.
    if (m_addButton->hasFocus())
        m_quickField->setFocus();
    m_quickField->clear();
}

void IdeasView::archive(AIProjectIdea& idea)
{
    // The editor that held the focus (its Archive button) is about to go: the focus
    // moves to the list rather than on to the sidebar.
    QWidget* focus = QApplication::focusWidget();
    // Worked out before anything changes, because the reload can replace the pane. The pane is not
    // used again after that, which matters since this call usually starts from its own Archive
    // button.
    const bool editorHadFocus = focus && m_scaffold->detailPane() && m_scaffold->detailPane()->isAncestorOf(focus);
    IdeaListing::archive(idea, now);
    // The selection is dropped before the reload; otherwise the presenter would still look the
    // idea up among all records and keep its editor open.
    m_presenter->forget(idea);
    reload();
    if (editorHadFocus)
        listView()->setFocus();
}

void IdeasView::reload()
{
    // Archived ideas are passed on as well: allRecords() has to hold them, and the isListed hook
    // keeps them out of the rows.
    m_presenter->setRecords(IdeaListing::byNewest(m_store.fetch<AIProjectIdea>()));
}

QWidget* IdeasView::buildDetail(AIProjectIdea& idea)
{
    auto* editor = new IdeaDetailView(idea);
    editor->setObjectName(QStringLiteral("ideaDetail"));
    // The lambda refers to the record itself, so the record must outlive the editor. The
    // connection ends with the editor or with this view, whichever goes first.
    connect(editor, &IdeaDetailView::archiveRequested, this, [this, &idea] { archive(idea); });
    return editor;
}
