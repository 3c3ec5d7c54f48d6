/*
 * Paints a heading, a message and a Quit button in a raster window, and holds the caller in a
 * nested event loop meanwhile. One line-breaking routine serves both measuring and drawing, so the
 * computed height fits what is painted. The button is only pixels, so a child QObject stands for
 * it, and a factory gives the window and that object their accessible interfaces. Keys, clicks,
 * closing and a reader's press all end in dismiss(), whose signal quits the loop. Three flags keep
 * the dismissal and the alert from being reported twice.
 */
#include "app/StoreFailureWindow.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTextLayout>

namespace {
// The space at the window's edges; half of it, 10, separates the heading from the message and the
// message from the button.
constexpr int margin = 20;
const QSize buttonSize(96, 32);
constexpr int preferredWidth = 520;
constexpr int narrowestWidth = 360;

QFont headingFont()
{
    QFont bold = QGuiApplication::font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    return bold;
}

// Lays text out in lines of width, broken between words (only a word wider than a whole
// line, a long path say, is broken inside); gives the height of the lines.
qreal layOutLines(QTextLayout &layout, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides where the line breaks, so it is set before height() is read and before
        // the next line is created.
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}
// Shared by the constructor, the accessible factory and the window's child lookup, which know the
// button object by this name.
const QString quitButtonName = QStringLiteral("quitButton");

// A line break in a message is a line break in the layout.
QString laidOutText(QString text)
{
    // QTextLayout breaks at U+2028, not at a newline. One character replaces one character, so
    // positions in the layout are also positions in the original message; messageLines() relies on
    // that.
    return text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

// The window to a screen reader: an alert named by its sentence, the message as its
// description, and the Quit button as its one child.
class FailureWindowAccessible : public QAccessibleObject
{
public:
    explicit FailureWindowAccessible(StoreFailureWindow *window)
        : QAccessibleObject(window)
    {
    }
    // The cast holds because the factory makes this interface only for an object that passed
    // qobject_cast to StoreFailureWindow.
    StoreFailureWindow *failureWindow() const { return static_cast<StoreFailureWindow *>(object()); }
    QWindow *window() const override { return failureWindow(); }
    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(qGuiApp); }
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        // Looked up by name because the window's pointer to the button object is private.
        QObject *button = failureWindow()->findChild<QObject *>(quitButtonName, Qt::FindDirectChildrenOnly);
        return index == 0 && button ? QAccessible::queryAccessibleInterface(button) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() && child->object()->parent() == object() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // The point and the button's rect() are both in screen coordinates, so they compare
        // directly.
        QAccessibleInterface *button = child(0);
        return button && button->rect().contains(x, y) ? button : nullptr;
    }
    QAccessible::Role role() const override { return QAccessible::AlertMessage; }
    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return failureWindow()->heading();
        case QAccessible::Description:
            return failureWindow()->message();
        default:
            return QString();
        }
    }
    QRect rect() const override { return failureWindow()->geometry(); }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.active = failureWindow()->isActive();
        state.invisible = !failureWindow()->isVisible();
        state.modal = true;
        return state;
    }
};

// The Quit button: a default button that has the keyboard while the window has it, pressed
// by the reader's press action as by Enter.
class QuitButtonAccessible : public QAccessibleObject, public QAccessibleActionInterface
{
public:
    explicit QuitButtonAccessible(QObject *button)
        : QAccessibleObject(button)
    {
    }
    StoreFailureWindow *failureWindow() const
    {
        // The factory has checked that the button object's parent is a StoreFailureWindow, so this
        // cast holds too.
        return static_cast<StoreFailureWindow *>(object()->parent());
    }
    QWindow *window() const override { return failureWindow(); }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(failureWindow());
    }
    int childCount() const override { return 0; }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QStringLiteral("Quit") : QString();
    }
    QRect rect() const override
    {
        // quitButtonRect() is relative to the window, while a screen reader expects screen
        // coordinates; only the corner needs mapping, the size stays.
        const QRect button = failureWindow()->quitButtonRect();
        return QRect(failureWindow()->mapToGlobal(button.topLeft()), button.size());
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        // The window has no other control, so the button has the keyboard exactly when the window
        // is active.
        state.focused = failureWindow()->isActive();
        state.defaultButton = true;
        state.invisible = !failureWindow()->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters: the action interface is the second base class, at another address than
        // this object's start, and a void pointer cannot be adjusted afterwards.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface *>(this)
                                                    : QAccessibleObject::interface_cast(type);
    }
    QStringList actionNames() const override { return { pressAction() }; }
    void doAction(const QString &name) override
    {
        // A name other than the press action is ignored.
        if (name == pressAction())
            failureWindow()->dismiss();
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }
};

