// The zig-zag pockets: the exact lines of the worked zones, every member's shape on one zone,
// the degenerate zones, the keep-out depth, the whole-or-nothing capacity rule, and the swept
// tool compared with the zone through Clipper.
#include <gtest/gtest.h>

#include "cam/zigzagpocket.h"
#include "model/objectstore.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/offsetwindow.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

#include <cmath>
#include <cstdio>
#include <vector>

using namespace camtest;

namespace {

// An expected line with its ends in walking order. The direction counts, because expectLines
// compares x1, y1 with the start and x2, y2 with the end, so the same segment drawn the other way
// fails.
struct L {
    int32_t x1, y1, x2, y2;
};

using Member = void (TForm_Mivelta::*)(TForm_Mivelta*, int32_t, int32_t, int32_t, int32_t, int32_t);
// Ordered by member number, so member m stands at index m - 1. The order must stay as it is, since
// the expectations below and ZigZagMemberOrder(m) are matched to the same numbers.
const Member members[8] = {
    &TForm_Mivelta::zigzag1pocketfunc, &TForm_Mivelta::zigzag2pocketfunc,
    &TForm_Mivelta::zigzag3pocketfunc, &TForm_Mivelta::zigzag4pocketfunc,
    &TForm_Mivelta::zigzag5pocketfunc, &TForm_Mivelta::zigzag6pocketfunc,
    &TForm_Mivelta::zigzag7pocketfunc, &TForm_Mivelta::zigzag8pocketfunc,
};

// The fixture calls a pocket member by its number and checks the drawing it leaves. Both helpers
// work on the one form behind f(), so lines pile up over the calls of a test unless the test sets
// the counts back itself.
class ZigZagPocket : public OffsetWindowTest {
protected:
    // member runs from 1 to 8 and is not checked here; 0 or 9 would read outside the table. The
    // form is passed twice, as the object the member is called on and as its first argument.
    static void pocket(int member, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       int32_t step) {
        (f().*members[member - 1])(&f(), left, top, right, bottom, step);
    }

