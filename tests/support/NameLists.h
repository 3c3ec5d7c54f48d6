#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>

// Two lists of names set side by side, for a check whose failure says which names differ:
// QCOMPARE of two lists of unequal length gives only their sizes.
namespace NameLists {

// Empty when the lists are the same; else the names missing from actual, those it has
// and expected does not, or (the same names) the first place where the order parts, then
// both lists whole.
inline QString difference(const QStringList &actual, const QStringList &expected)
{
    if (actual == expected)
        return {};
    QStringList missing;
    QStringList extra;
    for (const QString &name : expected)
        if (!actual.contains(name))
            missing << name;
    for (const QString &name : actual)
        if (!expected.contains(name))
            extra << name;
    QStringList said;
    if (!missing.isEmpty())
        said << QStringLiteral("missing: ") + missing.join(QStringLiteral(", "));
    if (!extra.isEmpty())
        said << QStringLiteral("not expected: ") + extra.join(QStringLiteral(", "));
    if (said.isEmpty()) {
        for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
            if (actual.value(i) != expected.value(i)) {
                said << QStringLiteral("at %1, \"%2\" where \"%3\" was expected")
                            .arg(i)
                            .arg(actual.value(i), expected.value(i));
                break;
            }
        }
    }
    return said.join(QStringLiteral("; ")) + QStringLiteral("\n  actual:   ")
        + actual.join(QStringLiteral(", ")) + QStringLiteral("\n  expected: ")
        + expected.join(QStringLiteral(", "));
}

} // namespace NameLists
