#include "TestRegistry.h"

#include "Deadline.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace brivo::test {

namespace {

struct Entry
{
    TestRunner run;
    const char *sourceFile;
};

// A function-local map: registrations run during static initialisation, in any order.
std::map<std::string, Entry> &registry()
{
    static std::map<std::string, Entry> tests;
    return tests;
}

std::string baseName(const char *path)
{
    std::string name(path);
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find('.'); dot != std::string::npos)
        name.erase(dot);
    return name;
}

} // namespace

bool registerTest(const char *sourceFile, TestRunner run)
{
    const auto [it, added] = registry().emplace(baseName(sourceFile), Entry { run, sourceFile });
    if (!added) {
        std::fprintf(stderr, "Two test classes are registered as %s\n", it->first.c_str());
        std::abort();
    }
    return true;
}

int runFromCommandLine(int argc, char **argv)
{
    // Qt Test's watchdog ends a test function that runs past five minutes (Qt 6.4 counts
    // the functions run back to back as one): a wait like any other, it stretches with the
    // suite's deadline factor, unless the run sets it.
    if (!qEnvironmentVariableIsSet("QTEST_FUNCTION_TIMEOUT"))
        qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(Deadline::ms(300000)));
    auto &tests = registry();
    if (argc >= 2) {
        if (const auto it = tests.find(argv[1]); it != tests.end()) {
            // The test's name is not an argument of Qt Test's.
            for (int i = 1; i + 1 < argc; ++i)
                argv[i] = argv[i + 1];
            argv[--argc] = nullptr;
            return it->second.run(argc, argv, it->second.sourceFile);
        }
    }
    if (tests.size() == 1)
        return tests.begin()->second.run(argc, argv, tests.begin()->second.sourceFile);
    std::fprintf(stderr, "Usage: %s TEST [Qt Test arguments]\nTests:\n", argv[0]);
    for (const auto &[name, entry] : tests)
        std::fprintf(stderr, "  %s\n", name.c_str());
    return 2;
}

} // namespace brivo::test
