#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqml.h>

// Which advice the scanning tips give: photographing a meal or a nutrition label.
namespace ScanningPractices {
Q_NAMESPACE
QML_ELEMENT
enum class ScanningPractice { food, foodLabel };
Q_ENUM_NS(ScanningPractice)
} // namespace ScanningPractices
using ScanningPractice = ScanningPractices::ScanningPractice;

// What the capture views show and name: the scanning tips of each practice, the camera
// modes' titles and icons, and the modes' and practices' values (QML cannot reach the
// enumerations' lower-case names).
class CaptureCatalog : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int scan READ scan CONSTANT)
    Q_PROPERTY(int barcode READ barcode CONSTANT)
    Q_PROPERTY(int label READ label CONSTANT)
    Q_PROPERTY(int gallery READ gallery CONSTANT)
    Q_PROPERTY(int food READ food CONSTANT)
    Q_PROPERTY(int foodLabel READ foodLabel CONSTANT)

public:
    static int scan() { return 0; }
    static int barcode() { return 1; }
    static int label() { return 2; }
    static int gallery() { return 3; }
    static int food() { return int(ScanningPractice::food); }
    static int foodLabel() { return int(ScanningPractice::foodLabel); }

    using QObject::QObject;

    Q_INVOKABLE static QString title(ScanningPractices::ScanningPractice practice);
    Q_INVOKABLE static QString doImage(ScanningPractices::ScanningPractice practice);
    Q_INVOKABLE static QString dontImage(ScanningPractices::ScanningPractice practice);
    Q_INVOKABLE static QStringList tips(ScanningPractices::ScanningPractice practice);

    Q_INVOKABLE static QString optionTitle(int cameraOption);
    Q_INVOKABLE static QString optionIcon(int cameraOption);
    // What the camera page says when this machine has no camera the user can read, in the
    // words of what the mode was opened to scan.
    Q_INVOKABLE static QString noCameraText(int cameraOption);
};
