// The designer in a window: at the usual 1280 × 800 the header and the three panes fit
// side by side with nothing cut and no sideways scrolling; in a narrower window, down to
// the window's minimum, the right pane moves below the canvas, the header still spans
// the visible width, and the panes scroll only downwards.

#include "support/FirstFrameCheck.h"
#include "support/StoreFixture.h"
#include "support/TestPlatform.h"

#include "models/BusinessSettings.h"
#include "ui/AppSection.h"
#include "ui/MainWindow.h"
#include "ui/RootView.h"
#include "ui/StudioEnvironment.h"
#include "ui/components/DecimalField.h"
#include "ui/components/PageHeader.h"
#include "ui/screens/designer/DesignArtboard.h"
#include "ui/screens/designer/DesignerView.h"
#include "ui/screens/designer/ElementInspector.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTest>

namespace {

QRect inScreen(const QWidget* widget, const QWidget* screen)
{
    return QRect(widget->mapTo(screen, QPoint(0, 0)), widget->size());
}

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The header's title, subtitle and buttons lie inside the screen, side by side, each
// at least as wide as it asks to be.
void expectWholeHeader(DesignerView* view)
{
    QList<QWidget*> parts;
    for (QLabel* label : view->header()->findChildren<QLabel*>())
        parts.append(label);
    for (QPushButton* button : {view->saveTemplateButton(), view->handoffButton(), view->exportButton()}) {
        parts.append(button);
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    }
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QRect a = inScreen(parts.at(i), view);
        EXPECT_TRUE(view->rect().contains(a)) << i;
        for (qsizetype j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(a.intersects(inScreen(parts.at(j), view))) << i << " over " << j;
    }
}

// Every control of the panes has at least the width it needs; `within`, when given,
// must hold each one whole from left to right.
void expectUncutControls(DesignerView* view, const QWidget* within)
{
    for (QWidget* control : view->splitter()->findChildren<QWidget*>()) {
        const bool isControl = qobject_cast<QLabel*>(control) || qobject_cast<QAbstractButton*>(control)
            || qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control);
        if (!isControl || !control->isVisibleTo(view))
            continue;
        const QLabel* label = qobject_cast<QLabel*>(control);
        const bool elides = label && label->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored;
        if (!elides && !(label && label->wordWrap())) {
            EXPECT_GE(control->width(), control->minimumSizeHint().width())
                << control->metaObject()->className() << " " << control->objectName().toStdString();
        }
        if (within) {
            const QRect box = inScreen(control, view);
            const QRect room = inScreen(within, view);
            EXPECT_GE(box.left(), room.left()) << control->objectName().toStdString();
            EXPECT_LE(box.right(), room.right()) << control->objectName().toStdString();
        }
    }
}

} // namespace

class DesignerLayoutTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        environment = std::make_unique<StudioEnvironment>(StudioEnvironment{*store, platform});
        window = std::make_unique<MainWindow>(*environment);
        window->show();
        window->rootView()->selectSection(AppSection::designer);
        view = qobject_cast<DesignerView*>(window->rootView()->currentScreen());
        ASSERT_NE(view, nullptr);
        // A selected text layer: the inspector with all its fields, and a status line.
        view->addElement(DesignElementKind::rectangle);
        view->addElement(DesignElementKind::text);
        view->saveTemplate();
    }

    void resizeTo(QSize size)
    {
        window->resize(size);
        settle();
        ASSERT_EQ(window->size(), size);
    }

    TestPlatform platform;
    std::unique_ptr<StudioEnvironment> environment;
    std::unique_ptr<MainWindow> window;
    DesignerView* view = nullptr;
};

