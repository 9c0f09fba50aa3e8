#ifndef RIVORA_RDF_VOCABULARY_P_H
#define RIVORA_RDF_VOCABULARY_P_H

#include "resource_p.h"

#include <QCoreApplication>
#include <QString>

#include <atomic>
#include <mutex>

namespace Rivora {
namespace RDF {

// What the vocabulary classes share. Each vocabulary is one object per
// process, read by every thread: made on the first self() from any thread,
// deleted when the application object goes (a later self() makes a fresh
// one). Its terms never change: a graph that takes one in enters a copy of
// its own, so no graph writes into what other threads read.
class Vocabulary
{
public:
    // The instance of T, made by make() if there is none.
    template<typename T>
    static T *instance(T *(*make)())
    {
        if (T *existing = Holder<T>::pointer.load(std::memory_order_acquire))
            return existing;
        const std::lock_guard<std::mutex> lock(Holder<T>::creation);
        if (!Holder<T>::pointer.load(std::memory_order_relaxed)) {
            Holder<T>::pointer.store(make(), std::memory_order_release);
            qAddPostRoutine(Holder<T>::destroy);
        }
        return Holder<T>::pointer.load(std::memory_order_relaxed);
    }

    // Called by T's destructor, so a vocabulary deleted by hand is not
    // handed out again.
    template<typename T>
    static void forget(T *vocabulary)
    {
        Holder<T>::pointer.compare_exchange_strong(vocabulary, nullptr);
    }

    // The term namespaceURI + name: a Property, or a Resource for a class.
    template<typename Term = Property>
    static QSharedPointer<Term> term(const QString &namespaceURI, const char *name)
    {
        const QSharedPointer<Term> node(new Term(namespaceURI + QLatin1String(name)));
        Resource::ResourcePrivate *data = node->d.data();
        data->isTerm = true;
        // Made now: lookups ask for it, and a term's data is read-only.
        data->hashOfUri();
        return node;
    }

private:
    template<typename T>
    struct Holder {
        static inline std::atomic<T *> pointer{nullptr};
        static inline std::mutex creation;
        static void destroy() { delete pointer.load(); }
    };
};

} // namespace RDF
} // namespace Rivora

#endif
