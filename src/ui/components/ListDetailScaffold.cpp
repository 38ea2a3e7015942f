/*
 * Builds the page of a list screen and switches between its states, without knowing the records.
 * Two stacks carry those states: the outer one shows the "no records" state or the records, the
 * inner one, in the split view, the "no selection" state or the scrolled detail pane. Typing in
 * the search field and choosing a sort leave as signals; the answer comes back through
 * `showContentState` and `setDetailPane`. A screen with its own records content replaces the split
 * view, and the state and delete methods then work on that content instead of the list.
 */
#include "ui/components/ListDetailScaffold.h"

#include "ui/StudioStyle.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/PageHeader.h"
#include "ui/components/RowOpening.h"
#include "ui/components/SearchFieldKeys.h"

#include "ui/components/TextLabels.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The search field's widths: room for the prompt, and no wider than a phrase needs.
constexpr int searchMinimumWidth = 160;
constexpr int searchMaximumWidth = 360;

// The view is made without a parent; the layout or stack it is added to becomes responsible for
// it.
EmptyStateView* emptyState(const ListDetailScaffold::EmptyState& state, const QString& objectName)
{
    auto* view = new EmptyStateView(state.title, state.message, state.systemImage);
    view->setObjectName(objectName);
    return view;
}

} // namespace

ListDetailScaffold::ListDetailScaffold(const Setup& setup, QWidget* parent)
    : QWidget(parent)
{
    const QString& prefix = setup.objectNamePrefix;

    // Header: titles at the left, the screen's actions at the right.
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("headerActions"));
    m_actions = new QHBoxLayout(actions);
    m_actions->setContentsMargins(0, 0, 0, 0);
    m_actions->setSpacing(8);
    m_header = new PageHeader(setup.title, setup.subtitle, actions);

    // Under it, what narrows and orders the list: the search at the left, the sort at the right.
    m_searchField = makeSearchField(setup.searchPrompt, prefix + QStringLiteral("SearchField"), palette());
    m_searchField->setMinimumWidth(searchMinimumWidth);
    m_searchField->setMaximumWidth(searchMaximumWidth);
    m_searchField->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // `textChanged`, unlike `textEdited`, is also sent when code sets or clears the text, so those
    // changes reach the listeners too.
    connect(m_searchField, &QLineEdit::textChanged, this, &ListDetailScaffold::searchTextEdited);

    m_sortLabel = new QLabel(tr("Sort"));
    m_sortLabel->setFont(studioFont(TextStyle::body));
    m_sortPicker = new QComboBox;
    m_sortPicker->setObjectName(prefix + QStringLiteral("SortPicker"));
    m_sortPicker->addItems(setup.sortOptions);
    m_sortPicker->setFixedWidth(setup.sortPickerWidth);
    m_sortPicker->setAccessibleName(tr("Sort"));
    m_sortLabel->setBuddy(m_sortPicker);
    // Connected after the options were added, because the first item added becomes the current one
    // and would send the signal during construction. An index of -1 means that no item is current
    // and is not passed on.
    connect(m_sortPicker, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit sortIndexChosen(index);
    });

    m_toolbar = new QWidget;
    m_toolbar->setObjectName(QStringLiteral("listToolbar"));
    auto* toolbar = new QHBoxLayout(m_toolbar);
    toolbar->setContentsMargins(0, 0, 0, 0);
    toolbar->setSpacing(8);
    // The field has the only stretch factor, so it grows first; once it reaches its maximum width,
    // the empty stretch after it takes the remaining room and keeps the sort at the right edge.
    toolbar->addWidget(m_searchField, 1);
    toolbar->addStretch(0);
    toolbar->addSpacing(16);
    toolbar->addWidget(m_sortLabel);
    toolbar->addWidget(m_sortPicker);

    m_statusLabel = new WrappedTextLabel;
    m_statusLabel->setObjectName(prefix + QStringLiteral("StatusMessage"));
    // Plain text, so that a message holding angle brackets is shown as written and not read as
    // markup.
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setFont(studioFont(TextStyle::callout));
    QPalette failure = m_statusLabel->palette();
    failure.setColor(QPalette::WindowText, studioColor(StudioColor::red));
    m_statusLabel->setPalette(failure);
    m_statusLabel->hide();

    // The list column, with the "no matches" state laid over the list.
    m_listView = new QListView;
    m_listView->setObjectName(prefix + QStringLiteral("List"));
    m_listView->setSelectionMode(QAbstractItemView::SingleSelection);
    m_listView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_listView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows of differing heights are measured one by one: a long list is laid out in
    // batches between events, so the first rows show at once and typing stays quick.
    m_listView->setLayoutMode(QListView::Batched);
    m_listView->setBatchSize(200);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setMouseTracking(true);
    m_listView->setAccessibleName(setup.title);
    m_noMatches = emptyState(setup.noMatches, prefix + QStringLiteral("NoMatchesState"));
    m_noMatches->hide();

    auto* listColumn = new QWidget;
    listColumn->setObjectName(prefix + QStringLiteral("ListColumn"));
    listColumn->setMinimumWidth(setup.listWidths.minimum);
    listColumn->setMaximumWidth(setup.listWidths.maximum);
    m_listLayout = new QGridLayout(listColumn);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    // List and "no matches" state share the cell in row 1, which lays one over the other; row 0 is
    // left for `setListHeader`.
    m_listLayout->addWidget(m_listView, 1, 0);
    m_listLayout->addWidget(m_noMatches, 1, 0);

    // The detail column: the pane scrolls; sideways too, should a pane ever need more
    // width than the column has, so that nothing in it is cut off.
    m_noSelection = emptyState(setup.noSelection, prefix + QStringLiteral("NoSelectionState"));
    m_detailScroll = new QScrollArea;
    m_detailScroll->setObjectName(prefix + QStringLiteral("DetailScrollArea"));
    m_detailScroll->setFrameShape(QFrame::NoFrame);
    // The pane follows the width and height of the area and is scrolled only when it needs more
    // than that.
    m_detailScroll->setWidgetResizable(true);
    m_detailScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_detailScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_detailStack = new QStackedWidget;
    m_detailStack->setMinimumWidth(setup.detailMinimumWidth);
    // The first page added is the current one, so the detail column starts with the "no selection"
    // state.
    m_detailStack->addWidget(m_noSelection);
    m_detailStack->addWidget(m_detailScroll);

    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setObjectName(prefix + QStringLiteral("SplitView"));
    // Dragging the handle can't shrink a column to nothing; it stops at the column's minimum
    // width.
    m_splitter->setChildrenCollapsible(false);
    m_splitter->addWidget(listColumn);
    m_splitter->addWidget(m_detailStack);
    // When the window widens, the detail column takes the extra room and the list keeps its width.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({setup.listWidths.ideal, setup.detailMinimumWidth});

    m_noRecords = emptyState(setup.noRecords, prefix + QStringLiteral("NoRecordsState"));
    m_content = new QStackedWidget;
    m_content->addWidget(m_noRecords);
    m_content->addWidget(m_splitter);

    auto* top = new QVBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    top->addWidget(m_header);
    top->addWidget(m_toolbar);

    m_column = pageColumn(this);
    m_column->addLayout(top);
    m_column->addWidget(m_statusLabel);
    m_column->addWidget(m_content, 1);

    installSearchFieldKeys(m_searchField, this);
}

