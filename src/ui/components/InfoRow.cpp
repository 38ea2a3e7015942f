#include "ui/components/InfoRow.h"

#include "ui/StudioStyle.h"

#include <QHBoxLayout>
#include <QLabel>

InfoRow::InfoRow(const QString& label, const QString& value, QWidget* parent)
    : QWidget(parent)
    , m_label(new QLabel(label))
    , m_value(new QLabel(value))
{
    m_label->setFont(studioFont(TextStyle::callout));
    m_label->setTextFormat(Qt::PlainText);
    makeSecondary(m_label);
    m_value->setFont(studioFont(TextStyle::callout, QFont::Medium));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_label);
    row->addStretch(1);
    row->addWidget(m_value);
}

QString InfoRow::label() const { return m_label->text(); }
QString InfoRow::value() const { return m_value->text(); }
void InfoRow::setValue(const QString& value) { m_value->setText(value); }
