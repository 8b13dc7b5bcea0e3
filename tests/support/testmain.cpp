// main() of every test program: an offscreen application object, the test seam whose unexpected
// interactions fail the test, and a fresh temporary current folder for each test, which is also
// the per-user configuration folder (XDG_CONFIG_HOME), so that no test reads the settings of the
// user who runs it; then the GoogleTest run. Also the sanitizer defaults, so a test program run
// by hand behaves as in CTest, and the listing the build registers the tests from.
#include "tests/support/vcltest.h"

#include "vcl/forms.h"
#include "vcl/qtbridge.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

// The sanitizer runtimes read these before the environment (which overrides them): the run that
// lists the tests at build time gets no environment from CTest.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
    return MIVELTA_ASAN_OPTIONS;
}
extern "C" __attribute__((used, visibility("default"))) const char* __ubsan_default_options() {
    return MIVELTA_UBSAN_OPTIONS;
}
extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_options() {
    return MIVELTA_LSAN_OPTIONS;
}

namespace {

// Never destroyed: forms torn down late may still reach the seam.
vcl::TestSeam* theSeam = new vcl::TestSeam;
fs::path baseDir;
fs::path testDir;
int testCount = 0;

void resetSeam() {
    *theSeam = vcl::TestSeam();
    theSeam->OnUnexpected = [](const std::string& what) {
        ADD_FAILURE() << "unexpected interaction: " << what;
    };
}

// Gives each test an empty current folder and a clean seam, and removes the folder afterwards.
class PerTestSetup : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override {
        testDir = baseDir / ("test" + std::to_string(++testCount));
        fs::create_directory(testDir);
        fs::current_path(testDir);
        setenv("XDG_CONFIG_HOME", testDir.c_str(), 1);
        resetSeam();
    }
    void OnTestEnd(const testing::TestInfo&) override {
        fs::current_path(baseDir);
        setenv("XDG_CONFIG_HOME", baseDir.c_str(), 1);
        std::error_code ignored;
        fs::remove_all(testDir, ignored);
        testDir.clear();
    }
};

// --mivelta_list_tests: every test as "<source file><tab><Suite>.<Test>", one a line, for the
// build (tests/support/listtests.cmake), which names each test after its file. No application
// is made: listing costs only the program's start.
bool listTests(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) {
        asked = asked || std::strcmp(argv[i], "--mivelta_list_tests") == 0;
    }
    if (!asked) {
        return false;
    }
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    for (int s = 0; s < unit.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *unit.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            if (std::strncmp(suite.name(), "DISABLED_", 9) == 0 ||
                std::strncmp(test.name(), "DISABLED_", 9) == 0) {
                continue;
            }
            std::printf("%s\t%s.%s\n", test.file(), suite.name(), test.name());
        }
    }
    return true;
}

} // namespace

namespace vcltest {

vcl::TestSeam& seam() {
    return *theSeam;
}

std::string tempDir() {
    return (testDir.empty() ? baseDir : testDir).string();
}

void copyData(const std::string& name) {
    const fs::path from = fs::path(MIVELTA_DATA_DIR) / name;
    const fs::path to = fs::path(tempDir()) / name;
    std::error_code ec;
    if (!fs::exists(from, ec)) {
        ADD_FAILURE() << "no data file " << from;
        return;
    }
    fs::create_directories(to.parent_path(), ec);
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
    if (ec) {
        ADD_FAILURE() << "cannot copy " << from << " to " << to << ": " << ec.message();
    }
}

std::string xServerMissing() {
    if (QGuiApplication::platformName() == "xcb") {
        return "";
    }
    return "needs an X server: CTest runs this program under xvfb-run with QT_QPA_PLATFORM=xcb "
           "(platform here: " +
           vcl::ss(QGuiApplication::platformName()) + ")";
}

} // namespace vcltest

int main(int argc, char** argv) {
    // Before anything of Qt: no test needs a display.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    if (listTests(argc, argv)) {
        return 0;
    }

    char pattern[] = "/tmp/mivelta-test-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        perror("mkdtemp");
        return 2;
    }
    baseDir = pattern;
    fs::current_path(baseDir);
    setenv("XDG_CONFIG_HOME", baseDir.c_str(), 1);

    TApplication::SetArgs(argc, argv);
    Application->Initialize();
    vcl::SetSeam(theSeam);
    resetSeam();
    testing::UnitTest::GetInstance()->listeners().Append(new PerTestSetup);

    const int result = RUN_ALL_TESTS();

    fs::current_path("/");
    std::error_code ignored;
    fs::remove_all(baseDir, ignored);
    return result;
}
