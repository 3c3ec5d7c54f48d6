/*
 * Runs the questionnaire as an index into a list of pages, with the answers deciding which pages
 * are skipped and when the user may go on. setContext() comes first, because start() needs the
 * service built there; the fetched pages then replace the lone intro page. Setters repair the
 * answers that depend on theirs and emit the one changed() signal shared by the properties.
 * calculatePlan() turns the answers into a plan, and a successful sign-up leads to
 * finishOnboarding(), which hands over profile(). Delayed callbacks hold QPointers, since their
 * target may be gone when they run.
 */
#include "onboarding/OnboardingViewModel.h"

#include "engagement/NotificationManager.h"
#include "model/Age.h"
#include "onboarding/OnboardingContext.h"
#include "onboarding/OnboardingService.h"
#include "platform/AsyncWork.h"
#include "platform/AttributionClient.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/NotificationCenter.h"
#include "platform/Scheduler.h"
#include "services/Analytics.h"
#include "services/UserAuthModel.h"

#include <QDebug>
#include <QLocale>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>

namespace {

constexpr double poundsPerKilogram = 2.20462;

// An unanswered question reads as an empty string, so the text properties need no separate "unset"
// state.
template<class E> QString textOf(const std::optional<E> &value)
{
    return value ? rawValue(*value) : QString();
}

// Halves go away from zero: 0.68 becomes 0.7 and 0.25 becomes 0.3.
double roundedToTenth(double value)
{
    return std::round(value * 10.0) / 10.0;
}

} // namespace

OnboardingViewModel::OnboardingViewModel(QObject *parent)
    : QObject(parent)
{
}

// Defined here, where OnboardingService and AsyncWork are complete types; the header only declares
// them, and unique_ptr cannot delete an incomplete type.
OnboardingViewModel::~OnboardingViewModel() = default;

void OnboardingViewModel::setContext(OnboardingContext *context)
{
    if (m_context == context)
        return;
    m_context = context;
    m_service.reset();
    // Without both segments and preferences there is no service, and start() then does nothing.
    if (context && context->parts().segments && context->parts().preferences) {
        // The flow's own AsyncWork must exist before work() is called for the service below, as
        // work() dereferences it whenever the context gives none.
        if (!context->parts().work && !m_ownWork)
            m_ownWork = std::make_unique<AsyncWork>();
        m_service = std::make_unique<OnboardingService>(work(), *context->parts().segments,
            *context->parts().preferences, std::make_unique<LocalOnboardingConfigurationRepository>());
    }
    // A valid placeholder until calculatePlan() puts the computed goal date here.
    m_dateToGoal = now();
    emit contextChanged();
}

QDateTime OnboardingViewModel::now() const
{
    const Clock *clock = m_context ? m_context->parts().clock : nullptr;
    return clock ? clock->now() : QDateTime::currentDateTime();
}

void OnboardingViewModel::start()
{
    // A call without a service leaves m_started false, so start() can still succeed after a usable
    // context is set. Once a fetch has begun, further calls are ignored.
    if (m_started || !m_service)
        return;
    m_started = true;
    work().then(m_service->pages(), this,
        [this](const OnboardingService::Pages &result) { pagesArrived(result.pages, result.segment); });
}

// Precondition: either the context gives an AsyncWork or setContext() has created m_ownWork.
// start() ensures this by checking m_service first.
AsyncWork &OnboardingViewModel::work() const
{
    AsyncWork *given = m_context ? m_context->parts().work : nullptr;
    return given ? *given : *m_ownWork;
}

void OnboardingViewModel::pagesArrived(const QList<OnboardingPage> &pages, Segment segment)
{
    // An empty list changes nothing: the intro page stays and loading remains true, which keeps
    // nextTapped() from moving on.
    if (pages.isEmpty())
        return;
    m_pages = pages;
    m_segmentData = SegmentData { segment };
    m_pageIndex = 0;
    m_loading = false;
    emit changed();
}

// Navigation

