#include "app/StoreFailureWindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QTextLayout>

namespace {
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
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}
} // namespace

StoreFailureWindow::StoreFailureWindow(const QString &heading, const QString &message, QWindow *parent)
    : QRasterWindow(parent)
    , m_heading(heading)
    , m_message(message)
    , m_headingLayout(std::make_unique<QTextLayout>(heading, headingFont()))
    , m_messageLayout(std::make_unique<QTextLayout>(message, QGuiApplication::font()))
{
    setTitle(heading);
    // At its narrowest the window is still tall enough for every line of the message.
    setMinimumSize(QSize(narrowestWidth, qMax(200, heightFor(narrowestWidth))));
    int width = preferredWidth;
    if (const QScreen *screen = this->screen())
        width = qBound(narrowestWidth, screen->availableGeometry().width() - 2 * margin, width);
    resize(width, qMax(minimumHeight(), heightFor(width)));
    layOut();
}

StoreFailureWindow::~StoreFailureWindow() = default;

QString StoreFailureWindow::headingFor(PersistenceController::Failure failure)
{
    switch (failure) {
    case PersistenceController::Failure::cannotOpen:
        break;
    case PersistenceController::Failure::damaged:
        return QStringLiteral("Brivo found its data damaged");
    case PersistenceController::Failure::changedWhileRunning:
        return QStringLiteral("Another program changed Brivo's data file");
    case PersistenceController::Failure::cannotMove:
        return QStringLiteral("Brivo cannot move its data to its new folder");
    }
    return QStringLiteral("Brivo cannot open its data");
}

int StoreFailureWindow::heightFor(int width) const
{
    const qreal lineWidth = width - 2 * margin;
    QTextLayout heading(m_heading, headingFont());
    QTextLayout message(m_message, QGuiApplication::font());
    const qreal text = layOutLines(heading, lineWidth) + margin / 2 + layOutLines(message, lineWidth);
    return int(std::ceil(text)) + 3 * margin + buttonSize.height();
}

void StoreFailureWindow::layOut()
{
    const qreal lineWidth = qMax(1, width() - 2 * margin);
    layOutLines(*m_headingLayout, lineWidth);
    layOutLines(*m_messageLayout, lineWidth);
}

QStringList StoreFailureWindow::messageLines() const
{
    QStringList lines;
    for (int i = 0; i < m_messageLayout->lineCount(); ++i) {
        const QTextLine line = m_messageLayout->lineAt(i);
        lines.append(m_message.mid(line.textStart(), line.textLength()));
    }
    return lines;
}

QRect StoreFailureWindow::quitButtonRect() const
{
    return QRect(
        QPoint(width() - margin - buttonSize.width(), height() - margin - buttonSize.height()), buttonSize);
}

void StoreFailureWindow::resizeEvent(QResizeEvent *event)
{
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
    const qreal messageTop = margin + m_headingLayout->boundingRect().height() + margin / 2;
    const QRect button = quitButtonRect();
    // Lines that do not fit above the button (a window made smaller) are cut, not drawn over it.
    painter.save();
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
    if (event->button() == Qt::LeftButton && quitButtonRect().contains(event->position().toPoint()))
        dismiss();
}

bool StoreFailureWindow::event(QEvent *event)
{
    if (event->type() == QEvent::Close)
        dismiss();
    return QRasterWindow::event(event);
}

void StoreFailureWindow::dismiss()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    hide();
    emit dismissed();
}

void StoreFailureWindow::showAndWait(const QString &heading, const QString &message)
{
    const QString platform = QGuiApplication::platformName();
    if (!qGuiApp || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    StoreFailureWindow window(heading, message);
    window.waitForDismissal();
}

void StoreFailureWindow::showStoreFailure(PersistenceController::Failure failure, const QString &message)
{
    showAndWait(headingFor(failure), message);
}

void StoreFailureWindow::waitForDismissal()
{
    QEventLoop loop;
    connect(this, &StoreFailureWindow::dismissed, &loop, &QEventLoop::quit);
    // In the middle of the screen, where a user looks, whatever the window manager would pick.
    if (const QScreen *screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        setPosition(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    requestActivate();
    loop.exec();
}
