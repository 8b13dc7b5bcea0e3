// The test support library itself: each test starts in an empty temporary current folder with a
// clean seam, an interaction nobody expected fails the test, and copyData reports what it cannot
// copy.
#include "tests/support/vcltest.h"

#include "vcl/forms.h"
#include "vcl/seam.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

// Run in one process (the program started by hand), the two tests of this suite see each other's
// traces unless every test gets its own folder and seam.
TEST(Support, EachTestStartsInAnEmptyFolderWithACleanSeamA) {
    EXPECT_EQ(fs::current_path().string(), vcltest::tempDir());
    EXPECT_TRUE(fs::is_empty(vcltest::tempDir()));
    EXPECT_EQ(vcltest::seam().beeps, 0);
    EXPECT_TRUE(vcltest::seam().boxAnswers.empty());
    std::ofstream("marker.txt") << "left behind";
    vcltest::seam().QueueBox(IDYES);
    Beep();
}

TEST(Support, EachTestStartsInAnEmptyFolderWithACleanSeamB) {
    EXPECT_EQ(fs::current_path().string(), vcltest::tempDir());
    EXPECT_TRUE(fs::is_empty(vcltest::tempDir()));
    EXPECT_EQ(vcltest::seam().beeps, 0);
    EXPECT_TRUE(vcltest::seam().boxAnswers.empty());
    std::ofstream("marker.txt") << "left behind";
    vcltest::seam().QueueBox(IDYES);
    Beep();
}

TEST(Support, TheTestFolderIsATemporaryFolder) {
    const fs::path dir = vcltest::tempDir();
    EXPECT_TRUE(dir.is_absolute());
    EXPECT_EQ(dir.string().rfind("/tmp/mivelta-test-", 0), 0u) << dir;
}

TEST(Support, TheUsersSettingsFolderIsTheTestsOwn) {
    EXPECT_STREQ(getenv("XDG_CONFIG_HOME"), vcltest::tempDir().c_str());
}

TEST(Support, RunsOffscreenWithTheApplicationObject) {
    ASSERT_NE(Application, nullptr);
    EXPECT_STREQ(getenv("QT_QPA_PLATFORM"), "offscreen");
}

TEST(Support, AnUnexpectedBoxFailsTheTestNamingItsText) {
    EXPECT_NONFATAL_FAILURE(
        vcl::CurrentSeam().MessageBox("Nobody expected this", "Warning", MB_YESNO),
        "Nobody expected this");
}

TEST(Support, AnUnexpectedFileDialogFailsTheTest) {
    vcl::FileDialogRequest request;
    request.title = "Open a project";
    EXPECT_NONFATAL_FAILURE(vcl::CurrentSeam().FileDialog(request), "unexpected interaction");
}

TEST(Support, CopyDataOfAMissingNameFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(vcltest::copyData("no/such/file.txt"), "no data file");
    EXPECT_FALSE(fs::exists("no/such/file.txt"));
}
