/*
 * Builds a page of fixed text once, in the constructor: a header with a badge, then two list
 * panels in a scrolling column. Nothing is connected or refreshed later, so a change to the
 * wording is made here and nowhere else.
 */
#include "ui/screens/commercial/SVGExportCenterView.h"

#include "ui/StudioStyle.h"
#include "ui/components/PageHeader.h"
#include "ui/components/StatusBadge.h"
#include "ui/screens/commercial/CommercialComponents.h"

#include <QVBoxLayout>

SVGExportCenterView::SVGExportCenterView(QWidget* parent)
    : QWidget(parent)
{
    m_badge = new StatusBadge(QStringLiteral("Cricut Handoff"), studioColor(StudioColor::green, palette()));
    m_badge->setObjectName(QStringLiteral("handoffBadge"));
    auto* header = new PageHeader(QStringLiteral("SVG Export Center"),
                                  QStringLiteral("Prepare Cricut-ready files, handoff folders, and cut-safe validation notes."),
                                  m_badge);
    QVBoxLayout* column = commercialPageColumn(this, header, QStringLiteral("svgExportCenterScrollArea"));
    // The page adds no field or button that could take the focus, so keyboard scrolling is asked
    // for separately.
    letKeyboardScroll(this);

    auto* workflow = new CommercialListPanel(
        QStringLiteral("Supported Export Workflow"),
        {QStringLiteral("Create or generate an SVG in Designer or AI Project Builder."),
         QStringLiteral("Use Cricut Handoff to write a local package with master, layer, and tiled files."),
         QStringLiteral("Open Cricut Design Space, choose Upload, then select the SVG manually."),
         QStringLiteral("Review colors, sizing, and layer grouping before cutting.")});
    workflow->setObjectName(QStringLiteral("workflowPanel"));
    auto* rules = new CommercialListPanel(
        QStringLiteral("Preflight Rules"),
        {QStringLiteral("No scripts, filters, remote references, or embedded executable content."),
         QStringLiteral("Large projects should use tiled panel exports."),
         QStringLiteral("Editable text may need conversion to outlines before final commercial cutting."),
         QStringLiteral("The app does not control Cricut hardware or upload to a Cricut account.")});
    rules->setObjectName(QStringLiteral("preflightPanel"));
    // One loop sets both the order on screen and the order in m_panels. Callers of panels() count
    // on the workflow coming first, so the two must not be swapped.
    for (CommercialListPanel* panel : {workflow, rules}) {
        column->addWidget(panel);
        m_panels.append(panel);
    }
    // Takes up the spare height, so the panels stay together at the top of a tall window.
    column->addStretch(1);
}
