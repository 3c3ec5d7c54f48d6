#pragma once

#include <QHashFunctions>
#include <QList>

#include <optional>

// Feeds values into one hash in a fixed order; an optional feeds a presence marker (0 or 1)
// and then its value, so "absent" and "present with a default" hash differently.
class HashFeed
{
public:
    explicit HashFeed(size_t seed)
        : m_seed(seed)
    {
    }

    template<class T> HashFeed &add(const T &value)
    {
        m_seed ^= qHash(value, 0) + 0x9e3779b97f4a7c15ULL + (m_seed << 6) + (m_seed >> 2);
        return *this;
    }

    template<class T> HashFeed &add(const std::optional<T> &value)
    {
        add(int(value.has_value()));
        if (value)
            add(*value);
        return *this;
    }

    // A list feeds its element count, then each element in order.
    template<class T> HashFeed &add(const QList<T> &list)
    {
        add(qsizetype(list.size()));
        for (const T &element : list)
            add(element);
        return *this;
    }

    size_t result() const { return m_seed; }

private:
    size_t m_seed;
};
