// Opening the project named on the command line: a valid project becomes the document with its
// saved copies and ten identical undo snapshots, its header settings the material, the work
// size and its menu items, and it is drawn by the next paint; quoting rules of the path; a
// missing file, an edited checksum and hostile or damaged files are refused with their message
// and leave the document as it was; oddly named projects saved back and opened again.
#include "app/Mivelta1.h"

#include "dialogs/Point_parameters.h"
#include "files/cadfile.h"
#include "files/checksum.h"
#include "model/objectstore.h"
#include "settings/C_select.h"
#include "tests/app/mainwindowfixture.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using mainwindowtest::MainWindowTest;
using mainwindowtest::writeFile;

const std::string Warning = "      Warning !";
const std::string Inch = "\"";

std::string fixture(const std::string& name) {
    return (std::filesystem::path(MIVELTA_APP_TEST_DIR) / "fixtures" / name).string();
}

ObjectRecord record(int32_t type) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = type;
    return r;
}

// The objects of fixtures/project.cad, as they must be stored.
std::vector<ObjectRecord> projectObjects() {
    ObjectRecord line = record(ObjLine);
    line.x1 = 14400;
    line.y1 = 14400;
    line.x2 = 43200;
    line.y2 = 14400;
    ObjectRecord circle = record(ObjCircle);
    circle.x3 = circle.y3 = 28800;
    circle.x1 = circle.x2 = 36000;
    circle.y1 = circle.y2 = 28800;
    circle.radius = 7200;
    circle.angle1 = 0;
    circle.angle2 = 1296000;
    ObjectRecord point = record(ObjPoint);
    point.x1 = point.x2 = 57600;
    point.y1 = point.y2 = 28800;
    point.diameter = 0.47625;
    point.tapnumber = 5;
    return {line, circle, point};
}

class CommandLineTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createWindows();
    }

    void open(const std::string& text) {
        commandtext = text;
        commandline = commandtext.c_str();
        f().opencommandlinefunc();
    }

    // A document that a refused file must leave as it is.
    void makeDocument() {
        before = record(ObjLine);
        before.x2 = 5000;
        ObjectArray[0] = before;
        SavedObjectArray[0] = before;
        UndoObjectArray[3][0] = before;
        f().objnum = 1;
        f().undoobjnum[3] = 1;
        f().undoslot = 4;
        f().Caption = "Mivelta";
        f().projectfilename = "before.cad";
        f().zoom = 2.0;
    }

    void expectDocumentUntouched() {
        EXPECT_EQ(f().objnum, 1);
        EXPECT_TRUE(ObjectArray[0] == before);
        EXPECT_TRUE(ObjectArray[1] == EmptyObjectRecord);
        EXPECT_TRUE(SavedObjectArray[0] == before);
        EXPECT_TRUE(UndoObjectArray[3][0] == before);
        EXPECT_TRUE(UndoObjectArray[0][0] == EmptyObjectRecord);
        EXPECT_EQ(f().undoobjnum[3], 1);
        EXPECT_EQ(f().undoobjnum[0], 0);
        EXPECT_EQ(f().undoslot, 4);
        EXPECT_EQ(f().tracecnt, 0);
        EXPECT_EQ(f().Caption(), "Mivelta");
        EXPECT_EQ(f().projectfilename, "before.cad");
        EXPECT_EQ(f().zoom, 2.0);
    }

    std::string commandtext;
    ObjectRecord before = EmptyObjectRecord;
};

// ---- a valid project

