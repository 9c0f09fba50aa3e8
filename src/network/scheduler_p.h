#ifndef RIVORA_NETWORK_SCHEDULER_P_H
#define RIVORA_NETWORK_SCHEDULER_P_H

#include <QHash>
#include <QString>

#include <deque>
#include <functional>
#include <set>
#include <utility>

// Starts transfers in the order asked for, at most jobs at once and at most
// perHost to one host; one that waits for its host lets later ones pass.
// Each host keeps its own queue, and only the first waiting transfer of a
// host with a free slot is a candidate, so a start or a release costs a
// logarithm of the number of hosts, whatever the number of waiting sources.
class Scheduler
{
public:
    Scheduler(int jobs, int perHost);

    // Runs start from the event loop once a slot is free. An empty host
    // (a local file) counts towards jobs only.
    void request(const QString &host, const std::function<void()> &start);

    // Frees the slot of a transfer to host that has ended.
    void release(const QString &host);

    int running() const { return m_running; }

private:
    struct Waiting {
        quint64 order;
        std::function<void()> start;
    };
    struct Host {
        std::deque<Waiting> waiting;
        int running = 0;
    };

    void dispatchLater();
    void dispatch();
    // Makes the first waiting transfer of host a candidate if it may start.
    void offer(const QString &host, const Host &state);

    int m_jobs;
    int m_perHost;
    int m_running = 0;
    quint64 m_next = 0;
    bool m_dispatchPending = false;
    QHash<QString, Host> m_hosts;
    // (order, host) of the first waiting transfer of each host that has a
    // free slot; the smallest order starts next.
    std::set<std::pair<quint64, QString>> m_candidates;
};

#endif
