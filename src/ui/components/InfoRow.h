#pragma once

#include <QWidget>

class FittingLabel;
class QLabel;

// A label at the left in the secondary style and its value at the right. The label is
// never cut; a value wider than the room left is truncated with an ellipsis (and shown
// whole in its tooltip), never clipped.
class InfoRow : public QWidget {
    Q_OBJECT
public:
    InfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    void setLabel(const QString& label);
    void setValue(const QString& value);

    QLabel* labelWidget() const { return m_label; }
    FittingLabel* valueWidget() const { return m_value; }

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateToolTip();

    QLabel* m_label;
    FittingLabel* m_value;
};
