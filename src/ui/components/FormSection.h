#pragma once

#include <QList>
#include <QWidget>

class QFormLayout;
class QLabel;
class QLayout;

// A titled section of a grouped form: the title above a rounded panel holding a form
// layout, labels at the left and controls at the right.
class FormSection : public QWidget {
public:
    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    void addRow(const QString& label, QWidget* field);
    void addWideRow(QWidget* widget);
    void addWideRow(QLayout* layout);

    // The widest label's width, and a width every label takes, so that the fields of
    // several sections line up.
    int widestLabel() const;
    void setLabelWidth(int width);

private:
    QFormLayout* m_form = nullptr;
    QList<QLabel*> m_labels;
};
