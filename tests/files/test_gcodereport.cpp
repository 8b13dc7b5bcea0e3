// The steps that close File > Import G-Code. The report on its own: golden texts byte for byte
// from small files read with the lathe features off and on, the name it is written under, and
// the origin offset over both arrays with its range refusal. Then the steps through the menu with
// the boxes and dialogs answered by the test seam: the report declined, its dialog cancelled, an
// existing file kept or replaced, write failures (a parent that is a file, a file-size limit in a
// child process), the ".txt" rule and the desktop handed only a complete report.
#include "tests/files/projectfixture.h"

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "files/gcodeimport.h"
#include "files/gcodereport.h"
#include "vcl/menus.h"

namespace {

using projecttest::ProjectTest;
using projecttest::uiText;

// The report's fixed head, as a user reads it, for the G-code file at `path`.
std::string reportHead(const std::string& path) {
    return "Mivelta Report for Imported G-Code file :\n" + path +
           "\n\nA marking is placed before each g-code line. The meaning of the marking is as "
           "follow:\n\n"
           "------   =  This g-code block do not translate into a construction element.\n"
           "LINEAR   =  This linear interpolation g-code block translates into a linear "
           "construction element.\n"
           "ARC CW   =  This clock wise interpolation g-code block translates into an arc "
           "construction element.\n"
           "ARC CCW  =  This counter clock wise interpolation g-code block translates into an arc "
           "construction element.\n"
           "****LIN  =  This duplicate linear interpolation g-code block do not translate into a "
           "construction element.\n"
           "****ACW  =  This duplicate clock wise interpolation g-code block do not translate "
           "into a construction element.\n"
           "***ACCW  =  This duplicate counter clock wise interpolation g-code block do not "
           "translate into a construction element.\n\n";
}

GCodeLineTable scanned(const std::string& text, bool lathe) {
    GCodeScanSettings settings;
    settings.lathemode = lathe;
    GCodeScanResult scan = ScanGCode(text, settings);
    EXPECT_TRUE(scan.ok()) << gcodeScanErrorText(scan.error);
    return GCodeLineTable{text, scan.marks};
}

TEST(GCodeReport, GoldenReportsByteForByte) {
    const struct {
        const char* name;
        std::string gcode;
        bool lathe;
        std::string body; // after the legend
    } cases[] = {
        {"duplicate line, milling", "G90\nG1 X10 Y0\nG0 X0 Y0\nG1 X10 Y0\n", false,
         "------- G90\nLINEAR  G1 X10 Y0\n------- G0 X0 Y0\n****LIN G1 X10 Y0\n"},
        {"lathe: the rapid makes a point, nothing dropped", "G90\nG1 X10 Y0\nG0 X0 Y0\nG1 X10 Y0\n",
         true, "------- G90\nLINEAR  G1 X10 Y0\nLINEAR  G0 X0 Y0\nLINEAR  G1 X10 Y0\n"},
        {"clockwise arc and its duplicate", "G90\nG2 X10 Y10 I10 J0\nG0 X0 Y0\nG2 X10 Y10 I10 J0\n",
         false,
         "------- G90\nARC CW  G2 X10 Y10 I10 J0\n------- G0 X0 Y0\n****ACW G2 X10 Y10 I10 J0\n"},
        {"counter-clockwise arc and its duplicate",
         "G90\nG3 X10 Y10 I10 J0\nG0 X0 Y0\nG3 X10 Y10 I10 J0\n", false,
         "------- G90\nARC CCW G3 X10 Y10 I10 J0\n------- G0 X0 Y0\n***ACCW G3 X10 Y10 I10 J0\n"},
        {"empty file", "", false, ""},
        {"last line without line feed", "G90\nG1 X10 Y0", false, "------- G90\nLINEAR  G1 X10 Y0"},
        {"CR LF line ends", "G90\r\nG1 X10 Y0\r\n(a\rb)\r\n", false,
         "------- G90\nLINEAR  G1 X10 Y0\n------- (a\rb)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GCodeLineTable table = scanned(c.gcode, c.lathe);
        EXPECT_EQ(GCodeReportText("/jobs/part 1.nc", table),
                  reportHead("/jobs/part 1.nc") + c.body);
    }

    // Marks missing from a table count as lines without element; extra marks are not read.
    GCodeLineTable shortTable{"G1 X1\nG1 X2\n", {GCodeLineMark::LineKept}};
    EXPECT_EQ(GCodeReportText("p", shortTable), reportHead("p") + "LINEAR  G1 X1\n------- G1 X2\n");
    GCodeLineTable longTable{"G1 X1\n", std::vector<GCodeLineMark>(5, GCodeLineMark::CwKept)};
    EXPECT_EQ(GCodeReportText("p", longTable), reportHead("p") + "ARC CW  G1 X1\n");
}

// What the desktop opens the report by: its name ends in ".txt" whatever was typed.
TEST(GCodeReport, TheReportNameAlwaysEndsInTxt) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"report.txt", "report.txt"},
        {"REPORT.TXT", "REPORT.TXT"},
        {"dir/x.sh", "dir/x.sh.txt"},
        {"x.desktop", "x.desktop.txt"},
        {"a.txt.sh", "a.txt.sh.txt"},
        {"txt", "txt.txt"},
        {"x.", "x..txt"},
        {"", ".txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GCodeReportFileName(c.chosen), c.written) << c.chosen;
    }
}

