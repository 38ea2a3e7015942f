/*
 * Lays out the buttons, a status line and the list text, and leaves the work to whoever owns the
 * tab. Button clicks go out as signals; results come back through showText() and
 * setExportStatus(). The width for the button row is also handed in from outside, through
 * arrange().
 */
#include "ui/screens/deals/ShoppingListTab.h"

#include "ui/StudioStyle.h"
#include "ui/components/FormControls.h"
#include "ui/components/Materials.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/deals/DealsParts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

ShoppingListTab::ShoppingListTab(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("shoppingListTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_print = symbolButton(QStringLiteral("Print / Save PDF"), QStringLiteral("printer"),
                           QStringLiteral("printShoppingListButton"));
    m_export = symbolButton(QStringLiteral("Export Text"), QStringLiteral("square.and.arrow.down"),
                            QStringLiteral("exportShoppingListButton"));
    m_email = symbolButton(QStringLiteral("Email"), QStringLiteral("envelope"), QStringLiteral("emailShoppingListButton"));
    m_findLowerPrice = new QPushButton(QStringLiteral("Find Lower Price"));
    m_findLowerPrice->setObjectName(QStringLiteral("findLowerPriceButton"));
    m_showAlternatives = new QPushButton(QStringLiteral("Show Alternatives"));
    m_showAlternatives->setObjectName(QStringLiteral("showAlternativesButton"));
    // Each click is joined straight to a signal of the tab, with no slot between. The checked flag
    // that clicked carries is dropped, as Qt allows a receiver with fewer arguments.
    connect(m_print, &QPushButton::clicked, this, &ShoppingListTab::printRequested);
    connect(m_export, &QPushButton::clicked, this, &ShoppingListTab::exportRequested);
    connect(m_email, &QPushButton::clicked, this, &ShoppingListTab::emailRequested);
    connect(m_findLowerPrice, &QPushButton::clicked, this, &ShoppingListTab::findLowerPriceRequested);
    connect(m_showAlternatives, &QPushButton::clicked, this, &ShoppingListTab::showAlternativesRequested);

    // The hand-offs at the leading end, the tab switches at the trailing end; on a
    // narrow page the two groups stand one above the other.
    m_buttonBar = new TwoSidedBar({m_print, m_export, m_email}, {m_findLowerPrice, m_showAlternatives});
    column->addWidget(m_buttonBar);

    m_status = plainLabel(QString(), studioFont(TextStyle::callout));
    m_status->setObjectName(QStringLiteral("shoppingListStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Hidden until setExportStatus() has a message, so the empty line takes no room in the column.
    m_status->hide();
    column->addWidget(m_status);

    const DealsCard card = makeCard(QStringLiteral("shoppingListCard"));
    QVBoxLayout* cardColumn = card.rows;
    // The system's fixed-width font brings its own size, so the callout size is copied onto it to
    // match the other text. This needs studioFont() to give a font sized in points: pointSizeF()
    // is -1 for one sized in pixels.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(studioFont(TextStyle::callout).pointSizeF());
    m_text = wrappingLabel(QString(), mono, true);
    m_text->setObjectName(QStringLiteral("shoppingListText"));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Must come after setTextInteractionFlags(), which sets a focus policy of its own. Strong
    // focus lets the Tab key reach the text, which selecting by keyboard needs.
    m_text->setFocusPolicy(Qt::StrongFocus);
    m_text->setAccessibleName(QStringLiteral("Shopping list"));
    cardColumn->addWidget(m_text);
    column->addWidget(card.widget);
}

void ShoppingListTab::showText(const QString& text)
{
    // An unchanged list leaves the label alone, so a selection the owner has made in it survives a
    // refresh.
    if (m_text->text() != text)
        m_text->setText(text);
}

void ShoppingListTab::setExportStatus(const QString& message, StatusKind kind)
{
    m_status->setText(message);
    m_status->setVisible(!message.isEmpty());
    // The last colour may still be set at this point, but the label is hidden and the next message
    // chooses its colour afresh.
    if (message.isEmpty())
        return;
    // The red is looked up for the palette in use at the time of the call. The empty style sheet
    // in the other branch matters after a failure: without it a following "done" message would
    // still be red.
    if (kind == StatusKind::failure)
        m_status->setStyleSheet(QStringLiteral("color: %1").arg(studioColor(StudioColor::red, palette()).name()));
    else
        m_status->setStyleSheet(QString());
}

// The tab does not watch its own resizing, so the owner has to call this when the width changes.
void ShoppingListTab::arrange(int width)
{
    m_buttonBar->arrange(width);
}
