#include "ui/components/InfoRow.h"

#include "ui/StudioStyle.h"
#include "ui/components/FittingLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int labelValueSpacing = 12;

} // namespace

InfoRow::InfoRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label))
    , m_value(new FittingLabel(value))
{
    m_label->setFont(studioFont(TextStyle::callout));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    makeSecondary(m_label);
    m_value->setFont(studioFont(TextStyle::callout, QFont::Medium));
    m_value->setAlignment(Qt::AlignTrailing);
    m_value->setAccessibleName(value);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(labelValueSpacing);
    row->addWidget(m_label);
    row->addWidget(m_value, 1);
}

QString InfoRow::label() const { return m_label->text(); }
QString InfoRow::value() const { return m_value->text(); }

void InfoRow::setLabel(const QString& label)
{
    m_label->setText(label);
    updateGeometry();
}

void InfoRow::setValue(const QString& value)
{
    m_value->setText(value);
    updateToolTip();
}

QSize InfoRow::minimumSizeHint() const
{
    // Room for the whole label and a few characters of the value before it gives way.
    const QFontMetrics metrics(m_value->font());
    const int valueMinimum = std::min(m_value->sizeHint().width(), metrics.horizontalAdvance(QStringLiteral("0000…")));
    return {m_label->sizeHint().width() + labelValueSpacing + valueMinimum,
            std::max(m_label->sizeHint().height(), m_value->sizeHint().height())};
}

void InfoRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    updateToolTip();
}

void InfoRow::updateToolTip()
{
    const bool truncated = m_value->displayedText() != m_value->text();
    m_value->setToolTip(truncated ? m_value->text() : QString());
}
