#pragma once

#include <QColor>
#include <QWidget>

class FittingLabel;
class QLabel;

// A tile with a tinted symbol, a large value and its caption, for dashboard-style figures.
class MetricCard : public QWidget {
public:
    MetricCard(const QString& title, const QString& value, const QString& systemImage, const QColor& tint,
               QWidget* parent = nullptr);

    QString title() const;
    QString value() const;
    void setValue(const QString& value);
    // The colour of the symbol, for a figure whose colour tells whether it is as it should be.
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    FittingLabel* valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();

    QString m_systemImage;
    QColor m_tint;
    QLabel* m_symbol;
    FittingLabel* m_value;
    QLabel* m_title;
};
