// Regular polygons whose corners are all rounded by less than the tool radius, offset inside
// click by click with the first click on a rounded corner: the ring closes with no click refused,
// every copy keeps the tool radius from every wall, and the path is Clipper's offset of the
// outline.
#include <gtest/gtest.h>

#include "cam/autooffset.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/cam/camfixture.h"
#include "tests/cam/contourgen.h"
#include "tests/cam/offsetwindow.h"

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace camtest;

namespace {

class FilletedPolygon : public OffsetWindowTest {};

// A regular polygon of `sides` about (100000, 100000), circumradius 20000, every corner rounded
// by `fillet`: corner, side, corner, side, ... each arc running with growing angles. Reversed:
// the other way round (lines turned, arcs kept), still from a corner. `phase` turns the polygon.
std::vector<ObjectRecord> filletedPolygon(int sides, int32_t fillet, bool reversed,
                                          int32_t phase = 7 * Deg) {
    const double rc = 20000.0;
    const int32_t step = 360 / sides * Deg;
    const double inset = rc - fillet / std::cos(Pi / sides);
    std::vector<ObjectRecord> arcs;
    for (int k = 0; k < sides; ++k) {
        // The corner between the side whose normal is at a1 and the next one.
        const int32_t a1 = phase + k * step;
        const double v = (a1 + step / 2.0) / 3600.0 * Pi / 180;
        arcs.push_back(arc(int32_t(std::lround(100000 + inset * std::cos(v))),
                           int32_t(std::lround(100000 + inset * std::sin(v))), fillet, a1,
                           a1 + step));
    }
    std::vector<ObjectRecord> c;
    for (int k = 0; k < sides; ++k) {
        const ObjectRecord& a = arcs[size_t(k)];
        const ObjectRecord& b = arcs[size_t((k + 1) % sides)];
        c.push_back(a);
        c.push_back(line(a.x2, a.y2, b.x1, b.y1));
    }
    if (reversed) {
        reverseContour(c);
    }
    return c;
}

// Points of a copy every 10 units.
std::vector<P> alongCopy(const ObjectRecord& o) {
    const double length = o.objtype == ObjCircle
                              ? double(o.radius) * (o.angle2 - o.angle1) / 3600.0 * Pi / 180
                              : dist(P{double(o.x1), double(o.y1)}, P{double(o.x2), double(o.y2)});
    const int steps = std::max(1, int(length / 10));
    std::vector<P> out;
    for (int t = 0; t <= steps; ++t) {
        if (o.objtype == ObjCircle) {
            const double a =
                (o.angle1 + double(o.angle2 - o.angle1) * t / steps) / 3600.0 * Pi / 180;
            out.push_back(P{o.x3 + o.radius * std::cos(a), o.y3 + o.radius * std::sin(a)});
        } else {
            out.push_back(
                P{o.x1 + double(o.x2 - o.x1) * t / steps, o.y1 + double(o.y2 - o.y1) * t / steps});
        }
    }
    return out;
}

// The ring of `copies` offset inside `walls` (`forward`: the same outline as made, not turned the
// other way): every copy keeps the tool radius from every wall, each end of a copy meets exactly
// one other copy, and the path lies on Clipper's round offset of the outline.
void expectRingAlongClipper(const std::vector<ObjectRecord>& walls,
                            const std::vector<ObjectRecord>& forward,
                            const std::vector<ObjectRecord>& copies) {
    expectClearClosedRing(walls, copies);
#ifdef MIVELTA_HAVE_CLIPPER
    // Clipper's round offset of the outline (tenths of a unit), as a ring of lines.
    ClipperLib::Path path;
    for (P p : outline(forward)) {
        path.push_back(ClipperLib::IntPoint(std::llround(p.x * 10), std::llround(p.y * 10)));
    }
    ClipperLib::ClipperOffset co(2.0, 5.0);
    co.AddPath(path, ClipperLib::jtRound, ClipperLib::etClosedPolygon);
    ClipperLib::Paths solution;
    co.Execute(solution, ClipperLib::Area(path) > 0 ? -R * 10 : R * 10);
    ASSERT_EQ(solution.size(), 1u);
    std::vector<ObjectRecord> ring;
    for (size_t k = 0; k < solution[0].size(); ++k) {
        const ClipperLib::IntPoint& a = solution[0][k];
        const ClipperLib::IntPoint& b = solution[0][(k + 1) % solution[0].size()];
        if (a.X / 10 != b.X / 10 || a.Y / 10 != b.Y / 10) {
            ring.push_back(
                line(int32_t(a.X / 10), int32_t(a.Y / 10), int32_t(b.X / 10), int32_t(b.Y / 10)));
        }
    }
    for (size_t k = 0; k < copies.size(); ++k) {
        double far = 0.0;
        for (P p : alongCopy(copies[k])) {
            double best = 1e18;
            for (const ObjectRecord& e : ring) {
                best = std::min(best, toSegment(p, e));
            }
            far = std::max(far, best);
        }
        EXPECT_LE(far, 5.0) << "copy " << k << " off Clipper's offset";
    }
#endif
}

TEST_F(FilletedPolygon, ARingStartedOnASmallRoundedCornerClosesClearOfItsWalls) {
    // Corners rounded by a third and by a little over half the tool radius (900): each corner's
    // copy collapses to its chord, the first of them the ring's first copy.
    struct Case {
        int sides;
        int32_t fillet;
        bool reversed;
    };
    const Case cases[] = {{3, 500, false}, {4, 300, false}, {4, 500, true}, {5, 300, false},
                          {5, 500, true},  {6, 300, true},  {6, 500, false}};
    for (const Case& t : cases) {
        for (bool keep : {true, false}) {
            const std::vector<ObjectRecord> walls = filletedPolygon(t.sides, t.fillet, t.reversed);
            const int32_t n = int32_t(walls.size());
            SCOPED_TRACE(std::to_string(t.sides) + " sides, fillet " + std::to_string(t.fillet) +
                         (t.reversed ? ", reversed" : ", forward") +
                         (keep ? ", sources kept" : ", sources deleted"));
            f().duplicate = keep;
            drawOnly(walls);
            const int beeps = seam().beeps;
            const std::vector<P> clicks = insideClicks(walls);
            for (int32_t k = 0; k < n; ++k) {
                offset(keep ? k : 0, clicks[size_t(k)].x, clicks[size_t(k)].y, keep);
            }
            EXPECT_EQ(seam().beeps, beeps) << "no click refused";
            EXPECT_FALSE(f().firstpointplaced) << "the ring closed";
            const std::vector<ObjectRecord> copies(ObjectArray + (keep ? n : 0),
                                                   ObjectArray + f().objnum);
            expectRingAlongClipper(walls, filletedPolygon(t.sides, t.fillet, false), copies);
        }
    }
#ifndef MIVELTA_HAVE_CLIPPER
    GTEST_SKIP() << "Clipper (libpolyclipping-dev) is not installed: the comparison with its "
                    "round offset was skipped";
#endif
}

TEST_F(FilletedPolygon, ClicksOfARingStartedOnASmallRoundedCornerUndoneGiveBackTheDrawing) {
    // The command's clicks (sources deleted), each undone and made again: the drawing before the
    // click comes back, and the ring made again equals the one made straight. The last click
    // takes the first fillet's chord out of the drawing.
    for (int sides : {4, 5}) {
        SCOPED_TRACE(std::to_string(sides) + " sides");
        const std::vector<ObjectRecord> walls = filletedPolygon(sides, 300, false);
        expectRingUndoneClickByClick(walls, insideClicks(walls), size_t(sides));
    }
}

// The copies in the drawing: every object that is none of `walls`.
std::vector<ObjectRecord> copiesBeside(const std::vector<ObjectRecord>& walls) {
    std::vector<ObjectRecord> out;
    for (int32_t j = 0; j < Form_Mivelta->objnum; ++j) {
        if (std::find(walls.begin(), walls.end(), ObjectArray[j]) == walls.end()) {
            out.push_back(ObjectArray[j]);
        }
    }
    return out;
}

// One click on each of `walls` in turn, on the wall where it now lies.
void clickEach(const std::vector<ObjectRecord>& walls, bool keep) {
    const std::vector<P> clicks = insideClicks(walls);
    for (size_t k = 0; k < walls.size(); ++k) {
        const int32_t at = int32_t(
            std::find(ObjectArray, ObjectArray + Form_Mivelta->objnum, walls[k]) - ObjectArray);
        const OffsetContourClearance clearance;
        Form_Mivelta->offsetautosegmentfunc(Form_Mivelta, clicks[k].x, clicks[k].y, at, keep,
                                            false);
    }
}

TEST_F(FilletedPolygon, ARingStartedOnARoundedCornerTheNextSideWouldUseUpClosesClearOfItsWalls) {
    // Corners rounded by a ninth to a third of the tool radius (900), the first click on a
    // corner: the side after it would use up the corner's chord, the ring's only copy. The ring
    // closes with a copy for each side clear of every wall; a later corner's click may be
    // refused. Before, the side was refused and the chord stayed alone, 450 (triangle) to 636
    // (square) units from the walls beside it.
    struct Case {
        int sides;
        int32_t fillet, phase;
        bool reversed;
    };
    const Case cases[] = {{3, 300, 23 * Deg, false}, {3, 300, 44 * Deg, true},
                          {3, 100, 7 * Deg, false},  {4, 200, 7 * Deg, true},
                          {5, 150, 0, false},        {6, 100, 15 * Deg, true}};
    for (const Case& t : cases) {
        for (bool keep : {true, false}) {
            SCOPED_TRACE(std::to_string(t.sides) + " sides, fillet " + std::to_string(t.fillet) +
                         ", turned " + std::to_string(t.phase / Deg) +
                         (t.reversed ? ", reversed" : ", forward") +
                         (keep ? ", sources kept" : ", sources deleted"));
            const std::vector<ObjectRecord> walls =
                filletedPolygon(t.sides, t.fillet, t.reversed, t.phase);
            f().duplicate = keep;
            drawOnly(walls);
            clickEach(walls, keep);
            EXPECT_FALSE(f().firstpointplaced) << "the ring closed";
            const std::vector<ObjectRecord> copies = copiesBeside(walls);
            EXPECT_EQ(copies.size(), size_t(t.sides)) << "a copy for each side";
            expectRingAlongClipper(walls, filletedPolygon(t.sides, t.fillet, false, t.phase),
                                   copies);
        }
    }
}

TEST_F(FilletedPolygon, ARingClosedAcrossATinyRoundedCornerTakesThatCornersClickWithoutACopy) {
    // Corners rounded by 100 (chords about the 100-unit end tolerance), the first click on a
    // side: the ring closes at the last side, whose end lies within the tolerance of the first
    // side's across the last corner. That corner's click, the last, adds no copy. Before, it
    // made the corner's chord alone, 728 (pentagon) or 779 (hexagon) units from the walls beside
    // it.
    struct Case {
        int sides;
        int32_t phase;
        bool reversed;
    };
    const Case cases[] = {
        {5, 0, false}, {5, 0, true}, {5, 7 * Deg, false}, {6, 7 * Deg, false}, {6, 23 * Deg, true}};
    for (const Case& t : cases) {
        for (bool keep : {true, false}) {
            SCOPED_TRACE(std::to_string(t.sides) + " sides, turned " +
                         std::to_string(t.phase / Deg) + (t.reversed ? ", reversed" : ", forward") +
                         (keep ? ", sources kept" : ", sources deleted"));
            std::vector<ObjectRecord> walls = filletedPolygon(t.sides, 100, t.reversed, t.phase);
            std::rotate(walls.begin(), walls.begin() + 1, walls.end());
            f().duplicate = keep;
            drawOnly(walls);
            clickEach(std::vector<ObjectRecord>(walls.begin(), walls.end() - 1), keep);
            EXPECT_FALSE(f().firstpointplaced) << "the ring closed at the last side";
            const int32_t before = f().objnum;
            const int beeps = seam().beeps;
            clickEach({walls.back()}, keep);
            EXPECT_EQ(seam().beeps, beeps) << "the corner's click is not refused";
            EXPECT_EQ(f().objnum, before - (keep ? 0 : 1))
                << "no copy; the corner goes unless kept";
            EXPECT_FALSE(f().firstpointplaced) << "no chain started";
            const std::vector<ObjectRecord> copies = copiesBeside(walls);
            EXPECT_EQ(copies.size(), size_t(t.sides)) << "a copy for each side";
            expectRingAlongClipper(walls, filletedPolygon(t.sides, 100, false, t.phase), copies);
        }
    }
}

TEST_F(FilletedPolygon, ClicksOfARingPastTinyRoundedCornersUndoneGiveBackTheDrawing) {
    // The command's clicks (sources deleted), each undone and made again: the drawing before the
    // click comes back, and the ring made again equals the one made straight. The later corners'
    // clicks are refused. Started on a corner, the next side's click takes the corner's chord
    // out; started on a side, the last corner's click adds nothing.
    struct Case {
        int sides;
        int32_t fillet;
        bool onside;
        int refused;
    };
    const Case cases[] = {{4, 200, false, 3}, {5, 100, true, 4}};
    for (const Case& t : cases) {
        SCOPED_TRACE(std::to_string(t.sides) + " sides, fillet " + std::to_string(t.fillet) +
                     (t.onside ? ", from a side" : ", from a corner"));
        std::vector<ObjectRecord> walls = filletedPolygon(t.sides, t.fillet, false, 0);
        if (t.onside) {
            std::rotate(walls.begin(), walls.begin() + 1, walls.end());
        }
        expectRingUndoneClickByClick(walls, insideClicks(walls), size_t(t.sides), t.refused);
    }
}

} // namespace
