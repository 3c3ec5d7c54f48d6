#include "app/StoreFailureWindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>

namespace {
constexpr int margin = 20;
const QSize buttonSize(96, 32);

QString heading()
{
    return QStringLiteral("Brivo cannot open its data");
}
} // namespace

StoreFailureWindow::StoreFailureWindow(const QString &message, QWindow *parent)
    : QRasterWindow(parent)
    , m_message(message)
{
    setTitle(heading());
    setMinimumSize(QSize(360, 200));
    resize(520, 260);
}

QRect StoreFailureWindow::quitButtonRect() const
{
    return QRect(
        QPoint(width() - margin - buttonSize.width(), height() - margin - buttonSize.height()), buttonSize);
}

void StoreFailureWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette palette = QGuiApplication::palette();
    painter.fillRect(QRect(QPoint(), size()), palette.window());
    painter.setPen(palette.windowText().color());

    const QFont font = QGuiApplication::font();
    QFont bold = font;
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.2);
    painter.setFont(bold);
    const QRect headingRect(margin, margin, width() - 2 * margin, QFontMetrics(bold).height());
    painter.drawText(headingRect, Qt::AlignLeft | Qt::AlignVCenter, heading());

    painter.setFont(font);
    const QRect button = quitButtonRect();
    const QRect body(margin, headingRect.bottom() + margin / 2, width() - 2 * margin,
        button.top() - headingRect.bottom() - margin);
    painter.drawText(body, Qt::TextWrapAnywhere | Qt::AlignLeft | Qt::AlignTop, m_message);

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

void StoreFailureWindow::showAndWait(const QString &message)
{
    const QString platform = QGuiApplication::platformName();
    if (!qGuiApp || platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    StoreFailureWindow window(message);
    window.waitForDismissal();
}

void StoreFailureWindow::waitForDismissal()
{
    QEventLoop loop;
    connect(this, &StoreFailureWindow::dismissed, &loop, &QEventLoop::quit);
    show();
    requestActivate();
    loop.exec();
}
