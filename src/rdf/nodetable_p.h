#ifndef RIVORA_RDF_NODETABLE_P_H
#define RIVORA_RDF_NODETABLE_P_H

// The nodes of a graph by id. A graph read on one thread gets its ids from
// that thread's run of the node counter, nearly in sequence, so those sit in
// a vector from the first one on; ids far outside it (the copies of
// vocabulary terms, ids set by hand) go to a hash. An entry is never
// removed, only replaced.
//
// A literal read from a document may be held as its text alone: its node is
// made, under its id, the first time someone asks for the node. Until then
// nobody can hold or change it, so the text is all there is to it.
//
// Each entry also notes whether a statement key held its id, which lets the
// graph skip the duplicate check for a statement with a node new to keys.

#include "blockvector_p.h"
#include "node.h"

#include <QHash>
#include <QString>

namespace Rivora {
namespace RDF {

struct NodeTableEntry {
    NodePtr node;
    QString text;
    // Set once a statement key held the id.
    bool inKey = false;
    // A node, or the text of a literal that has none yet; neither when
    // the id is not in the table.
    bool used() const { return node || !text.isNull(); }
};

class NodeTable
{
public:
    // The node under id, made now if a text stands for it; null if none.
    const NodePtr *find(unsigned int id) const
    {
        if (Entry *entry = denseEntry(id)) {
            if (!entry->node)
                entry->node = makeLiteral(entry->text, id);
            return &entry->node;
        }
        return findOther(id);
    }
    // The node under id without making one: null also for a literal held
    // as text (which is neither a resource nor a property).
    const NodePtr *findNode(unsigned int id) const
    {
        if (const Entry *entry = denseEntry(id))
            return entry->node ? &entry->node : nullptr;
        return findOther(id);
    }
    bool contains(unsigned int id) const { return denseEntry(id) || findOther(id); }
    // True if id holds a literal still held as text.
    bool holdsText(unsigned int id) const
    {
        const Entry *entry = denseEntry(id);
        return entry && !entry->node;
    }
    // The text of the literal under id, read from its node once it has one.
    QString textAt(unsigned int id) const
    {
        if (const Entry *entry = denseEntry(id))
            return entry->node ? entry->node->text() : entry->text;
        const NodePtr *node = findOther(id);
        return node ? (*node)->text() : QString();
    }
    void insert(unsigned int id, const NodePtr &node);
    // Holds a literal as its text under a new id; false if id cannot be
    // held so (then a node must be entered).
    bool insertText(unsigned int id, const QString &text);
    // Notes that a statement key holds id; false if no key held it before
    // (as far as the table knows: ids in the hash may always have been).
    bool noteInKey(unsigned int id)
    {
        const unsigned int offset = id - m_first;
        if (offset < unsigned(m_dense.size())) {
            Entry &entry = m_dense[int(offset)];
            if (entry.used()) {
                const bool before = entry.inKey;
                entry.inKey = true;
                return before;
            }
        }
        return true;
    }
    // Calls f for each node; literals held as text are not nodes yet.
    template<typename F>
    void forEach(F f) const
    {
        for (const Entry &entry : m_dense) {
            if (entry.node)
                f(entry.node);
        }
        for (const NodePtr &node : m_others)
            f(node);
    }

private:
    typedef NodeTableEntry Entry;
    Entry *denseEntry(unsigned int id) const
    {
        const unsigned int offset = id - m_first;
        if (offset < unsigned(m_dense.size()) && m_dense.at(int(offset)).used())
            return &m_dense[int(offset)];
        return nullptr;
    }
    const NodePtr *findOther(unsigned int id) const
    {
        if (m_others.isEmpty())
            return nullptr;
        const auto it = m_others.constFind(id);
        return it != m_others.constEnd() ? &it.value() : nullptr;
    }
    static NodePtr makeLiteral(QString &text, unsigned int id);
    // Makes the vector reach id if it can; false if id belongs in the hash.
    bool reaches(unsigned int id);
    static constexpr quint64 minimumReach = 1024;
    static constexpr int fewNodes = 16;

    unsigned int m_first = 0;
    int m_denseCount = 0;
    mutable BlockVector<Entry> m_dense;
    QHash<unsigned int, NodePtr> m_others;
};

} // namespace RDF
} // namespace Rivora

#endif