TEST_F(DesignerLayoutTest, AtTheUsualWindowSizeEverythingFitsWithoutSidewaysScrolling)
{
    resizeTo(MainWindow::preferredSize);
    ASSERT_NE(view->inspector(), nullptr);
    ASSERT_TRUE(view->statusLabel()->isVisible());

    expectWholeHeader(view);
    QScrollArea* panes = view->paneScrollArea();
    EXPECT_EQ(panes->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(panes->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(view->rect().contains(inScreen(panes, view)));
    EXPECT_TRUE(view->rect().contains(inScreen(view->statusLabel(), view)));
    EXPECT_GT(inScreen(view->statusLabel(), view).top(), inScreen(panes, view).bottom());
    expectUncutControls(view, panes->viewport());

    // The sides give way so that the canvas keeps its usual least width.
    const QList<int> widths = view->splitter()->sizes();
    EXPECT_GE(widths.at(1), DesignerView::canvasPaneMinimum);
    for (int side : {widths.at(0), widths.at(2)}) {
        EXPECT_GE(side, DesignerView::sidePaneFloor);
        EXPECT_LE(side, DesignerView::sidePaneIdeal);
    }

    // A wide window gives the canvas the room; the sides stay at their usual width.
    resizeTo(QSize(1800, 1000));
    EXPECT_EQ(view->splitter()->sizes().at(0), DesignerView::sidePaneIdeal);
    EXPECT_EQ(view->splitter()->sizes().at(2), DesignerView::sidePaneIdeal);
    EXPECT_GT(view->splitter()->sizes().at(1), 2 * DesignerView::sidePaneIdeal);
}

TEST_F(DesignerLayoutTest, InNarrowWindowsTheRightPaneMovesBelowTheCanvasAndNothingScrollsSideways)
{
    const QSize minimum = window->minimumSize().isEmpty() ? window->minimumSizeHint() : window->minimumSize();
    resizeTo(minimum);
    ASSERT_EQ(view->width(), RootView::minimumScreenSize().width()) << "the screen gets its least width";

    // From the minimum to a little past the width three panes need (inside the page's
    // margins and beside a scroll bar), in steps.
    const int pageMargins = 2 * 24;
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view->paneScrollArea());
    const int threePanes = minimum.width() - view->width() + pageMargins + scrollBar + 2 * DesignerView::sidePaneFloor
        + DesignerView::canvasPaneMinimum + 2 * DesignerView::paneGap;
    for (const int width : {minimum.width(), minimum.width() + 120, threePanes - 1, threePanes, threePanes + 80}) {
        SCOPED_TRACE(width);
        resizeTo(QSize(width, minimum.height()));
        const bool below = width < threePanes;
        EXPECT_EQ(view->isRightPaneBelowCanvas(), below);

        // The window never scrolls the screen, and the panes never scroll sideways.
        auto* content = window->findChild<QScrollArea*>(QStringLiteral("windowContent"));
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(content->verticalScrollBar()->maximum(), 0);
        expectWholeHeader(view);
        EXPECT_TRUE(view->rect().contains(inScreen(view->statusLabel(), view)));
        QScrollArea* panes = view->paneScrollArea();
        EXPECT_EQ(panes->horizontalScrollBar()->maximum(), 0);
        expectUncutControls(view, panes->viewport());

        // The inspector and the check: their own pane, or the canvas pane's foot.
        QWidget* right = view->rightPaneContent();
        ASSERT_TRUE(right->isVisibleTo(view));
        const QRect artboard = inScreen(view->artboard(), view);
        const QRect rightBox = inScreen(right, view);
        if (below) {
            EXPECT_GT(rightBox.top(), inScreen(view->finishedSizeLabel(), view).bottom());
            EXPECT_GE(rightBox.left(), artboard.left());
            EXPECT_LE(rightBox.right(), artboard.right());
            EXPECT_GE(view->splitter()->sizes().at(0), DesignerView::sidePaneFloor);
            EXPECT_GE(view->splitter()->sizes().at(1), DesignerView::canvasPaneFloor);
        } else {
            EXPECT_GT(rightBox.left(), artboard.right());
            EXPECT_GE(view->splitter()->sizes().at(1), DesignerView::canvasPaneMinimum);
        }
        // Down the left pane, the layer list ends above its buttons.
        EXPECT_LT(inScreen(view->layerList(), view).bottom(), inScreen(view->upButton(), view).top());
    }

    // Scrolled to its end, the pane shows the check's last line whole.
    resizeTo(minimum);
    QScrollBar* down = view->paneScrollArea()->verticalScrollBar();
    down->setValue(down->maximum());
    settle();
    const QRect viewport = inScreen(view->paneScrollArea()->viewport(), view);
    const QStringList lines = view->contentLines();
    ASSERT_FALSE(lines.isEmpty());
    for (QLabel* label : view->rightPaneContent()->findChildren<QLabel*>()) {
        if (label->text() == lines.last() && label->isVisibleTo(view)) {
            EXPECT_TRUE(viewport.contains(inScreen(label, view)));
        }
    }
}

// The inspector holds whatever is typed: a text far too long to take, and the widest
// measures the fields take (a million points either way, told in inches and then in
// millimetres), at the usual size and at the window's minimum; and its fields are as
// wide as before once the values are usual again.
TEST_F(DesignerLayoutTest, TheInspectorHoldsTheLongestTextsAndMeasures)
{
    view->selectElement(view->state().elements.first().id);
    ElementInspector* inspector = view->inspector();
    const QList<QLineEdit*> lengths{inspector->xField(), inspector->yField(), inspector->widthField(),
                                    inspector->heightField()};
    const auto type = [](QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    };
    const QSize minimum = window->minimumSize().isEmpty() ? window->minimumSizeHint() : window->minimumSize();
    for (const char* measure : {"-13888.8889 in", "-352777.7778 mm"}) {
        if (QString::fromLatin1(measure).endsWith("mm")) {
            store->insert(std::make_unique<BusinessSettings>(
                QUuid::createUuid(), "Studio", "", std::nullopt, "", "", "", "", Decimal(), Decimal(25), Decimal(10),
                Decimal(60), Decimal(50), Decimal(12000), Decimal(6000), "QDV", MeasurementUnit::millimeters,
                std::nullopt, false, std::nullopt, QDateTime::currentDateTimeUtc(), QDateTime::currentDateTimeUtc()));
            store->processPendingChanges();
        }
        resizeTo(MainWindow::preferredSize);
        const int usualWidth = inspector->xField()->width();
        for (QLineEdit* field : lengths)
            type(field, field == inspector->heightField() ? "-999999.999999999" : "-1000000");
        type(inspector->rotationField(), "123456789012345678901234567890123");
        ASSERT_FALSE(inspector->rotationField()->message().isEmpty());
        ASSERT_EQ(inspector->measureLabel(inspector->xField())->text(), QString::fromLatin1(measure));
        for (const QSize size : {MainWindow::preferredSize, minimum}) {
            SCOPED_TRACE(std::string(measure) + " " + std::to_string(size.width()));
            resizeTo(size);
            QScrollArea* panes = view->paneScrollArea();
            EXPECT_EQ(panes->horizontalScrollBar()->maximum(), 0);
            expectUncutControls(view, panes->viewport());
            // A million shows whole beside the widest measure.
            for (QLineEdit* field : {inspector->xField(), inspector->yField(), inspector->widthField()}) {
                EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(field->text()))
                    << field->accessibleName().toStdString();
            }
            const QRect inspectorBox = inScreen(inspector, view);
            for (QLabel* label : inspector->findChildren<QLabel*>()) {
                if (label->isVisibleTo(view)) {
                    EXPECT_TRUE(inspectorBox.contains(inScreen(label, view))) << label->text().toStdString();
                }
            }
        }

        for (QLineEdit* field : lengths)
            type(field, field == inspector->widthField() ? "518.4" : "172.8");
        type(inspector->rotationField(), "0");
        resizeTo(MainWindow::preferredSize);
        EXPECT_EQ(inspector->xField()->width(), usualWidth) << measure;
    }
}

