#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>

// A plain text that wraps at word boundaries onto at most `maximumLines` lines; when
// it needs more, the last line shown ends in "…". It is as tall as the lines it
// shows at its width.
class LineLimitedLabel : public QWidget {
public:
    LineLimitedLabel(const QString& text, int maximumLines, QWidget* parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString& text);
    // The lines as drawn at the current width, the last one elided when cut short.
    QStringList displayedLines() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QStringList linesAt(int width) const;
    QStringList wrappedAt(int width) const;

    QString m_text;
    int m_maximumLines;
    // The lines at each width asked for: a layout asks for the height at the same few
    // widths again and again, and each answer means shaping the whole text. Emptied
    // when the text, its font or its direction changes.
    mutable QHash<int, QStringList> m_linesByWidth;
};
