/*
 * Makes the fixed-width editors for long texts and fills them without their own change signals.
 */
#include "ui/screens/aibuilder/BuilderEditors.h"

#include "ui/StudioStyle.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QSignalBlocker>

QPlainTextEdit* monospacedEditor(int minimumHeight, const QString& objectName)
{
    auto* editor = new QPlainTextEdit;
    editor->setObjectName(objectName);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(studioFont(TextStyle::body).pointSizeF());
    editor->setFont(mono);
    editor->setMinimumHeight(minimumHeight);
    editor->document()->setDocumentMargin(8);
    // Tab moves the focus on instead of entering a tab character.
    editor->setTabChangesFocus(true);
    return editor;
}

void showQuietly(QPlainTextEdit* editor, const QString& text)
{
    if (editor->toPlainText() == text)
        return;
    // Until the function returns, a listener on the editor's textChanged hears nothing.
    const QSignalBlocker blocker(editor);
    editor->setPlainText(text);
}
