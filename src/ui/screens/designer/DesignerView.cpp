/*
 * Builds the Designer page and keeps its widgets in step with one DesignerState, m_state. Edits to
 * layers and to the selection from the list and its buttons pass through change(), which tries
 * them on a copy and can refuse them; the name, unit and size controls write to m_state directly.
 * Both ways end in refresh(), which checks the design again if its size or layers differ and then
 * shows the state in the list, fields, artboard, inspector and check panel. Saving, exporting and
 * the handoff first ask m_fieldsTaken whether they may go on, and report in the status line. The
 * panes sit in a splitter whose widths are computed from the room there is, with the right pane's
 * content moving below the canvas in a narrow window.
 */
#include "ui/screens/designer/DesignerView.h"

#include "models/BusinessSettings.h"
#include "platform/AppCricutHandoffService.h"
#include "platform/FileExport.h"
#include "services/design/DesignExportService.h"
#include "store/StoreContext.h"
#include "ui/StudioEnvironment.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/DecimalField.h"
#include "ui/components/EmptyStateView.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormRefusals.h"
#include "ui/components/FormSection.h"
#include "ui/components/InfoRow.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/designer/DesignArtboard.h"
#include "ui/screens/designer/ElementInspector.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// How deep a height change from the forms travels up to the panes' scroll area.
constexpr int layoutSettlingLevels = 6;

// The SVG check's panel: a thin material under its rows.
class MaterialPanel : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paintThinMaterial(painter, rect(), palette(), 8);
    }
};

// The drawing area: a rounded panel in the control background holding the artboard.
class DrawingArea : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 8, 8);
        const QPalette& colors = palette();
        painter.fillPath(shape, blend(colors.color(QPalette::Window), colors.color(QPalette::WindowText), 0.06));
    }
};

// The panes' splitter, which lays its panes out afresh for each new width.
class PaneSplitter : public QSplitter {
public:
    using Widths = std::function<std::array<int, 3>(int available)>;
    // The function is given the whole width inside the splitter's frame, handles included, so it
    // has to take the handles off itself before sharing out the rest.
    explicit PaneSplitter(Widths widths)
        : QSplitter(Qt::Horizontal)
        , m_widths(std::move(widths))
    {
    }

    // A narrow pane's forms stack their labels and grow taller: the least height is that
    // of the tallest pane at the width it has now, so that the scroll area around the
    // panes reaches their ends and a pane is never squeezed until its parts overlap.
    QSize minimumSizeHint() const override
    {
        QSize hint = QSplitter::minimumSizeHint();
        // What the frame takes from the height; the layouts below measure only the panes' inside,
        // so it is added back to each of them.
        const int frame = height() - contentsRect().height();
        for (int i = 0; i < count(); ++i) {
            const QWidget* pane = widget(i);
            // A pane without a layout of its own, such as the right pane's scroll area, counts
            // only with what QSplitter already asks for. Once the right pane's content stands
            // below the canvas it is part of the canvas pane's layout, and its height counts here.
            if (const QLayout* layout = pane->layout(); layout && layout->hasHeightForWidth())
                hint.setHeight(std::max(hint.height(), layout->totalMinimumHeightForWidth(pane->width()) + frame));
        }
        return hint;
    }

    // Lays the panes out afresh for the width they have now.
    void arrange()
    {
        const std::array<int, 3> widths = m_widths(contentsRect().width());
        // Setting sizes from code does not emit splitterMoved, so the widths computed here are not
        // taken for ones the owner dragged.
        setSizes({widths[0], widths[1], widths[2]});
        // The least height depends on the panes' widths, so the scroll area around the splitter
        // has to ask for it again after they change.
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QSplitter::resizeEvent(event);
        // Arranging can change the least height and so the splitter's own height. Answering to
        // width alone keeps that from starting another round, and keeps dragged panes as they are
        // while just the height changes.
        if (event->size().width() != event->oldSize().width())
            arrange();
    }

private:
    Widths m_widths;
};

QLabel* headline(const QString& text)
{
    auto* label = plainLabel(text, studioFont(TextStyle::headline));
    return label;
}

// The button shows no text, so the label serves as its tooltip and as the name that assistive
// tools read out.
QPushButton* iconButton(const QString& label, const QString& systemImage, const QString& objectName,
                        const QColor& tint = QColor())
{
    auto* button = new QPushButton(symbolIcon(systemImage, tint), QString());
    button->setObjectName(objectName);
    button->setToolTip(label);
    button->setAccessibleName(label);
    return button;
}

} // namespace

// ---------------------------------------------------------------------------
// DesignerView

