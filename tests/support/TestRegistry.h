// Lets several Qt Test classes share one executable: QTEST_MAIN and its variants register
// the class under its file's name instead of defining main(), and TestMain.cpp runs the
// one named on the command line. Force-included into every test source through the
// precompiled header, ahead of the test's own <QTest> include.
#pragma once

#include "Deadline.h"

#include <QtTest/qtest.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <optional>

namespace brivo::test {

using TestRunner = int (*)(int &argc, char **argv, const char *sourceFile);

// Records a test class; the name is the source file's base name (tst_foo).
bool registerTest(const char *sourceFile, TestRunner run);

// main() of a test executable: runs the test named by the first argument (which is then
// removed, so the remaining arguments reach Qt Test unchanged), or the only one there is.
int runFromCommandLine(int argc, char **argv);

// Does what QTEST_MAIN's main() does: the application object first, then the test object.
template<typename TestObject, typename Application>
int runTest(int &argc, char **argv, const char *sourceFile)
{
    QTest::Internal::callInitMain<TestObject>();
    std::optional<Application> app;
    if constexpr (!std::is_same_v<Application, void *>) {
        app.emplace(argc, argv);
        app->setAttribute(Qt::AA_Use96Dpi, true);
    }
    TestObject test;
    QTest::setMainSourcePath(sourceFile);
    return QTest::qExec(&test, argc, argv);
}

} // namespace brivo::test

#define BRIVO_REGISTER_TEST(TestObject, Application)                                                         \
    [[maybe_unused]] static const bool brivoRegistered##TestObject                                           \
        = ::brivo::test::registerTest(__FILE__, &::brivo::test::runTest<TestObject, Application>);

#undef QTEST_MAIN
#undef QTEST_GUILESS_MAIN
#undef QTEST_APPLESS_MAIN
#define QTEST_MAIN(TestObject) BRIVO_REGISTER_TEST(TestObject, QGuiApplication)
#define QTEST_GUILESS_MAIN(TestObject) BRIVO_REGISTER_TEST(TestObject, QCoreApplication)
#define QTEST_APPLESS_MAIN(TestObject) BRIVO_REGISTER_TEST(TestObject, void *)

// Every QTRY_* waits the suite's deadline: its timeout, given or Qt's default, times the one
// factor (see Deadline.h). The rest of the macro is Qt's own.
#ifdef QTRY_IMPL
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                             \
    const int qt_test_step = (timeout) < 350 ? (timeout) / 7 + 1 : 50;                                       \
    const int qt_test_timeoutValue = ::Deadline::ms(timeout);                                                \
    { QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step) } QTRY_TIMEOUT_DEBUG_IMPL(                    \
        expr, qt_test_timeoutValue, qt_test_step)
#endif
