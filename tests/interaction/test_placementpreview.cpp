// The placement previews called as the mouse-move work calls them: the marked objects carried by
// whole machine units with no drift at any view, each kind's own shift (a point's second point, a
// rotated parabola's translation, a parabola rebuilt in place), a move without motion, nothing
// marked, a full store, and the merge preview's rout objects and tool-wide pen.
#include "interaction/clicksteps.h"

#include "interaction/routing.h"
#include "model/objectstore.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;

// Appends r at the first free index and marks it as selected, so the preview will carry it.
// Returns that index, because the count goes up only after its old value is read. It does not
// check capacity, so callers need a free slot.
int32_t addMarked(const ObjectRecord& r) {
    TForm_Mivelta& f = *Form_Mivelta;
    ObjectArray[f.objnum] = r;
    WindowSelectionArray[f.objnum] = true;
    return f.objnum++;
}

// The tests call the preview functions directly, without the clicks that normally come first. Each
// test therefore supplies the state those clicks would leave: the marks, the base point and, for a
// merge, the range of rout objects.
class PreviewTest : public EngineTest {
protected:
    // The mouse point in machine units at the current view, computed here independently.
    static TPoint target(int X, int Y) {
        // Scroll is in screen pixels, so it is added before dividing by the zoom; the origin is in
        // view units and is added after. At zoom 1.7, scroll 30 and origin 10, canvas x 100 gives
        // 130 / 1.7 + 10, about 86.47 view units.
        const double vx = (X + f().scrollx) / f().zoom + f().originx;
        const double vy = (Y + f().scrolly) / f().zoom + f().originy;
        // The tests compare positions for exact equality, so the rounding here has to agree with
        // the preview's to the last unit.
        return TPoint{RoundHalfAway(vx * enginetest::MetricScale),
                      RoundHalfAway(vy * enginetest::MetricScale)};
    }

    // The base-point click's part: the objects stand where they are now.
    static void startAt(int X, int Y) {
        // transbase stays at the click while transapplied advances with the moves; starting them
        // equal means nothing has been shifted yet. The target depends on the current view, so
        // call this after setView.
        f().transbase = target(X, Y);
        f().transapplied = f().transbase;
    }
};

TEST_F(PreviewTest, TheCopiesFollowTheMouseByWholeMachineUnitsWithoutDrift) {
    // At zoom 1.7 one pixel is about 0.59 view units, so targets are rounded, and a preview that
    // added up rounded pixel steps would wander.
    setView(1.7, 10.0, 5.0, 30, 20);
    const ObjectRecord line = lineAt(100, 100, 200, 150);
    const ObjectRecord arc = arcAt(300, 200, 40, 0, 90);
    const ObjectRecord unmarked = lineAt(50, 50, 60, 60);
    addMarked(line);
    // An unmarked object between two marked ones shows that the marks are tested per index, not as
    // one range.
    ObjectArray[f().objnum++] = unmarked;
    addMarked(arc);
    startAt(100, 100);
    for (const TPoint p : {TPoint{137, 151}, TPoint{90, 222}, TPoint{301, 45}, TPoint{101, 99}}) {
        SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
        f().MveCopyObjfunc(&f(), p.x, p.y);
        const TPoint t = target(p.x, p.y);
        EXPECT_EQ(f().transpoint.x, t.x);
        EXPECT_EQ(f().transpoint.y, t.y);
        EXPECT_EQ(f().transapplied.x, t.x);
        // The expected shift is measured from the base point, not from the previous move.
        // Successive shifts (t1 - t0) + (t2 - t1) cancel to t2 - t0, so any rounding error left by
        // an earlier move would show up here.
        const int32_t dx = t.x - f().transbase.x;
        const int32_t dy = t.y - f().transbase.y;
        EXPECT_EQ(ObjectArray[0].x1, line.x1 + dx);
        EXPECT_EQ(ObjectArray[0].y2, line.y2 + dy);
        EXPECT_EQ(ObjectArray[2].x3, arc.x3 + dx);
        EXPECT_EQ(ObjectArray[2].y1, arc.y1 + dy);
        EXPECT_EQ(ObjectArray[2].angle2, arc.angle2);
        EXPECT_EQ(ObjectArray[1], unmarked);
    }
}

