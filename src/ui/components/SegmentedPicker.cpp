/*
 * Builds one checkable button per choice in an exclusive group and lays them out in a grid that
 * follows the width. Clicks and arrow keys both end in choose, which reports a new choice, while
 * setCurrentIndex changes it silently. A resize goes through columnsFor to arrange, using the
 * widest bold button measured in the constructor.
 */
#include "ui/components/SegmentedPicker.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

SegmentedPicker::SegmentedPicker(const QString& title, const QStringList& choices, QWidget* parent)
    : QWidget(parent)
{
    setAccessibleName(title);
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    for (int i = 0; i < choices.size(); ++i) {
        auto* button = new QPushButton(choices.at(i));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setAccessibleDescription(title);
        // Measured in bold, as the chosen button is drawn, so choosing never widens it.
        QFont bold = button->font();
        bold.setBold(true);
        const QFont plain = button->font();
        button->setFont(bold);
        m_buttonWidth = std::max(m_buttonWidth, button->sizeHint().width());
        button->setFont(plain);
        // The group unchecks the former choice, which toggles too, so its bold goes without
        // further code.
        connect(button, &QPushButton::toggled, button, [button](bool checked) {
            QFont font = button->font();
            font.setBold(checked);
            button->setFont(font);
        });
        // The picker decides how many buttons share a row, so each title fits its button.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->installEventFilter(this);
        // The id equals the button's place in m_buttons, so choose can take it as an index.
        m_group->addButton(button, i);
        m_buttons.append(button);
    }
    // idClicked comes from clicks and not from setChecked, which keeps setCurrentIndex from
    // emitting chosen.
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedPicker::choose);
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(spacing);
    if (!m_buttons.isEmpty())
        m_buttons.first()->setChecked(true);
    arrange(int(m_buttons.size()));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void SegmentedPicker::setCurrentIndex(int index)
{
    if (index < 0 || index >= m_buttons.size())
        return;
    m_current = index;
    m_buttons.at(index)->setChecked(true);
}

void SegmentedPicker::choose(int index)
{
    // Clicking the chosen button, or pressing an arrow at either end of the row, arrives here with
    // the same index and is not reported.
    if (index == m_current)
        return;
    m_current = index;
    m_buttons.at(index)->setChecked(true);
    emit chosen(index);
}

int SegmentedPicker::columnsFor(int width) const
{
    const int count = int(m_buttons.size());
    if (count == 0)
        return 1;
    // The last button needs no gap after it, hence the spacing added to the width. With 8 buttons
    // 100 wide and a width of 620, 624 / 104 gives 6 fitting, so 2 rows, then 4 columns: 4 + 4
    // rather than 6 + 2.
    const int fitting = std::clamp((width + spacing) / (m_buttonWidth + spacing), 1, count);
    const int rows = (count + fitting - 1) / fitting;
    return (count + rows - 1) / rows;
}

void SegmentedPicker::arrange(int columns)
{
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QPushButton* button : m_buttons)
        m_grid->removeWidget(button);
    for (int i = 0; i < m_buttons.size(); ++i)
        m_grid->addWidget(m_buttons.at(i), i / columns, i % columns);
    // Columns no longer used go back to stretch 0, or they would keep a share of the width while
    // empty.
    for (int c = 0; c < m_buttons.size(); ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    updateGeometry();
}

QSize SegmentedPicker::sizeHint() const
{
    // Every title whole on one row.
    const int count = int(m_buttons.size());
    const int height = m_buttons.isEmpty() ? 0 : m_buttons.first()->sizeHint().height();
    return {count * m_buttonWidth + (count - 1) * spacing, height};
}

void SegmentedPicker::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange(columnsFor(width()));
}

bool SegmentedPicker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const int at = int(m_buttons.indexOf(static_cast<QPushButton*>(watched)));
        int next = -1;
        if (key == Qt::Key_Right || key == Qt::Key_Down)
            next = std::min(at + 1, int(m_buttons.size()) - 1);
        else if (key == Qt::Key_Left || key == Qt::Key_Up)
            next = std::max(at - 1, 0);
        // An object that is not one of the buttons gives -1, yet Left would still make next 0, so
        // both are checked.
        if (next >= 0 && at >= 0) {
            m_buttons.at(next)->setFocus(Qt::TabFocusReason);
            choose(next);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
