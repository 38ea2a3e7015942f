#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;

// What stands in for a screen whose records are still being read: a headline, a short
// message and a bar that moves without telling how far along it is. It looks like the
// empty state of a list, so the screen that replaces it does not jump.
class LoadingStateView : public QWidget {
    Q_OBJECT
public:
    LoadingStateView(const QString& title, const QString& message, QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    QProgressBar* progressBar() const { return m_progress; }

private:
    QLabel* m_title;
    QLabel* m_message;
    QProgressBar* m_progress;
};
