#pragma once

// The designer's panel for the selected layer: its name, visibility and lock, its
// position, size and rotation, and its text, font and colour. Every edit goes at once
// through the binding into the design's element list (to the element holding the
// selected id at that moment; none, and the edit is dropped), and the designer redraws
// from the list. While the element is locked only Name, Visible and Locked can change.
// The geometry fields are in points and say so; beside each length stands the same
// length in the business's measurement unit ("12 in").

#include "services/design/DesignerState.h"

#include <QWidget>

#include <functional>

class DecimalField;
class FormSection;
class GrowingTextEdit;
class QCheckBox;
class QLabel;
class QLineEdit;

// The colour sample beside "Swatch": 44 by 24 points, corners of 4.
class ColorSwatch : public QWidget {
public:
    explicit ColorSwatch(QWidget* parent = nullptr);
    void setColorText(const QString& hex);
    QColor color() const;

    QSize sizeHint() const override { return {44, 24}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_hex;
};

class ElementInspector : public QWidget {
    Q_OBJECT
public:
    // `edited` runs after every edit that reached an element; `unit` is the business's
    // measurement unit.
    ElementInspector(SelectedElementBinding element, MeasurementUnit unit, std::function<void()> edited,
                     QWidget* parent = nullptr);

    // Shows the element's current values; a field the owner is typing in keeps its text.
    void refresh();
    void setMeasurementUnit(MeasurementUnit unit);
    MeasurementUnit measurementUnit() const { return m_unit; }

    QLineEdit* nameField() const { return m_name; }
    QCheckBox* visibleToggle() const { return m_visible; }
    QCheckBox* lockedToggle() const { return m_locked; }
    DecimalField* xField() const { return m_x; }
    DecimalField* yField() const { return m_y; }
    DecimalField* widthField() const { return m_width; }
    DecimalField* heightField() const { return m_height; }
    DecimalField* rotationField() const { return m_rotation; }
    // The unit beside a geometry field ("pt", or "°" for the rotation), and for X, Y,
    // Width and Height the length in the business's unit ("12 in"); none for others.
    QLabel* unitLabel(const DecimalField* field) const;
    QLabel* measureLabel(const DecimalField* field) const;
    // None for rectangles, ovals and lines.
    GrowingTextEdit* textField() const { return m_text; }
    QLineEdit* fontField() const { return m_font; }
    QLineEdit* colorField() const { return m_color; }
    ColorSwatch* swatch() const { return m_swatch; }
    const QList<FormSection*>& sections() const { return m_sections; }

private:
    void edit(const std::function<void(DesignElementDTO&)>& change);
    DecimalField* geometryField(Decimal DesignElementDTO::*field, const QString& objectName);
    // The field with its unit and, for a length, its measure beside it.
    QWidget* geometryRow(DecimalField* field, const QString& name, bool isLength);
    // The fields a lock freezes.
    QList<QWidget*> lockableFields() const;

    SelectedElementBinding m_element;
    std::function<void()> m_edited;
    QList<FormSection*> m_sections;
    QLineEdit* m_name = nullptr;
    QCheckBox* m_visible = nullptr;
    QCheckBox* m_locked = nullptr;
    DecimalField* m_x = nullptr;
    DecimalField* m_y = nullptr;
    DecimalField* m_width = nullptr;
    DecimalField* m_height = nullptr;
    DecimalField* m_rotation = nullptr;
    GrowingTextEdit* m_text = nullptr;
    QLineEdit* m_font = nullptr;
    QLineEdit* m_color = nullptr;
    ColorSwatch* m_swatch = nullptr;
    QList<std::pair<DecimalField*, Decimal DesignElementDTO::*>> m_geometry;
    struct GeometryLabels {
        DecimalField* field;
        QLabel* unit;
        QLabel* measure; // none for the rotation
        QLabel* column;  // the label at the row's end: the measure, or the rotation's empty one
    };
    QList<GeometryLabels> m_geometryLabels;
    MeasurementUnit m_unit;
};
