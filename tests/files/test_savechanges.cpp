// The save-changes question before New, Open, Import G-Code, Exit and closing the window: every
// answer and every way the save can fail, with the project kept wherever it was not saved; Exit's
// name that was not chosen this time; an unchanged project that asks nothing; the integrity
// correction; New's empty project and status line; the exit routine through the layer's exit.
#include "tests/files/projectfixture.h"

#include "dialogs/Parabolic_parameters.h"
#include "files/checksum.h"
#include "model/staticinit.h"
#include "render/Rendering3d.h"
#include "vcl/extctrls.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <tuple>

namespace {

using projecttest::DocumentImage;
using projecttest::ProjectTest;
using projecttest::uiText;
using vcltest::seam;
namespace slots = projectslots;

const std::string IdleTip = "TIP : 'select a MENU Command'";
const std::string OpenTitle = "Open cad Format File";
const std::string ImportTitle = "Open nc Format File";

// How a command ended.
enum class Outcome {
    Kept,   // the command ended and the project is as it was
    WentOn, // New emptied the project, Open or the import showed its dialog, Exit or closing ended
            // the process
};

struct Command {
    const char* name;
    int question;
    int notsaved;
    bool exit;
};

const std::vector<Command> commands = {
    {"New", slots::NewQuestion, slots::NewNotSaved, false},
    {"Open", slots::OpenQuestion, slots::OpenNotSaved, false},
    {"Exit", slots::ExitQuestion, slots::OpenNotSaved, true},
    {"Close", slots::CloseQuestion, slots::OpenNotSaved, true},
    {"ImportGCode", slots::OpenQuestion, slots::OpenNotSaved, false},
};

class SaveChanges : public ProjectTest {
protected:
    // Runs the command; an Open that goes on has its dialog cancelled.
    static Outcome run(const Command& c) {
        const std::string name = c.name;
        try {
            if (name == "New") {
                f().FileNewClickEvent(&f());
                return f().objnum == 0 ? Outcome::WentOn : Outcome::Kept;
            }
            if (name == "Open") {
                seam().QueueFileCancel();
                f().Open1Click(&f());
                const auto titles = dialogTitles();
                const bool shown =
                    std::find(titles.begin(), titles.end(), OpenTitle) != titles.end();
                if (!shown) {
                    seam().fileAnswers.pop_back();
                }
                return shown ? Outcome::WentOn : Outcome::Kept;
            }
            if (name == "ImportGCode") {
                seam().QueueFileCancel();
                f().ImportGCode1Click(&f());
                const auto titles = dialogTitles();
                const bool shown =
                    std::find(titles.begin(), titles.end(), ImportTitle) != titles.end();
                if (!shown) {
                    seam().fileAnswers.pop_back();
                }
                return shown ? Outcome::WentOn : Outcome::Kept;
            }
            if (name == "Exit") {
                f().Exit1Click(&f());
                return Outcome::Kept;
            }
            TCloseAction action = caHide;
            f().CloseWindowClicked(&f(), action);
            EXPECT_EQ(action, caNone) << "a window kept open refuses the closing";
            return Outcome::Kept;
        } catch (const vcl::TestExit& e) {
            EXPECT_EQ(e.code, 0);
            return Outcome::WentOn;
        }
    }

    // A modified project of 300 lines under the name "project.cad", whose file holds an older
    // state.
    static void modifiedProject() {
        freshDocument();
        std::filesystem::remove("project.cad");
        workedExample();
        seam().QueueFile("project.cad");
        f().FileSaveAsClickEvent(&f());
        for (int i = 0; i < 300; ++i) {
            add(projecttest::lineAt(i, 0, i, 14400));
        }
        freshSeam();
    }

