// Building the main window: its start state and the cleared document, the point as the decimal
// separator whatever the locale, the install folder from the registry (absent, empty, a folder,
// one ending with a backslash), the start pictures and icon, the English table, and a missing or
// unreadable picture stopping the start with an error that names the file.
#include "app/Mivelta1.h"

#include "app/winmain.h"
#include "model/objectstore.h"
#include "model/staticinit.h"
#include "render/miveltaattribute.h"
#include "tests/support/startpictures.h"
#include "tests/support/vcltest.h"
#include "vcl/extctrls.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/registry.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

const std::string idleTip = "TIP : 'select a MENU Command'";
const std::string installSection =
    "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Mivelta]\n";

void writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class ConstructTest : public testing::Test {
protected:
    void SetUp() override {
        registryFile = vcltest::tempDir() + "/test-registry.ini";
        TRegistry::SetFileForTesting(registryFile);
        emptyPictureSlots();
    }

    void TearDown() override {
        destroy();
        TRegistry::SetFileForTesting("");
    }

    void construct() { Application->CreateForm(&Form_Mivelta); }

    void destroy() {
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
    }

    static void emptyPictureSlots() {
        for (TBitmap* bitmap : UiBitmaps) {
            bitmap->Clear();
        }
    }

    std::string registryFile;
};

