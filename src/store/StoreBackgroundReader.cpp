#include "store/StoreBackgroundReader.h"

#include "store/StoreBackgroundCheck.h"
#include "store/StoreFileAsLeft.h"

#include <QFile>

#include <algorithm>

StoreContext::BackgroundReader::BackgroundReader(StoreContext& context, std::vector<int> groups,
                                                 std::optional<StoreFileIdentity> file)
    : m_context(context)
    , m_groups(std::move(groups))
    , m_file(std::move(file))
{
    for (int group : m_groups)
        m_state[group] = unread;
    m_worker.start([this](InspectionStop& stop) { run(stop); });
}

StoreContext::BackgroundReader::~BackgroundReader()
{
    m_worker.requestStop();
    m_worker.join();
}

std::optional<StoreContext::LoadedGroup> StoreContext::BackgroundReader::take(int group)
{
    std::unique_lock lock(m_mutex);
    auto state = m_state.find(group);
    if (state == m_state.end() || state->second == taken)
        return std::nullopt;
    if (state->second == unread) {
        state->second = taken;
        return std::nullopt;
    }
    m_changed.wait(lock, [&] { return state->second == read; });
    state->second = taken;
    auto it = m_results.find(group);
    LoadedGroup loaded = std::move(it->second);
    m_results.erase(it);
    return loaded;
}

void StoreContext::BackgroundReader::run(InspectionStop& stop)
{
    // Another program's file put at the path since the store opened is not opened at all:
    // SQLite would make a log and an index file beside it. The store finds that file and
    // keeps its work; nothing of the reading is wanted then.
    const std::optional<StoreFileStatus> atPath = statusOf(m_context.m_path);
    if (m_file && (!atPath || !StoreFileAsLeft::sameFile(atPath->identity(), *m_file)))
        return;
    ConnectionCloser connection;
    const QByteArray path = QFile::encodeName(m_context.m_path);
    const int rc = sqlite3_open_v2(path.constData(), &connection.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    // A quit while a large group is read must not wait for the rest of it: SQLite asks
    // this every thousand steps, and a stop ends the statement at once.
    if (connection.db) {
        sqlite3_progress_handler(
            connection.db, 1000,
            [](void* stop) -> int { return static_cast<const InspectionStop*>(stop)->isRequested() ? 1 : 0; },
            &stop);
    }
    for (int group : m_groups) {
        if (stop.isRequested())
            return;
        {
            std::lock_guard lock(m_mutex);
            if (m_state[group] != unread)
                continue;
            m_state[group] = reading;
        }
        LoadedGroup loaded;
        loaded.group = group;
        if (rc != SQLITE_OK) {
            loaded.error = QStringLiteral("The store “%1” could not be read: %2.")
                               .arg(m_context.m_path, QString::fromUtf8(sqlite3_errstr(rc)));
        } else {
            try {
                exec(connection.db, QStringLiteral("BEGIN"));
                loaded = m_context.readGroup(group, connection.db);
                exec(connection.db, QStringLiteral("COMMIT"));
            } catch (const std::exception& error) {
                sqlite3_exec(connection.db, "ROLLBACK", nullptr, nullptr, nullptr);
                if (stop.isRequested())
                    return; // interrupted on purpose: nobody waits for this group any more
                loaded = LoadedGroup();
                loaded.group = group;
                loaded.error = QStringLiteral("The store “%1” could not be read: %2.")
                                   .arg(m_context.m_path, QString::fromUtf8(error.what()));
            }
        }
        {
            std::lock_guard lock(m_mutex);
            m_results.emplace(group, std::move(loaded));
            m_state[group] = read;
        }
        m_changed.notify_all();
        tellOwner(&m_context, [context = &m_context, group] {
            // A reading stopped since (the program is quitting) hands over nothing.
            if (!context->m_reader || context->m_groupLoaded[std::size_t(group)])
                return;
            context->loadGroup(group);
            // Screens that waited for these records rather than read them on the spot.
            for (const auto& table : context->m_tables) {
                if (table->group == group)
                    context->touch(*table->entity);
            }
        });
    }
}

void StoreContext::startReadingInBackground()
{
    // Asked for by a window's first paint that comes while the close lets the event loop
    // run: nothing is read any more, and the records go once the close ends.
    if (m_life.closeBegun())
        return;
    m_guard.openingEnded();
    if (isChecking()) {
        // The records follow the check, which starts now if it has not yet.
        m_check->start();
        return;
    }
    if (m_reader || m_life.is(StoreLife::Phase::unopened))
        return;
    std::vector<int> groups;
    std::unordered_map<int, int> tablesIn;
    for (const auto& table : m_tables) {
        const int group = table->group;
        ++tablesIn[group];
        if (!m_groupLoaded[std::size_t(group)] && std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    }
    // Groups of a single record type (the settings, the templates, the ideas) first: they
    // take moments, so the screens that show them open at once, rather than after the
    // large group of orders with their customers, lines, products and materials.
    std::stable_sort(groups.begin(), groups.end(), [&](int a, int b) { return tablesIn[a] < tablesIn[b]; });
    if (!groups.empty())
        m_reader = std::make_unique<BackgroundReader>(*this, std::move(groups), m_guard.fileIdentity());
}

void StoreContext::stopReadingInBackground()
{
    m_reader.reset();
}
