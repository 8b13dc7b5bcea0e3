// File > Import .DXF: the imported drawing replaces a modified, routed project after the
// save-changes question and becomes its saved state and every undo snapshot; refused files leave
// the project whole; the mirror by formula gives the arcs the three-point rebuild gives, and also
// the small ones the rebuild refuses; the command in the running program through its menu.
#include "tests/commands/allwindowsfixture.h"
#include "tests/files/dxftestfiles.h"
#include "tests/files/projectfixture.h"

#include "model/capacityguard.h"
#include "model/construct.h"
#include "model/undo.h"
#include "render/drawobject.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"

#include <QAction>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

#include <sys/stat.h>

namespace {

using projecttest::DocumentImage;
using projecttest::ProjectTest;
using projecttest::uiText;

const std::string OpenQuestion =
    "Would you like to Save the Current Workspace? Yes to Save, No to Discard, Cancel to Return.";
const std::string ZoomOut = "You may have to zoom out several times to put drawing in focus. All "
                            "dxf entities have been assigned the current Mivelta Depth of Cut and "
                            "Drill Diameter.";
const std::string NoUnits =
    "There is no $MEASUREMENT header variable in your dxf file. The current Mivelta Units have "
    "been used to import your dxf file. If your drawing is out of proportion; change the Mivelta "
    "unit and try importing again. You may have to zoom out several times to put your drawing in "
    "focus. All dxf entities have been assigned the current Mivelta Depth of Cut and Drill "
    "Diameter.";
const std::string Warning = "      Warning !";

std::string dxfFixture(const std::string& name) {
    return fixturePath("dxf/" + name);
}

class DxfImport : public ProjectTest {
protected:
    static void import(const std::string& path) {
        seam().QueueFile(path);
        f().ImportDXFClickEvent(f().Import1);
    }

    // A routed project, changed since it was saved under a name.
    static void modifiedRoutedProject() {
        everyKind();
        f().projectfilename = "current.cad";
        f().Caption = "Mivelta : current.cad";
        TakeSavedCopies(f());
        StoreDocumentInAllSnapshots();
        add(projecttest::lineAt(1, 2, 3, 4));
        ASSERT_TRUE(projectmodifiedcheck(f()));
    }
};

TEST_F(DxfImport, ReplacesAModifiedRoutedProjectAndBecomesItsSavedStateAndUndoRing) {
    ASSERT_NO_FATAL_FAILURE(modifiedRoutedProject());
    f().drilldiameter = 0.635;
    f().depthofcut = 0.8;
    f().tap = 4;
    f().drawline = f().oriset = true; // a line command with its first point placed
    seam().QueueBox(IDNO);            // discard the changes
    seam().QueueBox(IDOK);
    import(dxfFixture("line_mm.dxf"));

    EXPECT_EQ(boxTexts(), (std::vector<std::string>{OpenQuestion, ZoomOut}));
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{Warning, Warning}));
    ASSERT_EQ(seam().fileDialogs.size(), 1u);
    EXPECT_FALSE(seam().fileDialogs[0].save);
    EXPECT_EQ(seam().fileDialogs[0].title, "Open dxf Format File");
    EXPECT_EQ(seam().fileDialogs[0].filter, "\"dxf Files\"|*.dxf");

    DocumentImage expected;
    expected.objnum = 1;
    ObjectRecord line = projecttest::lineAt(5669, 11339, 17008, 11339);
    line.diameter = 0.635;
    line.depth = 0.8;
    line.tapnumber = 4;
    expected.objects = {line};
    expected.routing = {-1};
    EXPECT_EQ(document(), expected);
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_FALSE(RoutedFlagArray[i]) << i;
        EXPECT_EQ(RoutIndexArray[i], -1) << i;
    }
    EXPECT_EQ(f().Caption(), "Mivelta : " + dxfFixture("line_mm.dxf"));
    EXPECT_EQ(f().projectfilename, "");
    EXPECT_TRUE(savedAndRingHoldTheDocument());
    EXPECT_FALSE(projectmodifiedcheck(f()));
    EXPECT_TRUE(refocusmain);
    EXPECT_FALSE(f().drawline || f().oriset);

    // Undo cannot go back beyond the import.
    f().Undo2Click(f().Undo2);
    EXPECT_EQ(document(), expected);

    // A second import asks nothing; a file without units gets the other closing message.
    freshSeam();
    seam().QueueBox(IDOK);
    import(dxfFixture("line_nounits.dxf"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{NoUnits});
    EXPECT_EQ(boxTitles(), std::vector<std::string>{Warning});
    EXPECT_EQ(document().objects.size(), 1u);

    // The project has no name: File > Save asks for one.
    freshSeam();
    seam().QueueFile("imported.cad");
    f().FileSaveClickEvent(f().Save2);
    ASSERT_EQ(seam().fileDialogs.size(), 1u);
    EXPECT_TRUE(seam().fileDialogs[0].save);
    EXPECT_EQ(f().projectfilename, "imported.cad");
}

