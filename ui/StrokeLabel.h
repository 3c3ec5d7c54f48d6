#pragma once

#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A one-line text drawn with a coloured outline: the outline first (round joins,
// strokeSize wide, centred on the glyph edges), then the fill over it, both shifted
// 20 points to the right. The item is sized to hold the shifted, outlined text.
class StrokeLabel : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal strokeSize READ strokeSize WRITE setStrokeSize NOTIFY strokeChanged)
    Q_PROPERTY(QColor strokeColor READ strokeColor WRITE setStrokeColor NOTIFY strokeChanged)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY fontChanged)

public:
    static constexpr qreal shift = 20;

    explicit StrokeLabel(QQuickItem *parent = nullptr);

    qreal strokeSize() const { return m_strokeSize; }
    void setStrokeSize(qreal size);
    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor &color);
    QString text() const { return m_text; }
    void setText(const QString &text);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    void paint(QPainter *painter) override;

signals:
    void strokeChanged();
    void textChanged();
    void colorChanged();
    void fontChanged();

private:
    void updateImplicitSize();

    qreal m_strokeSize = 0;
    QColor m_strokeColor = Qt::transparent;
    QString m_text;
    QColor m_color = Qt::black;
    QFont m_font;
};
