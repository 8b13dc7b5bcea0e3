// The Electrical Symbol Wizard with the installed symbols: no symbol chosen, scales refused with
// the window's message, the resistor drawn only at 200 %, routed left to right after or before
// the existing routing, every old routed object keeping its own rout object, a typed place
// refused, both symbols at 1 % and 10000 %, and a symbol refused whole without room.
#include "dialogs/Elecsymb.h"
#include "dialogs/Input_parameter.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

constexpr char InvalidScale[] =
    "The Scale Factor you have enter is invalid.\n Please enter a scale factor between 1% and "
    "10000%.";
constexpr int32_t ResistorObjects = 9;

class ElecSymbTest : public allwindowstest::AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        vcltest::copyData("library/electrical_symbol");
        f().programdir = vcltest::tempDir();
        f().keepout = false;
        f().inputtranslation = false;
    }

    static TForm_ElecSymb& e() { return *Form_ElecSymb; }

    static void open() {
        e().Show();
        f().Enabled = false;
    }

    // Two routed lines, the second cut first.
    static void oldRouting() {
        for (int k = 0; k < 2 * ResistorObjects + 2; ++k) {
            RoutedFlagArray[k] = false;
            RoutIndexArray[k] = -1;
        }
        for (int k = 0; k < 2; ++k) {
            ObjectRecord line = EmptyObjectRecord;
            line.objtype = ObjLine;
            line.x1 = 100000;
            line.y1 = line.y2 = 50000 + 10000 * k;
            line.x2 = 114400;
            ObjectArray[k] = line;
            RoutObjectArray[1 - k] = line;
            RoutedFlagArray[k] = true;
            RoutIndexArray[k] = 1 - k;
        }
        f().objnum = 2;
        f().tracecnt = 2;
    }
};

TEST_F(ElecSymbTest, WithNoSymbolChosenNothingIsPlaced) {
    open();
    seam().QueueBox(IDOK);
    e().Button1->Click();
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, allwindowstest::slot(216));
    EXPECT_EQ(f().objnum, 0);
    EXPECT_FALSE(f().mergesel);
    EXPECT_FALSE(e().Visible());
    EXPECT_TRUE(f().Enabled());
}

TEST_F(ElecSymbTest, AScaleOutOfRangeOrNotANumberIsRefusedWithTheWindowsMessage) {
    open();
    e().Image1->OnClick(e().Image1);
    for (const char* scale : {"0", "abc", "", "-", "0.99", "10001"}) {
        SCOPED_TRACE(scale);
        e().Edit2->Text = scale;
        seam().boxes.clear();
        e().Button1->Click();
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, InvalidScale);
        EXPECT_EQ(f().objnum, 0);
        EXPECT_TRUE(e().Visible());
    }
}

TEST_F(ElecSymbTest, ThePictureClickedRaisesItsFrameOnly) {
    e().Image2->OnClick(e().Image2);
    EXPECT_EQ(e().Bevel2->Style(), bsRaised);
    e().Image1->OnClick(e().Image1);
    EXPECT_EQ(e().Bevel1->Style(), bsRaised);
    for (TBevel* b : {e().Bevel2, e().Bevel3, e().Bevel4, e().Bevel5}) {
        EXPECT_EQ(b->Style(), bsLowered);
    }
    EXPECT_FALSE(e().CheckBox1->Enabled());
    e().RadioButton7->Checked = true;
    EXPECT_TRUE(e().CheckBox1->Enabled());
    e().CheckBox1->Checked = true;
    e().RadioButton6->Checked = true;
    EXPECT_FALSE(e().CheckBox1->Enabled() || e().CheckBox1->Checked());
}

