// The origin offset that closes File > Import G-Code, in the running program: the value box
// prepared by the import, the new origin typed with real keys and Enter, every imported line, arc
// and point moved in the drawing and the rout sequence alike and repainted, one Undo bringing the
// imported coordinates back; Esc, and entries that are no numbers or leave the machine range,
// move nothing.
#include "app/Mivelta1.h"
#include "dialogs/Input_parameter.h"
#include "files/projectcommands.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "settings/C_select.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::slot;

const std::string OffsetQuestion = "Would you like to offset the origin of the imported g-code ?";

// In millimetres, absolute: a plunge at (20, 10), a line to (40, 10), a clockwise half turn to
// (40, 30) about (40, 20).
const char* const Part = "G21 G90\n"
                         "G0 Z5\n"
                         "G0 X20 Y10\n"
                         "G1 Z-1\n"
                         "G1 X40 Y10\n"
                         "G2 X40 Y30 I0 J10\n"
                         "G0 Z5\n";

class GCodeOffsetTest : public AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        lathemode = false;
        std::ofstream("part.nc", std::ios::binary) << Part;
    }
    void TearDown() override {
        lathemode = true;
        AllWindowsTest::TearDown();
    }

    static TForm_InputParameter* box() { return Form_InputParameter; }

    // File > Import G-Code of the part into an unmodified project, no report, Yes to the offset:
    // the box waits.
    static void importAndOffer() {
        f().varinitnewcadobjects();
        // The material set by hand is the saved state: the import has no changes to ask about.
        TakeSavedHeader(f());
        seam().QueueFile("part.nc");
        seam().QueueBox(IDNO);
        seam().QueueBox(IDYES);
        f().ImportGCode1->Click();
        ASSERT_EQ(f().objnum, 3);
        ASSERT_EQ(f().tracecnt, 3);
        ASSERT_TRUE(box()->Visible());
    }

    static std::vector<ObjectRecord> drawing() {
        return std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum);
    }
    static std::vector<ObjectRecord> routs() {
        return std::vector<ObjectRecord>(RoutObjectArray, RoutObjectArray + f().tracecnt);
    }

    static void waitShown() {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box()->widget(), 10000));
        ASSERT_TRUE(QTest::qWaitFor([] { return box()->Edit_X2->Visible(); }, 10000));
    }

    // The canvas pixel at a point in machine units (metric, zoom 1, the view at the origin).
    static TColor pixelAt(int32_t x, int32_t y) {
        const double perunit = 20.0 / 5669.29133858;
        return f().Canvas->Pixels[int(x * perunit)][int(y * perunit)];
    }
};

TEST_F(GCodeOffsetTest, TypedWithRealKeysMovesEveryImportedObjectAndUndoBringsThemBack) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    lathemode = false;
    ASSERT_TRUE(unitconv.metric);
    designattr.thickness = 0.5; // the cuts are drawn without a depth level chosen
    ASSERT_NO_FATAL_FAILURE(importAndOffer());
    EXPECT_EQ(seam().boxes.back().text, OffsetQuestion);

    // The box as the import prepared it.
    EXPECT_TRUE(f().gcodeoffset);
    EXPECT_FALSE(f().Enabled());
    EXPECT_EQ(tipNow(), slot(41));
    EXPECT_EQ(slot(41), "TIP : 'Enter x and y TRANSLATION in Input Parameter Box'");
    EXPECT_EQ(box()->Label1->Caption(), "X(cm):");
    EXPECT_EQ(box()->Label2->Caption(), "Y(cm):");
    EXPECT_TRUE(box()->Edit_X2->Enabled());
    EXPECT_EQ(box()->Edit_X2->Color(), clWindow);
    EXPECT_EQ(box()->ActiveControl, box()->Edit_X1);
    ASSERT_NO_FATAL_FAILURE(waitShown());
    EXPECT_EQ(box()->Edit_X1->Text(), "");
    EXPECT_EQ(box()->Edit_X2->Text(), "");

    const std::vector<ObjectRecord> imported = drawing();
    const std::vector<ObjectRecord> importedRouts = routs();
    const TColor background = pixelAt(5669, 30000);

    QTest::keyClicks(box()->Edit_X1->widget(), "1");
    QTest::keyClicks(box()->Edit_X2->widget(), "0");
    QTest::keyClick(box()->Edit_X2->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return !box()->Visible(); }, 10000));

    // 1 cm is 5669 units towards smaller x; y stays.
    auto moved = [](std::vector<ObjectRecord> records) {
        for (ObjectRecord& r : records) {
            r.x1 -= 5669, r.x2 -= 5669;
            if (r.objtype == ObjCircle) {
                r.x3 -= 5669;
            }
        }
        return records;
    };
    EXPECT_EQ(drawing(), moved(imported));
    EXPECT_EQ(routs(), moved(importedRouts));
    EXPECT_EQ(drawing()[0].objtype, ObjPoint);
    EXPECT_EQ(drawing()[0].x1, 11339 - 5669) << "the plunge point moves with its contour";
    EXPECT_FALSE(f().gcodeoffset);
    EXPECT_TRUE(f().Enabled());
    EXPECT_EQ(tipNow(), slot(91));
    EXPECT_TRUE(seam().boxes.back().text == OffsetQuestion) << "no refusal";
    // Repainted: the line now runs from 1 to 3 cm.
    EXPECT_NE(pixelAt(8504, 5669), background);
    EXPECT_EQ(pixelAt(21000, 5669), background);

    f().Undo2->Click();
    EXPECT_EQ(drawing(), imported);
    EXPECT_EQ(routs(), importedRouts);
}

