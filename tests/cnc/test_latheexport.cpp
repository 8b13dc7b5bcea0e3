// Machine > Export for the lathe, driven as its menu item drives it with the dialogs and boxes
// answered through the test seam: nothing at all while the lathe features are off, both files of
// the worked example byte for byte, every question and its answers, the integrity refusal, an
// empty rout sequence, settings that are not numbers, a script that cannot be read back, and
// failing writes (a parent that is a file, /dev/full, a file-size limit) that leave no file
// looking complete. Both exports ask before replacing a file that exists but cannot be read.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/cnc/exportkit.h"
#include "tests/cnc/routfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"

namespace {

using exportkit::folderNames;
using exportkit::writeText;

const char* const Reminder =
    "Prior to creating your rout script and g-code files, you must rout your objects.\n\n<First "
    "go to : Menu | Machine -> Rout Semi-Automatically or (CTRL+R)> then click on the objects "
    "that you would like have routed.\n\n<Second go to : Menu | Machine -> Export '.rs' and "
    "G-Code '.nc'\n\nnote : If you omitted these steps just press 'Cancel' at the File Save "
    "Prompt.";
const char* const ReminderTitle = "Rout your objects before exporting !";
const char* const NotSaved = "File not saved.";
const char* const Exists = "File already exist. Yes to Overwrite, No to Exit without save.";
const char* const Warning6 = "      Warning !";

// A Unix socket at `name`: it exists, but no program can open it as a file.
int makeSocket(const std::string& name) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        return -1;
    }
    return fd;
}

class LatheExport : public modeltest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        refocusmain = false;
        lathemode = true;
        // The worked example in millimetres: two lines 31 units apart at 0.4 cm, a line at
        // depth 0 and a drill point at 0.4 cm.
        route(add(routtest::line(10000, 20000, 15669, 20000, 0.4)));
        route(add(routtest::line(15700, 20000, 15700, 25000, 0.4)));
        route(add(routtest::line(30000, 25000, 40000, 25000, 0.0)));
        route(add(routtest::point(40000, 30000, 0.4)));
        // A folder of its own, so that the files the export leaves are all that is there.
        std::filesystem::create_directory("job");
        std::filesystem::current_path("job");
    }
    void TearDown() override {
        std::filesystem::current_path(vcltest::tempDir());
        lathemode = true;
        DocumentTest::TearDown();
    }

    static vcl::TestSeam& seam() { return vcltest::seam(); }
    static void exportLathe() { f().Export2Click(f().Export2); }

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
    static std::string reminder() { return box(ReminderTitle, Reminder); }

    static void clearSeam() {
        seam().boxes.clear();
        seam().fileDialogs.clear();
        seam().boxAnswers.clear();
        seam().fileAnswers.clear();
    }
};

} // namespace

TEST_F(LatheExport, DoesNothingAtAllWhileTheLatheFeaturesAreOff) {
    lathemode = false;
    f().Tag = 0;
    f().keyhandled = false;
    exportLathe();
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_TRUE(seam().fileDialogs.empty());
    // Not even the Esc step-back, which asks for the deferred repaint.
    EXPECT_EQ(f().Tag, 0);
    EXPECT_FALSE(f().keyhandled);
    EXPECT_FALSE(refocusmain);
    EXPECT_EQ(folderNames(), std::set<std::string>{});

    lathemode = true;
    seam().QueueBox(IDOK);
    seam().QueueFileCancel();
    seam().QueueBox(IDOK);
    exportLathe();
    EXPECT_EQ(f().Tag, 2);
}

TEST_F(LatheExport, WritesBothFilesOfTheWorkedExample) {
    designattr.materialcode = 1;
    f().depthofsinglecut = 0.77;
    seam().QueueBox(IDOK);
    seam().QueueFile("part.rs");
    seam().QueueFile("part.nc");
    exportLathe();
    EXPECT_EQ(boxes(), std::vector<std::string>{reminder()});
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
    EXPECT_EQ(routtest::readWhole("part.rs"), routtest::golden("lathe_worked_example.rs"));
    EXPECT_EQ(routtest::readWhole("part.nc"), routtest::golden("lathe_worked_example.nc"));
    EXPECT_TRUE(refocusmain);
    // The lathe export leaves the depth of single cut alone.
    EXPECT_EQ(f().depthofsinglecut, 0.77);
    EXPECT_EQ(f().SaveDialog2->FileName, "part.rs");
    EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc", "part.rs"}));
}

