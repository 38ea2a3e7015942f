#pragma once

#include <QWidget>

class QLabel;

// What a list shows when it has nothing to show: a symbol, a headline and a short message.
class EmptyStateView : public QWidget {
public:
    EmptyStateView(const QString& title, const QString& message, const QString& systemImage, QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    QLabel* messageLabel() const { return m_message; }

private:
    QLabel* m_title;
    QLabel* m_message;
};
