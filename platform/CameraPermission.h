#pragma once

#include <QObject>

#include <functional>

// Access to the camera for video capture. The desktop asks no question: access is
// granted when a video device is present and readable, and the answer is remembered.
class CameraPermission : public QObject
{
    Q_OBJECT

public:
    enum class Status { notDetermined, denied, authorized };

    explicit CameraPermission(QObject *parent = nullptr);

    Status status() const { return m_status; }
    // Answers on the main thread after the caller has returned, whatever the answer.
    virtual void requestAccess(std::function<void(bool granted)> completion);

    static CameraPermission &shared();

protected:
    // Whether a usable video device exists.
    virtual bool deviceAvailable() const;

private:
    Status m_status = Status::notDetermined;
};
