// The start-up on first show and its two settings files: missing files (beep and warning each),
// the shipped files (no warning), every kind of "config.txt" line rule with its unit conversion
// and its menu ticks and captions, the work-size tick at its bounds, lines that are out of range,
// hostile or far too long, "cost.txt" with any spacing, the lathe items and the window state.
#include "app/Mivelta1.h"
#include "cnc/latheroutscript.h"
#include "cnc/millroutscript.h"
#include "files/cadfile.h"
#include "files/cadwriter.h"

#include "tests/app/mainwindowfixture.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QRect>
#include <QScreen>
#include <QWidget>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;
using mainwindowtest::writeFile;

// The blanks at the front belong to the caption; the tests compare it exactly.
const std::string Warning = "      Warning !";
const std::string Inch = "\"";

// The values of a "config.txt" as the configuration panel writes it (metric, English, the
// standard drill, depths linked to the material, the large sheet).
const std::vector<std::string> defaultConfig = {
    "0", "0",         "0.500000",  "0.158750",  "0.317500", "-1",        "-1",        "0.000000",
    "2", "-1.000000", "-1.000000", "-1.000000", "0",        "0",         "1",         "0",
    "0", "1",         "600",       "0",         "0",        "0",         "5.000000",  "10",
    "0", "100",       "1.000000",  "1.000000",  "8",        "58.700000", "38.400000", "1",
    "0", "0",         "-1",        "-1"};

// "config.txt" from the default values with some lines replaced; each line carries a comment as
// the writer puts it.
std::string configText(const std::map<int, std::string>& lines, const std::string& end = "\n") {
    std::string text;
    for (int i = 0; i < int(defaultConfig.size()); ++i) {
        const auto it = lines.find(i);
        text += (it != lines.end() ? it->second : defaultConfig[i]) + "         //line " +
                std::to_string(i) + end;
    }
    return text;
}

// The table number 7 and then twelve coefficients. Each has a different value, so a field that is
// skipped or shifted shows up at its place.
const char* const plainCost = "7 1 2 3 4 5 6 7 8 9 10 11 12\n";

// Lists the coefficients in the order in which "cost.txt" holds them after the table number, so
// the numbers of a file line can be compared directly with this vector.
std::vector<double> coefficients(const TForm_Mivelta& f) {
    const CostCoefficients& c = f.costcoefficients;
    return {c.plasticprice,  c.aluminiumprice, c.woodprice,   c.timerate,
            c.holeprice1,    c.holeprice2,     c.holeprice3,  c.colourfactor,
            c.colour4factor, c.cleaningcharge, c.fixedcharge, c.costextra};
}

// What the window holds before any cost table is read. Fields that a file lacks or that cannot be
// taken keep these values.
const std::vector<double> startupCoefficients = {0.00222, 0.00908, 0.00305, 0.03, 1.5,  2.0,
                                                 2.5,     1.2,     2.0,     2.5,  10.0, 2.5};

// Offers two ways into the settings code. startWith runs everything the show event runs, including
// the unit and language switches that rewrite captions and the values handed to the pocket window.
// readConfig stops after the file is read, so it shows the result of the line rules alone. Some
// captions differ between the two: the custom drill reads "Drill : Custom 0.200" after the reading
// and "Drill Diameter : Custom 0.200" after the whole start-up.
class StartupTest : public MainWindowTest {
protected:
    // The whole start-up as the show event runs it, with both settings files present.
    void startWith(const std::string& config, const std::string& cost = plainCost) {
        // Both files are in place before the windows exist, because Initialize reads them.
        writeFile("config.txt", config);
        writeFile("cost.txt", cost);
        createWindows();
        f().Initialize(&f());
    }

    // Only the reading of "config.txt", on a freshly built main window.
    void readConfig(const std::string& config) {
        // Creates the main window alone, so a test that goes this way must not use the pocket
        // window. The unit lives in the global unitconv, which this helper does not put back;
        // tests that call it in a loop set the unit themselves before each reading.
        writeFile("config.txt", config);
        createMainWindow();
        f().readconfigfunc();
    }
};

// ---- missing and shipped files

TEST_F(StartupTest, MissingSettingsFilesBeepWarnAndLeaveTheStartupValues) {
    // One answer is queued for each message box that is expected, before the start-up that shows
    // them. The boxes are recorded in order, first the one for "config.txt" and then the one for
    // "cost.txt".
    seam().QueueBox(IDOK);
    seam().QueueBox(IDOK);
    createWindows();
    f().Initialize(&f());

    EXPECT_EQ(seam().beeps, 2);
    // Checked with ASSERT because the lines below index into the list.
    ASSERT_EQ(seam().boxes.size(), 2u);
    EXPECT_EQ(seam().boxes[0].text, "File config.txt not found.");
    EXPECT_EQ(seam().boxes[0].caption, Warning);
    EXPECT_EQ(seam().boxes[0].flags, MB_OK);
    EXPECT_EQ(seam().boxes[1].text, "File cost.txt not found.");
    EXPECT_EQ(seam().boxes[1].caption, Warning);
    // Set once a warning has been shown; the start with the shipped files, which shows none,
    // leaves it false.
    EXPECT_TRUE(refocusmain);

    EXPECT_EQ(f().languageindex, 0);
    EXPECT_TRUE(f().English1->Checked);
    EXPECT_TRUE(unitconv.metric);
    EXPECT_TRUE(f().Metric1->Checked);
    EXPECT_FALSE(f().Imperial1->Checked);
    EXPECT_EQ(f().workwidth, 58.7);
    EXPECT_EQ(f().workheight, 38.4);
    EXPECT_TRUE(f().Work24x32->Checked);
    EXPECT_FALSE(f().Work12x16->Checked);
    EXPECT_FALSE(f().WorkCustom2->Checked);
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : ");
    // The caption names the sheet with a size of 60.6 by 40.3, which is larger than the work size
    // of 58.7 by 38.4 kept in workwidth and workheight. The two pairs are not meant to match.
    EXPECT_EQ(f().Work24x32->Caption(), "Work : 60.6cmx40.3cm");
    EXPECT_EQ(f().costtableid, -1);
    EXPECT_EQ(coefficients(f()), startupCoefficients);
    // 58.7 cm and 38.4 cm at 20 pixels per centimetre.
    EXPECT_EQ(f().workpixels.x, 1174);
    EXPECT_EQ(f().workpixels.y, 768);
}

TEST_F(StartupTest, OnlyTheMissingCostFileWarnsInTheLanguageOfTheConfiguration) {
    writeFile("config.txt", configText({{1, "1"}}));
    seam().QueueBox(IDOK);
    createWindows();
    f().Initialize(&f());

    // One answer was queued and one warning is expected: the configuration was found and applied,
    // as the inches show, and its reading does not depend on the cost table.
    EXPECT_EQ(seam().beeps, 1);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "File cost.txt not found.");
    EXPECT_TRUE(unitconv.imperial);
    EXPECT_TRUE(f().Imperial1->Checked);
}

