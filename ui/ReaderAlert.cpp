/*
 * Each showing is told at most once. With a reader active as the alert comes up, setShown counts
 * it as told; otherwise it holds a ReaderWatch, whose signal leads through readerCameIn to
 * announce. Hiding drops the watch.
 */
#include "ui/ReaderAlert.h"

#include <QAccessible>
#include <QQuickWindow>

// Waits for a screen reader to come in.
class ReaderAlert::ReaderWatch : public QAccessible::ActivationObserver
{
public:
    explicit ReaderWatch(ReaderAlert *owner)
        : m_owner(owner)
    {
        QAccessible::installActivationObserver(this);
    }
    ~ReaderWatch() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override
    {
        // Queued because readerCameIn destroys this watch, which must not happen inside its own
        // notification. With m_owner as context, the call is dropped if the owner is destroyed
        // first.
        if (active)
            QMetaObject::invokeMethod(
                m_owner, [owner = m_owner] { owner->readerCameIn(); }, Qt::QueuedConnection);
    }

private:
    ReaderAlert *m_owner;
};

ReaderAlert::ReaderAlert(QObject *parent)
    : QObject(parent)
{
}

ReaderAlert::~ReaderAlert() = default;

void ReaderAlert::setAlert(QQuickItem *alert)
{
    if (m_alert == alert)
        return;
    m_alert = alert;
    emit alertChanged();
}

void ReaderAlert::setShown(bool shown)
{
    if (m_shown == shown)
        return;
    m_shown = shown;
    emit shownChanged();
    m_told = shown && QAccessible::isActive();
    if (!shown || m_told) {
        m_readerWatch.reset();
        return;
    }
    m_readerWatch = std::make_unique<ReaderWatch>(this);
}

void ReaderAlert::readerCameIn()
{
    m_readerWatch.reset();
    // The queued call may arrive after the alert was hidden, so the state is checked again.
    if (m_shown && !m_told)
        announce();
}

void ReaderAlert::announce()
{
    if (!m_alert || !m_alert->isVisible())
        return;
    m_told = true;
    QAccessibleEvent shown(m_alert, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(m_alert, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // The button that took the keyboard while no reader heard it is said after the alert.
    QQuickWindow *window = m_alert->window();
    QQuickItem *focused = window ? window->activeFocusItem() : nullptr;
    // Focus is told again only when the focused item is the alert or lies inside it; focus
    // elsewhere in the window is left alone.
    for (QQuickItem *up = focused; up; up = up->parentItem()) {
        if (up == m_alert) {
            QAccessibleEvent focus(focused, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
            break;
        }
    }
}
