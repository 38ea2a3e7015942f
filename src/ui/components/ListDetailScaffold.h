#pragma once

// The frame every list screen is built in: the page header with the screen's actions,
// a row with the search field and the sort picker, then either the "no records yet"
// state or a split view of the list (with its "no matches" state laid over it) and
// the detail pane, which scrolls and shows a "select a record" state when there is
// nothing to show. Find (Ctrl+F) puts the cursor in the search field and Escape
// clears it; the Delete key runs the screen's delete action, where it has one; a
// double-click on a row or Enter on the current one runs its open action.
//
// The scaffold shows what it is told; ListDetailPresenter (the record-typed half)
// decides what that is from the screen's records, search, sort and selection.

#include <QModelIndex>
#include <QWidget>

#include <functional>

class EmptyStateView;
class QAbstractItemView;
class PageHeader;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;

class ListDetailScaffold : public QWidget {
    Q_OBJECT
public:
    struct EmptyState {
        QString title;
        QString message;
        QString systemImage;
    };
    // A column's widths: the split view starts the list at `ideal`.
    struct ColumnWidths {
        int minimum;
        int ideal;
        int maximum;
    };
    struct Setup {
        QString title;
        QString subtitle;
        QString searchPrompt;
        QStringList sortOptions; // the picker's texts, in order
        int sortPickerWidth = 180;
        EmptyState noRecords;  // in place of the split view while there is no record at all
        EmptyState noMatches;  // over the list while the search matches none
        EmptyState noSelection; // in the detail pane while no record is resolved
        ColumnWidths listWidths{300, 360, 420};
        int detailMinimumWidth = 480;
        QString objectNamePrefix; // "customer": customerSearchField, customerList, ...
    };

    explicit ListDetailScaffold(const Setup& setup, QWidget* parent = nullptr);

    // Adds one of the screen's actions at the header's right, after those added before.
    void addAction(QPushButton* button);
    // Adds another kind of control (a checkbox, say) to the same row.
    void addControl(QWidget* control);

    // The screen's delete action, run by the Delete key while the keyboard focus is in
    // `area`: by default the list, or the records content in its place (set that
    // first). A field there that takes the key for its text keeps it. The action asks
    // as the screen's Delete button does, and does nothing while no record is selected.
    void setDeleteAction(std::function<void()> action, QWidget* area = nullptr);

    // The screen's open action (what its Edit or Open button does), run for the row of
    // `view` (by default the list) that the owner double-clicks, or the current row when
    // the owner presses Enter in the view.
    void setOpenAction(std::function<void(const QModelIndex& row)> action, QAbstractItemView* view = nullptr);

    // Puts the keyboard focus on the first control of the detail pane that Tab reaches,
    // scrolled into view: the open action of a screen whose detail pane is its editor.
    void focusDetailPane();

    // Which content the screen has: records or none, matches for the search or none.
    void showContentState(bool hasRecords, bool hasMatches);

    // For a screen whose records need no detail pane (a table of many columns, a
    // board): `content` (which the scaffold then owns) shows in place of the split view
    // while there are records, and says itself when the search matches none.
    void setRecordsContent(QWidget* content);
    QWidget* recordsContent() const { return m_recordsContent; }

    // Puts `pane` (which the scaffold then owns) in the scrolling detail area, or the
    // "select" state when it is none. The previous pane goes once control returns to
    // the event loop, since it may hold the button whose click led here. With
    // `keepScrollPosition` the area stays where the owner scrolled it.
    void setDetailPane(QWidget* pane, bool keepScrollPosition = false);
    QWidget* detailPane() const { return m_detailPane; }

    // Puts a widget (a title with a count, say) over the list, inside the list column;
    // the scaffold owns it.
    void setListHeader(QWidget* header);

    // Puts a widget of the screen's own (figures over all records, say) between the
    // search row and the list, or below the list; the scaffold owns it.
    void addAboveContent(QWidget* widget);
    void addBelowContent(QWidget* widget);

    // A line under the header for a failure the owner must know about; hidden while empty.
    void setStatusMessage(const QString& message);

    // The screen's report line below everything (what the last action did), in callout
    // size and the secondary style, hidden while empty; added on the first call.
    QLabel* reportLine(const QString& objectName);
    void setReportLine(const QString& text);

    // Gives the search field the keyboard focus with its text selected (what Find does).
    void focusSearchField();

    PageHeader* header() const { return m_header; }
    QWidget* toolbar() const { return m_toolbar; }
    QLineEdit* searchField() const { return m_searchField; }
    QLabel* sortLabel() const { return m_sortLabel; }
    QComboBox* sortPicker() const { return m_sortPicker; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QListView* listView() const { return m_listView; }
    QSplitter* splitter() const { return m_splitter; }
    QScrollArea* detailScrollArea() const { return m_detailScroll; }
    EmptyStateView* noRecordsState() const { return m_noRecords; }
    EmptyStateView* noMatchesState() const { return m_noMatches; }
    EmptyStateView* noSelectionState() const { return m_noSelection; }

signals:
    void searchTextEdited(const QString& text);
    void sortIndexChosen(int index);

private:
    PageHeader* m_header = nullptr;
    QHBoxLayout* m_actions = nullptr;
    QWidget* m_toolbar = nullptr;
    QLineEdit* m_searchField = nullptr;
    QLabel* m_sortLabel = nullptr;
    QComboBox* m_sortPicker = nullptr;
    QLabel* m_statusLabel = nullptr;
    QLabel* m_reportLine = nullptr;
    QVBoxLayout* m_column = nullptr;
    QStackedWidget* m_content = nullptr;
    EmptyStateView* m_noRecords = nullptr;
    QSplitter* m_splitter = nullptr;
    QWidget* m_recordsContent = nullptr;
    QListView* m_listView = nullptr;
    QGridLayout* m_listLayout = nullptr;
    EmptyStateView* m_noMatches = nullptr;
    QStackedWidget* m_detailStack = nullptr;
    EmptyStateView* m_noSelection = nullptr;
    QScrollArea* m_detailScroll = nullptr;
    QWidget* m_detailPane = nullptr;
};
