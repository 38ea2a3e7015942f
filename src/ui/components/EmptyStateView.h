#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QLabel;

// Lays out a state that stands in for a screen's content (nothing to show, records still
// being read) in `view`: a mark (a symbol, a progress bar), the headline and the message,
// centred, the message secondary and of a readable width.
void layOutState(QWidget* view, QWidget* mark, QLabel* title, QLabel* message);

// What a list shows when it has nothing to show: a symbol, a headline and a short message.
class EmptyStateView : public QWidget {
public:
    EmptyStateView(const QString& title, const QString& message, const QString& systemImage, QWidget* parent = nullptr);

    QString title() const;
    QString message() const;
    QLabel* messageLabel() const { return m_message; }
    QLabel* symbolLabel() const { return m_symbol; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static constexpr int symbolSize = 38;
    void drawSymbol();

    QString m_systemImage;
    QLabel* m_symbol;
    QColor m_drawnColor;
    qreal m_drawnRatio = 0;
    QLabel* m_title;
    QLabel* m_message;
};
