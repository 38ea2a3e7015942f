// A store's layout brought to what this version of the studio writes: a new store's whole
// layout, an older store's upgrade, and the unique constraints a store of this version may
// still lack.

#include "store/StoreContext.h"

#include "store/SqliteStatement.h"

void StoreContext::prepareSchema(bool newStore, int storedVersion, const StoreSchema& schema,
                                 SchemaEditor::Uniqueness uniqueness)
{
    // A store of this version was found complete by its inspection.
    if (!newStore && storedVersion == schema.version) {
        bringToUniqueConstraints(schema);
        return;
    }
    SchemaEditor editor(m_db);

    exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if (newStore) {
            exec(m_db, QStringLiteral("PRAGMA application_id = %1").arg(storeApplicationId));
            for (const EntityInfo* entity : schema.entities)
                editor.createTable(*entity, uniqueness);
        } else {
            for (int version = storedVersion; version < schema.version; ++version) {
                auto step = std::find_if(schema.upgrades.begin(), schema.upgrades.end(),
                                         [version](const SchemaUpgrade& u) { return u.fromVersion == version; });
                if (step == schema.upgrades.end()) {
                    throw StoreError(QStringLiteral("The store “%1” is of version %2, which this version of "
                                                    "Thistlemarch Pro cannot bring up to date. %3")
                                         .arg(m_path)
                                         .arg(version)
                                         .arg(storeLeftUntouched()));
                }
                step->apply(editor);
            }
            const QStringList missing = editor.missingParts(schema.entities);
            if (!missing.isEmpty()) {
                throw StoreError(QStringLiteral("The store “%1” could not be brought up to date: it still lacks %2. "
                                                "%3")
                                     .arg(m_path, missing.join(QStringLiteral(", ")), storeLeftUntouched()));
            }
            keepUniqueValuesUnique(editor, schema, editor.fieldsNotKeptUnique(schema.entities));
        }
        exec(m_db, QStringLiteral("PRAGMA user_version = %1").arg(schema.version));
        exec(m_db, QStringLiteral("COMMIT"));
        m_committedOnOpen = !newStore;
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void StoreContext::bringToUniqueConstraints(const StoreSchema& schema)
{
    SchemaEditor editor(m_db);
    const std::vector<SchemaEditor::NotKeptUnique> missing = editor.fieldsNotKeptUnique(schema.entities);
    if (missing.empty())
        return;
    exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    try {
        keepUniqueValuesUnique(editor, schema, missing);
        exec(m_db, QStringLiteral("COMMIT"));
        m_committedOnOpen = true;
    } catch (...) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void StoreContext::keepUniqueValuesUnique(SchemaEditor& editor, const StoreSchema& schema,
                                          const std::vector<SchemaEditor::NotKeptUnique>& missing)
{
    // A store that lacks the unique constraints every store the studio makes has (a kept
    // copy cut short by an older version before it had its indexes, a store another program
    // made) is never used as it is: a second record of the same id would be taken. It is
    // given them, which changes no record; one that holds a value twice is refused.
    if (missing.empty())
        return;
    for (const SchemaEditor::NotKeptUnique& field : missing) {
        if (const std::optional<QString> twice = editor.valueHeldTwice(field)) {
            throw StoreError(QStringLiteral("The store “%1” is not a store as Thistlemarch Pro makes them: it lacks "
                                            "the constraint that no two %3 records have the same %2 (it may be a copy "
                                            "cut short, or one another program made), and two or more of its %3 "
                                            "records have the %2 “%4”. Thistlemarch Pro does not open it, as it could "
                                            "not tell those records apart. %5")
                                 .arg(m_path, field.field->label(), field.entity->label(), *twice,
                                      storeLeftUntouched()));
        }
    }
    editor.keepUnique(schema.entities, missing);
}