DesignerView::DesignerView(StudioEnvironment& environment, DesignerState start, QWidget* parent)
    : QWidget(parent)
    , m_store(environment.store)
    , m_platform(environment.platform)
    , m_state(std::move(start))
    , m_exportContents(&DesignerActions::exportContents)
{
    auto* trailing = new QWidget;
    auto* actions = new QHBoxLayout(trailing);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->setSpacing(8);
    m_saveTemplate = symbolButton(QStringLiteral("Save Template"), QStringLiteral("square.and.arrow.down"),
                                  QStringLiteral("saveTemplateButton"));
    connect(m_saveTemplate, &QPushButton::clicked, this, &DesignerView::saveTemplate);
    m_handoff = symbolButton(QStringLiteral("Cricut Handoff"), QStringLiteral("paperplane"),
                             QStringLiteral("cricutHandoffButton"));
    connect(m_handoff, &QPushButton::clicked, this, &DesignerView::createCricutHandoff);
    m_export = new QPushButton(QStringLiteral("Export"));
    m_export->setObjectName(QStringLiteral("exportButton"));
    makeProminent(m_export, QStringLiteral("square.and.arrow.up"));
    // The menu's arrow sits beside the title, centred, rather than in the fill's corner.
    m_export->setStyleSheet(m_export->styleSheet()
                            + QStringLiteral("QPushButton { padding-right: 24px; }"
                                             "QPushButton:focus { padding-right: 22px; }"
                                             "QPushButton::menu-indicator { subcontrol-origin: padding;"
                                             " subcontrol-position: right center; right: 8px; }"));
    m_exportMenu = new QMenu(m_export);
    for (DesignerExportKind kind : allCases<DesignerExportKind>()) {
        QAction* action = m_exportMenu->addAction(displayName(kind));
        // The kind is captured by value: the loop variable is gone by the time an action is
        // triggered.
        connect(action, &QAction::triggered, this, [this, kind] { prepareExport(kind); });
    }
    m_export->setMenu(m_exportMenu);
    actions->addWidget(m_saveTemplate);
    actions->addWidget(m_handoff);
    actions->addWidget(m_export);
    m_header = new PageHeader(QStringLiteral("Designer"),
                              QStringLiteral("Create exact-size Cricut-ready SVG designs with layers, validation, "
                                             "and proof exports."),
                              trailing);

    // The function runs at each arrange(), so it reads the placement and the side widths as they
    // are then. With the right pane hidden there is one handle to take off instead of two, and the
    // third width is 0.
    m_splitter = new PaneSplitter([this](int width) {
        if (m_rightPaneBelowCanvas) {
            const std::array<int, 2> widths = stackedPaneWidths(width - paneGap, m_sideWidths.first);
            return std::array<int, 3>{widths[0], widths[1], 0};
        }
        return paneWidths(width - 2 * paneGap, m_sideWidths);
    });
    m_splitter->setObjectName(QStringLiteral("designerPanes"));
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setHandleWidth(paneGap);
    // All three panes have to be built before refresh() runs, since it writes to widgets from each
    // of them. buildRightPane() returns nothing: it leaves the scroll area in m_rightPane and its
    // content in m_rightContent, which are joined after the refresh.
    QWidget* leftPane = buildLeftPane();
    QWidget* canvasPane = buildCanvasPane();
    buildRightPane();
    // The panes show the design before anything measures them: a widget that was never
    // shown does not tell its layout when its text changes, so sizes measured before
    // would lay the first frame out for empty texts (and only the turns after right).
    refresh();
    m_rightPane->setWidget(m_rightContent);
    // The order of adding fixes the indexes 0, 1 and 2 that the stretch factors, the dragged sizes
    // and PaneSplitter::arrange() all count on.
    m_splitter->addWidget(leftPane);
    m_splitter->addWidget(canvasPane);
    m_splitter->addWidget(m_rightPane);
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setStretchFactor(2, 0);
    // A starting ratio of 1 to 2 to 1; arrange() replaces it as soon as the splitter is given a
    // new width.
    m_splitter->setSizes({sidePaneIdeal, 2 * sidePaneIdeal, sidePaneIdeal});
    // A side pane the owner drags keeps its width through later window resizes.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = m_splitter->sizes();
        m_sideWidths.first = sizes.at(0);
        // With the right pane's content below the canvas, the third size belongs to a hidden pane
        // and says nothing about the owner's wish. The earlier right width is kept for when the
        // window is wide enough again.
        if (!m_rightPaneBelowCanvas)
            m_sideWidths.second = sizes.at(2);
    });

    m_statusLabel = plainLabel(QString(), studioFont(TextStyle::callout));
    m_statusLabel->setObjectName(QStringLiteral("statusLine"));
    m_statusLabel->setWordWrap(true);
    makeSecondary(m_statusLabel);
    m_statusLabel->hide();

    // Only the panes scroll, and only when even their floors do not fit: the header
    // and the status line always span the visible width.
    m_paneScroll = new QScrollArea;
    m_paneScroll->setObjectName(QStringLiteral("designerPanesScroll"));
    m_paneScroll->setFrameShape(QFrame::NoFrame);
    m_paneScroll->setFocusPolicy(Qt::NoFocus);
    // The splitter fills the area when there is room and is held at its least size when there is
    // not, which is when the area has something to scroll.
    m_paneScroll->setWidgetResizable(true);
    // No bars until the page has its size (see showEvent): the area is tiny until then,
    // and bars it showed for that would only go a turn after the first frame.
    m_paneScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paneScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paneScroll->setWidget(m_splitter);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(m_header);
    column->addWidget(m_paneScroll, 1);
    column->addWidget(m_statusLabel);

    // The inspector tells lengths in the business's unit too, which may change in
    // another window.
    connect(&m_store, &StoreContext::objectsChanged, this, [this](const QString& entityName) {
        // There is an inspector only while a layer is selected. One made later reads the unit
        // itself in showInspector(), so nothing has to be remembered here.
        if (m_inspector && entityName == BusinessSettings::staticEntityInfo().name())
            m_inspector->setMeasurementUnit(businessUnit());
    });
}

