#pragma once

// What the two catalogue lists share: a row of two lines (a name over a caption) with
// an optional amount and a few push buttons at its trailing end, all painted, so a
// catalogue of thousands of products costs nothing until its rows are drawn. A press
// on a painted button reports the row and the button; Return on the current row
// means its first button (Edit), and the context menu key or a right click offers
// every button of the row as a menu.

#include "ui/components/Materials.h"
#include "ui/components/RecordRowDelegate.h"

#include <QColor>
#include <QList>
#include <QListView>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;

class CatalogRowDelegate : public RecordRowDelegate {
    Q_OBJECT
public:
    struct Row {
        QString title;
        QString caption;
        QColor captionColor; // invalid: the secondary colour
        QString amount;      // empty: none
        QStringList buttons;
        int destructiveButton = -1; // the button drawn in red
        // The widest texts the buttons can have, so every row of a list is laid out
        // alike (empty: the buttons' own texts).
        QStringList widestButtons;
    };
    using RowReader = std::function<Row(int row, const QPalette& palette)>;

    CatalogRowDelegate(QListView& view, RowReader reader, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the buttons of a row in `rect` are painted.
    QList<QRect> buttonRects(const QRect& rect, const Row& row) const;

    static constexpr int lineSpacing = 3;
    static constexpr int buttonSpacing = 6;
    // Narrower than this beside the buttons, the texts get a line of their own and
    // the buttons move below them.
    static constexpr int minimumTextWidth = 160;

signals:
    void buttonClicked(int row, int button);

private:
    QSize buttonSize(const QString& text) const;
    int buttonsWidth(const QStringList& buttons) const;
    // Whether rows of this width put their buttons on a line below the texts.
    bool stacked(int width, const Row& row) const;

    QListView& m_view;
    RowReader m_reader;
    QFont m_titleFont;
    QFont m_captionFont;
    QFont m_amountFont;
};

// The frame both catalogue lists share: the title over a list view of painted rows,
// as tall as its rows up to a limit (then it scrolls), on the thin material. A press on
// a row's button reaches pressButton() once the view has finished with the click (the
// row may go).
class CatalogListPanel : public ThinMaterialPanel {
    Q_OBJECT
public:
    QLabel* titleLabel() const { return m_title; }
    QListView* listView() const { return m_view; }
    CatalogRowDelegate* delegate() const { return m_delegate; }

protected:
    // `model` becomes the view's (and the panel's) child.
    CatalogListPanel(const QString& title, const QString& objectName, QAbstractItemModel* model,
                     CatalogRowDelegate::RowReader reader, QWidget* parent = nullptr);

    virtual void pressButton(int row, int button) = 0;
    // The view's height follows the number of rows.
    void fitRows(int rows);

private:
    QLabel* m_title = nullptr;
    QListView* m_view = nullptr;
    CatalogRowDelegate* m_delegate = nullptr;
};
