#pragma once

// Small builders for the controls that forms and headers share.

#include "core/EnumSupport.h"
#include "ui/DesktopBehaviour.h"
#include "ui/StudioStyle.h"
#include "ui/SymbolIcons.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QString>
#include <QVBoxLayout>

// A push button with one of our symbols before its text.
inline QPushButton* symbolButton(const QString& text, const QString& systemImage, const QString& objectName,
                                 const QColor& tint = QColor())
{
    auto* button = new QPushButton(symbolIcon(systemImage, tint), text);
    button->setObjectName(objectName);
    return button;
}

// A button for an action that removes or retires a record: its text and symbol in the
// destructive colour.
inline QPushButton* destructiveButton(const QString& text, const QString& systemImage, const QString& objectName)
{
    const QColor destructive = studioColor(StudioColor::red);
    QPushButton* button = symbolButton(text, systemImage, objectName, destructive);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, destructive);
    button->setPalette(palette);
    return button;
}

// A form's toggle: a check box with its title, on or off.
inline QCheckBox* toggleField(const QString& title, bool on, const QString& objectName)
{
    auto* box = new QCheckBox(title);
    box->setObjectName(objectName);
    box->setChecked(on);
    return box;
}

// A form's text field showing `text` from its start.
inline QLineEdit* textField(const QString& text, const QString& objectName)
{
    auto* edit = new QLineEdit(text);
    edit->setObjectName(objectName);
    edit->setCursorPosition(0);
    return edit;
}

// The column a whole page is laid out in: a 24-point inset all round, 16 points between
// its parts (header, toolbar, content).
inline QVBoxLayout* pageColumn(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    return column;
}

// A page's scrolling content: no frame, the content as wide as the area (so it never
// scrolls sideways) and a vertical bar when it is taller.
inline QScrollArea* pageScrollArea(QWidget* content, const QString& objectName)
{
    auto* area = new QScrollArea;
    area->setObjectName(objectName);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    return area;
}

// A list screen's search field: the prompt inside it, a magnifying glass before the
// text and a button that clears it.
inline QLineEdit* makeSearchField(const QString& prompt, const QString& objectName, const QPalette& palette)
{
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setPlaceholderText(prompt);
    field->setAccessibleName(prompt);
    field->addAction(symbolIcon(QStringLiteral("magnifyingglass"), secondaryTextColor(palette)),
                     QLineEdit::LeadingPosition);
    field->setClearButtonEnabled(true);
    return field;
}

// A picker offering every case's raw text in declaration order.
template <typename Enum>
QComboBox* rawValuePicker(const QString& objectName)
{
    auto* picker = new QComboBox;
    picker->setObjectName(objectName);
    for (Enum item : allCases<Enum>())
        picker->addItem(rawValue(item));
    return picker;
}

// The case a raw-value picker shows.
template <typename Enum>
Enum pickedCase(const QComboBox* picker)
{
    return allCases<Enum>().at(std::size_t(std::max(0, picker->currentIndex())));
}

template <typename Enum>
void pickCase(QComboBox* picker, Enum value)
{
    const std::vector<Enum> cases = allCases<Enum>();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        if (cases[i] == value)
            picker->setCurrentIndex(int(i));
    }
}

// The one filled button of a screen's header: white text on the accent colour, in
// light and dark palettes alike. With the focus it has a white inner edge and the
// focus ring outside it, so the ring never merges with the fill.
inline void makeProminent(QPushButton* button, const QString& systemImage)
{
    button->setIcon(symbolIcon(systemImage, Qt::white));
    button->setProperty(focusRingProperty, true);
    const QColor disabled = blend(prominentFillColor(), button->palette().color(QPalette::Window), 0.55);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; border: none;"
                                         " border-radius: 5px; padding: 5px 12px; }"
                                         "QPushButton:focus { border: 2px solid white; padding: 3px 10px; }"
                                         "QPushButton:hover { background-color: %2; }"
                                         "QPushButton:pressed { background-color: %3; }"
                                         "QPushButton:disabled { background-color: %4; }")
                              .arg(prominentFillColor().name(), prominentHoverColor().name(),
                                   prominentPressedColor().name(), disabled.name()));
}

// Shows a value the screen set itself in its control, without the control reporting
// it back as the owner's edit.
inline void showQuietly(QLineEdit* field, const QString& text)
{
    if (field->text() != text) {
        const QSignalBlocker blocker(field);
        field->setText(text);
    }
}

template <typename Enum>
void showQuietly(QComboBox* picker, Enum value)
{
    if (pickedCase<Enum>(picker) != value) {
        const QSignalBlocker blocker(picker);
        pickCase(picker, value);
    }
}