DesignerView::~DesignerView() = default;

bool DesignerView::rightPaneBelowCanvas(int available)
{
    // Three panes need both sides at their floor, the canvas at its usual least width and two
    // gaps. Were the side floor 200, the canvas minimum 400 and the gap 10, the limit would be
    // 820: at 820 the three stay side by side, at 819 the right one moves below.
    return available < 2 * sidePaneFloor + canvasPaneMinimum + 2 * paneGap;
}

std::array<int, 2> DesignerView::stackedPaneWidths(int available, int left)
{
    // The left pane gives way first, down to its floor, and the canvas takes the rest. Say the
    // side floor is 200 and the canvas minimum 400: with 650 available and a wish of 300, the left
    // pane gets 250 and the canvas 400. With 550 the left pane stops at 200 and the canvas has
    // 350, or its own floor if that is more, in which case the two exceed the room and the panes
    // scroll.
    left = std::clamp(std::min(left, available - canvasPaneMinimum), sidePaneFloor, sidePaneMaximum);
    return {left, std::max(available - left, canvasPaneFloor)};
}

void DesignerView::placeRightPane(bool belowCanvas)
{
    if (belowCanvas == m_rightPaneBelowCanvas)
        return;
    // Set before arrange() runs below, because the splitter's width function reads this flag to
    // choose between two and three panes.
    m_rightPaneBelowCanvas = belowCanvas;
    if (belowCanvas) {
        // takeWidget() hands the content over without a parent, which also hides it. Adding it to
        // the canvas pane's layout gives it a parent again, but it has to be shown explicitly.
        QWidget* content = m_rightPane->takeWidget();
        m_rightPane->hide();
        m_belowCanvas->addWidget(content);
        content->show();
    } else {
        // The content leaves the layout before the scroll area adopts it, so that two places never
        // manage its geometry at once. The new parent hides it again, hence the show().
        m_belowCanvas->removeWidget(m_rightContent);
        m_rightPane->setWidget(m_rightContent);
        m_rightContent->show();
        m_rightPane->show();
    }
    // The splitter's own width may be unchanged here, so its resizeEvent() cannot be relied on to
    // lay the panes out. The cast holds because the constructor makes m_splitter a PaneSplitter.
    static_cast<PaneSplitter*>(m_splitter)->arrange();
}

void DesignerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The room the panes can count on: inside the page's margins and beside the panes'
    // scroll bar, which a short window shows.
    const QMargins margins = layout()->contentsMargins();
    // The bar's width is taken off whether or not the bar is showing. Otherwise its coming and
    // going could push the width across the limit and move the right pane back and forth.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_paneScroll);
    placeRightPane(rightPaneBelowCanvas(contentsRect().width() - margins.left() - margins.right() - scrollBar));
}

// Returns the left, canvas and right widths for the room without the handles. Say the side floor
// is 200 and the canvas minimum 400: with 900 available and sides of 300 and 260, the canvas would
// have 340, so each side gives 30 and the result is 270, 400 and 230. The sum can exceed the room
// once the canvas is held at its own floor.
std::array<int, 3> DesignerView::paneWidths(int available, std::pair<int, int> sides)
{
    int left = std::clamp(sides.first, sidePaneFloor, sidePaneMaximum);
    int right = std::clamp(sides.second, sidePaneFloor, sidePaneMaximum);
    // The side panes give way, evenly while both can, until the canvas has its usual
    // least width or both sides are at their floor; the canvas then takes what is left.
    int shortfall = canvasPaneMinimum - (available - left - right);
    while (shortfall > 0 && (left > sidePaneFloor || right > sidePaneFloor)) {
        // The shortfall is split among the sides still above their floor. A share of at least 1
        // matters when 1 is missing and two sides can give: 1 / 2 is 0 in whole numbers, and the
        // loop would not end.
        const int share = std::max(1, shortfall / ((left > sidePaneFloor) + (right > sidePaneFloor)));
        for (int* side : {&left, &right}) {
            // A side gives no more than is still missing and does not pass its floor; what it
            // could not give is left for the next round. With a floor of 200, sides of 320 and 210
            // and 130 missing, the first round takes 65 and 10, and the second takes the remaining
            // 55 from the left.
            const int given = std::min({share, shortfall, *side - sidePaneFloor});
            *side -= given;
            shortfall -= given;
        }
    }
    return {left, std::max(available - left - right, canvasPaneFloor), right};
}

