#ifndef RIVORA_RDF_STATEMENTINDEX_P_H
#define RIVORA_RDF_STATEMENTINDEX_P_H

// The graph's statements by key (the ids of subject, predicate and object),
// so that adding a statement twice finds the first. Records join it only
// when a lookup needs it (catchUp()): a statement with a node that no key
// held before is new for sure, and reading a document adds almost only such
// statements.

#include <QHash>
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
    // Records is a list of records with key and removed(); the index holds
    // the places of the live ones.
    template<typename Records>
    int find(const StatementKey &key, const Records &records)
    {
        catchUp(records);
        return m_places.value(key, -1);
    }

    // Takes the record at place out; it must be in the list still.
    template<typename Records>
    void remove(int place, const Records &records)
    {
        catchUp(records);
        m_places.remove(records.at(place).key);
    }

    // Builds the index afresh over records, which may have moved.
    template<typename Records>
    void rebuild(const Records &records)
    {
        m_places.clear();
        m_indexed = 0;
        catchUp(records);
    }

private:
    // Enters the records added since the index last took them.
    template<typename Records>
    void catchUp(const Records &records)
    {
        for (; m_indexed < records.size(); ++m_indexed) {
            if (!records.at(m_indexed).removed())
                m_places.insert(records.at(m_indexed).key, m_indexed);
        }
    }

    QHash<StatementKey, int> m_places;
    // The records entered so far: those before this place.
    int m_indexed = 0;
};

} // namespace RDF
} // namespace Rivora

#endif
