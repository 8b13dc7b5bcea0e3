// A command that a zoom window holds while it runs (its flags kept aside until the window's
// second click) and the commands that end whatever runs: each of them steps the held command back
// as it steps back a running one, so that no working copy, placed point or selection mark of it is
// left behind, kept in an undo snapshot or written to a file.
#include "app/Mivelta1.h"

#include "files/cadfile.h"

#include "dialogs/Circle_parameters.h"
#include "dialogs/Leader.h"
#include "dialogs/Pocket.h"
#include "dialogs/Text.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/files/partfile.h"
#include "tests/support/vcltest.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::stateOf;

// A command caught half-way by Zoom > Window: what it has left in the document by then.
struct HeldCommand {
    const char* name;
    void (*start)();         // after it, Zoom > Window
    const char* steppedback; // the command state once it is stepped back
};

class ZoomHeldTest : public AllWindowsTest {
public:
    // A second line below the first one, with its snapshot: a step for an undo to take back.
    static void addSecondLine() {
        ObjectArray[1] = ObjectArray[0];
        ObjectArray[1].y1 = ObjectArray[1].y2 = RoundHalfAway(400 * MetricScale);
        f().objnum = 2;
        drawobject.Undo();
    }

    static ObjectRecord holdMergePlacement();

    // Copy or rotate: the line picked, its working copy made at once.
    static void pickForCopy() {
        const int32_t before = f().objnum;
        f().inputtranslation = false;
        f().Copy1->Click();
        realClick(250, 150);
        ASSERT_EQ(f().objnum, before + 1);
    }
    static void pickForRotation() {
        const int32_t before = f().objnum;
        f().inputrotation = false;
        f().Rotate1->Click();
        realClick(250, 150);
        ASSERT_EQ(f().objnum, before + 1);
    }
    // An arc by three points with two placed.
    static void placeTwoArcPoints() {
        TForm_CircleParameters* d = Form_CircleParameters;
        f().Arc1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d->widget(), 10000));
        ASSERT_TRUE(d->threepoints);
        if (!d->ChkBox_UseMouse->Checked()) {
            QTest::mouseClick(d->ChkBox_UseMouse->widget(), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return d->ChkBox_UseMouse->Checked(); }, 10000));
        }
        QTest::mouseClick(d->Butn_Continue->widget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !d->Visible(); }, 10000));
        realClick(100, 300);
        realClick(150, 250);
        ASSERT_TRUE(f().pt2set);
        ASSERT_GE(f().markers[0], 0.0);
    }

    // The held command started over the one-line drawing, then Zoom > Window; returns the line.
    static ObjectRecord holdOverLine(const HeldCommand& held) {
        const ObjectRecord line = drawOnlyLine();
        held.start();
        f().Window2->Click();
        EXPECT_TRUE(f().zoomwin);
        return line;
    }

    // How many drawing objects lie where the line lies: its working copy would be a second.
    static int copiesOf(const ObjectRecord& line) {
        int n = 0;
        for (int32_t i = 0; i < f().objnum; ++i) {
            const ObjectRecord& r = ObjectArray[i];
            n += r.objtype == line.objtype && r.x1 == line.x1 && r.y1 == line.y1 &&
                 r.x2 == line.x2 && r.y2 == line.y2;
        }
        return n;
    }

    // Nothing of the held command is left: no working copy, no selection mark, no placed point,
    // nothing held any more.
    static void expectNothingHeldLeft(const ObjectRecord& line) {
        EXPECT_EQ(copiesOf(line), 1) << "the working copy is gone";
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(WindowSelectionArray[i]) << i;
            EXPECT_FALSE(RotateSelectionArray[i]) << i;
        }
        EXPECT_FALSE(f().pt2set);
        EXPECT_FALSE(f().zoomwin);
        for (bool held : f().zoomsavedmodes) {
            EXPECT_FALSE(held);
        }
    }
};

const HeldCommand heldCommands[] = {
    {"a picked copy", [] { ZoomHeldTest::pickForCopy(); }, "copyseg"},
    {"a picked rotation", [] { ZoomHeldTest::pickForRotation(); }, "rotateseg"},
    {"an arc with two points", [] { ZoomHeldTest::placeTwoArcPoints(); }, "drawarc"},
};

// ---- View > Refresh

TEST_F(ZoomHeldTest, RefreshStepsBackTheHeldCommandBeforeItsSnapshot) {
    showMainWindow();
    for (const HeldCommand& held : heldCommands) {
        SCOPED_TRACE(held.name);
        const ObjectRecord line = holdOverLine(held);
        f().Refresh2->Click();
        EXPECT_EQ(stateOf(f()), "");
        expectNothingHeldLeft(line);
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0], line);
        ASSERT_GE(f().undoslot, 1);
        EXPECT_EQ(f().undoobjnum[f().undoslot - 1], 1) << "the snapshot holds no working copy";
    }
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- Select > Segment and Select > Window

