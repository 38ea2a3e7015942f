#pragma once

// Small pieces that the template detail pane (TemplateDetailView.cpp) and its tabs
// (TemplateDetailTabs.cpp) both build with.

#include "ui/StudioStyle.h"

class QLabel;
class QString;
class QWidget;

namespace TemplateDetailParts {

QLabel* heading(const QString& text);
QLabel* secondaryText(const QString& text, TextStyle style = TextStyle::body);
// Puts a fresh widget where the old one stood in its layout; the old one goes later,
// since it may be the sender of the signal being handled.
void replaceInLayout(QWidget*& shown, QWidget* fresh);

} // namespace TemplateDetailParts