// Qt asks the installed factories about any object that needs an interface, so null is the answer
// for everything but the two kinds known here. The button object is a plain QObject, which its
// class cannot identify; its name and its parent's type do.
QAccessibleInterface *failureWindowAccessible(const QString &, QObject *object)
{
    if (auto *window = qobject_cast<StoreFailureWindow *>(object))
        return new FailureWindowAccessible(window);
    if (object && object->objectName() == quitButtonName
        && qobject_cast<StoreFailureWindow *>(object->parent()))
        return new QuitButtonAccessible(object);
    return nullptr;
}
} // namespace

StoreFailureWindow::StoreFailureWindow(const QString &heading, const QString &message, QWindow *parent)
    : QRasterWindow(parent)
    , m_heading(heading)
    , m_message(message)
    , m_headingLayout(std::make_unique<QTextLayout>(heading, headingFont()))
    , m_messageLayout(std::make_unique<QTextLayout>(laidOutText(message), QGuiApplication::font()))
{
    // A static initializer runs once per process, so a second window does not install the factory
    // again.
    static const bool readable = (QAccessible::installFactory(&failureWindowAccessible), true);
    Q_UNUSED(readable);
    // The window is its parent and deletes it; the parent link is also how the button's interface
    // finds the window.
    m_quitButton = new QObject(this);
    m_quitButton->setObjectName(quitButtonName);
    setTitle(heading);
    // At its narrowest the window is still tall enough for every line of the message.
    setMinimumSize(QSize(narrowestWidth, qMax(200, heightFor(narrowestWidth))));
    // The preferred 520 gives way on a small screen: 500 available leaves 500 - 40 = 460, while
    // 300 would leave 260 and is raised to 360.
    int width = preferredWidth;
    if (const QScreen *screen = this->screen())
        width = qBound(narrowestWidth, screen->availableGeometry().width() - 2 * margin, width);
    resize(width, qMax(minimumHeight(), heightFor(width)));
    // A window that has not been shown has had no resize event yet; laying out here gives
    // messageLines() its lines before that.
    layOut();
}

// Watches for a screen reader that comes in while the window is up.
class StoreFailureWindow::ReaderWatch : public QAccessible::ActivationObserver
{
public:
    explicit ReaderWatch(StoreFailureWindow *window)
        : m_window(window)
    {
        // Qt keeps a bare pointer to the observer, so the destructor must take it back.
        QAccessible::installActivationObserver(this);
    }
    ~ReaderWatch() override { QAccessible::removeActivationObserver(this); }
    void accessibilityActiveChanged(bool active) override
    {
        // Queued for two reasons: readerCameIn() destroys this watch, which must not happen inside
        // its own callback, and the call is dropped if the window is gone by then. The lambda
        // copies the window pointer, so it does not need the watch to be alive.
        if (active)
            QMetaObject::invokeMethod(
                m_window, [window = m_window] { window->readerCameIn(); }, Qt::QueuedConnection);
    }

private:
    StoreFailureWindow *m_window;
};

// Defined here, where ReaderWatch and QTextLayout are complete types, as the unique_ptr members
// need to delete them.
StoreFailureWindow::~StoreFailureWindow() = default;

QAccessibleInterface *StoreFailureWindow::accessibleRoot() const
{
    // The query takes a non-const object, though this method is const.
    return QAccessible::queryAccessibleInterface(const_cast<StoreFailureWindow *>(this));
}

