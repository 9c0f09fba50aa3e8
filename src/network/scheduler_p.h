#ifndef RIVORA_NETWORK_SCHEDULER_P_H
#define RIVORA_NETWORK_SCHEDULER_P_H

#include <QHash>
#include <QList>
#include <QString>

#include <functional>

// Starts transfers in the order asked for, at most jobs at once and at most
// perHost to one host; one that waits for its host lets later ones pass.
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
    void dispatchLater();
    void dispatch();

    struct Waiting {
        QString host;
        std::function<void()> start;
    };

    int m_jobs;
    int m_perHost;
    int m_running = 0;
    bool m_dispatchPending = false;
    QList<Waiting> m_waiting;
    QHash<QString, int> m_hostRunning;
};

#endif
