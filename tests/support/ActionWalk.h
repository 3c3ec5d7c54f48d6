#pragma once

#include "MainWindowFixture.h"
#include "ManualScheduler.h"
#include "NoCameraHere.h"
#include "app/AccessibilityCheck.h"
#include "app/AppContext.h"
#include "backend/PendingLogsViewModel.h"
#include "capture/CameraOpenStatusViewModel.h"
#include "capture/CaptureServices.h"
#include "engagement/StreakViewModel.h"
#include "food/FoodRoutes.h"
#include "home/HomePreviewData.h"
#include "model/SavedFood.h"
#include "onboarding/OnboardingViewModel.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/Haptics.h"
#include "platform/KeyValueSuite.h"
#include "platform/NotificationCenter.h"
#include "platform/Sandbox.h"
#include "platform/Scheduler.h"
#include "platform/Shared.h"
#include "platform/UrlOpener.h"
#include "store/Entities.h"
#include "store/EntityConversions.h"
#include "store/Persistence.h"
#include "store/SavedFoodActions.h"
#include "ui/RouteTable.h"

#include <QAccessible>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMetaProperty>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <set>

// The walk that shows every way of acting on a control leaves one state: on every screen
// of the real window of a kind (the tabs, every pushed page, the popups, sheets and
// questions, the onboarding; a test names the screens of its kinds in `visit`), each
// control on show is acted on by the keyboard (Space, Up, Down), in a second window built
// the same way through the accessibility interface a screen reader uses (Press, Toggle,
// Increase, Decrease), and in a third by the mouse (a click at the control's centre, a
// wheel notch on what steps). What each act changed (what the reader is told, the
// preferences, the store, the haptics, what was opened) must be the same every way, and
// every way must meet every control.
//
// Nothing is read after a fixed time: an act is over once the work it deferred has run
// (the app's scheduler has nothing due), what it opened or closed has stopped moving (no
// popup on its way in or out, no animation step that still changes what is on show) and
// the analyses it started have ended.
class ActionWalk : protected MainWindowFixture
{
protected:
    enum Screens { Tabs, PushedPages, Popups, Sheets, Onboarding };
    enum Way { ByKeys, ByReader, ByMouse };
    enum Act { Press, Toggle, Increase, Decrease };
    static QString wayName(Way way)
    {
        switch (way) {
        case ByKeys:
            return QStringLiteral("the keyboard");
        case ByReader:
            return QStringLiteral("the reader");
        case ByMouse:
            return QStringLiteral("the mouse");
        }
        return {};
    }
    // The app's timed work runs on the walk's own time: what an act defers (a card's step,
    // an empty description's page, the onboarding's stages, a reset a few seconds on) is
    // run at once, in order, instead of waited for.
    std::unique_ptr<ManualScheduler> m_deferred;
    // The screen being walked, for what is noted of it.
    QString m_screen;

    NoCameraHere m_noCamera;
    RecordingUrlOpener m_opener;
    // What one act changed.
    struct Acted
    {
        QString screen;
        QString control;
        QString act;
        QString changed;
        QString key() const { return QStringLiteral("%1: %2: %3").arg(screen, control, act); }
    };
    // What each act changed, in the order of the walk.
    QList<Acted> m_changes;
    QStringList m_findings;
    Screens m_screens = Tabs;
    // The screens of the kind walked, each named by its beginning: those of m_only (empty:
    // every one) but those of m_except. A long kind is walked in parts, each a row of its own
    // that runs beside the others, the last taking every screen the others leave, so a
    // screen added later is walked too.
    QStringList m_only;
    QStringList m_except;
    bool walks(const QString &screen) const
    {
        const auto named = [&](const QStringList &names) {
            return std::any_of(
                names.cbegin(), names.cend(), [&](const QString &name) { return screen.startsWith(name); });
        };
        return (m_only.isEmpty() || named(m_only)) && !named(m_except);
    }
    int m_analysingAtRest = 0;
    // Each window's own data root and home, so a window starts from nothing the one before
    // wrote (its preferences, a picture saved to the home folder).
    std::unique_ptr<QTemporaryDir> m_root;
    const QByteArray m_givenRoot = qgetenv("BRIVO_DATA_ROOT");
    const QByteArray m_givenHome = qgetenv("HOME");
    // Both walks see the same day and hour.
    FixedClock m_clock { QDateTime(QDate(2026, 5, 12), QTime(12, 0)) };

