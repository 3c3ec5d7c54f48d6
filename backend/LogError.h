#pragma once

#include "model/RawValue.h"

#include <QMetaType>
#include <QString>

#include <memory>

// The single recovery a failed analysis card offers; stored in one byte.
enum class LogErrorRecoveryAction : quint8 {
    retry = 0,
    openCamera = 1,
    openLabelScanner = 2,
    openTextEditor = 3,
    editExerciseText = 4,
};

// The three texts of a failed analysis card: bold title, explanation, recovery label.
struct LogErrorTexts
{
    QString title;
    QString message;
    QString buttonLabel;

    bool operator==(const LogErrorTexts &) const = default;
};

// The role of every failure a pending analysis can end in: what the card shows and
// which recovery it offers. Both are pure functions of the failure value.
class LogErrorCompatible
{
public:
    virtual ~LogErrorCompatible() = default;
    virtual LogErrorRecoveryAction recoveryAction() const = 0;
    virtual LogErrorTexts displayTexts() const = 0;
    // A one-line description for the console (no user data).
    virtual QString description() const = 0;
};

// Failures are shared immutable values: copying a pending item copies the pointer.
using LogErrorPointer = std::shared_ptr<const LogErrorCompatible>;

// An answer the backend gave whose entry this device's store refused to keep (a full
// disk, a store that cannot be written): the card says that it was not saved and the
// store's reason, and offers to try again. Not a connection failure.
class StoreRefusal final : public LogErrorCompatible
{
public:
    enum class Subject { food, exercise };
    StoreRefusal(Subject subject, QString reason)
        : m_subject(subject)
        , m_reason(std::move(reason))
    {
    }
    LogErrorRecoveryAction recoveryAction() const override { return LogErrorRecoveryAction::retry; }
    LogErrorTexts displayTexts() const override;
    QString description() const override { return QStringLiteral("storeRefused"); }

private:
    Subject m_subject;
    QString m_reason;
};

// Refusal of a food route (meal photo, label, barcode, description, correction).
enum class AnalysisError {
    noFoodDetected,
    onlyMultipleProcessedFoods,
    useLabelScanner,
    noLabelDetected,
    noFoodDetectedText,
    barcodeNotFound,
};

// Refusal of the described-workout route.
enum class ExerciseError {
    invalidExercise,
    internalServerError,
};

QString rawValue(AnalysisError value);
QString rawValue(ExerciseError value);
// Exact, case-sensitive match of the raw text; anything else is none.
template<> std::optional<AnalysisError> fromRaw<AnalysisError>(const QString &raw);
template<> std::optional<ExerciseError> fromRaw<ExerciseError>(const QString &raw);

LogErrorRecoveryAction recoveryAction(AnalysisError value);
LogErrorRecoveryAction recoveryAction(ExerciseError value);
LogErrorTexts displayTexts(AnalysisError value);
LogErrorTexts displayTexts(ExerciseError value);

// A bare route error seen through the card role.
template<class E> class LogErrorValue final : public LogErrorCompatible
{
public:
    explicit LogErrorValue(E value)
        : m_value(value)
    {
    }
    E value() const { return m_value; }
    LogErrorRecoveryAction recoveryAction() const override { return ::recoveryAction(m_value); }
    LogErrorTexts displayTexts() const override { return ::displayTexts(m_value); }
    QString description() const override { return rawValue(m_value); }

private:
    E m_value;
};
