#pragma once

#include "capture/CameraOpenStatusViewModel.h"
#include "platform/Scheduler.h"
#include "services/AppEnvironment.h"
#include "ui/PathModel.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqml.h>

#include <memory>
#include <optional>

// The log-food popup's four choices, in the order of its cards.
namespace PopupOptions {
Q_NAMESPACE
QML_ELEMENT
enum class PopupOption { exercise, bookmarks, describe, scan };
Q_ENUM_NS(PopupOption)
} // namespace PopupOptions
using PopupOption = PopupOptions::PopupOption;

QString rawValue(PopupOption option);
std::optional<PopupOption> popupOptionFromRaw(const QString &raw);
QList<PopupOption> allPopupOptions();

// The popup's logic: a tap outside the cards closes it; a card closes it and, 0.3 s
// later, pushes its page or asks the main view for the camera or the description page.
// A chosen card's step that has not run yet is called off by anything that opens in the
// meantime (the popup again, a page, the camera, the description page) or by the user's
// way back (Esc), so what the user did last is what the screen shows.
class LogFoodPopupModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(CameraOpenStatusViewModel *camera MEMBER m_camera NOTIFY changed)
    // The haptic of a card and the scheduler of its delayed step. Without a scheduler the
    // step runs on a timer of the popup's own; without haptics there is none.
    Q_PROPERTY(AppEnvironment *environment MEMBER m_environment NOTIFY changed)
    Q_PROPERTY(PathModel *pathModel MEMBER m_path NOTIFY changed)
    // The route values the exercise and saved-foods cards push.
    Q_PROPERTY(QVariant exerciseRoute MEMBER m_exerciseRoute NOTIFY changed)
    Q_PROPERTY(QVariant savedFoodsRoute MEMBER m_savedFoodsRoute NOTIFY changed)
    // The cards: {option, raw, title, icon} in order.
    Q_PROPERTY(QVariantList options READ options CONSTANT)
    // A card was chosen and its step is still to come (or running).
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)

public:
    explicit LogFoodPopupModel(QObject *parent = nullptr);

    static constexpr int actionDelayMs = 300;

    QVariantList options() const;
    static QString title(PopupOption option);
    static QString icon(PopupOption option);

    Q_INVOKABLE void dismiss();
    Q_INVOKABLE void choose(PopupOptions::PopupOption option);
    bool pending() const { return m_pending.has_value(); }
    // Calls off the chosen card's step if it has not run yet.
    Q_INVOKABLE void cancelPending();

signals:
    void changed();
    void pendingChanged();
    // The chosen card's step runs: stepStarting just before it opens what it opens,
    // stepTaken just after, and then pending turns false.
    void stepStarting();
    void stepTaken();

private:
    void perform(PopupOption option);
    Scheduler &scheduler();
    void watch();
    // Something else opened while a card's step was waiting: the step is dropped.
    void othersOpened(bool opened);

    std::optional<Scheduler::TaskId> m_pending;
    // Waits with its own timers when no scheduler is handed in.
    std::unique_ptr<Scheduler> m_ownScheduler;
    QList<QMetaObject::Connection> m_watches;

    QPointer<CameraOpenStatusViewModel> m_camera;
    QPointer<AppEnvironment> m_environment;
    QPointer<PathModel> m_path;
    QVariant m_exerciseRoute;
    QVariant m_savedFoodsRoute;
};
