// File > Open: a project saved, opened and saved again gives the same bytes and the same store;
// the header's material, work size and smooth edges; refused files that leave the project; the
// loaded project as the saved state and every undo snapshot; the closing steps.
#include "tests/files/projectfixture.h"

#include "model/compute.h"
#include "model/construct.h"
#include "model/intersect.h"
#include "model/split.h"
#include "files/cadwriter.h"
#include "model/undo.h"
#include "settings/C_select.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <random>
#include <utility>

#include <sys/stat.h>

namespace {

using projecttest::DocumentImage;
using projecttest::goldenPath;
using projecttest::lineAt;
using projecttest::ProjectTest;
using projecttest::uiText;
namespace slots = projectslots;

const std::string IdleTip = "TIP : 'select a MENU Command'";

class ProjectOpen : public ProjectTest {
protected:
    static void saveAs(const std::string& path) {
        seam().QueueFile(path);
        f().FileSaveAsClickEvent(&f());
    }
    static void open(const std::string& path) {
        seam().QueueFile(path);
        f().Open1Click(&f());
    }
};

TEST_F(ProjectOpen, SavedOpenedAndSavedAgainKeepsBytesAndStore) {
    everyKind();
    f().smoothedges = true;
    designattr.materialcode = 3;
    designattr.thickness = 1.905;
    f().costtableid = 42;
    saveAs("first.cad");
    open("first.cad");
    const DocumentImage afterFirstOpen = document();
    EXPECT_EQ(afterFirstOpen.objnum, 8);
    EXPECT_EQ(afterFirstOpen.tracecnt, 6);
    // The file holds six decimals of a diameter and a depth: compare what was read.
    EXPECT_EQ(ObjectArray[1].diameter, 0.3333330);
    EXPECT_EQ(ObjectArray[1].depth, 0.4);
    EXPECT_EQ(ObjectArray[2].depth, -1000000.0);
    EXPECT_EQ(ObjectArray[7].tapnumber, 18);

    saveAs("second.cad");
    EXPECT_EQ(readText("second.cad"), readText("first.cad"));
    open("second.cad");
    EXPECT_EQ(document(), afterFirstOpen);
    EXPECT_TRUE(f().smoothedges);
    EXPECT_TRUE(f().SmoothEdges1->Checked);
    EXPECT_EQ(designattr.materialcode, 3);
    EXPECT_EQ(designattr.thickness, 1.905);
    EXPECT_EQ(f().Caption(), "Mivelta : second.cad");
    EXPECT_EQ(f().projectfilename, "second.cad");
    EXPECT_TRUE(savedAndRingHoldTheDocument());
    EXPECT_FALSE(projectmodifiedcheck(f()));
    EXPECT_TRUE(seam().boxes.empty());
    const auto& dialog = seam().fileDialogs[1];
    EXPECT_FALSE(dialog.save);
    EXPECT_EQ(dialog.title, "Open cad Format File");
    EXPECT_EQ(dialog.filter, "\"cad Files\"|*.cad");
}

// A value equal to a section marker inside an object line is no marker: a coordinate or radius of
// 9999999 ends the checksum's sum early (the stored checksum still follows the end marker line),
// and 7777777, 8888888 or 1111111 must not switch sections. Saved and opened through the
// commands, each drawing is the same store, routed as before.
TEST_F(ProjectOpen, ObjectValuesEqualToTheMarkersOpenAgain) {
    for (const int32_t v : {EndMarker, RoutMarker, RoutIndexMarker, ObjectsMarker}) {
        freshDocument();
        const int32_t line = add(lineAt(v, 0, v, 14400));
        add(projecttest::pointAt(v, v, 5));
        const int32_t arc = add(projecttest::arcAt(0, 0, v));
        route(arc);
        route(line);
        std::filesystem::remove("markers.cad");
        saveAs("markers.cad");
        const DocumentImage saved = document();
        ASSERT_TRUE(seam().boxes.empty()) << v;
        freshDocument();
        open("markers.cad");
        EXPECT_TRUE(seam().boxes.empty()) << v;
        EXPECT_EQ(document(), saved) << v;
        EXPECT_FALSE(projectmodifiedcheck(f())) << v;
    }
}

// Every kind routed, near the origin and tens of metres out on either side, in either unit:
// saved and opened again, the project exports the G-code it exported before, byte for byte, and
// rs274 runs it (with the feed rate the controller supplies).
TEST_F(ProjectOpen, AReopenedProjectExportsTheSameGCodeInEitherUnitFarFromTheOrigin) {
    SKIP_WITHOUT_RS274();
    auto exportGCode = [](const std::string& name) {
        for (const char* extension : {".rs", ".nc"}) {
            std::filesystem::remove(name + extension);
        }
        seam().QueueBox(IDOK); // the reminder before the export
        seam().QueueFile(name + ".rs");
        seam().QueueFile(name + ".nc");
        f().Export1Click(f().Export1);
        return readText(name + ".nc");
    };
    for (const bool inches : {false, true}) {
        for (const int32_t o : {0, 30000000, -30000000}) {
            SCOPED_TRACE((inches ? "inches, " : "cm, ") + std::to_string(o));
            freshDocument();
            unitconv.metric = !inches;
            unitconv.imperial = inches;
            ObjectRecord curve = projecttest::parabolaAt(o, o);
            curve.x3 = o + 7200, curve.y3 = o - 3600;
            curve.x2 = o + 14400, curve.y2 = o;
            ASSERT_TRUE(FitParabolaThroughPoints(curve));
            for (const ObjectRecord& r : {projecttest::lineAt(o, o, o + 14400, o + 7200),
                                          projecttest::pointAt(o, o - 3000, 0),
                                          projecttest::arcAt(o + 20000, o + 20000, 7200), curve,
                                          projecttest::rotatedParabolaAt(o + 5000, o + 9000)}) {
                route(add(r));
            }
            const std::string before = exportGCode("before");
            ASSERT_FALSE(before.empty());
            std::filesystem::remove("project.cad");
            seam().QueueFile("project.cad");
            f().FileSaveAsClickEvent(&f());
            freshDocument();
            seam().QueueFile("project.cad");
            f().Open1Click(&f());
            ASSERT_EQ(f().objnum, 5);
            EXPECT_EQ(exportGCode("after"), before);
            const gcodecheck::Rs274Run run =
                gcodecheck::runRs274(gcodecheck::copyWithFeedWord("after.nc"));
            EXPECT_TRUE(run.accepted) << run.errors;
        }
    }
}

// A drawing at the capacity, every object routed in reverse order, saved and opened through the
// commands: the same store, unchanged, its routing sound; a part merged into it then is refused
// with the capacity warning before anything changes.
TEST_F(ProjectOpen, AFullProjectSavedAndOpenedAgainIsTheSameStore) {
    for (int32_t i = 0; i < ObjectCapacity; ++i) {
        add(projecttest::lineAt(i * 3, -i, i * 3 + 2000000, i));
    }
    for (int32_t i = ObjectCapacity - 1; i >= 0; --i) {
        route(i);
    }
    saveAs("full.cad");
    const DocumentImage full = document();
    freshDocument();
    open("full.cad");
    EXPECT_TRUE(document() == full);
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_FALSE(projectmodifiedcheck(f()));
    EXPECT_FALSE(compute.integritycheck());

    const ObjectRecord line = projecttest::lineAt(0, 0, 14400, 0);
    seam().QueueFile(projecttest::writePart("part.cad", {line}, {line}, {0}));
    seam().QueueBox(IDOK);
    f().Merge1->Click();
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(415)});
    EXPECT_TRUE(document() == full);
    EXPECT_FALSE(f().mergesel);
}