TEST_F(StartupTest, TheShippedSettingsFilesStartWithoutAWarning) {
    vcltest::copyData("config.txt");
    vcltest::copyData("cost.txt");
    createWindows();
    f().Initialize(&f());

    // The shipped cost table has the number -1 and the start-up coefficients, which is also what
    // the window holds without any file. The absence of beeps and boxes is therefore what shows
    // that both files were found.
    EXPECT_EQ(seam().beeps, 0);
    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_FALSE(refocusmain);
    EXPECT_TRUE(f().Work24x32->Checked);
    EXPECT_TRUE(f().BiteDremel181->Checked);
    EXPECT_EQ(f().costtableid, -1);
    EXPECT_EQ(coefficients(f()), startupCoefficients);
}

// The user's own settings folder ($XDG_CONFIG_HOME/mivelta, the test's folder here) wins over the
// install folder (the current folder here) for each file on its own.
TEST_F(StartupTest, ASettingsFileInTheUsersFolderWinsOverTheInstalledOne) {
    struct Case {
        bool userConfig, installedConfig, userCost, installedCost;
    };
    // Each case names at least one "config.txt", so only the last one, without any "cost.txt",
    // leads to a warning. The second and third take the two files from different folders, which
    // shows that the choice is made for each file and not for the folder.
    const Case cases[] = {
        {true, true, true, true},
        {true, false, false, true},
        {false, true, true, false},
        {true, true, false, false},
    };
    const std::string user = vcltest::tempDir() + "/mivelta";
    std::filesystem::create_directories(user);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("user ") + (c.userConfig ? "config " : "") +
                     (c.userCost ? "cost " : "") + "installed " +
                     (c.installedConfig ? "config " : "") + (c.installedCost ? "cost" : ""));
        // All four files are removed first so that none is left from the case before. Removing a
        // file that does not exist is no error for std::filesystem::remove.
        std::filesystem::remove(user + "/config.txt");
        std::filesystem::remove(user + "/cost.txt");
        std::filesystem::remove("config.txt");
        std::filesystem::remove("cost.txt");
        // The installed files say metric and table 7, the user's say inches and table 8.
        if (c.userConfig) {
            writeFile(user + "/config.txt", configText({{1, "1"}}));
        }
        if (c.installedConfig) {
            writeFile("config.txt", configText({{1, "0"}}));
        }
        if (c.userCost) {
            writeFile(user + "/cost.txt", "8 1 2 3 4 5 6 7 8 9 10 11 12\n");
        }
        if (c.installedCost) {
            writeFile("cost.txt", plainCost);
        }
        seam().boxes.clear();
        const bool warns = !c.installedCost && !c.userCost;
        if (warns) {
            seam().QueueBox(IDOK);
        }
        // The unit is global and the case before may have switched it to inches, so it is set back
        // before the windows are built.
        unitconv.metric = true;
        unitconv.imperial = false;
        createWindows();
        f().Initialize(&f());

        // Only the user's file asks for inches, so the unit tells which of the two was read. The
        // table number on the next line does the same for the cost table: 8 from the user's file,
        // 7 from the installed one, -1 if there was none.
        EXPECT_EQ(unitconv.imperial, c.userConfig);
        EXPECT_EQ(f().costtableid, c.userCost ? 8 : c.installedCost ? 7 : -1);
        EXPECT_EQ(seam().boxes.size(), warns ? 1u : 0u);
        destroyWindows();
    }
}

