// The program entry: the sixteen windows created once in their fixed order with the main window
// first, the kept command-line text, the start-up's exception handler, the joining of the
// arguments, and the interim close of the secondary windows.
#include "app/winmain.h"

#include "app/Mivelta1.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Elecsymb.h"
#include "dialogs/Hatch.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Leader.h"
#include "dialogs/Line_parameters.h"
#include "dialogs/Parabolic_parameters.h"
#include "dialogs/Pocket.h"
#include "dialogs/Point_parameters.h"
#include "dialogs/Text.h"
#include "render/Rendering3d.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "settings/Colourselection.h"
#include "settings/Configuration.h"
#include "settings/Manualpagesetup.h"
#include "tests/support/startpictures.h"
#include "tests/support/vcltest.h"
#include "vcl/forms.h"
#include "vcl/menus.h"
#include "vcl/registry.h"
#include "vcl/timers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> formOrder = {"TForm_Mivelta",
                                            "TForm_CircleParameters",
                                            "TForm_LineParameters",
                                            "TForm_ParabolicParameters",
                                            "TForm_PointParameters",
                                            "TForm_InputParameter",
                                            "TForm_DesignSelect",
                                            "TForm_ColourSelect",
                                            "TForm_ManualPageSetup",
                                            "TForm_ConfigPanel",
                                            "TForm_Pocket",
                                            "TForm_3DRendering",
                                            "TForm_Text",
                                            "TForm_ElecSymb",
                                            "TForm_Leader",
                                            "TForm_Hatch"};

// The sixteen form pointers as they stand, in the fixed order.
std::vector<TForm*> formPointers() {
    return {Form_Mivelta,
            Form_CircleParameters,
            Form_LineParameters,
            Form_ParabolicParameters,
            Form_PointParameters,
            Form_InputParameter,
            Form_DesignSelect,
            Form_ColourSelect,
            Form_ManualPageSetup,
            Form_ConfigPanel,
            Form_Pocket,
            Form_3DRendering,
            Form_Text,
            Form_ElecSymb,
            Form_Leader,
            Form_Hatch};
}

// What the creation probe saw, and what it is told to throw.
std::vector<std::string> probed;
std::vector<std::string> createdWithoutMainWindow;
std::string failWithFormError;
std::string failWithOtherError;
const std::string formErrorText = "Cannot open file \"mvlogo.ico\". No such file or directory";

void probe(const char* classname) {
    probed.push_back(classname);
    if (probed.size() > 1 && (Form_Mivelta == nullptr || Application->MainForm != Form_Mivelta)) {
        createdWithoutMainWindow.push_back(classname);
    }
    if (failWithFormError == classname) {
        throw EFOpenError(formErrorText);
    }
    if (failWithOtherError == classname) {
        throw std::runtime_error("not a form-library error");
    }
}

class EntryTest : public testing::Test {
protected:
    void SetUp() override {
        probed.clear();
        createdWithoutMainWindow.clear();
        failWithFormError.clear();
        failWithOtherError.clear();
        formcreationprobe = probe;
        refocusmain = false;
        // The main window loads its pictures from the current folder.
        testpictures::writeStartPictures();
    }

    void TearDown() override {
        formcreationprobe = nullptr;
        destroyForms();
    }

    // Deletes what a creation made, last first, so the next creation starts from nothing.
    static void destroyForms() {
        // A shown main window still gets resize and paint events while it is deleted; they must
        // not reach the handlers of a window half destroyed.
        if (Form_Mivelta != nullptr) {
            Form_Mivelta->OnResize = nullptr;
            Form_Mivelta->OnPaint = nullptr;
        }
        std::vector<TForm*> forms = formPointers();
        for (auto it = forms.rbegin(); it != forms.rend(); ++it) {
            delete *it;
        }
        Form_Mivelta = nullptr;
        Form_CircleParameters = nullptr;
        Form_LineParameters = nullptr;
        Form_ParabolicParameters = nullptr;
        Form_PointParameters = nullptr;
        Form_InputParameter = nullptr;
        Form_DesignSelect = nullptr;
        Form_ColourSelect = nullptr;
        Form_ManualPageSetup = nullptr;
        Form_ConfigPanel = nullptr;
        Form_Pocket = nullptr;
        Form_3DRendering = nullptr;
        Form_Text = nullptr;
        Form_ElecSymb = nullptr;
        Form_Leader = nullptr;
        Form_Hatch = nullptr;
    }
};

