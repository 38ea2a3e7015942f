/*
 * Builds a page of topic tiles from a list of titles, without any connections or later updates:
 * what the constructor makes is what stays on screen. The list passed in decides both the number
 * on the badge and the tiles, so the two agree. Each title becomes a panel holding a symbol and a
 * label, which the adaptive grid arranges in columns. The title label is looked up again by its
 * object name.
 */
#include "ui/screens/commercial/HelpTrainingView.h"

#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/AdaptiveGridLayout.h"
#include "ui/components/Materials.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The tile is returned without a parent; the grid layout it is added to places it under the grid
// widget, which then owns it.
QWidget* topicTile(const QString& title)
{
    auto* tile = new ThinMaterialPanel(8);
    tile->setObjectName(QStringLiteral("topicTile"));
    tile->setAccessibleName(title);
    tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* line = new QHBoxLayout(tile);
    line->setContentsMargins(14, 14, 14, 14);
    line->setSpacing(8);
    const QFont font = studioFont(TextStyle::body);
    // The symbol is a square as high as one line of the title's font, so it lines up with the
    // first line when a title wraps.
    const int side = QFontMetrics(font).height();
    auto* symbol = new QLabel;
    symbol->setObjectName(QStringLiteral("topicSymbol"));
    symbol->setPixmap(
        symbolPixmap(QStringLiteral("play.circle"), side, tile->palette().color(QPalette::WindowText), tile->devicePixelRatioF()));
    symbol->setFixedSize(side, side);
    QLabel* text = wrappingLabel(title, font, false);
    text->setObjectName(QStringLiteral("topicTitle"));
    line->addWidget(symbol, 0, Qt::AlignTop);
    // Beside a taller tile of its row the title stays level with its symbol.
    line->addWidget(text, 1, Qt::AlignTop);
    return tile;
}

} // namespace

HelpTrainingView::HelpTrainingView(const QStringList& tutorials, QWidget* parent)
    : QWidget(parent)
    , m_tutorials(tutorials)
{
    // Counts as plain digits; "guides" whatever the number.
    m_badge = new StatusBadge(QString::number(m_tutorials.size()) + QStringLiteral(" guides"),
                              studioColor(StudioColor::blue, palette()));
    m_badge->setObjectName(QStringLiteral("guideCountBadge"));
    auto* header = new PageHeader(QStringLiteral("Help and Training"),
                                  QStringLiteral("Built-in training topics for operating and growing a craft business."),
                                  m_badge);
    QVBoxLayout* column = commercialPageColumn(this, header, QStringLiteral("helpTrainingScrollArea"));
    // Works on the scroll area that commercialPageColumn() has just made, so it has to come after
    // that call.
    letKeyboardScroll(this);

    m_gridWidget = new QWidget;
    m_gridWidget->setObjectName(QStringLiteral("topicGrid"));
    m_gridWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // With a minimum of 260 and a gap of 12, two columns need 532 points (260 + 12 + 260) and
    // three need 804.
    m_grid = new AdaptiveGridLayout(minimumColumnWidth, spacing, m_gridWidget);
    m_grid->setContentsMargins(0, 0, 0, 0);
    // Tiles of one row share the height of the tallest, so a title that wraps does not leave its
    // neighbours shorter.
    m_grid->setItemsFillRowHeight(true);
    for (const QString& title : m_tutorials) {
        QWidget* tile = topicTile(title);
        m_grid->addWidget(tile);
        m_tiles.append(tile);
    }
    column->addWidget(m_gridWidget);
    // Takes the spare height below the grid, so the tiles stay at the top of a tall window.
    column->addStretch(1);
}

QStringList HelpTrainingView::defaultTutorials()
{
    return {
        QStringLiteral("Getting started with Thistlemarch Pro"),
        QStringLiteral("Creating the first project"),
        QStringLiteral("Pricing a product"),
        QStringLiteral("Building a bundle"),
        QStringLiteral("Creating a customer proof"),
        QStringLiteral("Exporting an SVG"),
        QStringLiteral("Importing an SVG into Cricut Design Space"),
        QStringLiteral("Managing inventory"),
        QStringLiteral("Tracking an order"),
        QStringLiteral("Using the AI Project Builder"),
        QStringLiteral("Protecting customer privacy"),
        QStringLiteral("Understanding AI costs"),
        QStringLiteral("Backing up data"),
        QStringLiteral("Restoring data"),
        QStringLiteral("Growing toward $10,000 per month"),
        QStringLiteral("Growing toward $15,000 per month"),
    };
}

// The symbol is a QLabel too, so the search needs the object name set in topicTile(). The tile
// must not be null; a widget without such a label gives null.
QLabel* HelpTrainingView::tileTitle(QWidget* tile)
{
    return tile->findChild<QLabel*>(QStringLiteral("topicTitle"));
}
