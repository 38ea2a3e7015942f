#pragma once

#include <QColor>
#include <QWidget>

// A short status in its colour on a capsule tinted with the same colour; one line,
// truncated when the space offered is narrower than the text.
class StatusBadge : public QWidget {
public:
    StatusBadge(const QString& text, const QColor& color, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }
    void setStatus(const QString& text, const QColor& color);
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int horizontalPadding = 8;
    static constexpr int verticalPadding = 4;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};
