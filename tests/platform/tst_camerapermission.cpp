#include "platform/CameraPermission.h"
#include "platform/NotificationCenter.h"

#include "DrainEvents.h"

#include <QTest>

namespace {
class CameraWith : public CameraPermission
{
public:
    explicit CameraWith(bool device)
        : m_device(device)
    {
    }
    int probes = 0;

protected:
    bool deviceAvailable() const override
    {
        // The overridden method is const, so counting needs the cast. It is well defined because
        // the test's object is not itself const.
        ++const_cast<CameraWith *>(this)->probes;
        return m_device;
    }

private:
    bool m_device;
};
} // namespace

// The camera-access and notification-permission answers: delivered after the caller
// returns, and the camera's answer is remembered.
class TestCameraPermission : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<bool>("device");
        // Carried as int, so that the enum needs no meta-type of its own in the data table.
        QTest::addColumn<int>("status");
        QTest::newRow("a camera") << true << int(CameraPermission::Status::authorized);
        QTest::newRow("no camera") << false << int(CameraPermission::Status::denied);
    }

    void answers()
    {
        QFETCH(bool, device);
        QFETCH(int, status);
        CameraWith permission(device);
        // Making the object decides nothing: the status stays open until access is requested.
        QCOMPARE(permission.status(), CameraPermission::Status::notDetermined);
        QList<bool> answers;
        permission.requestAccess([&](bool granted) { answers.append(granted); });
        QVERIFY(answers.isEmpty()); // never inside the call
        // Asked while the first request is still unanswered, so both must be served by one probe.
        permission.requestAccess([&](bool granted) { answers.append(granted); });
        QVERIFY(drainUntil([&] { return answers.size() == 2; }));
        QCOMPARE(answers, (QList<bool> { device, device }));
        QCOMPARE(int(permission.status()), status);
        QCOMPARE(permission.probes, 1); // asked once, then remembered
    }

    void notificationSettings()
    {
        NotificationCenter center;
        QList<NotificationCenter::AuthorizationStatus> answers;
        center.getNotificationSettings([&](auto s) { answers.append(s); });
        QVERIFY(answers.isEmpty());
        center.setAuthorizationStatus(NotificationCenter::AuthorizationStatus::authorized);
        center.getNotificationSettings([&](auto s) { answers.append(s); });
        QVERIFY(drainUntil([&] { return answers.size() == 2; }));
        // The first answer is the status at the time of its call, although the change to
        // authorized came before it was delivered.
        QCOMPARE(answers.at(0), NotificationCenter::AuthorizationStatus::notDetermined);
        QCOMPARE(answers.at(1), NotificationCenter::AuthorizationStatus::authorized);
    }
};

QTEST_GUILESS_MAIN(TestCameraPermission)
#include "tst_camerapermission.moc"