void OnboardingViewModel::nextPage()
{
    const bool maintain = m_goalType == GoalType::maintain;
    const auto kind = currentPage().kind;
    // Someone keeping their weight skips the run of goal-only pages that follows. The loop stops
    // on the last of them and the ordinary step below leaves it: with goalType at 3 and goal-only
    // pages at 4 and 5, the loop ends at 5 and the step lands on 6.
    if (maintain && (kind == OnboardingPage::goalType || kind == OnboardingPage::accomplish)) {
        while (m_pageIndex + 1 < m_pages.size() && m_pages.at(m_pageIndex + 1).isGoalOnly())
            ++m_pageIndex;
    }
    if (m_pageIndex < m_pages.size() - 1)
        ++m_pageIndex;
    // The notifications page is passed over once it has been answered, unless it is the last page
    // and there is nothing to move on to.
    if (currentPage().kind == OnboardingPage::notifications && m_requestedNotifications
        && m_pageIndex < m_pages.size() - 1)
        ++m_pageIndex;
    // Runs before changed() is emitted, so the rate page is first shown with a rate its slider can
    // hold.
    arrivedAt();
    if (currentPage().kind == OnboardingPage::loading) {
        m_loadingStage = 0;
        runLoadingStages();
        // The tracking request waits 1.5 seconds after the loading page is reached. It is tied to
        // the context and not to this model, so it still goes out if the model is destroyed in the
        // meantime.
        if (m_context && m_context->parts().scheduler && m_context->parts().attribution) {
            QPointer<OnboardingContext> context = m_context;
            m_context->parts().scheduler->schedule(std::chrono::milliseconds(1500), [context] {
                if (!context)
                    return;
                // Copied out of the context, because the answer may arrive when the context no
                // longer exists.
                const auto log = context->parts().logTrackingStatus;
                context->parts().attribution->requestTrackingAuthorization([log](quint32 status) {
                    if (log)
                        log(status);
                });
            });
        }
    }
    report();
    emit changed();
}

void OnboardingViewModel::previousPage()
{
    if (m_pageIndex == 0)
        return;
    const bool maintain = m_goalType == GoalType::maintain;
    const auto kind = currentPage().kind;
    // The mirror of the skip in nextPage(): from these pages the loop walks back to the first
    // goal-only page of the run, and the extra step leaves it. With goal-only pages at 4 and 5,
    // going back from 6 ends at 3. The bound of 1 keeps that last step from going below index 0.
    if (maintain
        && (kind == OnboardingPage::promoCode || kind == OnboardingPage::reasonNotToReachGoal
            || kind == OnboardingPage::trusted)) {
        while (m_pageIndex - 1 >= 1 && m_pages.at(m_pageIndex - 1).isGoalOnly())
            --m_pageIndex;
        --m_pageIndex;
    } else {
        // The plan page follows the loading page, which moves on by itself; stepping back two
        // pages avoids landing there and running the stages again.
        m_pageIndex -= kind == OnboardingPage::plan && m_pageIndex >= 2 ? 2 : 1;
    }
    // An answered notifications page is skipped in this direction too.
    if (currentPage().kind == OnboardingPage::notifications && m_requestedNotifications && m_pageIndex > 0)
        --m_pageIndex;
    arrivedAt();
    emit changed();
}

// Called after each move made by nextPage() or previousPage(). The slider's range depends on the
// weight unit, which may have changed since the rate was set.
void OnboardingViewModel::arrivedAt()
{
    if (currentPage().kind == OnboardingPage::lossPerWeek)
        clampRateToSlider();
}

void OnboardingViewModel::report()
{
    const OnboardingPage page = currentPage();
    // Each page is reported at most once in the life of this object, however often the user goes
    // back and forth.
    if (m_seen.contains(page))
        return;
    m_seen.insert(page);
    if (m_context && m_context->parts().analytics && m_segmentData) {
        qDebug().noquote() << "tracking onboard page view";
        m_context->parts().analytics->onboardingPageReached(
            m_segmentData->segment, page.analyticsName(), m_pageIndex);
    }
}

bool OnboardingViewModel::canContinue() const
{
    switch (currentPage().kind) {
    case OnboardingPage::gender:
        return m_gender.has_value();
    case OnboardingPage::workouts:
        return m_workoutAmount.has_value();
    case OnboardingPage::otherCalorieTrackingApps:
        return m_otherAppOption.has_value();
    case OnboardingPage::birthday: {
        const std::optional<QDateTime> birth = birthDate();
        // The limit is 365 days of 86,400 seconds, and exactly that much is still refused. An
        // invalid date also keeps the user on the page.
        return birth && birth->secsTo(now()) > 31536000;
    }
    case OnboardingPage::goalType:
        return m_goalType.has_value();
    case OnboardingPage::reasonNotToReachGoal:
        return m_reason.has_value();
    case OnboardingPage::specificDiet:
        return m_specificDiet.has_value();
    case OnboardingPage::accomplish:
        return m_target.has_value();
    case OnboardingPage::trusted:
        // Turns true only when the timer started by askForReview() has fired, so Next is held back
        // for a while after the page appears.
        return m_requestedReview;
    case OnboardingPage::notifications:
        return m_requestedNotifications;
    default:
        return true;
    }
}

