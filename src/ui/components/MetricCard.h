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
    FittingLabel* valueLabel() const { return m_value; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateAccessibleName();

    QLabel* m_symbol;
    FittingLabel* m_value;
    QLabel* m_title;
};