// A settings file that is a folder, a named pipe or a device is no settings file: opening the pipe
// would hold the start-up until something wrote into it, and a device without line ends is never
// read to its end.
TEST_F(StartupTest, ASettingsFileThatIsNoPlainFileIsMissing) {
    // Each entry makes something of the given name that exists but cannot serve as a settings
    // file. A reader that only asked whether the name exists would go on to open it, and with the
    // pipe or the device the test would hang instead of failing.
    const std::vector<std::pair<std::string, std::function<void(const std::string&)>>> kinds = {
        {"folder", [](const std::string& name) { std::filesystem::create_directory(name); }},
        {"device",
         [](const std::string& name) { std::filesystem::create_symlink("/dev/zero", name); }},
        {"named pipe", [](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
    };
    for (const auto& [kind, make] : kinds) {
        SCOPED_TRACE(kind);
        for (const char* name : {"config.txt", "cost.txt"}) {
            make(name);
        }
        seam().QueueBox(IDOK);
        seam().QueueBox(IDOK);
        createWindows();
        f().Initialize(&f());

        EXPECT_EQ(seam().beeps, 2);
        ASSERT_EQ(seam().boxes.size(), 2u);
        EXPECT_EQ(seam().boxes[0].text, "File config.txt not found.");
        EXPECT_EQ(seam().boxes[1].text, "File cost.txt not found.");
        EXPECT_TRUE(unitconv.metric);
        EXPECT_TRUE(f().Work24x32->Checked);
        EXPECT_EQ(f().costtableid, -1);
        destroyWindows();
        for (const char* name : {"config.txt", "cost.txt"}) {
            // Removes the link and not the device it points to; the folder can be removed because
            // it is empty.
            std::filesystem::remove(name);
        }
        // The counts are compared with 2 in each pass, so they have to start from zero again.
        seam().boxes.clear();
        seam().beeps = 0;
    }
}

// On the lathe line 35 holds the number of finish passes, which an inch file holds divided by
// 2.54 with six decimals. The most passes the revolution page takes, 100, is saved as 39.370079
// and came back as 100.0000007: the page then refused the count it shows as "100.00" on Create.
TEST_F(StartupTest, TheLathesFinishPassCountFromAnInchFileIsTakenByTheRevolutionPage) {
    lathemode = true;
    // The inch values show where the limit lies. 39.370079 * 2.54 is 100.0000007, within the
    // 0.0000013 that rounding to six decimals can add in centimetres, so it counts as 100. One
    // step further, 39.370080 gives 100.0000032, which rounding cannot explain, and the page
    // refuses it. The last entry never gets as far as the page: the reader drops the line and the
    // start-up value of 0.4 stays.
    const struct {
        const char* unit;    // line 1
        const char* written; // line 35
        double passes;
        bool taken; // by Create on the revolution page, without a message
    } cases[] = {
        {"1", "39.370079", 100.0, true},
        {"1", "0.787402", 2.0, true},
        {"1", "0.000000", 0.0, true},
        {"0", "100.000000", 100.0, true},
        // Beyond the page's range by more than the file's rounding: the page says so.
        {"1", "39.370080", 100.000003, false},
        {"1", "39.763780", 101.0, false},
        {"0", "100.5", 100.5, false},
        // Beyond any length the file holds: linked, the start-up count.
        {"0", "1000000", 0.4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        startWith(configText({{1, c.unit}, {35, c.written}}));
        // The tolerance covers the rounding of the file, at most about 0.0000013 after conversion,
        // and still tells 100.000003 from 100.
        EXPECT_NEAR(f().depthofcutfinish, c.passes, 2e-6);
        // Compared exactly, as the pocket window has to hold the very value the configuration
        // gave.
        EXPECT_EQ(Form_Pocket->finishpasscount, f().depthofcutfinish);
        if (f().winchk) {
            f().Segment1->Click(); // the revolution page picks a segment
        }
        // Drops whatever was recorded before, so that the boxes counted below come from the menu
        // command and the button.
        seam().boxes.clear();
        f().Pocket1->Click();
        // Page 3 is the revolution page, and a successful Create leaves the same number in
        // offsetautomode. That is how the checks below tell an accepted page from a refused one.
        Form_Pocket->PocketPageControl->ActivePageIndex = 3;
        Form_Pocket->Button1->Click();
        if (c.taken) {
            EXPECT_TRUE(seam().boxes.empty());
            EXPECT_EQ(Form_Pocket->offsetautomode, 3);
            EXPECT_LE(f().depthofcutfinish, 100.0);
        } else {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_NE(seam().boxes[0].text.find("[0-100]"), std::string::npos);
            EXPECT_NE(Form_Pocket->offsetautomode, 3);
        }
        destroyWindows();
    }
}

// ---- the steps around the settings

TEST_F(StartupTest, ExportCaptionsLatheItemsAndPocketDepthsFollowTheLatheSwitch) {
    // On the lathe these lines go to the pocket window: 5 becomes the rough depth per pass, 6 the
    // clearance outside the material, 34 the finish depth per pass and 35 the number of finish
    // passes. The values differ from the window's own 0.4, 0.5, 0.2 and 2, so a line that was not
    // handed over is noticed.
    const std::string config =
        configText({{5, "0.25"}, {6, "0.75"}, {34, "0.1"}, {35, "3"}, {1, "0"}});
    for (const bool lathe : {true, false}) {
        SCOPED_TRACE(lathe ? "lathe on" : "lathe off");
        // Set before the windows are built and started, because the start-up chooses captions,
        // visible items and pocket values by it.
        lathemode = lathe;
        startWith(config);

        EXPECT_EQ(f().Export1->Caption(), "&Export '.rs' and G-Code '.nc' for CNC Milling");
        EXPECT_EQ(f().ExportDXF1->Caption(), "Export .DXF");
        EXPECT_TRUE(f().ExportDXF1->Enabled);
        EXPECT_TRUE(f().Print1->Enabled);
        EXPECT_TRUE(f().PrintSetup1->Enabled);
        EXPECT_EQ(f().Export2->Caption(),
                  lathe ? "E&xport '.rs' and G-Code '.nc' for CNC Lathe" : "");
        EXPECT_EQ(f().Lathe1->Visible, lathe);
        if (lathe) {
            EXPECT_EQ(Form_Pocket->roughdepthperpass, 0.25);
            EXPECT_EQ(Form_Pocket->finishdepthperpass, 0.1);
            EXPECT_EQ(Form_Pocket->outmatclearance, 0.75);
            EXPECT_EQ(Form_Pocket->finishpasscount, 3.0);
        } else {
            // With the lathe off the pocket window keeps its own start values, although the file
            // holds the same lines as before.
            EXPECT_EQ(Form_Pocket->roughdepthperpass, 0.4);
            EXPECT_EQ(Form_Pocket->finishdepthperpass, 0.2);
            EXPECT_EQ(Form_Pocket->outmatclearance, 0.5);
            EXPECT_EQ(Form_Pocket->finishpasscount, 2.0);
        }
        destroyWindows();
    }
}

TEST_F(StartupTest, TheSnapBoxesAreDisabledAndTheScrollRangesSet) {
    startWith(configText({}));

    // The scroll ranges are derived from the client size, less 48 across and 64 down. Comparing
    // with the window's own size keeps the test free of a fixed screen size.
    EXPECT_EQ(f().ScrollBar1->Max, f().ClientWidth - 48);
    EXPECT_EQ(f().ScrollBar2->Max, f().ClientHeight - 64);
    EXPECT_TRUE(f().Panel1->Enabled);
    for (TCheckBox* box : {f().Nearest, f().Center, f().Grid, f().MidPoint, f().EndPoint,
                           f().Vertex, f().Tangent, f().Point, f().Intersection}) {
        EXPECT_FALSE(box->Enabled) << box->Name;
    }
    EXPECT_EQ(f().savedpencolor, f().pencolorfunc(&f(), clRed, false));
    EXPECT_FALSE(f().repainting);
}

// The real path: the show event runs the start-up, which maximises the shown window.
TEST_F(StartupTest, ShowingTheMainWindowRunsTheStartup) {
    writeFile("config.txt", configText({{1, "1"}}));
    writeFile("cost.txt", plainCost);
    createWindows();
    f().Show();
    // Lets the pending events of the shown window run before its state is read.
    Application->ProcessMessages();

    EXPECT_TRUE(f().Imperial1->Checked);
    EXPECT_EQ(f().costtableid, 7);
    EXPECT_EQ(f().WindowState, wsMaximized);
    // The screen's size, already when the start-up read it for the scroll ranges.
    const QRect screen = f().widget()->screen()->availableGeometry();
    EXPECT_EQ(f().widget()->frameGeometry(), screen);
    EXPECT_EQ(f().ScrollBar1->Max, f().ClientWidth - 48);
    EXPECT_EQ(f().ScrollBar2->Max, f().ClientHeight - 64);
}

// ---- "config.txt" line by line

TEST_F(StartupTest, ConfigLinesApplyTheirRulesAndUnitConversions) {
    lathemode = false; // a milling machine's least depths per pass
    // A case replaces some lines of the default file and checks the window after the reading.
    // Lines that it does not name still carry their defaults, so they are read and applied as
    // well.
    struct Case {
        const char* name;
        std::map<int, std::string> lines;
        std::function<void(TForm_Mivelta&)> check;
    };
    const std::vector<Case> cases = {
        {"an empty first line selects English",
         {{0, ""}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.languageindex, 0);
             EXPECT_TRUE(f.English1->Checked);
         }},
        {"line 0 selects French and Spanish",
         {{0, "2"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.languageindex, 2);
             EXPECT_TRUE(f.Spanish1->Checked);
             EXPECT_FALSE(f.English1->Checked);
         }},
        {"metric lengths and rates are taken as they are",
         {{3, "1.5"}, {7, "0.3"}, {9, "120"}, {10, "60"}, {11, "-3"}},
         [](TForm_Mivelta& f) {
             EXPECT_TRUE(unitconv.metric);
             EXPECT_EQ(f.holdzdistance, 1.5);
             EXPECT_EQ(f.clearance, 0.3);
             EXPECT_EQ(f.rapidrate, 120.0);
             EXPECT_EQ(f.cuttingrate, 60.0);
             // Any negative rate is stored as -1, whatever number the file gives; here -3.
             EXPECT_EQ(f.downcutrate, -1.0);
         }},
        {"inch lengths and rates become cm; negatives of lines 2 and 3 are kept",
         {{1, "1"}, {2, "-1"}, {3, "-1"}, {7, "0.5"}, {9, "10"}, {29, "23.125"}},
         [](TForm_Mivelta& f) {
             EXPECT_TRUE(unitconv.imperial);
             EXPECT_FALSE(unitconv.metric);
             EXPECT_EQ(f.continuoustolerance, -1.0);
             EXPECT_EQ(f.holdzdistance, -2.54);
             EXPECT_EQ(f.clearance, 0.5 * 2.54);
             EXPECT_DOUBLE_EQ(f.rapidrate, 25.4);
             EXPECT_EQ(f.workwidth, 23.125); // the work size is not converted
             // A size taken from the file clears the flag that marks the default. Element 0 stands
             // for the width and element 1 for the height.
             EXPECT_FALSE(f.workdefault[0]);
         }},
        {"the custom drill in inches",
         {{1, "1"}, {4, "0.2"}},
         [](TForm_Mivelta& f) {
             // 0.2 * 2.54 = 0.508 cm. At 20 pixels per centimetre that is 10.16, rounded to 10 and
             // lowered to the odd 9.
             EXPECT_DOUBLE_EQ(f.drilldiameter, 0.508);
             EXPECT_EQ(f.DrillCustom1->Caption(), "Drill : Custom 0.200" + Inch);
             EXPECT_TRUE(f.DrillCustom1->Checked);
             EXPECT_FALSE(f.BiteDremel181->Checked);
             EXPECT_FALSE(f.DrillDiameter04763cm1->Checked);
             EXPECT_EQ(f.toolwidthpx, 9); // 10 rounded, made odd
         }},
        {"the custom drill in cm",
         {{4, "0.3"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.drilldiameter, 0.3);
             EXPECT_EQ(f.DrillCustom1->Caption(), "Drill : Custom 0.30cm");
             EXPECT_EQ(f.toolwidthpx, 5); // 6 made odd
         }},
        {"the first standard drill from 0.125 inch",
         {{1, "1"}, {4, "0.125"}},
         [](TForm_Mivelta& f) {
             // 0.125 * 2.54 is the 0.3175 of the first standard drill, so that menu item is ticked
             // and the custom caption stays without a size. The width is 6.35, rounded to 6 and
             // lowered to 5.
             EXPECT_EQ(f.drilldiameter, 0.3175);
             EXPECT_EQ(f.toolwidthpx, 5);
             EXPECT_TRUE(f.BiteDremel181->Checked);
             EXPECT_FALSE(f.DrillCustom1->Checked);
             EXPECT_EQ(f.DrillCustom1->Caption(), "Drill Diameter : Custom");
         }},
        {"the second standard drill from 0.1875 inch",
         {{1, "1"}, {4, "0.1875"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.drilldiameter, 0.47625);
             // 0.47625 * 20 = 9.525, which rounds to 10 and is lowered to 9.
             EXPECT_EQ(f.toolwidthpx, 9);
             EXPECT_TRUE(f.DrillDiameter04763cm1->Checked);
             EXPECT_FALSE(f.BiteDremel181->Checked);
         }},
        {"a tool thinner than a pixel is still drawn one pixel wide",
         {{4, "0.003"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.drilldiameter, 0.003);
             EXPECT_EQ(f.toolwidthpx, 1); // 0.06 rounds to 0
         }},
        {"a drill of 30 cm is out of range and changes nothing",
         {{4, "30"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.drilldiameter, 0.3175);
             // The start value of 7 is the proof that the line was skipped: the same diameter read
             // from a file would have given 5, as in the case of the first standard drill.
             EXPECT_EQ(f.toolwidthpx, 7);
             EXPECT_TRUE(f.BiteDremel181->Checked);
             EXPECT_EQ(f.DrillCustom1->Caption(), "Drill Diameter : Custom");
         }},
        {"depths of 0 or more unlink them from the material",
         {{5, "0.5"}, {6, "0.4"}, {34, "0.001"}, {35, "1.25"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.depthofsinglecut, 0.5);
             // One number in the file sets the depth per pass for all four materials, since it no
             // longer follows the material.
             for (double d : f.materialsinglecut) {
                 EXPECT_EQ(d, 0.5);
             }
             EXPECT_EQ(f.depthofcut, 0.4);
             EXPECT_TRUE(f.DepthofCut1->Checked);
             EXPECT_FALSE(f.DepthofCut500cm1->Checked);
             EXPECT_EQ(f.DepthofCut1->Caption(), "Depth of Cut : Custom 0.40cm");
             // 0.001 cm is the least depth per pass that is taken; the next case goes just below
             // it.
             EXPECT_EQ(f.depthofsinglecutfinish, 0.001);
             EXPECT_EQ(f.depthofcutfinish, 1.25);
             for (bool linked : f.linkedtomaterial) {
                 EXPECT_FALSE(linked);
             }
         }},
        {"a depth per pass below 0.001 cm is ignored",
         {{5, "0.0009"}, {6, "0"}, {34, "0"}, {35, "0"}},
         [](TForm_Mivelta& f) {
             // 0.0009 is under the limit, so the line is ignored: the depth, the table for the
             // materials and the link all stay as they were.
             EXPECT_EQ(f.depthofsinglecut, 0.4);
             EXPECT_EQ(f.materialsinglecut[1], 0.2);
             EXPECT_TRUE(f.linkedtomaterial[0]);
             EXPECT_EQ(f.depthofsinglecutfinish, 0.4);
             EXPECT_TRUE(f.linkedtomaterial[2]);
             // A depth of cut and a finish depth of 0 are depths.
             EXPECT_EQ(f.depthofcut, 0.0);
             EXPECT_EQ(f.depthofcutfinish, 0.0);
             EXPECT_FALSE(f.linkedtomaterial[1] || f.linkedtomaterial[3]);
         }},
        {"in inches a pass of 0.0004 in is taken and 0.0003 in is not",
         {{1, "1"}, {5, "0.000400"}, {34, "0.000300"}},
         [](TForm_Mivelta& f) {
             // The limit of 0.001 is tested in centimetres, after the conversion: 0.0004 * 2.54 =
             // 0.001016 passes and 0.0003 * 2.54 = 0.000762 does not.
             EXPECT_DOUBLE_EQ(f.depthofsinglecut, 0.001016);
             EXPECT_EQ(f.depthofsinglecutfinish, 0.4);
             EXPECT_TRUE(f.linkedtomaterial[2]);
         }},
        {"the thinnest tool the panel takes is read back",
         {{4, "0.002500"}},
         [](TForm_Mivelta& f) {
             // The inch case further down shows why the lower limit cannot be exactly 0.0025: that
             // diameter is written in inches as 0.000984, which converts back to 0.00249936 and
             // must still be accepted.
             EXPECT_EQ(f.drilldiameter, 0.0025);
             EXPECT_TRUE(f.DrillCustom1->Checked);
         }},
        {"the thickest tool the panel takes is read back",
         {{4, "26.000000"}},
         [](TForm_Mivelta& f) { EXPECT_EQ(f.drilldiameter, 26.0); }},
        {"the thinnest tool written in inches is read back",
         {{1, "1"}, {4, "0.000984"}},
         [](TForm_Mivelta& f) { EXPECT_DOUBLE_EQ(f.drilldiameter, 0.000984 * 2.54); }},
        {"a tool just beyond 26 cm is not",
         {{4, "26.001"}},
         [](TForm_Mivelta& f) { EXPECT_EQ(f.drilldiameter, 0.3175); }},
        {"a depth in inches is captioned in inches",
         {{1, "1"}, {6, "0.25"}},
         [](TForm_Mivelta& f) {
             // 0.25 * 2.54 = 0.635. The caption shows the depth in the unit of the file, with
             // three decimals for inches where centimetres get two.
             EXPECT_EQ(f.depthofcut, 0.635);
             EXPECT_EQ(f.DepthofCut1->Caption(), "Depth of Cut : Custom 0.250" + Inch);
         }},
        {"negative depths link to the material and keep values, ticks and captions",
         {{5, "-1"}, {6, "-1"}, {34, "-0.5"}, {35, "-1"}},
         [](TForm_Mivelta& f) {
             // The sign alone decides: -0.5 links just as -1 does, and the number is not stored as
             // a depth.
             EXPECT_EQ(f.depthofsinglecut, 0.4);
             EXPECT_EQ(f.depthofcut, 0.4);
             EXPECT_TRUE(f.DepthofCut500cm1->Checked);
             EXPECT_FALSE(f.DepthofCut1->Checked);
             EXPECT_EQ(f.DepthofCut1->Caption(), "Depth of &Cut : Custom ");
             for (bool linked : f.linkedtomaterial) {
                 EXPECT_TRUE(linked);
             }
         }},
        {"switches take their fixed replacement values",
         {{8, "2"},
          {12, "1"},
          {13, "2"},
          {14, "0"},
          {16, "5"},
          {17, "5"},
          {18, "-1200"},
          {19, "1"},
          {21, "1"},
          {31, "7"},
          {32, "5"},
          {33, "3"},
          {24, "4"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.firstroutlocation, 3);
             EXPECT_EQ(f.invertxy, 1);
             EXPECT_EQ(f.issuefeedrate, 0);
             EXPECT_EQ(f.issueg61g64, 0);
             EXPECT_EQ(f.zoriginsurface, 0);
             EXPECT_TRUE(f.issuelinenumbers);
             EXPECT_EQ(f.spindlerpm, -1200);
             EXPECT_TRUE(f.feedsameline);
             EXPECT_TRUE(f.peckdrilling);
             EXPECT_TRUE(f.printfilename);
             EXPECT_EQ(f.canvascolor, 5);
             EXPECT_EQ(f.backgroundcolor, 3);
             EXPECT_EQ(f.printcolor, 4);
         }},
        {"line 8 = 1, line 16 = 1, line 17 = 0, line 31 = 0",
         {{8, "1"}, {16, "1"}, {17, "0"}, {31, "0"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.firstroutlocation, 1);
             EXPECT_EQ(f.zoriginsurface, 1);
             EXPECT_FALSE(f.issuelinenumbers);
             EXPECT_FALSE(f.printfilename);
         }},
        {"lower limits raise and replace",
         {{22, "0.05"}, {23, "500"}, {25, "5"}},
         [](TForm_Mivelta& f) {
             // Values that are too small or too large but still usable are moved to the nearest
             // limit: 0.05 up to 0.1, 500 down to 100, 5 up to 10.
             EXPECT_EQ(f.ellipsedelta, 0.1);
             EXPECT_EQ(f.wheelincrement, 100);
             EXPECT_EQ(f.parabolastep, 10);
         }},
        {"values below the range take the fixed ones",
         {{22, "-1"}, {23, "0"}, {25, "0"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.ellipsedelta, 5.0);
             EXPECT_EQ(f.wheelincrement, 10);
             EXPECT_EQ(f.parabolastep, 100);
         }},
        {"values in range are stored",
         {{22, "2.5"}, {23, "40"}, {25, "567"}, {26, "0.5"}, {27, "1.5"}, {28, "20"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.ellipsedelta, 2.5);
             EXPECT_EQ(f.wheelincrement, 40);
             EXPECT_EQ(f.parabolastep, 567);
             EXPECT_EQ(f.tracewidthcanvas, 0.5);
             EXPECT_EQ(f.tracewidthprint, 1.5);
             EXPECT_EQ(f.arrowlength, 20);
         }},
        {"out-of-range lines are ignored or replaced",
         {{0, "3"},
          {1, "2"},
          {2, "10"},
          {3, "2.54"},
          {12, "2"},
          {24, "5"},
          {26, "1.6"},
          {27, "0.4"},
          {28, "21"},
          {32, "6"},
          {33, "4"}},
         [](TForm_Mivelta& f) {
             // Each number lies just outside its range: the languages go from 0 to 2, the units
             // from 0 to 1. The setting then keeps its start value or gets the same value as a
             // replacement, so no case here leaves a half-applied setting.
             EXPECT_EQ(f.languageindex, 0);
             EXPECT_TRUE(unitconv.metric);
             EXPECT_FALSE(unitconv.imperial);
             EXPECT_EQ(f.continuoustolerance, 0.5);
             EXPECT_EQ(f.holdzdistance, 0.15875);
             EXPECT_EQ(f.invertxy, 0);
             EXPECT_EQ(f.printcolor, 0);
             EXPECT_EQ(f.tracewidthcanvas, 1.0);
             EXPECT_EQ(f.tracewidthprint, 1.0);
             EXPECT_EQ(f.arrowlength, 8);
             EXPECT_EQ(f.canvascolor, 0);
             EXPECT_EQ(f.backgroundcolor, 0);
         }},
        {"a work size of 0 or less keeps the default size",
         {{29, "-1"}, {30, "0"}},
         [](TForm_Mivelta& f) {
             // A refused size also leaves both default flags set, so the sheet is still known to
             // be the default one.
             EXPECT_EQ(f.workwidth, 58.7);
             EXPECT_EQ(f.workheight, 38.4);
             EXPECT_TRUE(f.workdefault[0]);
             EXPECT_TRUE(f.workdefault[1]);
         }},
        {"text after the number and a line without one",
         {{2, "  7.25abc // comment"}, {28, "x12"}, {18, "+42rpm"}},
         [](TForm_Mivelta& f) {
             // Leading blanks and a plus sign are accepted and the number ends at the first
             // character that cannot belong to it.
             EXPECT_EQ(f.continuoustolerance, 7.25);
             EXPECT_EQ(f.arrowlength, 8); // no number reads 0, below the range
             EXPECT_EQ(f.spindlerpm, 42);
         }},
        {"numbers too large, not numbers, or hexadecimal",
         {{2, "-1e999"},
          {3, "nan"},
          {9, "1e999"},
          {18, "99999999999"},
          {22, "inf"},
          {23, "-99999999999"},
          {26, "0x1"},
          {29, "1e999"},
          {30, "1e300"}},
         [](TForm_Mivelta& f) {
             EXPECT_EQ(f.continuoustolerance, 0.5);
             EXPECT_EQ(f.holdzdistance, 0.0);
             EXPECT_EQ(f.rapidrate, -1.0);
             EXPECT_EQ(f.spindlerpm, 600); // the line ignored
             EXPECT_EQ(f.ellipsedelta, 0.1);
             EXPECT_EQ(f.wheelincrement, 10);
             EXPECT_EQ(f.tracewidthcanvas, 1.0);
             EXPECT_EQ(f.workwidth, 58.7);
             EXPECT_EQ(f.workheight, 38.4);
             EXPECT_TRUE(f.workdefault[0]);
             EXPECT_TRUE(f.workdefault[1]);
         }},
        // The panel's limits; beyond them the speed would reach the G-code ("S1500000").
        {"a spindle speed of the panel's range is taken",
         {{18, "-1000000"}},
         [](TForm_Mivelta& f) { EXPECT_EQ(f.spindlerpm, -1000000); }},
        {"a spindle speed beyond the panel's range is ignored",
         {{18, "1500000"}},
         [](TForm_Mivelta& f) { EXPECT_EQ(f.spindlerpm, 600); }},
        {"an inch value that overflows on conversion fails its test",
         {{1, "1"}, {5, "1e308"}, {10, "1e308"}},
         [](TForm_Mivelta& f) {
             // 1e308 is still a finite number, but multiplied by 2.54 it is not. The range test
             // has to come after the conversion to catch it.
             EXPECT_EQ(f.depthofsinglecut, 0.4);
             EXPECT_TRUE(f.linkedtomaterial[0]);
             EXPECT_EQ(f.cuttingrate, -1.0);
         }},
        {"lengths and rates above the machine's range fail their tests",
         {{5, "400000"}, {6, "1e300"}, {7, "1e300"}, {9, "400000"}, {34, "1e12"}, {35, "400000"}},
         [](TForm_Mivelta& f) {
             // 400000 cm is beyond the range, although it is an ordinary number. The depths stay
             // linked, the clearance falls back to 0 and the rate to -1.
             EXPECT_EQ(f.depthofsinglecut, 0.4);
             EXPECT_TRUE(f.linkedtomaterial[0]);
             EXPECT_EQ(f.depthofcut, 0.4);
             EXPECT_TRUE(f.linkedtomaterial[1]);
             EXPECT_EQ(f.clearance, 0.0);
             EXPECT_EQ(f.rapidrate, -1.0);
             EXPECT_TRUE(f.linkedtomaterial[2]);
             EXPECT_TRUE(f.linkedtomaterial[3]);
         }},
        // A feed word has six decimals: in inches a rate below a millionth of an inch per minute
        // would be written F0. Such a rate reads as one left to the controller, in either unit.
        {"rates too slow for a feed word in inches, in a cm file",
         {{9, "0.000002"}, {10, "0.00000254"}, {11, "0"}},
         [](TForm_Mivelta& f) {
             // The limit is a millionth of an inch, 0.00000254 cm: 0.000002 is below it, the limit
             // itself is taken, and 0 is a value of its own that is kept.
             EXPECT_EQ(f.rapidrate, -1.0);
             EXPECT_EQ(f.cuttingrate, 0.00000254);
             EXPECT_EQ(f.downcutrate, 0.0);
         }},
        {"the slowest rate in an inch file and one below it",
         {{1, "1"}, {9, "0.000001"}, {10, "0.0000009"}},
         [](TForm_Mivelta& f) {
             // The same limit in an inch file: 0.000001 is exactly on it and 0.0000009 is below.
             EXPECT_EQ(f.rapidrate, 0.000001 * 2.54);
             EXPECT_EQ(f.cuttingrate, -1.0);
         }},
        {"an inch length within the machine's range is taken, one beyond it is not",
         {{1, "1"}, {6, "149000"}, {7, "149000"}, {9, "149200"}},
         [](TForm_Mivelta& f) {
             // The end of the range lies between these values: 149000 inches are 378460 cm and
             // accepted, 149200 are 378968 cm and refused.
             EXPECT_EQ(f.depthofcut, 149000 * 2.54);
             EXPECT_FALSE(f.linkedtomaterial[1]);
             EXPECT_EQ(f.clearance, 149000 * 2.54);
             EXPECT_EQ(f.rapidrate, -1.0); // 149,200 inches is beyond it
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An inch case leaves the global unit changed, so each case starts from metric again.
        // Without this, a file whose unit line is refused would be judged in the unit of the case
        // before.
        unitconv.metric = true;
        unitconv.imperial = false;
        readConfig(configText(c.lines));
        c.check(f());
        EXPECT_TRUE(seam().boxes.empty());
        destroyWindows();
    }
}

// On the lathe a finishing depth per pass of 0 (no finish cycle, as the revolution page and APPLY
// take it) is read back for the revolution page, with two finish passes too; it did come back as
// 0.4 linked, two passes of 0.4 cm. A milling machine still ignores it.
TEST_F(StartupTest, TheLathesFinishingDepthPerPassOfZeroIsReadBack) {
    const std::string config = configText({{34, "0.000000"}, {35, "2.000000"}, {1, "0"}});
    for (const bool lathe : {true, false}) {
        SCOPED_TRACE(lathe ? "lathe on" : "lathe off");
        lathemode = lathe;
        startWith(config);
        // The same file gives two results. On the lathe the 0 is stored and unlinks the depth from
        // the material; on a milling machine the line is dropped and 0.4 stays linked. The finish
        // count of 2 is taken in both modes.
        EXPECT_EQ(f().depthofsinglecutfinish, lathe ? 0.0 : 0.4);
        EXPECT_EQ(f().linkedtomaterial[2], !lathe);
        EXPECT_EQ(f().depthofcutfinish, 2.0);
        if (lathe) {
            EXPECT_EQ(Form_Pocket->finishdepthperpass, 0.0);
            EXPECT_EQ(Form_Pocket->finishpasscount, 2.0);
        }
        destroyWindows();
    }
}

TEST_F(StartupTest, AnInchFileWithTheDefaultWorkSizeKeepsTheLargeSheet) {
    for (const bool missing : {false, true}) {
        SCOPED_TRACE(missing ? "lines missing" : "-1 on both lines");
        // The short file ends after the language and the unit, so the work size lines are absent.
        // That must have the same effect as a -1 on both of them.
        startWith(missing ? "0\n1\n" : configText({{1, "1"}, {29, "-1"}, {30, "-1"}}));
        EXPECT_TRUE(unitconv.imperial);
        EXPECT_TRUE(f().workdefault[0] && f().workdefault[1]);
        // The window keeps the work size in the unit shown, so 58.7 cm is held as about 23.11
        // inches. Multiplying back shows that the default was converted and not taken as 58.7
        // inches.
        EXPECT_DOUBLE_EQ(f().workwidth * 2.54, 58.7);
        EXPECT_DOUBLE_EQ(f().workheight * 2.54, 38.4);
        EXPECT_TRUE(f().Work24x32->Checked);
        EXPECT_FALSE(f().WorkCustom2->Checked);
        EXPECT_TRUE(seam().boxes.empty());
        destroyWindows();
        // The pass has switched the global unit to inches; the next one needs the metric start.
        unitconv.metric = true;
        unitconv.imperial = false;
    }
}

TEST_F(StartupTest, AShortFileLeavesTheLinesItLacksAndLineEndsMayBeCrLf) {
    readConfig("1\r\n1\r\n3.5\r\n");
    EXPECT_EQ(f().languageindex, 1);
    EXPECT_TRUE(unitconv.imperial);
    EXPECT_EQ(f().continuoustolerance, 3.5);
    EXPECT_EQ(f().holdzdistance, 0.15875);
    EXPECT_EQ(f().arrowlength, 8);
    destroyWindows();

    unitconv.metric = true;
    unitconv.imperial = false;
    readConfig(configText({{28, "12"}, {1, "1"}}, "\r\n"));
    EXPECT_EQ(f().arrowlength, 12);
    EXPECT_TRUE(unitconv.imperial);
}

// A text editor may put a UTF-8 byte order mark before the first line when it saves either file;
// the mark is no part of the value there (French, table 7), nor does it shift any line.
TEST_F(StartupTest, AByteOrderMarkBeforeTheFirstLineIsNoPartOfIt) {
    const std::string bom = "\xEF\xBB\xBF";
    for (const char* end : {"\n", "\r\n"}) {
        // The comparison goes through std::string so that the characters are compared and not the
        // addresses of two literals.
        SCOPED_TRACE(end == std::string("\n") ? "LF" : "CRLF");
        // The first line says 1 on purpose. If the mark were taken as part of it, the line would
        // read 0 and select English, and the checks below would fail.
        readConfig(bom + configText({{0, "1"}, {1, "1"}, {28, "12"}}, end));
        EXPECT_EQ(f().languageindex, 1);
        EXPECT_TRUE(f().French1->Checked);
        EXPECT_TRUE(unitconv.imperial);
        EXPECT_EQ(f().arrowlength, 12);
        destroyWindows();
        unitconv.metric = true;
        unitconv.imperial = false;
    }

    writeFile("cost.txt", bom + plainCost);
    createMainWindow();
    f().readcostfunc();
    EXPECT_EQ(f().costtableid, 7);
    EXPECT_EQ(coefficients(f()), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));

    // Only a whole mark is skipped: a lone first byte of it is text, which reads as 0.
    destroyWindows();
    readConfig("\xEF" + configText({{0, "1"}}));
    EXPECT_EQ(f().languageindex, 0);
}

TEST_F(StartupTest, AnOverlongLineCountsAsOneLineAndShiftsNothing) {
    for (const std::size_t length : {255u, 300u, 100000u}) {
        SCOPED_TRACE(length);
        std::map<int, std::string> lines = {{3, "0.1"}, {28, "12"}, {35, "0.7"}};
        lines[2] = "7.5" + std::string(length - 3, ' ') + "9";
        readConfig(configText(lines));
        EXPECT_EQ(f().continuoustolerance, 7.5);
        EXPECT_EQ(f().holdzdistance, 0.1);
        EXPECT_EQ(f().arrowlength, 12);
        EXPECT_EQ(f().depthofcutfinish, 0.7);
        EXPECT_FALSE(f().linkedtomaterial[3]);
        destroyWindows();
    }
}

TEST_F(StartupTest, HostileConfigurationValuesPassTheWholeStartup) {
    // Runs the whole start-up and not just the reading, since the unit switch, the captions and
    // the pixel sizes also work with what these lines leave behind.
    startWith(configText(
        {{1, "1"}, {4, "1e999"}, {6, "1e300"}, {29, "1e308"}, {30, "nan"}, {23, "-99999999999"}}));
    EXPECT_EQ(f().drilldiameter, 0.3175);
    EXPECT_EQ(f().depthofcut, 0.4);
    EXPECT_TRUE(f().linkedtomaterial[1]);
    // The work size stays the large sheet, in the inches of the file.
    EXPECT_DOUBLE_EQ(f().workwidth * 2.54, 58.7);
    EXPECT_DOUBLE_EQ(f().workheight * 2.54, 38.4);
    EXPECT_TRUE(f().workdefault[0]);
    EXPECT_TRUE(f().workdefault[1]);
    EXPECT_EQ(f().workpixels.x, 1155); // 23.11 inches at 50 pixels per inch
    EXPECT_EQ(f().wheelincrement, 10);
}

// Line 3 takes any negative gap as "no gap is bridged"; one so far below the machine's range
// that it no longer fits the machine units would refuse every rout script and G-code export
// until the file was mended by hand (the panel has no box for it). It fails its test instead,
// as an overflowing number does.
TEST_F(StartupTest, AGapFarBeyondTheMachinesRangeLeavesTheRoutOutputWorking) {
    struct Case {
        const char* unit;
        const char* gap;
        double stored;
    };
    // -1000 is an odd gap but converts without trouble and is stored as it is. The others are
    // refused and the start value of 0.15875 stays, even where the number is still finite: -2e304
    // inches are -5.08e304 cm.
    const Case cases[] = {
        {"0", "-1000", -1000.0},
        {"0", "-1e305", 0.15875},
        {"1", "-2e304", 0.15875},
        {"0", "-1e308", 0.15875},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gap) + (c.unit[0] == '1' ? " in" : " cm"));
        unitconv.metric = true;
        unitconv.imperial = false;
        readConfig(configText({{1, c.unit}, {3, c.gap}}));
        EXPECT_EQ(f().holdzdistance, c.stored);
        RoutWalkSettings walk;
        // Both conversions report whether the settings fit the machine units. The mill and the
        // lathe have their own, so each is asked.
        EXPECT_TRUE(MillingWalkSettings(MillingScriptSettingsOf(f()), walk));
        EXPECT_TRUE(LatheWalkSettings(LatheScriptSettingsOf(f()), walk));
        destroyWindows();
    }
}

// ---- units and language through the whole start-up

TEST_F(StartupTest, TheUnitSwitchRewritesTheCaptionsOfTheSettingsInInches) {
    startWith(configText({{1, "1"}, {4, "0.2"}, {6, "0.25"}, {29, "20"}, {30, "10"}}));

    EXPECT_TRUE(f().Imperial1->Checked);
    EXPECT_FALSE(f().Metric1->Checked);
    // The unit switch writes this caption again after the file was read, with the longer text that
    // the reading alone does not give.
    EXPECT_EQ(f().DrillCustom1->Caption(), "Drill Diameter : Custom 0.200" + Inch);
    EXPECT_EQ(f().DepthofCut1->Caption(), "Depth of Cut : Custom 0.250" + Inch);
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : 20.000" + Inch + "x10.000" + Inch);
    EXPECT_TRUE(f().WorkCustom2->Checked);
    // The size is already in the unit of the file, so switching to inches must not divide it by
    // 2.54.
    EXPECT_EQ(f().workwidth, 20.0);
    EXPECT_EQ(f().workheight, 10.0);
    // 50 pixels per inch, expressed per centimetre: 50 / 2.54. The work area follows from it as 20
    // * 50 = 1000 by 10 * 50 = 500.
    EXPECT_EQ(f().pixelspercm, 19.68503937007874);
    EXPECT_EQ(f().workpixels.x, 1000); // 50 pixels per inch
    EXPECT_EQ(f().workpixels.y, 500);
}

TEST_F(StartupTest, FrenchInInchesSwitchesTheLanguageFirst) {
    startWith(configText({{0, "1"}, {1, "1"}}));
    EXPECT_EQ(f().languageindex, 1);
    EXPECT_TRUE(f().French1->Checked);
    EXPECT_TRUE(f().Imperial1->Checked);
    // The unit switch after the language: its French captions, the sheets in decimals.
    EXPECT_EQ(f().Work12x16->Caption(), "Aire de Machinage : 15.750" + Inch + "x9.500" + Inch);
    // The same sheet that is captioned 60.6cm by 40.3cm in metric: 23.875 * 2.54 = 60.64 and
    // 15.875 * 2.54 = 40.32.
    EXPECT_EQ(f().Work24x32->Caption(), "Aire de Machinage : 23.875" + Inch + "x15.875" + Inch);
}

// ---- the work-size tick

TEST_F(StartupTest, TheWorkSizeTickHoldsWithinAMillionthOfACentimetre) {
    enum Tick { Small, Large, Custom };
    struct Case {
        const char* unit;
        const char* width;
        const char* height;
        Tick tick;
    };
    // In each pair the difference is 0.0000009 for a match and 0.0000011 for a miss, on the width
    // and on the height. The small width with the large height is custom, as both sides have to
    // fit the same sheet. The inch rows are compared after conversion: 8.7401575 * 2.54 =
    // 22.20000005 matches, while 8.740157 * 2.54 = 22.1999988 is off by 0.0000012.
    const Case cases[] = {
        {"0", "38.1", "22.2", Small},        {"0", "38.1000009", "22.1999991", Small},
        {"0", "38.1000011", "22.2", Custom}, {"0", "38.1", "22.1999989", Custom},
        {"0", "58.7", "38.4", Large},        {"0", "58.6999991", "38.4000009", Large},
        {"0", "58.7", "38.4000011", Custom}, {"0", "58.6999989", "38.4", Custom},
        {"0", "38.1", "38.4", Custom},       {"1", "15", "8.7401575", Small},
        {"1", "15", "8.740157", Custom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.width) + " x " + c.height + (c.unit[0] == '1' ? " in" : " cm"));
        unitconv.metric = true;
        unitconv.imperial = false;
        startWith(configText({{1, c.unit}, {29, c.width}, {30, c.height}}));
        EXPECT_EQ(f().Work12x16->Checked, c.tick == Small);
        EXPECT_EQ(f().Work24x32->Checked, c.tick == Large);
        EXPECT_EQ(f().WorkCustom2->Checked, c.tick == Custom);
        if (c.tick != Custom) {
            // A standard sheet leaves the custom item without a size; only a custom size is
            // written into the caption.
            EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : ");
        } else if (c.unit[0] == '0') {
            // Looks for the text at position 0 only, so this asks whether the caption begins with
            // it.
            EXPECT_EQ(f().WorkCustom2->Caption().rfind("Custom : ", 0), 0u);
            EXPECT_NE(f().WorkCustom2->Caption().find("cmx"), std::string::npos);
        } else {
            EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : 15.000" + Inch + "x8.740" + Inch);
        }
        destroyWindows();
    }
}