TEST(GCodeReport, TheOffsetMovesLinesArcsAndPointsOfBothArrays) {
    ObjectRecord line = projecttest::lineAt(100, 200, 300, 400);
    ObjectRecord arc = projecttest::arcAt(1000, 2000, 500);
    ObjectRecord point = projecttest::pointAt(-50, 60, 0);
    ObjectRecord parabola = projecttest::parabolaAt(10, 20);
    ObjectRecord objects[] = {line, arc, point, parabola};
    ObjectRecord routs[] = {arc, line};
    ASSERT_TRUE(OffsetImportedObjects(objects, 4, routs, 2, 5669, -10));

    auto moved = [](ObjectRecord r, bool centre) {
        r.x1 -= 5669, r.x2 -= 5669, r.y1 += 10, r.y2 += 10;
        if (centre) {
            r.x3 -= 5669, r.y3 += 10;
        }
        return r;
    };
    EXPECT_EQ(objects[0], moved(line, false));
    EXPECT_EQ(objects[1], moved(arc, true));
    EXPECT_EQ(objects[2], moved(point, false));
    EXPECT_EQ(objects[3], parabola);
    EXPECT_EQ(routs[0], moved(arc, true));
    EXPECT_EQ(routs[1], moved(line, false));
    EXPECT_EQ(objects[1].radius, arc.radius);
    EXPECT_EQ(objects[1].angle1, arc.angle1);

    // A coordinate that would leave int32, in either array and either direction: nothing moves.
    const struct {
        ObjectRecord object;
        ObjectRecord rout;
        int32_t dx, dy;
    } refused[] = {
        {projecttest::lineAt(INT32_MIN + 5, 0, 0, 0), line, 6, 0},
        {line, projecttest::pointAt(0, INT32_MAX - 2, 0), 0, -3},
        {line, projecttest::arcAt(0, INT32_MIN + 10, 5), 0, 11},
        {line, line, INT32_MIN, 0},
    };
    for (const auto& c : refused) {
        ObjectRecord o[] = {line, c.object};
        ObjectRecord r[] = {c.rout};
        const ObjectRecord o1 = c.object;
        const ObjectRecord r0 = c.rout;
        EXPECT_FALSE(OffsetImportedObjects(o, 2, r, 1, c.dx, c.dy));
        EXPECT_EQ(o[0], line);
        EXPECT_EQ(o[1], o1);
        EXPECT_EQ(r[0], r0);
    }
}

// ---- the closing steps through the menu

