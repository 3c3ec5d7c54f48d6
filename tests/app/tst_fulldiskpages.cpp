#include "FullDisk.h"
#include "MainWindowFixture.h"
#include "TestSupport.h"
#include "platform/KeyValueSuite.h"
#include "services/Preferences.h"
#include "settings/SettingsRoutes.h"

#include <QFile>
#include <QQuickItem>
#include <QTest>

namespace {
QByteArray fullDiskPageBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

// A full disk met by a save the user makes on a page: the page stays, says "Not saved: the
// disk is full", and nothing of the save is kept, in the file or in what the app shows; the
// same save goes through once there is room again.
class TestFullDiskPages : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    std::unique_ptr<ScopedDataRoot> m_root;

    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QTRY_VERIFY(item->isVisible() && item->opacity() > 0);
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, centre.toPoint());
    }
    QString preferencesFile() const { return m_context->preferences().store()->filePath(); }

private slots:
    void init()
    {
        m_root = std::make_unique<ScopedDataRoot>();
        openMainWindow(true);
        Preferences &prefs = m_context->preferences();
        prefs.setCalorieGoal(2000);
        prefs.setGender(Gender::male);
    }
    void cleanup()
    {
        closeMainWindow();
        m_root.reset();
    }

    void goalsPageSaysWhyTheGoalsWereNotSaved()
    {
        Preferences &prefs = m_context->preferences();
        path()->append(AdjustGoalsPageLink {});
        QTRY_VERIFY(child("goalBox0"));
        click(child("goalBox0"));
        QTest::keyClick(m_window, Qt::Key_A, Qt::ControlModifier);
        for (const char digit : { '1', '8', '0', '0' })
            QTest::keyClick(m_window, digit);
        const QByteArray before = fullDiskPageBytes(preferencesFile());
        QVERIFY(!before.isEmpty());
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            click(child("doneButton"));
        }
        QTRY_VERIFY(shownTexts(mainView()).contains(QStringLiteral("Not saved: the disk is full")));
        // Drawn where it can be read: in the window, over none of the goal boxes.
        QQuickItem *banner = child("goalsError");
        QVERIFY(banner && banner->isVisible());
        const QRectF drawn = banner->mapRectToScene(QRectF(0, 0, banner->width(), banner->height()));
        QVERIFY(QRectF(0, 0, m_window->width(), m_window->height()).contains(drawn));
        for (const char *box : { "goalBox0", "goalBox1", "goalBox2", "goalBox3" }) {
            QQuickItem *item = child(box);
            QVERIFY(!drawn.intersects(item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))));
        }
        QCOMPARE(prefs.calorieGoal(), qint64(2000));
        QCOMPARE(fullDiskPageBytes(preferencesFile()), before);
        // The page keeps what was typed, and Done saves it once there is room.
        QVERIFY(child("doneButton")->isVisible());
        click(child("doneButton"));
        QTRY_COMPARE(prefs.calorieGoal(), qint64(1800));
        QVERIFY(!shownTexts(mainView()).contains(QStringLiteral("Not saved: the disk is full")));
        QVERIFY(fullDiskPageBytes(preferencesFile()).contains("\"calorieGoal\":1800"));
    }

    void personalDetailsSayWhyTheGenderWasNotSaved()
    {
        Preferences &prefs = m_context->preferences();
        path()->append(PersonalDetailsPageLink {});
        QTRY_VERIFY(child("genderRow"));
        click(child("genderRow"));
        QTRY_VERIFY(child("optionFemale"));
        click(child("optionFemale"));
        const QByteArray before = fullDiskPageBytes(preferencesFile());
        {
            ScopedFullDisk disk;
            BRIVO_REQUIRE_FULL_DISK(disk);
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
            click(child("saveChangesButton"));
        }
        QTRY_VERIFY(child("weightSaveError") && child("weightSaveError")->isVisible());
        QVERIFY(shownTexts(mainView()).contains(QStringLiteral("Not saved: the disk is full")));
        QCOMPARE(prefs.gender(), Gender::male);
        QVERIFY(shownTexts(mainView()).contains(QStringLiteral("Male")));
        QCOMPARE(fullDiskPageBytes(preferencesFile()), before);
    }
};

QTEST_MAIN(TestFullDiskPages)
#include "tst_fulldiskpages.moc"
