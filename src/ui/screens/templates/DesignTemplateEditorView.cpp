/*
 * Fills the sheet's fields from a DesignTemplateDraft and turns the fields back into one on Save.
 * The constructor starts from the record's values, or from a default draft when there is no
 * record, and gives followRecord the pairing of draft members and fields. Reading goes through
 * draft(), which collects the fields afresh at each call. commit() checks such a draft before it
 * touches anything, then writes it to the record or inserts a new one and saves the store.
 */
#include "ui/screens/templates/DesignTemplateEditorView.h"

#include "models/DesignTemplate.h"
#include "services/design/DesignMeasurement.h"
#include "store/StoreContext.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"

#include <QComboBox>
#include <QLineEdit>

// A null designTemplate means a new template. It picks the title here, the default draft below and
// the insert in commit().
DesignTemplateEditorView::DesignTemplateEditorView(StoreContext& store, DesignTemplate* designTemplate,
                                                   QWidget* parent)
    : EditorSheet(designTemplate ? QStringLiteral("Edit Template") : QStringLiteral("New Template"), QSize(540, 440),
                  parent)
    , m_store(store)
    , m_template(designTemplate)
{
    const DesignTemplateDraft start = designTemplate ? DesignTemplateDraft::of(*designTemplate)
                                                     : DesignTemplateDraft();

    auto* templateSection = new FormSection(QStringLiteral("Template"));
    m_name = textField(start.name, QStringLiteral("templateNameField"));
    m_category = rawValuePicker<TemplateCategory>(QStringLiteral("templateCategoryPicker"));
    pickCase(m_category, start.category);
    m_tags = textField(start.tagsText, QStringLiteral("templateTagsField"));
    templateSection->addRow(QStringLiteral("Name"), m_name);
    templateSection->addRow(QStringLiteral("Category"), m_category);
    templateSection->addRow(QStringLiteral("Tags"), m_tags);
    addSection(templateSection);

    auto* sizeSection = new FormSection(QStringLiteral("Finished Size"));
    m_unit = rawValuePicker<MeasurementUnit>(QStringLiteral("templateUnitPicker"));
    pickCase(m_unit, start.measurementUnit);
    m_width = decimalField(start.finishedWidth, DecimalField::Format::plain, QStringLiteral("templateWidthField"));
    m_height = decimalField(start.finishedHeight, DecimalField::Format::plain, QStringLiteral("templateHeightField"));
    // The starter layer and every drawing of the design are worked out from the size,
    // held to what a design keeps as the designer's own size fields are.
    for (DecimalField* size : {m_width, m_height})
        size->setBounds(designNumberBounds());
    sizeSection->addRow(QStringLiteral("Unit"), m_unit);
    sizeSection->addRow(QStringLiteral("Width"), m_width);
    sizeSection->addRow(QStringLiteral("Height"), m_height);
    addSection(sizeSection);

    auto* starterSection = new FormSection(QStringLiteral("Starter Layer"));
    m_starterText = textField(start.starterText, QStringLiteral("templateStarterTextField"));
    starterSection->addRow(QStringLiteral("Text"), m_starterText);
    addSection(starterSection);

    setFirstField(m_name);

    using D = DesignTemplateDraft;
    // Pairs each draft member with the widget that edits it; the two callbacks give the record's
    // present values and the form's. A field added to the sheet needs its pair here as well as its
    // line in draft(). The first callback dereferences the template, so it may run only where
    // there is one.
    followRecord<D>(m_store, m_template,
                    {sheetField(&D::name, m_name), sheetField(&D::category, m_category),
                     sheetField(&D::tagsText, m_tags), sheetField(&D::measurementUnit, m_unit),
                     sheetField(&D::finishedWidth, m_width), sheetField(&D::finishedHeight, m_height),
                     sheetField(&D::starterText, m_starterText)},
                    [designTemplate = m_template] { return DesignTemplateDraft::of(*designTemplate); },
                    [this] { return draft(); });
}

DesignTemplateDraft DesignTemplateEditorView::draft() const
{
    // Nothing is checked here, so the result may hold a fault; commit() asks for it.
    // starterElement() builds on this too, and so follows unsaved typing.
    DesignTemplateDraft draft;
    draft.name = m_name->text();
    draft.category = pickedCase<TemplateCategory>(m_category);
    draft.tagsText = m_tags->text();
    draft.finishedWidth = m_width->value();
    draft.finishedHeight = m_height->value();
    draft.measurementUnit = pickedCase<MeasurementUnit>(m_unit);
    draft.starterText = m_starterText->text();
    return draft;
}

bool DesignTemplateEditorView::commit()
{
    const DesignTemplateDraft values = draft();
    // A fault ends the Save before the record or the store is touched.
    if (const std::optional<DesignTemplateDraft::Fault> fault = values.fault()) {
        // The cast gives the branches a common type, as QLineEdit* and DecimalField* do not
        // convert to each other. Height is the last resort: a new kind of fault would be shown
        // there until it gets a branch.
        QWidget* field = *fault == DesignTemplateDraft::Fault::name ? static_cast<QWidget*>(m_name)
            : *fault == DesignTemplateDraft::Fault::width           ? m_width
                                                                    : m_height;
        setValidationMessage(DesignTemplateDraft::message(*fault), field);
        return false;
    }
    if (m_template)
        values.writeTo(*m_template, QUuid::createUuid(), now);
    else
        m_store.insert(values.makeTemplate(QUuid::createUuid(), QUuid::createUuid(), now));
    // The sheet closes whatever the save says: a refused write stays pending in the
    // store, which reports it and tries again with the next change.
    m_store.save();
    return true;
}

QString DesignTemplateEditorView::sheetName() const
{
    // Uses the record's name, not the text being typed in the Name field.
    return m_template ? QStringLiteral("Template ") + m_template->name() : title();
}