// What a construction leaves, after the store and the settings were left dirty by a run.
TEST_F(ConstructTest, StartsFromTheDefaultsWithAClearedDocumentAndThePointAsSeparator) {
    testpictures::writeStartPictures();
    const bool french = std::setlocale(LC_NUMERIC, "fr_FR.utf8") != nullptr;
    DecimalSeparator = ',';
    ObjectRecord line = EmptyObjectRecord;
    line.objtype = ObjLine;
    line.x2 = 500;
    ObjectArray[0] = line;
    SavedObjectArray[ObjectCapacity - 1] = line;
    RoutObjectArray[7] = line;
    UndoObjectArray[9][ObjectCapacity - 1] = line;
    UndoRoutObjectArray[3][0] = line;
    RoutedFlagArray[ObjectCapacity - 1] = true;
    RoutIndexArray[0] = 4;
    UndoRoutIndexArray[9][ObjectCapacity - 1] = 2;
    UndoRoutedFlagArray[0][5] = true;
    UndoEditMarkArray[9][ObjectCapacity - 1] = true;
    WindowSelectionArray[ObjectCapacity - 1] = true;
    ChainVisitedArray[ObjectCapacity - 1] = true;
    DrawPendingArray[ObjectCapacity - 1] = false;
    PrintPendingArray[0] = false;
    ViewHistory[9] = ViewLevel{4.0, 12.0, -3.0};

    construct();
    ASSERT_NE(Form_Mivelta, nullptr);

    // The point, whatever the locale said before.
    EXPECT_EQ(DecimalSeparator, '.');
    EXPECT_EQ(StrToFloat("0.3175"), 0.3175);
    EXPECT_EQ(std::atof("0.3175"), 0.3175) << (french ? "under a French locale" : "");
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.2f", 0.5);
    EXPECT_STREQ(printed, "0.50");

    TForm_Mivelta& f = *Form_Mivelta;
    EXPECT_EQ(f.languageindex, 0);
    EXPECT_EQ(f.StaticText4->Caption(), idleTip);
    EXPECT_EQ(miveltaattribute.UiTextTable[163], idleTip);
    EXPECT_EQ(miveltaattribute.UiTextTable[152], "TIP : 'Input Drill Diameter size'");
    EXPECT_TRUE(f.programdir.empty());
    EXPECT_TRUE(f.projectfilename.empty());

    EXPECT_EQ(f.objnum, 0);
    EXPECT_EQ(f.tracecnt, 0);
    EXPECT_EQ(f.propobj, -1);
    EXPECT_EQ(f.mirrorobj, -1);
    EXPECT_EQ(f.mergeroutend, -1);
    EXPECT_EQ(f.nearestdistrout, 1000000);
    EXPECT_EQ(f.zoom, 1.0);
    EXPECT_EQ(f.Tag, 2) << "the defaults' menu changes ask the timer for a repaint";
    EXPECT_TRUE(f.snapcenter && f.snapmidpoint && f.snapendpoint);
    EXPECT_FALSE(f.snapon || f.snapnearest || f.snapgrid || f.snapintersection);
    EXPECT_TRUE(f.duplicate && f.inputrotation);
    EXPECT_EQ(f.workwidth, 58.7);
    EXPECT_EQ(f.workheight, 38.4);
    EXPECT_EQ(f.pixelspercm, 20.0);
    EXPECT_EQ(f.cmperpixel, 0.05);
    EXPECT_EQ(f.redoprotrusionfactor, 80.0);
    EXPECT_EQ(f.redoprotrusiontool, 0.222);
    EXPECT_EQ(f.costcoefficients.fixedcharge, 10.0);
    EXPECT_TRUE(f.forcemousemove);

    // The object information panel is hidden; Edit11 is the Edit menu, not one of its lines.
    EXPECT_FALSE(f.Panel2->Visible);
    for (TEdit* edit :
         {f.Edit1, f.Edit2, f.Edit3, f.Edit4, f.Edit5, f.Edit6, f.Edit7, f.Edit8, f.Edit9, f.Edit10,
          f.Edit12, f.Edit13, f.Edit14, f.Edit15, f.Edit16, f.Edit17, f.Edit18, f.Edit19}) {
        EXPECT_FALSE(edit->Visible) << edit->Name;
    }

    // The menu ticks follow the snap and option flags.
    struct Tick {
        TMenuItem* item;
        bool checked;
    };
    const Tick ticks[] = {{f.Center1, true},        {f.MidPoint1, true},
                          {f.EndPoint1, true},      {f.Nearest1, false},
                          {f.Grid2, false},         {f.Vertex1, false},
                          {f.Tangent1, false},      {f.Point2, false},
                          {f.Intersection1, false}, {f.Segment1, true},
                          {f.Window1, false},       {f.Duplicate1, true},
                          {f.InputRotation1, true}, {f.InputTranslation1, false},
                          {f.Tangent2pts1, false}};
    for (const Tick& t : ticks) {
        EXPECT_EQ(t.item->Checked(), t.checked) << t.item->Name;
    }

    // The document arrays, first and last entries.
    for (int32_t i : {0, 7, ObjectCapacity - 1}) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ObjectArray[i] == EmptyObjectRecord);
        EXPECT_TRUE(SavedObjectArray[i] == EmptyObjectRecord);
        EXPECT_TRUE(ScratchObjectArray[i] == EmptyObjectRecord);
        EXPECT_TRUE(RoutObjectArray[i] == EmptyObjectRecord);
        EXPECT_TRUE(SavedRoutObjectArray[i] == EmptyObjectRecord);
        EXPECT_FALSE(RoutedFlagArray[i]);
        EXPECT_EQ(RoutIndexArray[i], -1);
        for (int s = 0; s < UndoSnapshots; ++s) {
            EXPECT_TRUE(UndoObjectArray[s][i] == EmptyObjectRecord);
            EXPECT_TRUE(UndoRoutObjectArray[s][i] == EmptyObjectRecord);
            EXPECT_FALSE(UndoRoutedFlagArray[s][i]);
            EXPECT_EQ(UndoRoutIndexArray[s][i], -1);
            EXPECT_FALSE(UndoEditMarkArray[s][i]);
        }
        for (const bool* marks : {WindowSelectionArray, RotateSelectionArray, EditMarkArray,
                                  RedoMarkArray, ChainVisitedArray}) {
            EXPECT_FALSE(marks[i]);
        }
        EXPECT_TRUE(DrawPendingArray[i]);
        EXPECT_TRUE(PrintPendingArray[i]);
    }
    for (const ViewLevel& level : ViewHistory) {
        EXPECT_EQ(level.zoom, 1.0);
        EXPECT_EQ(level.originx, 0.0);
        EXPECT_EQ(level.originy, 0.0);
    }

    // Pictures 0 to 14 in their slots (bitmap i is i + 1 pixels wide), slot 15 left empty.
    for (int slot = 0; slot < UiBitmapSlots - 1; ++slot) {
        EXPECT_EQ(UiBitmaps[slot]->GetWidth(), slot + 1) << slot;
    }
    EXPECT_TRUE(UiBitmaps[UiBitmapSlots - 1]->Empty());
    EXPECT_EQ(f.Icon->GetWidth(), testpictures::iconSide);
}