// A hand-made work size that a project would record as 0.000000 cm is no size: the project reader
// refuses a sheet of zero, so a project saved with it could not be opened again. The smallest
// size that rounds to 0.000001 cm is taken and its project opens.
TEST_F(StartupTest, AWorkSizeAProjectCannotRecordKeepsTheDefaultSize) {
    struct Case {
        const char* unit;
        const char* size;
        bool taken;
    };
    // The size is judged by what is left of it with six decimals in centimetres. 0.0000006 becomes
    // 0.000001 and is taken, while 0.0000005 is still refused. In inches 0.0000001 is 0.000000254
    // cm and vanishes, and 0.0000002 is 0.000000508 cm and is just enough.
    const Case cases[] = {
        {"0", "0.0000004", false}, {"0", "0.0000005", false}, {"0", "1e-300", false},
        {"0", "0.0000006", true},  {"1", "0.0000001", false}, {"1", "0.0000002", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.size) + (c.unit[0] == '1' ? " in" : " cm"));
        unitconv.metric = true;
        unitconv.imperial = false;
        startWith(configText({{1, c.unit}, {29, c.size}, {30, c.size}}));
        EXPECT_EQ(f().workdefault[0], !c.taken);
        EXPECT_EQ(f().workdefault[1], !c.taken);
        // Brings the width back to centimetres, so one comparison with 58.7 serves both units. The
        // small tolerance allows for the division and multiplication by 2.54.
        const double cm = f().workwidth * (c.unit[0] == '1' ? 2.54 : 1.0);
        EXPECT_EQ(std::fabs(cm - 58.7) < 1e-9, !c.taken) << cm;
        const std::string project = "worksize.cad";
        ASSERT_TRUE(writecadprojectfunc(f(), project).ok());
        // Reading the project back is the real check, and it has to succeed in every case: with
        // the tiny size where that was taken and with the default sheet where it was not.
        const CadReadResult read = readCadProject(project);
        EXPECT_TRUE(read.ok()) << cadReadErrorText(read.error);
        destroyWindows();
    }
}