    // A screen as a user gets to it from the main view at rest; false when it did not open.
    using Opener = std::function<bool()>;

    static QString actName(Act act)
    {
        switch (act) {
        case Press:
            return QAccessibleActionInterface::pressAction();
        case Toggle:
            return QAccessibleActionInterface::toggleAction();
        case Increase:
            return QAccessibleActionInterface::increaseAction();
        case Decrease:
            return QAccessibleActionInterface::decreaseAction();
        }
        return {};
    }
    static bool isStepped(QAccessible::Role role)
    {
        return role == QAccessible::Slider || role == QAccessible::SpinBox || role == QAccessible::Dial;
    }
    // The keyboard's way of the same act: Space presses and toggles; Up and Down step,
    // or the arrows along a horizontal slider.
    static int keyFor(QQuickItem *item, Act act)
    {
        const bool along = item->inherits("QQuickSlider") && item->property("horizontal").toBool();
        switch (act) {
        case Increase:
            return along ? Qt::Key_Right : Qt::Key_Up;
        case Decrease:
            return along ? Qt::Key_Left : Qt::Key_Down;
        default:
            return Qt::Key_Space;
        }
    }

    OnboardingViewModel *onboarding() const
    {
        auto *container = m_window->property("container").value<QQuickItem *>();
        QQuickItem *content = container ? container->property("content").value<QQuickItem *>() : nullptr;
        return content ? content->property("viewModel").value<OnboardingViewModel *>() : nullptr;
    }
    // The popup, sheet, menu or question on top (the item its focus trap guards, or an open
    // alert), else the page on top, else the main view or the onboarding.
    QQuickItem *screenRoot() const
    {
        QQuickItem *guarded = nullptr;
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (!item->isVisible())
                continue;
            if (item->inherits("FocusTrap") && item->property("active").toBool())
                guarded = item->parentItem();
            if (item->inherits("QQuickPopupItem"))
                guarded = item;
            items = item->childItems() + items;
        }
        if (guarded)
            return guarded;
        if (!path())
            return m_window->property("container").value<QQuickItem *>();
        return depth() > 1 ? topPage() : mainView();
    }
    // What tells one screen from another.
    QString identity() const
    {
        QString id = QString::number(quintptr(screenRoot()), 16);
        if (OnboardingViewModel *vm = onboarding())
            return id + QLatin1Char(' ') + vm->pageName();
        id += QStringLiteral(" tab %1 depth %2").arg(viewModel()->tab()).arg(depth());
        if (QQuickItem *questionnaire = child("questionnaire"); questionnaire && questionnaire->isVisible())
            id += QStringLiteral(" step %1")
                      .arg(questionnaire->property("viewModel")
                               .value<QObject *>()
                               ->property("pageIndex")
                               .toInt());
        return id;
    }

    // The controls on show on the screen, in the order a reader meets them: the buttons,
    // choices, switches, sliders and wheels (a text field is typed in, not acted on).
    QList<QQuickItem *> controls() const
    {
        QQuickItem *root = screenRoot();
        QList<QQuickItem *> found;
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            auto *item = qobject_cast<QQuickItem *>(iface->object());
            if (!item || !(item == root || root->isAncestorOf(item)) || !item->isEnabled())
                continue;
            const QAccessible::Role role = iface->role();
            if (role == QAccessible::EditableText || item->inherits("QQuickTextInput")
                || item->inherits("QQuickTextEdit"))
                continue;
            const bool control = item->inherits("QQuickAbstractButton") || item->inherits("QQuickSlider");
            if (control
                || (item->activeFocusOnTab() && (AccessibilityCheck::actedOn(role) || isStepped(role))))
                found.append(item);
        }
        return found;
    }
    static QString keyOf(QQuickItem *item, const QList<QQuickItem *> &all)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        const QString what = QStringLiteral("\"%1\" %2")
                                 .arg(AccessibilityCheck::readerName(iface), AccessibilityCheck::where(item));
        int same = 0;
        for (QQuickItem *other : all) {
            if (other == item)
                break;
            QAccessibleInterface *o = QAccessible::queryAccessibleInterface(other);
            same += AccessibilityCheck::readerName(o) == AccessibilityCheck::readerName(iface)
                && AccessibilityCheck::where(other) == AccessibilityCheck::where(item);
        }
        return same ? what + QStringLiteral(" #%1").arg(same + 1) : what;
    }
    static QList<Act> actsFor(QQuickItem *item)
    {
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        const QAccessible::Role role = iface->role();
        if (isStepped(role) || item->inherits("QQuickSlider"))
            return { Increase, Decrease };
        if (role == QAccessible::CheckBox || role == QAccessible::RadioButton)
            return { Toggle, Press };
        return { Press };
    }

    // Everything an act can change that a user meets: what the reader reads on show (role,
    // name, description, checked state, value, text), where the navigation stands, every
    // preference, the store's rows, the pages and apps asked to open, the clipboard and the
    // reminders scheduled (and, counted per act, the haptics given).
    QStringList state() const
    {
        QStringList lines;
        if (path())
            lines << QStringLiteral("tab %1, %2 pages, on top %3")
                         .arg(viewModel()->tab())
                         .arg(depth())
                         .arg(AccessibilityCheck::where(topPage()));
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            // The example under a text field is picked at random each time its page opens.
            if (iface->role() == QAccessible::StaticText
                && iface->text(QAccessible::Name).startsWith(QLatin1String("Example: ")))
                continue;
            QString line = QStringLiteral("%1 \"%2\"")
                               .arg(int(iface->role()))
                               .arg(AccessibilityCheck::readerName(iface));
            if (const QString d = iface->text(QAccessible::Description); !d.isEmpty())
                line += QStringLiteral(" (%1)").arg(d);
            const QAccessible::State st = iface->state();
            if (st.checkable || iface->role() == QAccessible::CheckBox
                || iface->role() == QAccessible::RadioButton)
                line += st.checked ? QStringLiteral(" checked") : QStringLiteral(" not checked");
            if (QAccessibleValueInterface *value = iface->valueInterface())
                line += QStringLiteral(" value ") + value->currentValue().toString();
            if (iface->role() == QAccessible::EditableText)
                line += QStringLiteral(" text ") + iface->text(QAccessible::Value);
            // A fade under way is no state at rest: the part drawn shows in the line.
            qreal drawn = 1;
            for (auto *item = qobject_cast<QQuickItem *>(iface->object()); item; item = item->parentItem())
                drawn *= item->opacity();
            if (drawn < 1)
                line += QStringLiteral(" drawn at %1").arg(drawn, 0, 'f', 2);
            lines << line;
        }
        const std::shared_ptr<KeyValueSuite> suite = m_context->preferences().store();
        for (const QString &key : suite->keys())
            lines << QStringLiteral("preference %1 = %2").arg(key, QString::fromUtf8(suite->data(key)));
        ManagedObjectContext &store = m_context->store().viewContext();
        for (const Food &food : EntityConversions::foods(store.fetch<FoodEntity>(FoodEntity::fetchRequest())))
            lines << QStringLiteral("food %1 x%2 %3 kcal")
                         .arg(food.name)
                         .arg(food.quantity)
                         .arg(food.servingCalories);
        for (const Exercise &e : EntityConversions::exercises(
                 store.fetch<ExerciseEntity>(ExerciseEntity::fetchRequest()), Clock::current()))
            lines << QStringLiteral("exercise %1 %2 min, intensity %3")
                         .arg(int(e.type))
                         .arg(e.duration)
                         .arg(e.intensity);
        for (const WeightLog &log :
            EntityConversions::weightLogs(store.fetch<WeightLogEntity>(WeightLogEntity::fetchRequest())))
            lines << QStringLiteral("weight %1").arg(log.weight);
        lines << QStringLiteral("saved foods %1")
                     .arg(store.fetch<SavedFoodEntity>(SavedFoodEntity::fetchRequest()).size());
        for (const QUrl &url : m_opener.requestedUrls())
            lines << QStringLiteral("opened ") + url.toString();
        // What the window's own clipboard holds, every format: a card copied as a picture
        // shows as its bytes' digest, text as itself.
        const QStringList copied = m_context->clipboard().describe();
        if (copied.isEmpty())
            lines << QStringLiteral("clipboard empty");
        for (QString line : copied)
            lines << QStringLiteral("clipboard ") + line;
        for (const NotificationRequest &request :
            m_context->notificationCenter().pendingNotificationRequests())
            lines << QStringLiteral("reminder ") + request.identifier;
        lines += models();
        // The times of the foods a route brings are those of when it was made.
        static const QRegularExpression time(QStringLiteral("\\b\\d{1,2}:\\d{2}\\b"));
        for (QString &line : lines)
            line.replace(time, QStringLiteral("hh:mm"));
        return ownFoldersNamed(lines);
    }
    // The lines with the window's own folders named the same in every window: the data
    // root the app reads and the home it was given (and the folder that holds both), as
    // paths and as file links, wherever a line shows them (a reader's name, a text field's
    // text, a view model's property, a link opened, the clipboard). Each window of a walk
    // has folders of its own, and the ways are walked in windows of their own: what they
    // show must compare alike whatever folders a window was given.
    static QStringList ownFoldersNamed(QStringList lines)
    {
        const QString data = QDir::cleanPath(Sandbox::dataRoot());
        const QString home = QDir::cleanPath(QDir::homePath());
        QList<std::pair<QString, QString>> folders { { data, QStringLiteral("<data>") },
            { home, QStringLiteral("<home>") } };
        // Longest first, so that a folder inside another is named as itself.
        std::sort(folders.begin(), folders.end(),
            [](const auto &a, const auto &b) { return a.first.size() > b.first.size(); });
        const QString holder = QFileInfo(home).path();
        if (holder != QLatin1String("/") && data.startsWith(holder + QLatin1Char('/')))
            folders.append({ holder, QStringLiteral("<folders>") });
        for (QString &line : lines) {
            for (const auto &[path, name] : std::as_const(folders)) {
                line.replace(
                    QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded), QStringLiteral("file://") + name);
                line.replace(path, name);
            }
        }
        return lines;
    }
    // What the view models of the pages on show hold (the answers of a question not yet
    // stored, a page's figures): every plain property of each.
    QStringList models() const
    {
        QList<QObject *> models;
        QList<QQuickItem *> items { m_window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeFirst();
            if (!item->isVisible())
                continue;
            if (auto *model = item->property("viewModel").value<QObject *>();
                model && !models.contains(model))
                models << model;
            items += item->childItems();
        }
        QStringList lines;
        for (QObject *model : std::as_const(models)) {
            const QMetaObject *meta = model->metaObject();
            for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
                const QMetaProperty property = meta->property(i);
                const QVariant value = property.read(model);
                switch (value.metaType().id()) {
                case QMetaType::Bool:
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::Double:
                case QMetaType::QString:
                    // A placeholder picked at random says nothing of what an act did.
                    if (qstrcmp(property.name(), "example") != 0)
                        lines << QStringLiteral("%1.%2 = %3")
                                     .arg(QString::fromLatin1(meta->className()),
                                         QString::fromLatin1(property.name()), value.toString());
                    break;
                default:
                    break;
                }
            }
        }
        return lines;
    }
    // The analyses under way (the home page's preview holds one that never ends).
    int analysing() const
    {
        const PendingLogsViewModel &queue = *m_context->pendingLogs();
        return int(std::count_if(queue.pendingFoods().cbegin(), queue.pendingFoods().cend(),
                       [](const PendingFoodItem &item) { return item.state.isLoading; })
            + std::count_if(queue.pendingExercises().cbegin(), queue.pendingExercises().cend(),
                [](const PendingExerciseItem &item) { return item.state.isLoading; }));
    }
    // Moves the app's time on past what is due within the horizon, running it in order.
    void runDeferred()
    {
        for (int i = 0; i < 500; ++i) {
            const std::optional<std::chrono::milliseconds> next
                = m_deferred ? m_deferred->nextDueIn() : std::nullopt;
            if (!next || *next > ScreenRest::kDeferred)
                return;
            m_deferred->advance(*next);
        }
    }
    // The state once the act has come to rest (what it deferred run on the walk's time, the
    // analyses it started ended, nothing on show still changing).
    QStringList settledState()
    {
        if (!m_rest.settle(
                m_window, [this] { return analysing() > m_analysingAtRest; }, [this] { runDeferred(); },
                [this] { return state(); }))
            m_findings << m_screen + QStringLiteral(": never came to rest");
        return state();
    }
    // The lines an act took away and brought, in order.
    static QString change(QStringList before, QStringList after)
    {
        QStringList gone, come;
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        std::set_difference(
            before.cbegin(), before.cend(), after.cbegin(), after.cend(), std::back_inserter(gone));
        std::set_difference(
            after.cbegin(), after.cend(), before.cbegin(), before.cend(), std::back_inserter(come));
        QStringList lines;
        for (const QString &line : gone)
            lines << QStringLiteral("- ") + line;
        for (const QString &line : come)
            lines << QStringLiteral("+ ") + line;
        return lines.isEmpty() ? QStringLiteral("(nothing)") : lines.join(QLatin1Char('\n'));
    }

    // The mouse's way of a step: a notch of the wheel towards the higher values as the
    // control draws them (up, but for a wheel whose values rise down its rows).
    static bool takesWheel(QQuickItem *item)
    {
        if (item->inherits("QQuickSlider"))
            return item->property("wheelEnabled").toBool();
        const QList<QObject *> handlers = item->findChildren<QObject *>(Qt::FindDirectChildrenOnly);
        return std::any_of(handlers.cbegin(), handlers.cend(),
            [](const QObject *o) { return o->inherits("QQuickWheelHandler"); });
    }
    // A control beside the part of a pager or list on show (a day of another week, a card
    // of the next summary page) is brought into view as a mouse user does: by dragging
    // what clips it, a page at a time, towards it.
    bool swipeIntoView(QQuickItem *item)
    {
        for (int drag = 0; drag < 12; ++drag) {
            QQuickItem *clipping = nullptr;
            const QPointF centre = centreOf(item);
            for (QQuickItem *up = item->parentItem(); up && !clipping; up = up->parentItem()) {
                if (up->clip() && !sceneRect(up).contains(centre))
                    clipping = up;
            }
            if (!clipping)
                return QRectF(QPointF(0, 0), m_window->size()).contains(centre);
            const QRectF view = sceneRect(clipping);
            const QPointF from = view.center();
            QPointF by;
            if (centre.x() < view.left() || centre.x() > view.right())
                by.setX((centre.x() < view.left() ? 1 : -1) * view.width() * 0.6);
            else
                by.setY((centre.y() < view.top() ? 1 : -1) * view.height() * 0.6);
            QTest::mousePress(m_window, Qt::LeftButton, Qt::NoModifier, from.toPoint());
            for (int step = 1; step <= 6; ++step)
                QTest::mouseMove(m_window, (from + by * step / 6.0).toPoint());
            QTest::mouseRelease(m_window, Qt::LeftButton, Qt::NoModifier, (from + by).toPoint());
            settle();
        }
        return false;
    }
    QString actByMouse(QQuickItem *control, Act what)
    {
        // Shown whole and at rest where the keyboard would bring it.
        const QPointer<QQuickItem> item = control;
        settle();
        if (!item || !item->isVisible())
            return QStringLiteral("(gone before the mouse reached it)");
        if (!swipeIntoView(item))
            return QStringLiteral("(cannot be brought into view by the mouse)");
        const QPointF centre = centreOf(item);
        if (what == Press || what == Toggle) {
            QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
            return {};
        }
        if (!takesWheel(item))
            return QStringLiteral("(takes no wheel)");
        const bool risesDown = item->property("rising").isValid() && item->property("rising").toInt() > 0;
        const int notch = (what == Increase) != risesDown ? 120 : -120;
        const QPoint at = centre.toPoint();
        QWheelEvent wheel(at, m_window->mapToGlobal(at), QPoint(), QPoint(0, notch), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_window, &wheel);
        return {};
    }

    // Acts on the control one way, from the same start: the control has the keyboard focus
    // first every way (a reader moves it there to act, and it is so brought into view).
    QString act(QQuickItem *item, Act what, Way way)
    {
        item->forceActiveFocus(Qt::TabFocusReason);
        if (way == ByMouse)
            return actByMouse(item, what);
        if (way == ByKeys) {
            QTest::keyClick(m_window, Qt::Key(keyFor(item, what)));
            return {};
        }
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(item);
        QAccessibleActionInterface *actions = iface ? iface->actionInterface() : nullptr;
        if (!actions || !actions->actionNames().contains(actName(what)))
            return QStringLiteral("(no %1 offered)").arg(actName(what));
        actions->doAction(actName(what));
        return {};
    }

    // Walks one screen: each control in turn, each of its acts, the screen opened afresh
    // whenever an act left it.
    void walk(const QString &screen, const Opener &open, Way way)
    {
        m_screen = screen;
        if (!open()) {
            m_findings << screen + QStringLiteral(": did not open by ") + wayName(way);
            return;
        }
        QString here = identity();
        // The screen's state at rest, as the last act left it.
        QStringList settled = settledState();
        // The control acted on last, named as every finding names one: its name for a reader,
        // its type, object name and file.
        QString last;
        for (int i = 0; i < 80; ++i) {
            if (identity() != here) {
                // An act took the screen away: it is opened again, in a new window where it
                // cannot come back in this one (a question answered once is not asked again).
                if (!reopen(open)) {
                    m_findings << QStringLiteral("%1: not opened again by %2 after %3 took it away")
                                      .arg(screen, wayName(way), last);
                    return;
                }
                here = identity();
                settled = settledState();
            }
            const QList<QQuickItem *> all = controls();
            if (i >= all.size())
                return;
            const QString control = keyOf(all.at(i), all);
            last = control;
            const QList<Act> acts = actsFor(all.at(i));
            for (const Act what : acts) {
                QPointer<QQuickItem> item = all.at(i);
                if (!item || identity() != here)
                    break;
                const QStringList before = settled;
                const int haptics = m_context->haptics().count();
                QString changed = act(item, what, way);
                if (changed.isEmpty()) {
                    settled = settledState();
                    changed = change(before, settled);
                }
                if (const int given = m_context->haptics().count() - haptics)
                    changed += QStringLiteral("\n+ %1 haptics").arg(given);
                m_changes.append({ screen, control, actName(what), changed });
            }
        }
    }
    bool reopen(const Opener &open)
    {
        toRest();
        if (open())
            return true;
        openWindow();
        return open();
    }
    // Back to the main view at rest (or the onboarding's own place): what is open closes
    // as a user closes it, the pushed pages go; an act that left the main view (the
    // account deleted) gets a new window of the same kind.
    void toRest()
    {
        if (m_screens == Onboarding)
            return;
        if (!path()) {
            openWindow();
            return;
        }
        for (int i = 0; i < 8 && screenRoot() != mainView() && screenRoot() != topPage(); ++i) {
            QTest::keyClick(m_window, Qt::Key_Escape);
            settle();
        }
        m_context->camera().setOpen(false);
        m_context->camera().setShowPopup(false);
        m_context->streak()->setShowPopup(false);
        mainView()->property("deleteAccount").value<QObject *>()->setProperty("showingOverlay", false);
        viewModel()->setShowingUpdateAlert(false);
        while (depth() > 1)
            path()->popTop();
        viewModel()->setTab(0);
        settle();
    }

    void openWindow()
    {
        closeMainWindow();
        // Each window's own time: nothing the last one left waiting runs in this one.
        m_deferred = std::make_unique<ManualScheduler>();
        Shared<Scheduler>::set(m_deferred.get());
        m_root = std::make_unique<QTemporaryDir>();
        qputenv("BRIVO_DATA_ROOT", QFile::encodeName(m_root->filePath(QStringLiteral("data"))));
        QDir(m_root->path()).mkpath(QStringLiteral("home/Pictures"));
        qputenv("HOME", QFile::encodeName(m_root->filePath(QStringLiteral("home"))));
        // A reader that runs from the start, as one does on a desktop: the controls are made
        // knowing it is there (and so give themselves their roles as they are made).
        QAccessible::setActive(true);
        openMainWindow(true, true, {}, m_screens != Onboarding);
        m_context->captureServices().permission = &m_noCamera;
        m_window->resize(QSize(600, 900));
        // The window takes its size as the platform gets to it.
        if (!QTest::qWaitFor(
                [this] { return m_window->contentItem()->size() == QSizeF(600, 900); }, Deadline::ms(5000)))
            m_findings << QStringLiteral("the window never took the size 600 by 900");
        if (m_screens == Tabs) {
            HomePreviewData::fill(m_context->store(), *m_context->pendingLogs(), Clock::current().now());
            HomePreviewData::fillHealth(
                m_context->healthStore(), Clock::current().now(), Clock::current().timeZone());
            m_context->dailyLogs()->refreshHealthData();
        }
        if (m_screens == PushedPages || m_screens == Popups || m_screens == Sheets) {
            SavedFood saved = SavedFood::fromFood(mealNow(QStringLiteral("Oat porridge"), 320), false);
            SavedFoodActions::addSavedFood(m_context->store(), saved);
        }
        m_analysingAtRest = analysing();
        settle();
        m_analysingAtRest = analysing();
    }

    // Every screen of the kind, each with how to open it.
    virtual void visit(const std::function<void(const QString &, const Opener &)> &screen) = 0;

    // Walks every screen of the kind one way, in a window of its own.
    QList<Acted> run(Way way)
    {
        m_changes.clear();
        openWindow();
        visit([&](const QString &name, const Opener &open) {
            if (!walks(name))
                return;
            walk(name, open, way);
            toRest();
        });
        closeMainWindow();
        return m_changes;
    }

    // A control or screen found by its object name, once shown (not fading in or out).
    QQuickItem *shown(const char *name) const
    {
        QQuickItem *item = child(name);
        return item && item->isVisible() && item->opacity() > 0 ? item : nullptr;
    }
    // The same, waited for a while: what was just opened may still be on its way in.
    QQuickItem *shownSoon(const char *name) const
    {
        QQuickItem *item = nullptr;
        return QTest::qWaitFor([&] { return (item = shown(name)) != nullptr; }, Deadline::ms(10000))
            ? item
            : nullptr;
    }
    // Waits until what the last step set going has come to rest.
    void settle() { (void)settledState(); }

    // Before and after each test function: no findings, the given data root and home.
    void startWalks()
    {
        m_findings.clear();
        m_only.clear();
        m_except.clear();
    }
    void endWalks()
    {
        closeMainWindow();
        Shared<Scheduler>::set(nullptr);
        m_deferred.reset();
        qputenv("BRIVO_DATA_ROOT", m_givenRoot);
        qputenv("HOME", m_givenHome);
    }