QWidget* DesignerView::buildLeftPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("leftPanel"));
    pane->setMinimumWidth(sidePaneFloor);
    pane->setMaximumWidth(sidePaneMaximum);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    auto* canvas = new FormSection(QStringLiteral("Canvas"));
    m_nameField = new QLineEdit;
    m_nameField->setObjectName(QStringLiteral("designNameField"));
    m_nameField->setAccessibleName(QStringLiteral("Design name"));
    // textEdited is emitted for the owner's typing and not for text set by code, so showing the
    // state in the field does not come back as an edit. The size fields rely on the same.
    connect(m_nameField, &QLineEdit::textEdited, this, &DesignerView::setDesignName);
    canvas->addRow(QStringLiteral("Design name"), m_nameField);
    m_unitPicker = rawValuePicker<MeasurementUnit>(QStringLiteral("unitPicker"));
    m_unitPicker->setAccessibleName(QStringLiteral("Units"));
    // Unlike textEdited, this signal also fires when code changes the index, and setUnit() calls
    // refresh(), which shows the unit in this picker. That is why refresh() sets it through
    // showQuietly().
    connect(m_unitPicker, &QComboBox::currentIndexChanged, this,
            [this] { setUnit(pickedCase<MeasurementUnit>(m_unitPicker)); });
    canvas->addRow(QStringLiteral("Units"), m_unitPicker);

    // Makes a field bound to one number of the state. The member pointer lets width and height
    // share this code, and the field starts with the state's present value.
    const auto sizeField = [this](const QString& name, const QString& objectName, Decimal DesignerState::*member) {
        auto* field = new DecimalField(m_state.*member, DecimalField::Format::point);
        field->setObjectName(objectName);
        field->setBounds(designNumberBounds());
        field->setAccessibleName(name);
        // The captures are copies except for this: the field pointer and member pointer are locals
        // of a lambda that has returned by the time someone types. The number goes straight into
        // m_state, without the checks that change() makes.
        connect(field, &QLineEdit::textEdited, this, [this, field, member] {
            m_state.*member = field->value();
            refresh();
        });
        return field;
    };
    m_widthField = sizeField(QStringLiteral("Width"), QStringLiteral("widthField"), &DesignerState::width);
    m_heightField = sizeField(QStringLiteral("Height"), QStringLiteral("heightField"), &DesignerState::height);
    auto* sizes = new QHBoxLayout;
    sizes->setSpacing(8);
    sizes->addWidget(secondaryLabel(QStringLiteral("Width")));
    sizes->addWidget(m_widthField, 1);
    sizes->addWidget(secondaryLabel(QStringLiteral("Height")));
    sizes->addWidget(m_heightField, 1);
    canvas->addWideRow(sizes);
    m_viewBoxRow = new InfoRow(QStringLiteral("SVG viewBox"), QString());
    m_viewBoxRow->setObjectName(QStringLiteral("viewBoxRow"));
    canvas->addWideRow(m_viewBoxRow);

    auto* add = new FormSection(QStringLiteral("Add"));
    auto* grid = new QGridLayout;
    grid->setSpacing(8);
    const std::array<std::tuple<DesignElementKind, const char*, const char*>, 4> kinds{{
        {DesignElementKind::text, "Text", "textformat"},
        {DesignElementKind::rectangle, "Rect", "rectangle"},
        {DesignElementKind::ellipse, "Oval", "circle"},
        {DesignElementKind::line, "Line", "line.diagonal"},
    }};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // The text names the button as well, so "Rect" gives the object name "addRectButton".
        // Changing a caption therefore changes the name the button can be found by.
        const auto& [kind, text, image] = kinds[i];
        QPushButton* button = symbolButton(QString::fromLatin1(text), QString::fromLatin1(image),
                                           QStringLiteral("add") + QString::fromLatin1(text) + QStringLiteral("Button"));
        // The kind is copied into the handler, since the array it is read from ends with this
        // function.
        connect(button, &QPushButton::clicked, this, [this, kind = kind] { addElement(kind); });
        // Two buttons to a row: index 2, "Oval", lands in row 1, column 0.
        grid->addWidget(button, int(i / 2), int(i % 2));
        m_addButtons.append({kind, button});
    }
    add->addWideRow(grid);
    FormSection::alignLabelColumns({canvas, add});

    auto* layers = new QWidget;
    auto* layerColumn = new QVBoxLayout(layers);
    layerColumn->setContentsMargins(0, 0, 0, 0);
    layerColumn->setSpacing(8);
    layerColumn->addWidget(headline(QStringLiteral("Layers")));
    // A drop in the list does not rearrange the model by itself. The request goes to
    // moveElements(), and the rows follow when refresh() hands the model the new list; if the move
    // is refused, they stay.
    m_layerModel = new DesignerLayerModel(
        [this](QList<qsizetype> rows, qsizetype destination) { moveElements(rows, destination); }, this);
    m_layerList = new QListView;
    m_layerList->setObjectName(QStringLiteral("layerList"));
    m_layerList->setAccessibleName(QStringLiteral("Layers"));
    m_layerList->setModel(m_layerModel);
    m_layerList->setItemDelegate(new DesignerLayerDelegate(m_layerList));
    m_layerList->setUniformItemSizes(true);
    m_layerList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_layerList->setDragEnabled(true);
    m_layerList->setAcceptDrops(true);
    m_layerList->setDropIndicatorShown(true);
    m_layerList->setDragDropMode(QAbstractItemView::InternalMove);
    m_layerList->setDefaultDropAction(Qt::MoveAction);
    m_layerList->setMinimumHeight(160);
    connect(m_layerList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // The selection also changes when refresh() updates the rows or showSelectionInList()
        // restores the choice. Taking those for clicks would write a passing selection into the
        // state and start another refresh inside the first.
        if (m_showingSelection)
            return;
        const QModelIndexList rows = m_layerList->selectionModel()->selectedIndexes();
        // An empty selection is passed on as no choice at all, which brings back the "Select a
        // layer" state in place of the inspector.
        selectElement(rows.isEmpty() ? std::nullopt
                                     : std::optional<QUuid>(rows.first().data(DesignerLayerModel::IdRole).toUuid()));
    });
    layerColumn->addWidget(m_layerList, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_up = iconButton(QStringLiteral("Up"), QStringLiteral("arrow.up"), QStringLiteral("layerUpButton"));
    connect(m_up, &QPushButton::clicked, this, [this] { moveSelected(true); });
    m_down = iconButton(QStringLiteral("Down"), QStringLiteral("arrow.down"), QStringLiteral("layerDownButton"));
    connect(m_down, &QPushButton::clicked, this, [this] { moveSelected(false); });
    m_duplicate = iconButton(QStringLiteral("Duplicate"), QStringLiteral("plus.square.on.square"),
                             QStringLiteral("layerDuplicateButton"));
    connect(m_duplicate, &QPushButton::clicked, this, &DesignerView::duplicateSelected);
    m_delete = iconButton(QStringLiteral("Delete"), QStringLiteral("trash"), QStringLiteral("layerDeleteButton"),
                          studioColor(StudioColor::red));
    connect(m_delete, &QPushButton::clicked, this, &DesignerView::deleteSelected);
    for (QPushButton* button : {m_up, m_down, m_duplicate, m_delete})
        buttons->addWidget(button);
    buttons->addStretch(1);
    layerColumn->addLayout(buttons);

    column->addWidget(canvas);
    column->addWidget(add);
    column->addWidget(layers, 1);
    return pane;
}

