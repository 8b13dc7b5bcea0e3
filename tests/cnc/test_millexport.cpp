// Machine > Export for milling, driven as its menu item drives it with the dialogs and boxes
// answered through the test seam: both files of a two-line job byte for byte, every question and
// its answers, the integrity refusal, the material's depth of single cut, the once-per-run depth
// warning, and failing writes (a parent that is a file, a read-only folder, a file-size limit) that
// leave no file looking complete.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/cnc/exportkit.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/routfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"

namespace {

const char* const Reminder =
    "Prior to creating your rout script and g-code files, you must rout your objects and select "
    "the machining DOC (Depth of Single cut).\n\n<First go to : Menu | Machine -> Rout "
    "Semi-Automatically or (CTRL+R)> then click on the objects that you would like have "
    "routed.\n\n<Second go to : Menu | Machine -> Depth of Cut : Custom> and enter the depth of "
    "cut per machine pass that you want.\n\n<Third go to : Menu | Machine -> Export '.rs' and "
    "G-Code '.nc'\n\nnote : If you omitted these steps just press 'Cancel' at the File Save "
    "Prompt.";
const char* const ReminderTitle =
    "Select how deep is the cut per pass and rout your objects before exporting !";
const char* const NotSaved = "File not saved.";
const char* const Exists = "File already exist. Yes to Overwrite, No to Exit without save.";
const char* const Warning6 = "      Warning !";
const char* const DepthWarning =
    "There is an object(s) with a depth of cut that exceeds the material thickness.\nEnsure "
    "that the work is clamped such as to provide enough clearance underneath\nthe part for the "
    "cutting tool tip to travel without running into the table top.";

std::set<std::string> folderNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

void writeText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

class MillExport : public modeltest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        refocusmain = false;
        // The two lines of the worked example: (1, 0.5) in to (1.5, 0.5) in to (1.5, 1) in,
        // 0.4 cm deep, in inches with a clearance of 0.5 cm and the plastic's 0.4 cm per pass.
        unitconv.metric = false;
        unitconv.imperial = true;
        designattr.materialcode = 1;
        designattr.thickness = 0.635;
        f().clearance = 0.5;
        f().depthofcutfinish = 0.4;
        routeLine(14400, 7200, 21600, 7200, 0.4);
        routeLine(21600, 7200, 21600, 14400, 0.4);
        // A folder of its own, so that the files the export leaves are all that is there.
        std::filesystem::create_directory("job");
        std::filesystem::current_path("job");
    }
    void TearDown() override {
        std::filesystem::current_path(vcltest::tempDir());
        unitconv.metric = true;
        unitconv.imperial = false;
        lathemode = true; // as the program ships
        DocumentTest::TearDown();
    }

    static void routeLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, double depth) {
        route(add(routtest::line(x1, y1, x2, y2, depth)));
    }

    static vcl::TestSeam& seam() { return vcltest::seam(); }
    static void exportMilling() { f().Export1Click(f().Export1); }

    // The boxes shown, as "title|text".
    static std::vector<std::string> boxes() {
        std::vector<std::string> shown;
        for (const auto& b : seam().boxes) {
            shown.push_back(b.caption + "|" + b.text);
        }
        return shown;
    }
    static std::string box(const std::string& title, const std::string& text) {
        return title + "|" + text;
    }
};

} // namespace

