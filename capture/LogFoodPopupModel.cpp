/*
 * Runs the delayed step behind each popup card and calls it off when something else opens first. A
 * choice schedules the step and hides the popup; when the delay ends, the step appends a route to
 * the path or sets a flag on the camera state. The same camera state and path are watched for
 * changes, and m_pending, the id of the waiting task, tells whether there is still a step to drop.
 */
#include "capture/LogFoodPopupModel.h"

#include "capture/CameraOpenStatusViewModel.h"
#include "platform/Haptics.h"
#include "platform/Scheduler.h"
#include "ui/PathModel.h"

QString rawValue(PopupOption option)
{
    switch (option) {
    case PopupOption::exercise:
        return QStringLiteral("exercise");
    case PopupOption::bookmarks:
        return QStringLiteral("bookmarks");
    case PopupOption::describe:
        return QStringLiteral("describe");
    case PopupOption::scan:
        return QStringLiteral("scan");
    }
    return {};
}

// Searches the options by their raw names, so rawValue() stays the one table for both directions.
// The match is exact: "scan" gives the scan option, "Scan" or an empty string gives nullopt.
std::optional<PopupOption> popupOptionFromRaw(const QString &raw)
{
    for (PopupOption option : allPopupOptions())
        if (rawValue(option) == raw)
            return option;
    return std::nullopt;
}

QList<PopupOption> allPopupOptions()
{
    return { PopupOption::exercise, PopupOption::bookmarks, PopupOption::describe, PopupOption::scan };
}

LogFoodPopupModel::LogFoodPopupModel(QObject *parent)
    : QObject(parent)
{
    // The properties are plain members without setters, so their shared change signal is the place
    // to renew the connections to the camera and the path.
    connect(this, &LogFoodPopupModel::changed, this, &LogFoodPopupModel::watch);
}

void LogFoodPopupModel::watch()
{
    // Runs again after a change to a route or the environment too; without dropping the old
    // connections, the same camera would be connected twice and a replaced one would still cancel
    // steps.
    for (const QMetaObject::Connection &c : std::as_const(m_watches))
        disconnect(c);
    m_watches.clear();
    if (m_camera) {
        // The lambdas can hold the plain pointer because their connections end with the camera
        // that sends the signals.
        CameraOpenStatusViewModel *camera = m_camera;
        m_watches << connect(camera, &CameraOpenStatusViewModel::showPopupChanged, this,
            [this, camera] { othersOpened(camera->showPopup()); });
        m_watches << connect(camera, &CameraOpenStatusViewModel::openChanged, this,
            [this, camera] { othersOpened(camera->open()); });
        m_watches << connect(camera, &CameraOpenStatusViewModel::showLogWithTextChanged, this,
            [this, camera] { othersOpened(camera->showLogWithText()); });
    }
    // A path has no open flag to ask, so a change in either direction, a page pushed or popped,
    // drops the waiting step.
    if (m_path)
        m_watches << connect(m_path, &PathModel::pathChanged, this, [this] { othersOpened(true); });
}

void LogFoodPopupModel::othersOpened(bool opened)
{
    if (opened)
        cancelPending();
}

// Prefers the environment's scheduler and otherwise creates one on first use, which is then kept
// so that a later cancel reaches the scheduler holding the task.
Scheduler &LogFoodPopupModel::scheduler()
{
    if (m_environment && m_environment->scheduler)
        return *m_environment->scheduler;
    if (!m_ownScheduler)
        m_ownScheduler = std::make_unique<Scheduler>();
    return *m_ownScheduler;
}

void LogFoodPopupModel::cancelPending()
{
    if (!m_pending)
        return;
    scheduler().cancel(*m_pending);
    m_pending.reset();
    emit pendingChanged();
}

QString LogFoodPopupModel::title(PopupOption option)
{
    switch (option) {
    case PopupOption::exercise:
        return QStringLiteral("Log exercise");
    case PopupOption::bookmarks:
        return QStringLiteral("Saved foods");
    case PopupOption::describe:
        return QStringLiteral("Describe food");
    case PopupOption::scan:
        return QStringLiteral("Scan food");
    }
    return {};
}

QString LogFoodPopupModel::icon(PopupOption option)
{
    switch (option) {
    case PopupOption::exercise:
        return QStringLiteral("Dumbbell");
    case PopupOption::bookmarks:
        return QStringLiteral("BookmarkIcon");
    case PopupOption::describe:
        return QStringLiteral("DescribeIcon");
    case PopupOption::scan:
        return QStringLiteral("ScanFoodIcon");
    }
    return {};
}

QVariantList LogFoodPopupModel::options() const
{
    QVariantList list;
    for (PopupOption option : allPopupOptions())
        list.append(QVariantMap { { QStringLiteral("option"), int(option) },
            { QStringLiteral("raw"), rawValue(option) }, { QStringLiteral("title"), title(option) },
            { QStringLiteral("icon"), icon(option) } });
    return list;
}

void LogFoodPopupModel::dismiss()
{
    if (m_camera)
        m_camera->setShowPopup(false);
}

// Replaces a step still waiting, so two quick taps on cards run the second card's step alone.
void LogFoodPopupModel::choose(PopupOption option)
{
    if (m_environment && m_environment->haptics)
        m_environment->haptics->impact(Haptics::Light);
    cancelPending();
    // The task may come due after the popup's model is gone, and the signals it emits can lead to
    // the model's deletion, hence a guarded pointer instead of a bare this.
    QPointer<LogFoodPopupModel> self(this);
    m_pending = scheduler().schedule(std::chrono::milliseconds(actionDelayMs), [self, option] {
        if (!self)
            return;
        // No longer called off by what it opens itself; the view hears that the step is
        // over once what it opened is there, so the popup goes after it, not before.
        self->m_pending.reset();
        emit self->stepStarting();
        self->perform(option);
        if (!self)
            return;
        emit self->stepTaken();
        emit self->pendingChanged();
    });
    // Pending before the popup hides: the view keeps the chosen card's keyboard meanwhile.
    emit pendingChanged();
    // Hiding the popup reports showPopup as false, which othersOpened() ignores, so the step just
    // scheduled survives its own dismissal.
    dismiss();
}

// A route that was never set is an invalid QVariant and pushes nothing; a missing path or camera
// likewise makes the step do nothing, though choose() still emits its signals.
void LogFoodPopupModel::perform(PopupOption option)
{
    switch (option) {
    case PopupOption::exercise:
        if (m_path && m_exerciseRoute.isValid())
            m_path->append(m_exerciseRoute);
        return;
    case PopupOption::bookmarks:
        if (m_path && m_savedFoodsRoute.isValid())
            m_path->append(m_savedFoodsRoute);
        return;
    case PopupOption::describe:
        if (m_camera)
            m_camera->setShowLogWithText(true);
        return;
    case PopupOption::scan:
        if (m_camera)
            m_camera->setOpen(true);
        return;
    }
}