const std::string WarningTitle = "      Warning !";
const std::string OffsetQuestion = "Would you like to offset the origin of the imported g-code ?";
const std::string OffsetTitle =
    "If the part is outside of the drawing area, offset the g-code origin to make the part "
    "visible !";
const char* const Part = "G90\nG1 X10 Y0\nG0 X0 Y0\nG1 X10 Y0\n";

class GCodeImportClosing : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        lathemode = false;
        freshDocument();
        writeText("part.nc", Part);
    }
    void TearDown() override {
        lathemode = true;
        ProjectTest::TearDown();
    }

    static std::string expectedReport() {
        return reportHead("part.nc") +
               "------- G90\nLINEAR  G1 X10 Y0\n------- G0 X0 Y0\n****LIN G1 X10 Y0\n";
    }

    // File > Import G-Code of "part.nc" on an unmodified project; the answers after the file
    // dialog are the caller's, queued before.
    static void import() {
        seam().fileAnswers.push_front("part.nc");
        f().ImportGCode1->Click();
        ASSERT_EQ(f().objnum, 1) << "the file imported";
    }
};

TEST_F(GCodeImportClosing, TheReportQuestionAndItsDialog) {
    EXPECT_EQ(uiText(561), "Would you like to generate a report for the imported g-code file ? "
                           "Yes to Generate Report, No to Discard Report.");
    EXPECT_EQ(uiText(562), WarningTitle);

    // No: straight to the offset question.
    seam().QueueBox(IDNO);
    seam().QueueBox(IDNO);
    ASSERT_NO_FATAL_FAILURE(import());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{uiText(561), OffsetQuestion}));
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{WarningTitle, OffsetTitle}));
    EXPECT_EQ(seam().boxes[1].flags & 0xF, MB_YESNO);
    EXPECT_EQ(dialogTitles(), std::vector<std::string>{"Open nc Format File"});
    EXPECT_TRUE(seam().opened.empty());
    EXPECT_FALSE(f().gcodeoffset);
    EXPECT_TRUE(refocusmain);

    // Yes, then the dialog cancelled: no file, the offset question.
    freshSeam();
    refocusmain = false;
    seam().QueueBox(IDYES);
    seam().QueueFileCancel();
    seam().QueueBox(IDNO);
    ASSERT_NO_FATAL_FAILURE(import());
    ASSERT_EQ(seam().fileDialogs.size(), 2u);
    const vcl::FileDialogRequest& dialog = seam().fileDialogs[1];
    EXPECT_TRUE(dialog.save);
    EXPECT_EQ(dialog.title, "Save File to txt Format");
    EXPECT_EQ(dialog.filter, "\"txt Files\"|*.txt");
    EXPECT_EQ(dialog.defaultExt, "txt");
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{uiText(561), OffsetQuestion}));
    EXPECT_TRUE(seam().opened.empty());
    EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc"}));
    EXPECT_TRUE(refocusmain);
}

