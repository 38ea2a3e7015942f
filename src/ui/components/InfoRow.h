#pragma once

#include <QWidget>

class FittingLabel;
class QLabel;

// A label at the left in the secondary style and its value at the right. The label is
// never cut; a value wider than the room left is truncated with an ellipsis (and shown
// whole in its tooltip), never clipped. An amount of money is never truncated: where it
// does not fit beside the label it goes on a line of its own under it, at the right.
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
    // Whether the value stands on a line of its own under the label (at the row's width).
    bool valueUnderLabel() const { return stacks(width()); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool showsAmount() const;
    bool stacks(int width) const;
    int lineHeight() const;
    void placeParts();
    void updateToolTip();

    QLabel* m_label;
    FittingLabel* m_value;
};
