/*
 * Builds on the store fixture with helpers that fill in the fields a template test doesn't care
 * about, and a clock that reads a member the test can change.
 */
#pragma once

// A store for the design-template tests, with templates and elements made in one line
// and a clock the tests set.

#include "models/DesignTemplate.h"
#include "support/StoreFixture.h"

class TemplateFixture : public StoreFixture {
protected:
    // Dereferenced unchecked, so the text must be a valid canonical decimal, such as "30.5".
    static Decimal d(const char* text) { return *Decimal::fromCanonicalText(text); }

    static DesignElementDTO element(DesignElementKind kind, const QString& name, const QString& text = {},
                                    const QString& color = QStringLiteral("#111111"))
    {
        return DesignElementDTO{QUuid::createUuid(), kind, name, d("10"), d("20"), d("30.5"), d("40"), d("0"),
                                false, false, text, QStringLiteral("Avenir Next"), color};
    }

    DesignTemplate* addTemplate(const QString& name, const QStringList& tags = {},
                                TemplateCategory category = TemplateCategory::custom,
                                const QList<DesignElementDTO>& elements = {}, bool archived = false)
    {
        // The store takes ownership; the returned pointer is only borrowed. Both timestamps start
        // as `created`.
        return store->insert(std::make_unique<DesignTemplate>(QUuid::createUuid(), name, category, tags, false,
                                                              archived, d("12"), d("12"), MeasurementUnit::inches,
                                                              elements, created, created));
    }

    QStringList names(const QList<DesignTemplate*>& templates) const
    {
        // Keeps the order given, so a test can check sorting too.
        QStringList result;
        for (const DesignTemplate* t : templates)
            result << t->name();
        return result;
    }

    const QDateTime created = at("2026-03-01T10:00:00.000Z");
    QDateTime moment = at("2026-12-14T10:00:00.000Z");
    // Reads `moment` at each call, so setting it moves the time for code already holding the
    // clock; copies must not outlive the fixture.
    StudioClock clock = [this] { return moment; };
};
