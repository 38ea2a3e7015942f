/*
 * Builds a form of three sections and carries values both ways between its fields and one element
 * of the design. Typing or clicking goes through edit(), which changes the element through the
 * binding and then runs the callback if the binding accepted the change; refresh() goes the other
 * way, reading the element and filling the fields. The two don't feed each other because the
 * handlers listen to signals of user input, and the one field without such a signal is blocked
 * while it is filled. The geometry fields, their labels and the element's members are tied
 * together in two lists, which refresh() walks in turn.
 */
#include "ui/screens/designer/ElementInspector.h"

#include "services/design/DesignMeasurement.h"
#include "ui/components/DecimalField.h"
#include "ui/components/FormControls.h"
#include "ui/components/FormSection.h"
#include "ui/components/GrowingTextEdit.h"
#include "ui/components/TextLabels.h"
#include "ui/screens/designer/DesignArtboard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

ColorSwatch::ColorSwatch(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("colorSwatch"));
    setFixedSize(sizeHint());
}

void ColorSwatch::setColorText(const QString& hex)
{
    if (hex != m_hex) {
        m_hex = hex;
        update();
    }
}

QColor ColorSwatch::color() const
{
    // Worked out on each call from the stored text and the current palette, so nothing cached here
    // goes stale when the palette changes.
    return designColor(m_hex, palette());
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(shape, color());
}

namespace {

QLineEdit* lineField(const QString& objectName, const QString& accessibleName)
{
    auto* field = new QLineEdit;
    field->setObjectName(objectName);
    field->setAccessibleName(accessibleName);
    return field;
}

QCheckBox* toggle(const QString& objectName, const QString& accessibleName)
{
    auto* box = new QCheckBox;
    box->setObjectName(objectName);
    box->setAccessibleName(accessibleName);
    return box;
}

} // namespace