TEST_F(MillExport, WritesBothFilesOfTheWorkedExample) {
    seam().QueueBox(IDOK);
    seam().QueueFile("part.rs");
    seam().QueueFile("part.nc");
    exportMilling();
    EXPECT_EQ(boxes(), std::vector<std::string>{box(ReminderTitle, Reminder)});
    ASSERT_EQ(seam().fileDialogs.size(), 2u);
    const vcl::FileDialogRequest& rs = seam().fileDialogs[0];
    EXPECT_TRUE(rs.save);
    EXPECT_EQ(rs.title, "Save to rs Format");
    EXPECT_EQ(rs.filter, "\"rs Files\"|*.rs");
    EXPECT_EQ(rs.defaultExt, "txt");
    const vcl::FileDialogRequest& nc = seam().fileDialogs[1];
    EXPECT_EQ(nc.title, "Save to nc Format");
    EXPECT_EQ(nc.filter, "\"nc Files\"|*.nc");
    EXPECT_EQ(nc.defaultExt, "txt");
    EXPECT_EQ(routtest::readWhole("part.rs"), routtest::golden("inch_two_lines.rs"));
    EXPECT_EQ(routtest::readWhole("part.nc"), routtest::golden("inch_two_lines.nc"));
    EXPECT_TRUE(refocusmain);
    EXPECT_EQ(f().depthofsinglecut, f().materialsinglecut[0]);
    EXPECT_EQ(f().SaveDialog2->FileName, "part.rs");
}

// The worked example with a circle of 1 in radius about (2.5, 1.5) in after it: the arcs the
// help's G02/G03 page quotes, pinned here as they are written.
TEST_F(MillExport, WritesTheWorkedExampleWithACircle) {
    route(add(routtest::arc(36000, 21600, 14400, 0, 3600 * 360, 50400, 21600, 50400, 21600, 0.4)));
    seam().QueueBox(IDOK);
    seam().QueueFile("part.rs");
    seam().QueueFile("part.nc");
    exportMilling();
    EXPECT_EQ(routtest::readWhole("part.rs"), routtest::golden("inch_lines_circle.rs"));
    EXPECT_EQ(routtest::readWhole("part.nc"), routtest::golden("inch_lines_circle.nc"));

    // The machine's reading: one full counter-clockwise circle about (2.5, 1.5) in.
    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run =
        gcodecheck::runRs274(gcodecheck::copyWithFeedWord("part.nc"));
    ASSERT_TRUE(run.accepted) << run.errors;
    std::vector<std::string> arcs;
    for (const gcodecheck::Canon& call : run.calls) {
        if (call.name == "ARC_FEED") {
            arcs.push_back(call.line.substr(call.line.find("ARC_FEED")));
        }
    }
    EXPECT_EQ(arcs, std::vector<std::string>{
                        "ARC_FEED(3.5000, 1.5000, 2.5000, 1.5000, 1, -0.3543, 0.0000, 0.0000, "
                        "0.0000)"})
        << run.output;
}

