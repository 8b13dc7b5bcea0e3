// The lathe pages of the configuration panel drive the contour of revolution: the roughing and
// finishing depths per pass, the number of finishing passes and the clearance to material typed
// there in the unit shown and applied come up on the revolution page as they were typed, and a
// click on a taper makes exactly the passes they ask for: the roughing levels one depth apart,
// the finishing passes one finishing depth apart, the last on the drawn line, every approach and
// retract point the clearance above the contour.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Pocket.h"
#include "model/objectstore.h"
#include "settings/Configuration.h"
#include "tests/cnc/lathewindowfixture.h"
#include "tests/model/documentfixture.h"

namespace {

int32_t mu(double mm) {
    return RoundHalfAway(mm * 566.929133858);
}

struct Row {
    bool metric;
    const char *rough, *finish, *count, *clearance;
    int32_t roughstep, finishstep, allowance, clear; // machine units
};

class LathePageJob : public lathewindowtest::ShownLatheWindowTest {
protected:
    static void click(TWinControl* control) {
        QTest::mouseClick(control->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 10));
        Application->ProcessMessages();
    }
    static void check(TCheckBox* box, bool on) {
        if (box->Checked() != on) {
            click(box);
        }
        ASSERT_EQ(box->Checked(), on);
    }

    // Windows made anew as at a start, reading the saved settings.
    static void startAgain() {
        destroyWindows();
        createWindows();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    }

    // Wizard > Pocket | Tab on the revolution page, Create, a click on the taper's upper end;
    // the passes the row asks for.
    static void turnTheTaper(const Row& r, const ObjectRecord& taper) {
        // Wizard > Pocket | Tab: the revolution page shows what was typed; Create.
        ASSERT_NO_FATAL_FAILURE(openRevolutionPage());
        TForm_Pocket* w = Form_Pocket;
        const auto shown = [](const std::string& typed) {
            return typed + std::string(5 - typed.size(), '0');
        };
        EXPECT_EQ(w->EditDepthRoughContRev->Text(), shown(r.rough));
        EXPECT_EQ(w->EditDepthFinishContRev->Text(), shown(r.finish));
        EXPECT_EQ(w->EditNumFinishPass->Text(), "3.00");
        EXPECT_EQ(w->EditOutMatClearContRev->Text(), shown(r.clearance));
        QTest::mouseClick(w->Button1->widget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 8));
        Application->ProcessMessages();
        ASSERT_FALSE(w->Visible()) << (seam().boxes.empty() ? "" : seam().boxes.back().text);

        ASSERT_NO_FATAL_FAILURE(clickAt({mu(39), taper.y1 - (taper.y1 - taper.y2) / 30}));
        // Roughing levels one depth apart over the taper's 4 mm (2268 units): five of them, the
        // last at its foot; then the finishing passes: the allowance in steps, the rest last.
        std::vector<int32_t> shifts;
        for (int32_t left = r.allowance; left > 0; left -= std::min(left, r.finishstep)) {
            shifts.push_back(std::min(left, r.finishstep));
        }
        const size_t passes = 5 + shifts.size();
        std::vector<ObjectRecord> points, lines;
        std::vector<size_t> firstline; // per pass, the index in `lines` of its first cut
        for (int32_t i = 0; i < f().tracecnt; ++i) {
            const ObjectRecord& o = RoutObjectArray[i];
            if (o.objtype == ObjPoint) {
                if (points.size() % 2 == 0) {
                    firstline.push_back(lines.size());
                }
                points.push_back(o);
            } else {
                lines.push_back(o);
            }
        }
        ASSERT_EQ(points.size(), 2 * passes);
        const int32_t top = taper.y1 + r.allowance;
        for (size_t k = 0; k < 5; ++k) {
            SCOPED_TRACE("roughing pass " + std::to_string(k));
            EXPECT_EQ(points[2 * k].y1, top + r.clear);
            EXPECT_EQ(points[2 * k + 1].y1, top + r.clear);
            const int32_t level =
                std::max<int32_t>(top - int32_t(k) * r.roughstep, taper.y2 + r.allowance);
            // The pass ends on its level at the taper's far end.
            ASSERT_LT(firstline[k], firstline[k + 1]);
            const ObjectRecord& last = lines[firstline[k + 1] - 1];
            EXPECT_EQ(last.x2, taper.x2);
            EXPECT_EQ(last.y2, level);
        }
        int32_t left = r.allowance;
        for (size_t k = 0; k < shifts.size(); ++k) {
            SCOPED_TRACE("finishing pass " + std::to_string(k));
            left -= shifts[k];
            const ObjectRecord& cut = lines[firstline[5 + k]];
            EXPECT_EQ(cut.y1, taper.y1 + left);
            EXPECT_EQ(cut.y2, taper.y2 + left);
            EXPECT_EQ(points[2 * (5 + k) + 1].y1, taper.y1 + left + r.clear);
        }
        EXPECT_EQ(left, 0);
        EXPECT_EQ(ObjectArray[0].y1, taper.y1); // the taper back where it was drawn
        EXPECT_EQ(ObjectArray[0].y2, taper.y2);
    }
};

