#include "scheduler_p.h"

#include <QTimer>

Scheduler::Scheduler(int jobs, int perHost)
    : m_jobs(jobs)
    , m_perHost(perHost)
{
}

void Scheduler::request(const QString &host, const std::function<void()> &start)
{
    Host &state = m_hosts[host];
    state.waiting.push_back(Waiting{m_next++, start});
    if (state.waiting.size() == 1)
        offer(host, state);
    dispatchLater();
}

void Scheduler::release(const QString &host)
{
    --m_running;
    const auto found = m_hosts.find(host);
    if (found != m_hosts.end()) {
        Host &state = found.value();
        const bool wasFull = !host.isEmpty() && state.running >= m_perHost;
        --state.running;
        if (state.waiting.empty() && state.running <= 0)
            m_hosts.erase(found);
        else if (wasFull)
            offer(host, state);
    }
    dispatchLater();
}

void Scheduler::offer(const QString &host, const Host &state)
{
    if (!state.waiting.empty() && (host.isEmpty() || state.running < m_perHost))
        m_candidates.emplace(state.waiting.front().order, host);
}

void Scheduler::dispatchLater()
{
    // From the event loop: callers are often inside a loader's signal, and
    // a transfer started there would run under that emission.
    if (m_dispatchPending)
        return;
    m_dispatchPending = true;
    QTimer::singleShot(0, [this] {
        m_dispatchPending = false;
        dispatch();
    });
}

void Scheduler::dispatch()
{
    while (m_running < m_jobs && !m_candidates.empty()) {
        const QString host = m_candidates.begin()->second;
        m_candidates.erase(m_candidates.begin());
        Host &state = m_hosts[host];
        const std::function<void()> start = std::move(state.waiting.front().start);
        state.waiting.pop_front();
        ++state.running;
        ++m_running;
        offer(host, state);
        // start may request or release; nothing above is held across it.
        start();
    }
}
