#pragma once

// The "SVG Export Center" page: a fixed guide to getting a design onto the cutting
// machine, the export workflow and the rules every exported SVG keeps. It holds no
// data and has no actions; the designer and the AI project builder do the exporting.

#include <QList>
#include <QWidget>

class CommercialListPanel;
class StatusBadge;

class SVGExportCenterView : public QWidget {
    Q_OBJECT
public:
    explicit SVGExportCenterView(QWidget* parent = nullptr);

    StatusBadge* badge() const { return m_badge; }
    // The workflow panel, then the preflight rules.
    const QList<CommercialListPanel*>& panels() const { return m_panels; }

private:
    StatusBadge* m_badge = nullptr;
    QList<CommercialListPanel*> m_panels;
};