TEST_F(PreviewTest, EachKindMovesByItsOwnWords) {
    ObjectRecord point = pointAt(100, 100);
    // Shifting both points alike would keep them apart, so the equality checked below proves that
    // the second point is set onto the first.
    point.x2 += 777; // a second point apart from the first
    addMarked(point);
    const int32_t para = addParabola(150, 200, 200, 240, 250, 200);
    WindowSelectionArray[para] = true;
    const ObjectRecord parabola = ObjectArray[para];
    const int32_t rot = addParabola(300, 150, 340, 200, 300, 250, true);
    WindowSelectionArray[rot] = true;
    const ObjectRecord rotated = ObjectArray[rot];
    ASSERT_EQ(rotated.objtype, ObjRotatedSpline);
    const int32_t count = f().objnum;

    startAt(100, 100);
    f().MveCopyObjfunc(&f(), 130, 90);
    const int32_t dx = mu(130) - mu(100);
    const int32_t dy = mu(90) - mu(100);

    EXPECT_EQ(ObjectArray[0].x1, point.x1 + dx);
    EXPECT_EQ(ObjectArray[0].x2, ObjectArray[0].x1);
    EXPECT_EQ(ObjectArray[0].y2, ObjectArray[0].y1);

    EXPECT_EQ(f().objnum, count) << "the rebuilt parabola keeps its index";
    const ObjectRecord& moved = ObjectArray[para];
    EXPECT_EQ(moved.objtype, ObjSpline);
    EXPECT_EQ(moved.x1, parabola.x1 + dx);
    EXPECT_EQ(moved.y1, parabola.y1 + dy);
    EXPECT_EQ(moved.x3, parabola.x3 + dx);
    EXPECT_EQ(moved.y2, parabola.y2 + dy);
    // Moving a parabola changes its b and c but not its a; the relative tolerance only allows for
    // floating-point error in the rebuild.
    EXPECT_NEAR(moved.coefa, parabola.coefa, std::fabs(parabola.coefa) * 1e-6);
    // The curve passes through its moved points.
    EXPECT_NEAR(moved.coefa * moved.x3 * double(moved.x3) + moved.coefb * moved.x3 + moved.coefc,
                double(moved.y3), 1.0);
    EXPECT_TRUE(WindowSelectionArray[para]);

    // For this kind angle1 and angle2 hold the translation. Comparing the whole record also proves
    // that its end points and coefficients stay as they were.
    ObjectRecord expected = rotated;
    expected.angle1 += dx;
    expected.angle2 += dy;
    EXPECT_EQ(ObjectArray[rot], expected) << "only the translation words move";
}

TEST_F(PreviewTest, AMoveWithoutMotionWipesTheCopiesAndShiftsNothing) {
    const ObjectRecord line = lineAt(100, 200, 300, 200);
    addMarked(line);
    // The line has to be on the canvas first, otherwise finding background there after the move
    // would prove nothing.
    FullRepaintOfWorkArea(f());
    ASSERT_NE(at(200, 200), background);
    startAt(150, 150);
    f().MveCopyObjfunc(&f(), 150, 150);
    EXPECT_EQ(ObjectArray[0], line);
    EXPECT_EQ(at(200, 200), background) << "wiped until the repaint draws it again";
}

TEST_F(PreviewTest, WithNothingMarkedAMoveOnlyAdvancesTheTarget) {
    const ObjectRecord line = lineAt(100, 200, 300, 200);
    ObjectArray[f().objnum++] = line;
    startAt(150, 150);
    f().MveCopyObjfunc(&f(), 170, 120);
    EXPECT_EQ(ObjectArray[0], line);
    EXPECT_EQ(f().transapplied.x, mu(170));
    EXPECT_EQ(f().transapplied.y, mu(120));
}

