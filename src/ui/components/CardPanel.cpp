/*
 * Keeps the card's content in one margined column and paints the rounded panel behind it across
 * the widget's whole rectangle.
 */
#include "ui/components/CardPanel.h"

#include "ui/components/Materials.h"

#include <QPainter>
#include <QVBoxLayout>

CardPanel::CardPanel(int margin, int spacing, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_column->setSpacing(spacing);
}

void CardPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), 8);
}
