#ifndef RIVORA_RDF_BLOCKVECTOR_P_H
#define RIVORA_RDF_BLOCKVECTOR_P_H

// A vector kept in blocks of 256 elements, for the graph's large tables
// (statements, nodes by id). Growing never moves what it holds, so a large
// graph is neither copied as it grows nor, halfway through a doubling,
// holds twice the memory it needs. It only grows; clear() empties it.

#include <QtGlobal>

#include <memory>
#include <vector>

namespace Rivora {
namespace RDF {

template<typename T>
class BlockVector
{
public:
    BlockVector() = default;
    BlockVector(const BlockVector &) = delete;
    BlockVector &operator=(const BlockVector &) = delete;

    int size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const T &at(int i) const
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_blocks[size_t(i) >> BlockBits][i & (BlockSize - 1)];
    }
    T &operator[](int i)
    {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_blocks[size_t(i) >> BlockBits][i & (BlockSize - 1)];
    }
    void append(const T &value)
    {
        resize(m_size + 1);
        (*this)[m_size - 1] = value;
    }
    // Grows only; new elements are default-constructed.
    void resize(int size)
    {
        while ((qint64(m_blocks.size()) << BlockBits) < size)
            m_blocks.emplace_back(new T[BlockSize]);
        m_size = qMax(m_size, size);
    }
    void clear()
    {
        m_blocks.clear();
        m_size = 0;
    }
    void swap(BlockVector &other)
    {
        m_blocks.swap(other.m_blocks);
        std::swap(m_size, other.m_size);
    }

    class const_iterator
    {
    public:
        const_iterator(const BlockVector *vector, int i)
            : m_vector(vector)
            , m_i(i)
        {
        }
        const T &operator*() const { return m_vector->at(m_i); }
        const_iterator &operator++()
        {
            ++m_i;
            return *this;
        }
        bool operator!=(const const_iterator &other) const { return m_i != other.m_i; }

    private:
        const BlockVector *m_vector;
        int m_i;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_size); }

private:
    static const int BlockBits = 8;
    static const int BlockSize = 1 << BlockBits;
    std::vector<std::unique_ptr<T[]>> m_blocks;
    int m_size = 0;
};

} // namespace RDF
} // namespace Rivora

#endif