TEST_F(CommandLineTest, AValidProjectBecomesTheDocumentWithSavedCopiesAndAFullUndoRing) {
    // A running command, a view and options that the open resets.
    f().drawline = f().gridshown = f().snapnearest = f().snapon = f().oriset = true;
    f().duplicate = false;
    f().zoom = 3.0;
    f().originx = 40.0;
    f().gridstep = 25;
    f().Nearest1->Checked = true;
    f().Duplicate1->Checked = false;
    f().undoslot = 4;
    const std::string path = fixture("project.cad");
    open(path);

    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_EQ(f().Caption(), "Mivelta : " + path);
    EXPECT_EQ(f().projectfilename, path);

    const std::vector<ObjectRecord> objects = projectObjects();
    ASSERT_EQ(f().objnum, 3);
    ASSERT_EQ(f().tracecnt, 1);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(ObjectArray[i] == objects[size_t(i)]) << "object " << i;
    }
    EXPECT_TRUE(ObjectArray[3] == EmptyObjectRecord);
    EXPECT_TRUE(RoutObjectArray[0] == objects[0]);
    EXPECT_TRUE(RoutObjectArray[1] == EmptyObjectRecord);
    // Index lines 0, -1 and 100000: only the first object is routed.
    const std::vector<bool> routed = {true, false, false, false};
    const std::vector<int32_t> indexes = {0, -1, -1, -1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(RoutedFlagArray[i], routed[size_t(i)]) << i;
        EXPECT_EQ(RoutIndexArray[i], indexes[size_t(i)]) << i;
    }

    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(SavedObjectArray[i] == ObjectArray[i]) << "saved object " << i;
    }
    EXPECT_TRUE(SavedRoutObjectArray[0] == objects[0]);
    for (int k = 0; k < UndoSnapshots; ++k) {
        SCOPED_TRACE("snapshot " + std::to_string(k + 1));
        EXPECT_EQ(f().undoobjnum[k], 3);
        EXPECT_EQ(f().undotracecnt[k], 1);
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(UndoObjectArray[k][i] == ObjectArray[i]) << i;
            EXPECT_EQ(UndoRoutedFlagArray[k][i], routed[size_t(i)]) << i;
            EXPECT_EQ(UndoRoutIndexArray[k][i], indexes[size_t(i)]) << i;
        }
        EXPECT_TRUE(UndoRoutObjectArray[k][0] == objects[0]);
    }
    EXPECT_EQ(f().undoslot, 4);

    // The header: plastic, red, 0.635 cm, the small sheet, smooth edges.
    EXPECT_EQ(designattr.materialcode, 1);
    EXPECT_EQ(designattr.typetext, "Plastic");
    EXPECT_EQ(designattr.colourindex, 3);
    EXPECT_EQ(designattr.colourname, "Red");
    EXPECT_EQ(designattr.thickness, 0.635);
    EXPECT_EQ(designattr.thicknesscm, "0.635cm");
    EXPECT_EQ(designattr.thicknessinch, "0.2500" + Inch);
    EXPECT_TRUE(f().smoothedges);
    EXPECT_TRUE(f().SmoothEdges1->Checked);
    EXPECT_EQ(f().workwidth, 38.1);
    EXPECT_EQ(f().workheight, 22.2);
    EXPECT_TRUE(f().Work12x16->Checked);
    EXPECT_FALSE(f().Work24x32->Checked);
    EXPECT_FALSE(f().WorkCustom2->Checked);
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : ");
    EXPECT_EQ(f().workpixels.x, 762);
    EXPECT_EQ(f().workpixels.y, 444);

    // Reset to the start of a project.
    EXPECT_FALSE(f().drawline);
    EXPECT_FALSE(f().gridshown);
    EXPECT_FALSE(f().snapnearest);
    EXPECT_FALSE(f().snapon);
    EXPECT_FALSE(f().oriset);
    EXPECT_TRUE(f().duplicate);
    EXPECT_EQ(f().zoom, 1.0);
    EXPECT_EQ(f().originx, 0.0);
    EXPECT_EQ(f().gridstep, 10);
    EXPECT_FALSE(f().Nearest1->Checked);
    EXPECT_TRUE(f().Duplicate1->Checked);
    EXPECT_TRUE(f().Center1->Checked);
}

TEST_F(CommandLineTest, TheProjectIsDrawnByTheNextPaint) {
    // The circle of the project lies about 100 pixels from the origin, 25 pixels in radius.
    auto snapshot = [] {
        std::vector<TColor> pixels;
        for (int y = 70; y < 135; ++y) {
            for (int x = 70; x < 135; ++x) {
                pixels.push_back(f().Canvas->Pixels[x][y]);
            }
        }
        return pixels;
    };
    f().metricfunc(&f()); // the work area as the start-up leaves it
    f().Border(&f());
    const std::vector<TColor> empty = snapshot();

    open(fixture("project.cad"));
    EXPECT_EQ(snapshot(), empty) << "the open itself draws no object";
    f().Border(&f());
    const std::vector<TColor> drawn = snapshot();
    int changed = 0;
    for (size_t i = 0; i < drawn.size(); ++i) {
        changed += drawn[i] != empty[i] ? 1 : 0;
    }
    EXPECT_GT(changed, 50);
}