// Each way the questions can be answered, and what is left on disk.
TEST_F(MillExport, DialogsAndQuestions) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> before; // files present before
        std::vector<std::string> files;                          // dialog answers; "" cancels
        std::vector<int> answers;                                // box answers after the reminder
        std::vector<std::string> shown;                          // boxes after the reminder
        std::set<std::string> after;                             // files present after
        std::string rs, nc;                                      // their contents ("=": golden)
    } cases[] = {
        {"the script's dialog cancelled", {}, {""}, {IDOK}, {box(Warning6, NotSaved)}, {}, "", ""},
        {"the G-code's dialog cancelled: the script stays, no depth warning",
         {},
         {"part.rs", ""},
         {IDOK},
         {box(Warning6, NotSaved)},
         {"part.rs"},
         "=",
         ""},
        {"No to replacing the script: both files untouched, nothing said",
         {{"part.rs", "old script"}},
         {"part.rs"},
         {IDNO},
         {box(Warning6, Exists)},
         {"part.rs"},
         "old script",
         ""},
        {"Yes to replacing the script",
         {{"part.rs", "old script"}},
         {"part.rs", "part.nc"},
         {IDYES},
         {box(Warning6, Exists)},
         {"part.rs", "part.nc"},
         "=",
         "="},
        {"No to replacing the G-code",
         {{"part.nc", "old g-code"}},
         {"part.rs", "part.nc"},
         {IDNO},
         {box(Warning6, Exists)},
         {"part.rs", "part.nc"},
         "=",
         "old g-code"},
        {"the script's own file chosen for the G-code: replaced by the complete G-code",
         {},
         {"part.rs", "part.rs"},
         {IDYES},
         {box(Warning6, Exists)},
         {"part.rs"},
         "",
         ""},
        {"the script under a folder that is a file",
         {{"plain", "x"}},
         {"plain/part.rs"},
         {IDOK},
         {box(Warning6, NotSaved)},
         {"plain"},
         "",
         ""},
        {"the G-code under a folder that is a file: the script stays",
         {{"plain", "x"}},
         {"part.rs", "plain/part.nc"},
         {IDOK},
         {box(Warning6, NotSaved)},
         {"plain", "part.rs"},
         "=",
         ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("work");
        std::filesystem::create_directory("work");
        std::filesystem::current_path("work");
        seam().boxes.clear();
        seam().fileDialogs.clear();
        for (const auto& [name, text] : c.before) {
            writeText(name, text);
        }
        seam().QueueBox(IDOK);
        for (const std::string& file : c.files) {
            if (file.empty()) {
                seam().QueueFileCancel();
            } else {
                seam().QueueFile(file);
            }
        }
        for (int answer : c.answers) {
            seam().QueueBox(answer);
        }
        exportMilling();
        std::vector<std::string> expected = {box(ReminderTitle, Reminder)};
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(boxes(), expected) << c.what;
        EXPECT_EQ(seam().fileDialogs.size(), c.files.size()) << c.what;
        EXPECT_EQ(folderNames(), c.after) << c.what;
        if (c.after.count("part.rs") != 0 && !c.rs.empty()) {
            EXPECT_EQ(routtest::readWhole("part.rs"),
                      c.rs == "=" ? routtest::golden("inch_two_lines.rs") : c.rs)
                << c.what;
        }
        if (c.after.count("part.nc") != 0) {
            EXPECT_EQ(routtest::readWhole("part.nc"),
                      c.nc == "=" ? routtest::golden("inch_two_lines.nc") : c.nc)
                << c.what;
        }
        if (c.files == std::vector<std::string>{"part.rs", "part.rs"}) {
            EXPECT_EQ(routtest::readWhole("part.rs"), routtest::golden("inch_two_lines.nc"))
                << c.what;
        }
        EXPECT_TRUE(refocusmain) << c.what;
        std::filesystem::current_path("..");
        refocusmain = false;
    }
}

// Routing that contradicts itself is cleared by the check and the export stops at its message.
TEST_F(MillExport, InconsistentRoutingStopsBeforeAnyDialog) {
    RoutIndexArray[1] = 5; // names no rout object
    seam().QueueBox(IDOK);
    exportMilling();
    EXPECT_EQ(boxes(), std::vector<std::string>{box(
                           "Warning !",
                           "An error in the integrity of the routed elements has been detected "
                           "and automatically corrected. Please re-defined your routing sequence "
                           "then proceed.")});
    EXPECT_TRUE(seam().fileDialogs.empty());
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_FALSE(refocusmain);
    EXPECT_EQ(folderNames(), std::set<std::string>{});
}

// An empty rout sequence is no error: the reminder, an empty script and a G-code file with
// only its frame.
TEST_F(MillExport, EmptyRoutSequenceWritesBothFiles) {
    f().tracecnt = 0;
    for (int32_t i = 0; i < f().objnum; ++i) {
        RoutedFlagArray[i] = false;
        RoutIndexArray[i] = -1;
    }
    seam().QueueBox(IDOK);
    seam().QueueFile("empty.rs");
    seam().QueueFile("empty.nc");
    exportMilling();
    EXPECT_EQ(boxes(), std::vector<std::string>{box(ReminderTitle, Reminder)});
    EXPECT_EQ(routtest::readWhole("empty.rs"), "");
    EXPECT_EQ(routtest::readWhole("empty.nc"), "N0 G20\nN10 G61\nN20 G90\nN30 G00 Z0.0\nN40 M02\n");
}