public:
    // Each walk takes minutes on a busy machine, and Qt 6.4's watchdog counts the test
    // functions run back to back as one. It reads its time when the tests start, after the
    // test object is made (an initMain() of this protected base would never be called).
    ActionWalk()
    {
        const int walk = Deadline::ms(1500000);
        if (qEnvironmentVariableIntValue("QTEST_FUNCTION_TIMEOUT") < walk)
            qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(walk));
    }
    virtual ~ActionWalk() = default;

protected:
    // Walks the screens one way, then the other, and compares what each act changed.
    void compareWalks(Screens kind)
    {
        m_screens = kind;
        ScopedShared<UrlOpener> opener(&m_opener);
        ScopedClock clock(&m_clock);
        const Way ways[] = { ByKeys, ByReader, ByMouse };
        std::map<Way, QHash<QString, QString>> changed;
        // Each act in the order the walks met it; the controls of each screen each way met.
        QStringList keys;
        QStringList screens;
        std::map<QString, std::map<Way, std::set<QString>>> met;
        for (const Way way : ways) {
            for (const Acted &acted : run(way)) {
                changed[way].insert(acted.key(), acted.changed);
                keys << acted.key();
                screens << acted.screen;
                met[acted.screen][way].insert(acted.control);
            }
        }
        QVERIFY2(!changed[ByKeys].isEmpty(), "no control was acted on");
        keys.removeDuplicates();
        screens.removeDuplicates();
        // The lines of one way's change that the other's lacks, in the order they came.
        const auto lacking = [](const QString &change, const QString &other) {
            QStringList theirs = other.split(QLatin1Char('\n'));
            QStringList only;
            for (const QString &line : change.split(QLatin1Char('\n'))) {
                if (!theirs.removeOne(line))
                    only << QStringLiteral("    ") + line;
            }
            return only;
        };
        for (const QString &key : std::as_const(keys)) {
            QStringList missing;
            for (const Way way : ways) {
                if (!changed[way].contains(key))
                    missing << wayName(way);
            }
            if (!missing.isEmpty()) {
                m_findings << key + QStringLiteral(": never acted on by ")
                        + missing.join(QStringLiteral(" nor "));
                continue;
            }
            const QString &byKeys = changed[ByKeys].value(key);
            // Only the lines in which the ways differ: the rest of what the act changed is
            // the same every way and says nothing of the fault.
            for (const Way way : { ByReader, ByMouse }) {
                const QString &other = changed[way].value(key);
                if (other == byKeys)
                    continue;
                QStringList finding { key + QStringLiteral(": the keyboard and ") + wayName(way)
                    + QStringLiteral(" changed different things") };
                if (const QStringList only = lacking(byKeys, other); !only.isEmpty())
                    finding << QStringLiteral("  only by the keyboard:") << only;
                if (const QStringList only = lacking(other, byKeys); !only.isEmpty())
                    finding << QStringLiteral("  only by %1:").arg(wayName(way)) << only;
                m_findings << finding.join(QLatin1Char('\n'));
            }
        }
        // What each screen's walks compared: the controls every way met, of all met.
        for (const QString &screen : std::as_const(screens)) {
            std::set<QString> all, everyWay;
            for (const Way way : ways)
                all.insert(met[screen][way].cbegin(), met[screen][way].cend());
            for (const QString &control : all) {
                if (std::all_of(std::cbegin(ways), std::cend(ways),
                        [&](Way way) { return met[screen][way].count(control) > 0; }))
                    everyWay.insert(control);
            }
            qInfo().noquote() << QStringLiteral(
                "%1: %2 of %3 controls compared by the keyboard, the reader and the mouse")
                                     .arg(screen)
                                     .arg(everyWay.size())
                                     .arg(all.size());
        }
        // Each finding names its screen and its control, in the message of the failure too;
        // QtTest cuts a long message short, so each is also printed whole.
        for (const QString &finding : std::as_const(m_findings))
            qWarning().noquote() << "Finding:" << finding;
        QVERIFY2(m_findings.isEmpty(),
            qPrintable(QStringLiteral("%1 findings:\n%2")
                           .arg(m_findings.size())
                           .arg(m_findings.join(QLatin1Char('\n')))));
    }
};
