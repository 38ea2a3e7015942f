#pragma once

// Pieces the deals screen's panels and tabs share.

#include "ui/components/SymbolTextLine.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

class QBoxLayout;
class QVBoxLayout;
class ThinMaterialPanel;

// A card of a tab: rows on the thin material, inset 16, `spacing` apart.
struct DealsCard {
    ThinMaterialPanel* widget;
    QVBoxLayout* rows;
};
DealsCard makeCard(const QString& objectName, int spacing = 10);

// A row of controls in two groups, one at the leading end and one at the trailing
// end; where both do not fit the width given to arrange(), the trailing group goes
// under the leading one.
class TwoSidedBar : public QWidget {
public:
    TwoSidedBar(const QList<QWidget*>& leading, const QList<QWidget*>& trailing, QWidget* parent = nullptr);

    void arrange(int width);
    bool isOnOneLine() const;

private:
    QList<QWidget*> m_controls;
    QBoxLayout* m_groups = nullptr;
};