QString StoreFailureWindow::headingFor(StoreFailure failure)
{
    // cannotOpen leaves the switch for the general sentence at the end, which also serves a value
    // outside the enumerators.
    switch (failure) {
    case StoreFailure::cannotOpen:
        break;
    case StoreFailure::damaged:
        return QStringLiteral("Brivo found its data damaged");
    case StoreFailure::changedWhileRunning:
        return QStringLiteral("Another program changed Brivo's data file");
    case StoreFailure::cannotMove:
        return QStringLiteral("Brivo cannot move its data to its new folder");
    case StoreFailure::cannotKeepSaving:
        return QStringLiteral("Brivo can no longer save its data");
    }
    return QStringLiteral("Brivo cannot open its data");
}

int StoreFailureWindow::heightFor(int width) const
{
    // Measures with layouts of its own, so asking about another width leaves the lines to be
    // painted as they are.
    const qreal lineWidth = width - 2 * margin;
    QTextLayout heading(m_heading, headingFont());
    QTextLayout message(laidOutText(m_message), QGuiApplication::font());
    const qreal text = layOutLines(heading, lineWidth) + margin / 2 + layOutLines(message, lineWidth);
    // Three margins are the top, the bottom and the gap above the button. A heading of 20 and a
    // message of 60 make 20 + 10 + 60 = 90 of text, and 90 + 60 + 32 = 182 in all; the constructor
    // raises that to its minimum of 200.
    return int(std::ceil(text)) + 3 * margin + buttonSize.height();
}

void StoreFailureWindow::layOut()
{
    // Keeps the line width positive in a window of 40 pixels or less.
    const qreal lineWidth = qMax(1, width() - 2 * margin);
    layOutLines(*m_headingLayout, lineWidth);
    layOutLines(*m_messageLayout, lineWidth);
}

QStringList StoreFailureWindow::messageLines() const
{
    QStringList lines;
    for (int i = 0; i < m_messageLayout->lineCount(); ++i) {
        const QTextLine line = m_messageLayout->lineAt(i);
        // The line's offsets come from the text with replaced line breaks, but fit m_message
        // because both have the same length.
        lines.append(m_message.mid(line.textStart(), line.textLength()));
    }
    return lines;
}

QRect StoreFailureWindow::quitButtonRect() const
{
    // In a window of 520 by 200 the button's corner is at 520 - 20 - 96 = 404 and 200 - 20 - 32 =
    // 148. It is computed at each call, so painting, clicks and the screen reader follow a resize
    // together.
    return QRect(
        QPoint(width() - margin - buttonSize.width(), height() - margin - buttonSize.height()), buttonSize);
}

void StoreFailureWindow::resizeEvent(QResizeEvent *event)
{
    // A new width moves the line breaks, so the layouts are renewed before the next painting.
    layOut();
    QRasterWindow::resizeEvent(event);
}

void StoreFailureWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette palette = QGuiApplication::palette();
    painter.fillRect(QRect(QPoint(), size()), palette.window());
    painter.setPen(palette.windowText().color());

    m_headingLayout->draw(&painter, QPointF(margin, margin));
    // The same spacing as in heightFor(): a heading 20 high puts the message at 20 + 20 + 10 = 50.
    // A change to one must be made in the other.
    const qreal messageTop = margin + m_headingLayout->boundingRect().height() + margin / 2;
    const QRect button = quitButtonRect();
    // Lines that do not fit above the button (a window made smaller) are cut, not drawn over it.
    painter.save();
    // With the button's top at 148 the message is cut at 138. The restore() below lifts the clip,
    // without which the button would not be painted.
    painter.setClipRect(QRect(0, 0, width(), button.top() - margin / 2));
    m_messageLayout->draw(&painter, QPointF(margin, messageTop));
    painter.restore();

    painter.setFont(QGuiApplication::font());
    painter.setPen(palette.buttonText().color());
    painter.setBrush(palette.button());
    painter.drawRoundedRect(button, 6, 6);
    painter.drawText(button, Qt::AlignCenter, QStringLiteral("Quit"));
}

void StoreFailureWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        dismiss();
        return;
    default:
        QRasterWindow::keyPressEvent(event);
    }
}

void StoreFailureWindow::mouseReleaseEvent(QMouseEvent *event)
{
    // The release alone decides, wherever the press began.
    if (event->button() == Qt::LeftButton && quitButtonRect().contains(event->position().toPoint()))
        dismiss();
}

void StoreFailureWindow::exposeEvent(QExposeEvent *event)
{
    QRasterWindow::exposeEvent(event);
    // Expose events also come when a window stops being exposed, and come repeatedly; the first
    // case is filtered here, the second by m_announced.
    if (isExposed())
        announce();
}

void StoreFailureWindow::focusInEvent(QFocusEvent *event)
{
    QRasterWindow::focusInEvent(event);
    // Before the first announcement there is nothing to add: sayShown() reports the button's focus
    // itself if the window is active by then.
    if (!m_announced)
        return;
    if (m_shownToReader) {
        QAccessibleEvent focus(m_quitButton, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    } else {
        // A reader that came in just now has not heard of the alert yet (its word is queued):
        // the alert first, then the button.
        sayShown();
    }
}

void StoreFailureWindow::announce()
{
    if (m_announced || m_dismissed || !isVisible())
        return;
    // Set even if no reader is listening, so a later expose event does not start over; from then
    // on the watch or focusInEvent() brings the news.
    m_announced = true;
    sayShown();
    // Nobody heard it yet (the accessibility bridge connects after the window is up):
    // a reader that comes in while the window is up is told then.
    if (!m_shownToReader)
        m_readerWatch = std::make_unique<ReaderWatch>(this);
}

void StoreFailureWindow::readerCameIn()
{
    // One activation is enough, so the watch goes first. focusInEvent() may have told the reader
    // while this call was queued, hence the check of m_shownToReader.
    m_readerWatch.reset();
    if (!m_dismissed && isVisible() && !m_shownToReader)
        sayShown();
}

void StoreFailureWindow::sayShown()
{
    // The reader presents an alert that shows (its heading and message), then the button
    // that has the keyboard. Nobody hears it before the accessibility bridge is up.
    if (!QAccessible::isActive())
        return;
    // Set only past the check above, so an attempt that nobody could hear does not count as told.
    m_shownToReader = true;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    // In an inactive window the button has no keyboard; focusInEvent() reports it once the window
    // gets it.
    if (isActive()) {
        QAccessibleEvent focus(m_quitButton, QAccessible::Focus);
        QAccessible::updateAccessibility(&focus);
    }
}

bool StoreFailureWindow::event(QEvent *event)
{
    // Closing through the window manager must also emit dismissed(), or the waiting loop would go
    // on without a window.
    if (event->type() == QEvent::Close)
        dismiss();
    return QRasterWindow::event(event);
}

void StoreFailureWindow::dismiss()
{
    if (m_dismissed)
        return;
    // Set before hiding and emitting, so that a call arriving during either one returns at once
    // and the signal goes out once.
    m_dismissed = true;
    hide();
    emit dismissed();
}

void StoreFailureWindow::showAndWait(const QString &heading, const QString &message)
{
    const QString platform = QGuiApplication::platformName();
    if (!qGuiApp || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    // Lives on the stack: the wait below returns before it is destroyed.
    StoreFailureWindow window(heading, message);
    window.waitForDismissal();
}

void StoreFailureWindow::showStoreFailure(StoreFailure failure, const QString &, const QString &explanation)
{
    showAndWait(headingFor(failure), explanation);
}

void StoreFailureWindow::waitForDismissal()
{
    // The nested loop keeps delivering paint, key and mouse events while the caller stands still.
    QEventLoop loop;
    connect(this, &StoreFailureWindow::dismissed, &loop, &QEventLoop::quit);
    // In the middle of the screen, where a user looks, whatever the window manager would pick.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // On an area of 1920 by 1080 at the origin, the center is (959, 539), so a window of 520
        // by 200 goes to (699, 439).
        setPosition(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // Asks for the keyboard, so that Enter and Esc work without a click first.
    requestActivate();
    loop.exec();
}
