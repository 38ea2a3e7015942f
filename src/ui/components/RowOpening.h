#pragma once

// Opening a row as on every desktop: a double-click on a row, or Enter (Return or the
// keypad's Enter) while the view has the keyboard focus and a current row, runs `open`
// with that row's index. A single click only chooses the row, whatever the desktop's
// single-click setting, so a detail pane beside the list keeps following the choice.

#include <QModelIndex>

#include <functional>

class QAbstractItemView;

void openRowsWith(QAbstractItemView* view, std::function<void(const QModelIndex&)> open);