bool OnboardingViewModel::showsHeader() const
{
    const auto kind = currentPage().kind;
    return kind != OnboardingPage::intro && kind != OnboardingPage::loading;
}

// These pages move on by other means: a tap on the picture, the end of the loading stages, or a
// sign-up.
bool OnboardingViewModel::showsNextButton() const
{
    const auto kind = currentPage().kind;
    return kind != OnboardingPage::notifications && kind != OnboardingPage::loading
        && kind != OnboardingPage::signUp;
}

void OnboardingViewModel::nextTapped()
{
    // The haptic answers the tap itself, so it is felt even when the page does not let the user go
    // on.
    if (m_context && m_context->parts().haptics)
        m_context->parts().haptics->impact(Haptics::Light);
    if (canContinue() && !m_loading)
        nextPage();
}

// Loading stages: four stages of 2.5 to 3.5 seconds each, then the plan page if the
// loading page is still shown. A newer run (the user came back to the page) replaces an
// older one, so an old run never moves the flow on.

void OnboardingViewModel::runLoadingStages()
{
    const quint64 run = ++m_stageRun;
    Scheduler *scheduler = m_context ? m_context->parts().scheduler : nullptr;
    if (!scheduler)
        return;
    QPointer<OnboardingViewModel> self(this);
    // The function must schedule itself again, so it holds a pointer to itself. That pointer is
    // weak, because a strong one would form a cycle that is never freed. Each scheduled task holds
    // the strong reference, and when the last task ends the function goes with it.
    auto step = std::make_shared<std::function<void(int)>>();
    *step = [self, run, scheduler, weak = std::weak_ptr<std::function<void(int)>>(step)](int stage) {
        if (!self || self->m_stageRun != run)
            return;
        // Stages 0 to 3 are shown; 4 means that the last one has had its time. If the user has
        // left the loading page by then, the index stays where it is.
        if (stage == 4) {
            if (self->currentPage().kind == OnboardingPage::loading
                && self->m_pageIndex < self->m_pages.size() - 1) {
                ++self->m_pageIndex;
                emit self->changed();
            }
            return;
        }
        self->m_loadingStage = stage;
        emit self->changed();
        // generateDouble() lies in [0, 1), so a stage lasts at least 2.5 and just under 3.5
        // seconds, and all four together 10 to 14.
        const double seconds = 2.5 + QRandomGenerator::global()->generateDouble();
        auto next = weak.lock();
        scheduler->schedule(std::chrono::milliseconds(qint64(seconds * 1000.0)), [next, stage] {
            if (next)
                (*next)(stage + 1);
        });
    };
    // The chain keeps itself alive through its scheduled tasks.
    (*step)(0);
}

// Answers

void OnboardingViewModel::setGender(std::optional<Gender> value)
{
    m_gender = value;
    emit changed();
}

void OnboardingViewModel::setWorkoutAmount(std::optional<WorkoutAmount> value)
{
    m_workoutAmount = value;
    emit changed();
}

void OnboardingViewModel::setOtherAppOption(std::optional<OtherAppOption> value)
{
    m_otherAppOption = value;
    emit changed();
}

void OnboardingViewModel::setTargetWantToAchieve(std::optional<TargetWantToAchieved> value)
{
    m_target = value;
    emit changed();
}

void OnboardingViewModel::setSpecificDiet(std::optional<SpecificDiet> value)
{
    m_specificDiet = value;
    emit changed();
}

void OnboardingViewModel::setReasonNotToReachGoal(std::optional<ReasonNotToReachGoal> value)
{
    m_reason = value;
    emit changed();
}