TEST_F(ElecSymbTest, TheResistorNotRoutedAtTwiceItsSizeIsDrawingOnly) {
    oldRouting();
    open();
    e().Image1->OnClick(e().Image1);
    e().Edit2->Text = "200";
    e().Button1->Click();
    EXPECT_TRUE(seam().boxes.empty());
    ASSERT_EQ(f().objnum, 2 + ResistorObjects);
    EXPECT_EQ(f().tracecnt, 2);
    int32_t right = 0;
    int32_t bottom = 0;
    for (int32_t k = 2; k < f().objnum; ++k) {
        EXPECT_FALSE(RoutedFlagArray[k]);
        EXPECT_TRUE(WindowSelectionArray[k]);
        right = std::max({right, ObjectArray[k].x1, ObjectArray[k].x2});
        bottom = std::max({bottom, ObjectArray[k].y1, ObjectArray[k].y2});
    }
    EXPECT_EQ(right, 2 * RoundHalfAway(0.5 * 5669.29133858));
    EXPECT_EQ(bottom, 2 * RoundHalfAway(5669.29133858));
    EXPECT_TRUE(f().mergesel) << "placement armed";
    EXPECT_FALSE(e().Visible());
}

TEST_F(ElecSymbTest, RoutedLeftToRightItsRoutObjectsComeAfterOrBeforeTheOldRouting) {
    for (bool before : {false, true}) {
        SCOPED_TRACE(before ? "before the first rout" : "after the last rout");
        oldRouting();
        open();
        e().Image1->OnClick(e().Image1);
        e().Edit2->Text = "100";
        e().RadioButton7->Checked = true;
        e().CheckBox1->Checked = before;
        e().Button1->Click();
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, 2 + ResistorObjects);
        ASSERT_EQ(f().tracecnt, 2 + ResistorObjects);
        const int32_t first = before ? 0 : 2;     // the symbol's first drawing object
        const int32_t firstrout = before ? 0 : 2; // and its first rout object
        for (int32_t k = 0; k < ResistorObjects; ++k) {
            ASSERT_TRUE(RoutedFlagArray[first + k]);
            EXPECT_EQ(RoutIndexArray[first + k], firstrout + k);
        }
        // Every object routed before keeps its own rout object.
        const int32_t oldfirst = before ? ResistorObjects : 0;
        for (int32_t k = oldfirst; k < oldfirst + 2; ++k) {
            ASSERT_TRUE(RoutedFlagArray[k]);
            EXPECT_EQ(RoutObjectArray[RoutIndexArray[k]], ObjectArray[k]);
        }
        EXPECT_EQ(f().mergeroutend, before ? ResistorObjects : -1);
        // Cut from the top lead to the bottom lead.
        EXPECT_EQ(RoutObjectArray[firstrout].y1, 0);
        EXPECT_EQ(RoutObjectArray[firstrout + ResistorObjects - 1].y2,
                  RoundHalfAway(5669.29133858));
        ClearSlots(WindowSelectionArray);
        f().mergesel = f().copyseg = f().drawline = f().oriset = false;
    }
}

TEST_F(ElecSymbTest, ARefusedTypedPlacementEndsItWithTheSymbolWholeWhereItWasRead) {
    struct Case {
        bool window;
        const char* x;
    };
    // Not a number, and more machine units than a coordinate holds.
    for (const Case& c : {Case{false, "abc"}, Case{true, "abc"}, Case{true, "400000"}}) {
        SCOPED_TRACE(std::string(c.window ? "window " : "object ") + c.x);
        oldRouting();
        f().undoslot = 0;
        drawobject.Undo();
        f().winchk = c.window;
        f().inputtranslation = true;
        open();
        e().Image1->OnClick(e().Image1);
        e().Edit2->Text = "100";
        e().RadioButton7->Checked = true;
        e().Button1->Click();
        TForm_InputParameter* box = Form_InputParameter;
        ASSERT_TRUE(box->Visible());
        box->Edit_X1->Text = c.x;
        box->Edit_X2->Text = "";
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        box->Butn_Continue->Click();
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, allwindowstest::slot(232));
        EXPECT_FALSE(box->Visible());
        // No placement left waiting for a choice that would carry the symbol's rout objects
        // without its drawing objects.
        EXPECT_EQ(allwindowstest::stateOf(f()), "");
        EXPECT_FALSE(f().inputtransenter);
        EXPECT_EQ(std::count(WindowSelectionArray, WindowSelectionArray + f().objnum, true), 0);
        ASSERT_EQ(f().objnum, 2 + ResistorObjects);
        ASSERT_EQ(f().tracecnt, 2 + ResistorObjects);
        for (int32_t k = 0; k < f().objnum; ++k) {
            ASSERT_TRUE(RoutedFlagArray[k]);
            EXPECT_EQ(RoutObjectArray[RoutIndexArray[k]], ObjectArray[k]) << k;
        }
        EXPECT_EQ(ObjectArray[2].x1, RoundHalfAway(0.25 * 5669.29133858)) << "where it was read";

        // One undo step takes the symbol away again.
        f().UndoClkfunc();
        EXPECT_EQ(f().objnum, 2);
        EXPECT_EQ(f().tracecnt, 2);
        f().winchk = false;
        ClearSlots(WindowSelectionArray);
        f().mergesel = f().copyseg = f().drawline = f().oriset = false;
        f().pasteseg = f().copysegsel = f().winoriset = false;
    }
}

