/*
 * Builds a fixed page from a section's title and symbol: a header saying that the section is not
 * available and, below it, an empty state that repeats this by name.
 */
#include "ui/screens/shell/SectionPlaceholderView.h"

#include "ui/components/EmptyStateView.h"
#include "ui/components/PageHeader.h"

#include <QVBoxLayout>

SectionPlaceholderView::SectionPlaceholderView(AppSection section, QWidget* parent)
    : QWidget(parent)
    , m_section(section)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addWidget(new PageHeader(title(section), QStringLiteral("Not available in this version yet.")));
    // Stretch 1 gives the empty state the height the header leaves.
    column->addWidget(new EmptyStateView(
        title(section) + QStringLiteral(" is not available yet"),
        QStringLiteral("This section is not part of this version of Thistlemarch Pro yet. The other sections "
                       "in the sidebar work as usual."),
        systemImage(section)),
        1);
}