// Each way the questions can be answered, and what is left on disk.
TEST_F(LatheExport, DialogsQuestionsAndFailedWrites) {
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
        {"the G-code's dialog cancelled: the script stays",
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
        {"the script on a full disk: nothing to read back, no G-code asked for",
         {},
         {"full.rs"},
         {IDYES, IDOK},
         {box(Warning6, Exists), box(Warning6, NotSaved)},
         {},
         "",
         ""},
        {"the G-code on a full disk",
         {},
         {"part.rs", "full.nc"},
         {IDYES, IDOK},
         {box(Warning6, Exists), box(Warning6, NotSaved)},
         {"part.rs"},
         "=",
         ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("work");
        std::filesystem::create_directory("work");
        std::filesystem::current_path("work");
        clearSeam();
        for (const auto& [name, text] : c.before) {
            writeText(name, text);
        }
        // A full disk: the export writes through the link into the device.
        std::filesystem::create_symlink("/dev/full", "full.rs");
        std::filesystem::create_symlink("/dev/full", "full.nc");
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
        exportLathe();
        std::vector<std::string> expected = {reminder()};
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(boxes(), expected) << c.what;
        EXPECT_EQ(seam().fileDialogs.size(), c.files.size()) << c.what;
        std::set<std::string> after = c.after;
        after.insert({"full.nc", "full.rs"});
        EXPECT_EQ(folderNames(), after) << c.what;
        if (c.after.count("part.rs") != 0) {
            EXPECT_EQ(routtest::readWhole("part.rs"),
                      c.rs == "=" ? routtest::golden("lathe_worked_example.rs") : c.rs)
                << c.what;
        }
        if (c.after.count("part.nc") != 0) {
            EXPECT_EQ(routtest::readWhole("part.nc"),
                      c.nc == "=" ? routtest::golden("lathe_worked_example.nc") : c.nc)
                << c.what;
        }
        EXPECT_TRUE(refocusmain) << c.what;
        std::filesystem::current_path("..");
        refocusmain = false;
    }
}

// Routing that contradicts itself is cleared by the check and the export stops at its message.
TEST_F(LatheExport, InconsistentRoutingStopsBeforeAnyDialog) {
    RoutIndexArray[1] = 7; // names no rout object
    seam().QueueBox(IDOK);
    exportLathe();
    EXPECT_EQ(boxes(), std::vector<std::string>{box(
                           "Warning !",
                           "An error in the integrity of the routed elements has been detected "
                           "and automatically corrected. Please re-defined your routing sequence "
                           "then proceed.")});
    EXPECT_TRUE(seam().fileDialogs.empty());
    EXPECT_EQ(f().tracecnt, 0);
    EXPECT_EQ(folderNames(), std::set<std::string>{});
}

// An empty rout sequence is no error: the reminder, an empty script and a G-code file with only
// its frame (no spindle).
TEST_F(LatheExport, EmptyRoutSequenceWritesBothFiles) {
    f().tracecnt = 0;
    for (int32_t i = 0; i < f().objnum; ++i) {
        RoutedFlagArray[i] = false;
        RoutIndexArray[i] = -1;
    }
    seam().QueueBox(IDOK);
    seam().QueueFile("empty.rs");
    seam().QueueFile("empty.nc");
    exportLathe();
    EXPECT_EQ(boxes(), std::vector<std::string>{reminder()});
    EXPECT_EQ(routtest::readWhole("empty.rs"), "");
    EXPECT_EQ(routtest::readWhole("empty.nc"), "N0 G21\nN10 G61\nN20 G90\nN30 M02\n");
}

// Settings that are not numbers would print "nan" into a file: "File not saved." and no file of
// that kind.
TEST_F(LatheExport, SettingsThatAreNotNumbersSaveNothing) {
    struct Case {
        const char* what;
        std::function<void()> change;
        size_t dialogs;
        std::set<std::string> after;
    } cases[] = {
        {"a bridged gap that is not a number", [] { f().holdzdistance = std::nan(""); }, 1, {}},
        {"an infinite rapid rate", [] { f().rapidrate = INFINITY; }, 2, {"lathe.rs"}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("work");
        std::filesystem::create_directory("work");
        std::filesystem::current_path("work");
        clearSeam();
        f().holdzdistance = 0.15875;
        f().rapidrate = -1.0;
        c.change();
        seam().QueueBox(IDOK);
        seam().QueueFile("lathe.rs");
        seam().QueueFile("lathe.nc");
        seam().QueueBox(IDOK);
        exportLathe();
        EXPECT_EQ(boxes(), (std::vector<std::string>{reminder(), box(Warning6, NotSaved)}))
            << c.what;
        EXPECT_EQ(seam().fileDialogs.size(), c.dialogs) << c.what;
        EXPECT_EQ(folderNames(), c.after) << c.what;
        std::filesystem::current_path("..");
    }
}

// A script that is written but cannot be read back gives no G-code: "File not saved.", where it
// used to end silently. The old script's permissions carry over to the new one, so a script that
// its user may write but not read is such a file.
TEST_F(LatheExport, AScriptThatCannotBeReadBackSaysFileNotSaved) {
    std::filesystem::create_directory("locked");
    ASSERT_EQ(chmod("locked", 0777), 0);
    std::filesystem::current_path("locked");
    writeText("part.rs", "old script");
    ASSERT_EQ(chmod("part.rs", 0200), 0);
    // The user the export runs as owns the script, so it may write it (not read it).
    if (geteuid() == 0) {
        ASSERT_EQ(chown("part.rs", 65534, 65534), 0);
    }
    seam().QueueBox(IDOK);
    seam().QueueFile("part.rs");
    seam().QueueBox(IDYES);
    seam().QueueBox(IDOK);
    const int code = exportkit::inChildWithFileLimit(RLIM_INFINITY, [] {
        // Root reads whatever it likes: the export runs as a user without that right.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
            return 100;
        }
        exportLathe();
        const bool notsaved = !seam().boxes.empty() && seam().boxes.back().text == NotSaved;
        return (notsaved ? 1 : 0) + 2 * int(seam().fileDialogs.size()) +
               8 * int(seam().boxes.size());
    });
    // The reminder, the overwrite question and "File not saved."; one dialog.
    EXPECT_EQ(code, 1 + 2 * 1 + 8 * 3);
    EXPECT_EQ(folderNames(), std::set<std::string>{"part.rs"});
    ASSERT_EQ(chmod("part.rs", 0600), 0);
    EXPECT_EQ(routtest::readWhole("part.rs"), routtest::golden("lathe_worked_example.rs"));
}

// A file-size limit in a child process stops the writes part way: "File not saved.", and the
// files of those names keep their old contents, with no temporary file left beside them.
TEST_F(LatheExport, FileSizeLimitLeavesNoFileLookingComplete) {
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
        clearSeam();
        seam().QueueBox(IDOK);
        seam().QueueFile("part.rs");
        seam().QueueBox(IDYES);
        seam().QueueFile("part.nc");
        seam().QueueBox(IDYES);
        const int code = exportkit::inChildWithFileLimit(c.limit, [] {
            exportLathe();
            const bool notsaved = !seam().boxes.empty() && seam().boxes.back().text == NotSaved;
            return (notsaved ? 1 : 0) + 2 * int(seam().fileDialogs.size());
        });
        EXPECT_EQ(code, 1 + 2 * int(c.dialogs)) << c.what;
        EXPECT_EQ(routtest::readWhole("part.rs"),
                  c.scriptwritten ? routtest::golden("lathe_worked_example.rs") : "old script")
            << c.what;
        EXPECT_EQ(routtest::readWhole("part.nc"), "old g-code") << c.what;
        EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc", "part.rs"})) << c.what;
    }
}

