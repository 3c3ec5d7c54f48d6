#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// The app's text font: the family "Relative" (drawn with Inter) at fixed sizes or at
// the point sizes of the platform's text styles, scaled by the user's text size.
// QML reads sizes as properties so text follows a change of textScale.
class Fonts : public QObject
{
    Q_OBJECT

    Q_PROPERTY(QString family READ family CONSTANT)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY textScaleChanged)
    Q_PROPERTY(int largeTitle READ largeTitle NOTIFY textScaleChanged)
    Q_PROPERTY(int title1 READ title1 NOTIFY textScaleChanged)
    Q_PROPERTY(int title2 READ title2 NOTIFY textScaleChanged)
    Q_PROPERTY(int title3 READ title3 NOTIFY textScaleChanged)
    Q_PROPERTY(int headline READ headline NOTIFY textScaleChanged)
    Q_PROPERTY(int subheadline READ subheadline NOTIFY textScaleChanged)
    Q_PROPERTY(int body READ body NOTIFY textScaleChanged)
    Q_PROPERTY(int callout READ callout NOTIFY textScaleChanged)
    Q_PROPERTY(int footnote READ footnote NOTIFY textScaleChanged)
    Q_PROPERTY(int caption READ caption NOTIFY textScaleChanged)
    Q_PROPERTY(int caption2 READ caption2 NOTIFY textScaleChanged)

public:
    enum TextStyle {
        LargeTitle,
        Title1,
        Title2,
        Title3,
        Headline,
        Subheadline,
        Body,
        Callout,
        Footnote,
        Caption,
        Caption2,
    };
    Q_ENUM(TextStyle)

    explicit Fonts(QObject *parent = nullptr);

    static Fonts &shared();

    // Makes the family "Relative" resolve to Inter; called once at start-up by every
    // executable that shows text.
    static void install();

    static QString family() { return QStringLiteral("Relative"); }

    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal scale);

    // The point size of a text style at the current text scale.
    int size(TextStyle style) const;
    int largeTitle() const { return size(LargeTitle); }
    int title1() const { return size(Title1); }
    int title2() const { return size(Title2); }
    int title3() const { return size(Title3); }
    int headline() const { return size(Headline); }
    int subheadline() const { return size(Subheadline); }
    int body() const { return size(Body); }
    int callout() const { return size(Callout); }
    int footnote() const { return size(Footnote); }
    int caption() const { return size(Caption); }
    int caption2() const { return size(Caption2); }

    // "Relative" at a given size (in points, which are the views' logical pixels).
    Q_INVOKABLE QFont relative(qreal size) const;
    Q_INVOKABLE QFont relativeStyle(TextStyle style) const { return relative(size(style)); }
    Q_INVOKABLE QFont relativeLargeTitle() const { return relativeStyle(LargeTitle); }
    Q_INVOKABLE QFont relativeTitle1() const { return relativeStyle(Title1); }
    Q_INVOKABLE QFont relativeTitle2() const { return relativeStyle(Title2); }
    Q_INVOKABLE QFont relativeTitle3() const { return relativeStyle(Title3); }
    Q_INVOKABLE QFont relativeHeadline() const { return relativeStyle(Headline); }
    Q_INVOKABLE QFont relativeSubheadline() const { return relativeStyle(Subheadline); }
    Q_INVOKABLE QFont relativeBody() const { return relativeStyle(Body); }
    Q_INVOKABLE QFont relativeCallout() const { return relativeStyle(Callout); }
    Q_INVOKABLE QFont relativeFootnote() const { return relativeStyle(Footnote); }
    Q_INVOKABLE QFont relativeCaption() const { return relativeStyle(Caption); }

signals:
    void textScaleChanged();

private:
    qreal m_textScale = 1.0;
};

// Makes QML's Fonts the shared instance. (Qt 6.4 would construct a fresh object for a
// default-constructible singleton type instead of calling its create().)
struct FontsForeign
{
    Q_GADGET
    QML_FOREIGN(Fonts)
    QML_NAMED_ELEMENT(Fonts)
    QML_SINGLETON

public:
    static Fonts *create(QQmlEngine *, QJSEngine *);
};