QWidget* DesignerView::buildCanvasPane()
{
    auto* pane = new QWidget;
    pane->setObjectName(QStringLiteral("canvasPanel"));
    pane->setMinimumWidth(canvasPaneFloor);
    auto* column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    m_canvasTitle = plainLabel(QString(), studioFont(TextStyle::title2, QFont::Bold));
    m_canvasTitle->setObjectName(QStringLiteral("canvasTitle"));
    m_canvasTitle->setMinimumWidth(0);
    // A long design name must not widen the canvas pane, so the label's wished width is ignored
    // and it takes what the badge leaves. The full name stays readable in the tooltip that
    // refresh() sets.
    m_canvasTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_readiness = new StatusBadge(QString(), QColor());
    m_readiness->setObjectName(QStringLiteral("readinessBadge"));
    titleRow->addWidget(m_canvasTitle, 1);
    titleRow->addWidget(m_readiness, 0, Qt::AlignVCenter);

    auto* area = new DrawingArea;
    auto* areaLayout = new QVBoxLayout(area);
    areaLayout->setContentsMargins(0, 0, 0, 0);
    m_artboard = new DesignArtboard(m_state);
    areaLayout->addWidget(m_artboard);

    m_finishedSize = plainLabel(QString(), studioFont(TextStyle::callout));
    m_finishedSize->setObjectName(QStringLiteral("finishedSizeLine"));
    makeSecondary(m_finishedSize);

    column->addLayout(titleRow);
    column->addWidget(area, 1);
    column->addWidget(m_finishedSize);
    // Where the right pane goes when the window is too narrow for three panes.
    m_belowCanvas = new QVBoxLayout;
    // Empty while three panes fit; placeRightPane() puts the right pane's content here and takes
    // it out again.
    m_belowCanvas->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_belowCanvas);
    return pane;
}

