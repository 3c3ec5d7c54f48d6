#include "TestRegistry.h"

#include "Deadline.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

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

// The rows of the test `name` as Qt Test's -datatags lists them, run by this same program
// before anything of the test's own is made: "Class function" or "Class function tag".
bool listRows(const std::string &name, std::vector<std::string> &rows)
{
    char self[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return false;
    self[length] = '\0';
    int out[2];
    if (pipe(out) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        char dataTags[] = "-datatags";
        std::string test = name;
        char *arguments[] = { self, test.data(), dataTags, nullptr };
        execv(self, arguments);
        _exit(127);
    }
    close(out[1]);
    std::string said;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n > 0)
            said.append(buffer, size_t(n));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) { }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return false;
    for (size_t from = 0; from < said.size();) {
        size_t end = said.find('\n', from);
        if (end == std::string::npos)
            end = said.size();
        if (end > from)
            rows.push_back(said.substr(from, end - from));
        from = end + 1;
    }
    return true;
}

// Whether `text` matches `pattern`, whose every "*" stands for any run of characters.
bool matches(const char *pattern, const char *text)
{
    if (*pattern == '\0')
        return *text == '\0';
    if (*pattern == '*')
        return matches(pattern + 1, text) || (*text != '\0' && matches(pattern, text + 1));
    return *text == *pattern && matches(pattern + 1, text + 1);
}

// Whether `selection` (a function's name, or "function:tag" where a "*" stands for any run
// of characters) takes the row `tag` of `function` (an empty tag: a function without rows).
bool takes(const std::string &selection, const std::string &function, const std::string &tag)
{
    if (selection == function)
        return true;
    return !tag.empty() && matches(selection.c_str(), (function + ':' + tag).c_str());
}

// The Qt Test arguments that run the rows of `name` the selections take (`only`) or every
// row they do not take, in the class's order; false where the rows could not be listed or
// a selection takes no row (a row renamed would otherwise be lost).
bool rowsFor(const std::string &name, const std::vector<std::string> &selections, bool only,
    std::vector<std::string> &left)
{
    std::vector<std::string> rows;
    if (!listRows(name, rows)) {
        std::fprintf(stderr, "%s: its rows could not be listed\n", name.c_str());
        return false;
    }
    // Each line Qt Test prints begins with the test's class; what the test itself prints as
    // its data is made (a line of its own) is not a row.
    std::map<std::string, int> firstWords;
    for (const std::string &row : rows)
        ++firstWords[row.substr(0, row.find(' '))];
    std::string className;
    for (const auto &[word, count] : firstWords) {
        if (className.empty() || count > firstWords[className])
            className = word;
    }
    std::vector<std::string> functions;
    std::map<std::string, std::vector<std::string>> tags;
    for (const std::string &row : rows) {
        if (row.compare(0, className.size() + 1, className + ' ') != 0)
            continue;
        // "Class function[ tag]": neither a class nor a function holds a space, a tag may.
        const size_t first = row.find(' ');
        if (first == std::string::npos)
            continue;
        const size_t second = row.find(' ', first + 1);
        const std::string function
            = row.substr(first + 1, second == std::string::npos ? second : second - first - 1);
        if (tags.find(function) == tags.end())
            functions.push_back(function);
        auto &ofFunction = tags[function];
        if (second != std::string::npos)
            ofFunction.push_back(row.substr(second + 1));
    }
    std::set<std::string> used;
    for (const std::string &function : functions) {
        const auto &ofFunction = tags[function];
        const std::vector<std::string> each
            = ofFunction.empty() ? std::vector<std::string> { {} } : ofFunction;
        std::vector<std::string> kept;
        for (const std::string &tag : each) {
            bool taken = false;
            for (const std::string &selection : selections) {
                if (takes(selection, function, tag)) {
                    taken = true;
                    used.insert(selection);
                }
            }
            if (taken == only)
                kept.push_back(tag.empty() ? function : function + ':' + tag);
        }
        if (kept.size() == each.size())
            left.push_back(function);
        else
            left.insert(left.end(), kept.begin(), kept.end());
    }
    bool known = true;
    for (const std::string &selection : selections) {
        if (!used.count(selection)) {
            std::fprintf(stderr, "%s has no function or row %s\n", name.c_str(), selection.c_str());
            known = false;
        }
    }
    return known;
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
            // A long test runs as several CTest tests: each part names its rows with
            // "--only SELECTION", and one more runs the rest with "--except SELECTION" for
            // every part's, so a function or row added later runs there and none is lost.
            // A selection is a function or its rows ("function:tag", where a "*" stands for
            // any run of characters); it may be given any number of times.
            std::vector<std::string> selections;
            std::vector<char *> kept;
            bool only = false;
            for (int i = 0; i < argc; ++i) {
                const bool isOnly = std::strcmp(argv[i], "--only") == 0;
                if ((isOnly || std::strcmp(argv[i], "--except") == 0) && i + 1 < argc) {
                    if (!selections.empty() && only != isOnly) {
                        std::fprintf(stderr, "--only and --except do not mix\n");
                        return 2;
                    }
                    only = isOnly;
                    selections.push_back(argv[++i]);
                } else {
                    kept.push_back(argv[i]);
                }
            }
            if (selections.empty())
                return it->second.run(argc, argv, it->second.sourceFile);
            std::vector<std::string> left;
            if (!rowsFor(it->first, selections, only, left))
                return 1;
            if (left.empty()) {
                std::printf("Every row of %s runs in a part of its own\n", it->first.c_str());
                return 0;
            }
            // Qt Test runs every function when none is named: the rows left are named.
            std::vector<char *> arguments(kept.begin(), kept.end());
            for (std::string &row : left)
                arguments.push_back(row.data());
            int count = int(arguments.size());
            arguments.push_back(nullptr);
            return it->second.run(count, arguments.data(), it->second.sourceFile);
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
