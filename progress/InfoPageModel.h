#pragma once

#include "model/UnitHeight.h"
#include "model/UnitWeight.h"
#include "services/AppEnvironment.h"
#include "services/BodyMeasures.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>
#include <optional>

Q_MOC_INCLUDE("services/Preferences.h")
Q_MOC_INCLUDE("progress/DefaultWeightLogsViewModel.h")

class DefaultWeightLogsViewModel;
class Preferences;

// The logic of the progress page: the unit text, the current weight shown, the BMI with
// its category (recorded in the weight model), the chart ranges, and the two edits that
// start here: a new height and weight, and a new goal weight.
class InfoPageModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Preferences *preferences READ preferences WRITE setPreferences NOTIFY preferencesChanged)
    // Where the screen view goes.
    Q_PROPERTY(AppEnvironment *environment MEMBER m_environment)
    Q_PROPERTY(DefaultWeightLogsViewModel *weightModel READ weightModel WRITE setWeightModel NOTIFY
            weightModelChanged)
    Q_PROPERTY(QString unitText READ unitText NOTIFY figuresChanged)
    Q_PROPERTY(qint64 goal READ goal NOTIFY figuresChanged)
    Q_PROPERTY(qint64 currentWeight READ currentWeight NOTIFY figuresChanged)
    // The index with one decimal, or null without a height.
    Q_PROPERTY(QVariant bmiValue READ bmiVariant NOTIFY figuresChanged)
    Q_PROPERTY(QString bmiText READ bmiText NOTIFY figuresChanged)
    Q_PROPERTY(QString bmiCategory READ bmiCategory NOTIFY figuresChanged)
    Q_PROPERTY(QColor bmiColor READ bmiColor NOTIFY figuresChanged)
    // [{label, days}] of the weight chart's range picker.
    Q_PROPERTY(QVariantList weightGraphDates READ weightGraphDates CONSTANT)
    // Why the last height, weight or goal the page saved could not be kept in the
    // preferences file ("the disk is full"); empty after a good save.
    Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)

public:
    explicit InfoPageModel(QObject *parent = nullptr);

    Preferences *preferences() const;
    void setPreferences(Preferences *preferences);
    DefaultWeightLogsViewModel *weightModel() const;
    void setWeightModel(DefaultWeightLogsViewModel *model);

    QString unitText() const;
    qint64 goal() const;
    // The latest entry in the preferred unit; 0 without entries.
    qint64 currentWeight() const;
    // From the body's weight and height (not the latest entry).
    std::optional<double> bmi() const;
    static std::optional<double> bmi(const BodyMeasures::Body &body);
    QString bmiText() const;
    QString bmiCategory() const;
    QColor bmiColor() const;
    static QVariantList weightGraphDates();
    QString saveError() const { return m_saveError; }

    // The weight page's answer (BodyMeasures::save): unit system, height, the goal
    // carried into the new unit, and the weight recorded through the weight model. Each
    // save answers with why it was not kept (the store's refusal of the weight, or what
    // the preferences file could not take), or nothing once it was.
    QString saveHeightAndWeight(
        const UnitHeight &height, const UnitWeight &weight, const BodyMeasures::Picks &picks = {});
    // height: {"cm"} or {"ft", "in"}; weight: {"kg"} or {"lb"}; picks as
    // BodyMeasures::picksFromVariant reads them.
    Q_INVOKABLE QString saveHeightAndWeight(
        const QVariantMap &height, const QVariantMap &weight, const QVariantMap &picks = {});
    Q_INVOKABLE QString saveGoal(qint64 goal);
    // The page came on screen: reports the screen view.
    Q_INVOKABLE void appeared();

signals:
    void preferencesChanged();
    void weightModelChanged();
    void figuresChanged();
    void saveErrorChanged();

private:
    void recompute();
    void savePreferences(const std::function<void()> &writes);
    void setSaveError(const QString &error);
    QVariant bmiVariant() const;

    QPointer<Preferences> m_preferences;
    QPointer<DefaultWeightLogsViewModel> m_weightModel;
    QPointer<AppEnvironment> m_environment;
    QList<QMetaObject::Connection> m_connections;
    QMetaObject::Connection m_logsConnection;
    QString m_saveError;
};
