// File > Save and File > Save As: the worked example and the empty project written as the
// committed files, the inch-mode work area, the name and overwrite questions, failed writes that
// keep the old file and the project, the existence test, one rout-index line per object line, and
// the modified-since-save test.
#include "tests/files/projectfixture.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

#include "files/checksum.h"
#include "model/compute.h"
#include "render/drawobject.h"

#include <algorithm>
#include <memory>
#include <sstream>

namespace {

using projecttest::goldenPath;
using projecttest::ProjectTest;
using projecttest::uiText;
namespace slots = projectslots;

const std::string NotSaved = "File not saved.";

// Save, and Save As over "project.cad" with Yes to the overwrite question.
struct SaveCommand {
    const char* name;
    void (TForm_Mivelta::*command)(TObject*);
    bool dialog;
};
const SaveCommand SaveCommands[] = {
    {"Save", &TForm_Mivelta::FileSaveClickEvent, false},
    {"Save As", &TForm_Mivelta::FileSaveAsClickEvent, true},
};

class ProjectSave : public ProjectTest {
protected:
    // Save As to `path`, the dialog confirmed.
    static void saveAs(const std::string& path) {
        seam().QueueFile(path);
        f().FileSaveAsClickEvent(&f());
    }

    // Runs `c` over "project.cad" where it must fail: 0 when it said "File not saved." and the
    // project still counts as changed, 1 without the message, 2 when it counts as saved.
    static int saveRefused(const SaveCommand& c) {
        freshSeam();
        if (c.dialog) {
            seam().QueueFile("project.cad");
            seam().QueueBox(IDYES);
        }
        seam().QueueBox(IDOK);
        (f().*c.command)(&f());
        if (boxTexts().back() != NotSaved) {
            return 1;
        }
        return projectmodifiedcheck(f()) ? 0 : 2;
    }
};

TEST_F(ProjectSave, WritesTheWorkedExampleAndTheEmptyProjectAsTheCommittedFiles) {
    struct Case {
        const char* name;
        std::function<void()> build;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"empty project", [] {}, goldenPath("empty.cad")},
        {"worked example", [] { workedExample(); }, fixturePath("oneline.cad")},
    };
    for (const Case& c : cases) {
        freshDocument();
        c.build();
        std::filesystem::remove("project.cad");
        saveAs("project.cad");
        EXPECT_EQ(readText("project.cad"), readText(c.expected)) << c.name;
        EXPECT_TRUE(seam().boxes.empty()) << c.name;
        EXPECT_EQ(f().projectfilename, "project.cad") << c.name;
        EXPECT_EQ(f().Caption(), "Mivelta : project.cad") << c.name;
        EXPECT_FALSE(projectmodifiedcheck(f())) << c.name;

        // Save writes back to the project's file with no dialog and no question.
        writeText("project.cad", "changed meanwhile");
        f().FileSaveClickEvent(&f());
        EXPECT_EQ(readText("project.cad"), readText(c.expected)) << c.name;
        EXPECT_EQ(seam().fileDialogs.size(), 1u) << c.name;
        EXPECT_TRUE(seam().boxes.empty()) << c.name;
    }
    const auto& dialog = seam().fileDialogs.front();
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "Save File to cad Format");
    EXPECT_EQ(dialog.filter, "\"cad Files\"|*.cad");
}

TEST_F(ProjectSave, TheInchModeWorkAreaIsWrittenInCentimetres) {
    unitconv.metric = false;
    unitconv.imperial = true;
    f().workwidth = 23.125;
    f().workheight = 15.125;
    workedExample();
    saveAs("inch.cad");
    const std::string text = readText("inch.cad");
    EXPECT_EQ(text.substr(0, text.find('\n') + 1),
              "1 0.635000 3 58.737500 38.417500 0 112819 -1\n");
    EXPECT_TRUE(verifyCheckSum("inch.cad"));
}

