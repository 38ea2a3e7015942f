#pragma once

#include <QFormLayout>

// A form layout with two arrangements. While its rectangle has room for the label
// column, the spacing and a usable field, it is the plain form: labels in a column at
// the left, fields beside them. In a narrower rectangle every label stands above its
// field and every field takes the whole width (up to its own maximum), so a narrow
// sheet neither cuts a field at the right nor clips a label. Rows that span the form
// (no label) keep the whole width in both arrangements.
//
// Its minimum width is the stacked one, so a scrolling sheet can narrow it. While
// stacked, its height follows its width; beside, it sizes itself as QFormLayout does.
class StackingFormLayout : public QFormLayout {
public:
    explicit StackingFormLayout(QWidget* parent = nullptr);

    // Whether the rows stand label above field in a rectangle `width` wide.
    bool stacksAt(int width) const;
    // The arrangement of the last layout pass.
    bool isStacked() const { return m_stacked; }

    // The least width of the stacked arrangement, and its height at `width`.
    int stackedMinimumWidth() const;
    int stackedHeight(int width) const;

    void setGeometry(const QRect& rect) override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    // The space between a label and the field under it.
    static constexpr int labelGap = 4;

    // The narrowest a field beside the labels may be and still be used comfortably:
    // about 20 characters of `font`.
    static int usableFieldWidth(const QFont& font);

private:
    // Places the stacked rows in `rect` when `place` is set; returns their height.
    int stack(const QRect& rect, bool place) const;

    bool m_stacked = false;
};
