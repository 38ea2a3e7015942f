/*
 * Builds the cards the deals tabs are laid out on and a bar whose two groups of controls share a
 * line or stack. The bar starts on one line; its owner passes the current width to arrange(),
 * which turns one box layout between the two directions.
 */
#include "ui/screens/deals/DealsParts.h"

#include "ui/StudioStyle.h"
#include "ui/components/Materials.h"
#include "ui/components/TextLabels.h"

#include <QBoxLayout>

namespace {

constexpr int controlSpacing = 8;

QWidget* group(const QList<QWidget*>& controls, bool trailing)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(controlSpacing);
    if (trailing)
        row->addStretch(1);
    for (QWidget* control : controls)
        row->addWidget(control);
    if (!trailing)
        row->addStretch(1);
    return box;
}

} // namespace

DealsCard makeCard(const QString& objectName, int spacing)
{
    auto* card = new ThinMaterialPanel;
    card->setObjectName(objectName);
    auto* rows = new QVBoxLayout(card);
    rows->setContentsMargins(16, 16, 16, 16);
    rows->setSpacing(spacing);
    return {card, rows};
}

TwoSidedBar::TwoSidedBar(const QList<QWidget*>& leading, const QList<QWidget*>& trailing, QWidget* parent)
    : QWidget(parent)
    , m_controls(leading + trailing)
{
    m_groups = new QBoxLayout(QBoxLayout::LeftToRight, this);
    m_groups->setContentsMargins(0, 0, 0, 0);
    m_groups->setSpacing(controlSpacing);
    m_groups->addWidget(group(leading, false));
    m_groups->addWidget(group(trailing, true), 1);
}

void TwoSidedBar::arrange(int width)
{
    // Gaps are counted over both groups together, since the gap between the groups is as wide as
    // those inside them. Controls of 100, 80 and 60 need 2 * 8 + 240 = 256: a width of 256 keeps
    // one line, 255 stacks the groups.
    int needed = int(m_controls.size() - 1) * controlSpacing;
    for (QWidget* control : m_controls)
        needed += control->sizeHint().width();
    const QBoxLayout::Direction direction = width >= needed ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_groups->direction() != direction)
        m_groups->setDirection(direction);
}

bool TwoSidedBar::isOnOneLine() const
{
    return m_groups->direction() == QBoxLayout::LeftToRight;
}
