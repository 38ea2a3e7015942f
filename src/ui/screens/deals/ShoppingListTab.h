#pragma once

// The Shopping List tab: "Print / Save PDF", "Export Text", "Email", "Find Lower
// Price" and "Show Alternatives", a line saying what became of them, and the whole list text
// in a monospaced card the owner can select and copy from. The screen does the work.

#include <QWidget>

class QLabel;
class QPushButton;
class TwoSidedBar;

class ShoppingListTab : public QWidget {
    Q_OBJECT
public:
    explicit ShoppingListTab(QWidget* parent = nullptr);

    void showText(const QString& text);
    // What became of a hand-off: a file written, or why nothing was (in red).
    enum class StatusKind { done, failure };
    // Shown under the buttons while not empty.
    void setExportStatus(const QString& message, StatusKind kind = StatusKind::failure);

    // The hand-offs and the tab switches on one line where they fit that width, else
    // on two.
    void arrange(int width);

    QPushButton* printButton() const { return m_print; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* emailButton() const { return m_email; }
    QPushButton* findLowerPriceButton() const { return m_findLowerPrice; }
    QPushButton* showAlternativesButton() const { return m_showAlternatives; }
    QLabel* statusLabel() const { return m_status; }
    QLabel* textLabel() const { return m_text; }

signals:
    void printRequested();
    void exportRequested();
    void emailRequested();
    void findLowerPriceRequested();
    void showAlternativesRequested();

private:
    TwoSidedBar* m_buttonBar = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_email = nullptr;
    QPushButton* m_findLowerPrice = nullptr;
    QPushButton* m_showAlternatives = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_text = nullptr;
};
