#pragma once

#include <QHashFunctions>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

// The changes an analysis made to a food and whether the label scanner was used; the
// food log page opens with them.
struct SetLogPageInitialData
{
    Q_GADGET
    QML_VALUE_TYPE(setLogPageInitialData)
    Q_PROPERTY(qint64 caloriesChange MEMBER caloriesChange)
    Q_PROPERTY(qint64 carbsChange MEMBER carbsChange)
    Q_PROPERTY(qint64 proteinChange MEMBER proteinChange)
    Q_PROPERTY(qint64 fatsChange MEMBER fatsChange)
    Q_PROPERTY(bool shouldUseLabelScanner MEMBER shouldUseLabelScanner)

public:
    qint64 caloriesChange = 0;
    qint64 carbsChange = 0;
    qint64 proteinChange = 0;
    qint64 fatsChange = 0;
    bool shouldUseLabelScanner = false;

    bool operator==(const SetLogPageInitialData &) const = default;
};

inline size_t qHash(const SetLogPageInitialData &d, size_t seed = 0)
{
    return qHashMulti(
        seed, d.caloriesChange, d.carbsChange, d.proteinChange, d.fatsChange, d.shouldUseLabelScanner);
}
