// File > Import G-Code, driven through its menu item with the boxes and dialogs answered by the
// test seam: on a modified, routed project the question, the dialog, the caption, the imported
// drawing as the saved state and every undo snapshot, shown at the next ticks; refused files
// (not open, damaged, hostile, too many elements) and a cancelled dialog leave the project as
// it was; the settings the scanner gets from the window.
#include "tests/files/projectfixture.h"

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "files/gcodeimport.h"
#include "model/capacityguard.h"
#include "model/undo.h"
#include "vcl/menus.h"

namespace {

using projecttest::DocumentImage;
using projecttest::ProjectTest;
using projecttest::uiText;
namespace slots = projectslots;

const std::string WarningTitle = "      Warning !";
const std::string ClosingOffsetQuestion =
    "Would you like to offset the origin of the imported g-code ?";

// "type x1 y1 x2 y2"
std::string ends(const ObjectRecord& r) {
    return std::to_string(r.objtype) + " " + std::to_string(r.x1) + " " + std::to_string(r.y1) +
           " " + std::to_string(r.x2) + " " + std::to_string(r.y2);
}

// Two lines and a clockwise half turn in millimetres, absolute: (10, 10) to (30, 10) to (30, 20),
// then round to (30, 40) about (30, 30).
const char* const Part = "G21 G90\n"
                         "G0 Z5\n"
                         "G0 X10 Y10\n"
                         "G1 Z-1\n"
                         "G1 X30 Y10\n"
                         "G1 X30 Y20\n"
                         "G2 X30 Y40 I0 J10\n"
                         "G0 Z5\n"
                         "M2\n";

class GCodeImport : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        lathemode = false;
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        f().metricfunc(&f()); // the pixel scale of the drawing
    }
    void TearDown() override {
        lathemode = true;
        ProjectTest::TearDown();
    }

    // A routed project saved as "project.cad", then (when asked) changed without saving.
    static void routedProject(bool modified) {
        freshDocument();
        std::filesystem::remove("project.cad");
        everyKind();
        seam().QueueFile("project.cad");
        f().FileSaveAsClickEvent(&f());
        if (modified) {
            route(add(projecttest::lineAt(0, 0, 7200, 7200)));
        }
        freshSeam();
    }

    static void importVia(const std::string& path) {
        seam().QueueFile(path);
        f().ImportGCode1->Click();
    }

    // An import that goes through, with its report and its origin offset declined.
    static void importDeclining(const std::string& path) {
        seam().QueueFile(path);
        seam().QueueBox(IDNO);
        seam().QueueBox(IDNO);
        f().ImportGCode1->Click();
    }

    // The canvas pixel of a point in machine units (metric, zoom 1, the view at the origin).
    static TColor pixelAt(int32_t x, int32_t y) {
        const double perunit = 20.0 / 5669.29133858;
        return f().Canvas->Pixels[int(x * perunit)][int(y * perunit)];
    }
};

