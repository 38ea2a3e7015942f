// The inventory screen in a window at its minimum size: header, figures, list, watch
// list and status line stacked without overlap, every button and figure whole.

#include "InventoryTestSupport.h"

#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/ListDetailScaffold.h"
#include "ui/components/MetricCard.h"
#include "ui/components/PageHeader.h"
#include "ui/screens/inventory/InventoryAdjustmentView.h"

#include <QApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSplitter>

namespace {

QRect inScreen(const QWidget* widget, const QWidget* screen)
{
    return QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size());
}

} // namespace

TEST_F(InventoryScreenTest, AtTheWindowsMinimumSizeThePartsStackWithoutOverlapOrCuts)
{
    for (int i = 0; i < 8; ++i) {
        InventoryMaterial* m = addMaterial(QStringLiteral("Hand-Finished Walnut Coaster Blanks, Large %1").arg(i),
                                           "12345.25", "4000", "9000", "Northern Hardwood Supply Cooperative");
        m->setAverageUnitCost(d("1234.56"));
    }
    MainWindow window(*environment);
    window.show();
    window.rootView()->selectSection(AppSection::inventory);
    auto* view = qobject_cast<InventoryView*>(window.rootView()->currentScreen());
    ASSERT_NE(view, nullptr);
    view->selectMaterial(view->materials().first()->id());
    view->requestAdjustment(InventoryAdjustmentMode::releaseReservation);
    view->adjustmentSheet()->apply(); // a status line to show
    const QSize minimum = window.minimumSize().isEmpty() ? window.minimumSizeHint() : window.minimumSize();
    window.resize(minimum);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_TRUE(view->statusLabel()->isVisible());
    ASSERT_TRUE(view->watchList()->isVisible());

    // The header's parts side by side, inside the screen.
    QList<QWidget*> header;
    for (QLabel* label : view->header()->findChildren<QLabel*>())
        header.append(label);
    for (QPushButton* button : {view->editButton(), view->adjustButton(), view->deleteButton(), view->addButton()}) {
        header.append(button);
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    for (qsizetype i = 0; i < header.size(); ++i) {
        const QRect a = inScreen(header.at(i), view);
        EXPECT_TRUE(view->rect().contains(a)) << i;
        for (qsizetype j = i + 1; j < header.size(); ++j)
            EXPECT_FALSE(a.intersects(inScreen(header.at(j), view))) << i << " over " << j;
    }

    // Down the page, which scrolls where the window is too short for all of it: figures,
    // the list and detail, the watch list, the status line.
    QWidget* page = view->scaffold();
    const QList<QWidget*> stack{view->header(), view->metricCards().first()->parentWidget(),
                                view->scaffold()->splitter(), view->watchList(), view->statusLabel()};
    for (qsizetype i = 0; i < stack.size(); ++i) {
        const QRect part = inScreen(stack.at(i), page);
        EXPECT_TRUE(page->rect().contains(part)) << i;
        if (i > 0) {
            EXPECT_GT(part.top(), inScreen(stack.at(i - 1), page).bottom()) << i;
        }
    }
    // The list and the detail, with its scroll bar, whole inside the split view.
    const QSplitter* split = view->scaffold()->splitter();
    for (int i = 0; i < split->count(); ++i)
        EXPECT_TRUE(inScreen(split, view).contains(inScreen(split->widget(i), view))) << "pane " << i;
    // At least one whole row of the list shows.
    EXPECT_GE(view->listView()->viewport()->height(), view->listView()->sizeHintForRow(0));
    // Large figures shrink or end with the ellipsis, never clipped.
    for (const MetricCard* card : view->metricCards()) {
        const QString shown = card->valueLabel()->displayedText();
        EXPECT_TRUE(shown == card->value() || shown.endsWith(u'…')) << shown.toStdString();
    }
}
