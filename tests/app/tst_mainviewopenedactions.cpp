/*
 * Names the screens that open over a page and gives a way to open each, then hands them in two
 * groups to a walk that compares what assistive actions leave with what keys leave. Each slot
 * calls compareWalks with a group; visit answers for the group in m_screens by passing pairs of a
 * name and an opener to the callback it is given. An opener drives the real window by clicks, keys
 * or view-model setters, lets it settle, and reports whether the expected screen came up. The
 * names matter as well, because the data rows of the sheets test pick screens by them.
 */
#include "ActionWalk.h"

// A screen reader's Press, Toggle, Increase and Decrease on what opens over a page (the
// popups, the food menu, the questions, the sheets and choosers, each step of the
// questionnaire) leave what Space, Up and Down leave.
class TestMainViewOpenedActions : public QObject, protected ActionWalk
{
    Q_OBJECT

protected:
    // Offers the screens of the group in m_screens, in a fixed order; any group other than Popups
    // and Sheets offers none. The openers capture local values by copy, so they do not depend on
    // this function's locals still being alive when they run.
    void visit(const std::function<void(const QString &, const Opener &)> &screen) override
    {
        switch (m_screens) {
        case Popups:
            screen(QStringLiteral("log-food popup"), [=, this] {
                QQuickItem *plus = child("logButton");
                // The button has to be visible and uncovered before the click, since a click goes
                // to a position in the window and would otherwise land on whatever lies on top.
                if (!plus || !plus->isVisible() || !reachable(plus))
                    return false;
                clickAt(plus);
                settle();
                return shown("popupCard_scan") != nullptr;
            });
            screen(QStringLiteral("streak popup"), [=, this] {
                m_context->streak()->setShowPopup(true);
                settle();
                // The popup counts as open once the root of the current screen is something other
                // than the main view.
                return screenRoot() != mainView();
            });
            screen(QStringLiteral("delete-account question"), [=, this] {
                // The question is raised through the view model's own flag, so the opener needs no
                // trip through the settings tab.
                mainView()->property("deleteAccount").value<QObject *>()->setProperty("showingOverlay", true);
                settle();
                return shownSoon("cancelButton") != nullptr;
            });
            screen(QStringLiteral("new-version alert"), [=, this] {
                viewModel()->setShowingUpdateAlert(true);
                settle();
                return screenRoot() != mainView();
            });
            screen(QStringLiteral("food menu"), [=, this] {
                path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
                settle();
                auto *menu = topPage()->findChild<QQuickItem *>(QStringLiteral("menuButton"));
                // A key event sent to the window goes to the item with active focus, so the button
                // takes focus before Space is pressed.
                menu->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Space);
                settle();
                return shownSoon("deleteFoodItem") != nullptr;
            });
            break;
        case Sheets: {
            screen(QStringLiteral("scanning tips"), [=, this] {
                m_context->camera().setOpen(true);
                settle();
                return shownSoon("scanNowButton") != nullptr;
            });
            // Kept as a named lambda because the photo chooser opens from this sheet and runs the
            // same steps first.
            const auto cameraSheet = [=, this] {
                m_context->camera().setOpen(true);
                settle();
                // The tips may stand in front of the camera sheet; they are clicked away only if
                // they show, and the check at the end decides either way.
                if (QQuickItem *scanNow = shown("scanNowButton"))
                    clickAt(scanNow);
                settle();
                return shownSoon("deniedGalleryButton") != nullptr;
            };
            screen(QStringLiteral("camera sheet"), cameraSheet);
            screen(QStringLiteral("photo chooser"), [=, this] {
                if (!cameraSheet())
                    return false;
                clickAt(shown("deniedGalleryButton"));
                settle();
                return shownSoon("fileList") != nullptr;
            });
            // Shared with the save chooser, which is reached through this sheet's "share_native"
            // button.
            const auto shareSheet = [=, this] {
                path()->append(SetLogPageLink { .food = mealNow(QStringLiteral("Oat porridge"), 320) });
                settle();
                clickAt(topPage()->findChild<QQuickItem *>(QStringLiteral("shareButton")));
                settle();
                return shownSoon("share_native") != nullptr;
            };
            screen(QStringLiteral("share sheet"), shareSheet);
            screen(QStringLiteral("save chooser"), [=, this] {
                if (!shareSheet())
                    return false;
                clickAt(shown("share_native"));
                settle();
                return shownSoon("fileNameField") != nullptr;
            });
            screen(QStringLiteral("add-widget sheet"), [=, this] {
                viewModel()->setTab(2);
                settle();
                shown("howToAddButton")->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Space);
                settle();
                return shownSoon("widgetInfoSheet") != nullptr;
            });
            // The questionnaire's steps, each reached by Next from the first.
            const auto questionnaireAt = [=, this](int step) -> QObject * {
                // Goes from the settings tab through the goals row to the questionnaire, then
                // calls next as often as the step asks. For step 2 it calls next twice and expects
                // pageIndex 2; any other index gives nullptr, so a page that next did not leave
                // makes the opener report failure.
                viewModel()->setTab(2);
                settle();
                shown("adjustGoalsRow")->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Space);
                settle();
                shown("autoGenerateButton")->forceActiveFocus(Qt::TabFocusReason);
                QTest::keyClick(m_window, Qt::Key_Space);
                settle();
                QQuickItem *questionnaire = shown("questionnaire");
                QObject *steps
                    = questionnaire ? questionnaire->property("viewModel").value<QObject *>() : nullptr;
                for (int i = 0; steps && i < step; ++i)
                    QMetaObject::invokeMethod(steps, "next");
                settle();
                return steps && steps->property("pageIndex").toInt() == step ? steps : nullptr;
            };
            // Opened once here only to count its pages, then closed again by toRest so that the
            // walk starts from rest. If it does not open, the count is 0 and the loop below offers
            // no steps.
            QObject *questionnaire = questionnaireAt(0);
            const qsizetype steps
                = questionnaire ? questionnaire->property("pages").toStringList().size() : 0;
            toRest();
            // The index counts from 0 but the name from 1: index 0 is "questionnaire, step 1". The
            // data rows below rely on these exact names.
            for (int step = 0; step < steps; ++step)
                screen(QStringLiteral("questionnaire, step %1").arg(step + 1),
                    [=] { return questionnaireAt(step) != nullptr; });
            break;
        }
        default:
            break;
        }
    }

