// A routed job turned and mirrored before it is cut again: a contour of lines and an arc with a
// drill point inside is routed by a click and exported; with DUPLICATE on it is rotated by a typed
// 30 degrees by window, and (after Undo) mirrored about a sloping line by window. Each result is
// routed like its source (the same order, each object cut from its source's starting end carried
// along) and exported: rs274 accepts every program, and every feed move of a result is the
// source's feed move transformed, an arc's turning sense reversed by the mirror.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "tests/cnc/jobfixture.h"
#include "vcl/menus.h"
#include "vcl/stdctrls.h"

namespace {

using routingtest::mu;

const double Pi12 = 3.14159265359;
const double Tolerance = 0.01; // mm, as the check of the moves

using jobtest::Mm;

// Machine units as the G-code gives them, in mm.
double mm(double units) {
    return units / jobtest::UnitsPerCm * 10.0;
}

class TransformJob : public jobtest::MillingJobTest {
protected:
    // Where each rout position's object starts its cut.
    struct RoutStart {
        int32_t object;
        TPoint start;
    };
    static std::vector<RoutStart> routStarts() {
        std::vector<RoutStart> starts(size_t(f().tracecnt), RoutStart{-1, TPoint{}});
        for (int32_t k = 0; k < f().objnum; ++k) {
            if (RoutedFlagArray[k]) {
                const ObjectRecord& r = RoutObjectArray[RoutIndexArray[k]];
                starts[size_t(RoutIndexArray[k])] = RoutStart{k, TPoint{r.x1, r.y1}};
            }
        }
        return starts;
    }

    // The routing replaced by that of the results: result `first + k` of source k at the same
    // rout position, cut from the end nearer to where its source's cut started, carried along.
    static void routeResultsLikeSources(const std::vector<RoutStart>& starts, int32_t first,
                                        const std::function<TPoint(TPoint)>& carry) {
        for (int32_t k = 0; k < f().objnum; ++k) {
            RoutedFlagArray[k] = false;
            RoutIndexArray[k] = -1;
        }
        for (size_t t = 0; t < starts.size(); ++t) {
            const int32_t result = first + starts[t].object;
            const ObjectRecord& r = ObjectArray[result];
            const TPoint s = carry(starts[t].start);
            const bool turned = std::hypot(double(r.x2) - s.x, double(r.y2) - s.y) <
                                std::hypot(double(r.x1) - s.x, double(r.y1) - s.y);
            ASSERT_TRUE(RoutDrawingObject(f(), result, int32_t(t), turned));
        }
        f().tracecnt = int32_t(starts.size());
        ClearRoutTail(f());
    }

    // The window around the contour under Select > Window, taken by real clicks.
    static void takeContour() {
        ASSERT_NO_FATAL_FAILURE(realClick(50, 50));
        ASSERT_NO_FATAL_FAILURE(realClick(450, 400));
        ASSERT_TRUE(QTest::qWaitFor([] { return f().mirrorsegsel; }, 10000));
    }
};

} // namespace