    static std::string oldFile() { return readText(fixturePath("oneline.cad")); }
};

// ---- the matrix: each command with each answer, one test each (Exit and closing end the
// process)

struct Answer {
    const char* name;
    std::function<void()> queue;
    std::vector<std::string> extraboxes; // after the question
    Outcome document;                    // for New, Open and the import
    Outcome exit;                        // for Exit and closing
    bool saved;                          // "saved.cad" holds the project
};

const std::vector<Answer> answers = {
    {"Cancel", [] { seam().QueueBox(IDCANCEL); }, {}, Outcome::Kept, Outcome::Kept, false},
    {"No", [] { seam().QueueBox(IDNO); }, {}, Outcome::WentOn, Outcome::WentOn, false},
    {"YesSaved",
     [] {
         seam().QueueBox(IDYES);
         seam().QueueFile("saved.cad");
     },
     {},
     Outcome::WentOn,
     Outcome::WentOn,
     true},
    {"YesDialogCancelled",
     [] {
         seam().QueueBox(IDYES);
         seam().QueueFileCancel();
     },
     {},
     Outcome::Kept,
     Outcome::Kept,
     false},
    {"YesParentIsARegularFile",
     [] {
         seam().QueueBox(IDYES);
         seam().QueueFile("plain/saved.cad");
         seam().QueueBox(IDOK);
     },
     {"File not saved."},
     Outcome::Kept,
     Outcome::Kept,
     false},
    // Exit's question reads "No to Exit without save".
    {"YesExistingFileNotOverwritten",
     [] {
         seam().QueueBox(IDYES);
         seam().QueueFile("project.cad");
         seam().QueueBox(IDNO);
     },
     {"File already exist. Yes to Overwrite, No to Exit without save."},
     Outcome::Kept,
     Outcome::WentOn,
     false},
};

class SaveChangesMatrix : public SaveChanges,
                          public testing::WithParamInterface<std::tuple<size_t, size_t>> {};

TEST_P(SaveChangesMatrix, KeepsTheProjectUnlessSavedOrDiscarded) {
    const Command& c = commands[std::get<0>(GetParam())];
    const Answer& a = answers[std::get<1>(GetParam())];
    writeText("plain", "not a folder");
    modifiedProject();
    const DocumentImage before = document();
    a.queue();
    const Outcome outcome = run(c);
    EXPECT_EQ(outcome, c.exit ? a.exit : a.document);

    std::vector<std::string> boxes = {uiText(c.question)};
    boxes.insert(boxes.end(), a.extraboxes.begin(), a.extraboxes.end());
    EXPECT_EQ(boxTexts(), boxes);
    if (!a.extraboxes.empty() && a.extraboxes[0] == "File not saved.") {
        EXPECT_EQ(seam().boxes.back().text, uiText(c.notsaved));
        EXPECT_EQ(seam().boxes.back().caption, uiText(c.notsaved + 1));
    }
    EXPECT_EQ(readText("project.cad"), oldFile());
    if (a.saved) {
        ASSERT_TRUE(verifyCheckSum("saved.cad"));
        EXPECT_EQ(readCadProject("saved.cad").project.objects, before.objects);
    }
    std::set<std::string> names = {"plain", "project.cad"};
    if (a.saved) {
        names.insert("saved.cad");
    }
    EXPECT_EQ(folderNames(), names);
    if (outcome == Outcome::Kept) {
        EXPECT_EQ(document(), before);
        EXPECT_TRUE(projectmodifiedcheck(f()));
        EXPECT_EQ(f().projectfilename, "project.cad");
        EXPECT_EQ(f().Caption(), "Mivelta : project.cad");
    }
    if (outcome == Outcome::WentOn && c.exit) {
        EXPECT_FALSE(ObjectStoreAllocated()) << "the exit routine releases the store";
    }
}

INSTANTIATE_TEST_SUITE_P(AllAnswers, SaveChangesMatrix,
                         testing::Combine(testing::Range<size_t>(0, commands.size()),
                                          testing::Range<size_t>(0, 6)),
                         [](const testing::TestParamInfo<std::tuple<size_t, size_t>>& info) {
                             return std::string(commands[std::get<0>(info.param)].name) +
                                    answers[std::get<1>(info.param)].name;
                         });

// After Yes, a write that fails part way (a file-size limit) keeps the old file and the project.
TEST_F(SaveChanges, AWriteStoppedByAFileSizeLimitKeepsTheProject) {
    for (const Command& c : commands) {
        modifiedProject();
        const int code = inChildWithFileLimit(4096, [&] {
            const DocumentImage before = document();
            seam().QueueBox(IDYES);
            seam().QueueFile("project.cad");
            seam().QueueBox(IDYES); // overwrite
            seam().QueueBox(IDOK);  // "File not saved."
            if (run(c) != Outcome::Kept) {
                return 1;
            }
            if (boxTexts().back() != uiText(c.notsaved) || !seam().boxAnswers.empty()) {
                return 2;
            }
            return document() == before && projectmodifiedcheck(f()) ? 0 : 3;
        });
        EXPECT_EQ(code, 0) << c.name;
        EXPECT_EQ(readText("project.cad"), oldFile()) << c.name;
        EXPECT_EQ(folderNames(), std::set<std::string>{"project.cad"}) << c.name;
    }
}

// The save dialog remembers the name last chosen in it; a cancel in Exit's question must not
// write the project there.
TEST_F(SaveChanges, ExitWritesOnlyToANameChosenThisTime) {
    modifiedProject();
    ASSERT_EQ(f().SaveDialog1->FileName, "project.cad");
    for (const Command& c : {commands[2], commands[3]}) {
        freshSeam();
        seam().QueueBox(IDYES);
        seam().QueueFileCancel();
        EXPECT_EQ(run(c), Outcome::Kept) << c.name;
        EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(c.question)}) << c.name;
        EXPECT_EQ(readText("project.cad"), oldFile()) << c.name;
    }
}

class SaveChangesByCommand : public SaveChanges, public testing::WithParamInterface<size_t> {};

