#include "scheduler_p.h"

#include <QTimer>

Scheduler::Scheduler(int jobs, int perHost)
    : m_jobs(jobs)
    , m_perHost(perHost)
{
}

void Scheduler::request(const QString &host, const std::function<void()> &start)
{
    m_waiting.append(Waiting{host, start});
    dispatchLater();
}

void Scheduler::release(const QString &host)
{
    --m_running;
    if (!host.isEmpty() && --m_hostRunning[host] == 0)
        m_hostRunning.remove(host);
    dispatchLater();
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
    for (int i = 0; i < m_waiting.size() && m_running < m_jobs;) {
        const QString host = m_waiting.at(i).host;
        if (!host.isEmpty() && m_hostRunning.value(host) >= m_perHost) {
            ++i;
            continue;
        }
        const std::function<void()> start = m_waiting.takeAt(i).start;
        ++m_running;
        if (!host.isEmpty())
            ++m_hostRunning[host];
        start();
    }
}
