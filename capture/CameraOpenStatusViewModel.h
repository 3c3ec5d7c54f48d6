#pragma once

#include <QObject>
#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

// The modes the camera page can start in.
namespace CameraOptions {
Q_NAMESPACE
QML_ELEMENT
enum class CameraOption { scan, barcode, label, gallery };
Q_ENUM_NS(CameraOption)
} // namespace CameraOptions
using CameraOption = CameraOptions::CameraOption;

// The app-wide switchboard of the logging entry points: whether the camera, the log-food
// popup or the describe-meal page is up, and the mode the camera starts in. Writers set
// the flags; the main view presents the matching page.
class CameraOpenStatusViewModel : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool open READ open WRITE setOpen NOTIFY openChanged)
    Q_PROPERTY(bool showPopup READ showPopup WRITE setShowPopup NOTIFY showPopupChanged)
    Q_PROPERTY(
        bool showLogWithText READ showLogWithText WRITE setShowLogWithText NOTIFY showLogWithTextChanged)
    Q_PROPERTY(CameraOptions::CameraOption initialOption READ initialOption WRITE setInitialOption NOTIFY
            initialOptionChanged)

public:
    explicit CameraOpenStatusViewModel(QObject *parent = nullptr);

    bool open() const { return m_open; }
    void setOpen(bool open);
    bool showPopup() const { return m_showPopup; }
    void setShowPopup(bool show);
    bool showLogWithText() const { return m_showLogWithText; }
    void setShowLogWithText(bool show);
    CameraOption initialOption() const { return m_initialOption; }
    void setInitialOption(CameraOption option);

    // Shorthands for QML, where the enumeration's lower-case names cannot be reached.
    Q_INVOKABLE void openCamera() { setOpen(true); }
    Q_INVOKABLE void openLabelScanner();
    Q_INVOKABLE void resetInitialOption() { setInitialOption(CameraOption::scan); }

signals:
    // Every write is announced, also when the value stays the same.
    void openChanged();
    void showPopupChanged();
    void showLogWithTextChanged();
    void initialOptionChanged();

private:
    bool m_open = false;
    bool m_showPopup = false;
    bool m_showLogWithText = false;
    CameraOption m_initialOption = CameraOption::scan;
};

// Makes the composition root's instance the QML singleton CameraOpenStatusViewModel, for
// the main view and its tab pages. (A singleton type
// that can be default-constructed would be constructed anew by QML, not taken from create().)
struct CameraOpenStatusViewModelForeign
{
    Q_GADGET
    QML_FOREIGN(CameraOpenStatusViewModel)
    QML_NAMED_ELEMENT(CameraOpenStatusViewModel)
    QML_SINGLETON

public:
    static CameraOpenStatusViewModel *create(QQmlEngine *, QJSEngine *);
};