// Something that exists but cannot be opened as a file (a socket) is asked about before either
// export replaces it, never taken as absent; No leaves it, Yes meets a name that cannot be
// written and says "File not saved.".
TEST_F(LatheExport, BothExportsAskBeforeReplacingWhatCannotBeRead) {
    const int fd = makeSocket("part.rs");
    ASSERT_GE(fd, 0);
    struct stat st;
    ASSERT_EQ(stat("part.rs", &st), 0);
    ASSERT_TRUE(S_ISSOCK(st.st_mode));
    for (auto command : {&TForm_Mivelta::Export1Click, &TForm_Mivelta::Export2Click}) {
        for (int answer : {IDNO, IDYES}) {
            clearSeam();
            seam().QueueBox(IDOK);
            seam().QueueFile("part.rs");
            seam().QueueBox(answer);
            if (answer == IDYES) {
                seam().QueueBox(IDOK);
            }
            (f().*command)(&f());
            const std::vector<std::string> shown = boxes();
            ASSERT_GE(shown.size(), 2u);
            EXPECT_EQ(shown[1], box(Warning6, Exists));
            EXPECT_EQ(shown.size(), answer == IDYES ? 3u : 2u);
            if (answer == IDYES) {
                EXPECT_EQ(shown[2], box(Warning6, NotSaved));
            }
            ASSERT_EQ(stat("part.rs", &st), 0);
            EXPECT_TRUE(S_ISSOCK(st.st_mode));
            EXPECT_EQ(folderNames(), std::set<std::string>{"part.rs"});
        }
    }
    close(fd);
}