// The question's answers: Cancel keeps the project; Yes saves it first, and a save that does not
// happen (dialog cancelled, write failed) ends the import too.
TEST_F(DxfImport, TheSaveChangesQuestionDecides) {
    struct Case {
        const char* name;
        std::vector<int> boxes;
        std::vector<std::optional<std::string>> files; // nullopt: cancelled
        bool imported;
        bool saved; // the project was written to "kept.cad"
    };
    const std::vector<Case> cases = {
        {"cancel", {IDCANCEL}, {}, false, false},
        {"no", {IDNO, IDOK}, {dxfFixture("line_mm.dxf")}, true, false},
        {"yes, save cancelled", {IDYES}, {std::nullopt}, false, false},
        {"yes, write failed", {IDYES, IDOK}, {"/dev/null/kept.cad"}, false, false},
        {"yes, saved", {IDYES, IDOK}, {"kept.cad", dxfFixture("line_mm.dxf")}, true, true},
        {"no, dialog cancelled", {IDNO}, {std::nullopt}, false, false},
    };
    for (const Case& c : cases) {
        freshDocument();
        std::remove("kept.cad");
        ASSERT_NO_FATAL_FAILURE(modifiedRoutedProject());
        const DocumentImage before = document();
        for (int answer : c.boxes) {
            seam().QueueBox(answer);
        }
        for (const auto& file : c.files) {
            if (file) {
                seam().QueueFile(*file);
            } else {
                seam().QueueFileCancel();
            }
        }
        f().ImportDXFClickEvent(f().Import1);
        EXPECT_TRUE(seam().boxAnswers.empty() && seam().fileAnswers.empty()) << c.name;
        if (c.imported) {
            EXPECT_EQ(document().objnum, 1) << c.name;
            EXPECT_FALSE(projectmodifiedcheck(f())) << c.name;
        } else {
            EXPECT_EQ(document(), before) << c.name;
            EXPECT_TRUE(projectmodifiedcheck(f())) << c.name;
        }
        EXPECT_EQ(ProjectFileExists("kept.cad"), c.saved) << c.name;
    }
}

// ---- refused files

struct Refusal {
    const char* name;
    std::string file;
    std::string text; // the box's text; the path follows "File Corrupted !"
    bool beep;
};

std::string bigFile(const std::string& name, const std::string& head, const std::string& repeated,
                    int times, const std::string& tail) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << head;
    for (int i = 0; i < times; ++i) {
        out << repeated;
    }
    out << tail;
    return name;
}