QString OnboardingViewModel::genderText() const
{
    return textOf(m_gender);
}
QString OnboardingViewModel::workoutAmountText() const
{
    return textOf(m_workoutAmount);
}
QString OnboardingViewModel::otherAppOptionText() const
{
    return textOf(m_otherAppOption);
}
QString OnboardingViewModel::targetText() const
{
    return textOf(m_target);
}
QString OnboardingViewModel::specificDietText() const
{
    return textOf(m_specificDiet);
}
QString OnboardingViewModel::reasonText() const
{
    return textOf(m_reason);
}
QString OnboardingViewModel::goalTypeText() const
{
    return textOf(m_goalType);
}

// Every write of the goal type, the same one included, resets the goal offset.
void OnboardingViewModel::setGoalType(std::optional<GoalType> value)
{
    m_goalType = value;
    resetGoalOffset();
    emit changed();
}

// Sets the starting offset in the unit now shown: a cut begins at -5 kg or -10 lbs. Clearing the
// goal type leaves the previous offset in place.
void OnboardingViewModel::resetGoalOffset()
{
    if (!m_goalType)
        return;
    const int step = m_weight.metric ? 5 : 10;
    m_goalOffsetMetric = m_weight.metric;
    switch (*m_goalType) {
    case GoalType::cut:
        m_goalOffset = -step;
        break;
    case GoalType::maintain:
        m_goalOffset = 0;
        break;
    case GoalType::bulk:
        m_goalOffset = step;
        break;
    }
    // A light user may not have room for the full step: at 52 lbs a cut of -10 would give 42,
    // below the lowest row of 50, so the offset becomes -2.
    clampGoalOffset();
}

// The goal weight stays within the weight wheel's rows of the unit.
void OnboardingViewModel::clampGoalOffset()
{
    const int lowest = m_weight.metric ? 20 : 50;
    const int highest = m_weight.metric ? 360 : 700;
    const int shown = goalOffset();
    const int clamped = std::clamp(m_weight.value + shown, lowest, highest) - m_weight.value;
    // Stored only when the limit really bites. Writing back an unchanged converted value would
    // replace the original with a rounded one and lose the exact return after a unit switch.
    if (clamped != shown) {
        m_goalOffset = clamped;
        m_goalOffsetMetric = m_weight.metric;
    }
}

// The goal offset and the weekly rate stay in the unit they were set in: a unit switch
// only shows them converted, so switching back shows them exactly as they were. Only a
// value the user changes is taken in the unit shown. A rate nobody set is the starting
// 1.0 a week of whichever unit is shown.
int OnboardingViewModel::goalOffset() const
{
    if (m_goalOffsetMetric == m_weight.metric)
        return m_goalOffset;
    const double factor = m_weight.metric ? 1.0 / poundsPerKilogram : poundsPerKilogram;
    // An offset of 10 lbs shows as 5 kg (4.54 rounded). Converting that 5 back would give 11 lbs,
    // which is why the stored 10 is kept beside its unit.
    return int(std::lround(m_goalOffset * factor));
}

double OnboardingViewModel::lossPerWeek() const
{
    if (!m_lossPerWeekMetric || *m_lossPerWeekMetric == m_weight.metric)
        return m_lossPerWeek;
    const double factor = m_weight.metric ? 1.0 / poundsPerKilogram : poundsPerKilogram;
    // Small rates would round to nothing: 0.1 lbs is about 0.05 kg, which rounds to 0.0, so 0.1 is
    // the least shown after a conversion.
    return std::max(0.1, roundedToTenth(m_lossPerWeek * factor));
}

void OnboardingViewModel::setGoalOffset(int offset)
{
    // A control writing back the value it was just shown is not a change by the user; storing it
    // would fix the rounded conversion in the new unit.
    if (offset != goalOffset()) {
        m_goalOffset = offset;
        m_goalOffsetMetric = m_weight.metric;
        clampGoalOffset();
    }
    emit changed();
}

void OnboardingViewModel::setLossPerWeek(double rate)
{
    const double rounded = roundedToTenth(rate);
    // Compared with the rate as shown, for the same reason as in setGoalOffset(): 1.5 lbs shows as
    // 0.7 kg, and writing 0.7 back leaves the 1.5 untouched.
    if (!qFuzzyCompare(rounded, lossPerWeek())) {
        m_lossPerWeek = rounded;
        m_lossPerWeekMetric = m_weight.metric;
    }
    emit changed();
}

