#pragma once

#include <QWidget>

// One line of text that shrinks its font down to a minimum scale when the text does not
// fit, and only then truncates with an ellipsis; it never wraps.
class FittingLabel : public QWidget {
public:
    explicit FittingLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setMinimumScaleFactor(qreal factor) { m_minimumScale = factor; update(); }
    void setTextColor(const QColor& color);

    // The font and text as they are drawn at the current width (tests read these).
    QFont fittedFont() const;
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    qreal m_minimumScale = 1.0;
    QColor m_color;
};
