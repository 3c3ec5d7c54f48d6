#pragma once

#include "services/OnboardingAnswers.h"

#include <QString>
#include <QVariantMap>

class AnalyticsClient;
struct Food;

// The app's vocabulary of product-analytics events, built from the app's own records
// and handed to AnalyticsClient::shared().
class Analytics
{
public:
    Analytics() = delete;

    // A food stored from an analysis, by the kind of the analysis. isToday: the food's
    // date falls on the current day.
    static void foodLoggedImage(const Food &food, bool isToday);
    static void foodLoggedText(const Food &food, bool isToday);
    static void foodLoggedBarcode(const Food &food, bool isToday);
    static void foodLoggedLabel(const Food &food, bool isToday);
    // The same events on the client the caller was given.
    static void foodLoggedImage(AnalyticsClient &client, const Food &food, bool isToday);
    static void foodLoggedText(AnalyticsClient &client, const Food &food, bool isToday);
    static void foodLoggedBarcode(AnalyticsClient &client, const Food &food, bool isToday);
    static void foodLoggedLabel(AnalyticsClient &client, const Food &food, bool isToday);

    // An onboarding page reached; pageName is the page's analytics name and index its
    // position in the flow.
    static void onboardingPageReached(Segment segment, const QString &pageName, qint64 index);

    // A new weight entry after the previous one.
    static void weightLogged(qint64 previous, qint64 newWeight);

    // A page shown (sent each time it is shown).
    static void pageViewed(const QString &pageName);

private:
    static void trackFoodLogged(
        AnalyticsClient &client, const Food &food, bool isToday, const QString &event);
};

// Builds the property set every food event carries.
class AnalyticsHelper
{
public:
    AnalyticsHelper() = delete;

    // The 18 properties of a logged food: per-serving values, totals, alcohol, flags,
    // barcode ("N/A" when absent), health score and ingredient count.
    static QVariantMap foodProperties(const Food &food);
};
