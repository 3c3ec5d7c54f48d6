#pragma once

#include "model/MeasurementType.h"
#include "platform/KeyValueSuite.h"
#include "services/OnboardingAnswers.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

// How one preference value is written as JSON and read back. encode gives none when the
// value cannot be written (a non-finite number, an invalid date); decode gives none when
// the JSON is not of the value's type.
template<class T> struct PreferenceCoding;

template<> struct PreferenceCoding<bool>
{
    static std::optional<QJsonValue> encode(bool value) { return QJsonValue(value); }
    static std::optional<bool> decode(const QJsonValue &json);
};

template<> struct PreferenceCoding<qint64>
{
    static std::optional<QJsonValue> encode(qint64 value) { return QJsonValue(value); }
    static std::optional<qint64> decode(const QJsonValue &json);
};

template<> struct PreferenceCoding<double>
{
    static std::optional<QJsonValue> encode(double value);
    static std::optional<double> decode(const QJsonValue &json);
};

template<> struct PreferenceCoding<QString>
{
    static std::optional<QJsonValue> encode(const QString &value) { return QJsonValue(value); }
    static std::optional<QString> decode(const QJsonValue &json);
};

// Dates are seconds since 2001-01-01 00:00:00 UTC, with fraction.
template<> struct PreferenceCoding<QDateTime>
{
    static std::optional<QJsonValue> encode(const QDateTime &value);
    static std::optional<QDateTime> decode(const QJsonValue &json);
};

template<> struct PreferenceCoding<MeasurementType>
{
    static std::optional<QJsonValue> encode(MeasurementType value) { return measurementTypeToJson(value); }
    static std::optional<MeasurementType> decode(const QJsonValue &json)
    {
        return measurementTypeFromJson(json);
    }
};

// Enumerations with text raw values are written as that text.
template<class E> struct RawTextCoding
{
    static std::optional<QJsonValue> encode(E value) { return QJsonValue(rawValue(value)); }
    static std::optional<E> decode(const QJsonValue &json)
    {
        return json.isString() ? fromRaw<E>(json.toString()) : std::nullopt;
    }
};
template<> struct PreferenceCoding<Gender> : RawTextCoding<Gender>
{
};
template<> struct PreferenceCoding<WorkoutAmount> : RawTextCoding<WorkoutAmount>
{
};
template<> struct PreferenceCoding<OtherAppOption> : RawTextCoding<OtherAppOption>
{
};
template<> struct PreferenceCoding<TargetWantToAchieved> : RawTextCoding<TargetWantToAchieved>
{
};
template<> struct PreferenceCoding<SpecificDiet> : RawTextCoding<SpecificDiet>
{
};
template<> struct PreferenceCoding<ReasonNotToReachGoal> : RawTextCoding<ReasonNotToReachGoal>
{
};
template<> struct PreferenceCoding<Segment> : RawTextCoding<Segment>
{
};

// An optional value is its value's form, or null for no value.
template<class T> struct PreferenceCoding<std::optional<T>>
{
    static std::optional<QJsonValue> encode(const std::optional<T> &value)
    {
        return value ? PreferenceCoding<T>::encode(*value) : QJsonValue(QJsonValue::Null);
    }
    static std::optional<std::optional<T>> decode(const QJsonValue &json)
    {
        if (json.isNull())
            return std::optional<T>();
        const std::optional<T> decoded = PreferenceCoding<T>::decode(json);
        if (!decoded)
            return std::nullopt;
        return decoded;
    }
};

// The storage of one preference: its key and the value a read gives when the key holds
// nothing usable. Reads and writes go to the store handed in, never to a cache.
template<class T> class UserDefault
{
public:
    UserDefault(QString key, T defaultValue)
        : m_key(std::move(key))
        , m_default(std::move(defaultValue))
    {
    }

    const QString &key() const { return m_key; }
    const T &defaultValue() const { return m_default; }

    // The stored value, or the default when the key is missing or does not decode.
    T read(const KeyValueSuite &store) const
    {
        const std::optional<QJsonValue> stored = store.value(m_key);
        if (!stored)
            return m_default;
        std::optional<T> decoded = PreferenceCoding<T>::decode(*stored);
        return decoded ? std::move(*decoded) : m_default;
    }

    // Stores the value; one that cannot be encoded removes the key, so it reads as the default.
    void write(KeyValueSuite &store, const T &value) const
    {
        const std::optional<QJsonValue> encoded = PreferenceCoding<T>::encode(value);
        if (encoded)
            store.setValue(m_key, *encoded);
        else
            store.remove(m_key);
    }

private:
    QString m_key;
    T m_default;
};
