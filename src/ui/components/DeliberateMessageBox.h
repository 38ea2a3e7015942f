#pragma once

#include <QMessageBox>
#include <QTimer>

#include <chrono>

class QPushButton;

// A message with one button ("OK") that the owner is to read, not wave away: it may
// appear while the owner is typing or clicking in a form, and takes none of that as its
// answer. Its button answers only once the box has been up, with the keyboard quiet, for a
// moment (as browsers hold back the buttons of their security prompts); a key pressed
// before then, or any key but Return and Enter (Escape among them), starts that moment
// again. The button never takes the keyboard's focus, so a typed space is never a press.
//
// The message counts as read only when its button was pressed so (wasRead(), read()): a
// box closed any other way (by a quit or a signal closing every window, or by the window's
// own close button) was not read.
class DeliberateMessageBox : public QMessageBox {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds answerDelay{1000};

    DeliberateMessageBox(QMessageBox::Icon icon, const QString& title, const QString& text, QWidget* parent = nullptr);

    // Whether its button answers now.
    bool answers() const;
    bool wasRead() const { return m_read; }
    QPushButton* button() const { return m_button; }

signals:
    // Its button was pressed once it answered.
    void read();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void holdBack();

    QPushButton* m_button = nullptr;
    QTimer m_quiet;
    bool m_read = false;
};
