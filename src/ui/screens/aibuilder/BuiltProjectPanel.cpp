/*
 * Shows one build at a time: a header with counts, a tab bar, one editor shared by the text
 * outputs, a column of layer cards and a grid of buttons. showBuild fills the header, moves the
 * tab bar, then fills either the editor or the cards and hides the other. A tab the owner picks
 * only emits tabChosen; the content follows when showBuild is called with that tab. The last text
 * and layers are remembered, so a repeated showBuild skips the layout work until forgetShown
 * clears them.
 */
#include "ui/screens/aibuilder/BuiltProjectPanel.h"

#include "ui/StudioStyle.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/FormControls.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/aibuilder/BuilderCards.h"
#include "ui/screens/aibuilder/BuilderEditors.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

constexpr int minimumOutputHeight = 420;
constexpr int minimumActionWidth = 150;

// A button at the leading edge of its grid cell.
QWidget* leadingCell(QPushButton* button)
{
    auto* cell = new QWidget;
    auto* row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(button);
    // The stretch takes the cell's spare width, so the button keeps its own size when the grid
    // column grows.
    row->addStretch(1);
    return cell;
}

} // namespace

BuiltProjectPanel::BuiltProjectPanel(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("builtProjectPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_title = wrappingLabel(QString(), studioFont(TextStyle::title2, QFont::Bold), false);
    m_title->setObjectName(QStringLiteral("builtProjectTitle"));
    m_size = wrappingLabel(QString(), studioFont(TextStyle::body), false);
    m_size->setObjectName(QStringLiteral("builtProjectSize"));
    makeSecondary(m_size);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(m_title);
    titles->addWidget(m_size);
    m_layersBadge = new StatusBadge(QString(), studioColor(StudioColor::blue, palette()));
    m_layersBadge->setObjectName(QStringLiteral("builtLayersBadge"));
    m_panelsBadge = new StatusBadge(QString(), studioColor(StudioColor::indigo, palette()));
    m_panelsBadge->setObjectName(QStringLiteral("builtPanelsBadge"));
    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addLayout(titles, 1);
    header->addWidget(m_layersBadge, 0, Qt::AlignTop);
    header->addWidget(m_panelsBadge, 0, Qt::AlignTop);
    column->addLayout(header);

    // Five outputs side by side; a narrow column scrolls them rather than cutting one.
    m_tabs = new QTabBar;
    m_tabs->setObjectName(QStringLiteral("buildOutputPicker"));
    m_tabs->setAccessibleName(QStringLiteral("Output"));
    m_tabs->setExpanding(false);
    m_tabs->setUsesScrollButtons(true);
    m_tabs->setDrawBase(false);
    m_tabs->setElideMode(Qt::ElideNone);
    // showBuild selects a tab by int(tab), so the order of allCases must match the enum values:
    // the case with value 2 has to be the third tab here.
    for (PastePromptBuildOutputTab tab : allCases<PastePromptBuildOutputTab>())
        m_tabs->addTab(rawValue(tab));
    // Connected after the tabs are in, because adding the first tab already makes it current and
    // would be reported as a choice. An index of -1 means no current tab and is not passed on.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            emit tabChosen(index);
    });
    column->addWidget(m_tabs);

    // The owner may select and copy, never change, a build's text.
    m_output = monospacedEditor(minimumOutputHeight, QStringLiteral("buildOutputEditor"));
    m_output->setReadOnly(true);
    // Must come after setReadOnly, which sets the interaction flags itself and would drop the
    // selection by keyboard.
    m_output->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(m_output);

    m_layerList = new QWidget;
    m_layerList->setObjectName(QStringLiteral("layerCardList"));
    m_layerColumn = new QVBoxLayout(m_layerList);
    m_layerColumn->setContentsMargins(0, 0, 0, 0);
    m_layerColumn->setSpacing(10);
    m_layerList->hide();
    column->addWidget(m_layerList);

    m_copy = symbolButton(QStringLiteral("Copy"), QStringLiteral("doc.on.doc"), QStringLiteral("copyBuildOutputButton"));
    m_printTab =
        symbolButton(QStringLiteral("Print Tab"), QStringLiteral("printer"), QStringLiteral("printBuildTabButton"));
    m_printPacket = symbolButton(QStringLiteral("Print Packet"), QStringLiteral("doc.text"),
                                 QStringLiteral("printBuildPacketButton"));
    m_handoff = symbolButton(QStringLiteral("Cricut Handoff"), QStringLiteral("paperplane"),
                             QStringLiteral("buildHandoffButton"));
    m_export = symbolButton(QStringLiteral("Export SVG"), QStringLiteral("square.and.arrow.up"),
                            QStringLiteral("exportBuildSVGButton"));
    m_saveTemplate = new QPushButton(QStringLiteral("Save to Templates"));
    m_saveTemplate->setObjectName(QStringLiteral("saveBuildTemplateButton"));
    makeProminent(m_saveTemplate, QStringLiteral("square.on.square"));
    auto* actions = new QWidget;
    actions->setObjectName(QStringLiteral("buildOutputActions"));
    auto* grid = new AdaptiveGridLayout(minimumActionWidth, 8, actions);
    for (QPushButton* button : {m_copy, m_printTab, m_printPacket, m_handoff, m_export, m_saveTemplate}) {
        // In a dialog an auto-default button can be pressed by Enter from another field; these act
        // only when chosen themselves.
        button->setAutoDefault(false);
        grid->addWidget(leadingCell(button));
    }
    column->addWidget(actions);
}

