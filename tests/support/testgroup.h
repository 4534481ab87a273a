// Several test files compiled as one source into one executable
// (orvel_tests in cmake/OrvelTargets.cmake): each file's QTEST_MAIN,
// QTEST_GUILESS_MAIN or QTEST_APPLESS_MAIN registers what its main() would
// have run under the name of its own executable, and the executable's
// main() runs the test whose name it was started under (a hard link per
// test) or, started under its own name, the test named by its first
// argument. Every test still runs in a process of its own, with the same
// application object, arguments and output as before.
#pragma once

#include <QtTest>

#include <cstdio>
#include <cstring>
#include <vector>

namespace OrvelTestGroup {

using TestMain = int (*)(int argc, char* argv[]);

struct STest
{
    const char* name;
    TestMain main;
};

inline std::vector<STest>& tests()
{
    static std::vector<STest> list;
    return list;
}

inline bool add(const char* name, TestMain main)
{
    tests().push_back({name, main});
    return true;
}

inline const STest* find(const char* name)
{
    for (const STest& t : tests())
        if (std::strcmp(t.name, name) == 0)
            return &t;
    return nullptr;
}

inline int run(int argc, char* argv[])
{
    const char* slash = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    const char* self = argc > 0 ? (slash ? slash + 1 : argv[0]) : "";
    if (const STest* t = find(self))
        return t->main(argc, argv);
    if (argc > 1) {
        if (const STest* t = find(argv[1])) {
            // The test sees the command line it would have had on its own.
            std::vector<char*> args(argv, argv + argc + 1);
            args.erase(args.begin() + 1);
            return t->main(argc - 1, args.data());
        }
    }
    std::fprintf(stderr, "%s: run one of these tests (as its hard link, or named as the first argument):\n", self);
    for (const STest& t : tests())
        std::fprintf(stderr, "  %s\n", t.name);
    return 2;
}

} // namespace OrvelTestGroup

// ORVEL_TEST_NAME: the test's name, which the generated source defines
// around each file it includes.
#define ORVEL_TEST_GROUP_ADD(TestObject, ...)                                                                          \
    static int orvelTestMain_##TestObject(int argc, char* argv[])                                                      \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }                                                                                                                  \
    static const bool orvelTestAdded_##TestObject = OrvelTestGroup::add(ORVEL_TEST_NAME, &orvelTestMain_##TestObject);

// The bodies are Qt's own (qtest.h).
#undef QTEST_MAIN
#define QTEST_MAIN(TestObject) ORVEL_TEST_GROUP_ADD(TestObject, QTEST_MAIN_IMPL(TestObject))

#undef QTEST_GUILESS_MAIN
#define QTEST_GUILESS_MAIN(TestObject)                                                                                 \
    ORVEL_TEST_GROUP_ADD(TestObject, TESTLIB_SELFCOVERAGE_START(#TestObject) QT_PREPEND_NAMESPACE(                   \
                                         QTest::Internal::callInitMain)<TestObject>();                                 \
                         QCoreApplication app(argc, argv); app.setAttribute(Qt::AA_Use96Dpi, true); TestObject tc;    \
                         QTEST_SET_MAIN_SOURCE_PATH return QTest::qExec(&tc, argc, argv);)

#undef QTEST_APPLESS_MAIN
#define QTEST_APPLESS_MAIN(TestObject)                                                                                 \
    ORVEL_TEST_GROUP_ADD(TestObject, TESTLIB_SELFCOVERAGE_START(TestObject) TestObject tc;                             \
                         QTEST_SET_MAIN_SOURCE_PATH return QTest::qExec(&tc, argc, argv);)
