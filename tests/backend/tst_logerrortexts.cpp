/*
 * Pins the texts and numeric recovery codes shown for backend errors, and the strict parsing of
 * raw strings into them. A raw string is parsed, and the resulting error is wrapped in the server
 * form of ErrorResponse, which must show the same texts and code. Client-side failures carry no
 * route error, so both error types are held to one expected result. Codes are compared as plain
 * integers, so renumbering the recovery enum makes these tests fail.
 */
#include <QtTest>

#include "backend/ErrorResponse.h"
#include "backend/LogError.h"

// The failed-card texts and recovery codes of every failure the backend client returns.
class TestLogErrorTexts : public QObject
{
    Q_OBJECT
private slots:
    void analysisErrors_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        QTest::newRow("noFoodDetected") << "noFoodDetected"
                                        << "No food detected"
                                        << "Try a different angle"
                                        << "Tap to retry" << 1;
        // Same code as the row above but a different button text, so a button's wording cannot be
        // derived from its code.
        QTest::newRow("onlyMultipleProcessedFoods")
            << "onlyMultipleProcessedFoods"
            << "Multiple processed foods detected"
            << "The image contains multiple processed foods. Use the label scanner"
            << "Retry" << 1;
        QTest::newRow("useLabelScanner")
            << "useLabelScanner"
            << "Use label scanner"
            << "Please use the label scanner with packaged foods for better accuracy."
            << "Use Scanner" << 2;
        QTest::newRow("noLabelDetected") << "noLabelDetected"
                                         << "No label detected"
                                         << "Please retake the picture with the label clearly visible"
                                         << "Retry" << 2;
        // The title equals that of noFoodDetected, while message, button and code differ (3
        // instead of 1). Code that tells errors apart by title would mix up the two.
        QTest::newRow("noFoodDetectedText") << "noFoodDetectedText"
                                            << "No food detected"
                                            << "Please provide more details or check for spelling errors"
                                            << "Edit Text" << 3;
        QTest::newRow("barcodeNotFound") << "barcodeNotFound"
                                         << "No food from barcode"
                                         << "Try scanning the label instead"
                                         << "Tap to scan the label" << 2;
    }
    void analysisErrors()
    {
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, button);
        QFETCH(int, code);
        const auto error = fromRaw<AnalysisError>(raw);
        // The check must come before the dereferences below: QVERIFY leaves the function on
        // failure, so an empty result is never read.
        QVERIFY(error);
        // Parsing and writing must be inverse, giving back the identical string.
        QCOMPARE(rawValue(*error), raw);
        const LogErrorTexts expected { title, message, button };
        QCOMPARE(displayTexts(*error), expected);
        QCOMPARE(int(recoveryAction(*error)), code);
        // The server case of the response shows its route error's own texts and code.
        const auto response = ErrorResponse<AnalysisError>::server(*error);
        QCOMPARE(response.displayTexts(), expected);
        QCOMPARE(int(response.recoveryAction()), code);
        // The code is reachable in three ways: from the error itself, through the response and
        // through LogErrorValue. All three have to agree.
        QCOMPARE(int(LogErrorValue<AnalysisError>(*error).recoveryAction()), code);
    }

    void exerciseErrors_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("code");
        // Code 4 is editExerciseText, as recoveryCodesFitOneByte confirms.
        QTest::newRow("invalidExercise") << "invalidExercise"
                                         << "Invalid Exercise"
                                         << "We couldn't understand what type of exercise you entered"
                                         << "Edit text" << 4;
        // Title, message and button are the same as for the client-side invalidDataFormat failure,
        // so the two look alike on a card.
        QTest::newRow("internalServerError") << "internalServerError"
                                             << "Error processing food"
                                             << "Please check your connection and try again"
                                             << "Retry" << 0;
    }
    void exerciseErrors()
    {
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QString, button);
        QFETCH(int, code);
        const auto error = fromRaw<ExerciseError>(raw);
        QVERIFY(error);
        QCOMPARE(rawValue(*error), raw);
        const auto response = ErrorResponse<ExerciseError>::server(*error);
        QCOMPARE(response.displayTexts(), (LogErrorTexts { title, message, button }));
        QCOMPARE(int(response.recoveryAction()), code);
    }

    // The three client-side failures read the same whatever route failed.
    void clientFailures_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("network") << 0 << "Connection failed"
                                 << "Please check your connection and try again";
        QTest::newRow("invalidDataFormat") << 1 << "Error processing food"
                                           << "Please check your connection and try again";
        QTest::newRow("responseFetchError") << 2 << "Error contacting servers"
                                            << "Please check your internet connection and try again";
    }
    void clientFailures()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(QString, message);
        // The argument serves only to carry a type: passing AnalysisError {} makes E that type,
        // and its value is not read. This lets one lambda build the same failure for both routes.
        const auto pick = [kind](auto tag) {
            using E = decltype(tag);
            // Kind 0 is network, 1 is invalidDataFormat, and any other number falls through to
            // responseFetchError.
            return kind == 0 ? ErrorResponse<E>::network()
                : kind == 1  ? ErrorResponse<E>::invalidDataFormat()
                             : ErrorResponse<E>::responseFetchError();
        };
        // The button is the same for all three kinds, so it is fixed here and has no data column.
        const LogErrorTexts expected { title, message, QStringLiteral("Retry") };
        QCOMPARE(pick(AnalysisError {}).displayTexts(), expected);
        QCOMPARE(pick(ExerciseError {}).displayTexts(), expected);
        QCOMPARE(pick(AnalysisError {}).recoveryAction(), LogErrorRecoveryAction::retry);
        QCOMPARE(pick(ExerciseError {}).recoveryAction(), LogErrorRecoveryAction::retry);
    }

    void rawTextsMatchExactly_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::newRow("capital") << "NoFoodDetected";
        QTest::newRow("empty") << "";
        // The leading space must not be trimmed away; a padded name is simply unknown.
        QTest::newRow("padded") << " noFoodDetected";
        // This is a valid ExerciseError, but one route's names must not parse as another route's
        // error.
        QTest::newRow("exercise text") << "invalidExercise";
    }
    void rawTextsMatchExactly()
    {
        QFETCH(QString, raw);
        QVERIFY(!fromRaw<AnalysisError>(raw));
    }

    void recoveryCodesFitOneByte()
    {
        // QCOMPARE needs both sides to have the same type, hence the cast of 1 to match sizeof.
        QCOMPARE(sizeof(LogErrorRecoveryAction), std::size_t(1));
        // The number itself matters because it leaves the enum: the exercise card's
        // RecoveryActionRole is compared with a plain 4 in tst_pendinglogsexercise.cpp. Reordering
        // the enum would change what views receive.
        QCOMPARE(int(LogErrorRecoveryAction::editExerciseText), 4);
    }
};

QTEST_GUILESS_MAIN(TestLogErrorTexts)
#include "tst_logerrortexts.moc"
