#include "MainWindowFixture.h"
#include "ShownEvents.h"
#include "TestSupport.h"
#include "app/AccessibilityCheck.h"
#include "onboarding/OnboardingViewModel.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QTest>

// Signing in replaces the sign-up page with the home page: nothing of the page that goes is
// told to a screen reader as shown again on its way out (its buttons once were, a moment
// after the home page had the keyboard), whether it was onboarding's last step or the
// sign-up page a signed-out start shows; and the sign-up page has the keyboard under its
// title when it comes.
class TestSignInShown : public QObject, protected MainWindowFixture
{
    Q_OBJECT

    QQuickItem *screen() const
    {
        auto *container = m_window->property("container").value<QQuickItem *>();
        return container ? container->property("content").value<QQuickItem *>() : nullptr;
    }
    // The control on show a reader names `name`, or null.
    QQuickItem *readerItem(const QString &name) const
    {
        for (QAccessibleInterface *iface : AccessibilityCheck::shownInterfaces(m_window)) {
            if (AccessibilityCheck::readerName(iface) == name && iface->role() == QAccessible::Button)
                return qobject_cast<QQuickItem *>(iface->object());
        }
        return nullptr;
    }

    // Each row on a data root of its own: the sign-in of one is not the start of the next.
    std::unique_ptr<ScopedDataRoot> m_root;

private slots:
    void init() { m_root = std::make_unique<ScopedDataRoot>(); }
    void cleanup()
    {
        closeMainWindow();
        m_root.reset();
    }

    void nothingOfTheSignUpPageShowsAgain_data()
    {
        QTest::addColumn<bool>("onboarding");
        QTest::newRow("onboarding's last step") << true;
        QTest::newRow("the sign-up page of a signed-out start") << false;
    }
    void nothingOfTheSignUpPageShowsAgain()
    {
        QFETCH(bool, onboarding);
        if (onboarding) {
            QVERIFY(onboardingAt(QStringLiteral("signUp")));
        } else {
            // Onboarded, but signed out: the sign-up page alone.
            openMainWindow(
                true, true, [](AppContext &context) { context.preferences().setOnboarded(true); }, false);
            QVERIFY(waitForRest());
            QTRY_VERIFY(readerItem(QStringLiteral("Sign in with Google")));
            // It has the keyboard under its title.
            QTRY_VERIFY(m_window->activeFocusItem());
            QCOMPARE(AccessibilityCheck::readerName(
                         QAccessible::queryAccessibleInterface(m_window->activeFocusItem())),
                QStringLiteral("Create an account"));
        }
        QQuickItem *google = nullptr;
        QTRY_VERIFY((google = readerItem(QStringLiteral("Sign in with Google"))));
        QPointer<QQuickItem> going = screen();
        QVERIFY(going);
        google->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(waitForRest());
        // What a reader is told of the going page's items (the offscreen platform runs no
        // bus, so their showing is watched on the items themselves).
        ShownEvents::Going told(m_window, going);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_VERIFY(path());
        QTRY_VERIFY(going.isNull());
        QVERIFY(waitForRest());

        QTRY_COMPARE(AccessibilityCheck::readerName(
                         QAccessible::queryAccessibleInterface(m_window->activeFocusItem())),
            QStringLiteral("Home page"));
        QVERIFY2(told.shownAgain().isEmpty(), qPrintable(told.told().join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestSignInShown)
#include "tst_signinshown.moc"