// The header keeps six decimals: a thickness or work size just under the largest the material
// window or the configuration panel take (the machine's coordinate range, 378792.254401568 cm)
// may be written half a millionth above it, and must open again.
TEST_F(ProjectOpen, TheLargestThicknessAndWorkSizeOpenAgain) {
    struct Case {
        const char* name;
        bool inches;
        std::function<void()> set;
    };
    const std::vector<Case> cases = {
        {"thickness typed in cm", false,
         [] {
             f().MaterialSelection1->Click();
             Form_DesignSelect->Other->Checked = true;
             Form_DesignSelect->ThickMatEdit->Text = "378792.25440156";
             Form_DesignSelect->Button1->Click();
         }},
        {"thickness typed in inches", true,
         [] {
             f().MaterialSelection1->Click();
             Form_DesignSelect->Other->Checked = true;
             Form_DesignSelect->ThickMatEdit->Text = "149130.8088195";
             Form_DesignSelect->Button1->Click();
         }},
        // As the configuration panel or config.txt leave the largest size they take.
        {"work size in cm", false,
         [] {
             f().workwidth = MaxCadLengthCm;
             f().workheight = 378792.2544015;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshDocument();
        unitconv.metric = !c.inches;
        unitconv.imperial = c.inches;
        workedExample();
        c.set();
        const CadHeader saved = cadHeaderOfDocument(f());
        std::filesystem::remove("edge.cad");
        saveAs("edge.cad");
        freshDocument();
        designattr.thickness = 0.635;
        f().workwidth = 58.7;
        f().workheight = 38.4;
        TakeSavedCopies(f());
        open("edge.cad");
        EXPECT_TRUE(boxTexts().empty());
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(cadHeaderText(cadHeaderOfDocument(f())), cadHeaderText(saved));
    }
}

TEST_F(ProjectOpen, TheCommittedFilesOpenAsTheirProjects) {
    for (int i = 0; i < 3; ++i) {
        add(projecttest::lineAt(i, 0, 0, 0));
    }
    route(2);
    TakeSavedCopies(f());
    open(goldenPath("empty.cad"));
    EXPECT_EQ(document(), DocumentImage{});
    EXPECT_FALSE(RoutedFlagArray[2]);
    EXPECT_TRUE(savedAndRingHoldTheDocument());

    open(fixturePath("oneline.cad"));
    DocumentImage expected;
    expected.objnum = 1;
    expected.objects = {projecttest::lineAt(0, 0, 14400, 0)};
    expected.routing = {-1};
    EXPECT_EQ(document(), expected);
    EXPECT_EQ(designattr.typetext, "Plastic");
    EXPECT_EQ(designattr.colourname, "Red");
    EXPECT_EQ(designattr.thicknesscm, "0.635cm");
    EXPECT_EQ(designattr.thicknessinch, "0.2500\"");
    EXPECT_TRUE(f().Work24x32->Checked);
    EXPECT_FALSE(f().WorkCustom2->Checked);
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : ");
    EXPECT_FALSE(f().smoothedges);

    // Saved again under another name, the bytes are the committed ones.
    saveAs("again.cad");
    EXPECT_EQ(readText("again.cad"), readText(fixturePath("oneline.cad")));
}

TEST_F(ProjectOpen, TheHeaderSetsMaterialWorkSizeAndSmoothEdges) {
    designattr.colourname = "earlier";
    struct Case {
        const char* name;
        std::string header;
        bool inches;
        std::string type, colour;
        bool small, large;
        std::string custom;
        double width, height; // in the unit shown
        int pixelsx;          // the width in cm at 20 pixels a centimetre, truncated
        bool smooth;
    };
    const std::vector<Case> cases = {
        {"small plastic", "1 0.635000 12 38.100000 22.200000 1 112819 -1", false, "Plastic",
         "White", true, false, "Custom : ", 38.1, 22.2, 762, true},
        {"plastic without colour", "1 0.317500 -1 58.700000 38.400000 2 0 0", false, "Plastic",
         "White", false, true, "Custom : ", 58.7, 38.4, 1174, false},
        {"aluminium", "2 0.300000 5 80.000000 50.000000 0 0 0", false, "Aluminum 6061-T6", "N/A",
         false, false, "Custom : 80.0cmx50.0cm", 80.0, 50.0, 1600, false},
        {"wood", "3 1.905000 -1 58.700000 38.400000 0 0 0", false, "Plywood", "N/A", false, true,
         "Custom : ", 58.7, 38.4, 1174, false},
        {"other", "4 1.000000 -1 58.700000 38.400000 0 0 0", false, "Other", "N/A", false, true,
         "Custom : ", 58.7, 38.4, 1174, false},
        {"aluminium 2024", "5 0.635000 -1 58.700000 38.400000 0 0 0", false, "Aluminum 2024-T3",
         "N/A", false, true, "Custom : ", 58.7, 38.4, 1174, false},
        {"unknown material", "9 0.635000 7 58.700000 38.400000 0 0 0", false, "Other", "N/A", false,
         true, "Custom : ", 58.7, 38.4, 1174, false},
        {"large size saved in inches", "1 0.635000 3 58.737500 38.417500 0 112819 -1", true,
         "Plastic", "Red", false, false, "Custom : 23.13\"x15.12\"", 23.125, 15.125, 1174, false},
        {"large size in inches", "1 0.635000 3 58.700000 38.400000 0 0 0", true, "Plastic", "Red",
         false, true, "Custom : ", 58.7 / 2.54, 38.4 / 2.54, 1174, false},
    };
    // 38.4175 / 2.54 lies just below 15.125.
    for (const Case& c : cases) {
        unitconv.metric = !c.inches;
        unitconv.imperial = c.inches;
        // The unit flipped without the unit switch leaves the work size unconverted: take that
        // as the saved state, so that Open has nothing to ask about.
        TakeSavedHeader(f());
        writeText("header.cad", sealed(c.header + "\n1111111 \n7777777 \n8888888 \n9999999 \n"));
        freshSeam();
        open("header.cad");
        EXPECT_TRUE(seam().boxes.empty()) << c.name;
        EXPECT_EQ(designattr.typetext, c.type) << c.name;
        EXPECT_EQ(designattr.colourname, c.colour) << c.name;
        EXPECT_EQ(f().Work12x16->Checked, c.small) << c.name;
        EXPECT_EQ(f().Work24x32->Checked, c.large) << c.name;
        EXPECT_EQ(f().WorkCustom2->Checked, !c.small && !c.large) << c.name;
        EXPECT_EQ(f().WorkCustom2->Caption(), c.custom) << c.name;
        EXPECT_DOUBLE_EQ(f().workwidth, c.width) << c.name;
        EXPECT_DOUBLE_EQ(f().workheight, c.height) << c.name;
        EXPECT_EQ(f().workpixels.x, c.pixelsx) << c.name;
        EXPECT_EQ(f().smoothedges, c.smooth) << c.name;
        EXPECT_EQ(f().SmoothEdges1->Checked, c.smooth) << c.name;
    }
}

// Arcs written a turn or two round, as other programs and older projects may hold them: File >
// Open and File > Merge take each as the same arc, its angles moved by whole turns into the usual
// range (an arc already within -360..360 degrees keeps its words, its rout copy the same turns),
// and Break and its crossing find on it what they find on the arc written in the usual range.
TEST_F(ProjectOpen, AnArcWrittenTurnsRoundIsTheSameArcForBreakAndItsCrossing) {
    constexpr int32_t Turn = 1296000;
    constexpr double Pi = 3.14159265359;
    std::mt19937 rng(17122026);
    std::uniform_int_distribution<int32_t> place(60000, 300000), size(3000, 50000);
    std::uniform_int_distribution<int32_t> first(-Turn / 2 + 1, Turn / 2), sweep(3600, Turn);
    std::uniform_real_distribution<double> direction(-Pi, Pi);
    const auto at = [](const ObjectRecord& c, double degrees) {
        const double t = degrees * Pi / 180.0;
        return TPoint{RoundHalfAway(c.x3 + c.radius * std::cos(t)),
                      RoundHalfAway(c.y3 + c.radius * std::sin(t))};
    };
    int outside = 0;
    for (int n = 0; n < 24; ++n) {
        // The arc as the three-point construction stores it (the first a whole circle).
        ObjectRecord usual = EmptyObjectRecord;
        usual.objtype = ObjCircle;
        usual.x3 = place(rng), usual.y3 = place(rng), usual.radius = size(rng);
        usual.angle1 = n == 0 ? 0 : first(rng);
        usual.angle2 = usual.angle1 + (n == 0 ? Turn : sweep(rng));
        if (usual.angle2 > Turn) {
            usual.angle1 -= Turn, usual.angle2 -= Turn;
        }
        const TPoint s = at(usual, usual.angle1 / 3600.0), e = at(usual, usual.angle2 / 3600.0);
        usual.x1 = s.x, usual.y1 = s.y, usual.x2 = e.x, usual.y2 = e.y;
        for (int k = -2; k <= 2; ++k) {
            ObjectRecord written = usual;
            written.angle1 += k * Turn, written.angle2 += k * Turn;
            if (std::abs(written.angle1) > 2 * Turn || std::abs(written.angle2) > 2 * Turn) {
                continue; // beyond two turns the file is refused
            }
            SCOPED_TRACE("arc " + std::to_string(n) + " written " + std::to_string(k) +
                         " turns round: " + std::to_string(written.angle1) + " to " +
                         std::to_string(written.angle2));
            const bool within = written.angle1 >= -Turn && written.angle2 <= Turn;
            outside += within ? 0 : 1;
            ObjectRecord rout = written; // cut backwards every other time
            if (n % 2 == 1) {
                std::swap(rout.x1, rout.x2), std::swap(rout.y1, rout.y2);
                std::swap(rout.angle1, rout.angle2);
            }
            const ObjectRecord line = lineAt(0, 0, 14400, 0);
            projecttest::writePart("turns.cad", {written, line}, {rout}, {0, -1});
            freshDocument();
            open("turns.cad");
            ASSERT_EQ(f().objnum, 2);
            ASSERT_EQ(f().tracecnt, 1);
            const ObjectRecord opened = ObjectArray[0];
            const ObjectRecord expected = within ? written : usual;
            EXPECT_TRUE(opened == expected)
                << "opened from " << opened.angle1 << " to " << opened.angle2;
            const int32_t shift = expected.angle1 - written.angle1;
            EXPECT_EQ(RoutObjectArray[0].angle1, rout.angle1 + shift);
            EXPECT_EQ(RoutObjectArray[0].angle2, rout.angle2 + shift);
            const ObjectRecord openedrout = RoutObjectArray[0];
            freshDocument();
            add(line);
            route(0);
            seam().QueueFile("turns.cad");
            seam().QueueBox(IDNO); // the part cut after the drawing's routing
            f().Merge1->Click();
            ASSERT_EQ(f().objnum, 3);
            ASSERT_EQ(f().tracecnt, 2);
            EXPECT_TRUE(ObjectArray[1] == opened) << "merged as opened";
            EXPECT_TRUE(RoutObjectArray[1] == openedrout);
            const CrossingTolerances tolerances = CrossingTolerancesOf(&f());
            for (int p = 0; p < 8; ++p) {
                const double t = direction(rng);
                const TPoint q = at(usual, t * 180.0 / Pi);
                const ObjectRecord cut = lineAt(
                    usual.x3, usual.y3, RoundHalfAway(usual.x3 + 2.0 * usual.radius * std::cos(t)),
                    RoundHalfAway(usual.y3 + 2.0 * usual.radius * std::sin(t)));
                const Crossings want = IntersectLineArc(cut, usual, q.x, q.y, tolerances);
                const Crossings got = IntersectLineArc(cut, opened, q.x, q.y, tolerances);
                EXPECT_EQ(got.result, want.result) << "the line at " << t * 180.0 / Pi;
                EXPECT_EQ(got.world[0].x, want.world[0].x);
                EXPECT_EQ(got.world[0].y, want.world[0].y);
                SplitPieces wanted, pieces;
                const bool split = SplitArc(usual, q.x, q.y, wanted);
                const bool broken = SplitArc(opened, q.x, q.y, pieces);
                EXPECT_EQ(broken, split) << "broken at " << t * 180.0 / Pi;
                if (split && broken) {
                    EXPECT_EQ(pieces.first.angle2 - wanted.first.angle2,
                              opened.angle1 - usual.angle1);
                    EXPECT_EQ(pieces.first.x2, wanted.first.x2);
                    EXPECT_EQ(pieces.first.y2, wanted.first.y2);
                }
            }
        }
    }
    EXPECT_GE(outside, 30) << "arcs written beyond -360..360 degrees";
}

TEST_F(ProjectOpen, ARefusedFileLeavesTheProject) {
    everyKind();
    f().projectfilename = "current.cad";
    f().Caption = "Mivelta : current.cad";
    TakeSavedCopies(f());
    const DocumentImage before = document();
    std::string edited = readText(fixturePath("oneline.cad"));
    edited.replace(edited.find("14400"), 5, "14401");
    writeText("edited.cad", edited);
    // An arc from -596,523 to 596,523 degrees: drawn a step a degree, every repaint a long wait.
    writeText("turns.cad",
              sealed("1 0.635 3 58.7 38.4 0 112819 -1\n1111111 \n"
                     "4 7200 7200 14400 7200 14400 7200 7200 -2147482800 2147482800 0.3175 0.4\n"
                     "7777777 \n8888888 \n-1 \n9999999 \n"));
    // A routed line whose rout object lies 0.4 cm above the surface: cut, the tool went up.
    writeText("lift.cad", sealed("1 0.635 3 58.7 38.4 0 112819 -1\n1111111 \n"
                                 "3 0 0 14400 0 0.3175 0.4\n7777777 \n"
                                 "3 0 0 14400 0 0.3175 -0.4\n8888888 \n0 \n9999999 \n"));
    struct Case {
        std::string path;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"missing.cad", "File not open."},
        {"edited.cad", "File Corrupted !  edited.cad"},
        {"turns.cad", "File Corrupted !  turns.cad"},
        {"lift.cad", "File Corrupted !  lift.cad"},
    };
    for (const Case& c : cases) {
        freshSeam();
        refocusmain = false;
        f().StaticText4->Caption = "an earlier tip";
        seam().QueueBox(IDOK);
        open(c.path);
        ASSERT_EQ(seam().boxes.size(), 1u) << c.path;
        EXPECT_EQ(seam().boxes[0].text, c.text);
        EXPECT_EQ(seam().boxes[0].caption, "      Warning !");
        EXPECT_EQ(document(), before) << c.path;
        EXPECT_EQ(f().projectfilename, "current.cad");
        EXPECT_EQ(f().Caption(), "Mivelta : current.cad");
        EXPECT_EQ(f().StaticText4->Caption(), IdleTip) << c.path;
        EXPECT_TRUE(refocusmain);
    }
}

// A named pipe holds no project: it is refused as a file that cannot be opened, at once,
// whether or not anybody writes into it.
TEST_F(ProjectOpen, ANamedPipeIsNotOpened) {
    everyKind();
    TakeSavedCopies(f());
    const DocumentImage before = document();
    ASSERT_EQ(mkfifo("pipe.cad", 0644), 0);
    const int code = inChildWithFileLimit(RLIM_INFINITY, [&] {
        alarm(10); // ends a child that waits
        freshSeam();
        seam().QueueBox(IDOK);
        open("pipe.cad");
        if (boxTexts() != std::vector<std::string>{"File not open."}) {
            return 1;
        }
        return document() == before ? 0 : 2;
    });
    EXPECT_EQ(code, 0) << "-1: the open waited for a writer";
}

TEST_F(ProjectOpen, AfterOpeningUndoCannotStepBackPastTheProject) {
    add(projecttest::lineAt(0, 0, 7200, 7200));
    drawobject.Undo();
    add(projecttest::lineAt(0, 0, 0, 7200));
    drawobject.Undo();
    const int slot = f().undoslot;
    seam().QueueBox(IDNO);
    open(fixturePath("oneline.cad"));
    EXPECT_EQ(f().undoslot, slot);
    const DocumentImage opened = document();
    f().UndoClkfunc();
    f().UndoClkfunc();
    EXPECT_EQ(document(), opened);
    EXPECT_FALSE(projectmodifiedcheck(f()));
}

TEST_F(ProjectOpen, RedoAfterOpeningRepeatsNothingOfTheDocumentBefore) {
    // Every transform byte set and every mark made, as after a window copy, a rotation and a
    // protrusion of the document that was open.
    add(projecttest::lineAt(0, 0, 7200, 7200));
    std::fill(std::begin(f().lastoperation), std::end(f().lastoperation), true);
    EditMarkArray[0] = RedoMarkArray[0] = true;
    f().transpoint = TPoint{3600, 0};
    seam().QueueBox(IDNO);
    open(fixturePath("oneline.cad"));
    const DocumentImage opened = document();
    f().RedoClkfunc();
    EXPECT_EQ(document(), opened);
    EXPECT_FALSE(EditMarkArray[0] || RedoMarkArray[0]);
}

TEST_F(ProjectOpen, CancellingTheDialogAfterNoKeepsTheProjectAndEndsIdle) {
    everyKind();
    const DocumentImage before = document();
    f().StaticText4->Caption = "an earlier tip";
    seam().QueueBox(IDNO);
    seam().QueueFileCancel();
    f().Open1Click(&f());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(slots::OpenQuestion)});
    EXPECT_EQ(seam().boxes[0].flags & 0xF, MB_YESNOCANCEL);
    EXPECT_EQ(document(), before);
    EXPECT_TRUE(projectmodifiedcheck(f()));
    EXPECT_EQ(f().StaticText4->Caption(), IdleTip);
}

} // namespace