TEST_F(ProjectSave, SaveAsksForANameOnlyWhenTheProjectHasNone) {
    writeText("existing.cad", "old");
    struct Case {
        const char* name;
        std::function<void()> answers;
        std::vector<std::string> boxes;
        std::string written;     // the file that must hold the project, "" none
        std::string projectname; // afterwards
    };
    const std::vector<Case> cases = {
        {"dialog cancelled", [] { seam().QueueFileCancel(); }, {NotSaved}, "", ""},
        {"new name", [] { seam().QueueFile("new.cad"); }, {}, "new.cad", "new.cad"},
        {"existing name, No",
         [] {
             seam().QueueFile("existing.cad");
             seam().QueueBox(IDNO);
         },
         {uiText(slots::Overwrite)},
         "",
         ""},
        {"existing name, Yes",
         [] {
             seam().QueueFile("existing.cad");
             seam().QueueBox(IDYES);
         },
         {uiText(slots::Overwrite)},
         "existing.cad",
         "existing.cad"},
    };
    for (const Case& c : cases) {
        freshDocument();
        workedExample();
        c.answers();
        if (!c.boxes.empty() && c.boxes.front() == NotSaved) {
            seam().QueueBox(IDOK);
        }
        f().FileSaveClickEvent(&f());
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
        EXPECT_EQ(f().projectfilename, c.projectname) << c.name;
        if (c.written.empty()) {
            EXPECT_TRUE(projectmodifiedcheck(f())) << c.name;
            EXPECT_EQ(readText("existing.cad"), "old") << c.name;
            EXPECT_EQ(f().Caption(), "Mivelta") << c.name;
        } else {
            EXPECT_EQ(readText(c.written), readText(fixturePath("oneline.cad"))) << c.name;
            EXPECT_FALSE(projectmodifiedcheck(f())) << c.name;
            EXPECT_EQ(f().Caption(), "Mivelta : " + c.written) << c.name;
        }
    }
}

TEST_F(ProjectSave, SaveAsToTheProjectsOwnFileAsksBeforeOverwriting) {
    workedExample();
    saveAs("own.cad");
    add(projecttest::lineAt(0, 0, 0, 14400));
    seam().QueueFile("own.cad");
    seam().QueueBox(IDNO);
    f().FileSaveAsClickEvent(&f());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(slots::Overwrite)});
    EXPECT_EQ(readText("own.cad"), readText(fixturePath("oneline.cad")));
    EXPECT_TRUE(projectmodifiedcheck(f()));
}

// A failed write leaves the old file as it was, the project unsaved under its old name and
// caption, and says "File not saved.".
TEST_F(ProjectSave, AFailedWriteKeepsTheOldFileAndTheProject) {
    workedExample();
    saveAs("project.cad");
    const std::string old = readText("project.cad");
    for (int i = 0; i < 400; ++i) {
        add(projecttest::lineAt(i, i, i + 14400, i));
    }
    writeText("plain", "not a folder");

    // Save As through a parent that is a regular file.
    seam().QueueFile("plain/project.cad");
    seam().QueueBox(IDOK);
    f().FileSaveAsClickEvent(&f());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(slots::SaveAsNotSaved)});
    EXPECT_EQ(seam().boxes.back().caption, "      Warning !");
    EXPECT_EQ(f().projectfilename, "project.cad");
    EXPECT_EQ(f().Caption(), "Mivelta : project.cad");
    EXPECT_TRUE(projectmodifiedcheck(f()));

    // Save and Save As over the old file, in a child whose files may hold 4 KB.
    for (const SaveCommand& c : SaveCommands) {
        const int code = inChildWithFileLimit(4096, [&] {
            const int refused = saveRefused(c);
            if (refused != 0) {
                return refused;
            }
            return f().Caption() == "Mivelta : project.cad" ? 0 : 3;
        });
        EXPECT_EQ(code, 0) << c.name;
        EXPECT_EQ(readText("project.cad"), old) << c.name;
        EXPECT_EQ(folderNames(), (std::set<std::string>{"plain", "project.cad"})) << c.name;
    }

    // Without the limit the same project is saved.
    freshSeam();
    f().FileSaveClickEvent(&f());
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_TRUE(verifyCheckSum("project.cad"));
    EXPECT_FALSE(projectmodifiedcheck(f()));
}

