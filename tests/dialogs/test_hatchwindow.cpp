// The Hatch Wizard: its pages, Insert Hatch that makes nothing (drawing, undo ring and command
// bytes as they were), and Exit and the close box that give the main window back.
#include "app/Mivelta1.h"

#include "dialogs/Hatch.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "tests/commands/allwindowsfixture.h"
#include "vcl/menus.h"
#include "vcl/seam.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

using allwindowstest::AllWindowsTest;
using allwindowstest::stateOf;

// Drives the Hatch Wizard with real mouse clicks while the main window is shown. Opening the
// wizard disables the main window, so each way of leaving it has to enable it again.
class HatchWindow : public AllWindowsTest {
protected:
    void SetUp() override {
        AllWindowsTest::SetUp();
        // A fatal failure in here makes gtest skip the test body, so no click is sent to a window
        // that never appeared.
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
    }

    static TForm_Hatch* w() { return Form_Hatch; }

    // Wizard > Hatch (its item is hidden; the handler opens the window).
    static void open() {
        f().Hatch1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w()->widget(), 10000));
        EXPECT_FALSE(f().Enabled());
    }

    static void click(TWinControl* control) {
        // The point is relative to the control's own top left corner. Pending messages are then
        // processed, so that the checks after a click see its result.
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        Application->ProcessMessages();
    }
};

TEST_F(HatchWindow, InsertHatchChangesNothing) {
    EXPECT_FALSE(f().Hatch1->Visible()) << "the menu item stays hidden";
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 100, 300, 200));
    // Copied by value, so the later comparison is with the old records and not with the live
    // array.
    const std::vector<ObjectRecord> drawing(ObjectArray, ObjectArray + f().objnum);
    const int32_t slot = f().undoslot;
    const std::vector<int32_t> ring(std::begin(f().undoobjnum), std::end(f().undoobjnum));
    const std::string state = stateOf(f());
    const int32_t mode = Form_Pocket->offsetautomode;
    const std::string tip = tipNow();
    open();
    ASSERT_EQ(w()->PageControl1->PageCount(), 6);
    EXPECT_EQ(w()->PageControl1->Pages(0)->Caption(), "Solid Line");
    EXPECT_EQ(w()->PageControl1->Pages(5)->Caption(), "~ Sign Pattern");
    click(w()->Button1);
    EXPECT_TRUE(w()->Visible());
    // The count has to be compared on its own: std::equal below reads only as many records as the
    // copy holds and would not notice an added one.
    ASSERT_EQ(f().objnum, int32_t(drawing.size()));
    EXPECT_TRUE(std::equal(drawing.begin(), drawing.end(), ObjectArray));
    EXPECT_EQ(f().undoslot, slot);
    // The slot number alone would not show a ring entry overwritten in place.
    EXPECT_TRUE(std::equal(ring.begin(), ring.end(), std::begin(f().undoobjnum)));
    EXPECT_EQ(stateOf(f()), state);
    EXPECT_EQ(Form_Pocket->offsetautomode, mode);
    EXPECT_EQ(tipNow(), tip);
    EXPECT_TRUE(seam().boxes.empty());
}

TEST_F(HatchWindow, ExitAndTheCloseBoxGiveTheMainWindowBack) {
    open();
    click(w()->Button2);
    ASSERT_TRUE(QTest::qWaitFor([] { return !w()->Visible(); }, 10000));
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(refocusmain);
    open();
    // The first exit left this true; it is cleared so that the last check proves the close box
    // sets it too.
    refocusmain = false;
    w()->Close();
    Application->ProcessMessages();
    EXPECT_FALSE(w()->Visible());
    EXPECT_TRUE(f().Enabled());
    EXPECT_TRUE(refocusmain);
}

} // namespace
