#pragma once

#include <QFont>
#include <QString>

class QWidget;

// A note of the deals screen: one of our symbols before a wrapping text, both in the
// secondary colour.
QWidget* symbolTextLine(const QString& text, const QString& systemImage, const QFont& font);