void ListDetailScaffold::addAction(QPushButton* button)
{
    // Inside a dialog an auto-default button could be pressed by Enter typed in a field, such as
    // the search field.
    button->setAutoDefault(false);
    m_actions->addWidget(button);
}

void ListDetailScaffold::addControl(QWidget* control)
{
    m_actions->addWidget(control);
}

void ListDetailScaffold::setListHeader(QWidget* header)
{
    m_listLayout->setVerticalSpacing(10);
    m_listLayout->addWidget(header, 0, 0);
}

void ListDetailScaffold::addAboveContent(QWidget* widget)
{
    // Each widget goes directly before the content, so several stand in the order they were added,
    // below the status message.
    m_column->insertWidget(m_column->indexOf(m_content), widget);
}

void ListDetailScaffold::addBelowContent(QWidget* widget)
{
    m_column->addWidget(widget);
}

void ListDetailScaffold::setDeleteAction(std::function<void()> action, QWidget* area)
{
    // The area is chosen at the time of the call; records content set later doesn't move the
    // shortcut.
    if (!area)
        area = m_recordsContent ? m_recordsContent : static_cast<QWidget*>(m_listView);
    auto* shortcut = new QShortcut(QKeySequence::Delete, area);
    shortcut->setObjectName(QStringLiteral("deleteKey"));
    // The shortcut works only while the focus is in the area or one of its children, so Delete
    // pressed in the search field doesn't run the action. Call this once per area: two shortcuts
    // for the same key there would be ambiguous, and neither would send `activated`.
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, &QShortcut::activated, this, std::move(action));
}

