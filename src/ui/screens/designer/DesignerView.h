#pragma once

// The "Designer" section: one exact-size cut layout that lives only while the screen
// is shown. The left pane sets the design's name, size and unit, adds elements and
// orders them in the layer list; the middle draws them on the artboard; the right
// edits the selected layer and shows the live SVG check. The header saves the design
// as a new template, exports it (SVG or a PNG, JPEG or PDF proof) and hands it to the
// cutting machine's design application. Only the template save touches the store.
//
// Everything the panes show is derived from the state after each change: the SVG is
// written and checked again, the artboard repaints, and the layer list is updated in
// place (rows changed, inserted, removed or moved).

#include "services/design/DesignerActions.h"
#include "services/design/DesignerState.h"
#include "services/design/SVGValidator.h"
#include "services/shell/DataExportDocument.h"
#include "ui/components/FormRefusals.h"
#include "ui/screens/designer/DesignerLayerList.h"
#include "ui/screens/designer/ElementInspector.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <functional>
#include <utility>

class DecimalField;
class DesignArtboard;
class EmptyStateView;
class InfoRow;
class PageHeader;
class PlatformServices;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QPushButton;
class QScrollArea;
class QSplitter;
class QVBoxLayout;
class StatusBadge;
class StoreContext;
struct StudioEnvironment;

class DesignerView : public QWidget {
    Q_OBJECT
public:
    // The section always starts from an empty untitled design; the screenshot gallery
    // and the benchmark hand in a prepared one.
    explicit DesignerView(StudioEnvironment& environment, DesignerState start = {}, QWidget* parent = nullptr);
    ~DesignerView() override;

    const DesignerState& state() const { return m_state; }
    const QString& svgString() const { return m_svgString; }
    const SVGValidationReport& validationReport() const { return m_report; }
    const QString& statusMessage() const { return m_statusMessage; }

    // The canvas fields, as the owner sets them.
    void setDesignName(const QString& name);
    void setUnit(MeasurementUnit unit);

    // The layer list's selection, as the owner clicks it (none clears it).
    void selectElement(const std::optional<QUuid>& id);
    // A drop in the layer list: the rows at `rows` move before `destination`.
    void moveElements(const QList<qsizetype>& rows, qsizetype destination);

    // The layer list's actions and the selection above change nothing while the
    // inspector they would replace (with another layer's, or with none) holds a text
    // it refused: the layer stays chosen, the field keeps the text with its message and
    // takes the focus, and the status line says "Not changed: X". Those that change the
    // layers (add, move, duplicate, delete) likewise while any field of the designer
    // holds one: a new layer is placed at the design's size, and the layers are checked
    // at it.
    //
    // The controls' actions. Saving, exporting and the hand-off stop, storing and
    // writing nothing, while a field holds a text it refused: that field takes the
    // focus and the status line names it. A layer added or duplicated on a canvas so
    // large that one of its measures would pass what the inspector takes is not added
    // ("Not changed: the layer's Width would pass 1,000,000").
    void addElement(DesignElementKind kind);
    void moveSelected(bool up);
    void duplicateSelected();
    void deleteSelected();
    void saveTemplate();
    void prepareExport(DesignerExportKind kind);
    void createCricutHandoff();

    // The last export handed to the file-export dialog.
    const DataExportDocument& exportDocument() const { return m_exportDocument; }
    DataContentType exportContentType() const { return m_exportContentType; }
    const QString& exportFilename() const { return m_exportFilename; }
    bool isExporting() const { return m_isExporting; }

    // What an export writes; tests replace it to see a proof that cannot be encoded.
    using ExportContents = std::function<QByteArray(const DesignerState&, DesignerExportKind)>;
    void setExportContents(ExportContents contents) { m_exportContents = std::move(contents); }

    PageHeader* header() const { return m_header; }
    QPushButton* saveTemplateButton() const { return m_saveTemplate; }
    QPushButton* handoffButton() const { return m_handoff; }
    QPushButton* exportButton() const { return m_export; }
    QMenu* exportMenu() const { return m_exportMenu; }
    QSplitter* splitter() const { return m_splitter; }
    QLineEdit* designNameField() const { return m_nameField; }
    QComboBox* unitPicker() const { return m_unitPicker; }
    DecimalField* widthField() const { return m_widthField; }
    DecimalField* heightField() const { return m_heightField; }
    InfoRow* viewBoxRow() const { return m_viewBoxRow; }
    QPushButton* addButton(DesignElementKind kind) const;
    QListView* layerList() const { return m_layerList; }
    DesignerLayerModel* layerModel() const { return m_layerModel; }
    QPushButton* upButton() const { return m_up; }
    QPushButton* downButton() const { return m_down; }
    QPushButton* duplicateButton() const { return m_duplicate; }
    QPushButton* deleteButton() const { return m_delete; }
    QLabel* canvasTitle() const { return m_canvasTitle; }
    StatusBadge* readinessBadge() const { return m_readiness; }
    DesignArtboard* artboard() const { return m_artboard; }
    QLabel* finishedSizeLabel() const { return m_finishedSize; }
    // The inspector of the selected element; none while no element holds the selection.
    ElementInspector* inspector() const { return m_inspector; }
    EmptyStateView* selectLayerState() const { return m_selectLayer; }
    // The check's rows in order: Layers, Cut colors, Open paths, Tiny elements, Outside canvas.
    const QList<InfoRow*>& checkRows() const { return m_checkRows; }
    StatusBadge* weedingBadge() const { return m_weeding; }
    // "No unsupported SVG content found." or one red line per finding.
    QStringList contentLines() const;
    QLabel* statusLabel() const { return m_statusLabel; }

