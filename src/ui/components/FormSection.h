#pragma once

#include <QWidget>

class QFormLayout;
class QLayout;

// A titled section of a grouped form: the title above a rounded panel holding a form
// layout, labels at the left and controls at the right.
class FormSection : public QWidget {
public:
    explicit FormSection(const QString& title, QWidget* parent = nullptr);

    void addRow(const QString& label, QWidget* field);
    void addWideRow(QWidget* widget);
    void addWideRow(QLayout* layout);

private:
    QFormLayout* m_form = nullptr;
};
