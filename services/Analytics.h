#pragma once

#include "services/OnboardingAnswers.h"

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class AnalyticsClient;
struct Food;

// The app's vocabulary of product-analytics events, built from the app's own records
// and handed to the analytics client it was made with. The app has one; QML reaches it
// through the composition root.
class Analytics : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app owns its analytics.")

public:
    explicit Analytics(AnalyticsClient &client, QObject *parent = nullptr);

    // A food stored from an analysis, by the kind of the analysis. isToday: the food's
    // date falls on the current day.
    void foodLoggedImage(const Food &food, bool isToday) const;
    void foodLoggedText(const Food &food, bool isToday) const;
    void foodLoggedBarcode(const Food &food, bool isToday) const;
    void foodLoggedLabel(const Food &food, bool isToday) const;

    // An onboarding page reached; pageName is the page's analytics name and index its
    // position in the flow.
    void onboardingPageReached(Segment segment, const QString &pageName, qint64 index) const;

    // A new weight entry after the previous one.
    void weightLogged(qint64 previous, qint64 newWeight) const;

    // A page shown (sent each time it is shown).
    Q_INVOKABLE void pageViewed(const QString &pageName) const;

private:
    void trackFoodLogged(const Food &food, bool isToday, const QString &event) const;

    AnalyticsClient *m_client;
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
