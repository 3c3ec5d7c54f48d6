/*
 * Answers everything asked about a refusal (raw name, recovery action, card texts) from two
 * constant tables. An enum value is used directly as a row index and a row index is cast back to
 * the enum, so the rows must stay in the order of the enumerators. StoreRefusal has no table and
 * composes its texts from its subject and reason.
 */
#include "backend/LogError.h"

#include <array>

namespace {

// Plain pointers to literals let the tables be constexpr. The raw name is read as Latin-1 and the
// three texts as UTF-8, so only the texts may hold characters outside ASCII.
struct ErrorRow
{
    const char *raw;
    const char *title;
    const char *message;
    const char *button;
    LogErrorRecoveryAction action;
};

// A new enumerator needs its row at the same position and a larger array size. A row put in the
// middle without its enumerator shifts the meaning of those after it, and a size larger than the
// list leaves null names at the end.
constexpr std::array<ErrorRow, 6> kAnalysisRows { {
    { "noFoodDetected", "No food detected", "Try a different angle", "Tap to retry",
        LogErrorRecoveryAction::openCamera },
    { "onlyMultipleProcessedFoods", "Multiple processed foods detected",
        "The image contains multiple processed foods. Use the label scanner", "Retry",
        LogErrorRecoveryAction::openCamera },
    { "useLabelScanner", "Use label scanner",
        "Please use the label scanner with packaged foods for better accuracy.", "Use Scanner",
        LogErrorRecoveryAction::openLabelScanner },
    { "noLabelDetected", "No label detected", "Please retake the picture with the label clearly visible",
        "Retry", LogErrorRecoveryAction::openLabelScanner },
    { "noFoodDetectedText", "No food detected", "Please provide more details or check for spelling errors",
        "Edit Text", LogErrorRecoveryAction::openTextEditor },
    { "barcodeNotFound", "No food from barcode", "Try scanning the label instead", "Tap to scan the label",
        LogErrorRecoveryAction::openLabelScanner },
} };

// The two rows differ in recovery: the first sends the user back to the text, the second repeats
// the request unchanged.
constexpr std::array<ErrorRow, 2> kExerciseRows { {
    { "invalidExercise", "Invalid Exercise", "We couldn't understand what type of exercise you entered",
        "Edit text", LogErrorRecoveryAction::editExerciseText },
    { "internalServerError", "Error processing food", "Please check your connection and try again", "Retry",
        LogErrorRecoveryAction::retry },
} };

LogErrorTexts textsOf(const ErrorRow &row)
{
    return { QString::fromUtf8(row.title), QString::fromUtf8(row.message), QString::fromUtf8(row.button) };
}

// The position of the match becomes the enum value: "noLabelDetected" is found at index 3 and
// returned as the enumerator with value 3. Names must match exactly, including case; an unknown
// one gives none, leaving the caller to decide what that means.
template<class E, std::size_t N>
std::optional<E> lookUp(const std::array<ErrorRow, N> &rows, const QString &raw)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (raw == QLatin1String(rows[i].raw))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace

QString rawValue(AnalysisError value)
{
    // The index is not bounds-checked, so value must be a declared enumerator. The same holds for
    // the other table reads below.
    return QString::fromLatin1(kAnalysisRows[static_cast<std::size_t>(value)].raw);
}

QString rawValue(ExerciseError value)
{
    return QString::fromLatin1(kExerciseRows[static_cast<std::size_t>(value)].raw);
}

template<> std::optional<AnalysisError> fromRaw<AnalysisError>(const QString &raw)
{
    return lookUp<AnalysisError>(kAnalysisRows, raw);
}

template<> std::optional<ExerciseError> fromRaw<ExerciseError>(const QString &raw)
{
    return lookUp<ExerciseError>(kExerciseRows, raw);
}

LogErrorRecoveryAction recoveryAction(AnalysisError value)
{
    return kAnalysisRows[static_cast<std::size_t>(value)].action;
}

LogErrorRecoveryAction recoveryAction(ExerciseError value)
{
    return kExerciseRows[static_cast<std::size_t>(value)].action;
}

LogErrorTexts displayTexts(AnalysisError value)
{
    return textsOf(kAnalysisRows[static_cast<std::size_t>(value)]);
}

LogErrorTexts displayTexts(ExerciseError value)
{
    return textsOf(kExerciseRows[static_cast<std::size_t>(value)]);
}

LogErrorTexts StoreRefusal::displayTexts() const
{
    // A reason of nothing but spaces counts as missing and gets the stock wording, so the message
    // never ends at the colon. Otherwise the outer spaces are dropped: " disk full " ends the
    // sentence as "disk full".
    const QString reason
        = m_reason.trimmed().isEmpty() ? QStringLiteral("the store refused the write") : m_reason.trimmed();
    return { m_subject == Subject::food ? QStringLiteral("Food not saved")
                                        : QStringLiteral("Exercise not saved"),
        QStringLiteral("It could not be stored on this device: ") + reason, QStringLiteral("Retry") };
}
