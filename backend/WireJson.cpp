/*
 * Checks that bytes follow the JSON grammar and reads typed values out of parsed JSON without
 * converting between types. The two halves are separate: the checker walks the raw bytes with one
 * forward-moving pointer and builds nothing, while the readers work on values that are already
 * parsed. Each key reader looks its key up and hands back an empty optional on a mismatch, with
 * numbers going through two shared functions that also test range and finiteness.
 */
#include "backend/WireJson.h"

#include <QVariant>

#include <cctype>
#include <cmath>
#include <cstring>

namespace WireJson {

namespace {

// A recursive-descent check of the JSON grammar. Nesting is bounded so a hostile answer
// cannot exhaust the stack.
class StrictJson
{
public:
    // Only pointers into the array are kept, so text must stay alive and unchanged while the check
    // runs.
    explicit StrictJson(const QByteArray &text)
        : m_p(text.constData())
        , m_end(text.constData() + text.size())
    {
    }

    // The value must be followed by nothing but white space: "{} x" fails because the pointer
    // stops before the x. Empty or blank text fails in value().
    bool document()
    {
        skipSpace();
        if (!value(0))
            return false;
        skipSpace();
        return m_p == m_end;
    }

private:
    // The outermost container has depth 1, so 512 nested brackets pass and the 513th fails.
    static constexpr int kMaxDepth = 512;

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace()
    {
        while (m_p != m_end && (*m_p == ' ' || *m_p == '\t' || *m_p == '\n' || *m_p == '\r'))
            ++m_p;
    }

    // A mismatch leaves the pointer inside the word, which is harmless because a failure anywhere
    // ends the whole check. What follows the word is left to the caller: in "[truex]" the array
    // finds x where it needs a comma or bracket.
    bool literal(const char *word)
    {
        for (; *word; ++word, ++m_p) {
            if (m_p == m_end || *m_p != *word)
                return false;
        }
        return true;
    }

    // Expects white space to be skipped already. The first byte alone picks the rule, so there is
    // no backtracking. Anything unrecognised goes to number(), which refuses it for want of a
    // digit.
    bool value(int depth)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return object(depth + 1);
        case '[':
            return array(depth + 1);
        case '"':
            return string();
        case 't':
            return literal("true");
        case 'f':
            return literal("false");
        case 'n':
            return literal("null");
        default:
            return number();
        }
    }

    bool object(int depth)
    {
        if (depth > kMaxDepth)
            return false;
        ++m_p; // '{'
        skipSpace();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            // A key is demanded on every pass, so the trailing comma in {"a":1,} fails here: the
            // next byte is a brace, not a quote.
            if (m_p == m_end || *m_p != '"' || !string())
                return false;
            skipSpace();
            if (m_p == m_end || *m_p != ':')
                return false;
            ++m_p;
            skipSpace();
            if (!value(depth))
                return false;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == '}') {
                ++m_p;
                return true;
            }
            if (*m_p != ',')
                return false;
            ++m_p;
        }
    }

    bool array(int depth)
    {
        if (depth > kMaxDepth)
            return false;
        ++m_p; // '['
        skipSpace();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            skipSpace();
            // After a comma another value is required: in "[1,]" the closing bracket reaches
            // number() and fails.
            if (!value(depth))
                return false;
            skipSpace();
            if (m_p == m_end)
                return false;
            if (*m_p == ']') {
                ++m_p;
                return true;
            }
            if (*m_p != ',')
                return false;
            ++m_p;
        }
    }

    bool string()
    {
        ++m_p; // '"'
        while (m_p != m_end) {
            // Where char is signed, the bytes of non-ASCII UTF-8 text are negative and would fail
            // the control character test below without this cast.
            const unsigned char c = static_cast<unsigned char>(*m_p++);
            if (c == '"')
                return true;
            if (c < 0x20)
                return false;
            if (c != '\\')
                continue;
            if (m_p == m_end)
                return false;
            const char escape = *m_p++;
            // Exactly four hex digits must follow. An escaped quote is consumed here as well, so
            // it cannot end the string.
            if (escape == 'u') {
                for (int i = 0; i < 4; ++i, ++m_p) {
                    if (m_p == m_end || !std::isxdigit(static_cast<unsigned char>(*m_p)))
                        return false;
                }
            } else if (!std::strchr("\"\\/bfnrt", escape) || escape == '\0') {
                // strchr also matches the terminating zero of its list, so a zero byte after the
                // backslash needs the second test to be refused.
                return false;
            }
        }
        return false;
    }

    bool digits()
    {
        if (m_p == m_end || !isDigit(*m_p))
            return false;
        while (m_p != m_end && isDigit(*m_p))
            ++m_p;
        return true;
    }

    bool number()
    {
        if (m_p != m_end && *m_p == '-')
            ++m_p;
        if (m_p == m_end)
            return false;
        // A leading zero stands alone: for "01" the pointer stops at the 1, and the caller refuses
        // it as a leftover. "-" fails just above, and "5." fails in digits() after the point.
        if (*m_p == '0')
            ++m_p;
        else if (!digits())
            return false;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (!digits())
                return false;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digits())
                return false;
        }
        // A literal of any size is a number: a decimal field takes it as the nearest
        // double, and wholeNumber() refuses what a whole field cannot hold.
        return true;
    }

    const char *m_p;
    const char *m_end;
};

} // namespace