// The material chooses the depth of single cut, which stays after the export; no material keeps
// the current one; a cancelled dialog changes nothing. With the lathe features on the field is
// also the revolution page's roughing depth per pass: the script is cut at the material's depth
// and the field stays.
TEST_F(MillExport, MaterialFixesTheDepthOfSingleCut) {
    const double singlecut[4] = {0.31, 0.17, 1.9, 0.77};
    struct Case {
        int32_t material;
        bool cancel;
        double expected;
    } cases[] = {{1, false, 0.31}, {2, false, 0.17}, {5, false, 0.17}, {3, false, 1.9},
                 {4, false, 0.77}, {-1, false, 0.5}, {3, true, 0.5}};
    const size_t count = std::size(cases);
    for (size_t run = 0; run < 2 * count; ++run) {
        const Case& c = cases[run % count];
        const bool lathe = run >= count;
        SCOPED_TRACE(lathe ? "lathe features on" : "milling only");
        lathemode = lathe;
        std::copy(std::begin(singlecut), std::end(singlecut), f().materialsinglecut);
        f().depthofsinglecut = 0.5;
        designattr.materialcode = c.material;
        designattr.thickness = 10.0;
        seam().QueueBox(IDOK);
        if (c.cancel) {
            seam().QueueFileCancel();
            seam().QueueBox(IDOK);
        } else {
            seam().QueueFile("m.rs");
            seam().QueueFile("m.nc");
            seam().QueueBox(IDYES); // replace the files of the previous case
            seam().QueueBox(IDYES);
        }
        exportMilling();
        EXPECT_EQ(f().depthofsinglecut, lathe ? 0.5 : c.expected) << "material " << c.material;
        if (!c.cancel) {
            // The first level is cut at the new step, truncated plus one: 0.4 cm is 2268.
            std::vector<std::string> lines;
            ASSERT_TRUE(ReadRoutScriptLines("m.rs", lines));
            RoutRecord first;
            ASSERT_TRUE(ParseRoutLine(lines.at(1), first));
            EXPECT_EQ(first.depth, std::min(2268, int(c.expected * 14400.0 / 2.54) + 1))
                << "material " << c.material;
        }
        seam().boxAnswers.clear();
        seam().fileAnswers.clear();
    }
}

// Shown at the first export that cuts as deep as the material is thick (within 0.01 cm), once
// per run, and only after the G-code is written.
TEST_F(MillExport, DepthWarningOncePerRun) {
    struct Step {
        double thickness;
        bool cancelgcode;
        bool warned;
    } steps[] = {
        {0.42, false, false}, // 0.02 cm more than the depth
        {0.4, true, false},   // the G-code not written: no warning yet
        {0.41, false, true},  // within 0.01 cm
        {0.4, false, false},  // already shown in this run
    };
    int n = 0;
    for (const Step& s : steps) {
        designattr.thickness = s.thickness;
        seam().boxes.clear();
        const std::string name = "d" + std::to_string(n++);
        seam().QueueBox(IDOK);
        seam().QueueFile(name + ".rs");
        if (s.cancelgcode) {
            seam().QueueFileCancel();
            seam().QueueBox(IDOK);
        } else {
            seam().QueueFile(name + ".nc");
        }
        if (s.warned) {
            seam().QueueBox(IDOK);
        }
        exportMilling();
        const std::vector<std::string> shown = boxes();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back() == box("Warning !", DepthWarning), s.warned) << s.thickness;
        EXPECT_EQ(f().depthwarningshown, n >= 3) << s.thickness;
    }
}