TEST_F(DxfImport, HostileFilesAreRefusedAndTheProjectStays) {
    using dxftest::dxfFile;
    using dxftest::linePairs;
    using dxftest::pairsText;
    const std::string corrupted = "File Corrupted !  ";
    const std::string entities = pairsText({{0, "SECTION"}, {2, "ENTITIES"}});
    const std::string end = pairsText({{0, "ENDSEC"}, {0, "EOF"}});
    const std::string good = dxfFile(linePairs("0", "0", "10", "0"));
    const std::vector<Refusal> cases = {
        {"nan", writeText("nan.dxf", dxfFile(linePairs("nan", "0", "1", "1"))), corrupted, false},
        {"inf", writeText("inf.dxf", dxfFile(linePairs("0", "-inf", "1", "1"))), corrupted, false},
        {"1e300", writeText("huge.dxf", dxfFile(linePairs("0", "0", "1e300", "1"))), corrupted,
         false},
        {"code abc", writeText("abc.dxf", "  0\nSECTION\nabc\nENTITIES\n"), corrupted, false},
        {"cut off", writeText("cut.dxf", good.substr(0, good.size() / 2)), corrupted, false},
        {"10 MB line",
         bigFile("long.dxf", entities + "  0\nLINE\n  8\n", "0123456789", 1024 * 1024, "\n" + end),
         corrupted, false},
        {"binary DXF",
         writeText("binary.dxf", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\x02\0SECTION\0", 31)),
         corrupted, false},
        {"100,001 LINEs",
         bigFile("lines.dxf", entities, "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n",
                 ObjectCapacity + 1, end),
         uiText(CapacityWarningSlot), true},
        {"200,000 vertices",
         bigFile("vertices.dxf", entities + "  0\nLWPOLYLINE\n", " 10\n1.5\n 20\n2.5\n", 200000,
                 end),
         uiText(CapacityWarningSlot), true},
        {"missing file", "missing.dxf", "File not open.", false},
    };
    ASSERT_NO_FATAL_FAILURE(modifiedRoutedProject());
    const DocumentImage before = document();
    const int32_t savedobjnum = f().savedobjnum;
    const int32_t undoobjnum = f().undoobjnum[4];
    const ObjectRecord saved = SavedObjectArray[1];
    for (const Refusal& c : cases) {
        freshSeam();
        refocusmain = false;
        seam().QueueBox(IDNO);
        seam().QueueBox(IDOK);
        import(c.file);
        const std::string text = c.text == corrupted ? corrupted + c.file : c.text;
        EXPECT_EQ(boxTexts(), (std::vector<std::string>{OpenQuestion, text})) << c.name;
        EXPECT_EQ(boxTitles(), (std::vector<std::string>{Warning, Warning})) << c.name;
        EXPECT_EQ(seam().beeps, c.beep ? 1 : 0) << c.name;
        EXPECT_TRUE(refocusmain) << c.name;
        EXPECT_EQ(document(), before) << c.name;
        EXPECT_EQ(f().Caption(), "Mivelta : current.cad") << c.name;
        EXPECT_EQ(f().projectfilename, "current.cad") << c.name;
        EXPECT_EQ(f().savedobjnum, savedobjnum) << c.name;
        EXPECT_EQ(SavedObjectArray[1], saved) << c.name;
        EXPECT_EQ(f().undoobjnum[4], undoobjnum) << c.name;
        EXPECT_TRUE(projectmodifiedcheck(f())) << c.name;
    }
}

// A file of as many arcs as the store holds fills it through the command: every arc mirrored,
// the saved state and the undo ring holding all of them; exported and imported again, the same
// arcs come back, and one more object than fits is refused with the capacity warning.
TEST_F(DxfImport, AFileThatFillsTheStoreComesInWholeAndGoesOutAndBackAgain) {
    const std::string head = dxftest::pairsText({{0, "SECTION"}, {2, "ENTITIES"}});
    const std::string tail = dxftest::pairsText({{0, "ENDSEC"}, {0, "EOF"}});
    const std::string arc = "  0\nARC\n 10\n12.5\n 20\n40\n 40\n7.25\n 50\n350\n 51\n100\n";
    seam().QueueBox(IDOK);
    import(bigFile("full.dxf", head, arc, ObjectCapacity, tail));
    ASSERT_EQ(boxTexts(), std::vector<std::string>{NoUnits});
    ASSERT_EQ(f().objnum, ObjectCapacity);
    const ObjectRecord first = ObjectArray[0];
    EXPECT_EQ(first.objtype, ObjCircle);
    EXPECT_EQ(int64_t(first.angle2) - first.angle1, 110 * 3600);
    for (int32_t k = 1; k < ObjectCapacity; ++k) {
        ASSERT_EQ(ObjectArray[k], first) << k;
    }
    EXPECT_TRUE(savedAndRingHoldTheDocument());
    EXPECT_FALSE(projectmodifiedcheck(f()));

    freshSeam();
    seam().QueueFile("full_again.dxf");
    f().FileExportDXFClickEvent(f().ExportDXF1);
    ASSERT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
    freshSeam();
    seam().QueueBox(IDOK);
    import("full_again.dxf");
    ASSERT_EQ(boxTexts(), std::vector<std::string>{ZoomOut});
    ASSERT_EQ(f().objnum, ObjectCapacity);
    // The file holds the arc through its stored ends: they come back to the unit, the angles
    // within the step their rounding leaves (0.4 units along this radius).
    const ObjectRecord back = ObjectArray[0];
    EXPECT_EQ(
        std::vector<int32_t>({back.x1, back.y1, back.x2, back.y2, back.x3, back.y3, back.radius}),
        std::vector<int32_t>(
            {first.x1, first.y1, first.x2, first.y2, first.x3, first.y3, first.radius}));
    EXPECT_LE(std::abs(back.angle1 - first.angle1), 36);
    EXPECT_LE(std::abs(back.angle2 - first.angle2), 36);
    for (int32_t k = 1; k < ObjectCapacity; ++k) {
        ASSERT_EQ(ObjectArray[k], back) << k;
    }

    freshSeam();
    seam().QueueBox(IDOK);
    import(bigFile("over.dxf", head, arc, ObjectCapacity + 1, tail));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{uiText(CapacityWarningSlot)});
    EXPECT_EQ(f().objnum, ObjectCapacity);
}