TEST_F(GCodeImport, ReplacesAModifiedRoutedProjectThroughTheMenu) {
    routedProject(true);
    writeText("part.nc", Part);
    seam().QueueBox(IDNO); // discard the changes
    importDeclining("part.nc");

    EXPECT_EQ(boxTexts(), (std::vector<std::string>{uiText(slots::OpenQuestion), uiText(561),
                                                    ClosingOffsetQuestion}));
    ASSERT_EQ(seam().fileDialogs.size(), 1u);
    const vcl::FileDialogRequest& dialog = seam().fileDialogs[0];
    EXPECT_FALSE(dialog.save);
    EXPECT_EQ(dialog.title, "Open nc Format File");
    EXPECT_EQ(dialog.filter, "\"nc Files\"|*.nc");
    EXPECT_EQ(dialog.defaultExt, "txt");
    EXPECT_EQ(f().Caption(), "Mivelta : part.nc");
    EXPECT_EQ(f().projectfilename, "");
    EXPECT_TRUE(refocusmain);

    // The plunge point, the two lines and the half turn, each routed in file order, 0.1 cm deep
    // below the last rapid's height before them (5 mm, 2835 units).
    const DocumentImage d = document();
    ASSERT_EQ(d.objnum, 4);
    EXPECT_EQ(d.tracecnt, 4);
    EXPECT_EQ(d.routing, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(ends(d.objects[0]), "6 5669 5669 5669 5669");
    EXPECT_EQ(ends(d.objects[1]), "3 5669 5669 17008 5669");
    EXPECT_EQ(ends(d.objects[2]), "3 17008 5669 17008 11339");
    // The clockwise turn is drawn from its end; its rout object cuts from its start.
    EXPECT_EQ(ends(d.objects[3]), "4 17008 22677 17008 11339");
    EXPECT_EQ(ends(d.routs[3]), "4 17008 11339 17008 22677");
    EXPECT_EQ(d.objects[3].x3, 17008);
    EXPECT_EQ(d.objects[3].y3, 17008);
    for (const ObjectRecord& o : d.objects) {
        EXPECT_NEAR(o.depth, 0.6, 0.0001); // 5 mm above and 1 mm below the surface
        EXPECT_EQ(o.diameter, f().drilldiameter);
    }
    EXPECT_FALSE(projectmodifiedcheck(f()));
    EXPECT_TRUE(savedAndRingHoldTheDocument());

    // Nothing drawn yet: the ticks run the repaint the import asked for. (The material is
    // thinner than the cuts, so that they are drawn without a depth level chosen.)
    designattr.thickness = 0.5;
    EXPECT_EQ(f().Tag, 2);
    const TColor background = pixelAt(11338, 8000);
    EXPECT_EQ(pixelAt(11338, 5669), background);
    for (int tick = 0; tick < 3; ++tick) {
        f().TimerEvent(&f());
    }
    EXPECT_NE(pixelAt(11338, 5669), background) << "the first line is drawn";
    EXPECT_EQ(pixelAt(11338, 8000), background);

    // Undo cannot go back behind the import.
    for (int k = 0; k < UndoSnapshots + 2; ++k) {
        f().Undo2Click(&f());
    }
    EXPECT_EQ(document(), d);
}

// Each refusal shows its box, and the project, its name, caption and saved state stay.
TEST_F(GCodeImport, RefusedFilesLeaveTheProject) {
    std::filesystem::create_directory("folder.nc");
    writeText("long.nc", "G1 X1\n" + std::string(300, ' ') + "G1 X10.5\n");
    writeText("huge.nc", "G1 X-1e30\n");
    writeText("wrap.nc", std::string("G91 G1 X900000\n") + "G91 G1 X900000\n" + "G91 G1 X900000\n" +
                             "G91 G1 X900000\n" + "G91 G1 X900000\n");
    writeText("nan.nc", "G1 X1 Y-nan\n");
    writeText("centre.nc", "G2 X5 Y0 I5 J0\n");
    std::string many;
    for (int k = 0; k < 200000; ++k) {
        many += "G1 X1\n";
    }
    writeText("many.nc", many);
    const auto corrupted = [](const std::string& path) {
        return uiText(slots::Corrupted) + "  " + path;
    };
    const struct {
        const char* file; // nullptr: the dialog is cancelled
        std::string text;
        std::string title;
        int beeps;
    } cases[] = {
        {nullptr, "", "", 0},
        {"missing.nc", uiText(slots::NotOpen), WarningTitle, 0},
        {"folder.nc", uiText(slots::NotOpen), WarningTitle, 0},
        {"long.nc", corrupted("long.nc"), WarningTitle, 0},
        {"huge.nc", corrupted("huge.nc"), WarningTitle, 0},
        {"wrap.nc", corrupted("wrap.nc"), WarningTitle, 0},
        {"nan.nc", corrupted("nan.nc"), WarningTitle, 0},
        {"centre.nc", corrupted("centre.nc"), WarningTitle, 0},
        {"many.nc", uiText(CapacityWarningSlot), WarningTitle, 1},
    };
    EXPECT_EQ(uiText(slots::Corrupted), "File Corrupted !");
    EXPECT_EQ(uiText(slots::NotOpen), "File not open.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file != nullptr ? c.file : "cancelled");
        routedProject(false);
        const DocumentImage before = document();
        refocusmain = false;
        if (c.file == nullptr) {
            seam().QueueFileCancel();
            f().ImportGCode1->Click();
        } else {
            seam().QueueBox(IDOK);
            importVia(c.file);
        }
        EXPECT_EQ(seam().fileDialogs.size(), 1u);
        if (c.file == nullptr) {
            EXPECT_TRUE(seam().boxes.empty());
        } else {
            ASSERT_EQ(seam().boxes.size(), 1u);
            EXPECT_EQ(seam().boxes[0].text, c.text);
            EXPECT_EQ(seam().boxes[0].caption, c.title);
            EXPECT_TRUE(refocusmain);
        }
        EXPECT_EQ(seam().beeps, c.beeps);
        EXPECT_EQ(document(), before);
        EXPECT_FALSE(projectmodifiedcheck(f()));
        EXPECT_EQ(f().projectfilename, "project.cad");
        EXPECT_EQ(f().Caption(), "Mivelta : project.cad");
    }
}

// Only a plain file is read: a named pipe nobody writes into and a device that never ends (behind
// a name the dialog takes as it is) are refused at once as files that cannot be opened, and the
// project stays.
TEST_F(GCodeImport, OnlyAPlainFileIsRead) {
    ASSERT_EQ(mkfifo("pipe.nc", 0644), 0);
    std::filesystem::create_symlink("/dev/zero", "zero.nc");
    for (const std::string path : {"pipe.nc", "zero.nc"}) {
        routedProject(false);
        const DocumentImage before = document();
        const int code = inChildWithFileLimit(RLIM_INFINITY, [&] {
            alarm(10); // ends a child that waits or reads on
            freshSeam();
            seam().QueueBox(IDOK);
            importVia(path);
            if (boxTexts() != std::vector<std::string>{uiText(slots::NotOpen)} ||
                seam().boxes[0].caption != WarningTitle) {
                return 1;
            }
            if (f().Caption() != "Mivelta : project.cad" || f().projectfilename != "project.cad") {
                return 2;
            }
            return document() == before && !projectmodifiedcheck(f()) ? 0 : 3;
        });
        EXPECT_EQ(code, 0) << path << " (-1: the import waited or read on)";
    }
}

// A file without line ends (a picture or an archive chosen by mistake) is read only as far as its
// first line too long for the import, not whole into memory, and is refused as damaged; lines of
// 254 characters with either line end, across the chunks a file is read in, are read whole.
TEST_F(GCodeImport, AFileIsReadOnlyUpToItsFirstLineTooLong) {
    const std::uintmax_t big = std::uintmax_t(256) << 20; // zeros, no line end
    std::string cuts;
    for (int k = 0; k < 20000; ++k) {
        cuts += "G1 X1\n"; // 120,000 characters: the long line starts in the second chunk
    }
    std::string longest;
    for (int k = 0; k < 600; ++k) {
        longest += "G1 X1 (" + std::string(246, k % 2 == 0 ? 'A' : 'B') + ")" +
                   (k % 3 == 0 ? "\r\n" : "\n");
    }
    const struct {
        const char* name;
        std::string text;    // the file's first characters
        std::uintmax_t size; // the file grown to this size with zeros, or 0
        int64_t line;        // the line refused, 0 when none
    } cases[] = {
        {"zeros only", "", big, 1},
        {"a cut, then zeros", "G1 X1\n", big, 2},
        {"cuts, a long line, then zeros", cuts + std::string(300, ' ') + "\nG1 X1\n", big, 20001},
        {"lines of 254 characters", longest, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeText("big.nc", c.text);
        if (c.size != 0) {
            std::filesystem::resize_file("big.nc", c.size);
        }
        std::string text;
        ASSERT_TRUE(ReadGCodeFile("big.nc", text));
        const GCodeScanResult scan = ScanGCode(text, GCodeScanSettings{});
        EXPECT_EQ(scan.line, c.line) << gcodeScanErrorText(scan.error);
        if (c.line == 0) {
            EXPECT_EQ(text, c.text);
            continue;
        }
        EXPECT_EQ(scan.error, GCodeScanError::LongLine);
        EXPECT_LE(text.size(), c.text.size() + (std::size_t(1) << 17)) << "read on";
        // Through the menu: refused, the project kept.
        routedProject(false);
        const DocumentImage before = document();
        seam().QueueBox(IDOK);
        importVia("big.nc");
        EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(slots::Corrupted) + "  big.nc"});
        EXPECT_EQ(document(), before);
    }
    std::filesystem::remove("big.nc");
}