void ListDetailScaffold::setOpenAction(std::function<void(const QModelIndex& row)> action, QAbstractItemView* view)
{
    openRowsWith(view ? view : m_listView, std::move(action));
}

void ListDetailScaffold::focusDetailPane()
{
    // While the pane is not on screen, as under the "no records" state, the focus stays where it
    // is.
    if (!m_detailPane || !m_detailPane->isVisible())
        return;
    // The focus chain is a ring through the whole window, so widgets outside the pane are skipped
    // and the walk ends when it comes back to the pane. If nothing in the pane qualifies, the
    // focus doesn't move.
    for (QWidget* widget = m_detailPane->nextInFocusChain(); widget && widget != m_detailPane;
         widget = widget->nextInFocusChain()) {
        // `TabFocus` is one bit of the policy, also set in `StrongFocus` and `WheelFocus`, so it
        // is tested with `&` and not for equality.
        if (m_detailPane->isAncestorOf(widget) && (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible()
            && widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            m_detailScroll->ensureWidgetVisible(widget);
            return;
        }
    }
}

void ListDetailScaffold::setRecordsContent(QWidget* content)
{
    m_recordsContent = content;
    m_content->addWidget(content);
    // The unused split view leaves the stack, so that its widths do not widen the page.
    m_content->removeWidget(m_splitter);
    // Leaving the stack neither deletes the split view nor changes its parent, so the list and the
    // detail area stay valid for callers that hold them.
    m_splitter->hide();
    m_noMatches->hide();
}

void ListDetailScaffold::showContentState(bool hasRecords, bool hasMatches)
{
    QWidget* records = m_recordsContent ? m_recordsContent : static_cast<QWidget*>(m_splitter);
    m_content->setCurrentWidget(hasRecords ? records : m_noRecords);
    if (m_recordsContent)
        return;
    // With no records at all the "no records" page already covers the list, so this state is for
    // records without a match: true and false show it, false and false don't.
    const bool noMatches = hasRecords && !hasMatches;
    // `isHidden` equal to the wanted visibility means that the state has to change. `isVisible`
    // wouldn't do, since it is also false while a parent is hidden.
    if (m_noMatches->isHidden() == noMatches) {
        m_noMatches->setVisible(noMatches);
        if (noMatches)
            m_noMatches->raise();
    }
}

void ListDetailScaffold::setDetailPane(QWidget* pane, bool keepScrollPosition)
{
    QScrollBar* bar = m_detailScroll->verticalScrollBar();
    // Read before the old pane is taken out, because the scroll range changes with the pane.
    const int scrollPosition = bar->value();
    // `setWidget` would delete the old pane at once; taking it out first allows the deletion to
    // wait. The pane passed in must therefore be a new one: passing the current pane again would
    // put it back while already marked for deletion.
    if (QWidget* old = m_detailScroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_detailPane = pane;
    if (!pane) {
        m_detailStack->setCurrentWidget(m_noSelection);
        return;
    }
    m_detailScroll->setWidget(pane);
    m_detailStack->setCurrentWidget(m_detailScroll);
    // The bar limits the value to its range, so a position beyond the end of a shorter pane
    // becomes the last one possible.
    if (keepScrollPosition)
        bar->setValue(scrollPosition);
}

void ListDetailScaffold::setStatusMessage(const QString& message)
{
    m_statusLabel->setText(message);
    m_statusLabel->setVisible(!message.isEmpty());
}

QLabel* ListDetailScaffold::reportLine(const QString& objectName)
{
    // Made once: a later call only gives the same line another object name. As it joins the column
    // on first use, widgets added below the content after that stand beneath it.
    if (!m_reportLine) {
        m_reportLine = new WrappedTextLabel;
        m_reportLine->setTextFormat(Qt::PlainText);
        m_reportLine->setFont(studioFont(TextStyle::callout));
        makeSecondary(m_reportLine);
        m_reportLine->hide();
        addBelowContent(m_reportLine);
    }
    m_reportLine->setObjectName(objectName);
    return m_reportLine;
}

void ListDetailScaffold::setReportLine(const QString& text)
{
    // A text set before `reportLine` was called creates the line without an object name; a later
    // `reportLine` call names it and keeps the text.
    QLabel* line = m_reportLine ? m_reportLine : reportLine(QString());
    line->setText(text);
    line->setVisible(!text.isEmpty());
}

// The leading `::` picks the free function; without it the name would mean this method, which
// takes no argument.
void ListDetailScaffold::focusSearchField()
{
    ::focusSearchField(m_searchField);
}