// Chosen in the sidebar, the designer's first frame shows the panes as they stay: the
// narrow left pane's forms at their stacked height, and no scroll bars that the panes'
// area would have needed only before it had its size.
using DesignerFirstFrameTest = StoreFixture;

TEST_F(DesignerFirstFrameTest, ThePanesAreLaidOutAsTheyStayWhenFirstShown)
{
    TestPlatform platform;
    StudioEnvironment environment{*store, platform};
    MainWindow window(environment);
    window.resize(MainWindow::preferredSize);
    window.show();
    settle();
    window.rootView()->selectSection(AppSection::helpTraining);
    settle();

    DesignerView view(environment);
    view.resize(window.rootView()->currentScreen()->size());
    view.show();
    QScrollArea* panes = view.paneScrollArea();
    EXPECT_FALSE(panes->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(panes->verticalScrollBar()->isVisible());
    QWidget* left = view.splitter()->widget(0);
    for (QWidget* part : left->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (part->hasHeightForWidth()) {
            EXPECT_GE(part->height(), part->heightForWidth(part->width())) << part->metaObject()->className();
        }
    }
    FirstFrameCheck firstFrame(view);
    const QStringList moved = firstFrame.movedAfterEvents();
    EXPECT_TRUE(moved.isEmpty()) << moved.join(QStringLiteral("; ")).toStdString();
}
