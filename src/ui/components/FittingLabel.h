#pragma once

#include <QWidget>

// One line of text that shrinks its font down to a minimum scale when the text does not
// fit, and only then truncates with an ellipsis; it never wraps. With the minimum scale
// left at 1 it only truncates, with the ellipsis. Lines follow the interface's
// direction, whatever the direction of the text.
// An amount of money is never truncated: the label asks for room for all of it at the
// minimum scale, and where a layout gives it less it shows the mark that the amount
// does not fit (the whole amount in its tooltip).
class FittingLabel : public QWidget {
public:
    explicit FittingLabel(const QString& text = {}, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    void setMinimumScaleFactor(qreal factor)
    {
        m_minimumScale = factor;
        updateGeometry();
        update();
    }
    void setTextColor(const QColor& color);
    // Leading (the default) or trailing, in the interface's direction.
    void setAlignment(Qt::Alignment horizontal) { m_alignment = horizontal; update(); }

    // The font and text as they are drawn at the current width (tests read these).
    QFont fittedFont() const;
    QString displayedText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_text;
    bool m_amount = false;
    qreal m_minimumScale = 1.0;
    QColor m_color;
    Qt::Alignment m_alignment = Qt::AlignLeading;
    mutable QSize m_sizeHint; // of the text at full size; measured when first asked
};