void OnboardingViewModel::clampRateToSlider()
{
    const OnboardingTexts::RateRange range = OnboardingTexts::rateRange(unit());
    const double shown = lossPerWeek();
    const double clamped = std::clamp(shown, range.lower, range.upper);
    // A rate already within the range keeps its original value and unit. One outside it takes the
    // nearest end of the slider and belongs to the shown unit from then on.
    if (!qFuzzyCompare(clamped, shown)) {
        m_lossPerWeek = clamped;
        m_lossPerWeekMetric = m_weight.metric;
    }
}

void OnboardingViewModel::setRequestedNotifications(bool value)
{
    m_requestedNotifications = value;
    emit changed();
}

void OnboardingViewModel::setPromoCode(const QString &code)
{
    m_promoCode = code.toUpper();
    emit changed();
}

void OnboardingViewModel::setMonth(int month)
{
    // Months count from 0, as in OnboardingTexts::daysInMonth().
    m_month = std::clamp(month, 0, 11);
    clampDay();
    emit changed();
}

void OnboardingViewModel::setDay(int day)
{
    m_day = day;
    clampDay();
    emit changed();
}

void OnboardingViewModel::setYear(int year)
{
    m_year = year;
    clampDay();
    emit changed();
}

// Keeps the day valid for the current month and year: day 31 becomes 29 on a change to month 1 of
// 2024, and 28 if the year then becomes 2023. The earlier day is not remembered, so callers
// setting a whole date should set the day last.
void OnboardingViewModel::clampDay()
{
    m_day = std::clamp(m_day, 1, daysInMonth());
}

void OnboardingViewModel::setHeight(const Height &height)
{
    m_height = height;
    emit changed();
}

void OnboardingViewModel::setWeight(const Weight &weight)
{
    m_weight = weight;
    // The offset was limited for the old weight and unit, so the goal weight has to be checked
    // again.
    clampGoalOffset();
    emit changed();
}

// The unit in use gives its picks exactly; the other is converted with the fraction dropped. The
// default 5 feet 6 is 66 inches and gives 167 cm, and 120 lbs gives 54 kg.
QVariantMap OnboardingViewModel::heightWeightPicks() const
{
    const int cm = m_height.metric ? m_height.cm : int(m_height.totalInches() / 0.393701);
    const int kg = m_weight.metric ? m_weight.value : int(m_weight.value / poundsPerKilogram);
    const int totalInches = m_height.metric ? int(m_height.cm * 0.393701) : m_height.totalInches();
    const int lb = m_weight.metric ? int(m_weight.value * poundsPerKilogram) : m_weight.value;
    return { { QStringLiteral("metric"), m_height.metric }, { QStringLiteral("feet"), totalInches / 12 },
        { QStringLiteral("inch"), totalInches % 12 }, { QStringLiteral("cm"), cm },
        { QStringLiteral("kg"), kg }, { QStringLiteral("lb"), lb } };
}

void OnboardingViewModel::applyHeightWeight(bool metric, int feet, int inch, int cm, int kg, int lb)
{
    Height height;
    height.metric = metric;
    height.feet = feet;
    height.inches = inch;
    height.cm = cm;
    // Written directly and not through setHeight(), so that changed() is emitted once, by
    // setWeight(), when height and weight already agree on the unit.
    m_height = height;
    setWeight(Weight { metric, metric ? kg : lb });
}

std::optional<QDateTime> OnboardingViewModel::birthDate() const
{
    // Counting on from January 1 turns the zero-based month into a date: month 1 and day 29 in
    // 2024 is February 1 plus 28 days. A year QDate rejects, such as 0, makes the whole chain
    // invalid.
    const QDate date = QDate(m_year, 1, 1).addMonths(m_month).addDays(m_day - 1);
    if (!date.isValid())
        return std::nullopt;
    const Clock *clock = m_context ? m_context->parts().clock : nullptr;
    // Midnight in the clock's time zone, the zone age() also counts in.
    return QDateTime(date, QTime(0, 0), clock ? clock->timeZone() : QTimeZone::systemTimeZone());
}

int OnboardingViewModel::age() const
{
    const std::optional<QDateTime> birth = birthDate();
    return birth ? int(Age::inWholeYears(*birth, now(), birth->timeZone())) : 0;
}

void OnboardingViewModel::setCalories(int value)
{
    m_plan.calories = value;
    emit changed();
}

void OnboardingViewModel::setProtein(int value)
{
    m_plan.protein = value;
    emit changed();
}