void DesignerView::buildRightPane()
{
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("rightPanelContent"));
    // Kept apart from the scroll area because it is the content alone that moves below the canvas.
    // It has no parent until the constructor gives it to the scroll area.
    m_rightContent = content;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // Holds the placeholder for good and, while a layer is selected, an inspector after it;
    // showInspector() sees to it that one of the two is visible.
    m_inspectorSlot = new QVBoxLayout;
    m_inspectorSlot->setContentsMargins(0, 0, 0, 0);
    m_selectLayer = new EmptyStateView(
        QStringLiteral("Select a layer"),
        QStringLiteral("Choose a text or shape layer to edit its exact position, size, color, and lock state."),
        QStringLiteral("sidebar.left"));
    m_selectLayer->setObjectName(QStringLiteral("selectLayerState"));
    m_inspectorSlot->addWidget(m_selectLayer);
    column->addLayout(m_inspectorSlot);

    auto* panel = new MaterialPanel;
    panel->setObjectName(QStringLiteral("validationPanel"));
    auto* check = new QVBoxLayout(panel);
    check->setContentsMargins(14, 14, 14, 14);
    check->setSpacing(12);
    check->addWidget(headline(QStringLiteral("SVG Check")));
    // The order of these rows is the order of the counts in showCheck(), which matches them by
    // index. A row added here needs its count at the same place there.
    for (const char* label : {"Layers", "Cut colors", "Open paths", "Tiny elements", "Outside canvas"}) {
        auto* row = new InfoRow(QString::fromLatin1(label), QString());
        check->addWidget(row);
        m_checkRows.append(row);
    }
    m_weeding = new StatusBadge(QString(), QColor());
    m_weeding->setObjectName(QStringLiteral("weedingBadge"));
    check->addWidget(m_weeding, 0, Qt::AlignLeading);
    m_contentLines = new QVBoxLayout;
    m_contentLines->setContentsMargins(0, 0, 0, 0);
    m_contentLines->setSpacing(6);
    check->addLayout(m_contentLines);
    column->addWidget(panel);
    column->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("rightPanel"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(sidePaneFloor);
    scroll->setMaximumWidth(sidePaneMaximum);
    m_rightPane = scroll;
}

// Returns null for a kind that has no button in the Add section, so callers have to check.
QPushButton* DesignerView::addButton(DesignElementKind kind) const
{
    for (const auto& [buttonKind, button] : m_addButtons) {
        if (buttonKind == kind)
            return button;
    }
    return nullptr;
}

// Reads the lines back from the labels on show, so showCheck() can compare against them without
// keeping a second copy.
QStringList DesignerView::contentLines() const
{
    QStringList lines;
    for (const QLabel* label : m_contentLabels)
        lines << label->text();
    return lines;
}

void DesignerView::setDesignName(const QString& name)
{
    // The name affects neither the layers nor the inspector, so it skips change() and its checks.
    m_state.designName = name;
    refresh();
}

void DesignerView::setUnit(MeasurementUnit unit)
{
    m_state.unit = unit;
    refresh();
}

namespace {

// The element an inspector is shown for in the state: the selected one, if any.
std::optional<QUuid> inspectedElement(const DesignerState& state)
{
    const DesignElementDTO* selected = state.selectedElement();
    return selected ? std::optional<QUuid>(selected->id) : std::nullopt;
}

} // namespace

void DesignerView::change(const std::function<void(DesignerState&)>& edit)
{
    // The edit works on a copy, so a refusal further down leaves m_state untouched and has nothing
    // to undo.
    DesignerState next = m_state;
    edit(next);
    // Changed layers are placed, checked and measured at the design's size and by each
    // other's boxes: not from a value a field kept while it shows a refused text. And the
    // inspector would make way for another layer's, or for none, taking a refused text
    // with it. Either way the layers and the choice stay, with the owner at the field.
    const bool layersChange = next.elements != m_state.elements;
    const bool inspectorReplaced = m_inspector && inspectedElement(next) != m_inspectorFor;
    // The fields are asked only if the layers change or the inspector would be replaced; other
    // edits go straight on. When just the choice changes, the inspector is passed along, and when
    // layers change, null is passed instead.
    if ((layersChange || inspectorReplaced)
        && !m_fieldsTaken.mayGoOn(QStringLiteral("Not changed"), layersChange ? nullptr : m_inspector)) {
        // The list may already show the row the owner clicked, as the view selects it before the
        // state hears of it. This puts the highlight back on the layer that is still chosen.
        showSelectionInList();
        return;
    }
    // A layer placed, copied or moved by the studio is held to what the inspector's
    // fields take, as one typed there is.
    if (const QString pastBounds = DesignerEditing::layersPastBounds(m_state, next); !pastBounds.isEmpty()) {
        m_fieldsTaken.sayStopped(QStringLiteral("Not changed: ") + pastBounds);
        showSelectionInList();
        return;
    }
    m_state = std::move(next);
    refresh();
}

void DesignerView::selectElement(const std::optional<QUuid>& id)
{
    // Stops here if nothing would change, which spares a full refresh and keeps the fields from
    // being asked about a choice that stays the same.
    if (m_state.selectedElementID == id)
        return;
    change([&id](DesignerState& state) { state.selectedElementID = id; });
}

void DesignerView::moveElements(const QList<qsizetype>& rows, qsizetype destination)
{
    change([&](DesignerState& state) { DesignerEditing::moveElements(state, rows, destination); });
}

void DesignerView::addElement(DesignElementKind kind)
{
    // The new layer's id is made inside the edit and is dropped along with the copy if change()
    // refuses it. The edit runs once per call, so one click uses one id.
    change([kind](DesignerState& state) { DesignerEditing::addElement(state, kind, QUuid::createUuid()); });
}