TEST_F(LathePageJob, DepthsPassCountAndClearanceTypedOnTheLathePageMakeThePasses) {
    const Row rows[] = {
        // 0.1 cm: 567; 0.02 cm: 113, three passes 340 (113.4 x 3 rounded); 0.2 cm: 1134.
        {true, "0.1", "0.02", "3", "0.2", 567, 113, 340, 1134},
        // 0.04 in: 576; 0.008 in: 115, three passes 346; 0.08 in: 1152. The count is no length:
        // in inches it is still three passes.
        {false, "0.04", "0.008", "3", "0.08", 576, 115, 346, 1152},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.metric ? "cm" : "in");
        // A taper from (40, 12) mm down to (10, 8) mm, the axis toward small y.
        const ObjectRecord taper = modeltest::lineRecord(mu(40), mu(12), mu(10), mu(8));
        drawProfile({taper}, r.metric);

        // Configuration > Configuration Panel, the lathe page: the two depths unlinked from the
        // material and typed with the count and the clearance, APPLY.
        TForm_ConfigPanel* p = Form_ConfigPanel;
        f().OpenConfigurationPanel1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
        p->PageControl1->ActivePage = p->TabSheet8;
        Application->ProcessMessages();
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox20, false));
        ASSERT_NO_FATAL_FAILURE(check(p->CheckBox21, false));
        ASSERT_NO_FATAL_FAILURE(type(p->Edit21, r.rough));
        ASSERT_NO_FATAL_FAILURE(type(p->Edit22, r.finish));
        ASSERT_NO_FATAL_FAILURE(type(p->Edit28, r.count));
        ASSERT_NO_FATAL_FAILURE(type(p->Edit27, r.clearance));
        seam().boxes.clear();
        QTest::mouseClick(p->Button2->widget(), Qt::LeftButton);
        Application->ProcessMessages();
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.back().text;
        p->widget()->close();
        Application->ProcessMessages();
        ASSERT_TRUE(f().Enabled());
        EXPECT_EQ(f().depthofcutfinish, 3.0);

        ASSERT_NO_FATAL_FAILURE(turnTheTaper(r, taper));

        // SAVE, the program started again, the same taper drawn: the same passes.
        f().OpenConfigurationPanel1->Click();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
        QTest::mouseClick(p->Button1->widget(), Qt::LeftButton);
        Application->ProcessMessages();
        ASSERT_TRUE(seam().boxes.empty()) << seam().boxes.back().text;
        ASSERT_NO_FATAL_FAILURE(startAgain());
        drawProfile({taper}, r.metric);
        SCOPED_TRACE("after SAVE and a new start");
        ASSERT_NO_FATAL_FAILURE(turnTheTaper(r, taper));
    }
}

} // namespace
