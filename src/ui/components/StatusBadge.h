#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include <optional>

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

    // What every badge shares, for list rows that paint their badges rather than
    // hold a widget per row: the font, the size a text asks for, and the painting.
    // On a selected row an underlay (the list's own background) keeps the colours.
    static QFont badgeFont();
    static QSize sizeFor(const QString& text, const QFont& font);
    static void paint(QPainter& painter, const QRect& rect, const QString& text, const QColor& color,
                      const QFont& font, const std::optional<QColor>& underlay = std::nullopt);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A studio colour takes its shade for the new palette (light or dark).
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    QColor m_color;
};
