#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

#include <algorithm>

// A golden text file checked line by line against what the build makes now.
namespace GoldenLines {

// Where the two first differ, both lines whole, the one of a text that ended first as
// "(no line)"; empty when they are the same.
inline QString firstDifference(const QStringList &golden, const QStringList &made)
{
    const qsizetype lines = std::max(golden.size(), made.size());
    for (qsizetype i = 0; i < lines; ++i) {
        const QString kept = i < golden.size() ? golden.at(i) : QStringLiteral("(no line)");
        const QString now = i < made.size() ? made.at(i) : QStringLiteral("(no line)");
        if (i >= golden.size() || i >= made.size() || kept != now)
            return QStringLiteral("line %1 differs first.\n  golden: %2\n  made:   %3")
                .arg(i + 1)
                .arg(kept, now);
    }
    return {};
}

// The lines of the golden file at path, an empty line skipped; made against them. Where
// they differ, made is written beside the file as path.actual and the answer is what a
// failure says: both files and the first line that differs, whole. Empty when they are the
// same.
inline QString mismatch(const QString &path, const QStringList &made)
{
    QFile golden(path);
    if (!golden.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("%1 cannot be read: %2").arg(path, golden.errorString());
    const QStringList kept = QString::fromUtf8(golden.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QString difference = firstDifference(kept, made);
    if (difference.isEmpty())
        return {};
    const QString actual = path + QStringLiteral(".actual");
    QFile out(actual);
    const bool written = out.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate)
        && out.write(made.join(QLatin1Char('\n')).toUtf8() + '\n') >= 0;
    return QStringLiteral("%1 is not what this build makes; %2 %3: %4")
        .arg(path, written ? QStringLiteral("what it makes is in") : QStringLiteral("could not write"),
            actual, difference);
}

} // namespace GoldenLines