// The selection mode steps the running command back; a command the zoom window holds is stepped
// back too, not left to go on with its working copy in the other mode.
TEST_F(ZoomHeldTest, ASelectionModeSwitchStepsBackTheHeldCommand) {
    showMainWindow();
    for (const HeldCommand& held : heldCommands) {
        SCOPED_TRACE(held.name);
        f().varinitnewcadobjects();
        f().Segment1->Click();
        const ObjectRecord line = holdOverLine(held);
        f().Window1->Click();
        EXPECT_EQ(stateOf(f()), held.steppedback);
        expectNothingHeldLeft(line);
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0], line);
        EXPECT_TRUE(f().winchk);
    }
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- the project commands

// Save As, and New and Open answered Yes to the save-changes question: the file written holds the
// drawing without the working copy, and what stays open has the held command stepped back.
TEST_F(ZoomHeldTest, TheProjectSavedByAFileCommandHoldsNothingOfTheHeldCommand) {
    showMainWindow();
    struct FileCommand {
        const char* name;
        std::function<void(const std::string&)> run; // the project saved under the name given
        bool replaces;                               // the open project is then emptied
    };
    const FileCommand commands[] = {
        {"Save As",
         [](const std::string& name) {
             seam().QueueFile(name);
             f().Save1->Click();
         },
         false},
        {"New, saving first",
         [](const std::string& name) {
             seam().QueueBox(IDYES);
             seam().QueueFile(name);
             f().New1->Click();
         },
         true},
        {"Open, saving first, no file chosen",
         [](const std::string& name) {
             seam().QueueBox(IDYES);
             seam().QueueFile(name);
             seam().QueueFileCancel();
             f().Open1->Click();
         },
         false},
    };
    int n = 0;
    for (const FileCommand& command : commands) {
        for (const HeldCommand& held : heldCommands) {
            SCOPED_TRACE(std::string(command.name) + " over " + held.name);
            f().varinitnewcadobjects(); // a new project, saved empty and without a name
            const ObjectRecord line = holdOverLine(held);
            const std::string name = "held" + std::to_string(++n) + ".cad";
            command.run(name);
            const CadReadResult saved = readCadProject(name);
            ASSERT_TRUE(saved.ok());
            EXPECT_EQ(saved.project.objects.size(), 1u) << "no working copy in the file";
            EXPECT_EQ(saved.project.objects.at(0).x1, line.x1);
            EXPECT_EQ(saved.project.objects.at(0).x2, line.x2);
            EXPECT_FALSE(f().zoomwin);
            if (command.replaces) {
                EXPECT_EQ(f().objnum, 0);
                EXPECT_EQ(stateOf(f()), "");
            } else {
                expectNothingHeldLeft(line);
                EXPECT_EQ(stateOf(f()), held.steppedback);
            }
        }
    }
    EXPECT_EQ(seam().boxes.size(), 6u) << "the save-changes questions of New and Open only";
}

// ---- File > Merge

// The merge's placement takes over from the held command: the working copy must not become an
// object of the drawing, nor be moved and snapshot with the part.
TEST_F(ZoomHeldTest, AMergedPartReplacesTheHeldCommandWithoutItsWorkingCopy) {
    showMainWindow();
    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = RoundHalfAway(400 * MetricScale);
    point.y1 = point.y2 = RoundHalfAway(300 * MetricScale);
    const std::string part = projecttest::writePart("part.cad", {point}, {}, {});
    for (const HeldCommand& held : heldCommands) {
        SCOPED_TRACE(held.name);
        const ObjectRecord line = holdOverLine(held);
        seam().QueueFile(part);
        seam().QueueBox(IDNO); // after the last rout
        f().Merge1->Click();
        EXPECT_TRUE(f().mergesel);
        EXPECT_EQ(copiesOf(line), 1) << "the working copy is gone";
        EXPECT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[0], line);
        EXPECT_FALSE(WindowSelectionArray[0]) << "only the part is placed";
        EXPECT_TRUE(WindowSelectionArray[1]);
        EXPECT_FALSE(f().pt2set);
        EXPECT_FALSE(f().zoomwin);
        for (bool kept : f().zoomsavedmodes) {
            EXPECT_FALSE(kept);
        }
        realClick(400, 300); // the part taken at its point
        realClick(420, 320); // and put down
        EXPECT_FALSE(f().mergesel);
        EXPECT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[0], line);
        EXPECT_EQ(f().undoobjnum[f().undoslot - 1], 2) << "the line and the part, one step";
    }
}

// ---- the wizards' insert buttons