TEST_F(TransformJob, ARoutedContourRotatedAndMirroredIsCutTransformed) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    ASSERT_TRUE(unitconv.metric);
    ASSERT_NE(f().firstroutlocation, 1) << "positions are absolute";
    setMillingRates();
    drawContour();
    // The mirror line, kept out of routing: from (480, 500) up to (720, 60); the images fall
    // inside the work area, beyond the visible canvas.
    ObjectRecord mirror = routingtest::lineAt(480, 500, 720, 60);
    mirror.depth = KeepOutDepth;
    add(mirror);
    drawobject.Undo();
    ASSERT_NO_FATAL_FAILURE(routByClick(110, 100));
    ASSERT_EQ(f().tracecnt, 5);
    const std::vector<RoutStart> starts = routStarts();
    const gcodecheck::Rs274Run source = exportAndRun("source");
    // The G-code keeps the drawing's axes and origin: a cut passes through (100, 100) pixels.
    const auto feeds = feedMoves(source);
    ASSERT_TRUE(std::any_of(feeds.begin(), feeds.end(), [](const gcodecheck::Canon* m) {
        return std::fabs(m->num(0) - mm(mu(100))) < Tolerance &&
               std::fabs(m->num(1) - mm(mu(100))) < Tolerance;
    })) << source.output;

    // Rotation: Select > Window, DUPLICATE on, Input Rotation on, Ctrl+R, the window, 30
    // degrees typed with Enter, the centre clicked at (250, 220).
    f().Window1->Click();
    ASSERT_TRUE(f().winchk && f().duplicate && f().inputrotation);
    QTest::keyClick(f().containerWidget(), Qt::Key_R, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().rotateseg; }, 10000));
    ASSERT_NO_FATAL_FAILURE(takeContour());
    TForm_InputParameter* box = Form_InputParameter;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box->widget(), 10000));
    QTest::keyClicks(box->Edit_X1->widget(), "30");
    QTest::keyClick(box->Edit_X1->widget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !box->Visible(); }, 10000));
    ASSERT_NO_FATAL_FAILURE(realClick(250, 220));
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().mirrorsegsel; }, 10000));
    ASSERT_EQ(f().objnum, 11) << "the five results after the sources and the mirror line";
    EXPECT_EQ(f().tracecnt, 5) << "the sources keep their routing";

    const TPoint c{mu(250), mu(220)};
    const double t = 30.0 * Pi12 / 180.0;
    auto turnUnits = [&](TPoint p) {
        const double dx = double(p.x) - c.x;
        const double dy = double(p.y) - c.y;
        return TPoint{RoundHalfAway(c.x + dx * std::cos(t) - dy * std::sin(t)),
                      RoundHalfAway(c.y + dx * std::sin(t) + dy * std::cos(t))};
    };
    auto turnMm = [&](Mm p) {
        const double dx = p.x - mm(c.x);
        const double dy = p.y - mm(c.y);
        return Mm{mm(c.x) + dx * std::cos(t) - dy * std::sin(t),
                  mm(c.y) + dx * std::sin(t) + dy * std::cos(t)};
    };
    ASSERT_NO_FATAL_FAILURE(routeResultsLikeSources(starts, 6, turnUnits));
    const gcodecheck::Rs274Run rotated = exportAndRun("rotated");
    expectFeedsCarried(source, rotated, turnMm, false, Tolerance);

    // Mirror: back to the routed contour, Ctrl+M, the window, the sloping line.
    f().Undo2->Click();
    ASSERT_EQ(f().objnum, 6);
    ASSERT_EQ(f().tracecnt, 5);
    QTest::keyClick(f().containerWidget(), Qt::Key_M, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return f().mirrorseg; }, 10000));
    ASSERT_NO_FATAL_FAILURE(takeContour());
    ASSERT_NO_FATAL_FAILURE(realClick(600, 280)); // on the line
    ASSERT_TRUE(QTest::qWaitFor([] { return !f().mirrorsegsel; }, 10000));
    ASSERT_EQ(f().objnum, 11);

    const double ax = mirror.x1, ay = mirror.y1;
    const double ux = double(mirror.x2) - ax, uy = double(mirror.y2) - ay;
    auto reflect = [&](double x, double y, double ox, double oy, double vx, double vy) {
        const double s = ((x - ox) * vx + (y - oy) * vy) / (vx * vx + vy * vy);
        return Mm{2 * (ox + s * vx) - x, 2 * (oy + s * vy) - y};
    };
    auto mirrorUnits = [&](TPoint p) {
        const Mm q = reflect(p.x, p.y, ax, ay, ux, uy);
        return TPoint{RoundHalfAway(q.x), RoundHalfAway(q.y)};
    };
    auto mirrorMm = [&](Mm p) { return reflect(p.x, p.y, mm(ax), mm(ay), ux, uy); };
    ASSERT_NO_FATAL_FAILURE(routeResultsLikeSources(starts, 6, mirrorUnits));
    const gcodecheck::Rs274Run mirrored = exportAndRun("mirrored");
    expectFeedsCarried(source, mirrored, mirrorMm, true, Tolerance);
}
