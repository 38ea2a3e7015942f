/*
 * Builds a titled panel of form rows and keeps the label columns of several such panels in line.
 * Rows go into one form layout on a painted panel, and each labelled row also puts its label in a
 * list of its own. That list is what the label column is measured from and widened through, so a
 * page adds its rows first and aligns its sections afterwards.
 */
#include "ui/components/FormSection.h"

#include "ui/StudioStyle.h"
#include "ui/components/Materials.h"
#include "ui/components/StackingFormLayout.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The rounded background of one form section: the base colour on light windows; on
// dark ones a shade lighter than the window, so the (base-coloured) fields on it
// still show their edges.
class RoundedPanel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    // Paints the whole panel itself and does not call QFrame's painting, so a frame style set on
    // it would not show.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        QColor border = palette().color(QPalette::Mid);
        border.setAlphaF(0.45f);
        const QPalette& colors = palette();
        paintRoundedPanel(painter, rect(), 8, border,
                          isDarkPalette(colors)
                              ? blend(colors.color(QPalette::Window), colors.color(QPalette::WindowText), 0.06)
                              : colors.color(QPalette::Base));
    }
};

} // namespace

FormSection::FormSection(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* heading = new QLabel(title);
    heading->setFont(studioFont(TextStyle::headline));
    heading->setTextFormat(Qt::PlainText);
    makeSecondary(heading);

    auto* panel = new RoundedPanel;
    m_form = new StackingFormLayout(panel);
    m_form->setContentsMargins(panelMargin, 12, panelMargin, 12);
    m_form->setHorizontalSpacing(fieldSpacing);
    m_form->setVerticalSpacing(10);
    m_form->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_form->setRowWrapPolicy(QFormLayout::DontWrapRows);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(heading);
    column->addWidget(panel);
}

// The label's text doubles as the field's accessible name, which FormRefusals::fieldName() reads
// to name a refused field in its line.
void FormSection::addRow(const QString& label, QWidget* field)
{
    auto* text = new QLabel(label);
    text->setFont(studioFont(TextStyle::body));
    text->setTextFormat(Qt::PlainText);
    text->setBuddy(field);
    field->setAccessibleName(label);
    // Every field of the column ends at the same readable width (one set narrower keeps its own).
    if (field->maximumWidth() == QWIDGETSIZE_MAX)
        field->setMaximumWidth(readableFieldWidth(field->font()));
    // The limit above is taken from the field's font at this moment; a font set later leaves it as
    // it was.
    m_form->addRow(text, field);
    m_labels.append(text);
}

// Rows that are hidden still count, so the column keeps its width when setRowVisible() shows or
// hides one. Wide rows have no label here; without labels the result is 0.
int FormSection::widestLabel() const
{
    int widest = 0;
    for (const QLabel* label : m_labels)
        widest = std::max(widest, label->sizeHint().width());
    return widest;
}

void FormSection::setLabelWidth(int width)
{
    for (QLabel* label : m_labels)
        label->setMinimumWidth(width);
}

// Two passes, since no section can be set before all are measured: widest labels of 80 and 120
// give both sections 120. A label added later is not widened until this runs again.
void FormSection::alignLabelColumns(const QList<FormSection*>& sections)
{
    int widest = 0;
    for (const FormSection* each : sections)
        widest = std::max(widest, each->widestLabel());
    for (FormSection* each : sections)
        each->setLabelWidth(widest);
}

int FormSection::readableFieldWidth(const QFont& font)
{
    return QFontMetrics(font).averageCharWidth() * 44;
}

void FormSection::addWideRow(QWidget* widget)
{
    m_form->addRow(widget);
}

void FormSection::addWideRow(QLayout* layout)
{
    m_form->addRow(layout);
}

void FormSection::setRowVisible(QWidget* field, bool visible)
{
    m_form->setRowVisible(field, visible);
}