// Each wizard opened over the held command (none of the openers steps back) and its insert button
// pressed: the pocket, the leader, and the text, whose glyphs are then placed like a merged part.
TEST_F(ZoomHeldTest, AWizardsInsertButtonStepsBackTheHeldCommand) {
    showMainWindow();
    f().programdir = vcltest::tempDir();
    ObjectRecord stroke = EmptyObjectRecord; // the glyph of "A": one stroke
    stroke.objtype = ObjLine;
    stroke.x2 = 1000;
    stroke.y2 = 2000;
    const std::filesystem::path glyphs =
        std::filesystem::path(vcltest::tempDir()) / "library" / "Outline";
    std::filesystem::create_directories(glyphs);
    projecttest::writePart((glyphs / "chr65.cad").string(), {stroke}, {}, {});
    Form_Text->RadioButton1->Checked = true;

    struct Insert {
        const char* name;
        void (*run)();
        bool TForm_Mivelta::*armed; // the command the insert starts
    };
    const Insert inserts[] = {
        {"Pocket | Tab, circular pocket",
         [] {
             f().Pocket1->Click();
             Form_Pocket->PocketPageControl->ActivePageIndex = 0;
             Form_Pocket->Button1->Click();
         },
         &TForm_Mivelta::offsetauto},
        {"Leader",
         [] {
             f().Text1->Click();
             Form_Leader->Button1->Click();
         },
         &TForm_Mivelta::offsetauto},
        {"Text",
         [] {
             f().Text2->Click();
             Form_Text->Edit1->Text = "A";
             Form_Text->Button1->Click();
         },
         &TForm_Mivelta::mergesel},
    };
    for (const Insert& insert : inserts) {
        for (const HeldCommand& held : heldCommands) {
            SCOPED_TRACE(std::string(insert.name) + " over " + held.name);
            const ObjectRecord line = holdOverLine(held);
            insert.run();
            EXPECT_TRUE(f().Enabled());
            EXPECT_TRUE(f().*insert.armed);
            EXPECT_FALSE(f().zoomwin);
            EXPECT_EQ(copiesOf(line), 1) << "the working copy is gone";
            EXPECT_EQ(ObjectArray[0], line);
            EXPECT_FALSE(WindowSelectionArray[0]);
            EXPECT_FALSE(RotateSelectionArray[0] || RotateSelectionArray[1]);
            EXPECT_FALSE(f().pt2set);
            for (bool kept : f().zoomsavedmodes) {
                EXPECT_FALSE(kept);
            }
            f().Refresh2->Click(); // the text's placement ended
        }
    }
    EXPECT_TRUE(seam().boxes.empty());
}

// ---- Edit > Undo

// The held copy or rotation lets go of its working copy and its marks as a running one does: the
// undo brings back the one-line drawing, and the command starts over on it.
TEST_F(ZoomHeldTest, UndoStepsBackAHeldCopyOrRotationAsARunningOne) {
    showMainWindow();
    for (const HeldCommand& held : {heldCommands[0], heldCommands[1]}) {
        SCOPED_TRACE(held.name);
        const ObjectRecord line = drawOnlyLine();
        addSecondLine();
        held.start();
        ASSERT_EQ(f().objnum, 3);
        f().Window2->Click();
        const int32_t slot = f().undoslot;
        f().Undo2->Click();
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0], line);
        EXPECT_EQ(stateOf(f()), held.steppedback);
        expectNothingHeldLeft(line);
        EXPECT_EQ(f().undoslot, slot == 1 ? 10 : slot - 1);
    }
}

// The rectangle's first corner waits behind the drawing: an undo while the zoom window holds the
// rectangle brings it over to the drawing brought back, and the second corner completes it.
TEST_F(ZoomHeldTest, UndoKeepsTheCornerOfAHeldRectangle) {
    showMainWindow();
    drawOnlyLine();
    addSecondLine();
    f().Rectangle1->Click();
    realClick(100, 100);
    ASSERT_TRUE(f().firstpointplaced);
    f().Window2->Click();
    f().Undo2->Click();
    ASSERT_EQ(f().objnum, 1);
    realClick(200, 150);
    ASSERT_EQ(f().objnum, 5) << "the rectangle's four sides";
    for (int32_t k = 1; k < 5; ++k) {
        EXPECT_GE(ObjectArray[k].x1, RoundHalfAway(100 * MetricScale)) << k;
        EXPECT_GE(ObjectArray[k].y1, RoundHalfAway(100 * MetricScale)) << k;
        EXPECT_LE(ObjectArray[k].x1, RoundHalfAway(200 * MetricScale)) << k;
        EXPECT_LE(ObjectArray[k].y1, RoundHalfAway(150 * MetricScale)) << k;
    }
}

