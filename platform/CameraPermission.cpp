/*
 * Decides camera access from the video devices found under /dev. The first request settles the
 * status, later ones repeat it without looking again, and the answer is always queued.
 */
#include "platform/CameraPermission.h"

#include "platform/Shared.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaObject>

CameraPermission::CameraPermission(QObject *parent)
    : QObject(parent)
{
}

bool CameraPermission::deviceAvailable() const
{
    // Device nodes are neither regular files nor directories, so QDir lists them only with the
    // System filter.
    const QFileInfoList devices
        = QDir(QStringLiteral("/dev")).entryInfoList({ QStringLiteral("video*") }, QDir::System);
    for (const QFileInfo &device : devices)
        if (device.isReadable())
            return true;
    return false;
}

void CameraPermission::requestAccess(std::function<void(bool granted)> completion)
{
    if (m_status == Status::notDetermined)
        m_status = deviceAvailable() ? Status::authorized : Status::denied;
    const bool granted = m_status == Status::authorized;
    // status() already holds the answer when completion runs; completion must not be empty.
    QMetaObject::invokeMethod(
        this, [granted, completion = std::move(completion)] { completion(granted); }, Qt::QueuedConnection);
}

CameraPermission &CameraPermission::shared()
{
    return Shared<CameraPermission>::get();
}
