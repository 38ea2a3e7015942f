/*
 * Lays out a title over its subtitle, with an optional widget of controls at the far end of the
 * row. That place takes a single widget, so headerControls packs several controls into one.
 */
#include "ui/components/PageHeader.h"

#include "ui/StudioStyle.h"

#include "ui/components/TextLabels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

PageHeader::PageHeader(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
    : QWidget(parent)
    , m_title(new QLabel(title))
    , m_subtitle(new WrappedTextLabel(subtitle))
    , m_trailing(trailing)
{
    m_title->setFont(studioFont(TextStyle::largeTitle, QFont::Bold));
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle->setFont(studioFont(TextStyle::body));
    m_subtitle->setTextFormat(Qt::PlainText);
    makeSecondary(m_subtitle);

    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->setContentsMargins(0, 0, 0, 0);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 12);
    // The titles take the spare width, which pushes the controls to the edge.
    row->addLayout(titles, 1);
    row->addStretch(0);
    // May be null: the titles then have the row to themselves.
    if (m_trailing)
        row->addWidget(m_trailing, 0, Qt::AlignVCenter);
}

QString PageHeader::title() const { return m_title->text(); }
QString PageHeader::subtitle() const { return m_subtitle->text(); }

QWidget* headerControls(std::initializer_list<QWidget*> controls, int spacing)
{
    // Made without a parent: it belongs to the caller until a layout or parent takes it, and owns
    // the controls added below.
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* control : controls)
        layout->addWidget(control, 0, Qt::AlignVCenter);
    return row;
}
