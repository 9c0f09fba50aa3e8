#include "nodetable_p.h"

#include "literal.h"

namespace Rivora {
namespace RDF {

bool NodeTable::reaches(unsigned int id)
{
    if (m_dense.isEmpty())
        m_first = id;
    // A hole costs an empty entry: the vector grows over gaps no wider than
    // what it holds (or minimumReach), and starts afresh at a far id while
    // it holds only a few nodes, such as the copies of vocabulary terms a
    // graph takes in among its first.
    const auto beyondReach = [this](quint64 offset) {
        const quint64 size = quint64(m_dense.size());
        return offset >= size + qMax<quint64>(size, minimumReach);
    };
    quint64 offset = id - m_first;
    if (beyondReach(offset) && m_denseCount <= fewNodes) {
        for (int i = 0; i < m_dense.size(); ++i) {
            Entry &entry = m_dense[i];
            const unsigned int entryId = m_first + unsigned(i);
            if (entry.used())
                m_others.insert(entryId, entry.node ? entry.node : makeLiteral(entry.text, entryId));
        }
        m_dense.clear();
        m_denseCount = 0;
        m_first = id;
        offset = 0;
    }
    if (beyondReach(offset))
        return false;
    if (offset >= quint64(m_dense.size()))
        m_dense.resize(int(offset) + 1);
    return true;
}

void NodeTable::insert(unsigned int id, const NodePtr &node)
{
    if (!reaches(id)) {
        m_others.insert(id, node);
        return;
    }
    Entry &entry = m_dense[int(id - m_first)];
    if (!entry.used()) {
        ++m_denseCount;
        // Coming from the hash, the id may be in keys already.
        if (!m_others.isEmpty() && m_others.remove(id))
            entry.inKey = true;
    }
    entry.node = node;
    entry.text = QString();
}

bool NodeTable::insertText(unsigned int id, const QString &text)
{
    if (text.isNull() || !reaches(id) || m_dense.at(int(id - m_first)).used() || findOther(id))
        return false;
    Entry &entry = m_dense[int(id - m_first)];
    entry.text = text;
    ++m_denseCount;
    return true;
}

NodePtr NodeTable::makeLiteral(QString &text, unsigned int id)
{
    const NodePtr node(new Literal(text, id));
    text = QString();
    return node;
}

} // namespace RDF
} // namespace Rivora
