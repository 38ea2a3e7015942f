/*
 * Inspects a store file whole on a worker: start() begins one run however often it is called, and
 * outcome() starts it if needed, takes the result once and keeps it for later calls.
 */
#include "store/StoreBackgroundCheck.h"

StoreContext::BackgroundCheck::BackgroundCheck(StoreContext& context, StoreSchema schema)
    : m_context(context)
    , m_path(context.m_path)
    , m_schema(std::move(schema))
{
}

void StoreContext::BackgroundCheck::start()
{
    if (m_work.started())
        return;
    // The worker gets its own copies of the path and schema, so it reads no member of this object.
    m_work.start(
        [path = m_path, schema = m_schema](InspectionStop& stop) {
            Outcome outcome;
            try {
                outcome.inspected = inspectStore(path, schema, {.layoutOnly = false, .stop = &stop});
            } catch (...) {
                // Held as a value, so the failure reaches whoever asks for the outcome.
                outcome.failure = std::current_exception();
            }
            outcome.stopped = stop.isRequested();
            return outcome;
        },
        [context = &m_context](const Outcome& outcome) {
            if (outcome.stopped)
                return; // nobody waits for the outcome any more
            tellOwner(context, [context] { context->finishFullCheck(); });
        });
}

StoreContext::BackgroundCheck::~BackgroundCheck()
{
    m_work.reset();
}

StoreContext::BackgroundCheck::Outcome StoreContext::BackgroundCheck::outcome()
{
    start();
    if (!m_outcome)
        m_outcome = m_work.take();
    return *m_outcome;
}
