#pragma once

#include <QWidget>

#include <initializer_list>

class QLabel;

// A screen's title block: large bold title over a secondary subtitle at the left,
// the screen's own controls (buttons, pickers, badges) at the right edge.
class PageHeader : public QWidget {
public:
    PageHeader(const QString& title, const QString& subtitle, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    QWidget* trailing() const { return m_trailing; }

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QWidget* m_trailing;
};

// A header's trailing controls side by side, `spacing` apart and centred on one line,
// in one widget to hand to the header.
QWidget* headerControls(std::initializer_list<QWidget*> controls, int spacing = 8);
