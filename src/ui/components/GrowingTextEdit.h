#pragma once

#include <QPlainTextEdit>

// A multi-line text field that grows with its text between a least and a most number
// of lines, then scrolls. Tab moves the focus on instead of typing a tab.
class GrowingTextEdit : public QPlainTextEdit {
public:
    GrowingTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int heightForLines(int lines) const;
    int shownLines() const;

    int m_minimumLines;
    int m_maximumLines;
    int m_linesAtLastSize = 0;
};
