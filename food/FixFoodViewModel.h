#pragma once

#include "backend/PendingLogsViewModel.h"
#include "model/Food.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>

#include <functional>

// The fix-results page: what the user says is wrong with a logged food's analysis. Update
// with a description hands photo, food and text (as typed) to the analysis queue, takes
// the food out of the day's shown list and returns to the root page; a blank description
// only closes the page. A second Update while the first is being handled does nothing.
class FixFoodViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant existingFood READ existingFoodVariant WRITE setExistingFood NOTIFY changed)
    Q_PROPERTY(PathModel *pathModel MEMBER m_path NOTIFY changed)
    Q_PROPERTY(PendingLogsViewModel *pendingLogs MEMBER m_queue NOTIFY changed)
    Q_PROPERTY(QString prompt MEMBER m_prompt NOTIFY changed)
    Q_PROPERTY(QString example READ example NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    // Haptics.
    Q_PROPERTY(AppEnvironment *environment READ environment WRITE setEnvironment NOTIFY changed)

public:
    using CorrectionSink = std::function<void(const QImage &, const Food &, const QString &)>;

    explicit FixFoodViewModel(QObject *parent = nullptr);

    static const QStringList &examples();

    // Where corrections go; the analysis queue's fixFood when unset.
    void setCorrectionSink(CorrectionSink sink) { m_sink = std::move(sink); }
    AppEnvironment *environment() const { return m_environment; }
    void setEnvironment(AppEnvironment *environment);

    void setExistingFood(const QVariant &food);
    QVariant existingFoodVariant() const { return QVariant::fromValue(m_food); }
    const Food &existingFood() const { return m_food; }
    void setPrompt(const QString &prompt);
    QString example() const { return m_example; }
    bool loading() const { return m_loading; }

    // Each showing of the page picks one of the examples at random.
    Q_INVOKABLE void appear();
    Q_INVOKABLE void submit();

signals:
    void changed();
    // A blank description: the page closes back to the detail page.
    void dismissRequested();
    // The food leaves the day's shown list until its correction is stored (the stored
    // entry is not touched); the daily log listens.
    void removeFromDayRequested(const QUuid &foodId);

private:
    void queue(const QImage &photo);

    Food m_food;
    QPointer<PathModel> m_path;
    QPointer<PendingLogsViewModel> m_queue;
    QString m_prompt;
    QString m_example;
    bool m_loading = false;
    CorrectionSink m_sink;
    QPointer<AppEnvironment> m_environment;
};
