// The typical job through the real file dialogs and message boxes of the shown main window (the
// Qt seam, no test seam): names typed as a newcomer types them, without an extension, get the one
// each dialog's filter names; the project saved as "job" is listed and opened by File > Open;
// the rout script and the G-code typed as "job" are two files and no question is asked; names
// typed with an extension are kept; the caption names the saved file exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"
#include "tests/vcl/dialogtyper.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

namespace {

namespace fs = std::filesystem;

// The export's reminder, the one box the job expects.
bool isReminder(const std::string& text) {
    return text.rfind("Prior to creating your rout script and g-code files", 0) == 0;
}

class MainWindowFileDialogs : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        vcl::SetSeam(nullptr); // the real dialogs and boxes
    }
    void TearDown() override {
        vcl::SetSeam(&vcltest::seam());
        AllWindowsTest::TearDown();
    }

    static std::string inTemp(const std::string& name) { return vcltest::tempDir() + "/" + name; }

    // The files of the test's folder with the given extension, sorted.
    static std::vector<std::string> filesEndingWith(const std::string& ext) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(vcltest::tempDir())) {
            if (entry.is_regular_file() && entry.path().extension() == ext) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(MainWindowFileDialogs, BareNamesTakeTheirDialogsExtensionAndTypedOnesAreKept) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));

    {
        SCOPED_TRACE("File > Save As, \"job\"");
        vcltest::DialogTyper typer({{"job"}});
        f().Save1->Click();
        EXPECT_TRUE(typer.done());
        EXPECT_EQ(typer.titles, std::vector<std::string>{"Save File to cad Format"});
        EXPECT_TRUE(typer.boxes.empty());
        EXPECT_TRUE(fs::is_regular_file(inTemp("job.cad")));
        EXPECT_EQ(f().Caption(), "Mivelta : " + inTemp("job.cad"));
        EXPECT_EQ(f().projectfilename, inTemp("job.cad"));
    }
    {
        SCOPED_TRACE("File > New, then File > Open lists job.cad and \"job\" opens it");
        f().New1->Click();
        ASSERT_EQ(f().objnum, 0);
        vcltest::DialogTyper typer({{"job", {}, "job.cad"}});
        f().Open1->Click();
        EXPECT_TRUE(typer.done());
        EXPECT_EQ(typer.titles, std::vector<std::string>{"Open cad Format File"});
        EXPECT_EQ(typer.listing, std::vector<std::string>{"job.cad"});
        EXPECT_TRUE(typer.boxes.empty());
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(f().tracecnt, 1);
        EXPECT_EQ(f().Caption(), "Mivelta : " + inTemp("job.cad"));
    }
    {
        SCOPED_TRACE("Machine > Export, \"job\" twice");
        vcltest::DialogTyper typer({{"job"}, {"job"}}, isReminder);
        f().Export1->Click();
        EXPECT_TRUE(typer.done());
        EXPECT_EQ(typer.titles, (std::vector<std::string>{"Save to rs Format", "Save to nc Format"}));
        ASSERT_EQ(typer.boxes.size(), 1u) << "a question beside the reminder: " << typer.boxes.back();
        EXPECT_TRUE(isReminder(typer.boxes[0]));
        EXPECT_GT(fs::file_size(inTemp("job.rs")), 0u);
        EXPECT_GT(fs::file_size(inTemp("job.nc")), 0u);
    }
    {
        SCOPED_TRACE("Machine > Export, \"a.txt\" and \"b.nc\"");
        vcltest::DialogTyper typer({{"a.txt"}, {"b.nc"}}, isReminder);
        f().Export1->Click();
        EXPECT_TRUE(typer.done());
        EXPECT_EQ(typer.boxes.size(), 1u) << typer.boxes.back();
        // Beside the settings files of the start-up, only the script typed as "a.txt".
        EXPECT_EQ(filesEndingWith(".txt"),
                  (std::vector<std::string>{"a.txt", "config.txt", "cost.txt"}));
        EXPECT_EQ(filesEndingWith(".nc"), (std::vector<std::string>{"b.nc", "job.nc"}));
        EXPECT_EQ(fs::file_size(inTemp("a.txt")), fs::file_size(inTemp("job.rs")));
    }
}

} // namespace