void BuiltProjectPanel::showBuild(const PastePromptBuildResult& build, PastePromptBuildOutputTab tab)
{
    m_title->setText(build.title);
    m_size->setText(build.finishedWidthInches.svgNumber() + QStringLiteral(" in x ")
                    + build.finishedHeightInches.svgNumber() + QStringLiteral(" in local Cricut build"));
    m_layersBadge->setStatus(QString::number(build.layers.size()) + QStringLiteral(" layers"),
                             studioColor(StudioColor::blue, palette()));
    m_panelsBadge->setStatus(QString::number(build.panels.size()) + QStringLiteral(" panels"),
                             studioColor(StudioColor::indigo, palette()));
    {
        // Without the blocker this would emit currentChanged, and the panel would report the
        // caller's own tab as the owner's choice.
        const QSignalBlocker blocker(m_tabs);
        m_tabs->setCurrentIndex(int(tab));
    }

    const bool layers = tab == PastePromptBuildOutputTab::layers;
    if (layers) {
        showLayers(build.layers);
    } else {
        const QString text = buildOutputText(build, tab);
        // The second test matters after forgetShown: m_shownText is then empty while the editor
        // still holds the old text. If the new text is empty too, the strings match, but the
        // document is not empty, so the old text is still replaced.
        if (text != m_shownText || m_output->document()->isEmpty() != text.isEmpty()) {
            m_output->setPlainText(text);
            m_shownText = text;
        }
    }
    m_output->setVisible(!layers);
    m_layerList->setVisible(layers);
}

void BuiltProjectPanel::showLayers(const QList<PastePromptBuildLayer>& layers)
{
    // The count is compared as well, so the remembered list is trusted only while the column holds
    // one card per layer.
    if (layers == m_shownLayers && m_layerColumn->count() == layers.size())
        return;
    // A layout item does not own its widget, so both are deleted. The cards go at once, which
    // leaves pointers taken earlier from layerCards invalid. takeAt gives null when the column is
    // empty and ends the loop.
    while (QLayoutItem* item = m_layerColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const PastePromptBuildLayer& layer : layers) {
        auto* card = new LayerCard(layer, m_layerList);
        m_layerColumn->addWidget(card);
        // A child created under a parent already on screen starts hidden, so it is shown
        // explicitly.
        card->show();
    }
    m_shownLayers = layers;
}

void BuiltProjectPanel::forgetShown()
{
    // The editor keeps its text here; showBuild sees the difference from the emptied copy and sets
    // it anew.
    m_shownText.clear();
    m_shownLayers.clear();
    // An empty list matches a build without layers: drop the cards too.
    while (QLayoutItem* item = m_layerColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// The cast holds because showLayers puts nothing but LayerCard widgets into this column. The order
// is that of the build's layers, and the pointers last until the cards are next rebuilt or
// dropped.
QList<LayerCard*> BuiltProjectPanel::layerCards() const
{
    QList<LayerCard*> cards;
    for (int i = 0; i < m_layerColumn->count(); ++i)
        cards.append(static_cast<LayerCard*>(m_layerColumn->itemAt(i)->widget()));
    return cards;
}