TEST_F(PreviewTest, WithTheStoreFullAParabolaStaysPutForThatMoveOnly) {
    const int32_t para = addParabola(150, 200, 200, 240, 250, 200);
    WindowSelectionArray[para] = true;
    const ObjectRecord parabola = ObjectArray[para];
    // Only the count is raised; the slots between are not filled. The count alone tells the
    // preview that there is no slot for rebuilding the parabola.
    f().objnum = ObjectCapacity;
    startAt(100, 100);
    f().MveCopyObjfunc(&f(), 120, 100);
    EXPECT_EQ(ObjectArray[para], parabola) << "no free slot: no rebuild, no message";
    EXPECT_EQ(f().transapplied.x, mu(120));

    // With a slot free again the next move carries it by that move's own displacement.
    f().objnum = 1;
    f().MveCopyObjfunc(&f(), 130, 100);
    EXPECT_EQ(ObjectArray[para].x1, parabola.x1 + mu(130) - mu(120));
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

TEST_F(PreviewTest, TheMergePreviewCarriesThePartsRoutObjects) {
    struct Case {
        const char* name;
        int32_t frontblock; // rout objects the part put before the first rout, -1 none
        int32_t routbase;
        int32_t tracecnt;
        int32_t firstmoved, endmoved;
    };
    // With a front block of 5 and 8 rout objects, indices 0 to 4 move and 5 to 7 stay. With -1 the
    // range runs from routbase to the end, so base 3 of 6 moves 3 to 5.
    const Case cases[] = {
        {"a block at the front", 5, 0, 8, 0, 5},
        {"a part appended after the last rout", -1, 3, 6, 3, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().objnum = 0;
        const ObjectRecord line = lineAt(100, 200, 300, 200);
        addMarked(line);
        std::vector<ObjectRecord> routs;
        for (int32_t r = 0; r < c.tracecnt; ++r) {
            routs.push_back(lineAt(10 * r, 400, 10 * r + 5, 420));
            RoutObjectArray[r] = routs.back();
        }
        f().tracecnt = c.tracecnt;
        f().mergeroutend = c.frontblock;
        f().mergeroutbase = c.routbase;
        startAt(100, 100);
        f().MveMergeObjfunc(&f(), 140, 130);
        const int32_t dx = mu(140) - mu(100);
        const int32_t dy = mu(130) - mu(100);
        EXPECT_EQ(ObjectArray[0].x1, line.x1 + dx);
        for (int32_t r = 0; r < c.tracecnt; ++r) {
            const bool moved = r >= c.firstmoved && r < c.endmoved;
            EXPECT_EQ(RoutObjectArray[r].x1, routs[size_t(r)].x1 + (moved ? dx : 0)) << r;
            EXPECT_EQ(RoutObjectArray[r].y2, routs[size_t(r)].y2 + (moved ? dy : 0)) << r;
        }
        EXPECT_EQ(f().tracecnt, c.tracecnt);
    }
}

TEST_F(PreviewTest, TheMergePreviewRebuildsARoutParabolaInItsCuttingDirection) {
    const int32_t para = addParabola(150, 200, 200, 240, 250, 200);
    WindowSelectionArray[para] = true;
    // The last argument asks for the reversed cutting direction, which the assertion on x1 and x2
    // confirms.
    ASSERT_TRUE(RoutDrawingObject(f(), para, 0, true));
    f().tracecnt = 1;
    const ObjectRecord rout = RoutObjectArray[0];
    ASSERT_GT(rout.x1, rout.x2) << "cut from its second end";
    f().mergeroutend = -1;
    f().mergeroutbase = 0;
    startAt(100, 100);
    f().MveMergeObjfunc(&f(), 110, 120);
    const int32_t dx = mu(110) - mu(100);
    const int32_t dy = mu(120) - mu(100);
    EXPECT_EQ(f().tracecnt, 1);
    // The rebuild borrows the slot just past the last rout object, here index 1, and must leave it
    // empty without raising tracecnt.
    EXPECT_EQ(RoutObjectArray[1], EmptyObjectRecord) << "the work slot is cleared";
    EXPECT_EQ(RoutObjectArray[0].x1, rout.x1 + dx);
    EXPECT_EQ(RoutObjectArray[0].y1, rout.y1 + dy);
    EXPECT_EQ(RoutObjectArray[0].x2, rout.x2 + dx);
    EXPECT_EQ(RoutObjectArray[0].y3, rout.y3 + dy);
    // The drawing object keeps its own direction, so its first end matches the rout object's
    // second end.
    EXPECT_EQ(ObjectArray[para].x1, rout.x2 + dx);
}

TEST_F(PreviewTest, TheMergePreviewWorksOutTheToolWidePen) {
    struct Case {
        double diameter, tracewidth, zoom;
        int32_t width;
    };
    // diameter / 0.3175 × 6.36 pixels × the trace width, rounded and made odd.
    const Case cases[] = {{0.3175, 1.0, 1.0, 5},
                          {0.47625, 1.0, 1.0, 9},
                          {0.3175, 2.0, 1.0, 13},
                          {0.3175, 1.0, 3.0, 5}};
    // The products 6.36, 9.54 and 12.72 round to 6, 10 and 13; an even result drops by one, giving
    // 5, 9 and 13. The last case repeats the first at zoom 3 and still gets 5, so the zoom plays
    // no part.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diameter);
        f().objnum = 0;
        ObjectRecord line = lineAt(100, 200, 300, 200);
        line.diameter = c.diameter;
        ObjectArray[f().objnum++] = line;
        f().tracewidthcanvas = c.tracewidth;
        setView(c.zoom, 0.0, 0.0, 0, 0);
        f().MveMergeObjfunc(&f(), 10, 10);
        EXPECT_EQ(f().routpenwidth, c.width);
    }
}

TEST_F(PreviewTest, AMoveThatWouldCarryAnObjectPastTheMachineRangeLeavesEveryObjectWhereItIs) {
    // A line reaching almost to the machine range's edge, beside a short one and a rout object.
    ObjectRecord longline = lineAt(100, 200, 300, 200);
    // Leaves 1000 machine units of room to the right, less than a shift of 10 pixels needs.
    longline.x2 = INT32_MAX - 1000;
    const ObjectRecord shortline = lineAt(100, 300, 150, 300);
    for (bool merge : {false, true}) {
        SCOPED_TRACE(merge ? "merge" : "copy");
        f().objnum = 0;
        addMarked(longline);
        addMarked(shortline);
        // With no front block, base 0 and a count of 1, this object lies in the merge range, so
        // the range limit is tested on rout objects too.
        RoutObjectArray[0] = longline;
        f().tracecnt = 1;
        f().mergeroutend = -1;
        f().mergeroutbase = 0;
        auto preview = [merge](int X, int Y) {
            merge ? f().MveMergeObjfunc(&f(), X, Y) : f().MveCopyObjfunc(&f(), X, Y);
        };
        startAt(100, 100);
        preview(90, 110); // to the left: in range
        const int32_t dx = mu(90) - mu(100);
        const int32_t dy = mu(110) - mu(100);
        EXPECT_EQ(ObjectArray[0].x2, longline.x2 + dx);
        EXPECT_EQ(ObjectArray[1].x1, shortline.x1 + dx);

        // 20 pixels to the right would carry the long line's end past the edge: nothing moves,
        // no end stops at the edge, and the pose shown is the one the next move starts from.
        preview(110, 110);
        EXPECT_EQ(ObjectArray[0].x1, longline.x1 + dx);
        EXPECT_EQ(ObjectArray[0].x2, longline.x2 + dx);
        EXPECT_EQ(ObjectArray[1].x1, shortline.x1 + dx);
        EXPECT_EQ(ObjectArray[1].y1, shortline.y1 + dy);
        if (merge) {
            EXPECT_EQ(RoutObjectArray[0].x2, longline.x2 + dx);
        }
        // A refused move leaves transapplied at 90, unlike the full-store case, where it advances
        // although the parabola stays.
        EXPECT_EQ(f().transapplied.x, mu(90));

        // The step is measured from 90, so it is 5 pixels right and the total is 95 - 100. Had the
        // refused 110 been recorded, the step would be 15 pixels left and the objects would trail
        // the mouse.
        preview(95, 120);
        EXPECT_EQ(ObjectArray[0].x2, longline.x2 + (mu(95) - mu(100)));
        EXPECT_EQ(ObjectArray[1].y1, shortline.y1 + (mu(120) - mu(100)));
        if (merge) {
            EXPECT_EQ(RoutObjectArray[0].x2, longline.x2 + (mu(95) - mu(100)));
        }
    }
}

} // namespace