void DesignerView::moveSelected(bool up)
{
    change([up](DesignerState& state) { DesignerEditing::moveSelected(state, up); });
}

void DesignerView::duplicateSelected()
{
    change([](DesignerState& state) { DesignerEditing::duplicateSelected(state, QUuid::createUuid()); });
}

void DesignerView::deleteSelected()
{
    change([](DesignerState& state) { DesignerEditing::deleteSelected(state); });
}

void DesignerView::saveTemplate()
{
    // With no field named here, in contrast to a mere change of choice in change(). This comes
    // before anything is written, so a stop leaves no half-finished template.
    if (!m_fieldsTaken.mayGoOn(QStringLiteral("Not saved")))
        return;
    const DesignTemplate& saved = DesignerActions::saveTemplate(m_store, m_state, QUuid::createUuid(), systemNow());
    setStatusMessage(DesignerActions::savedMessage(saved));
}

void DesignerView::prepareExport(DesignerExportKind kind)
{
    if (!m_fieldsTaken.mayGoOn(QStringLiteral("Not exported")))
        return;
    const QByteArray contents = m_exportContents(m_state, kind);
    if (contents.isEmpty()) {
        // Nothing worth a file: no dialog, and the owner is told why.
        setStatusMessage(
            DesignerActions::exportFailedMessage(QString::fromLatin1(DesignerActions::proofNotCreatedDescription)));
        return;
    }
    // Document, type and file name are all in place before m_isExporting turns true, so whoever
    // sees the flag set finds them filled in.
    m_exportDocument = DataExportDocument{contents};
    m_exportContentType = contentType(kind);
    m_exportFilename = DesignerActions::exportFilename(m_state.designName, kind);
    m_isExporting = true;
    const ExportOutcome outcome =
        ::exportDocument(m_platform, this, m_exportDocument, m_exportContentType, m_exportFilename);
    m_isExporting = false;
    // An outcome that is neither written nor failed leaves the earlier status message standing.
    if (outcome.written())
        setStatusMessage(DesignerActions::exportedMessage(outcome.fileName()));
    else if (outcome.failed())
        setStatusMessage(DesignerActions::exportFailedMessage(outcome.error));
}

void DesignerView::createCricutHandoff()
{
    if (!m_fieldsTaken.mayGoOn(QStringLiteral("Cricut handoff not created")))
        return;
    const CricutHandoffPackage package = DesignerActions::handoffPackage(m_state);
    // Cancelling and failing to write both arrive as exceptions and end as status messages; in
    // either case the success message is skipped. An exception of another type is not caught here
    // and passes on to the caller.
    try {
        const CricutHandoffResult result = AppCricutHandoffService::exportPackage(m_platform, this, package);
        // Only the last part of the path is told: "/Users/me/Summer Mug" becomes "Summer Mug".
        setStatusMessage(DesignerActions::handoffCreatedMessage(QFileInfo(result.folderURL).fileName(),
                                                                result.designSpace));
    } catch (const HandoffCancelled&) {
        setStatusMessage(QString::fromLatin1(DesignerActions::handoffCanceledMessage));
    } catch (const HandoffWriteError& error) {
        setStatusMessage(DesignerActions::handoffFailedMessage(error.description()));
    }
}

void DesignerView::setStatusMessage(const QString& message)
{
    m_statusMessage = message;
    m_statusLabel->setText(message);
    // Hidden when empty, so the line and the spacing above it take no room from the panes.
    m_statusLabel->setVisible(!message.isEmpty());
}

void DesignerView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The panes' area has its size now: its bars show where the panes do not fit it.
    m_paneScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_paneScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A form in a narrow pane finds out that it stacks its labels only as it is laid
    // out, and the panes around it take its new height one posted request per level:
    // they settle here, so that the first frame shows the panes as they stay.
    for (int level = 0; level < layoutSettlingLevels; ++level)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The first layer is chosen whenever the page is shown with none selected, so this also
    // happens on coming back to it. With no layer selected there is no inspector whose text could
    // be lost, which is why the state is set without change().
    if (!m_state.selectedElementID && !m_state.elements.isEmpty()) {
        m_state.selectedElementID = m_state.elements.first().id;
        refresh();
    }
}