TEST_F(CommandLineTest, AnEmptyProjectInInchesFillsTheRingWithEmptySnapshots) {
    f().imperialfunc(&f());
    open(fixture("emptyproject.cad"));

    EXPECT_TRUE(seam().boxes.empty());
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(f().tracecnt, 0);
    for (int k = 0; k < UndoSnapshots; ++k) {
        EXPECT_EQ(f().undoobjnum[k], 0);
        EXPECT_EQ(f().undotracecnt[k], 0);
        EXPECT_TRUE(UndoObjectArray[k][0] == EmptyObjectRecord);
    }
    // A thickness of 0 is read as the start-up thickness; material 4 is "Other".
    EXPECT_EQ(designattr.thickness, 0.635);
    EXPECT_EQ(designattr.typetext, "Other");
    EXPECT_EQ(designattr.colourname, "N/A");
    EXPECT_FALSE(f().smoothedges);
    // Saved in cm, shown in inches.
    EXPECT_TRUE(f().Imperial1->Checked);
    EXPECT_DOUBLE_EQ(f().workwidth, 50.0 / 2.54);
    EXPECT_DOUBLE_EQ(f().workheight, 30.0 / 2.54);
    EXPECT_TRUE(f().WorkCustom2->Checked);
    EXPECT_EQ(f().WorkCustom2->Caption(), "Custom : 19.685" + Inch + "x11.811" + Inch);
    EXPECT_EQ(f().workpixels.x, 984);
    EXPECT_EQ(f().workpixels.y, 590);
}

// ---- the path

TEST_F(CommandLineTest, QuotesAroundThePathAreDroppedAndBlanksKept) {
    const std::string path = vcltest::tempDir() + "/my part.cad";
    std::filesystem::copy_file(fixture("project.cad"), path);
    for (const std::string& text : {"\"" + path + "\"", path}) {
        SCOPED_TRACE(text);
        open(text);
        EXPECT_TRUE(seam().boxes.empty());
        EXPECT_EQ(f().Caption(), "Mivelta : " + path);
        EXPECT_EQ(f().projectfilename, path);
        EXPECT_EQ(f().objnum, 3);
    }
}

TEST_F(CommandLineTest, NoPathDoesNothing) {
    for (const char* text : {"", "\"\"", "\""}) {
        SCOPED_TRACE(text);
        makeDocument();
        open(text);
        EXPECT_TRUE(seam().boxes.empty());
        EXPECT_FALSE(refocusmain);
        expectDocumentUntouched();
    }
}

TEST_F(CommandLineTest, AFileThatCannotBeOpenedIsReported) {
    const std::string path = vcltest::tempDir() + "/my part.cad";
    std::filesystem::copy_file(fixture("project.cad"), path);
    // A folder and a named pipe are no project: the pipe would hold start-up until something
    // wrote into it.
    const std::string folder = vcltest::tempDir() + "/folder.cad";
    std::filesystem::create_directory(folder);
    const std::string pipe = vcltest::tempDir() + "/pipe.cad";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // Only the first and last characters go, so a quoted path with more arguments is no path.
    for (const std::string& text :
         {vcltest::tempDir() + "/missing.cad", "\"" + path + "\" -x", folder, pipe}) {
        SCOPED_TRACE(text);
        makeDocument();
        seam().QueueBox(IDOK);
        refocusmain = false;
        open(text);
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, "File not open.");
        EXPECT_EQ(seam().boxes[0].caption, Warning);
        EXPECT_EQ(seam().boxes[0].flags, MB_OK);
        EXPECT_EQ(seam().beeps, 0);
        EXPECT_TRUE(refocusmain);
        expectDocumentUntouched();
        seam().boxes.clear();
    }
}

// ---- refused files

