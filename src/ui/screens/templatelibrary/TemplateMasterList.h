#pragma once

// The middle column of the template library: "Templates" with the number shown, then
// the listed masters as a grid of cards or as a list of rows, or the state that says
// why there are none. One list view over one model does both: a card delegate paints
// the grid and a row delegate the list, so only the masters on screen are painted and
// nothing is built per master. The card's star and "Open Template" are painted by its
// delegate, which also tells where a click lands.

#include "models/templatelibrary/CraftTemplate.h"
#include "models/templatelibrary/TemplateLibraryRecords.h"
#include "services/templatelibrary/TemplateLibraryListing.h"
#include "ui/StudioStyle.h"
#include "ui/components/RecordListModel.h"
#include "ui/components/RecordRowDelegate.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QListView>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class EmptyStateView;
class QLabel;
class QStackedWidget;

// The listed masters, one row each; delegates read the master and its detailed template.
class TemplateMasterListModel : public RecordListModel<TemplateMasterRecord> {
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    using DetailOf = std::function<CraftTemplate*(const TemplateMasterRecord&)>;

    explicit TemplateMasterListModel(DetailOf detailOf, QObject* parent = nullptr);

    CraftTemplate* detailAt(int row) const;
    // The master whose card is drawn selected; none draws no card selected.
    const std::optional<QUuid>& highlightedID() const { return m_highlighted; }
    void setHighlightedID(const std::optional<QUuid>& id);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    DetailOf m_detailOf;
    std::optional<QUuid> m_highlighted;
};

// What a card and a row show of a master, with or without its detailed template.
struct TemplateMasterFacts {
    QString skillBadge;     // "Master" without detail
    QString potentialBadge; // "Concept" without detail
    QString time;           // "Needs detail" without detail
    QString material;       // "-" without detail
    QString price;          // "-" without detail
    QString categoryLine;   // category, subcategory and method, bullet-separated (rows)

    static TemplateMasterFacts of(const TemplateMasterRecord& master, const CraftTemplate* detail);
};

// One master in the grid: the coloured tile with number and symbol, the title with
// the star, the category, two badges, time, material and price, and "Open Template".
// The card has no click of its own: only the star and the button act.
class TemplateCardDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    explicit TemplateCardDelegate(TemplateMasterListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The tile's colour and symbol for a category.
    static StudioColor previewColor(CraftTemplateCategory category);
    static QString previewIcon(CraftTemplateCategory category);

    // Where the card, its star and its button lie in a cell of the grid.
    static QRect cardRect(const QRect& cell);
    QRect starRect(const QRect& cell) const;
    QRect openButtonRect(const QRect& cell) const;

    static constexpr int minimumCardWidth = 210;
    static constexpr int gridSpacing = 12;
    static constexpr int cellMargin = gridSpacing / 2;
    static constexpr int inset = 14;
    static constexpr int itemSpacing = 10;
    static constexpr int tileHeight = 96;

signals:
    void openRequested(const QModelIndex& index);
    void favoriteRequested(const QModelIndex& index);

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    int titleTop() const;
    // The height of every card in cells `cellWidth` wide, its outer spacing included.
    int cellHeight(int cellWidth) const;
    // Whether cards in cells `cellWidth` wide put the potential badge under the skill
    // badge: every card does so once the widest pair no longer fits side by side.
    bool badgesStacked(int cellWidth) const;

    static constexpr int badgeSpacing = 8;

    TemplateMasterListModel& m_model;
    QFont m_numberFont;
    QFont m_titleFont;
    QFont m_bodyFont;
    QFont m_rowFont;
    int m_numberHeight;
    int m_symbolSize;
    int m_titleLineHeight;
    int m_bodyHeight;
    int m_badgeHeight;
    int m_rowHeight;
    QSize m_buttonSize;
    int m_cardHeight; // with the badges side by side
    int m_widestBadges; // the widest skill and potential badges side by side
    QPersistentModelIndex m_pressed;
    int m_pressedPart = 0; // 1: star, 2: button
};

// One master in the list: number, title over its category line, material cost,
// price and the potential badge. No buttons. A title or category line too long for
// the room the figures leave wraps, and the row grows.
class TemplateListRowDelegate : public RecordRowDelegate {
public:
    explicit TemplateListRowDelegate(TemplateMasterListModel& model, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int numberWidth = 44;
    static constexpr int spacing = 12;

private:
    // Paints the row in `rect` (or with no painter only measures it); returns its height.
    int lay(QPainter* painter, const QStyleOptionViewItem& option, const QRect& rect, const QModelIndex& index,
            const RowColors& colors) const;

    TemplateMasterListModel& m_model;
    QFont m_numberFont;
    QFont m_titleFont;
    QFont m_lineFont;
    QFont m_amountFont;
    int m_height;
};

// The list view of both modes: in the grid as many cards side by side as fit at 210
// points or more; Return or Space on the focused card opens it.
class TemplateMasterListView : public QListView {
    Q_OBJECT
public:
    explicit TemplateMasterListView(QWidget* parent = nullptr);

    void setGridMode(bool grid);
    bool isGridMode() const { return m_grid; }
    int columnCount() const { return m_columns; }
    // The width of a card's cell in the grid, its spacing included.
    int cellWidth() const { return m_cellWidth; }

signals:
    void openCurrentRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void fitGrid();

    bool m_grid = false;
    int m_columns = 1;
    int m_cellWidth = 0;
};

class TemplateMasterList : public QWidget {
    Q_OBJECT
public:
    explicit TemplateMasterList(TemplateMasterListModel::DetailOf detailOf, QWidget* parent = nullptr);
    ~TemplateMasterList() override;

    // Shows the masters; `storeHasMasters` chooses the empty state's text.
    void showMasters(const QList<TemplateMasterRecord*>& masters, bool storeHasMasters, bool fieldsChanged);
    void setDisplayMode(TemplateLibraryDisplayMode mode);
    TemplateLibraryDisplayMode displayMode() const { return m_mode; }
    // The card drawn selected (grid) is that of `shownID`; the row selected (list) is
    // that of `selectedID`, when listed.
    void showSelection(const std::optional<QUuid>& selectedID, const std::optional<QUuid>& shownID);

    TemplateMasterListModel* model() const { return m_model; }
    TemplateMasterListView* listView() const { return m_view; }
    TemplateCardDelegate* cardDelegate() const { return m_cards; }
    TemplateListRowDelegate* rowDelegate() const { return m_rows; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* countLabel() const { return m_count; }
    // "No template library installed" while the store holds no master.
    EmptyStateView* noLibraryState() const { return m_noLibrary; }
    // "No matching templates" while the filters hide every master.
    EmptyStateView* noMatchesState() const { return m_noMatches; }
    // The one of the three showing now.
    QWidget* currentContent() const;

signals:
    void openRequested(TemplateMasterRecord* master);
    void favoriteRequested(TemplateMasterRecord* master);
    // The owner selected a row of the list, or cleared the selection.
    void rowChosen(const std::optional<QUuid>& id);

private:
    TemplateMasterListModel* m_model;
    TemplateMasterListView* m_view;
    TemplateCardDelegate* m_cards;
    TemplateListRowDelegate* m_rows;
    std::unique_ptr<ListSelectionSync<TemplateMasterRecord>> m_selection;
    QLabel* m_title;
    QLabel* m_count;
    QStackedWidget* m_stack;
    EmptyStateView* m_noLibrary;
    EmptyStateView* m_noMatches;
    TemplateLibraryDisplayMode m_mode = TemplateLibraryDisplayMode::grid;
    std::optional<QUuid> m_selectedID;
};
