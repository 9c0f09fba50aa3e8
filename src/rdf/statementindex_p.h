#ifndef RIVORA_RDF_STATEMENTINDEX_P_H
#define RIVORA_RDF_STATEMENTINDEX_P_H

// The graph's statements by key (the ids of subject, predicate and object),
// so that adding a statement twice finds the first. Open addressing over
// the places of the records, at most half full: a bucket holds a record's
// place, Free, or Removed for a record taken out. Records join it only when
// a lookup needs it (catchUp()): a statement with a node that no key held
// before is new for sure, and reading a document adds almost only such
// statements.

#include <QVector>
#include <QtGlobal>

namespace Rivora {
namespace RDF {

struct StatementKey {
    unsigned int subject;
    unsigned int predicate;
    unsigned int object;
    bool operator==(const StatementKey &other) const
    {
        return subject == other.subject && predicate == other.predicate && object == other.object;
    }
};

inline uint qHash(const StatementKey &key, uint seed = 0)
{
    // The golden-ratio mix of boost::hash_combine.
    const uint mix = 0x9e3779b9u;
    uint hash = seed;
    for (const unsigned int id : {key.subject, key.predicate, key.object})
        hash ^= ::qHash(id) + mix + (hash << 6) + (hash >> 2);
    return hash;
}

class StatementIndex
{
public:
    // Records is a list of records with key and removed().
    template<typename Records>
    int find(const StatementKey &key, const Records &records)
    {
        catchUp(records);
        if (m_buckets.isEmpty())
            return -1;
        const int mask = m_buckets.size() - 1;
        for (int i = bucketOf(key);; i = (i + 1) & mask) {
            const int at = m_buckets.at(i);
            if (at == Free)
                return -1;
            if (at >= 0 && records.at(at).key == key)
                return at;
        }
    }

    // Takes the record at place out; it must be in the list still.
    template<typename Records>
    void remove(int place, const Records &records)
    {
        catchUp(records);
        const int mask = m_buckets.size() - 1;
        int i = bucketOf(records.at(place).key);
        while (m_buckets.at(i) != place)
            i = (i + 1) & mask;
        m_buckets[i] = Removed;
    }

    // Builds the index afresh over records, which may have moved.
    template<typename Records>
    void rebuild(const Records &records, int live)
    {
        int buckets = minimumBuckets;
        while (buckets < 4 * live)
            buckets *= 2;
        m_buckets.fill(Free, buckets);
        m_used = 0;
        m_indexed = 0;
        enter(records);
    }

private:
    enum { Free = -1, Removed = -2 };
    static const int minimumBuckets = 16;

    int bucketOf(const StatementKey &key) const { return int(qHash(key) & uint(m_buckets.size() - 1)); }

    // Enters the records added since the index last took them.
    template<typename Records>
    void catchUp(const Records &records)
    {
        if (m_indexed == records.size())
            return;
        if (2 * (m_used + records.size() - m_indexed) > m_buckets.size()) {
            int live = m_used;
            for (int r = m_indexed; r < records.size(); ++r)
                live += records.at(r).removed() ? 0 : 1;
            rebuild(records, live);
            return;
        }
        enter(records);
    }

    template<typename Records>
    void enter(const Records &records)
    {
        const int mask = m_buckets.size() - 1;
        for (int r = m_indexed; r < records.size(); ++r) {
            if (records.at(r).removed())
                continue;
            int i = bucketOf(records.at(r).key);
            while (m_buckets.at(i) >= 0)
                i = (i + 1) & mask;
            if (m_buckets.at(i) == Free)
                ++m_used;
            m_buckets[i] = r;
        }
        m_indexed = records.size();
    }

    QVector<int> m_buckets;
    // Buckets no longer free, removed ones included.
    int m_used = 0;
    // The records entered so far: those before this place.
    int m_indexed = 0;
};

} // namespace RDF
} // namespace Rivora

#endif
