/*
 * Stacks a symbol, a value and a caption in a tile and paints the tile's rounded ground itself.
 * The texts live in the labels and are read back from them, while the symbol's name and tint are
 * kept as members, because a new tint means rendering the pixmap again. setValue also renews the
 * accessible name, which is put together from both labels.
 */
#include "ui/components/MetricCard.h"

#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"
#include "ui/components/FittingLabel.h"
#include "ui/components/Materials.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

constexpr int symbolSize = 22;

} // namespace

MetricCard::MetricCard(const QString& title, const QString& value, const QString& systemImage, const QColor& tint,
                       QWidget* parent)
    : QWidget(parent)
    , m_systemImage(systemImage)
    , m_tint(tint)
    , m_symbol(new QLabel)
    , m_value(new FittingLabel(value))
    , m_title(new QLabel(title))
{
    // Rendered at the screen's pixel ratio, so that the symbol stays sharp on dense displays.
    m_symbol->setPixmap(symbolPixmap(systemImage, symbolSize, tint, devicePixelRatioF()));
    m_symbol->setFixedSize(symbolSize, symbolSize);

    m_value->setFont(studioFont(TextStyle::title2, QFont::Bold));
    m_value->setMinimumScaleFactor(0.75);

    m_title->setFont(studioFont(TextStyle::callout));
    m_title->setTextFormat(Qt::PlainText);
    makeSecondary(m_title);

    auto* symbolRow = new QHBoxLayout;
    symbolRow->setContentsMargins(0, 0, 0, 0);
    symbolRow->addWidget(m_symbol);
    symbolRow->addStretch(1);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    column->addLayout(symbolRow);
    column->addWidget(m_value);
    column->addWidget(m_title);

    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Comes after both labels exist, as it reads its words from them.
    updateAccessibleName();
}

QString MetricCard::title() const { return m_title->text(); }
QString MetricCard::value() const { return m_value->text(); }

void MetricCard::setValue(const QString& value)
{
    m_value->setText(value);
    updateAccessibleName();
}

void MetricCard::setTint(const QColor& tint)
{
    // The same tint again costs no new pixmap.
    if (tint == m_tint)
        return;
    m_tint = tint;
    m_symbol->setPixmap(symbolPixmap(m_systemImage, symbolSize, tint, devicePixelRatioF()));
}

void MetricCard::updateAccessibleName()
{
    // Read as one element: the figure and what it means.
    setAccessibleName(m_value->text() + QStringLiteral(", ") + m_title->text());
}

void MetricCard::paintEvent(QPaintEvent*)
{
    // Paints only the ground; the labels are child widgets and draw themselves on top of it.
    QPainter painter(this);
    paintThinMaterial(painter, rect(), palette(), 8);
}