bool isStrictJson(const QByteArray &text)
{
    return StrictJson(text).document();
}

// Accepts a number by its value, not its spelling: 5.0 gives 5, while 5.5 gives nullopt. The
// variant's type tells whether the value is held as a 64-bit integer, which is read exactly, or as
// a double, which needs the checks below.
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 min, qint64 max)
{
    if (!value.isDouble())
        return std::nullopt;
    const QVariant variant = value.toVariant();
    qint64 whole = 0;
    if (variant.typeId() == QMetaType::LongLong) {
        whole = variant.toLongLong();
        // The document parser keeps every double that equals the smallest 64-bit number as
        // that whole number, and every literal from -9223372036854775808 down to
        // -9223372036854776832 rounds to it: that value cannot be told from ones out of
        // range, so the range is symmetric.
        if (whole == std::numeric_limits<qint64>::min())
            return std::nullopt;
    } else {
        const double d = variant.toDouble();
        // A text that fits 64 bits arrives as a whole number above. A double at -2^63
        // came from a text that was rounded into range (e.g. -9223372036854775809), so the
        // bound is strict on both sides.
        if (!std::isfinite(d) || std::trunc(d) != d || d <= -9223372036854775808.0
            || d >= 9223372036854775808.0)
            return std::nullopt;
        // The cast is defined only because the bounds were tested first; 2^63 itself does not fit
        // a qint64.
        whole = static_cast<qint64>(d);
    }
    if (whole < min || whole > max)
        return std::nullopt;
    return whole;
}

std::optional<double> number(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // A QJsonValue can hold infinity or NaN even though JSON has no literal for them.
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> requiredWhole(const QJsonObject &object, const QString &key)
{
    // A missing key gives an undefined value, which is not a double and so fails like any wrong
    // type.
    return wholeNumber(object.value(key));
}

std::optional<double> requiredNumber(const QJsonObject &object, const QString &key)
{
    return number(object.value(key));
}

std::optional<QString> requiredString(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<bool> requiredBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<std::optional<double>> optionalNumber(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    // The typed empty optional engages the outer one; returning std::nullopt here would report a
    // failure. So a missing key gives an engaged but empty result, 2.5 gives 2.5, and the string
    // "2.5" gives nullopt.
    if (value.isUndefined() || value.isNull())
        return std::optional<double>();
    const auto n = number(value);
    if (!n)
        return std::nullopt;
    return std::optional<double>(*n);
}

std::optional<std::optional<bool>> optionalBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isUndefined() || value.isNull())
        return std::optional<bool>();
    // Only true and false pass; 0, 1 and "true" count as wrong values.
    if (!value.isBool())
        return std::nullopt;
    return std::optional<bool>(value.toBool());
}

} // namespace WireJson