void OnboardingViewModel::setCarbs(int value)
{
    m_plan.carbs = value;
    emit changed();
}

void OnboardingViewModel::setFats(int value)
{
    m_plan.fats = value;
    emit changed();
}

QString OnboardingViewModel::goalDateText() const
{
    return OnboardingTexts::goalDateText(m_dateToGoal, now(), QLocale());
}

QString OnboardingViewModel::goalAmount() const
{
    return OnboardingTexts::goalAmount(goalOffset(), m_weight.value, unit(), goalDateText());
}

QString OnboardingViewModel::planNote() const
{
    // Once the user types calories of their own on the plan page, the note no longer applies.
    const auto floor = qint64(NutritionGoals::minimumCalories);
    return OnboardingTexts::floorNote(
        goalOffset(), floor, m_plan.maintenanceCals, m_planHeldAtFloor && m_plan.calories == floor);
}

int OnboardingViewModel::speedBand() const
{
    return OnboardingTexts::speedBand(lossPerWeek(), OnboardingTexts::rateRange(unit()));
}

QString OnboardingViewModel::speedBandText() const
{
    // With no goal type chosen, the wording for gaining is used.
    return OnboardingTexts::speedBandText(speedBand(), m_goalType.value_or(GoalType::bulk));
}

QVariantMap OnboardingViewModel::rateRange() const
{
    const OnboardingTexts::RateRange range = OnboardingTexts::rateRange(unit());
    return { { QStringLiteral("lower"), range.lower }, { QStringLiteral("upper"), range.upper },
        { QStringLiteral("middle"), range.middle } };
}

// Plan and finish

void OnboardingViewModel::calculatePlan()
{
    const int heightInches = m_height.metric ? int(m_height.cm * 0.393701) : m_height.totalInches();
    const bool metric = m_weight.metric;
    const int pounds = metric ? int(m_weight.value * poundsPerKilogram) : m_weight.value;
    const int offset = goalOffset();
    const int desired = metric ? pounds + int(offset * poundsPerKilogram) : pounds + offset;
    const double rate = metric ? lossPerWeek() * poundsPerKilogram : lossPerWeek();
    const NutritionGoals::Result result
        = NutritionGoals::calculate(heightInches, m_gender.value_or(Gender::male),
            m_workoutAmount.value_or(WorkoutAmount::low), age(), pounds, desired, rate, now());
    m_plan = result.plan;
    m_dateToGoal = result.goalDate;
    m_planHeldAtFloor = result.heldAtFloor;
    // That the date was set, not the date: it follows from the user's weights.
    qDebug().noquote() << "goal date computed";
    emit changed();
}

OnboardingProfile OnboardingViewModel::profile() const
{
    OnboardingProfile profile;
    profile.weight = m_weight.value;
    profile.measurementType = unit();
    // A bare number in centimetres or inches. applyHeightWeight() gives height and weight the same
    // unit, which lets measurementType, taken from the weight, describe both.
    profile.height = m_height.metric ? m_height.cm : m_height.totalInches();
    profile.gender = m_gender.value_or(Gender::male);
    profile.birthday = birthDate().value_or(now());
    profile.workoutAmount = m_workoutAmount.value_or(WorkoutAmount::low);
    profile.goalWeight = goalWeight();
    profile.plan = m_plan;
    profile.promoCode = m_promoCode;
    profile.otherAppOption = m_otherAppOption;
    profile.targetWantToAchieve = m_target;
    profile.specificDiet = m_specificDiet;
    profile.reasonNotToReachGoal = m_reason;
    return profile;
}

void OnboardingViewModel::finishOnboarding()
{
    if (m_finishStarted || !m_context || !m_context->parts().finisher)
        return;
    // Set before the call, so that a repeated request during or after it cannot finish the same
    // flow twice.
    m_finishStarted = true;
    QString refused;
    // A retry passes the same m_flow, which is created once with this object. A false result
    // without a text raises no alert and leaves the finish marked as started.
    if (!m_context->parts().finisher->finish(profile(), m_flow, &refused) && !refused.isEmpty()) {
        // The user is not onboarded: they are told and can sign up again.
        m_finishStarted = false;
        m_error = refused;
        m_showingAlert = true;
        emit changed();
    }
}

// Sign-up