// A part merged after the two lines, its placement then held by Zoom > Window; returns the
// first line.
ObjectRecord ZoomHeldTest::holdMergePlacement() {
    ObjectRecord point = EmptyObjectRecord;
    point.objtype = ObjPoint;
    point.x1 = point.x2 = RoundHalfAway(400 * MetricScale);
    point.y1 = point.y2 = RoundHalfAway(300 * MetricScale);
    seam().QueueFile(projecttest::writePart("part.cad", {point}, {}, {}));
    seam().QueueBox(IDNO);
    const ObjectRecord line = drawOnlyLine();
    addSecondLine();
    f().Merge1->Click();
    EXPECT_TRUE(f().mergesel);
    EXPECT_EQ(f().objnum, 3);
    f().Window2->Click();
    return line;
}

// While a merged part waits for its place undo does nothing, whether the placement runs or a zoom
// window holds it.
TEST_F(ZoomHeldTest, UndoLeavesAMergedPartThatAZoomWindowHoldsAlone) {
    showMainWindow();
    const ObjectRecord line = holdMergePlacement();
    const int32_t slot = f().undoslot;
    f().Undo2->Click();
    EXPECT_EQ(f().objnum, 3);
    EXPECT_TRUE(WindowSelectionArray[2]) << "the part is still the one to place";
    EXPECT_EQ(f().undoslot, slot);
    EXPECT_TRUE(f().zoomwin);
    EXPECT_TRUE(f().zoomsavedmodes[18]) << "the placement stays held";
    EXPECT_EQ(ObjectArray[0], line);
}

// Redo has nothing to repeat on a part that waits for its place, held or not: the copy done
// before would be repeated on the part's object and snapshot with the half-placed part.
TEST_F(ZoomHeldTest, NothingToRedoWhileAZoomWindowHoldsAMergedPart) {
    showMainWindow();
    holdMergePlacement();
    f().duplicate = true;
    f().lastoperation[0] = true; // a copy of one object was the last transform
    f().transbase = TPoint{0, 0};
    f().transpoint = TPoint{1000, -500};
    const int32_t slot = f().undoslot;
    seam().boxes.clear();
    f().Redo1->Click();
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, "Nothing to Redo !");
    EXPECT_EQ(f().objnum, 3);
    EXPECT_TRUE(WindowSelectionArray[2]);
    EXPECT_EQ(f().undoslot, slot);
    EXPECT_TRUE(f().zoomsavedmodes[18]) << "the placement stays held";
}

// ---- the Zoom menu

// Zoom x 2.0, Extent and Zoom Out below zoom 1 give up the zoom window: the copy it holds goes on
// in the new view, as after the window's second click, and is placed by its next two clicks.
TEST_F(ZoomHeldTest, AZoomCommandThatGivesUpTheZoomWindowGivesTheHeldCopyBack) {
    showMainWindow();
    for (TMenuItem* TForm_Mivelta::*zoom :
         {&TForm_Mivelta::x151, &TForm_Mivelta::Extent1, &TForm_Mivelta::Unzoom1}) {
        SCOPED_TRACE((f().*zoom)->Caption());
        f().Reset1->Click();
        const ObjectRecord line = drawOnlyLine();
        pickForCopy();
        const std::string copytip = tipNow();
        f().Window2->Click();
        (f().*zoom)->Click();
        EXPECT_FALSE(f().zoomwin);
        EXPECT_EQ(stateOf(f()), "drawline copyseg copysegsel oriset") << "the copy goes on";
        EXPECT_EQ(tipNow(), copytip);
        for (bool held : f().zoomsavedmodes) {
            EXPECT_FALSE(held);
        }
        f().Reset1->Click(); // back to the base view for the clicks
        realClick(250, 150);
        realClick(250, 250);
        ASSERT_EQ(f().objnum, 2);
        EXPECT_EQ(ObjectArray[0], line);
        EXPECT_EQ(ObjectArray[1].y1,
                  line.y1 + RoundHalfAway(250 * MetricScale) - RoundHalfAway(150 * MetricScale));
        EXPECT_EQ(stateOf(f()), "copyseg");
    }
}

// Zoom > Window chosen again while it holds a copy keeps holding it: the window's second click
// gives it back.
TEST_F(ZoomHeldTest, ZoomWindowChosenTwiceStillGivesTheHeldCopyBack) {
    showMainWindow();
    drawOnlyLine();
    pickForCopy();
    const std::string copytip = tipNow();
    f().Window2->Click();
    realClick(5, 5); // a first corner, then the window started again
    f().Window2->Click();
    EXPECT_FALSE(f().winoriset);
    realClick(5, 5);
    realClick(760, 560); // nearly the whole canvas: zoom 1
    EXPECT_EQ(f().zoom, 1.0);
    EXPECT_FALSE(f().zoomwin);
    EXPECT_EQ(stateOf(f()), "drawline copyseg copysegsel oriset");
    EXPECT_EQ(tipNow(), copytip);
    EXPECT_EQ(f().objnum, 2);
}

} // namespace