ElementInspector::ElementInspector(SelectedElementBinding element, MeasurementUnit unit, std::function<void()> edited,
                                   QWidget* parent)
    : QWidget(parent)
    , m_element(element)
    , m_edited(std::move(edited))
    , m_unit(unit)
{
    setObjectName(QStringLiteral("elementInspector"));
    const std::optional<DesignElementDTO> start = m_element.element();
    // The kind is read once and decides which fields exist; refresh() never adds or removes any.
    // Without an element the rectangle stands in, so there is no text or font field.
    const DesignElementKind kind = start ? start->kind : DesignElementKind::rectangle;

    auto* layer = new FormSection(QStringLiteral("Layer"));
    m_name = lineField(QStringLiteral("layerNameField"), QStringLiteral("Name"));
    // textEdited comes from the user's typing and not from setText, so filling the field in
    // refresh() doesn't write back to the element.
    connect(m_name, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&text](DesignElementDTO& e) { e.name = text; }); });
    layer->addRow(QStringLiteral("Name"), m_name);
    m_visible = toggle(QStringLiteral("visibleToggle"), QStringLiteral("Visible"));
    // clicked, unlike toggled, isn't emitted by the setChecked in refresh(). The box shows the
    // opposite of the stored flag: checked means isHidden is false.
    connect(m_visible, &QCheckBox::clicked, this,
            [this](bool on) { edit([on](DesignElementDTO& e) { e.isHidden = !on; }); });
    layer->addRow(QStringLiteral("Visible"), m_visible);
    m_locked = toggle(QStringLiteral("lockedToggle"), QStringLiteral("Locked"));
    connect(m_locked, &QCheckBox::clicked, this,
            [this](bool on) { edit([on](DesignElementDTO& e) { e.isLocked = on; }); });
    layer->addRow(QStringLiteral("Locked"), m_locked);

    auto* geometry = new FormSection(QStringLiteral("Geometry"));
    m_x = geometryField(&DesignElementDTO::x, QStringLiteral("xField"));
    m_y = geometryField(&DesignElementDTO::y, QStringLiteral("yField"));
    m_width = geometryField(&DesignElementDTO::width, QStringLiteral("widthField"));
    m_height = geometryField(&DesignElementDTO::height, QStringLiteral("heightField"));
    m_rotation = geometryField(&DesignElementDTO::rotationDegrees, QStringLiteral("rotationField"));
    geometry->addRow(QStringLiteral("X"), geometryRow(m_x, QStringLiteral("X"), true));
    geometry->addRow(QStringLiteral("Y"), geometryRow(m_y, QStringLiteral("Y"), true));
    geometry->addRow(QStringLiteral("Width"), geometryRow(m_width, QStringLiteral("Width"), true));
    geometry->addRow(QStringLiteral("Height"), geometryRow(m_height, QStringLiteral("Height"), true));
    geometry->addRow(QStringLiteral("Rotation"), geometryRow(m_rotation, QStringLiteral("Rotation"), false));

    auto* appearance = new FormSection(QStringLiteral("Appearance"));
    // For other kinds m_text and m_font stay null, which lockableFields() and refresh() test
    // before using them.
    if (kind == DesignElementKind::text || kind == DesignElementKind::uploadedArtwork) {
        m_text = new GrowingTextEdit(2, 5);
        m_text->setObjectName(QStringLiteral("layerTextField"));
        m_text->setAccessibleName(QStringLiteral("Text"));
        // QPlainTextEdit has no signal for typing alone: textChanged also follows setPlainText, so
        // refresh() has to block it while filling the field.
        connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
            const QString text = m_text->toPlainText();
            edit([&text](DesignElementDTO& e) { e.text = text; });
        });
        appearance->addRow(QStringLiteral("Text"), m_text);
        m_font = lineField(QStringLiteral("fontField"), QStringLiteral("Font"));
        connect(m_font, &QLineEdit::textEdited, this,
                [this](const QString& text) { edit([&text](DesignElementDTO& e) { e.fontName = text; }); });
        appearance->addRow(QStringLiteral("Font"), m_font);
    }
    m_color = lineField(QStringLiteral("colorHexField"), QStringLiteral("Color hex"));
    connect(m_color, &QLineEdit::textEdited, this,
            [this](const QString& text) { edit([&text](DesignElementDTO& e) { e.fillColorHex = text; }); });
    appearance->addRow(QStringLiteral("Color hex"), m_color);
    m_swatch = new ColorSwatch;
    auto* swatchRow = new QHBoxLayout;
    swatchRow->setContentsMargins(0, 0, 0, 0);
    swatchRow->addStretch(1);
    swatchRow->addWidget(m_swatch);
    auto* swatchHolder = new QWidget;
    swatchHolder->setLayout(swatchRow);
    appearance->addRow(QStringLiteral("Swatch"), swatchHolder);

    m_sections = {layer, geometry, appearance};
    FormSection::alignLabelColumns(m_sections);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    for (FormSection* section : m_sections)
        column->addWidget(section);

    // Comes last because it uses the name, colour and swatch widgets and both geometry lists
    // without testing them.
    refresh();
}

// The pointer to member lets one handler serve all five fields: each writes the member it was
// given, and refresh() reads the same member back through m_geometry.
DecimalField* ElementInspector::geometryField(Decimal DesignElementDTO::*field, const QString& objectName)
{
    auto* edit = new DecimalField(Decimal(), DecimalField::Format::point);
    edit->setObjectName(objectName);
    edit->setBounds(designNumberBounds());
    connect(edit, &QLineEdit::textEdited, this, [this, edit, field] {
        const Decimal value = edit->value(); // as last read; unreadable text leaves it
        // The local variable edit, the field, hides the method of that name, hence the explicit
        // this.
        this->edit([field, &value](DesignElementDTO& e) { e.*field = value; });
    });
    m_geometry.append({edit, field});
    return edit;
}

// The field needs its object name before it comes here, since the labels' names are built from it:
// "xField" gives "xFieldUnit" and "xFieldMeasure".
QWidget* ElementInspector::geometryRow(DecimalField* field, const QString& name, bool isLength)
{
    field->setAccessibleName(name);
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    line->addWidget(field, 1);
    QLabel* unit = secondaryLabel(isLength ? QStringLiteral("pt") : QStringLiteral("°"));
    unit->setObjectName(field->objectName() + QStringLiteral("Unit"));
    // Both unit texts get at least the width of "pt", so the degree sign doesn't leave the
    // rotation field wider than the others.
    unit->setMinimumWidth(unit->fontMetrics().horizontalAdvance(QStringLiteral("pt")));
    line->addWidget(unit);
    // The rotation keeps an empty measure, so that the five fields end in one column.
    QLabel* measure = secondaryLabel(QString());
    measure->setObjectName(field->objectName() + QStringLiteral("Measure"));
    line->addWidget(measure);
    // For the rotation the measure is null while the column still points to the empty label, so
    // refresh() can size that label without writing a length into it.
    m_geometryLabels.append({field, unit, isLength ? measure : nullptr, measure});
    return row;
}