TEST_F(EntryTest, CreatesTheSixteenFormsOnceInTheFixedOrderMainWindowFirst) {
    CreateAllForms();

    EXPECT_EQ(probed, formOrder);
    EXPECT_TRUE(createdWithoutMainWindow.empty())
        << "created before the main window existed: " << createdWithoutMainWindow.front();

    // The application owns the forms in the order their constructors ran, each held by the
    // pointer of its role.
    std::vector<TComponent*> owned;
    for (int i = 0; i < Application->ComponentCount(); ++i) {
        if (dynamic_cast<TForm*>(Application->Components(i)) != nullptr) {
            owned.push_back(Application->Components(i));
        }
    }
    const std::vector<TForm*> pointers = formPointers();
    EXPECT_EQ(owned, std::vector<TComponent*>(pointers.begin(), pointers.end()));
    EXPECT_EQ(Application->MainForm, Form_Mivelta);

    for (size_t i = 0; i < pointers.size(); ++i) {
        SCOPED_TRACE(formOrder[i]);
        ASSERT_NE(pointers[i], nullptr);
        EXPECT_FALSE(pointers[i]->Visible) << "every window is created hidden";
    }
    EXPECT_EQ(Form_Mivelta->Caption(), Application->Title());
}

TEST_F(EntryTest, WinMainKeepsTheTextNamesTheProgramAndRunsTheLoop) {
    bool ticked = false;
    bool mainShown = false;
    std::vector<std::string> dialogsShown;
    TTimer quit(nullptr);
    quit.Interval = 10;
    quit.OnTimer = [&](TObject*) {
        quit.Enabled = false;
        ticked = true;
        mainShown = Form_Mivelta != nullptr && Form_Mivelta->Visible;
        const std::vector<TForm*> forms = formPointers();
        for (size_t i = 1; i < forms.size(); ++i) {
            if (forms[i] == nullptr || forms[i]->Visible) {
                dialogsShown.push_back(formOrder[i]);
            }
        }
        Application->Terminate();
    };

    // The start-up on first show reads the settings files and then the project it is given,
    // which does not exist.
    vcltest::copyData("config.txt");
    vcltest::copyData("cost.txt");
    vcltest::seam().QueueBox(IDOK);

    // The argument dies with the call; the kept text lives on.
    EXPECT_EQ(WinMain(std::string("\"/home/user/my part.cad\"")), 0);

    EXPECT_TRUE(ticked) << "the message loop did not run";
    EXPECT_STREQ(commandline, "\"/home/user/my part.cad\"");
    EXPECT_EQ(Application->Title(), "Mivelta");
    EXPECT_EQ(probed, formOrder);
    EXPECT_EQ(Application->MainForm, Form_Mivelta);
    EXPECT_EQ(Form_Mivelta->Caption(), "Mivelta");
    EXPECT_TRUE(mainShown);
    EXPECT_TRUE(dialogsShown.empty()) << "shown or missing: " << dialogsShown.front();
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_EQ(vcltest::seam().boxes[0].text, "File not open.");
}

// ---- the lathe switch of registry.ini

const std::string installSection =
    "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta]\n";

class LatheSwitch : public EntryTest {
protected:
    void SetUp() override {
        EntryTest::SetUp();
        TRegistry::SetFileForTesting(vcltest::tempDir() + "/registry.ini");
    }
    void TearDown() override {
        TRegistry::SetFileForTesting("");
        lathemode = true;
        EntryTest::TearDown();
    }
    static void writeRegistry(const std::string& entries) {
        std::ofstream(vcltest::tempDir() + "/registry.ini") << installSection << entries;
    }

    // The program's start with this registry: lathemode as the first timer tick finds it.
    static bool latheModeAtStart() {
        vcltest::copyData("config.txt");
        vcltest::copyData("cost.txt");
        bool seen = false;
        TTimer quit(nullptr);
        quit.Interval = 10;
        quit.OnTimer = [&](TObject*) {
            quit.Enabled = false;
            seen = lathemode;
            Application->Terminate();
        };
        EXPECT_EQ(WinMain(""), 0);
        return seen;
    }
};

TEST_F(LatheSwitch, LatheModeZeroTurnsTheLatheFeaturesOffForTheRun) {
    writeRegistry("InstallLocation=\nLatheMode=0\n");
    lathemode = true;
    EXPECT_FALSE(latheModeAtStart());
    ASSERT_NE(Form_Mivelta, nullptr);
    EXPECT_FALSE(Form_Mivelta->Lathe1->Visible);
    EXPECT_EQ(Form_Mivelta->Export2->Caption(), "");
}

TEST_F(LatheSwitch, WithoutAnEntryTheLatheFeaturesAreOn) {
    writeRegistry("InstallLocation=\n");
    lathemode = false; // the registry's answer replaces what stood before
    EXPECT_TRUE(latheModeAtStart());
    ASSERT_NE(Form_Mivelta, nullptr);
    EXPECT_TRUE(Form_Mivelta->Lathe1->Visible);
    EXPECT_EQ(Form_Mivelta->Export2->Caption(), "E&xport '.rs' and G-Code '.nc' for CNC Lathe");
}

