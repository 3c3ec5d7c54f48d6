#pragma once

#include "onboarding/OnboardingContext.h"
#include "onboarding/OnboardingFinisher.h"
#include "onboarding/OnboardingPage.h"
#include "onboarding/OnboardingTexts.h"
#include "platform/AuthClient.h"
#include "services/NutritionGoals.h"
#include "services/SegmentService.h"
#include "services/SignInError.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <variant>

class AsyncWork;
class OnboardingContext;
class OnboardingService;

// The state of one run of the onboarding questionnaire: the page list of the
// installation's segment and the position in it, every answer, the computed plan, the
// set-up stages and the sign-up. Pages bind to it; all rules live here.
class OnboardingViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(OnboardingContext *context READ context WRITE setContext NOTIFY contextChanged)

    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY changed)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY changed)
    Q_PROPERTY(QString page READ pageName NOTIFY changed)
    Q_PROPERTY(bool withImages READ withImages NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(bool canContinue READ canContinue NOTIFY changed)
    Q_PROPERTY(bool showsHeader READ showsHeader NOTIFY changed)
    Q_PROPERTY(bool showsNextButton READ showsNextButton NOTIFY changed)

    Q_PROPERTY(QString gender READ genderText WRITE setGenderText NOTIFY changed)
    Q_PROPERTY(QString workoutAmount READ workoutAmountText WRITE setWorkoutAmountText NOTIFY changed)
    Q_PROPERTY(QString otherAppOption READ otherAppOptionText WRITE setOtherAppOptionText NOTIFY changed)
    Q_PROPERTY(QString targetWantToAchieve READ targetText WRITE setTargetText NOTIFY changed)
    Q_PROPERTY(QString specificDiet READ specificDietText WRITE setSpecificDietText NOTIFY changed)
    Q_PROPERTY(QString reasonNotToReachGoal READ reasonText WRITE setReasonText NOTIFY changed)
    Q_PROPERTY(QString goalType READ goalTypeText WRITE setGoalTypeText NOTIFY changed)
    Q_PROPERTY(bool requestedReview READ requestedReview NOTIFY changed)
    Q_PROPERTY(bool requestedNotifications READ requestedNotifications NOTIFY changed)
    Q_PROPERTY(QString promoCode READ promoCode WRITE setPromoCode NOTIFY changed)
    Q_PROPERTY(int goalOffset READ goalOffset WRITE setGoalOffset NOTIFY changed)
    Q_PROPERTY(double lossPerWeek READ lossPerWeek WRITE setLossPerWeek NOTIFY changed)
    Q_PROPERTY(int month READ month WRITE setMonth NOTIFY changed)
    Q_PROPERTY(int day READ day WRITE setDay NOTIFY changed)
    Q_PROPERTY(int year READ year WRITE setYear NOTIFY changed)
    Q_PROPERTY(int daysInMonth READ daysInMonth NOTIFY changed)

    Q_PROPERTY(bool metric READ isMetric NOTIFY changed)
    Q_PROPERTY(int weight READ weight NOTIFY changed)
    Q_PROPERTY(QString unitText READ unitText NOTIFY changed)
    Q_PROPERTY(int goalWeight READ goalWeight NOTIFY changed)
    Q_PROPERTY(int calories READ calories WRITE setCalories NOTIFY changed)
    Q_PROPERTY(int protein READ protein WRITE setProtein NOTIFY changed)
    Q_PROPERTY(int carbs READ carbs WRITE setCarbs NOTIFY changed)
    Q_PROPERTY(int fats READ fats WRITE setFats NOTIFY changed)
    Q_PROPERTY(QString goalDateText READ goalDateText NOTIFY changed)
    Q_PROPERTY(int loadingStage READ loadingStage NOTIFY changed)

    Q_PROPERTY(QString goalHeading READ goalHeading NOTIFY changed)
    Q_PROPERTY(QString goalAmount READ goalAmount NOTIFY changed)
    // Empty unless the computed plan holds the daily calorie floor: what that means.
    Q_PROPERTY(QString planNote READ planNote NOTIFY changed)
    // Whether the heading and the amount (with its date) are shown: always, but for a plan
    // that does not reach its goal, where the note says so instead.
    Q_PROPERTY(bool showsGoalAmount READ showsGoalAmount NOTIFY changed)
    Q_PROPERTY(int speedBand READ speedBand NOTIFY changed)
    Q_PROPERTY(QString speedBandText READ speedBandText NOTIFY changed)
    Q_PROPERTY(QVariantMap rateRange READ rateRange NOTIFY changed)

    Q_PROPERTY(bool signingIn READ signingIn NOTIFY changed)
    Q_PROPERTY(QString signUpError READ signUpError NOTIFY changed)
    Q_PROPERTY(bool showingAlert READ showingAlert WRITE setShowingAlert NOTIFY changed)

public:
    // A weight or height as the pages hold them: whole numbers in one unit system.
    struct Height
    {
        bool metric = false;
        int feet = 5;
        int inches = 6;
        int cm = 0;
        int totalInches() const { return feet * 12 + inches; }
        bool operator==(const Height &) const = default;
    };
    struct Weight
    {
        bool metric = false;
        int value = 120;
        bool operator==(const Weight &) const = default;
    };

    explicit OnboardingViewModel(QObject *parent = nullptr);
    ~OnboardingViewModel() override;

    OnboardingContext *context() const { return m_context; }
    // Set once, before start().
    void setContext(OnboardingContext *context);

    // Fetches the page list; loading turns false when it arrives.
    Q_INVOKABLE void start();
    // Applies an arrived page list (what start() does when the fetch finishes).
    void pagesArrived(const QList<OnboardingPage> &pages, Segment segment);

    Q_INVOKABLE void nextPage();
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void calculatePlan();
    Q_INVOKABLE void finishOnboarding();

    // Next tapped: a light haptic, then the next page when the page allows it.
    Q_INVOKABLE void nextTapped();
    // "apple" or "google": starts that sign-in with the sign-up handler as completion.
    Q_INVOKABLE void signUp(const QString &provider);
    void handleSignUp(const std::variant<AuthUser, SignInError> &result);

    // The trusted page came on screen.
    Q_INVOKABLE void askForReview();
    // A tap on the notification picture at fractions fx, fy of its size.
    Q_INVOKABLE void notificationTap(double fx, double fy);

    // The height and weight page: the six picks read from the answers
    // ({metric, feet, inch, cm, kg, lb}), and the answers written from the picks.
    Q_INVOKABLE QVariantMap heightWeightPicks() const;
    Q_INVOKABLE void applyHeightWeight(bool metric, int feet, int inch, int cm, int kg, int lb);

    // Texts of the pages, from the answers.
    QString goalHeading() const { return OnboardingTexts::goalHeading(goalOffset()); }
    QString goalAmount() const;
    QString planNote() const;
    bool showsGoalAmount() const { return goalOffset() == 0 || m_dateToGoal.isValid(); }
    QString speedBandText() const;
    int speedBand() const;
    QVariantMap rateRange() const;

    // State, for C++ callers and tests.
    bool loading() const { return m_loading; }
    int pageIndex() const { return m_pageIndex; }
    int pageCount() const { return int(m_pages.size()); }
    const QList<OnboardingPage> &pages() const { return m_pages; }
    OnboardingPage currentPage() const { return m_pages.value(m_pageIndex); }
    QString pageName() const { return currentPage().analyticsName(); }
    bool withImages() const { return currentPage().display == WeightSpeedDisplayType::withImages; }
    double progress() const { return m_pages.isEmpty() ? 0.0 : double(m_pageIndex) / double(m_pages.size()); }
    bool canContinue() const;
    bool showsHeader() const;
    bool showsNextButton() const;
    std::optional<SegmentData> segmentData() const { return m_segmentData; }

    std::optional<Gender> gender() const { return m_gender; }
    void setGender(std::optional<Gender> value);
    std::optional<WorkoutAmount> workoutAmount() const { return m_workoutAmount; }
    void setWorkoutAmount(std::optional<WorkoutAmount> value);
    std::optional<GoalType> goalTypeValue() const { return m_goalType; }
    void setGoalType(std::optional<GoalType> value);
    void setOtherAppOption(std::optional<OtherAppOption> value);
    void setTargetWantToAchieve(std::optional<TargetWantToAchieved> value);
    void setSpecificDiet(std::optional<SpecificDiet> value);
    void setReasonNotToReachGoal(std::optional<ReasonNotToReachGoal> value);

    QString genderText() const;
    void setGenderText(const QString &text) { setGender(fromRaw<Gender>(text)); }
    QString workoutAmountText() const;
    void setWorkoutAmountText(const QString &text) { setWorkoutAmount(fromRaw<WorkoutAmount>(text)); }
    QString otherAppOptionText() const;
    void setOtherAppOptionText(const QString &text) { setOtherAppOption(fromRaw<OtherAppOption>(text)); }
    QString targetText() const;
    void setTargetText(const QString &text) { setTargetWantToAchieve(fromRaw<TargetWantToAchieved>(text)); }
    QString specificDietText() const;
    void setSpecificDietText(const QString &text) { setSpecificDiet(fromRaw<SpecificDiet>(text)); }
    QString reasonText() const;
    void setReasonText(const QString &text) { setReasonNotToReachGoal(fromRaw<ReasonNotToReachGoal>(text)); }
    QString goalTypeText() const;
    void setGoalTypeText(const QString &text) { setGoalType(fromRaw<GoalType>(text)); }

    bool requestedReview() const { return m_requestedReview; }
    bool requestedNotifications() const { return m_requestedNotifications; }
    void setRequestedNotifications(bool value);
    QString promoCode() const { return m_promoCode; }
    void setPromoCode(const QString &code);
    // In the unit of the weight answer.
    int goalOffset() const;
    void setGoalOffset(int offset);
    double lossPerWeek() const;
    void setLossPerWeek(double rate);
    int month() const { return m_month; }
    void setMonth(int month);
    int day() const { return m_day; }
    void setDay(int day);
    int year() const { return m_year; }
    void setYear(int year);
    int daysInMonth() const { return OnboardingTexts::daysInMonth(m_month, m_year); }

    Height height() const { return m_height; }
    Weight weightAnswer() const { return m_weight; }
    void setHeight(const Height &height);
    // A change of unit shows the goal offset and the weekly rate converted into the new
    // unit; they keep the unit they were set in until the user changes them.
    void setWeight(const Weight &weight);
    bool isMetric() const { return m_weight.metric; }
    int weight() const { return m_weight.value; }
    MeasurementType unit() const
    {
        return m_weight.metric ? MeasurementType::metric : MeasurementType::imperial;
    }
    QString unitText() const { return OnboardingTexts::unitText(unit()); }
    int goalWeight() const { return m_weight.value + goalOffset(); }

    std::optional<QDateTime> birthDate() const;
    int age() const;
    const NutritionGoals &plan() const { return m_plan; }
    int calories() const { return int(m_plan.calories); }
    void setCalories(int value);
    int protein() const { return int(m_plan.protein); }
    void setProtein(int value);
    int carbs() const { return int(m_plan.carbs); }
    void setCarbs(int value);
    int fats() const { return int(m_plan.fats); }
    void setFats(int value);
    QDateTime dateToGoal() const { return m_dateToGoal; }
    QString goalDateText() const;
    int loadingStage() const { return m_loadingStage; }

    bool signingIn() const { return m_signingIn; }
    QString signUpError() const { return m_error; }
    bool showingAlert() const { return m_showingAlert; }
    void setShowingAlert(bool showing);
    bool finishStarted() const { return m_finishStarted; }

    // The whole profile as the finish stores it.
    OnboardingProfile profile() const;

signals:
    void contextChanged();
    void changed();

private:
    QDateTime now() const;
    void resetGoalOffset();
    void clampGoalOffset();
    void clampRateToSlider();
    void clampDay();
    void runLoadingStages();
    // The owner the flow's work goes to: the context's, or the flow's own.
    AsyncWork &work() const;
    void arrivedAt();
    void report();

    QPointer<OnboardingContext> m_context;
    // The flow's own owner of work, for a context that gives none.
    std::unique_ptr<AsyncWork> m_ownWork;
    std::unique_ptr<OnboardingService> m_service;
    QList<OnboardingPage> m_pages { OnboardingPage { OnboardingPage::intro } };
    std::optional<SegmentData> m_segmentData;
    QSet<OnboardingPage> m_seen;
    QUuid m_flow = QUuid::createUuid();
    int m_pageIndex = 0;
    bool m_loading = true;
    bool m_started = false;
    std::optional<Gender> m_gender;
    std::optional<WorkoutAmount> m_workoutAmount;
    std::optional<OtherAppOption> m_otherAppOption;
    std::optional<TargetWantToAchieved> m_target;
    std::optional<SpecificDiet> m_specificDiet;
    std::optional<ReasonNotToReachGoal> m_reason;
    bool m_requestedReview = false;
    bool m_requestedNotifications = false;
    bool m_notificationRequestInFlight = false;
    Height m_height;
    Weight m_weight;
    QString m_promoCode;
    std::optional<GoalType> m_goalType;
    // Each in the unit it was set in (metric or not), which may differ from the weight's.
    int m_goalOffset = 0;
    bool m_goalOffsetMetric = false;
    // The rate starts at 1.0 a week in whichever unit the weight has; once set, it keeps
    // the unit it was set in.
    double m_lossPerWeek = 1.0;
    std::optional<bool> m_lossPerWeekMetric;
    int m_month = 0;
    int m_day = 1;
    int m_year = 2024;
    std::optional<AuthUser> m_user;
    NutritionGoals m_plan;
    QDateTime m_dateToGoal;
    bool m_planHeldAtFloor = false;
    int m_loadingStage = 0;
    quint64 m_stageRun = 0;
    bool m_signingIn = false;
    QString m_error;
    bool m_showingAlert = false;
    bool m_finishStarted = false;
};