QLabel* ElementInspector::unitLabel(const DecimalField* field) const
{
    for (const GeometryLabels& labels : m_geometryLabels) {
        if (labels.field == field)
            return labels.unit;
    }
    return nullptr;
}

// Null has two sources: a field that isn't in the list, and the rotation field, which is found but
// has no measure.
QLabel* ElementInspector::measureLabel(const DecimalField* field) const
{
    for (const GeometryLabels& labels : m_geometryLabels) {
        if (labels.field == field)
            return labels.measure;
    }
    return nullptr;
}

// Changes only how the lengths are shown beside the fields; the element and its fields stay in
// points.
void ElementInspector::setMeasurementUnit(MeasurementUnit unit)
{
    if (unit == m_unit)
        return;
    m_unit = unit;
    refresh();
}

// Name, Visible and Locked are left out, so a locked layer can still be unlocked. Testing m_text
// is enough for m_font too, as the constructor creates both or neither.
QList<QWidget*> ElementInspector::lockableFields() const
{
    QList<QWidget*> fields{m_x, m_y, m_width, m_height, m_rotation};
    if (m_text)
        fields << m_text << m_font;
    fields << m_color;
    return fields;
}

// The callback runs after the change, so it finds the new values in the element. It may be empty,
// and calling an empty std::function would throw.
void ElementInspector::edit(const std::function<void(DesignElementDTO&)>& change)
{
    if (m_element.modify(change) && m_edited)
        m_edited();
}

// Can run while the owner is typing, so the name, text, font and colour fields are skipped while
// they have the focus. When the binding has no element, everything keeps what it last showed.
void ElementInspector::refresh()
{
    const std::optional<DesignElementDTO> element = m_element.element();
    if (!element)
        return;
    if (!m_name->hasFocus())
        showQuietly(m_name, element->name);
    m_visible->setChecked(!element->isHidden);
    m_locked->setChecked(element->isLocked);
    // Has to precede the label loop, which reads the values from the fields and not from the
    // element.
    for (const auto& [field, member] : m_geometry)
        field->showValue((*element).*member);
    int measureWidth = 0;
    for (const GeometryLabels& labels : m_geometryLabels) {
        const QString points = localizedShortNumberText(labels.field->value());
        if (labels.measure) {
            // The element's value, just handed to the field.
            const QString measure = pointsInUnitText(labels.field->value(), m_unit);
            labels.measure->setText(measure);
            labels.field->setAccessibleDescription(points + QStringLiteral(" points, ") + measure);
        } else {
            labels.field->setAccessibleDescription(points + QStringLiteral(" degrees"));
        }
        // The widths the texts need now (a label's size hint would hold the least width
        // given before, and the column would never narrow again).
        const QMargins margins = labels.column->contentsMargins();
        // Keeps the widest need so far, margins included: texts needing 30, 52 and 41 pixels give
        // 52 for every row, and the rotation's empty label adds only its margins.
        measureWidth = std::max(measureWidth, labels.column->fontMetrics().horizontalAdvance(labels.column->text())
                                                  + margins.left() + margins.right());
    }
    // A second pass, because the widest text is known only once every label has its new one.
    for (const GeometryLabels& labels : m_geometryLabels)
        labels.column->setMinimumWidth(measureWidth);
    // Setting equal text again would still reset the cursor and the undo history, so the texts are
    // compared first.
    if (m_text && !m_text->hasFocus() && m_text->toPlainText() != element->text) {
        const QSignalBlocker blocker(m_text);
        m_text->setPlainText(element->text);
    }
    if (m_font && !m_font->hasFocus())
        showQuietly(m_font, element->fontName);
    if (!m_color->hasFocus())
        showQuietly(m_color, element->fillColorHex);
    // Follows the element even while the colour field has the focus and was skipped above, so the
    // sample changes as the owner types.
    m_swatch->setColorText(element->fillColorHex);
    for (QWidget* field : lockableFields())
        field->setEnabled(!element->isLocked);
}
