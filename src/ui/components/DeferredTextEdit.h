#pragma once

#include <QHash>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include <memory>
#include <vector>

class GrowingTextEdit;

// A multi-line text field for pages that show many of them at once. Until the owner
// first clicks or tabs into it, it only draws its text in a field's frame, at the
// height a GrowingTextEdit would take (from a least to a most number of lines, the
// text wrapped at the width); then a GrowingTextEdit takes its place and from there
// on does the editing. A page of two hundred fields thus opens without two hundred
// text documents.
class DeferredTextEdit : public QWidget {
    Q_OBJECT
public:
    DeferredTextEdit(int minimumLines, int maximumLines, QWidget* parent = nullptr);

    QString text() const;
    // Shows a text without reporting it as the owner's edit.
    void setText(const QString& text);
    void setPlaceholderText(const QString& text);

    // The editor, made on first use; it then fills the field and takes its focus.
    GrowingTextEdit* editor();
    bool hasEditor() const { return m_editor != nullptr; }

    // Until the editor takes over; the editor then gives its own height for its width.
    bool hasHeightForWidth() const override { return m_editor == nullptr; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The owner changed the text in the editor.
    void textEdited(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct EditorMetrics {
        int frameWidth = 0;
        int contentsMargin = 0;
    };
    EditorMetrics editorMetrics() const;
    int frameWidth() const;
    int textInset() const;
    int heightForLines(int lines) const;
    int wrappedLines(int width) const;
    // A text wrapped at a width, its lines placed one under the other, up to the most
    // lines the field shows.
    struct LaidOutText {
        QString text;
        int width = -1;
        int lines = 0;
        std::vector<std::unique_ptr<QTextLayout>> paragraphs;
    };
    LaidOutText layOut(const QString& text, int textWidth) const;
    void forgetLayout();

    QString m_text;
    QString m_placeholder;
    int m_minimumLines;
    int m_maximumLines;
    GrowingTextEdit* m_editor = nullptr;
    // Lines of the text wrapped at each width asked for: a grid's layout asks every
    // field for its height at the same few widths again and again, and wrapping means
    // shaping the whole text. Emptied whenever the text or its font changes.
    mutable QHash<int, int> m_wrappedLines;
    // The text as last laid out, measured or painted: painting at the width measured
    // last needs no second wrapping.
    mutable LaidOutText m_laidOut;
};