// A file without motion words empties the drawing without a word of its own.
TEST_F(GCodeImport, AFileWithoutMotionGivesAnEmptyDrawing) {
    for (const char* text : {"", "(only a comment)\nM2\n"}) {
        routedProject(false);
        writeText("empty.nc", text);
        importDeclining("empty.nc");
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{uiText(561), ClosingOffsetQuestion}));
        EXPECT_EQ(f().objnum, 0);
        EXPECT_EQ(f().tracecnt, 0);
        EXPECT_EQ(f().Caption(), "Mivelta : empty.nc");
        EXPECT_FALSE(projectmodifiedcheck(f()));
    }
}

// The scanner reads the window's lathe switch and tool diameter: the program starts with the
// lathe features on and so reads X as the drawing's y.
TEST_F(GCodeImport, ReadsWithTheWindowsLatheSwitchAndDrill) {
    f().drilldiameter = 0.47625;
    for (const bool lathe : {true, false}) {
        lathemode = lathe;
        const GCodeScanSettings s = GCodeScanSettingsOf(f());
        EXPECT_EQ(s.lathemode, lathe);
        EXPECT_EQ(s.drilldiameter, 0.47625);
        routedProject(false);
        writeText("x.nc", "G1 X10\n");
        importDeclining("x.nc");
        ASSERT_EQ(f().objnum, 1);
        EXPECT_EQ(ends(ObjectArray[0]), lathe ? "3 0 0 0 5669" : "3 0 0 5669 0");
        EXPECT_EQ(ObjectArray[0].diameter, 0.47625);
    }
}

} // namespace
