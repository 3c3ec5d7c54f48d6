#include "ui/StrokeLabel.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

StrokeLabel::StrokeLabel(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    m_font = QGuiApplication::font();
    m_font.setPixelSize(17);
    setAntialiasing(true);
    updateImplicitSize();
}

void StrokeLabel::setStrokeSize(qreal size)
{
    if (qFuzzyCompare(size, m_strokeSize))
        return;
    m_strokeSize = size;
    updateImplicitSize();
    update();
    emit strokeChanged();
}

void StrokeLabel::setStrokeColor(const QColor &color)
{
    if (color == m_strokeColor)
        return;
    m_strokeColor = color;
    update();
    emit strokeChanged();
}

void StrokeLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateImplicitSize();
    update();
    emit textChanged();
}

void StrokeLabel::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void StrokeLabel::setFont(const QFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    updateImplicitSize();
    update();
    emit fontChanged();
}

void StrokeLabel::updateImplicitSize()
{
    // The text's own size, widened by the shift and by the outline's outer half so
    // nothing drawn falls outside the item (a painted item clips to its bounds).
    const QFontMetricsF metrics(m_font);
    const qreal outline = qMax<qreal>(0, m_strokeSize) / 2;
    setImplicitWidth(qCeil(metrics.horizontalAdvance(m_text) + shift + outline));
    setImplicitHeight(qCeil(metrics.height() + 2 * outline));
}

void StrokeLabel::paint(QPainter *painter)
{
    if (m_text.isEmpty())
        return;
    const QFontMetricsF metrics(m_font);
    // Vertically centred like a label, shifted right by 20 points.
    const qreal baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    QPainterPath path;
    path.addText(QPointF(shift, baseline), m_font, m_text);

    painter->setRenderHint(QPainter::Antialiasing);
    // A zero width would draw a hairline in Qt; no outline is asked for then.
    if (m_strokeSize > 0 && m_strokeColor.alpha() > 0) {
        QPen pen(m_strokeColor, m_strokeSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter->strokePath(path, pen);
    }
    painter->fillPath(path, m_color);
}