// Both symbols at the smallest and the largest scale, routed left to right: every line in whole,
// none shrunk to nothing, each with its own rout object, the symbol as tall as the scale makes it.
TEST_F(ElecSymbTest, AtTheScaleBoundsBothSymbolsComeInWholeWithTheirRouting) {
    struct Case {
        const char* scale;
        bool battery;
        int32_t objects;
        int32_t height; // the stored 1 cm (5669 units) scaled
    };
    const Case cases[] = {
        {"1", false, ResistorObjects, 57},
        {"1", true, 7, 57},
        {"10000", false, ResistorObjects, 566900},
        {"10000", true, 7, 566900},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.battery ? "battery " : "resistor ") + c.scale);
        oldRouting();
        open();
        (c.battery ? e().Image2 : e().Image1)->OnClick(c.battery ? e().Image2 : e().Image1);
        e().Edit2->Text = c.scale;
        e().RadioButton7->Checked = true;
        e().Button1->Click();
        EXPECT_TRUE(seam().boxes.empty());
        ASSERT_EQ(f().objnum, 2 + c.objects);
        ASSERT_EQ(f().tracecnt, 2 + c.objects);
        int32_t bottom = 0;
        for (int32_t k = 2; k < f().objnum; ++k) {
            const ObjectRecord& r = ObjectArray[k];
            EXPECT_TRUE(r.x1 != r.x2 || r.y1 != r.y2) << "line " << k << " kept its length";
            ASSERT_TRUE(RoutedFlagArray[k]);
            EXPECT_EQ(RoutObjectArray[RoutIndexArray[k]], r) << k;
            bottom = std::max({bottom, r.y1, r.y2});
        }
        EXPECT_EQ(bottom, c.height);
        ClearSlots(WindowSelectionArray);
        f().mergesel = f().copyseg = f().drawline = f().oriset = false;
    }
}

// With no room for the symbol's drawing objects, or for its rout objects, the symbol is refused
// whole with one capacity warning: nothing comes in and nothing waits to be placed.
TEST_F(ElecSymbTest, WithoutRoomForItsObjectsOrItsRoutsTheSymbolIsRefusedWhole) {
    struct Case {
        const char* what;
        int32_t objnum, tracecnt;
    };
    const Case cases[] = {
        {"drawing full", ObjectCapacity - ResistorObjects + 1, 2},
        {"routing full", 2, ObjectCapacity - ResistorObjects + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        oldRouting();
        f().objnum = c.objnum;
        f().tracecnt = c.tracecnt;
        open();
        e().Image1->OnClick(e().Image1);
        e().Edit2->Text = "100";
        e().RadioButton7->Checked = true;
        seam().boxes.clear();
        seam().QueueBox(IDOK);
        e().Button1->Click();
        ASSERT_EQ(seam().boxes.size(), 1u);
        EXPECT_EQ(seam().boxes[0].text, allwindowstest::slot(415));
        EXPECT_EQ(f().objnum, c.objnum);
        EXPECT_EQ(f().tracecnt, c.tracecnt);
        EXPECT_FALSE(f().mergesel) << "nothing to place";
        EXPECT_EQ(std::count(WindowSelectionArray, WindowSelectionArray + f().objnum, true), 0);
        EXPECT_FALSE(e().Visible());
        EXPECT_TRUE(f().Enabled());
    }
    f().objnum = 0;
    f().tracecnt = 0;
}

} // namespace