// A project file its user may not write cannot be opened for writing: Save, and Save As with Yes
// to the overwrite question, say "File not saved." and leave it, though the folder would take a
// new file beside it.
TEST_F(ProjectSave, AFileItsUserMayNotWriteIsNotSavedOver) {
    std::filesystem::create_directory("shared");
    ASSERT_EQ(chmod("shared", 0777), 0);
    std::filesystem::current_path("shared");
    workedExample();
    saveAs("project.cad");
    const std::string old = readText("project.cad");
    ASSERT_EQ(chmod("project.cad", 0444), 0);
    add(projecttest::lineAt(0, 0, 0, 14400));

    for (const SaveCommand& c : SaveCommands) {
        const int code = inChildWithFileLimit(RLIM_INFINITY, [&] {
            // Root writes whatever it likes: the save runs as a user without that right.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                return 10;
            }
            return saveRefused(c);
        });
        EXPECT_EQ(code, 0) << c.name;
        EXPECT_EQ(readText("project.cad"), old) << c.name;
        struct stat st;
        ASSERT_EQ(stat("project.cad", &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."),
                                std::filesystem::directory_iterator()),
                  1)
            << c.name << ": no file beside it";
    }
}

// A folder that takes no new file: the project file in it may be written, but the save goes
// through a new file beside it. Every save says "File not saved.", keeps the project changed,
// and leaves the folder as it was; a name taken by a folder is no file to save into either.
TEST_F(ProjectSave, AFolderThatTakesNoNewFileKeepsItsProjectFile) {
    std::filesystem::create_directory("locked");
    std::filesystem::current_path("locked");
    std::filesystem::create_directory("taken.cad");
    workedExample();
    saveAs("project.cad");
    const std::string old = readText("project.cad");
    ASSERT_EQ(chmod("project.cad", 0666), 0);
    ASSERT_EQ(chmod(".", 0555), 0);
    // Writable again whatever the test ends with, so that its folder can be removed.
    const std::shared_ptr<void> unlock(nullptr, [](void*) { chmod(".", 0755); });
    add(projecttest::lineAt(0, 0, 0, 14400));

    // The dialog's answers, then the command.
    struct Case {
        const char* name;
        const char* chosen; // the name chosen in Save As, nullptr for Save
        bool overwrite;     // the overwrite question is asked (and answered Yes)
    };
    const std::vector<Case> cases = {
        {"Save over the project's file", nullptr, false},
        {"Save As over it", "project.cad", true},
        {"Save As a new name", "other.cad", false},
        {"Save As a folder's name", "taken.cad", true},
    };
    for (const Case& c : cases) {
        const int code = inChildWithFileLimit(RLIM_INFINITY, [&] {
            // Root creates files anywhere: the save runs as a user without that right.
            if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) {
                return 10;
            }
            freshSeam();
            std::vector<std::string> boxes;
            if (c.chosen != nullptr) {
                seam().QueueFile(c.chosen);
            }
            if (c.overwrite) {
                seam().QueueBox(IDYES);
                boxes.push_back(uiText(slots::Overwrite));
            }
            seam().QueueBox(IDOK);
            boxes.push_back(
                uiText(c.chosen != nullptr ? slots::SaveAsNotSaved : slots::SaveNotSaved));
            if (c.chosen != nullptr) {
                f().FileSaveAsClickEvent(&f());
            } else {
                f().FileSaveClickEvent(&f());
            }
            if (boxTexts() != boxes) {
                return 1;
            }
            return projectmodifiedcheck(f()) && f().projectfilename == "project.cad" &&
                           f().Caption() == "Mivelta : project.cad"
                       ? 0
                       : 2;
        });
        EXPECT_EQ(code, 0) << c.name;
        EXPECT_EQ(readText("project.cad"), old) << c.name;
        EXPECT_EQ(folderNames(), (std::set<std::string>{"project.cad", "taken.cad"})) << c.name;
        EXPECT_TRUE(std::filesystem::is_empty("taken.cad")) << c.name;
    }
}

