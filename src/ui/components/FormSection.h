#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLayout;
class StackingFormLayout;

// A titled section of a grouped form: the title above a rounded panel holding a form
// layout, labels at the left and controls at the right. Fields stop at a readable
// width rather than stretching across a wide window. Too narrow for the label column
// beside a usable field, each label stands above its field (see StackingFormLayout).
class FormSection : public QWidget {
    Q_OBJECT
public:
    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    void addRow(const QString& label, QWidget* field);
    void addWideRow(QWidget* widget);
    void addWideRow(QLayout* layout);
    // Shows or hides the row of `field`, its label with it.
    void setRowVisible(QWidget* field, bool visible);

    // The widest label's width, and a width every label takes, so that the fields of
    // several sections line up.
    int widestLabel() const;
    void setLabelWidth(int width);

    // Gives the sections of one sheet or page one label column.
    static void alignLabelColumns(const QList<FormSection*>& sections);

    // The panel's inner margin at the left and right, and the space between the label
    // column and the fields.
    static constexpr int panelMargin = 16;
    static constexpr int fieldSpacing = 16;

    // The widest a field grows: room for about 44 characters of `font`.
    static int readableFieldWidth(const QFont& font);

private:
    StackingFormLayout* m_form = nullptr;
    QList<QLabel*> m_labels;
};
