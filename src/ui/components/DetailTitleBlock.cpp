/*
 * Puts a column of labels and a row of buttons in one box layout, and turns that layout between
 * side by side and stacked as the width changes. Each resize compares the new width with what both
 * parts need next to each other, and rearranges only when the answer changes. That need comes from
 * the children's hints, not from the present arrangement, so switching does not move the
 * threshold.
 */
#include "ui/components/DetailTitleBlock.h"

#include "ui/components/FormControls.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

namespace {

constexpr int spacing = 8;

} // namespace

DetailTitleBlock::DetailTitleBlock(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QBoxLayout(QBoxLayout::LeftToRight, this))
    , m_lines(new QVBoxLayout)
    , m_actions(new QWidget)
    , m_actionRow(new QHBoxLayout(m_actions))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(spacing);
    m_lines->setContentsMargins(0, 0, 0, 0);
    m_lines->setSpacing(6);
    m_actionRow->setContentsMargins(0, 0, 0, 0);
    m_actionRow->setSpacing(spacing);
    m_layout->addLayout(m_lines, 1);
    m_layout->addWidget(m_actions, 0, Qt::AlignTop);
}

void DetailTitleBlock::addLine(QLabel* label)
{
    m_lines->addWidget(label);
}

void DetailTitleBlock::addAction(QPushButton* button)
{
    m_actionRow->addWidget(button);
}

std::pair<QPushButton*, QPushButton*> DetailTitleBlock::addEditAndDelete(const QString& editObjectName,
                                                                         const QString& deleteObjectName)
{
    QPushButton* edit = symbolButton(tr("Edit"), QStringLiteral("pencil"), editObjectName);
    QPushButton* remove = destructiveButton(tr("Delete"), QStringLiteral("trash"), deleteObjectName);
    for (QPushButton* button : {edit, remove}) {
        button->setAutoDefault(false);
        addAction(button);
    }
    return {edit, remove};
}

int DetailTitleBlock::besideWidth() const
{
    int lines = 0;
    for (int i = 0; i < m_lines->count(); ++i) {
        if (QWidget* widget = m_lines->itemAt(i)->widget())
            lines = std::max(lines, widget->minimumSizeHint().width());
    }
    return lines + spacing + m_actions->sizeHint().width();
}

// The layout's own hint, while side by side, adds both widths; a parent honouring it would never
// let the block get narrow enough to stack.
QSize DetailTitleBlock::minimumSizeHint() const
{
    // What the stacked arrangement needs, whichever is shown now.
    int width = m_actions->sizeHint().width();
    for (int i = 0; i < m_lines->count(); ++i) {
        if (QWidget* widget = m_lines->itemAt(i)->widget())
            width = std::max(width, widget->minimumSizeHint().width());
    }
    return {width, QWidget::minimumSizeHint().height()};
}

void DetailTitleBlock::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const bool beside = event->size().width() >= besideWidth();
    if (beside != m_beside)
        arrange(beside);
}

void DetailTitleBlock::arrange(bool beside)
{
    m_beside = beside;
    m_layout->setDirection(beside ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_layout->setAlignment(m_actions, beside ? Qt::AlignTop : Qt::AlignLeading);
    // Stacking changes the height needed, so the parent layout has to ask again.
    updateGeometry();
}
