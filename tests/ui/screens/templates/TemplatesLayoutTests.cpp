// The templates screen in a window at its minimum size: the header's controls side by
// side and whole, then the list with the layers pane, then the status line.

#include "TemplatesTestSupport.h"

#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/PageHeader.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>

namespace {

// Brings widgets from different parents into one coordinate system, so that their rectangles can
// be compared. The screen must be an ancestor of the widget, as mapTo() requires.
QRect inScreen(const QWidget* widget, const QWidget* screen)
{
    return QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size());
}

} // namespace

TEST_F(TemplatesScreenTest, AtTheWindowsMinimumSizeThePartsStackWithoutOverlapOrCuts)
{
    // Long names, four tags and a long layer name press on the widths, so a column or pane that
    // grows with its content would show up at the minimum size.
    for (int i = 0; i < 8; ++i) {
        addTemplate(QStringLiteral("Hand-Lettered Wedding Welcome Sign With Floral Corners %1").arg(i),
                    {"wedding", "gold foil", "easel", "floral"}, TemplateCategory::dealershipEmployeeAwards,
                    {element(DesignElementKind::uploadedArtwork, "A Very Long Artwork Placeholder Layer Name")});
    }
    MainWindow window(*environment);
    window.show();
    window.rootView()->selectSection(AppSection::templates);
    auto* view = qobject_cast<TemplatesView*>(window.rootView()->currentScreen());
    ASSERT_NE(view, nullptr);
    // The selection comes first: toggleArchive() does nothing without one, and the layers pane
    // exists only for a selected template.
    view->selectTemplate(view->templates().first()->id());
    view->toggleArchive(); // a status line to show
    // A window with no minimum set explicitly reports an empty size; the layout's own minimum is
    // used then.
    const QSize minimum = window.minimumSize().isEmpty() ? window.minimumSizeHint() : window.minimumSize();
    window.resize(minimum);
    // Resizing makes nested layouts post further layout requests, so several rounds let the
    // geometry come to rest before it is measured.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(view->statusLabel()->isVisible());
    ASSERT_NE(view->layersView(), nullptr);

    QList<QWidget*> header;
    for (QLabel* label : view->header()->findChildren<QLabel*>())
        header.append(label);
    header.append(view->archivedCheckBox());
    // A control narrower than its size hint would have its text cut, even if it overlapped
    // nothing.
    EXPECT_GE(view->archivedCheckBox()->width(), view->archivedCheckBox()->sizeHint().width());
    for (QPushButton* button :
         {view->editButton(), view->favoriteButton(), view->actionsButton(), view->newTemplateButton()}) {
        header.append(button);
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QRect a = inScreen(header.at(i), view);
        EXPECT_TRUE(view->rect().contains(a)) << i;
        // Starting at i + 1 compares each pair once and never a control with itself.
        for (qsizetype j = i + 1; j < header.size(); ++j)
            EXPECT_FALSE(a.intersects(inScreen(header.at(j), view))) << i << " over " << j;
    }

    const QList<QWidget*> stack{view->header(), view->scaffold()->splitter(), view->statusLabel()};
    for (qsizetype i = 0; i < stack.size(); ++i) {
        const QRect part = inScreen(stack.at(i), view);
        EXPECT_TRUE(view->rect().contains(part)) << i;
        if (i > 0) {
            // QRect::bottom() is the last row inside the rectangle: a part with top 60 and height
            // 40 has bottom 99, so the next may start at 100 but not at 99.
            EXPECT_GT(part.top(), inScreen(stack.at(i - 1), view).bottom()) << i;
        }
    }
    // Room for at least two rows must remain: with rows 40 pixels high, the viewport needs 80.
    EXPECT_GE(view->listView()->viewport()->height(), 2 * view->listView()->sizeHintForRow(0));
    // The layers pane fits its column: no sideways scrolling.
    EXPECT_LE(view->layersView()->minimumSizeHint().width(),
              view->scaffold()->detailScrollArea()->viewport()->width());
}