private slots:
    void init() { startWalks(); }
    void cleanup() { endWalks(); }

    void onThePopupsMenuAndQuestions() { compareWalks(Popups); }
    // In parts, each walked in windows of its own, so that each can run beside the others.
    void onTheSheetsAndChoosers_data()
    {
        QTest::addColumn<QStringList>("only");
        QTest::addColumn<QStringList>("except");
        // These strings must match the names given in visit letter for letter. The last row names
        // nothing to include and excludes everything the other rows cover, so a screen added to
        // visit later falls into that row without a change here.
        const QStringList camera { "scanning tips", "camera sheet", "photo chooser" };
        const QStringList sharing { "share sheet", "save chooser", "add-widget sheet" };
        QTest::newRow("the camera") << camera << QStringList();
        QTest::newRow("sharing and the widgets") << sharing << QStringList();
        const QStringList first { "questionnaire, step 1", "questionnaire, step 2" };
        const QStringList middle { "questionnaire, step 3", "questionnaire, step 4" };
        QTest::newRow("the questionnaire, steps 1 and 2") << first << QStringList();
        QTest::newRow("the questionnaire, steps 3 and 4") << middle << QStringList();
        QTest::newRow("the questionnaire, later steps, and any other")
            << QStringList() << camera + sharing + first + middle;
    }
    void onTheSheetsAndChoosers()
    {
        QFETCH(QStringList, only);
        QFETCH(QStringList, except);
        // Both lists are set before compareWalks starts, as they choose the screens for this row.
        m_only = only;
        m_except = except;
        compareWalks(Sheets);
    }
};

QTEST_MAIN(TestMainViewOpenedActions)
#include "tst_mainviewopenedactions.moc"
