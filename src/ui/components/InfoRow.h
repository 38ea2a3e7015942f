#pragma once

#include <QWidget>

class QLabel;

// A label at the left in the secondary style and its value at the right.
class InfoRow : public QWidget {
public:
    InfoRow(const QString& label, const QString& value, QWidget* parent = nullptr);

    QString label() const;
    QString value() const;
    void setValue(const QString& value);

private:
    QLabel* m_label;
    QLabel* m_value;
};