TEST_F(CommandLineTest, DamagedAndHostileFilesAreRefusedAndLeaveTheDocument) {
    // More drawing objects than the store holds, generated.
    std::string many = "1 0.635000 3 58.700000 38.400000 1 0 7\n1111111 \n";
    for (int i = 0; i <= ObjectCapacity; ++i) {
        many += "6 " + std::to_string(i) + " 100 0.317500 0.400000 0\n";
    }
    many += "7777777 \n8888888 \n9999999 \n";
    writeFile("many.cad", many + std::to_string(checkSumOfText(many)));

    struct Case {
        std::string path;
        CadReadError reason; // why the reader refuses it, so the fixture tests what it says
    };
    const Case cases[] = {
        {fixture("editedchecksum.cad"), CadReadError::CheckSum},
        {fixture("wildindex.cad"), CadReadError::BadRoutIndex},
        {fixture("nanfield.cad"), CadReadError::CheckSum},
        {fixture("longline.cad"), CadReadError::LongLine},
        {vcltest::tempDir() + "/many.cad", CadReadError::TooManyRecords},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(readCadProject(c.path).error, c.reason);
        makeDocument();
        seam().QueueBox(IDOK);
        refocusmain = false;
        open(c.path);
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, "File Corrupted !  " + c.path);
        EXPECT_EQ(seam().boxes[0].caption, Warning);
        EXPECT_EQ(seam().beeps, 0);
        EXPECT_TRUE(refocusmain);
        expectDocumentUntouched();
        seam().boxes.clear();
    }
}

TEST_F(CommandLineTest, AnEditedChecksumAtStartupLeavesAnEmptyDocument) {
    commandtext = fixture("editedchecksum.cad");
    commandline = commandtext.c_str();
    writeFile("config.txt", "0\n0\n");
    writeFile("cost.txt", "-1\n");
    seam().QueueBox(IDOK);
    f().Initialize(&f());

    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "File Corrupted !  " + commandtext);
    EXPECT_EQ(f().objnum, 0);
    EXPECT_TRUE(ObjectArray[0] == EmptyObjectRecord);
    EXPECT_EQ(f().undoobjnum[0], 0);
    EXPECT_TRUE(f().projectfilename.empty());
}

TEST_F(CommandLineTest, AProjectFillingTheStoreIsTakenWhole) {
    std::string full = "1 0.635000 3 58.700000 38.400000 1 0 7\n1111111 \n";
    for (int i = 0; i < ObjectCapacity; ++i) {
        full += "6 " + std::to_string(i) + " 100 0.317500 0.400000 0\n";
    }
    full += "7777777 \n8888888 \n9999999 \n";
    writeFile("full.cad", full + std::to_string(checkSumOfText(full)));
    open(vcltest::tempDir() + "/full.cad");

    EXPECT_TRUE(seam().boxes.empty());
    ASSERT_EQ(f().objnum, ObjectCapacity);
    EXPECT_EQ(ObjectArray[ObjectCapacity - 1].x1, ObjectCapacity - 1);
    EXPECT_EQ(f().undoobjnum[9], ObjectCapacity);
    EXPECT_EQ(UndoObjectArray[9][ObjectCapacity - 1].x1, ObjectCapacity - 1);
}

} // namespace

namespace {

// ---- odd names, saved back and opened again

// Relative and absolute paths, blanks, signs, quotes inside, UTF-8 and Latin-1 bytes and a name
// near the folder's limit: the project is the file named, File > Save writes it back there
// without asking, and the next start with the same command line opens what was saved.
TEST_F(CommandLineTest, AnOddlyNamedProjectIsSavedToItsOwnFileAndOpensAgain) {
    std::filesystem::create_directory("my parts");
    const std::vector<std::string> names = {
        "my parts/part.cad",
        "./my parts/a #1 %20 & 'b'.cad",
        "-part.cad",
        "pi\xC3\xA8"
        "ce \xC3\xBC.cad",
        "latin \xE9.cad",
        "name \"quoted\" inside.cad",
        std::string(240, 'n') + ".cad",
        vcltest::tempDir() + "/my parts/absolute.cad",
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::filesystem::copy_file(fixture("project.cad"), name);
        open(name);
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        ASSERT_EQ(f().objnum, 3);
        EXPECT_EQ(f().projectfilename, name);

        f().Point1->Click();
        Form_PointParameters->Edit_X1->Text = "5";
        Form_PointParameters->Edit_Y1->Text = "2";
        Form_PointParameters->Butn_Continue->Click();
        ASSERT_EQ(f().objnum, 4);
        f().FileSaveClickEvent(&f());
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        EXPECT_TRUE(seam().fileDialogs.empty());
        const ObjectRecord point = ObjectArray[3];

        // A new start with the same command line.
        destroyWindows();
        createWindows();
        open(name);
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.front().text;
        ASSERT_EQ(f().objnum, 4);
        EXPECT_TRUE(ObjectArray[3] == point);
        EXPECT_EQ(f().projectfilename, name);
        EXPECT_EQ(f().Caption(), "Mivelta : " + name);
        destroyWindows();
        createWindows();
    }
}

} // namespace