// A file-size limit in a child process stops the writes part way: "File not saved.", and the
// files of those names keep their old contents, with no temporary file left beside them.
TEST_F(MillExport, FileSizeLimitLeavesNoFileLookingComplete) {
    struct Case {
        const char* what;
        rlim_t limit;
        size_t dialogs;
        bool scriptwritten;
    } cases[] = {
        {"the script passes the limit", 20, 1, false},
        {"the G-code passes the limit", 150, 2, true},
    };
    for (const Case& c : cases) {
        writeText("part.rs", "old script");
        writeText("part.nc", "old g-code");
        seam().boxes.clear();
        seam().fileDialogs.clear();
        seam().QueueBox(IDOK);
        seam().QueueFile("part.rs");
        seam().QueueBox(IDYES);
        seam().QueueFile("part.nc");
        seam().QueueBox(IDYES);
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            signal(SIGXFSZ, SIG_IGN);
            const rlimit limit = {c.limit, c.limit};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(100);
            }
            exportMilling();
            const bool notsaved = !seam().boxes.empty() && seam().boxes.back().text == NotSaved;
            _exit((notsaved ? 1 : 0) + 2 * int(seam().fileDialogs.size()));
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 1 + 2 * int(c.dialogs)) << c.what;
        EXPECT_EQ(routtest::readWhole("part.rs"),
                  c.scriptwritten ? routtest::golden("inch_two_lines.rs") : "old script")
            << c.what;
        EXPECT_EQ(routtest::readWhole("part.nc"), "old g-code") << c.what;
        EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc", "part.rs"})) << c.what;
    }
}

// A folder its user may not write: the script's name is refused with "File not saved." whether
// a file of that name is there or not, no G-code is asked for, and files already there keep
// their contents (the export runs as a user without root's rights).
TEST_F(MillExport, AReadOnlyFolderSaysFileNotSavedAndKeepsItsFiles) {
    struct Case {
        const char* what;
        bool old; // part.rs and part.nc there before, writable by the user
    } cases[] = {{"a new name", false}, {"over writable files", true}};
    for (const Case& c : cases) {
        std::filesystem::remove_all("locked");
        std::filesystem::create_directory("locked");
        std::filesystem::current_path("locked");
        if (c.old) {
            writeText("part.rs", "old script");
            writeText("part.nc", "old g-code");
        }
        // The user the export runs as owns the folder and its files.
        if (geteuid() == 0) {
            for (const char* name : {".", "part.rs", "part.nc"}) {
                ASSERT_TRUE(chown(name, 65534, 65534) == 0 || std::string(name) != ".") << name;
            }
        }
        ASSERT_EQ(chmod(".", 0555), 0);
        seam().boxes.clear();
        seam().fileDialogs.clear();
        seam().QueueBox(IDOK);
        seam().QueueFile("part.rs");
        if (c.old) {
            seam().QueueBox(IDYES);
        }
        seam().QueueFile("part.nc");
        seam().QueueBox(IDYES);
        seam().QueueBox(IDOK);
        const int code = exportkit::inChildWithFileLimit(RLIM_INFINITY, [] {
            // Root writes wherever it likes: the export runs as a user without that right.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                return 100;
            }
            exportMilling();
            const bool notsaved = !seam().boxes.empty() && seam().boxes.back().text == NotSaved;
            return (notsaved ? 1 : 0) + 2 * int(seam().fileDialogs.size()) +
                   8 * int(seam().boxes.size());
        });
        ASSERT_EQ(chmod(".", 0777), 0);
        // The reminder, the overwrite question when there is a file, "File not saved."; one
        // dialog.
        EXPECT_EQ(code, 1 + 2 * 1 + 8 * (c.old ? 3 : 2)) << c.what;
        if (c.old) {
            EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc", "part.rs"})) << c.what;
            EXPECT_EQ(routtest::readWhole("part.rs"), "old script") << c.what;
            EXPECT_EQ(routtest::readWhole("part.nc"), "old g-code") << c.what;
        } else {
            EXPECT_EQ(folderNames(), std::set<std::string>{}) << c.what;
        }
        std::filesystem::current_path("..");
    }
}