// Where the pictures come from: the registry's install folder, or the current folder when it
// names none. The current folder and the install folder hold pictures of different heights.
TEST_F(ConstructTest, PicturesComeFromTheInstallFolderOrTheCurrentFolder) {
    const std::string inst = vcltest::tempDir() + "/inst";
    ASSERT_EQ(::mkdir(inst.c_str(), 0755), 0);
    testpictures::writeStartPictures(".", 3);
    testpictures::writeStartPictures(inst, 5);

    struct Case {
        const char* what;
        bool writeRegistry;
        std::string registry;
        std::string programdir;
        int height;
    };
    const Case cases[] = {
        {"no registry", false, "", "", 3},
        {"key without the value", true, installSection + "Other=/nowhere\n", "", 3},
        {"value under another product", true,
         "[SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Other]\nInstallLocation=" +
             inst + "\n",
         "", 3},
        {"empty value", true, installSection + "InstallLocation=\n", "", 3},
        {"install folder", true, installSection + "InstallLocation=" + inst + "\n", inst, 5},
        // The path then holds two separators in a row, which is accepted.
        {"install folder ending with a backslash", true,
         installSection + "InstallLocation=" + inst + "\\\n", inst + "\\", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove(registryFile.c_str());
        if (c.writeRegistry) {
            writeFile(registryFile, c.registry);
        }
        emptyPictureSlots();

        construct();

        ASSERT_NE(Form_Mivelta, nullptr);
        EXPECT_EQ(Form_Mivelta->programdir, c.programdir);
        for (int slot = 0; slot < UiBitmapSlots - 1; ++slot) {
            EXPECT_EQ(UiBitmaps[slot]->GetWidth(), slot + 1) << slot;
            EXPECT_EQ(UiBitmaps[slot]->GetHeight(), c.height) << slot;
        }
        EXPECT_FALSE(Form_Mivelta->Icon->Empty());
        destroy();
    }
}

// A picture that cannot be read stops the construction at that file with an error naming it; the
// pictures before it are loaded, those after it are not, and no window is left behind.
TEST_F(ConstructTest, AMissingOrUnreadablePictureStopsTheStartNamingTheFile) {
    const std::string inst = vcltest::tempDir() + "/inst";
    ASSERT_EQ(::mkdir(inst.c_str(), 0755), 0);
    writeFile(registryFile, installSection + "InstallLocation=" + inst + "\\\n");
    const std::vector<std::string>& names = testpictures::bitmapNames();

    struct Case {
        std::string file;
        bool garbage; // present but not a bitmap
        int slot;     // its picture slot; 15 for the icon
    };
    const Case cases[] = {
        {"inp_num.bmp", false, 0},      {"config_cnc_mach3.bmp", false, 13},
        {"leadrefpic1.bmp", false, 14}, {"sel_win.bmp", true, 3},
        {"mvlogo.ico", false, 15},      {"mvlogo.ico", true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.garbage ? " (garbage)" : " (missing)"));
        testpictures::writeStartPictures(inst);
        const std::string path = inst + "/" + c.file;
        std::remove(path.c_str());
        if (c.garbage) {
            writeFile(path, "not a picture at all");
        }
        emptyPictureSlots();

        std::string message;
        try {
            construct();
        } catch (const Exception& e) {
            message = e.what();
        }

        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_EQ(Form_Mivelta, nullptr);
        for (int slot = 0; slot < int(names.size()); ++slot) {
            EXPECT_EQ(UiBitmaps[slot]->Empty(), slot >= c.slot) << names[slot];
        }
    }
}

// The program itself: the error is shown in the application's box and WinMain reports failure
// with a non-zero code, without going on to the other windows.
TEST_F(ConstructTest, WinMainShowsTheMissingPictureAndFails) {
    testpictures::writeStartPictures();
    std::remove("para_verti_3pts.bmp");
    vcltest::seam().QueueBox(IDOK);

    const int code = WinMain("");

    EXPECT_NE(code, 0);
    ASSERT_EQ(vcltest::seam().boxes.size(), 1u);
    EXPECT_NE(vcltest::seam().boxes[0].text.find("\"para_verti_3pts.bmp\""), std::string::npos)
        << vcltest::seam().boxes[0].text;
    EXPECT_EQ(vcltest::seam().boxes[0].caption, "Mivelta");
    EXPECT_EQ(vcltest::seam().boxes[0].flags & MB_ICONSTOP, MB_ICONSTOP);
    EXPECT_EQ(Form_Mivelta, nullptr);
    EXPECT_EQ(Application->MainForm, nullptr);
}

} // namespace