// Only a plain file is read: a named pipe nobody writes into, a folder and a device that never
// ends (behind a name the dialog takes as it is) are refused at once as files that cannot be
// opened, and the project stays.
TEST_F(DxfImport, OnlyAPlainFileIsRead) {
    ASSERT_EQ(mkfifo("pipe.dxf", 0644), 0);
    ASSERT_TRUE(std::filesystem::create_directory("folder.dxf"));
    std::filesystem::create_symlink("/dev/zero", "zero.dxf");
    ASSERT_NO_FATAL_FAILURE(modifiedRoutedProject());
    const DocumentImage before = document();
    for (const std::string path : {"pipe.dxf", "folder.dxf", "zero.dxf"}) {
        const int code = inChildWithFileLimit(RLIM_INFINITY, [&] {
            alarm(10); // ends a child that waits or reads on
            freshSeam();
            seam().QueueBox(IDNO);
            seam().QueueBox(IDOK);
            import(path);
            if (boxTexts() != std::vector<std::string>{OpenQuestion, "File not open."} ||
                boxTitles() != std::vector<std::string>{Warning, Warning}) {
                return 1;
            }
            if (f().Caption() != "Mivelta : current.cad" || f().projectfilename != "current.cad") {
                return 2;
            }
            return document() == before && projectmodifiedcheck(f()) ? 0 : 3;
        });
        EXPECT_EQ(code, 0) << path << " (-1: the import waited or read on)";
    }
}

TEST_F(DxfImport, CancelledDialogChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(modifiedRoutedProject());
    const DocumentImage before = document();
    seam().QueueBox(IDNO);
    seam().QueueFileCancel();
    f().ImportDXFClickEvent(f().Import1);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{OpenQuestion});
    EXPECT_EQ(document(), before);
    EXPECT_EQ(f().Caption(), "Mivelta : current.cad");
}

// ---- the mirror by formula against the three-point rebuild

