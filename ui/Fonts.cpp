#include "ui/Fonts.h"

#include "platform/Shared.h"

#include <QJSEngine>
#include <QtMath>

namespace {

// Point sizes of the platform's text styles at the standard text size.
int baseSize(Fonts::TextStyle style)
{
    switch (style) {
    case Fonts::LargeTitle:
        return 34;
    case Fonts::Title1:
        return 28;
    case Fonts::Title2:
        return 22;
    case Fonts::Title3:
        return 20;
    case Fonts::Headline:
        return 17;
    case Fonts::Subheadline:
        return 15;
    case Fonts::Body:
        return 17;
    case Fonts::Callout:
        return 16;
    case Fonts::Footnote:
        return 13;
    case Fonts::Caption:
        return 12;
    case Fonts::Caption2:
        return 11;
    }
    return 17;
}

} // namespace

Fonts::Fonts(QObject *parent)
    : QObject(parent)
{
}

Fonts &Fonts::shared()
{
    return Shared<Fonts>::get();
}

Fonts *FontsForeign::create(QQmlEngine *, QJSEngine *)
{
    Fonts *fonts = &Fonts::shared();
    QJSEngine::setObjectOwnership(fonts, QJSEngine::CppOwnership);
    return fonts;
}

void Fonts::install()
{
    // Qt keeps substitutes in lower case.
    if (!QFont::substitutes(family()).contains(QStringLiteral("Inter"), Qt::CaseInsensitive))
        QFont::insertSubstitution(family(), QStringLiteral("Inter"));
}

void Fonts::setTextScale(qreal scale)
{
    // A scale of 0 or less would make every text vanish; keep the standard size instead.
    const qreal next = scale > 0 ? scale : 1.0;
    if (qFuzzyCompare(next, m_textScale))
        return;
    m_textScale = next;
    emit textScaleChanged();
}

int Fonts::size(TextStyle style) const
{
    return qMax(1, qRound(baseSize(style) * m_textScale));
}

QFont Fonts::relative(qreal size) const
{
    QFont font(family());
    font.setPixelSize(qMax(1, qRound(size)));
    return font;
}