TEST_P(SaveChangesByCommand, AnUnchangedProjectAsksNothing) {
    const Command& c = commands[GetParam()];
    workedExample();
    seam().QueueFile("clean.cad");
    f().FileSaveAsClickEvent(&f());
    freshSeam();
    EXPECT_EQ(run(c), Outcome::WentOn);
    EXPECT_TRUE(seam().boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(AllCommands, SaveChangesByCommand,
                         testing::Range<size_t>(0, commands.size()),
                         [](const testing::TestParamInfo<size_t>& info) {
                             return std::string(commands[info.param].name);
                         });

TEST_F(SaveChanges, AnIntegrityCorrectionKeepsTheProgramRunning) {
    for (const Command& c : commands) {
        modifiedProject();
        RoutedFlagArray[3] = true; // routed, but there is no rout object
        seam().QueueBox(IDOK);
        EXPECT_EQ(run(c), Outcome::Kept) << c.name;
        EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(535)}) << c.name;
        EXPECT_EQ(f().objnum, 301) << c.name;
        EXPECT_FALSE(RoutedFlagArray[3]) << c.name;
    }
}

// Yes and a successful save in the question names the project after the saved file; the
// project stays modified when Open's dialog is then cancelled, so the next command asks again.
TEST_F(SaveChanges, TheQuestionsSaveNamesTheProjectButDoesNotMarkItSaved) {
    modifiedProject();
    seam().QueueBox(IDYES);
    seam().QueueFile("saved.cad");
    EXPECT_EQ(run(commands[1]), Outcome::WentOn);
    EXPECT_EQ(f().projectfilename, "saved.cad");
    EXPECT_EQ(f().Caption(), "Mivelta : saved.cad");
    EXPECT_TRUE(projectmodifiedcheck(f()));

    // The exit variant leaves name and caption.
    freshSeam();
    seam().QueueBox(IDYES);
    seam().QueueFile("exit.cad");
    EXPECT_EQ(run(commands[2]), Outcome::WentOn);
    EXPECT_TRUE(verifyCheckSum("exit.cad"));
    EXPECT_EQ(f().projectfilename, "saved.cad");
    EXPECT_EQ(f().Caption(), "Mivelta : saved.cad");
}

TEST_F(SaveChanges, NewGivesAnEmptyUnnamedProjectAndTheStatusLine) {
    workedExample();
    seam().QueueFile("project.cad");
    f().FileSaveAsClickEvent(&f());
    f().StaticText2->Width = 100;
    for (TControl* control :
         std::initializer_list<TControl*>{f().StaticText2, f().StaticText3, f().StaticText4,
                                          f().StaticText5, f().Shape1, f().Shape2}) {
        control->Visible = false;
    }
    f().statusshown = false;
    f().Grid1->Checked = true;
    f().horiparabola = true;
    f().ScrollBar1->Position = 40;
    f().ScrollBar2->Position = 30;
    f().languageindex = 1;

    f().FileNewClickEvent(&f());
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_EQ(document(), DocumentImage{});
    EXPECT_EQ(f().projectfilename, "");
    EXPECT_EQ(f().Caption(), "Mivelta");
    EXPECT_FALSE(projectmodifiedcheck(f()));
    EXPECT_EQ(f().StaticText3->Caption(), "Snap (F3) : OFF" + std::string(34, ' '));
    EXPECT_EQ(f().StaticText2->Width, 216);
    EXPECT_FALSE(f().Grid1->Checked);
    EXPECT_EQ(f().Grid1->Caption(), "Grille");
    for (TControl* control :
         std::initializer_list<TControl*>{f().StaticText2, f().StaticText3, f().StaticText4,
                                          f().StaticText5, f().Shape1, f().Shape2}) {
        EXPECT_TRUE(control->Visible);
    }
    EXPECT_TRUE(f().statusshown);
    EXPECT_EQ(f().StaticText4->Caption(), IdleTip);
    EXPECT_FALSE(f().horiparabola);
    EXPECT_EQ(f().ScrollBar1->Position, 0);
    EXPECT_EQ(f().ScrollBar2->Position, 0);

    // The next Save asks for a name.
    workedExample();
    seam().QueueFileCancel();
    seam().QueueBox(IDOK);
    f().FileSaveClickEvent(&f());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"File not saved."});
    EXPECT_EQ(dialogTitles().size(), 2u);
}

TEST_F(SaveChanges, TheExitRoutineReleasesEverythingAndEndsTheProcess) {
    Form_3DRendering->renderpoints = new RenderPoint*[RenderPointCapacity]();
    Form_3DRendering->renderpoints[0] = new RenderPoint;
    Form_3DRendering->renderpoints[RenderPointCapacity - 1] = new RenderPoint;
    Form_3DRendering->renderpointsready = true;
    f().Show();
    workedExample();
    seam().QueueBox(IDNO);
    try {
        f().Exit1Click(&f());
        ADD_FAILURE() << "the process did not end";
    } catch (const vcl::TestExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(slots::ExitQuestion)});
    EXPECT_FALSE(ObjectStoreAllocated());
    for (TBitmap* bitmap : UiBitmaps) {
        EXPECT_EQ(bitmap, nullptr);
    }
    EXPECT_EQ(Form_3DRendering->renderpoints, nullptr);
    EXPECT_FALSE(Form_3DRendering->renderpointsready);
    EXPECT_FALSE(f().Visible);
    EXPECT_TRUE(folderNames().empty());
}

} // namespace
