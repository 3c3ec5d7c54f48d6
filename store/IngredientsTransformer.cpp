/*
 * Converts ingredient lists to JSON bytes and back, with a fast path for reading. decode first
 * lets CompactReader walk the bytes once with a moving pointer; at the first thing it does not
 * expect, it gives up and FoodIngredient's JSON decoder reads the same bytes from the start.
 * Encoding goes straight to FoodIngredient. The QVariant methods check the exact type, then use
 * the same encode and decode.
 */
#include "store/IngredientsTransformer.h"

#include "store/ManagedObject.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Reads the compact form the store writes ([{"calories":1,"carbs":2,...}], the seven keys
// of an ingredient once each, in any order) without building a JSON document. Anything
// else (spaces, escapes, other keys, fractions, long numbers) is left to the JSON decoder,
// which gives the same list for what both read.
class CompactReader
{
public:
    // Keeps only pointers into bytes, so the caller's buffer must stay alive and unchanged until
    // read returns.
    explicit CompactReader(QByteArrayView bytes)
        : m_at(bytes.data())
        , m_end(bytes.data() + bytes.size())
    {
    }

    std::optional<QList<FoodIngredient>> read()
    {
        QList<FoodIngredient> list;
        // One object per opening brace (names with braces only make this too large).
        list.reserve(std::count(m_at, m_end, '{'));
        if (!take('['))
            return std::nullopt;
        if (take(']'))
            return m_at == m_end ? std::optional(list) : std::nullopt;
        // A comma must be followed by another object: in "[{...},]" the next readObject meets ']'
        // and the whole read fails.
        do {
            FoodIngredient ingredient;
            if (!readObject(ingredient))
                return std::nullopt;
            list.append(std::move(ingredient));
        } while (take(','));
        // Bytes after the closing bracket, even a newline, make the read fail.
        if (!take(']') || m_at != m_end)
            return std::nullopt;
        return list;
    }

private:
    // Steps over c only when it is the next byte; otherwise the position stays, so callers can try
    // another character.
    bool take(char c)
    {
        if (m_at < m_end && *m_at == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // A string without escapes or control characters; the view is its UTF-8 bytes.
    bool readString(QByteArrayView &out)
    {
        if (!take('"'))
            return false;
        const char *start = m_at;
        while (m_at < m_end && *m_at != '"') {
            // The cast matters where char is signed: bytes of accented letters would be negative
            // there and count as control characters.
            if (*m_at == '\\' || uchar(*m_at) < 0x20)
                return false;
            ++m_at;
        }
        if (m_at == m_end)
            return false;
        out = QByteArrayView(start, m_at - start);
        ++m_at;
        return true;
    }

    // A whole number of at most 15 digits: exact as a JSON number, so the decoder reads it alike.
    bool readInteger(qint64 &out)
    {
        // For "-120" the sign is taken first, start points at the 1, three digits build 120 and
        // the result is -120.
        const bool negative = take('-');
        const char *start = m_at;
        qint64 value = 0;
        while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
            value = value * 10 + (*m_at++ - '0');
        const auto digits = m_at - start;
        // No digits, as in a lone minus, or a leading zero, as in "07", is refused; "0" itself
        // passes.
        if (digits == 0 || digits > 15 || (digits > 1 && *start == '0'))
            return false;
        if (m_at < m_end && (*m_at == '.' || *m_at == 'e' || *m_at == 'E'))
            return false;
        out = negative ? -value : value;
        return true;
    }

    enum Key { Calories, Carbs, Fats, Id, IsAdded, Name, Protein, KeyCount };

    // The ingredient key named by text, or KeyCount. Each name is compared with a length known
    // here, which the compiler turns into a few plain loads.
    static int keyOf(QByteArrayView text)
    {
        // The length is matched first, so memcmp never reads past the key.
        const char *p = text.data();
        switch (text.size()) {
        case 2:
            return std::memcmp(p, "id", 2) == 0 ? Id : KeyCount;
        case 4:
            if (std::memcmp(p, "fats", 4) == 0)
                return Fats;
            return std::memcmp(p, "name", 4) == 0 ? Name : KeyCount;
        case 5:
            return std::memcmp(p, "carbs", 5) == 0 ? Carbs : KeyCount;
        case 7:
            if (std::memcmp(p, "isAdded", 7) == 0)
                return IsAdded;
            return std::memcmp(p, "protein", 7) == 0 ? Protein : KeyCount;
        case 8:
            return std::memcmp(p, "calories", 8) == 0 ? Calories : KeyCount;
        default:
            return KeyCount;
        }
    }

    bool readObject(FoodIngredient &ingredient)
    {
        // Seven rounds, each needing a known key not seen before, mean every field was set exactly
        // once. No separate check for missing keys is needed.
        std::array<bool, KeyCount> seen {};
        if (!take('{'))
            return false;
        for (int n = 0; n < KeyCount; ++n) {
            if (n > 0 && !take(','))
                return false;
            QByteArrayView key;
            if (!readString(key) || !take(':'))
                return false;
            const int k = keyOf(key);
            if (k == KeyCount || seen[k])
                return false;
            seen[k] = true;
            bool ok = false;
            switch (Key(k)) {
            case Calories:
                ok = readInteger(ingredient.calories);
                break;
            case Carbs:
                ok = readInteger(ingredient.carbs);
                break;
            case Fats:
                ok = readInteger(ingredient.fats);
                break;
            case Protein:
                ok = readInteger(ingredient.protein);
                break;
            case IsAdded:
                ok = readBool(ingredient.isAdded);
                break;
            case Id: {
                QByteArrayView text;
                // Only the 36-character form goes on; other lengths are left to the JSON decoder.
                if (!readString(text) || text.size() != 36)
                    return false;
                const auto id = StoreValue::uuidFromUtf8(text);
                ok = id.has_value();
                if (ok)
                    ingredient.id = *id;
                break;
            }
            case Name: {
                QByteArrayView text;
                ok = readString(text) && readName(text, ingredient.name);
                break;
            }
            case KeyCount:
                break;
            }
            if (!ok)
                return false;
        }
        // An eighth key fails here, since a comma stands where the brace must be.
        return take('}');
    }

    bool readBool(bool &out)
    {
        // The remaining length is compared first so that memcmp stays inside the bytes when they
        // end early.
        const auto rest = m_end - m_at;
        if (rest >= 4 && std::memcmp(m_at, "true", 4) == 0) {
            m_at += 4;
            out = true;
            return true;
        }
        if (rest >= 5 && std::memcmp(m_at, "false", 5) == 0) {
            m_at += 5;
            out = false;
            return true;
        }
        return false;
    }

    // Text that is not valid UTF-8 is left to the decoder, which refuses it.
    static bool readName(QByteArrayView bytes, QString &out)
    {
        // Plain ASCII names skip the decoder; one byte of 0x80 or more sends the whole name
        // through it.
        for (const char c : bytes) {
            if (uchar(c) >= 0x80) {
                // Stateless makes a sequence cut off at the end of the bytes an error instead of a
                // state kept for a next call.
                QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
                out = decoder.decode(bytes);
                return !decoder.hasError();
            }
        }
        out = QString::fromLatin1(bytes);
        return true;
    }

    const char *m_at;
    const char *m_end;
};

} // namespace

QByteArray IngredientsTransformer::encode(const QList<FoodIngredient> &ingredients)
{
    return FoodIngredient::listToJsonBytes(ingredients);
}

std::optional<QList<FoodIngredient>> IngredientsTransformer::decode(const QByteArray &bytes)
{
    if (auto list = CompactReader(bytes).read())
        return list;
    return FoodIngredient::listFromJsonBytes(bytes);
}

QVariant IngredientsTransformer::transformedValue(const QVariant &value)
{
    // The type must match exactly; QVariant's own conversions are not tried.
    if (value.metaType() != QMetaType::fromType<QList<FoodIngredient>>())
        return {};
    return encode(value.value<QList<FoodIngredient>>());
}

QVariant IngredientsTransformer::reverseTransformedValue(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QByteArray>())
        return {};
    const auto list = decode(value.toByteArray());
    return list ? QVariant::fromValue(*list) : QVariant();
}

std::optional<QList<FoodIngredient>> IngredientsTransformer::fromColumn(const QVariant &column)
{
    // The type is checked before toByteArray because that would also convert text into bytes.
    if (column.isNull() || column.metaType() != QMetaType::fromType<QByteArray>())
        return std::nullopt;
    return decode(column.toByteArray()).value_or(QList<FoodIngredient>());
}
