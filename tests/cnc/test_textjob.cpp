// A line of text cut from the installed Verdana glyphs, by real input on the shown windows:
// Wizard > Text, "Mivelta 2D" typed, Verdana chosen, Insert Text, then the base and target clicks
// carry every glyph by exactly the displacement and one Undo takes them all away; placed again,
// routed and exported, rs274 accepts the program and its feeds follow the glyph strokes.
#include <gtest/gtest.h>

#include <QTest>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Text.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/jobfixture.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

using jobtest::MmTolerance;
using jobtest::UnitsPerCm;

class TextJob : public jobtest::MillingJobTest {
protected:
    // Wizard > Text, the text typed, Verdana clicked and Insert Text clicked, all by real input.
    static void insertByHand(const char* text) {
        TForm_Text* t = Form_Text;
        f().Text2->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t->widget(), 10000));
        t->Edit1->Text = "";
        QTest::keyClicks(t->Edit1->widget(), text);
        QTest::mouseClick(t->RadioButton2->widget(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, t->RadioButton2->Height() / 2));
        ASSERT_TRUE(QTest::qWaitFor([&] { return t->textfont == 1u; }, 10000));
        QTest::mouseClick(t->Button1->widget(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !t->Visible(); }, 10000));
    }
};

} // namespace

TEST_F(TextJob, GlyphsArePlacedByTheClicksUndoneAtOnceAndCutAlongTheirStrokes) {
    SKIP_WITHOUT_RS274();
    vcltest::copyData("library/Verdana");
    showMainWindow();
    f().programdir = vcltest::tempDir();
    setMillingRates();
    drawobject.Undo(); // the empty drawing is the state one Undo returns to

    ASSERT_NO_FATAL_FAILURE(insertByHand("Mivelta 2D"));
    ASSERT_TRUE(Form_Text->textpastepending);
    ASSERT_GT(f().objnum, 20);
    const std::vector<ObjectRecord> inserted(ObjectArray, ObjectArray + f().objnum);
    EXPECT_TRUE(f().Enabled());

    ASSERT_NO_FATAL_FAILURE(realClick(40, 300));
    ASSERT_NO_FATAL_FAILURE(realClick(140, 260));
    ASSERT_FALSE(f().mergesel) << "placed";
    EXPECT_FALSE(Form_Text->textpastepending);
    const int32_t dx = ObjectArray[0].x1 - inserted[0].x1;
    const int32_t dy = ObjectArray[0].y1 - inserted[0].y1;
    const double perpixel = UnitsPerCm / 20.0;
    EXPECT_LE(std::abs(dx - 100 * perpixel), 1.0);
    EXPECT_LE(std::abs(dy + 40 * perpixel), 1.0);
    ASSERT_EQ(f().objnum, static_cast<int32_t>(inserted.size()));
    for (size_t k = 0; k < inserted.size(); ++k) {
        ObjectRecord moved = inserted[k];
        moved.x1 += dx, moved.x2 += dx;
        moved.y1 += dy, moved.y2 += dy;
        ASSERT_EQ(ObjectArray[k], moved) << "glyph line " << k;
    }

    f().Undo2->Click();
    EXPECT_EQ(f().objnum, 0);

    // Placed again, every line routed in drawing order, and exported.
    ASSERT_NO_FATAL_FAILURE(insertByHand("Mivelta 2D"));
    ASSERT_NO_FATAL_FAILURE(realClick(40, 300));
    ASSERT_NO_FATAL_FAILURE(realClick(140, 260));
    for (int32_t k = 0; k < f().objnum; ++k) {
        RoutObjectArray[k] = ObjectArray[k];
        RoutedFlagArray[k] = true;
        RoutIndexArray[k] = k;
    }
    f().tracecnt = f().objnum;
    const gcodecheck::Rs274Run run = exportAndRun("text");
    const auto feeds = feedMoves(run);
    // Each stroke's end is reached by a feed, in cutting order.
    size_t next = 0;
    for (int32_t k = 0; k < f().tracecnt; ++k) {
        const double x = RoutObjectArray[k].x2 / UnitsPerCm * 10.0;
        const double y = RoutObjectArray[k].y2 / UnitsPerCm * 10.0;
        while (next < feeds.size() && (std::abs(feeds[next]->num(0) - x) > MmTolerance ||
                                       std::abs(feeds[next]->num(1) - y) > MmTolerance)) {
            ++next;
        }
        ASSERT_LT(next, feeds.size())
            << "no feed to the end of stroke " << k << " (" << x << ", " << y << ")";
        ++next;
    }
}