TEST_F(LatheSwitch, OnlyZeroTurnsThemOff) {
    struct Case {
        const char* entries;
        bool lathe;
    };
    const Case cases[] = {
        {"", true},
        {"InstallLocation=/opt/m\n", true},
        {"LatheMode=0\n", false},
        {"lathemode = 0\r\n", false},
        {"LatheMode=1\n", true},
        {"LatheMode=no\n", true},
        {"LatheMode=00\n", true},
        {"LatheMode=\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        writeRegistry(c.entries);
        EXPECT_EQ(LatheModeFromRegistry(), c.lathe);
    }
    std::ofstream(vcltest::tempDir() + "/registry.ini") << "[Other]\nLatheMode=0\n";
    EXPECT_TRUE(LatheModeFromRegistry()) << "another key's entry";
}

// registry.ini is a few lines the user may edit. Anything else in its place holds no entries, as
// a missing file: the look-up ends at once (the lathe features on), where it would wait for good
// for a writer on a named pipe, or read a file of any size whole each time.
TEST_F(LatheSwitch, ARegistryThatIsNoSmallPlainFileHoldsNoEntries) {
    namespace fs = std::filesystem;
    const std::string path = vcltest::tempDir() + "/registry.ini";
    std::string large = installSection + "LatheMode=0\n";
    while (large.size() <= (1u << 20)) {
        large += "; a comment line that makes the file grow past what a registry file holds\n";
    }
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a folder", [&] { fs::create_directory(path); }},
        {"a named pipe nobody writes", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a file past a megabyte", [&] { std::ofstream(path, std::ios::binary) << large; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        c.make();
        // In a child that the alarm ends, so that a start held by the pipe fails the case.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            alarm(10);
            _exit(LatheModeFromRegistry() ? 1 : 2);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the look-up did not end";
        EXPECT_EQ(WEXITSTATUS(status), 1) << "the lathe features are on";
    }
    fs::remove_all(path);
    // The same entry in a file of registry size is read.
    writeRegistry("LatheMode=0\n");
    EXPECT_FALSE(LatheModeFromRegistry());
}

TEST_F(EntryTest, AFailingConstructorStopsTheCreationAndItsMessageIsShown) {
    // The first form, one in the middle, the last.
    for (const std::string& failing : {"TForm_Mivelta", "TForm_ColourSelect", "TForm_Hatch"}) {
        SCOPED_TRACE(failing);
        probed.clear();
        failWithFormError = failing;
        vcltest::seam().boxes.clear();
        vcltest::seam().QueueBox(IDOK);

        EXPECT_EQ(WinMain(""), 1);

        ASSERT_NE(commandline, nullptr);
        EXPECT_STREQ(commandline, "");
        ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
        EXPECT_EQ(vcltest::seam().boxes[0].text, formErrorText);
        EXPECT_EQ(vcltest::seam().boxes[0].caption, "Mivelta");
        EXPECT_EQ(vcltest::seam().boxes[0].flags & MB_ICONSTOP, MB_ICONSTOP);

        // The forms before the failing one exist; it and the later ones were never created.
        size_t stop = 0;
        while (formOrder[stop] != failing) {
            ++stop;
        }
        EXPECT_EQ(probed,
                  std::vector<std::string>(formOrder.begin(), formOrder.begin() + stop + 1));
        const std::vector<TForm*> forms = formPointers();
        for (size_t i = 0; i < forms.size(); ++i) {
            EXPECT_EQ(forms[i] != nullptr, i < stop) << formOrder[i];
        }
        if (Form_Mivelta != nullptr) {
            EXPECT_FALSE(Form_Mivelta->Visible) << "the message loop ran after the failure";
        }
        destroyForms();
    }
}

TEST_F(EntryTest, ExceptionsOfOtherKindsAreNotCaught) {
    failWithOtherError = "TForm_Pocket";
    EXPECT_THROW(WinMain("project.cad"), std::runtime_error);
    EXPECT_TRUE(vcltest::seam().boxes.empty());
    EXPECT_STREQ(commandline, "project.cad");
}

TEST(CommandLine, ArgumentsAfterTheProgramNameJoinedBySingleBlanks) {
    struct Case {
        std::vector<std::string> args;
        std::string text;
    };
    const Case cases[] = {
        {{"mivelta"}, ""},
        {{"mivelta", "/home/user/part.cad"}, "/home/user/part.cad"},
        // A path the shell split at its blank comes back whole.
        {{"mivelta", "/home/user/my", "part.cad"}, "/home/user/my part.cad"},
        // Quotes that reach the program stay: the project reader drops them.
        {{"mivelta", "\"/home/user/my part.cad\""}, "\"/home/user/my part.cad\""},
        {{"mivelta", "a", "", "b"}, "a  b"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> storage = c.args;
        std::vector<char*> argv;
        for (std::string& arg : storage) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        EXPECT_EQ(JoinCommandLine(int(storage.size()), argv.data()), c.text) << c.text;
    }
    EXPECT_EQ(JoinCommandLine(0, nullptr), "");
}

TEST_F(EntryTest, ClosingADialogHidesItAndGivesItsOpenerBack) {
    CreateAllForms();
    struct Case {
        TForm* dialog;
        TForm* opener;
    };
    const Case cases[] = {
        {Form_CircleParameters, Form_Mivelta},
        {Form_LineParameters, Form_Mivelta},
        {Form_ParabolicParameters, Form_Mivelta},
        {Form_PointParameters, Form_Mivelta},
        {Form_InputParameter, Form_Mivelta},
        {Form_DesignSelect, Form_Mivelta},
        {Form_ManualPageSetup, Form_Mivelta},
        {Form_ConfigPanel, Form_Mivelta},
        {Form_Pocket, Form_Mivelta},
        {Form_Text, Form_Mivelta},
        {Form_ElecSymb, Form_Mivelta},
        {Form_Leader, Form_Mivelta},
        {Form_Hatch, Form_Mivelta},
        // The material window opens the colour window and waits, disabled, behind it.
        {Form_ColourSelect, Form_DesignSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog->Caption());
        Form_Mivelta->Enabled = false;
        c.opener->Enabled = false;
        c.dialog->Show();
        refocusmain = false;

        c.dialog->Close();

        EXPECT_FALSE(c.dialog->Visible);
        EXPECT_TRUE(c.opener->Enabled);
        EXPECT_TRUE(refocusmain);
        EXPECT_EQ(Application->MainForm, Form_Mivelta);
        if (c.opener != Form_Mivelta) {
            EXPECT_FALSE(Form_Mivelta->Enabled) << "the main window waits for its own dialog";
        }
        c.opener->Enabled = true;
    }
}

TEST_F(EntryTest, ClosingThe3DPreviewOnlyHidesIt) {
    CreateAllForms();
    Form_3DRendering->Show();
    Form_3DRendering->Close();
    EXPECT_FALSE(Form_3DRendering->Visible);
    EXPECT_TRUE(Form_Mivelta->Enabled);
    EXPECT_FALSE(refocusmain);
}

TEST_F(EntryTest, SharedFieldsOfTheWindowsStartAsTheProgramExpects) {
    // The main window's constructor fills the text table in English before the dialogs exist.
    miveltaattribute.UiTextTable[458] = "N/A";
    miveltaattribute.UiTextTable[459] = "Other";
    CreateAllForms();

    EXPECT_EQ(Form_Pocket->offsetautomode, -1);
    EXPECT_EQ(Form_Pocket->roughdepthperpass, 0.4);
    EXPECT_EQ(Form_Pocket->finishdepthperpass, 0.2);
    EXPECT_EQ(Form_Pocket->outmatclearance, 0.5);
    EXPECT_EQ(Form_Pocket->finishpasscount, 2.0);

    EXPECT_EQ(designattr.colourindex, -1);
    EXPECT_EQ(designattr.colourname, "N/A");
    EXPECT_EQ(designattr.materialcode, 4);
    EXPECT_EQ(designattr.typetext, "Other");
    EXPECT_EQ(designattr.thickness, 0.635);
    EXPECT_EQ(designattr.thicknessinch, "0.25\"");
    EXPECT_EQ(designattr.thicknesscm, "0.635cm");

    EXPECT_EQ(Form_3DRendering->areamarkerindex, -1);
    EXPECT_EQ(Form_3DRendering->areastep, 0);
    EXPECT_FALSE(Form_3DRendering->renderpointsready);
    EXPECT_EQ(Form_3DRendering->renderpoints, nullptr);

    EXPECT_FALSE(pagesizeset);
    TComboBox* style = Form_ManualPageSetup->Style;
    ASSERT_EQ(style->Items->Count(), 2);
    EXPECT_EQ(style->Items->Get(0), "Real Dimensions");
    EXPECT_EQ(style->Items->Get(1), "Fit to Page");
    EXPECT_EQ(style->ItemIndex(), -1) << "the text shows, no style is chosen";
    EXPECT_EQ(style->Text(), "Real Dimensions");
    EXPECT_EQ(Form_ManualPageSetup->MetricSelect->Text(), "cm");
}

} // namespace