    // The split's panes: their least, usual and largest widths. In a narrow window the
    // side panes give way below their least widths down to a floor; when even then the
    // canvas would not have its least width, the right pane moves below the canvas, and
    // the two panes left side by side give way down to their floors; only below those
    // do the panes scroll sideways.
    static constexpr int sidePaneMinimum = 290;
    static constexpr int sidePaneIdeal = 330;
    static constexpr int sidePaneMaximum = 390;
    static constexpr int canvasPaneMinimum = 460;
    static constexpr int sidePaneFloor = 240;
    static constexpr int canvasPaneFloor = 320;
    static constexpr int paneGap = 12;
    // The left, canvas and right widths for `available` points when the side panes
    // would be `sides` wide: the sides narrow (to their floor) before the canvas goes
    // below its least width.
    static std::array<int, 3> paneWidths(int available, std::pair<int, int> sides);
    // Whether `available` points (the page's width inside its margins, less a scroll
    // bar) are too few for three panes side by side.
    static bool rightPaneBelowCanvas(int available);
    // The left and canvas widths for `available` points when the right pane is below
    // the canvas and the left pane would be `left` wide.
    static std::array<int, 2> stackedPaneWidths(int available, int left);
    bool isRightPaneBelowCanvas() const { return m_rightPaneBelowCanvas; }
    QScrollArea* paneScrollArea() const { return m_paneScroll; }
    // The inspector and the SVG check: in the right pane, or below the canvas.
    QWidget* rightPaneContent() const { return m_rightContent; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildLeftPane();
    QWidget* buildCanvasPane();
    // The inspector and the SVG check (m_rightContent), and the scroll area they show in
    // beside the canvas (m_rightPane), which is given them once they show the design.
    void buildRightPane();
    // Shows the state: derived values, artboard, layer rows, inspector, check, status.
    void refresh();
    void placeRightPane(bool belowCanvas);
    void showSelectionInList();
    // Applies `edit` to a copy of the state and shows it, unless the inspector holds a
    // refused text that the change would take away, or a layer it places would have a
    // measure the inspector refuses (the status line says which).
    void change(const std::function<void(DesignerState&)>& edit);
    void showInspector();
    void showCheck();
    void setStatusMessage(const QString& message);
    // The business settings' measurement unit; inches while there are none.
    MeasurementUnit businessUnit() const;

    StoreContext& m_store;
    PlatformServices& m_platform;
    DesignerState m_state;
    QString m_svgString;
    SVGValidationReport m_report;
    // What the SVG and its check were last made from; a change of selection alone
    // leaves both as they are.
    QList<DesignElementDTO> m_checkedElements;
    std::optional<DesignSize> m_checkedSize;
    QString m_statusMessage;
    DataExportDocument m_exportDocument;
    DataContentType m_exportContentType = DataContentType::svg;
    QString m_exportFilename = QStringLiteral("Thistlemarch-Pro-Design.svg");
    bool m_isExporting = false;
    ExportContents m_exportContents;
    // Whether every field holds what was typed, so an action may store or write the
    // design; otherwise the status line says what was not done and why.
    FormRefusals::Gate m_fieldsTaken{this, [this](const QString& text) { setStatusMessage(text); }};

    PageHeader* m_header = nullptr;
    QPushButton* m_saveTemplate = nullptr;
    QPushButton* m_handoff = nullptr;
    QPushButton* m_export = nullptr;
    QMenu* m_exportMenu = nullptr;
    QSplitter* m_splitter = nullptr;
    QScrollArea* m_paneScroll = nullptr;
    QScrollArea* m_rightPane = nullptr;
    QWidget* m_rightContent = nullptr;
    QVBoxLayout* m_belowCanvas = nullptr;
    bool m_rightPaneBelowCanvas = false;
    // The side panes' widths while the window has room: the usual ones until the owner
    // drags a divider.
    std::pair<int, int> m_sideWidths{sidePaneIdeal, sidePaneIdeal};
    QLineEdit* m_nameField = nullptr;
    QComboBox* m_unitPicker = nullptr;
    DecimalField* m_widthField = nullptr;
    DecimalField* m_heightField = nullptr;
    InfoRow* m_viewBoxRow = nullptr;
    QList<std::pair<DesignElementKind, QPushButton*>> m_addButtons;
    QListView* m_layerList = nullptr;
    DesignerLayerModel* m_layerModel = nullptr;
    bool m_showingSelection = false;
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    QPushButton* m_duplicate = nullptr;
    QPushButton* m_delete = nullptr;
    QLabel* m_canvasTitle = nullptr;
    StatusBadge* m_readiness = nullptr;
    DesignArtboard* m_artboard = nullptr;
    QLabel* m_finishedSize = nullptr;
    QVBoxLayout* m_inspectorSlot = nullptr;
    QPointer<ElementInspector> m_inspector;
    std::optional<QUuid> m_inspectorFor;
    EmptyStateView* m_selectLayer = nullptr;
    QList<InfoRow*> m_checkRows;
    StatusBadge* m_weeding = nullptr;
    QVBoxLayout* m_contentLines = nullptr;
    QList<QLabel*> m_contentLabels;
    QLabel* m_statusLabel = nullptr;
};
