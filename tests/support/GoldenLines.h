#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>

// A golden text file checked line by line against what the build makes now.
namespace GoldenLines {

// The part of line around position at: from the start of the comma-separated item it lies
// in (a column of a table's line), so that a long line shows where it differs rather than
// its head; "…" marks what is left out.
inline QString around(const QString &line, qsizetype at)
{
    constexpr qsizetype kBefore = 60;
    constexpr qsizetype kShown = 160;
    qsizetype start = std::max<qsizetype>(0, at - kBefore);
    if (const qsizetype item = at > 0 ? line.lastIndexOf(QStringLiteral(", "), at - 1) : -1; item >= start)
        start = item + 2;
    const qsizetype end = std::min(line.size(), start + kShown);
    return (start > 0 ? QStringLiteral("…") : QString()) + line.mid(start, end - start)
        + (end < line.size() ? QStringLiteral("…") : QString());
}

// What differs between the two texts, a line of the answer each: every line of one that
// the other lacks, by its number; a line of each at the same place is shown as a pair,
// both from where they part. Empty when they are the same.
inline QStringList differences(const QStringList &golden, const QStringList &made)
{
    QList<qsizetype> goldenOnly;
    QList<qsizetype> madeOnly;
    for (qsizetype i = 0; i < golden.size(); ++i)
        if (!made.contains(golden.at(i)))
            goldenOnly << i;
    for (qsizetype i = 0; i < made.size(); ++i)
        if (!golden.contains(made.at(i)))
            madeOnly << i;
    QStringList said;
    qsizetype g = 0;
    qsizetype m = 0;
    while (g < goldenOnly.size() || m < madeOnly.size()) {
        const qsizetype kept = g < goldenOnly.size() ? goldenOnly.at(g) : -1;
        const qsizetype now = m < madeOnly.size() ? madeOnly.at(m) : -1;
        if (kept >= 0 && now >= 0) {
            // A line changed: the two from the first character that differs.
            const QString &a = golden.at(kept);
            const QString &b = made.at(now);
            qsizetype at = 0;
            while (at < a.size() && at < b.size() && a.at(at) == b.at(at))
                ++at;
            // The line's head names what it declares (a table's name) when it lies before.
            qsizetype head = a.indexOf(QStringLiteral(" ("));
            head = head < 0 ? 40 : std::min<qsizetype>(head, 40);
            said << QStringLiteral("line %1 of the golden file, line %2 made%3, differ at character %4:")
                        .arg(kept + 1)
                        .arg(now + 1)
                        .arg(at > head ? QStringLiteral(" (%1 …)").arg(a.left(head)) : QString())
                        .arg(at + 1)
                 << QStringLiteral("  golden: ") + around(a, at)
                 << QStringLiteral("  made:   ") + around(b, at);
            ++g;
            ++m;
        } else if (kept >= 0) {
            said << QStringLiteral("line %1 of the golden file is not made:").arg(kept + 1)
                 << QStringLiteral("  golden: ") + around(golden.at(kept), 0);
            ++g;
        } else {
            said << QStringLiteral("line %1 made is not in the golden file:").arg(now + 1)
                 << QStringLiteral("  made:   ") + around(made.at(now), 0);
            ++m;
        }
    }
    // The same lines in another order.
    if (said.isEmpty() && golden != made) {
        for (qsizetype i = 0; i < std::max(golden.size(), made.size()); ++i) {
            if (golden.value(i) != made.value(i)) {
                said << QStringLiteral("the same lines in another order, from line %1:").arg(i + 1)
                     << QStringLiteral("  golden: ") + around(golden.value(i), 0)
                     << QStringLiteral("  made:   ") + around(made.value(i), 0);
                break;
            }
        }
    }
    return said;
}

// The lines of the golden file at path, an empty line skipped; made against them. Where
// they differ, made is written beside the file as path.actual and the answer is what a
// failure says: both files, then each line that differs, from where it differs (a line
// may be longer than what Qt Test prints of a failure). Empty when they are the same.
inline QString mismatch(const QString &path, const QStringList &made)
{
    QFile golden(path);
    if (!golden.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("%1 cannot be read: %2").arg(path, golden.errorString());
    const QStringList kept = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList difference = differences(kept, made);
    if (difference.isEmpty())
        return {};
    const QString actual = path + QStringLiteral(".actual");
    QFile out(actual);
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)
        && out.write(made.join(QLatin1Char('\n')).toUtf8() + '\n') >= 0;
    return QStringLiteral("%1 is not what this build makes; %2 %3.\n%4")
        .arg(path, written ? QStringLiteral("what it makes is in") : QStringLiteral("could not write"),
            actual, difference.join(QLatin1Char('\n')));
}

} // namespace GoldenLines