    // The drawing from `first` on holds exactly `lines`, each routed at its own rout position
    // with the tool and depth of the moment.
    static void expectLines(int32_t first, const std::vector<L>& lines) {
        // The count is asserted before the loop, so a pocket that came out short is not compared
        // with slots it never wrote. The assertion leaves only this helper; the calling test runs
        // on.
        ASSERT_EQ(f().objnum - first, int32_t(lines.size()));
        for (size_t k = 0; k < lines.size(); ++k) {
            SCOPED_TRACE("line " + std::to_string(k));
            const ObjectRecord& o = ObjectArray[first + int32_t(k)];
            EXPECT_EQ(o.objtype, ObjLine);
            EXPECT_EQ(o.x1, lines[k].x1);
            EXPECT_EQ(o.y1, lines[k].y1);
            EXPECT_EQ(o.x2, lines[k].x2);
            EXPECT_EQ(o.y2, lines[k].y2);
            // Compared with the form's present settings, so a caller must not change the tool or
            // the depth between making the pocket and calling this.
            EXPECT_EQ(o.diameter, f().drilldiameter);
            EXPECT_EQ(o.depth, f().depthofcut);
            EXPECT_EQ(o.tapnumber, 0);
            EXPECT_TRUE(RoutedFlagArray[first + int32_t(k)]);
            // The rout position of the object. It is asserted not to be negative before it serves
            // as an index, and the record found there must equal the drawn one in full, which ties
            // the two arrays together.
            const int32_t t = RoutIndexArray[first + int32_t(k)];
            ASSERT_GE(t, 0);
            EXPECT_TRUE(RoutObjectArray[t] == o);
        }
    }
};

// Worked for member 1 on 1000 x 600 at step 150: the strokes may spread over W = 1000 - 2 * 150 =
// 700, which holds K = 4 whole steps. That gives strokes at x 150, 300, 450, 600 and 750, a last
// link of only 100 to the far margin at 850, and the closing stroke there.
TEST_F(ZigZagPocket, WorkedZonesGiveTheirExactLines) {
    struct Case {
        const char* what;
        int member;
        // Only the far corner varies; the call below fixes left and top at 0 and the step at 150.
        int32_t right, bottom;
        std::vector<L> lines;
    };
    // At width 900 W is 600, exactly four steps, so the fifth stroke already stands on the far
    // margin at 750: the last link has no length and the closing stroke runs back over it. At
    // width or height 300 both margins fall on 150. These zero-length lines are expected in the
    // list and count like the others.
    const Case cases[] = {
        {"member 1, the eleven lines",
         1,
         1000,
         600,
         {{150, 150, 150, 450},
          {150, 450, 300, 450},
          {300, 450, 300, 150},
          {300, 150, 450, 150},
          {450, 150, 450, 450},
          {450, 450, 600, 450},
          {600, 450, 600, 150},
          {600, 150, 750, 150},
          {750, 150, 750, 450},
          {750, 450, 850, 450},
          {850, 450, 850, 150}}},
        {"member 2 steps right to left",
         2,
         1000,
         600,
         {{850, 150, 850, 450},
          {850, 450, 700, 450},
          {700, 450, 700, 150},
          {700, 150, 550, 150},
          {550, 150, 550, 450},
          {550, 450, 400, 450},
          {400, 450, 400, 150},
          {400, 150, 250, 150},
          {250, 150, 250, 450},
          {250, 450, 150, 450},
          {150, 450, 150, 150}}},
        {"an exact multiple: a zero-length link and the closing stroke back over the last",
         1,
         900,
         600,
         {{150, 150, 150, 450},
          {150, 450, 300, 450},
          {300, 450, 300, 150},
          {300, 150, 450, 150},
          {450, 150, 450, 450},
          {450, 450, 600, 450},
          {600, 450, 600, 150},
          {600, 150, 750, 150},
          {750, 150, 750, 450},
          {750, 450, 750, 450},
          {750, 450, 750, 150}}},
        {"twice the step wide: one stroke, a zero-length link, the stroke back",
         1,
         300,
         600,
         {{150, 150, 150, 450}, {150, 450, 150, 450}, {150, 450, 150, 150}}},
        {"twice the step high: zero-length strokes, links on the middle line",
         1,
         600,
         300,
         {{150, 150, 150, 150},
          {150, 150, 300, 150},
          {300, 150, 300, 150},
          {300, 150, 450, 150},
          {450, 150, 450, 150},
          {450, 150, 450, 150},
          {450, 150, 450, 150}}},
        {"member 5, seven horizontal lines",
         5,
         1000,
         600,
         {{150, 150, 850, 150},
          {850, 150, 850, 300},
          {850, 300, 150, 300},
          {150, 300, 150, 450},
          {150, 450, 850, 450},
          {850, 450, 850, 450},
          {850, 450, 150, 450}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The drawing is not emptied between cases, so each case is checked from the count it
        // started at.
        const int32_t first = f().objnum;
        const int32_t tracebefore = f().tracecnt;
        pocket(c.member, 0, 0, c.right, c.bottom, 150);
        expectLines(first, c.lines);
        EXPECT_EQ(f().tracecnt - tracebefore, f().objnum - first) << "objnum and tracecnt alike";
    }
}

// Checks the shape of the path instead of every line: the count, the first stroke, the joins and
// the closing stroke. With W 8202 and K 9 there are ten regular strokes, ten links and the closing
// stroke, 21 lines; with W 4202 and K 4 there are 11.
TEST_F(ZigZagPocket, EveryMemberOnOneZoneFollowsItsOrder) {
    // Zone 0..10000 x 0..6000, step 899: vertical strokes between y 899 and 5101, stepping from
    // x 899 to 9101 (W 8202, K 9); horizontal strokes between x 899 and 9101, stepping from y 899
    // to 5101 (W 4202, K 4).
    struct Expect {
        // vertical gives the direction of the strokes, firstforward whether the first stroke runs
        // towards the greater coordinate, and stepforward whether the strokes advance towards the
        // greater coordinate.
        bool vertical, firstforward, stepforward;
        int32_t lines;
    };
    // Members 1 to 4 stroke vertically and 5 to 8 horizontally. Within each four the stepping
    // direction flips from one member to the next and the direction of the first stroke after
    // every two.
    const Expect expects[8] = {
        {true, true, true, 21},   {true, true, false, 21},   {true, false, true, 21},
        {true, false, false, 21}, {false, true, true, 11},   {false, true, false, 11},
        {false, false, true, 11}, {false, false, false, 11},
    };
    for (int m = 1; m <= 8; ++m) {
        SCOPED_TRACE("member " + std::to_string(m));
        const Expect& e = expects[m - 1];
        const int32_t first = f().objnum;
        const int32_t tracebefore = f().tracecnt;
        pocket(m, 0, 0, 10000, 6000, 899);
        // Asserted, because the first and last lines are read by index below.
        ASSERT_EQ(f().objnum - first, e.lines);
        EXPECT_EQ(f().tracecnt - tracebefore, e.lines);
        const ObjectRecord& s = ObjectArray[first];
        // The first stroke: on the start margin, running the member's way.
        const int32_t start = e.stepforward ? 899 : (e.vertical ? 9101 : 5101);
        if (e.vertical) {
            EXPECT_EQ(s.x1, start);
            EXPECT_EQ(s.x2, start);
            EXPECT_EQ(s.y1, e.firstforward ? 899 : 5101);
            EXPECT_EQ(s.y2, e.firstforward ? 5101 : 899);
        } else {
            EXPECT_EQ(s.y1, start);
            EXPECT_EQ(s.y2, start);
            EXPECT_EQ(s.x1, e.firstforward ? 899 : 9101);
            EXPECT_EQ(s.x2, e.firstforward ? 9101 : 899);
        }
        // One path: each line starts where the one before ends.
        for (int32_t k = first + 1; k < f().objnum; ++k) {
            EXPECT_EQ(ObjectArray[k].x1, ObjectArray[k - 1].x2) << k;
            EXPECT_EQ(ObjectArray[k].y1, ObjectArray[k - 1].y2) << k;
        }
        // The closing stroke lies on the far margin.
        const ObjectRecord& last = ObjectArray[f().objnum - 1];
        // The margin opposite the start. The regular strokes need not reach it: at step 899 the
        // tenth vertical stroke stands at 899 + 9 * 899 = 8990, and the last link covers the
        // remaining 111 to 9101.
        const int32_t far = e.stepforward ? (e.vertical ? 9101 : 5101) : 899;
        EXPECT_EQ(e.vertical ? last.x1 : last.y1, far);
        EXPECT_EQ(e.vertical ? last.x2 : last.y2, far);
    }
}

// At width 299 and step 150 the two margins cross, W being -1, so there is no room for even one
// stroke. Exactly 300 still gives three lines, as the worked zones show. Each limit is tried with
// all eight members, since width and height change roles between vertical and horizontal strokes.
TEST_F(ZigZagPocket, TooSmallZonesAndStepsMakeNothing) {
    struct Case {
        const char* what;
        int32_t right, bottom, step;
    };
    const Case cases[] = {
        {"narrower than twice the step", 299, 600, 150},
        {"lower than twice the step", 1000, 299, 150},
        {"a step of 0 would never advance", 1000, 600, 0},
        {"a negative step", 1000, 600, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int m = 1; m <= 8; ++m) {
            pocket(m, 0, 0, c.right, c.bottom, c.step);
        }
        // Compared with 0 and not with an earlier count: the test starts on an empty drawing, and
        // a stray line from any member would stay and show here.
        EXPECT_EQ(f().objnum, 0);
        EXPECT_EQ(f().tracecnt, 0);
    }
    // These zones are passed over silently, unlike a pocket that exceeds the capacity, which
    // raises a message box.
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

// With keepout set the lines must still carry depthofcut unchanged and enter the rout sequence.
TEST_F(ZigZagPocket, KeepOutOfRoutingStillGivesTheDepthOfCutAndRoutes) {
    f().keepout = true;
    f().depthofcut = 0.75;
    f().drilldiameter = 0.635;
    pocket(1, 0, 0, 1000, 600, 150);
    ASSERT_EQ(f().objnum, 11);
    for (int32_t k = 0; k < 11; ++k) {
        EXPECT_EQ(ObjectArray[k].depth, 0.75);
        EXPECT_EQ(ObjectArray[k].diameter, 0.635);
        EXPECT_TRUE(RoutedFlagArray[k]);
        // Drawing and rout sequence both start empty, so object k takes rout position k.
        EXPECT_EQ(RoutIndexArray[k], k);
    }
    EXPECT_EQ(f().tracecnt, 11);
}

TEST_F(ZigZagPocket, APocketThatDoesNotFitIsRefusedWholeWithTheCapacityWarning) {
    struct Case {
        const char* what;
        // The counts the drawing and the rout sequence are set to before the call. Each is limited
        // by ObjectCapacity on its own, so each refusal case leaves the other one empty to show
        // that either limit alone refuses the pocket.
        int32_t objnum, tracecnt;
        bool made;
    };
    // The worked zone needs eleven slots in the drawing and eleven in the rout sequence.
    const Case cases[] = {
        {"exactly fits", ObjectCapacity - 11, ObjectCapacity - 11, true},
        {"drawing one short", ObjectCapacity - 10, 0, false},
        {"rout sequence one short", 0, ObjectCapacity - 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vcltest::seam().boxes.clear();
        if (!c.made) {
            // The answer to the warning has to be queued before the call that raises it; the
            // fitting case queues none, as it must show no box.
            vcltest::seam().QueueBox(IDOK);
        }
        f().objnum = c.objnum;
        f().tracecnt = c.tracecnt;
        pocket(1, 0, 0, 1000, 600, 150);
        // A refused pocket leaves both counts exactly as they were. Ten free slots do not yield
        // ten lines, because a path cut short would leave the pocket half cleared.
        EXPECT_EQ(f().objnum, c.objnum + (c.made ? 11 : 0));
        EXPECT_EQ(f().tracecnt, c.tracecnt + (c.made ? 11 : 0));
        EXPECT_EQ(vcltest::seam().boxes.size(), c.made ? 0u : 1u);
    }
    // A zone of two billion lines is counted, not built.
    vcltest::seam().boxes.clear();
    vcltest::seam().QueueBox(IDOK);
    f().objnum = 0;
    f().tracecnt = 0;
    // The width of 4000000000 does not fit in 32 bits, and neither does the line count of 2 *
    // 3999999998 + 3, so the comparison with the capacity has to be made in 64 bits and before any
    // list is built.
    pocket(1, -2000000000, -1000, 2000000000, 1000, 1);
    EXPECT_EQ(f().objnum, 0);
    EXPECT_EQ(vcltest::seam().boxes.size(), 1u);
}

// K + 1 regular strokes, as many links and one closing stroke make 2K + 3. For member 1 K is 700 /
// 150 = 4, for member 5 it is 300 / 150 = 2, hence 11 and 7. A limit one below the count gives an
// empty list, not a shortened one.
TEST(ZigZagLines, CountIsTwoKPlusThreeAndMaxLinesBoundsTheList) {
    const ZigZagZone zone{0, 0, 1000, 600};
    EXPECT_EQ(ZigZagLineCount(zone, 150, ZigZagMemberOrder(1)), 11);
    EXPECT_EQ(ZigZagLineCount(zone, 150, ZigZagMemberOrder(5)), 7);
    EXPECT_TRUE(ZigZagPocketLines(zone, 150, ZigZagMemberOrder(1), 10).empty());
    EXPECT_EQ(ZigZagPocketLines(zone, 150, ZigZagMemberOrder(1), 11).size(), 11u);
    const ZigZagZone huge{-2000000000, -2000000000, 2000000000, 2000000000};
    // The literal is 64-bit because the expected count, 7999999999, overflows int32_t; the width
    // of the zone alone already does.
    EXPECT_EQ(ZigZagLineCount(huge, 1, ZigZagMemberOrder(1)), 2 * 3999999998LL + 3);
}

// ---- independent checks over generated zones

struct Zone {
    // The zone's edges and the step; the tests pass the edges on as a ZigZagZone and the step
    // separately.
    int32_t left, top, right, bottom, step;
};

// The set mixes offset origins, negative coordinates and tight zones. The fourth is exactly two
// steps wide, so vertical strokes have K = 0 and three lines; the last is two steps in both
// directions, so every line shrinks to a point at its middle.
const Zone generatedZones[] = {
    {0, 0, 10000, 6000, 899},        {1234, 567, 20000, 9000, 899},
    {0, 0, 7200, 30000, 1349},       {5000, 5000, 5000 + 1798, 9000, 899},
    {-3000, -2000, 4100, 2100, 450}, {0, 0, 2698, 2698, 1349},
};

// Rules checked without a list of expected lines, so they hold for a zone of any size: the path
// keeps one step off each wall, is unbroken, and spaces its strokes evenly up to the last one.
TEST(ZigZagLines, StayInsideTheShrunkZoneShareEndsAndStrokesLieAStepApart) {
    for (const Zone& z : generatedZones) {
        for (int m = 1; m <= 8; ++m) {
            SCOPED_TRACE("zone " + std::to_string(z.left) + "," + std::to_string(z.top) +
                         " member " + std::to_string(m));
            const ZigZagOrder order = ZigZagMemberOrder(m);
            const auto lines =
                ZigZagPocketLines({z.left, z.top, z.right, z.bottom}, z.step, order, 1000000);
            // Three lines is the least a zone that fits can give (K = 0), and 2K + 3 is odd for
            // every K. The index lines.size() - 3 further down relies on this.
            ASSERT_GE(lines.size(), 3u);
            ASSERT_EQ(lines.size() % 2, 1u);
            for (size_t k = 0; k < lines.size(); ++k) {
                for (TPoint p : {lines[k].from, lines[k].to}) {
                    EXPECT_GE(p.x, z.left + z.step);
                    EXPECT_LE(p.x, z.right - z.step);
                    EXPECT_GE(p.y, z.top + z.step);
                    EXPECT_LE(p.y, z.bottom - z.step);
                }
                if (k > 0) {
                    EXPECT_EQ(lines[k].from.x, lines[k - 1].to.x);
                    EXPECT_EQ(lines[k].from.y, lines[k - 1].to.y);
                }
            }
            // Regular strokes (even positions before the closing one) a full step apart; the
            // closing stroke at most a step from the last.
            auto position = [&](const ZigZagLine& l) {
                // The coordinate across the strokes: x for vertical ones, y for horizontal ones.
                // It is the same at both ends of a stroke, so the start will do.
                return order.vertical ? l.from.x : l.from.y;
            };
            // Strokes stand at even indices with links between them, so neighbouring strokes are
            // two apart. The bound leaves out the closing stroke, whose distance is whatever
            // remains of W; with three lines the loop does not run.
            for (size_t k = 2; k + 1 < lines.size(); k += 2) {
                EXPECT_EQ(std::abs(position(lines[k]) - position(lines[k - 2])), z.step);
            }
            // lines.size() - 3 is the last regular stroke, the closing one being at size - 1. For
            // the first zone and vertical strokes the gap is 8202 - 9 * 899 = 111.
            const int64_t lastgap =
                std::abs(int64_t(position(lines.back())) - position(lines[lines.size() - 3]));
            EXPECT_LE(lastgap, z.step);
        }
    }
}

#ifdef MIVELTA_HAVE_CLIPPER
// The region the tool sweeps along the path: each line widened by the radius with round ends.
ClipperLib::Paths sweptTool(const std::vector<ZigZagLine>& lines, double radius) {
    // The first argument is the miter limit, which round joins do not use; the second is how far,
    // in units, the flattened arcs may deviate from the true circle.
    ClipperLib::ClipperOffset co(2.0, 0.25);
    for (const ZigZagLine& l : lines) {
        ClipperLib::Path path{ClipperLib::IntPoint(l.from.x, l.from.y),
                              ClipperLib::IntPoint(l.to.x, l.to.y)};
        co.AddPath(path, ClipperLib::jtRound, ClipperLib::etOpenRound);
    }
    ClipperLib::Paths swept;
    co.Execute(swept, radius);
    // Neighbouring sweeps overlap. The union with the non-zero rule merges them, so that no area
    // is counted twice or cancelled when the result is measured or used as a clip.
    ClipperLib::Clipper c;
    c.AddPaths(swept, ClipperLib::ptSubject, true);
    ClipperLib::Paths joined;
    c.Execute(ClipperLib::ctUnion, joined, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return joined;
}

ClipperLib::Path rectangle(int64_t l, int64_t t, int64_t r, int64_t b) {
    return {ClipperLib::IntPoint(l, t), ClipperLib::IntPoint(r, t), ClipperLib::IntPoint(r, b),
            ClipperLib::IntPoint(l, b)};
}

// Clipper gives areas a sign by orientation and winds holes against their outer contours, so the
// plain sum subtracts the holes. The absolute value is taken only of the total; taken per path it
// would add the holes.
double area(const ClipperLib::Paths& paths) {
    double a = 0.0;
    for (const ClipperLib::Path& p : paths) {
        a += ClipperLib::Area(p);
    }
    return std::fabs(a);
}
#endif

// Three comparisons for each zone: the sweep less the zone must be empty, the zone less the sweep
// must stay under a bound, and the zone's core less the sweep must be empty.
TEST(ZigZagLines, TheSweptToolStaysInTheZoneAndLeavesOnlyCornersAndScallops) {
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the swept tool is not "
                    "compared with the zone";
#else
    for (const Zone& z : generatedZones) {
        // One member with vertical strokes and one with horizontal strokes.
        for (int m : {1, 5}) {
            SCOPED_TRACE("zone " + std::to_string(z.left) + "," + std::to_string(z.top) +
                         " member " + std::to_string(m));
            const auto lines = ZigZagPocketLines({z.left, z.top, z.right, z.bottom}, z.step,
                                                 ZigZagMemberOrder(m), 1000000);
            // The real tool radius: the step is the radius truncated, so the tool reaches up to
            // one unit (about 0.0018 mm) past it.
            const double radius = z.step + 1.0;
            const ClipperLib::Paths swept = sweptTool(lines, radius);
            ClipperLib::Clipper outside;
            outside.AddPaths(swept, ClipperLib::ptSubject, true);
            // Grown by one unit on each side to match the radius of step + 1: a stroke at left +
            // step reaches to left - 1.
            outside.AddPath(rectangle(z.left - 1, z.top - 1, z.right + 1, z.bottom + 1),
                            ClipperLib::ptClip, true);
            ClipperLib::Paths beyond;
            outside.Execute(ClipperLib::ctDifference, beyond);
            EXPECT_EQ(area(beyond), 0.0) << "nothing cut outside the zone";

            // What the strokes leave: the four corner cusps (a square of side r less a quarter
            // disc each) and the scallops between the stroke ends along the two walls the
            // strokes meet; nothing in the zone's inside.
            ClipperLib::Clipper left;
            left.AddPath(rectangle(z.left, z.top, z.right, z.bottom), ClipperLib::ptSubject, true);
            left.AddPaths(swept, ClipperLib::ptClip, true);
            ClipperLib::Paths uncut;
            left.Execute(ClipperLib::ctDifference, uncut);
            const double r = radius;
            // Equals (4 - pi) * r * r; at step 899, with r = 900, about 695310 square units for
            // the four corners together.
            const double corners = 4.0 * (r * r - 3.14159265358979 * r * r / 4.0);
            // Vertical strokes end at the top and bottom walls, whose length is the zone's width;
            // horizontal strokes end at the left and right walls, whose length is its height.
            const double wall = m <= 4 ? double(z.right - z.left) : double(z.bottom - z.top);
            // Between two stroke ends one step apart on a wall the uncut sliver is at most the
            // area of a square of side step less the two quarter discs that reach into it.
            const double scallops = 2.0 * (wall / z.step + 1.0) *
                                    (z.step * r - 3.14159265358979 * r * r / 4.0 + r * r / 2.0);
            // An upper bound and not an exact figure: it counts wall / step + 1 slivers on each of
            // the two walls, and the added r * r / 2 leaves each sliver room to spare.
            EXPECT_LE(area(uncut), corners + scallops);
            ClipperLib::Clipper core;
            // The zone drawn in by two steps on each side, which lies clear of the corner cusps
            // and of the slivers along the walls.
            core.AddPath(rectangle(z.left + 2 * z.step, z.top + 2 * z.step, z.right - 2 * z.step,
                                   z.bottom - 2 * z.step),
                         ClipperLib::ptSubject, true);
            core.AddPaths(swept, ClipperLib::ptClip, true);
            ClipperLib::Paths coreuncut;
            // A zone of four steps or less in either direction has no such core; its rectangle
            // would be empty or turned inside out, so the check is left out for it. This concerns
            // the fourth and the last of the zones.
            if (z.right - z.left > 4 * z.step && z.bottom - z.top > 4 * z.step) {
                core.Execute(ClipperLib::ctDifference, coreuncut);
                EXPECT_EQ(area(coreuncut), 0.0) << "the zone's inside is cleared";
            }
            // What is left, for the record: the share of the zone and its two parts.
            std::printf("zone %dx%d step %d member %d: uncut %.4f%% of the zone (corners "
                        "%.0f, walls %.0f square units)\n",
                        z.right - z.left, z.bottom - z.top, z.step, m,
                        100.0 * area(uncut) / (double(z.right - z.left) * (z.bottom - z.top)),
                        corners, area(uncut) - corners);
        }
    }
#endif
}

} // namespace
