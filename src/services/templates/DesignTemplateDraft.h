#pragma once

// The fields the design template editor changes, as the form holds them until Save:
// the checks Save makes, the starter text layer, and the one way they are written to
// an existing template or make a new one.

#include "core/Decimal.h"
#include "core/StudioClock.h"
#include "models/DesignTemplate.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <memory>
#include <optional>

struct DesignTemplateDraft {
    QString name = QStringLiteral("New Craft Template");
    TemplateCategory category = TemplateCategory::custom;
    QString tagsText;
    Decimal finishedWidth = 12;
    Decimal finishedHeight = 12;
    MeasurementUnit measurementUnit = MeasurementUnit::inches;
    QString starterText = QStringLiteral("Your Text");

    // The template's values; the starter text is that of its first text layer, as
    // stored even when empty, or "Your Text" without a text layer.
    static DesignTemplateDraft of(const DesignTemplate& designTemplate);

    enum class Fault { name, width, height };
    // What Save refuses first: a blank name, then a width, then a height not above zero.
    std::optional<Fault> fault() const;
    static QString message(Fault fault);

    // The tags as typed between the commas, trimmed, without empty ones; order and
    // duplicates kept.
    QStringList tags() const;

    // A new text layer across the middle of the finished size, reading the starter
    // text (or "Your Text" when that is blank).
    DesignElementDTO starterElement(const QUuid& id) const;

    // Writes the form into the template: its descriptive fields, and the starter text
    // into its first text layer (text and name, as typed) or, without one, as a new top
    // layer made with `newElementID`. A blank starter text leaves the layers alone.
    // No element moves or scales. Stamps updatedAt.
    void writeTo(DesignTemplate& designTemplate, const QUuid& newElementID, const StudioClock& now) const;

    // A new active, unfavoured template holding one starter layer.
    std::unique_ptr<DesignTemplate> makeTemplate(const QUuid& id, const QUuid& elementID,
                                                 const StudioClock& now) const;

private:
    bool hasStarterText() const;
};
