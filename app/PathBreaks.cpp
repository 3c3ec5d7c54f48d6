#include "app/PathBreaks.h"

#include <QFontMetricsF>
#include <QStringList>

namespace {

constexpr QChar kWordJoiner(0x2060);
constexpr QChar kBreakHere(0x200B);
// What the drawn advance may differ by from the measured one (hinting).
constexpr qreal kSlack = 2;

bool isPathLine(const QString &line)
{
    return line.startsWith(QLatin1Char('/')) || line.startsWith(QLatin1String("~/"));
}

// Every character of part, with a mark between each two: joined, or open to a break.
QString marked(const QString &part, QChar mark)
{
    QString out;
    out.reserve(part.size() * 2);
    for (qsizetype i = 0; i < part.size(); ++i) {
        // A pair of surrogates is one character.
        if (i > 0 && !part.at(i).isLowSurrogate())
            out += mark;
        out += part.at(i);
    }
    return out;
}

// A name too wide for a line: it breaks after its dots, hyphens, underscores and spaces,
// and a piece still too wide anywhere in it.
QString brokenName(const QString &name, const QFontMetricsF &metrics, qreal width)
{
    QString out;
    qsizetype from = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool last = i + 1 == name.size();
        if (!last && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('_')
            && c != QLatin1Char(' '))
            continue;
        const QString piece = name.mid(from, i + 1 - from);
        out += metrics.horizontalAdvance(piece) <= width - kSlack ? marked(piece, kWordJoiner)
                                                                  : marked(piece, kBreakHere);
        if (!last)
            out += kBreakHere;
        from = i + 1;
    }
    return out;
}

} // namespace

QString PathBreaks::wrappable(const QString &text, const QFont &font, qreal width) const
{
    return wrappableText(text, font, width);
}

QString PathBreaks::wrappableText(const QString &text, const QFont &font, qreal width)
{
    if (width <= 0)
        return text;
    const QFontMetricsF metrics(font);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (!isPathLine(line))
            continue;
        const QStringList parts = line.split(QLatin1Char('/'));
        QString out;
        for (qsizetype i = 0; i < parts.size(); ++i) {
            const bool last = i + 1 == parts.size();
            const QString part = parts.at(i) + (last ? QString() : QStringLiteral("/"));
            if (part.isEmpty())
                continue;
            if (metrics.horizontalAdvance(part) <= width - kSlack) {
                // A name that fits a line stays whole.
                out += marked(part, kWordJoiner);
            } else {
                // One that does not starts a line of its own, and breaks where it must.
                if (!out.isEmpty())
                    out += QChar(QChar::LineSeparator);
                out += brokenName(part, metrics, width);
            }
            if (!last)
                out += kBreakHere;
        }
        line = out;
    }
    return lines.join(QLatin1Char('\n'));
}

QString PathBreaks::plain(QString text)
{
    return text.remove(kWordJoiner).remove(kBreakHere).remove(QChar(QChar::LineSeparator));
}