// An arc as the reader makes it: angles in 1/3600 degree with a1 in (-360, 360) degrees, a2 in
// [0, 360), the ends rounded from the centre, radius and angles.
ObjectRecord readArc(int32_t cx, int32_t cy, int32_t radius, int32_t a1, int32_t span) {
    int32_t a2 = a1 + span;
    if (a2 >= 1296000) {
        a1 -= 1296000;
        a2 -= 1296000;
    }
    const auto at = [&](int32_t a, int32_t& x, int32_t& y) {
        const double t = a / 3600.0 * Pi / 180.0;
        x = RoundHalfAway(cx + radius * std::cos(t));
        y = RoundHalfAway(cy + radius * std::sin(t));
    };
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx, r.y3 = cy, r.radius = radius;
    r.angle1 = a1, r.angle2 = a2;
    at(a1, r.x1, r.y1);
    at(a2, r.x2, r.y2);
    return r;
}

// The rebuild: the mirrored start, middle and end points through the three-point construction
// in the free slot; false when the construction refuses them.
bool rebuild(const ObjectRecord& arc, int64_t line, ObjectRecord& out) {
    const double m = (arc.angle1 / 3600.0 + arc.angle2 / 3600.0) / 2.0 * Pi / 180.0;
    const double mx = RoundHalfAway(arc.x3 + arc.radius * std::cos(m));
    const double my = RoundHalfAway(arc.y3 + arc.radius * std::sin(m));
    TForm_Mivelta& f = *Form_Mivelta;
    const int32_t before = f.objnum;
    arcfailed = 0;
    drawobject.ArcUsing3Points(arc.x1, double(2 * line - arc.y1), mx, double(2 * line - my), arc.x2,
                               double(2 * line - arc.y2), true);
    if (arcfailed != 0) {
        arcfailed = 0;
        return false;
    }
    out = ObjectArray[before];
    ObjectArray[before] = EmptyObjectRecord;
    f.objnum = before;
    return true;
}

TEST_F(DxfImport, MirrorFormulaGivesTheArcsTheRebuildGives) {
    std::mt19937 random(22);
    std::uniform_int_distribution<int32_t> place(-400000, 400000);
    std::uniform_int_distribution<int32_t> size(200, 800000);
    std::uniform_int_distribution<int32_t> angle(0, 1295999);
    // Up to 330 degrees: beyond, the rebuild's three points crowd together and its rounded
    // centre strays (by 20 units on a radius of 300,000), while the formula stays exact.
    std::uniform_int_distribution<int32_t> span(3600, 330 * 3600);
    std::uniform_int_distribution<int32_t> above(0, 200000);
    seam().OnUnexpected = [](const std::string&) {}; // the rebuild's refusals are counted
    int accepted = 0;
    int refused = 0;
    while (accepted < 1000) {
        const ObjectRecord arc =
            readArc(place(random), place(random), size(random), angle(random), span(random));
        const int32_t line = std::max(arc.y1, arc.y2) + above(random);
        ObjectRecord built;
        if (!rebuild(arc, line, built)) {
            ++refused;
            continue;
        }
        ++accepted;
        ObjectRecord mirrored = arc;
        ASSERT_TRUE(mirrorImportedObject(mirrored, line));
        const std::string context = dxftest::describe(arc) + "\nformula " +
                                    dxftest::describe(mirrored) + "\nrebuild " +
                                    dxftest::describe(built);
        // The same ends, the same angle range (within a degree), and the same curve: points
        // along the formula's arc lie on the rebuilt arc. Centre and radius are not compared: a
        // flat arc rebuilt from rounded points may have its centre far off yet the same curve.
        for (const auto& [a, b] : {std::pair{mirrored.x1, built.x1},
                                   {mirrored.y1, built.y1},
                                   {mirrored.x2, built.x2},
                                   {mirrored.y2, built.y2}}) {
            ASSERT_LE(std::abs(a - b), 2) << context;
        }
        ASSERT_LT(std::abs(mirrored.angle1 - built.angle1), 3600) << context;
        ASSERT_LT(std::abs(mirrored.angle2 - built.angle2), 3600) << context;
        for (int k = 1; k < 16; ++k) {
            const double t = (mirrored.angle1 + (mirrored.angle2 - mirrored.angle1) * k / 16.0) /
                             3600.0 * Pi / 180.0;
            const double px = mirrored.x3 + mirrored.radius * std::cos(t);
            const double py = mirrored.y3 + mirrored.radius * std::sin(t);
            const double off = std::hypot(px - built.x3, py - built.y3) - built.radius;
            ASSERT_LE(std::fabs(off), 2.0) << "at " << k << "/16: " << context;
        }
    }
    EXPECT_LT(refused, 100);

    // A small arc the rebuild refuses ("Invalid circle points.") is mirrored all the same.
    const ObjectRecord small = readArc(1000, 1000, 3, 0, 36000);
    ObjectRecord built;
    freshSeam();
    seam().QueueBox(IDOK);
    EXPECT_FALSE(rebuild(small, 2000, built));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Invalid circle points."});
    ObjectRecord mirrored = small;
    ASSERT_TRUE(mirrorImportedObject(mirrored, 2000));
    ObjectRecord expected = small;
    expected.y3 = 3000;
    expected.x1 = small.x2, expected.y1 = 4000 - small.y2;
    expected.x2 = small.x1, expected.y2 = 4000 - small.y1;
    expected.angle1 = -36000, expected.angle2 = 0;
    EXPECT_EQ(mirrored, expected);
}