// Something that stands at the chosen path but cannot be read is no absent file: the overwrite
// question comes first.
TEST_F(ProjectSave, AnExistingFileThatCannotBeReadIsAskedAbout) {
    const int fd = projecttest::socketAt("socket.cad");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(std::fopen("socket.cad", "r"), nullptr) << "a socket cannot be opened";

    workedExample();
    seam().QueueFile("socket.cad");
    seam().QueueBox(IDNO);
    f().FileSaveAsClickEvent(&f());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(slots::Overwrite)});
    struct stat st;
    ASSERT_EQ(stat("socket.cad", &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    close(fd);

    // A file without read permission, seen by a user who may not read it.
    writeText("private.cad", "kept");
    ASSERT_EQ(chmod("private.cad", 0), 0);
    writeText("plain", "");
    const int code = inChildWithFileLimit(RLIM_INFINITY, [] {
        if (geteuid() == 0 && setuid(65534) != 0) {
            return 10;
        }
        if (std::fopen("private.cad", "r") != nullptr) {
            return 11;
        }
        const bool right = ProjectFileExists("private.cad") && ProjectFileExists(".") &&
                           !ProjectFileExists("absent.cad") &&
                           !ProjectFileExists("plain/project.cad") && !ProjectFileExists("");
        return right ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
}

// A named pipe at the chosen name is no file to replace: with nobody reading it the save is
// refused at once, not left waiting for a reader with the project unsaved.
TEST_F(ProjectSave, ANamedPipeNobodyReadsIsNotSaved) {
    ASSERT_EQ(mkfifo("pipe.cad", 0644), 0);
    workedExample();
    struct Case {
        const char* name;
        std::function<void()> command;
        std::vector<std::string> boxes;
    };
    const std::vector<Case> cases = {
        {"Save As",
         [] {
             seam().QueueFile("pipe.cad");
             seam().QueueBox(IDYES);
             seam().QueueBox(IDOK);
             f().FileSaveAsClickEvent(&f());
         },
         {uiText(slots::Overwrite), NotSaved}},
        {"New, Yes to the question",
         [] {
             seam().QueueBox(IDYES);
             seam().QueueFile("pipe.cad");
             seam().QueueBox(IDYES);
             seam().QueueBox(IDOK);
             f().FileNewClickEvent(&f());
         },
         {uiText(slots::NewQuestion), uiText(slots::Overwrite), NotSaved}},
    };
    for (const Case& c : cases) {
        const int code = inChildWithFileLimit(RLIM_INFINITY, [&] {
            alarm(10); // ends a child that waits
            freshSeam();
            c.command();
            if (boxTexts() != c.boxes) {
                return 1;
            }
            return f().objnum == 1 && projectmodifiedcheck(f()) ? 0 : 2;
        });
        EXPECT_EQ(code, 0) << c.name << " (-1: it waited for a reader)";
    }
    struct stat st;
    ASSERT_EQ(stat("pipe.cad", &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// A pipe whose reader leaves before the project has been written fails the save: the program
// (started with the broken-pipe signal at its default, as from the desktop) is not ended by it.
TEST_F(ProjectSave, ANamedPipeWhoseReaderLeavesIsNotSaved) {
    ASSERT_EQ(mkfifo("pipe.cad", 0644), 0);
    // More text than a pipe holds, so that the writing goes on after the reader has gone.
    for (int i = 0; i < 10000; ++i) {
        add(projecttest::lineAt(i, 0, i, 14400));
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t reader = fork();
    ASSERT_NE(reader, -1);
    if (reader == 0) {
        // Open at once without a writer, wait for the first text, take a little and leave.
        const int fd = open("pipe.cad", O_RDONLY | O_NONBLOCK);
        const char opened = fd >= 0 ? 1 : 0;
        if (write(ready[1], &opened, 1) != 1 || fd < 0) {
            _exit(1);
        }
        pollfd text = {fd, POLLIN, 0};
        char buffer[16];
        if (poll(&text, 1, 10000) != 1 || read(fd, buffer, sizeof buffer) <= 0) {
            _exit(2);
        }
        _exit(0);
    }
    close(ready[1]);
    char opened = 0;
    ASSERT_EQ(read(ready[0], &opened, 1), 1);
    close(ready[0]);
    ASSERT_EQ(opened, 1);

    const int code = inChildWithFileLimit(RLIM_INFINITY, [] {
        signal(SIGPIPE, SIG_DFL);
        alarm(10); // ends a child that waits
        freshSeam();
        seam().QueueFile("pipe.cad");
        seam().QueueBox(IDYES);
        seam().QueueBox(IDOK);
        f().FileSaveAsClickEvent(&f());
        if (boxTexts() != std::vector<std::string>{uiText(slots::Overwrite), NotSaved}) {
            return 1;
        }
        return f().projectfilename.empty() && projectmodifiedcheck(f()) ? 0 : 2;
    });
    int status = 0;
    ASSERT_EQ(waitpid(reader, &status, 0), reader);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the reader took some text";
    EXPECT_EQ(code, 0) << "-1: the broken pipe ended the program";
}

TEST_F(ProjectSave, AnIntegrityCorrectionSavesNothing) {
    for (auto command :
         {&TForm_Mivelta::FileSaveClickEvent, &TForm_Mivelta::FileSaveAsClickEvent}) {
        freshDocument();
        workedExample();
        RoutedFlagArray[0] = true; // routed, but there is no rout object
        seam().QueueBox(IDOK);
        (f().*command)(&f());
        EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(535)});
        EXPECT_TRUE(seam().fileDialogs.empty());
        EXPECT_FALSE(RoutedFlagArray[0]);
    }
    EXPECT_EQ(folderNames(), std::set<std::string>{});
}

// An empty slot below the object count writes neither an object line nor a rout-index line, so
// every later object keeps its own routing when the file is opened again.
TEST_F(ProjectSave, EachObjectLineHasItsOwnRoutIndexLine) {
    const int32_t a = add(projecttest::lineAt(0, 0, 14400, 0));
    add(EmptyObjectRecord);
    const int32_t b = add(projecttest::pointAt(7200, 7200, 3));
    const int32_t c = add(projecttest::arcAt(0, 0, 7200));
    route(c);
    route(a);
    route(b);
    saveAs("gap.cad");

    std::vector<std::string> lines;
    {
        std::istringstream in(readText("gap.cad"));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
    }
    const auto at = [&](const std::string& marker) {
        return std::find(lines.begin(), lines.end(), marker) - lines.begin();
    };
    EXPECT_EQ(at("7777777 ") - at("1111111 ") - 1, 3);
    EXPECT_EQ(at("9999999 ") - at("8888888 ") - 1, 3);

    seam().QueueFile("gap.cad");
    f().Open1Click(&f());
    ASSERT_EQ(f().objnum, 3);
    for (int32_t i = 0; i < 3; ++i) {
        ASSERT_TRUE(RoutedFlagArray[i]) << i;
        EXPECT_EQ(RoutObjectArray[RoutIndexArray[i]], ObjectArray[i]) << i;
    }
    EXPECT_EQ(ObjectArray[1].objtype, ObjPoint);
    EXPECT_EQ(RoutIndexArray[1], 2);
}

// ---- the modified-since-save test

TEST_F(ProjectSave, EveryChangeToTheSavedProjectCounts) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool modified;
    };
    // 1,000 lines, 3 routed; a twin of line 1 at 999 for moving routing alone.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"the last object deleted", [] { --f().objnum; }, true},
        {"an empty object appended", [] { ++f().objnum; }, true},
        {"an object far down the drawing moved", [] { ObjectArray[900].x2 += 1; }, true},
        {"a depth changed by a millionth", [] { ObjectArray[5].depth += 1e-6; }, true},
        {"a rout object changed", [] { RoutObjectArray[2].diameter = 0.635; }, true},
        {"the last rout dropped", [] { --f().tracecnt; }, true},
        {"routing moved to an identical object",
         [] {
             RoutedFlagArray[999] = true;
             RoutIndexArray[999] = RoutIndexArray[1];
             RoutedFlagArray[1] = false;
             RoutIndexArray[1] = -1;
         },
         true},
        {"changed and changed back",
         [] {
             ObjectArray[7].y1 = 77;
             ObjectArray[7] = SavedObjectArray[7];
         },
         false},
        {"a slot beyond the drawing written", [] { ObjectArray[5000].x1 = 5; }, false},
        {"a stale rout index behind a clear flag", [] { RoutIndexArray[10] = 0; }, false},
    };
    for (const Case& c : cases) {
        f().varinitnewcadobjects();
        for (int i = 0; i < 1000; ++i) {
            add(projecttest::lineAt(i * 10, 0, i * 10, 14400));
        }
        ObjectArray[999] = ObjectArray[1];
        route(1);
        route(500);
        route(998);
        TakeSavedCopies(f());
        c.change();
        EXPECT_EQ(projectmodifiedcheck(f()), c.modified) << c.name;
    }
}

TEST_F(ProjectSave, UndoBackToTheSavedStateIsUnmodified) {
    workedExample();
    saveAs("undo.cad");
    drawobject.Undo();
    add(projecttest::lineAt(0, 0, 0, 14400));
    drawobject.Undo();
    EXPECT_TRUE(projectmodifiedcheck(f()));
    f().UndoClkfunc();
    EXPECT_EQ(f().objnum, 1);
    EXPECT_FALSE(projectmodifiedcheck(f()));
}

} // namespace