void OnboardingViewModel::signUp(const QString &provider)
{
    UserAuthModel *auth = m_context ? m_context->auth() : nullptr;
    if (!auth)
        return;
    // Raised before the sign-in begins, so that a completion running at once can still lower it
    // for good.
    m_signingIn = true;
    emit changed();
    QPointer<OnboardingViewModel> self(this);
    const auto completion = [self](const UserAuthModel::Result &result) {
        if (self)
            self->handleSignUp(result);
    };
    // Any provider other than "apple" goes to Google.
    if (provider == QLatin1String("apple"))
        auth->signInWithApple(completion);
    else
        auth->signInWithGoogle(completion);
}

void OnboardingViewModel::handleSignUp(const std::variant<AuthUser, SignInError> &result)
{
    m_signingIn = false;
    if (const auto *user = std::get_if<AuthUser>(&result)) {
        qDebug().noquote() << "User:" << user->uid;
        m_user = *user;
        // Emitted before finishing, so that pages see the sign-in has ended even if the finish is
        // refused and raises an alert.
        emit changed();
        finishOnboarding();
        return;
    }
    m_error = std::get<SignInError>(result).message;
    qDebug().noquote() << m_error;
    m_showingAlert = true;
    emit changed();
}

void OnboardingViewModel::setShowingAlert(bool showing)
{
    m_showingAlert = showing;
    emit changed();
}

// Trusted and notification pages

void OnboardingViewModel::askForReview()
{
    if (m_requestedReview || !m_context)
        return;
    m_context->requestReview();
    Scheduler *scheduler = m_context->parts().scheduler;
    if (!scheduler)
        return;
    QPointer<OnboardingViewModel> self(this);
    scheduler->schedule(std::chrono::milliseconds(3000), [self] {
        if (!self)
            return;
        // Records that the request was made three seconds ago, not that a review was written. The
        // flag is what canContinue() waits for on the trusted page.
        self->m_requestedReview = true;
        emit self->changed();
    });
}

void OnboardingViewModel::notificationTap(double fx, double fy)
{
    qDebug().noquote() << QStringLiteral("%1, %2").arg(fx).arg(fy);
    // Only the part of the picture below 60 percent of its height reacts.
    if (fy <= 0.6)
        return;
    // The page answers once: a request in flight or an answer already given ignores
    // further taps, and the flow only moves on while the page is still shown.
    if (m_notificationRequestInFlight || m_requestedNotifications
        || currentPage().kind != OnboardingPage::notifications || !m_context)
        return;
    const OnboardingContext::Parts &parts = m_context->parts();
    if (parts.haptics)
        parts.haptics->impact(Haptics::Light);
    // The left half counts as an answer without asking the system: a tap at (0.3, 0.8) moves
    // straight on, while one at (0.7, 0.8) asks for permission if a notification center is there.
    if (fx < 0.5 || !parts.notificationCenter) {
        setRequestedNotifications(true);
        nextPage();
        return;
    }
    m_notificationRequestInFlight = true;
    QPointer<OnboardingViewModel> self(this);
    NotificationManager *manager = parts.notificationManager;
    const auto answered = [self] {
        if (!self)
            return;
        self->m_notificationRequestInFlight = false;
        self->m_requestedNotifications = true;
        // The user may have gone back while the system prompt was open. The answer is still
        // recorded, but the page they are on now is left alone.
        if (self->currentPage().kind == OnboardingPage::notifications)
            self->nextPage();
        else
            emit self->changed();
    };
    // Whether permission was granted does not matter here; both answers lead on.
    parts.notificationCenter->requestAuthorization([self, manager, answered](bool) {
        qDebug().noquote() << "TRIED.";
        if (!self)
            return;
        // A manager that is already initialized is refreshed without waiting. Otherwise the flow
        // waits for its first status before moving on.
        if (!manager || manager->initialized()) {
            if (manager)
                manager->updateNotificationStatus();
            answered();
            return;
        }
        // The slot has to disconnect itself, but its connection is known only after connect()
        // returns, so both share it through the heap. Without the disconnect, each later status
        // update would run answered() again.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection
            = QObject::connect(manager, &NotificationManager::statusUpdated, self, [connection, answered] {
                  QObject::disconnect(*connection);
                  answered();
              });
        // Called after connecting, so that a status reported during this very call is not missed.
        manager->updateNotificationStatus();
    });
}