void DesignerView::refresh()
{
    const DesignSize size = m_state.designSize();
    // Writing and checking the SVG is repeated only if the size or the layers differ from those
    // last checked. Typing a name or choosing another layer reuses m_report.
    if (size != m_checkedSize || m_state.elements != m_checkedElements) {
        m_svgString = DesignExportService::svgString(size, m_state.elements);
        m_report = SVGValidator::validate(m_svgString, size);
        m_checkedSize = size;
        m_checkedElements = m_state.elements;
    }

    // Inserting, removing or resetting rows can make the view change its selection on its own. The
    // flag keeps that from reaching the state, and showSelectionInList() then sets the selection
    // the state asks for.
    m_showingSelection = true;
    m_layerModel->setElements(m_state.elements);
    m_showingSelection = false;
    showSelectionInList();

    showQuietly(m_nameField, m_state.designName);
    showQuietly(m_unitPicker, m_state.unit);
    m_widthField->showValue(m_state.width);
    m_heightField->showValue(m_state.height);
    m_viewBoxRow->setValue(size.viewBox().attributeValue());

    m_canvasTitle->setText(m_state.designName);
    m_canvasTitle->setToolTip(m_state.designName);
    if (m_report.isExportReady())
        m_readiness->setStatus(QStringLiteral("Export Ready"), studioColor(StudioColor::green));
    else
        m_readiness->setStatus(QStringLiteral("Needs Review"), studioColor(StudioColor::orange));
    // Told in inches whatever unit the design uses.
    m_finishedSize->setText(QStringLiteral("Finished size: ") + size.widthInches().svgNumber() + QStringLiteral(" x ")
                            + size.heightInches().svgNumber() + QStringLiteral(" in"));
    m_artboard->update();

    // The inspector and the check come last, after m_state and m_report have settled; both take
    // what they show from those two.
    showInspector();
    showCheck();
}

void DesignerView::showSelectionInList()
{
    QItemSelectionModel* selection = m_layerList->selectionModel();
    // No chosen layer gives row -1 and takes the branch that clears the selection.
    const int row = m_state.selectedElementID ? m_layerModel->rowOf(*m_state.selectedElementID) : -1;
    m_showingSelection = true;
    if (row >= 0) {
        const QModelIndex index = m_layerModel->index(row);
        // Left alone when this row is already the only one selected, so a refresh during typing
        // does not set the list's current row again.
        if (!selection->isSelected(index) || selection->selectedIndexes().size() != 1)
            selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    } else if (selection->hasSelection()) {
        selection->clearSelection();
    }
    // The flag is a plain bool and is false after this call whatever it was before. Code that
    // still needs the signal held back must not call this in the middle of its work.
    m_showingSelection = false;
}

void DesignerView::showInspector()
{
    const std::optional<QUuid> shownFor = inspectedElement(m_state);
    // The same layer keeps its inspector, so the field being typed in survives the refresh that
    // its own edit sets off. Building a new one would take the focus and the cursor with it.
    if (m_inspector && shownFor == m_inspectorFor) {
        m_inspector->refresh();
        return;
    }
    if (m_inspector) {
        m_inspector->hide();
        // This refresh may have been started from within the inspector, through the callback it is
        // given below. Deleting it at once would pull it away from under its own running code, so
        // it is hidden now and deleted once control is back in the event loop.
        m_inspector->deleteLater();
        m_inspector = nullptr;
    }
    m_inspectorFor = shownFor;
    if (shownFor) {
        // The callback lets an edit in the inspector reach the list, artboard and check through
        // refresh(). That call comes back to showInspector(), where the unchanged id leads to an
        // update in place.
        m_inspector = new ElementInspector(SelectedElementBinding(m_state), businessUnit(), [this] { refresh(); });
        m_inspectorSlot->addWidget(m_inspector);
    }
    m_selectLayer->setVisible(!shownFor);
}

MeasurementUnit DesignerView::businessUnit() const
{
    const BusinessSettings* settings = m_store.first<BusinessSettings>();
    // Inches serve when there is no settings record, and are also the fallback for the unit stored
    // in one.
    return settings ? enumValueOr(settings->measurementUnitRawValue(), MeasurementUnit::inches)
                    : MeasurementUnit::inches;
}

void DesignerView::showCheck()
{
    // In the order in which buildRightPane() adds the rows.
    const std::array<int, 5> counts{m_report.layerCount, m_report.cutColorCount, m_report.openPathCount,
                                    m_report.verySmallElementCount, m_report.elementsOutsideCanvasCount};
    for (std::size_t i = 0; i < counts.size(); ++i)
        m_checkRows.at(qsizetype(i))->setValue(QString::number(counts[i]));
    // Green stands for easy alone; each other difficulty shows in orange.
    m_weeding->setStatus(rawValue(m_report.weedingDifficulty),
                         studioColor(m_report.weedingDifficulty == WeedingDifficulty::easy ? StudioColor::green
                                                                                           : StudioColor::orange));

    QStringList lines = m_report.unsupportedContent;
    const bool clean = lines.isEmpty();
    if (clean)
        lines << QStringLiteral("No unsupported SVG content found.");
    // Labels are rebuilt only when the lines differ, since this runs at every refresh. On the
    // first run there are no labels while lines holds at least one entry, so they do get built.
    if (lines == contentLines())
        return;
    for (QLabel* label : m_contentLabels)
        label->deleteLater();
    // The old labels live on until the event loop deletes them, so their pointers are dropped
    // here, before contentLines() or the next rebuild could use them.
    m_contentLabels.clear();
    for (const QString& line : lines) {
        QLabel* label = wrappingLabel(line, studioFont(TextStyle::callout), false);
        if (clean)
            makeSecondary(label);
        else
            label->setStyleSheet(QStringLiteral("color: %1").arg(studioColor(StudioColor::red).name()));
        m_contentLines->addWidget(label);
        m_contentLabels.append(label);
    }
}