// ---- "cost.txt"

TEST_F(StartupTest, TheCostTableIsReadAsBlankSeparatedFields) {
    const std::vector<double> oneToTwelve = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    struct Case {
        const char* name;
        std::string text;
        int32_t id;
        std::vector<double> values;
    };
    // A field that is no number reads 0, but one that overflows is skipped: in "7 abc 1e999 nan
    // 4.5x" the second coefficient keeps 0.00908 while the first and third become 0 and the fourth
    // 4.5. An empty first line still counts as a line and gives table 0, whereas an empty file has
    // no line at all and leaves the number at -1.
    const Case cases[] = {
        {"one blank between numbers", plainCost, 7, oneToTwelve},
        {"doubled blanks shift nothing", "7  1 2  3 4 5 6 7 8 9 10 11  12\n", 7, oneToTwelve},
        {"leading blanks, tabs and a CRLF line end", "  7\t1 2 3 4 5 6 7 8 9 10 11 12\r\n", 7,
         oneToTwelve},
        {"only the first line counts",
         "3 0.5\n9 9 9 9 9 9 9 9 9 9 9 9 9\n",
         3,
         {0.5, 0.00908, 0.00305, 0.03, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5}},
        {"missing fields keep the start-up values",
         "7 1 2\n",
         7,
         {1, 2, 0.00305, 0.03, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5}},
        {"text reads 0, an overflow keeps the value",
         "7 abc 1e999 nan 4.5x\n",
         7,
         {0, 0.00908, 0, 4.5, 1.5, 2.0, 2.5, 1.2, 2.0, 2.5, 10.0, 2.5}},
        {"an empty first line gives the table number 0", "\n1 2 3\n", 0, startupCoefficients},
        {"an empty file changes nothing", "", -1, startupCoefficients},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("cost.txt", c.text);
        createMainWindow();
        f().readcostfunc();
        EXPECT_EQ(f().costtableid, c.id);
        EXPECT_EQ(coefficients(f()), c.values);
        // An odd or incomplete table is read without a message; the warning is kept for a file
        // that cannot be found.
        EXPECT_TRUE(seam().boxes.empty());
        destroyWindows();
    }
}

} // namespace