// A new name, and an existing file (a plain one, and one nobody may read) replaced or kept.
TEST_F(GCodeImportClosing, TheReportWrittenOverwrittenOrKept) {
    const std::string old = "an older report\n";
    const struct {
        const char* name;
        const char* existing; // nullptr: the name is new
        int overwrite;        // the answer to the overwrite question, 0 when none is asked
    } cases[] = {
        {"new name", nullptr, 0},
        {"existing, replaced", "report.txt", IDYES},
        {"existing, kept", "report.txt", IDNO},
        {"unreadable, kept", "report.txt", IDNO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshSeam();
        std::filesystem::remove("report.txt");
        if (c.existing != nullptr) {
            writeText(c.existing, old);
            if (std::string(c.name).rfind("unreadable", 0) == 0) {
                chmod(c.existing, 0);
            }
        }
        seam().QueueBox(IDYES);
        seam().QueueFile("report.txt");
        if (c.overwrite != 0) {
            seam().QueueBox(c.overwrite);
        }
        const bool kept = c.overwrite == IDNO;
        if (!kept) {
            seam().QueueBox(IDNO); // the offset
        }
        ASSERT_NO_FATAL_FAILURE(import());

        std::vector<std::string> boxes = {uiText(561)};
        if (c.overwrite != 0) {
            boxes.push_back(uiText(403));
        }
        if (!kept) {
            boxes.push_back(OffsetQuestion);
        }
        EXPECT_EQ(boxTexts(), boxes);
        chmod("report.txt", 0644);
        if (kept) {
            EXPECT_EQ(readText("report.txt"), old);
            EXPECT_TRUE(seam().opened.empty());
        } else {
            EXPECT_EQ(readText("report.txt"), expectedReport());
            // The file dialog's bare name is the current folder's file, and the desktop is
            // handed that file's full path.
            EXPECT_EQ(seam().opened,
                      std::vector<std::string>{std::filesystem::current_path() / "report.txt"});
        }
        EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc", "report.txt"}));
    }
    EXPECT_EQ(uiText(403), "File already exist. Yes to Overwrite, No to Exit without save.");
}

// The desktop opens the report by its name: a name typed without ".txt" gets it, and the
// overwrite question is about the file really written.
TEST_F(GCodeImportClosing, TheReportIsAlwaysWrittenAsTxt) {
    for (const char* typed : {"x.sh", "x.desktop"}) {
        SCOPED_TRACE(typed);
        freshSeam();
        seam().QueueBox(IDYES);
        seam().QueueFile(typed);
        seam().QueueBox(IDNO);
        ASSERT_NO_FATAL_FAILURE(import());
        const std::string written = std::string(typed) + ".txt";
        EXPECT_FALSE(std::filesystem::exists(typed));
        EXPECT_EQ(readText(written), expectedReport());
        EXPECT_EQ(seam().opened,
                  std::vector<std::string>{std::filesystem::current_path() / written});
    }
    freshSeam();
    seam().QueueBox(IDYES);
    seam().QueueFile("x.sh");
    seam().QueueBox(IDNO); // keep the report written before
    ASSERT_NO_FATAL_FAILURE(import());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{uiText(561), uiText(403)}));
    EXPECT_TRUE(seam().opened.empty());
}

// A report that cannot be written whole: "File not saved.", no report and no temporary file
// left, the desktop not called, and the offset question still asked.
TEST_F(GCodeImportClosing, AFailedWriteLeavesNoReportAndAsksTheOffset) {
    EXPECT_EQ(uiText(222), "File not saved.");
    EXPECT_EQ(uiText(223), WarningTitle);
    writeText("plain", "a file, not a folder\n");
    seam().QueueBox(IDYES);
    seam().QueueFile("plain/report.txt");
    seam().QueueBox(IDOK);
    seam().QueueBox(IDNO);
    ASSERT_NO_FATAL_FAILURE(import());
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{uiText(561), uiText(222), OffsetQuestion}));
    EXPECT_EQ(boxTitles()[1], WarningTitle);
    EXPECT_TRUE(seam().opened.empty());
    EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc", "plain"}));

    // A file-size limit below the report's size, in a child process.
    std::string big = "G90\n";
    for (int k = 0; k < 600; ++k) {
        big += "G1 X" + std::to_string(k) + " Y1\n";
    }
    writeText("big.nc", big);
    const int code = inChildWithFileLimit(4096, [] {
        freshSeam();
        seam().QueueFile("big.nc");
        seam().QueueBox(IDYES);
        seam().QueueFile("limited.txt");
        seam().QueueBox(IDOK);
        seam().QueueBox(IDNO);
        f().ImportGCode1->Click();
        if (f().objnum != 600) {
            return 1;
        }
        if (boxTexts() != std::vector<std::string>{uiText(561), uiText(222), OffsetQuestion}) {
            return 2;
        }
        return seam().opened.empty() ? 0 : 3;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(folderNames(), (std::set<std::string>{"part.nc", "plain", "big.nc"}));
}

} // namespace