TEST_F(GCodeOffsetTest, EscMovesNothing) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    lathemode = false;
    ASSERT_NO_FATAL_FAILURE(importAndOffer());
    ASSERT_NO_FATAL_FAILURE(waitShown());
    const std::vector<ObjectRecord> imported = drawing();
    const std::vector<ObjectRecord> importedRouts = routs();
    QTest::keyClicks(box()->Edit_X1->widget(), "1");
    QTest::keyClick(box()->Edit_X1->widget(), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return !box()->Visible(); }, 10000));
    EXPECT_EQ(drawing(), imported);
    EXPECT_EQ(routs(), importedRouts);
    EXPECT_FALSE(f().gcodeoffset);
    EXPECT_TRUE(f().Enabled());
    EXPECT_EQ(tipNow(), slot(91));
    EXPECT_TRUE(refocusmain);
}

// Refused entries: the warning, nothing moved, the offset over; in inches the labels follow and
// the typed inch counts 14400 units.
TEST_F(GCodeOffsetTest, RefusedEntriesMoveNothing) {
    const struct {
        const char* x;
        const char* y;
        bool valid;
    } cases[] = {
        {"abc", "0", false},
        {"", "", false},
        {"1", "x", false},
        {"1e6", "", false},
        {"nan", "", false},
        {"1,5", "", false},
        {"", "-1", true},
        {"-2.5", "", true},
        // fits the machine range itself, but carries the arc's far end past it
        {"-378790", "", false},
    };
    EXPECT_EQ(slot(232), "Translation values outside limits or Entry Invalid.");
    EXPECT_EQ(slot(233), "      Warning !");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " / " + c.y);
        ASSERT_NO_FATAL_FAILURE(importAndOffer());
        const std::vector<ObjectRecord> imported = drawing();
        box()->Edit_X1->Text = c.x;
        box()->Edit_X2->Text = c.y;
        const size_t boxes = seam().boxes.size();
        if (!c.valid) {
            seam().QueueBox(IDOK);
        }
        box()->Butn_Continue->Click();
        if (c.valid) {
            EXPECT_NE(drawing(), imported);
            EXPECT_EQ(seam().boxes.size(), boxes);
        } else {
            EXPECT_EQ(drawing(), imported);
            ASSERT_EQ(seam().boxes.size(), boxes + 1);
            EXPECT_EQ(seam().boxes.back().text, slot(232));
            EXPECT_EQ(seam().boxes.back().caption, slot(233));
        }
        EXPECT_FALSE(f().gcodeoffset);
        EXPECT_FALSE(box()->Visible());
        EXPECT_TRUE(f().Enabled());
        EXPECT_EQ(tipNow(), slot(91));
    }

    // -1 in Y moves everything 5669 units down; in inches 1 is 14400.
    f().Imperial1->Click();
    ASSERT_TRUE(unitconv.imperial);
    ASSERT_NO_FATAL_FAILURE(importAndOffer());
    EXPECT_EQ(box()->Label1->Caption(), "X(in):");
    EXPECT_EQ(box()->Label2->Caption(), "Y(in):");
    const std::vector<ObjectRecord> imported = drawing();
    box()->Edit_X1->Text = "1";
    box()->Butn_Continue->Click();
    EXPECT_EQ(ObjectArray[1].x1, imported[1].x1 - 14400);
    EXPECT_EQ(ObjectArray[1].y1, imported[1].y1);
    f().Metric1->Click();
}

// The byte starts cleared and the launchers and the document reset clear it with the rest of
// the command state.
TEST_F(GCodeOffsetTest, TheLaunchersAndTheResetClearTheByte) {
    EXPECT_FALSE(f().gcodeoffset);
    f().gcodeoffset = true;
    f().Break1->Click();
    EXPECT_FALSE(f().gcodeoffset);
    f().gcodeoffset = true;
    f().Copy1->Click();
    EXPECT_FALSE(f().gcodeoffset);
    f().gcodeoffset = true;
    f().varinitnewcadobjects();
    EXPECT_FALSE(f().gcodeoffset);
}

} // namespace
