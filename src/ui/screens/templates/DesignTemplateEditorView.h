#pragma once

// The sheet in which the owner creates a design template or changes the descriptive
// fields of one: name, category, tags, finished size and unit, and the text of its
// starter text layer. It never moves, scales or removes a layer; the designer does.
// Save checks the form, writes the record (a new one gets one starter layer), saves
// the store and closes; a refused Save shows its message in red and keeps the values.

#include "core/StudioClock.h"
#include "services/templates/DesignTemplateDraft.h"
#include "ui/components/EditorSheet.h"

#include <QUuid>

class DecimalField;
class DesignTemplate;
class QComboBox;
class QLineEdit;
class StoreContext;

// What opens the editor: a fresh id for every press, so each opens a fresh sheet, and
// the template to edit (none for a new one).
struct DesignTemplateEditorRequest {
    QUuid id;
    DesignTemplate* template_ = nullptr;
};

class DesignTemplateEditorView : public EditorSheet {
    Q_OBJECT
public:
    DesignTemplateEditorView(StoreContext& store, DesignTemplate* designTemplate, QWidget* parent = nullptr);

    // Where the changed and created dates come from.
    StudioClock now = systemNow;

    DesignTemplate* designTemplate() const { return m_template; }
    // The values as the form holds them now.
    DesignTemplateDraft draft() const;
    // The starter layer the form's values make now.
    DesignElementDTO starterElement() const { return draft().starterElement(QUuid::createUuid()); }

    QLineEdit* nameField() const { return m_name; }
    QComboBox* categoryPicker() const { return m_category; }
    QLineEdit* tagsField() const { return m_tags; }
    QComboBox* unitPicker() const { return m_unit; }
    DecimalField* widthField() const { return m_width; }
    DecimalField* heightField() const { return m_height; }
    QLineEdit* starterTextField() const { return m_starterText; }

    QString sheetName() const override;

protected:
    bool commit() override;

private:
    StoreContext& m_store;
    DesignTemplate* m_template;

    QLineEdit* m_name = nullptr;
    QComboBox* m_category = nullptr;
    QLineEdit* m_tags = nullptr;
    QComboBox* m_unit = nullptr;
    DecimalField* m_width = nullptr;
    DecimalField* m_height = nullptr;
    QLineEdit* m_starterText = nullptr;
};
