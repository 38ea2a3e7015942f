#pragma once

// The one-time move of data left by the studio's earlier identity,
// "com.local.FallowmeadowsStudio": its store files are copied into the current
// application-support folder and its preference files next to the current ones,
// before the object store is opened. Nothing is ever overwritten; the outcome is
// kept under five settings keys and written as one log line per start.

#include "core/EnumSupport.h"

#include <QList>
#include <QLoggingCategory>
#include <QSettings>
#include <QString>
#include <QStringList>

#include <optional>

Q_DECLARE_LOGGING_CATEGORY(bundleIdentityMigrationLog)

enum class BundleIdentityMigrationStatus {
    alreadyCompleted, // returned only, never stored
    completedCopiedLegacyData,
    completedNoLegacyData,
    completedWithExistingCurrentData,
    failed,
};

template <>
struct EnumCases<BundleIdentityMigrationStatus> {
    static constexpr std::array<std::pair<BundleIdentityMigrationStatus, const char*>, 5> table{{
        {BundleIdentityMigrationStatus::alreadyCompleted, "alreadyCompleted"},
        {BundleIdentityMigrationStatus::completedCopiedLegacyData, "completedCopiedLegacyData"},
        {BundleIdentityMigrationStatus::completedNoLegacyData, "completedNoLegacyData"},
        {BundleIdentityMigrationStatus::completedWithExistingCurrentData, "completedWithExistingCurrentData"},
        {BundleIdentityMigrationStatus::failed, "failed"},
    }};
};

struct BundleIdentityMigrationReport {
    BundleIdentityMigrationStatus status = BundleIdentityMigrationStatus::completedNoLegacyData;
    QStringList copiedItems;
    QStringList skippedItems;
    QString message;

    bool operator==(const BundleIdentityMigrationReport&) const = default;
};

// Absolute file-system paths.
struct BundleIdentityMigrationFilePair {
    QString source;
    QString destination;

    bool operator==(const BundleIdentityMigrationFilePair&) const = default;
};

class BundleIdentityMigrationService {
public:
    static inline const QString currentBundleIdentifier = QStringLiteral("com.wendlebrook.studio");
    static const QStringList& legacyBundleIdentifiers();

    static inline const QString statusKey = QStringLiteral("WendlebrookStudio.bundleIdentityMigration.v1.status");
    static inline const QString messageKey = QStringLiteral("WendlebrookStudio.bundleIdentityMigration.v1.message");
    static inline const QString completedAtKey =
        QStringLiteral("WendlebrookStudio.bundleIdentityMigration.v1.completedAt");
    static inline const QString copiedItemsKey =
        QStringLiteral("WendlebrookStudio.bundleIdentityMigration.v1.copiedItems");
    static inline const QString skippedItemsKey =
        QStringLiteral("WendlebrookStudio.bundleIdentityMigration.v1.skippedItems");

    // `userDefaults` is the per-user settings (the studio's settings file) and must
    // not have been written to before prepareMigrationIfNeeded(): the first
    // preference pair copies a legacy file to that very file, and the settings
    // object merges the copied keys only when it has no unsaved writes of its own.
    // A missing `homeDirectory` means the user's home folder; the missing locations
    // are derived from the home folder as resolved.
    explicit BundleIdentityMigrationService(
        QSettings& userDefaults,
        std::optional<QString> homeDirectory = std::nullopt,
        std::optional<QString> currentSupportURL = std::nullopt,
        std::optional<QStringList> legacySupportURLs = std::nullopt,
        std::optional<QList<BundleIdentityMigrationFilePair>> preferenceMigrationPairs = std::nullopt,
        const QLoggingCategory& logger = bundleIdentityMigrationLog());

    // Runs the migration when no completed run is recorded; never fails.
    BundleIdentityMigrationReport prepareMigrationIfNeeded();

    const QString& homeDirectory() const { return m_homeDirectory; }
    const QString& currentSupportURL() const { return m_currentSupportURL; }
    const QStringList& legacySupportURLs() const { return m_legacySupportURLs; }
    const QList<BundleIdentityMigrationFilePair>& preferenceMigrationPairs() const
    {
        return m_preferenceMigrationPairs;
    }

    // The direct, non-hidden entries of `folder` whose names look like store
    // files (folders included), sorted by name in plain code-unit order; empty
    // when the folder cannot be listed.
    static QStringList storeFiles(const QString& folder);
    // Whether the current folder holds store files, other than the lock file of its store.
    bool currentStoreHasFiles() const;
    static bool isLikelySwiftDataStoreFile(const QString& path);

    // For the user's own home the XDG base directories of the environment apply;
    // for any other home folder, their defaults below that home.
    static QString defaultCurrentApplicationSupportURL(const QString& homeDirectory);
    static QStringList defaultLegacyApplicationSupportURLs(const QString& homeDirectory);
    static QList<BundleIdentityMigrationFilePair> defaultPreferenceMigrationPairs(const QString& homeDirectory);

private:
    // What this run put on disk, in order, so that a failed run can take it back.
    struct CreatedEntry {
        QString path;
        bool copiedItem; // a copied file or folder, removed whole; otherwise a folder created empty
    };

    static void createFolder(const QString& folder, QList<CreatedEntry>& created);
    static void removeCreatedEntries(const QList<CreatedEntry>& created);

    BundleIdentityMigrationReport runMigration(QList<CreatedEntry>& created) const;
    void copyItemIfDestinationIsEmpty(const QString& source, const QString& destination, QStringList& copiedItems,
                                      QStringList& skippedItems, QList<CreatedEntry>& created) const;
    void store(const BundleIdentityMigrationReport& report);
    void log(const BundleIdentityMigrationReport& report) const;

    QSettings* m_userDefaults;
    QString m_homeDirectory;
    QString m_currentSupportURL;
    QStringList m_legacySupportURLs;
    QList<BundleIdentityMigrationFilePair> m_preferenceMigrationPairs;
    const QLoggingCategory* m_logger;
};
