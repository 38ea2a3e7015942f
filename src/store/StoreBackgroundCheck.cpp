#include "store/StoreBackgroundCheck.h"

#include <QMetaObject>

StoreContext::BackgroundCheck::BackgroundCheck(StoreContext& context, StoreSchema schema)
    : m_context(context)
    , m_path(context.m_path)
    , m_schema(std::move(schema))
{
}

void StoreContext::BackgroundCheck::start()
{
    if (!m_thread.joinable() && !m_ended)
        m_thread = std::thread([this] { run(); });
}

StoreContext::BackgroundCheck::~BackgroundCheck()
{
    m_stop.request();
    if (m_thread.joinable())
        m_thread.join();
}

StoreContext::BackgroundCheck::Outcome StoreContext::BackgroundCheck::outcome()
{
    start();
    if (m_thread.joinable())
        m_thread.join();
    m_ended = true;
    return m_outcome;
}

void StoreContext::BackgroundCheck::run()
{
    try {
        m_outcome.inspected = inspectStore(m_path, m_schema, {.layoutOnly = false, .stop = &m_stop});
    } catch (...) {
        m_outcome.failure = std::current_exception();
    }
    m_outcome.stopped = m_stop.isRequested();
    if (m_outcome.stopped)
        return; // nobody waits for the outcome any more
    QMetaObject::invokeMethod(
        &m_context, [context = &m_context] { context->finishFullCheck(); }, Qt::QueuedConnection);
}