// ---- the running program

class DxfImportRunning : public allwindowstest::AllWindowsTest {};

// File > Import .DXF from the menu of the shown window, on a modified and routed project: the
// question, the caption, the imported drawing on the canvas and the old one gone; Edit > Undo
// stays at the import; File > Save asks for a name.
TEST_F(DxfImportRunning, ImportThroughTheMenu) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    // A line across the canvas at y 300 pixels (20 pixels a centimetre), routed, not saved.
    const int32_t y = RoundHalfAway(15.0 * 5669.29133858);
    ObjectArray[0] = projecttest::lineAt(RoundHalfAway(5 * 5669.29133858), y,
                                         RoundHalfAway(30 * 5669.29133858), y);
    f().objnum = 1;
    RoutObjectArray[0] = ObjectArray[0];
    RoutedFlagArray[0] = true;
    RoutIndexArray[0] = 0;
    f().tracecnt = 1;
    drawobject.Undo();
    RepaintProject(f());
    ASSERT_NE(f().Canvas->Pixels[200][300], f().Canvas->Pixels[300][500]);
    const TColor background = f().Canvas->Pixels[300][500];
    Application->ProcessMessages();

    seam().QueueBox(IDNO);
    seam().QueueFile(dxfFixture("line_mm.dxf"));
    seam().QueueBox(IDOK);
    f().Import1->action()->trigger();
    Application->ProcessMessages();
    ASSERT_EQ(seam().boxes.size(), 2u);
    EXPECT_EQ(seam().boxes[0].text, OpenQuestion);
    EXPECT_EQ(seam().boxes[1].text, ZoomOut);
    EXPECT_EQ(f().Caption(), "Mivelta : " + dxfFixture("line_mm.dxf"));
    ASSERT_EQ(f().objnum, 1);
    EXPECT_EQ(f().tracecnt, 0);
    // The imported line from (1, 2) cm to (3, 2) cm: pixels 20 to 60 on row 40.
    EXPECT_NE(f().Canvas->Pixels[40][40], background);
    EXPECT_EQ(f().Canvas->Pixels[200][300], background);

    f().Undo2->action()->trigger();
    EXPECT_EQ(f().objnum, 1);
    EXPECT_EQ(ObjectArray[0].y1, 11339);

    seam().QueueFileCancel();
    seam().QueueBox(IDOK); // "File not saved."
    f().Save2->action()->trigger();
    ASSERT_EQ(seam().fileDialogs.size(), 2u);
    EXPECT_TRUE(seam().fileDialogs[1].save);
}

} // namespace
