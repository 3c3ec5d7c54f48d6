#pragma once

#include "model/FoodIngredient.h"

#include <QByteArray>
#include <QList>

#include <memory>
#include <mutex>
#include <optional>

// A food's optional ingredient list. Reads it as std::optional<QList<FoodIngredient>> does;
// a list read from the store may stay in its stored bytes until someone looks at it, so a
// day's foods are built without decoding lists nobody shows. Copies share the bytes and
// the one decode; writing through a copy gives it a list of its own.
class IngredientList
{
public:
    using List = QList<FoodIngredient>;
    using Optional = std::optional<List>;
    // Turns stored bytes into a list; no value when they do not decode.
    using Decoder = Optional (*)(const QByteArray &);

    IngredientList() = default;
    IngredientList(std::nullopt_t) { }
    IngredientList(const Optional &list)
        : m_list(list)
    {
    }
    IngredientList(Optional &&list)
        : m_list(std::move(list))
    {
    }
    IngredientList(const List &list)
        : m_list(list)
    {
    }
    IngredientList(List &&list)
        : m_list(std::move(list))
    {
    }

    // A present list kept as its stored bytes, decoded by decode on first read; bytes that
    // do not decode read as an empty list.
    static IngredientList fromStoredBytes(QByteArray bytes, Decoder decode)
    {
        IngredientList result;
        result.m_stored = std::make_shared<Stored>(std::move(bytes), decode);
        return result;
    }

    const Optional &get() const
    {
        if (!m_stored)
            return m_list;
        Stored &stored = *m_stored;
        std::call_once(stored.once, [&stored] {
            stored.list = stored.decode(stored.bytes).value_or(List());
            stored.bytes = QByteArray();
        });
        return stored.list;
    }
    operator const Optional &() const { return get(); }

    bool has_value() const { return m_stored || m_list.has_value(); }
    explicit operator bool() const { return has_value(); }

    const List &operator*() const { return *get(); }
    List &operator*() { return *own(); }
    const List *operator->() const { return &*get(); }
    List *operator->() { return &*own(); }
    const List &value() const { return get().value(); }
    List value_or(const List &fallback) const { return get().value_or(fallback); }

    void reset()
    {
        m_stored.reset();
        m_list.reset();
    }
    List &emplace(List list = {})
    {
        m_stored.reset();
        return m_list.emplace(std::move(list));
    }

    friend bool operator==(const IngredientList &a, const IngredientList &b)
    {
        return (a.m_stored && a.m_stored == b.m_stored) || a.get() == b.get();
    }
    friend bool operator==(const IngredientList &a, const Optional &b) { return a.get() == b; }

private:
    struct Stored
    {
        Stored(QByteArray b, Decoder d)
            : bytes(std::move(b))
            , decode(d)
        {
        }
        QByteArray bytes;
        Decoder decode;
        std::once_flag once;
        Optional list;
    };

    // The list of this value alone, decoded first if it is still stored.
    Optional &own()
    {
        if (m_stored) {
            m_list = get();
            m_stored.reset();
        }
        return m_list;
    }

    Optional m_list;
    std::shared_ptr<Stored> m_stored;
};
