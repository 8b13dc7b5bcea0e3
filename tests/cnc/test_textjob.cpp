// A line of text cut from the installed Verdana glyphs, by real input on the shown windows:
// Wizard > Text, "Mivelta 2D" typed, Verdana chosen, Insert Text, then the base and target clicks
// carry every glyph by exactly the displacement and one Undo takes them all away; placed again,
// routed and exported, rs274 accepts the program and its feeds follow the glyph strokes. The
// resistor of the Electrical Symbol Wizard, routed after or before a routed contour and placed by a
// displacement typed in centimetres or inches, is cut where it was placed, and one Undo takes it
// away with its routing.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Elecsymb.h"
#include "dialogs/Input_parameter.h"
#include "dialogs/Text.h"
#include "interaction/routing.h"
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

namespace {

class SymbolJob : public jobtest::MillingJobTest {};

TEST_F(SymbolJob, ARoutedSymbolPlacedByTypedValuesIsCutWhereItWasPlaced) {
    SKIP_WITHOUT_RS274();
    vcltest::copyData("library/electrical_symbol");
    showMainWindow();
    f().programdir = vcltest::tempDir();
    setMillingRates();
    f().keepout = false;
    constexpr int32_t ResistorLines = 9;
    for (const bool metric : {true, false}) {
        for (const bool before : {false, true}) {
            SCOPED_TRACE(std::string(metric ? "cm, " : "inches, ") +
                         (before ? "before the first rout" : "after the last rout"));
            if (metric) {
                f().metricfunc(&f());
            } else {
                f().imperialfunc(&f());
            }
            // The contour routed object by object, as its own undo level.
            f().objnum = 0;
            f().tracecnt = 0;
            drawContour();
            for (int32_t k = 0; k < f().objnum; ++k) {
                ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, false));
                ++f().tracecnt;
            }
            drawobject.Undo();
            const std::vector<ObjectRecord> contour(RoutObjectArray,
                                                    RoutObjectArray + f().tracecnt);

            // The resistor at 250 %, routed left to right, placed 1.5 right and 2.25 down.
            f().inputtranslation = true;
            TForm_ElecSymb& e = *Form_ElecSymb;
            e.Show();
            f().Enabled = false;
            e.Image1->OnClick(e.Image1);
            e.Edit2->Text = "250";
            e.RadioButton7->Checked = true;
            e.CheckBox1->Checked = before;
            e.Button1->Click();
            TForm_InputParameter* box = Form_InputParameter;
            ASSERT_TRUE(box->Visible());
            box->Edit_X1->Text = "1.5";
            box->Edit_X2->Text = "2.25";
            box->Butn_Continue->Click();
            f().inputtranslation = false;
            ASSERT_FALSE(f().mergesel) << "placed";
            ASSERT_EQ(f().objnum, 5 + ResistorLines);
            ASSERT_EQ(f().tracecnt, 5 + ResistorLines);
            for (int32_t k = 0; k < f().objnum; ++k) {
                ASSERT_TRUE(RoutedFlagArray[k]) << k;
                EXPECT_EQ(RoutObjectArray[RoutIndexArray[k]], ObjectArray[k]) << k;
            }
            // The symbol's top left corner, read at (0, 0), is at the typed place.
            const double perunit = metric ? unitconv.unitspercm : unitconv.unitsperinch;
            const int32_t first = before ? 0 : 5;
            int32_t left = INT32_MAX, top = INT32_MAX;
            for (int32_t k = first; k < first + ResistorLines; ++k) {
                left = std::min({left, RoutObjectArray[k].x1, RoutObjectArray[k].x2});
                top = std::min({top, RoutObjectArray[k].y1, RoutObjectArray[k].y2});
            }
            EXPECT_EQ(left, RoundHalfAway(1.5 * perunit));
            EXPECT_EQ(top, RoundHalfAway(2.25 * perunit));
            // The contour's rout objects are as they were, after or before the symbol's.
            const int32_t old = before ? ResistorLines : 0;
            for (size_t k = 0; k < contour.size(); ++k) {
                EXPECT_EQ(RoutObjectArray[old + int32_t(k)], contour[k]) << k;
            }

            const gcodecheck::Rs274Run run = exportAndRun(
                std::string("symbol") + (metric ? "cm" : "in") + (before ? "before" : "after"));
            // Each line of the symbol ends at a feed, in cutting order (G-code mm or inches).
            const auto feeds = feedMoves(run);
            const double tolerance = metric ? MmTolerance : MmTolerance / 25.4;
            const double gunits = metric ? 10.0 / UnitsPerCm : 1.0 / 14400.0;
            size_t next = 0;
            for (int32_t k = first; k < first + ResistorLines; ++k) {
                const double x = RoutObjectArray[k].x2 * gunits;
                const double y = RoutObjectArray[k].y2 * gunits;
                while (next < feeds.size() && (std::abs(feeds[next]->num(0) - x) > tolerance ||
                                               std::abs(feeds[next]->num(1) - y) > tolerance)) {
                    ++next;
                }
                ASSERT_LT(next, feeds.size()) << "no feed to the end of line " << k;
                ++next;
            }

            // One Undo: the contour alone, routed as before.
            f().Undo2->Click();
            ASSERT_EQ(f().objnum, 5);
            ASSERT_EQ(f().tracecnt, 5);
            for (size_t k = 0; k < contour.size(); ++k) {
                EXPECT_EQ(RoutObjectArray[k], contour[k]) << k;
            }
        }
    }
}

} // namespace
