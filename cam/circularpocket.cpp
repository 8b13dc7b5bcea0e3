// The circular pocket's plan and its ring loop on the main window.
#include "cam/circularpocket.h"

#include "app/Mivelta1.h"
#include "cam/autooffset.h"
#include "cam/contourpocket.h"
#include "cam/generated.h"
#include "interaction/autooffset.h"
#include "interaction/routing.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int32_t MaxRings = 1000;
constexpr double SizeTolerance = 1e-6; // cm

} // namespace

TPoint PocketWorkArea(const TForm_Mivelta& f) {
    const double inch = unitconv.metric ? 1.0 : 2.54;
    // Rounded as every typed or snapped coordinate is: cut toward zero, a product a hair below a
    // whole unit would put the far edges themselves outside (38.1 cm gives 215999.99998 units,
    // where a point on that edge is stored as 216000).
    return TPoint{TruncClamped<int32_t>(std::round(f.workwidth * inch * unitconv.unitspercm)),
                  TruncClamped<int32_t>(std::round(f.workheight * inch * unitconv.unitspercm))};
}

bool WithinWorkArea(int64_t x, int64_t y, TPoint area) {
    return x >= 0 && x <= area.x && y >= 0 && y <= area.y;
}

CircularPocketPlan PlanCircularPocket(double size, double tool) {
    CircularPocketPlan plan;
    plan.lastdiameter = tool;
    if (!(size > 0.0)) {
        return plan;
    }
    plan.sized = true;
    plan.belowtool = size < tool;
    const double half = tool * 0.5;
    if (size - tool > 0.0) {
        plan.lastring = int32_t((size - tool) / half + 1.0);
        plan.lastdiameter = ((size - tool) - (plan.lastring - 1) * half) * 2.0;
    } else {
        plan.lastring = 0;
        plan.lastdiameter = size;
    }
    return plan;
}

bool CircularPocketReversed(const ObjectRecord& c, TDoublePoint at) {
    if (c.x1 == c.x2 && c.y1 == c.y2) {
        return at.y < c.y1;
    }
    const double tostart = std::hypot(at.x - c.x1, at.y - c.y1);
    const double toend = std::hypot(at.x - c.x2, at.y - c.y2);
    return toend < tostart;
}

namespace {

// Each ring is offset from the ring before: its ends move by the exact tool radius while its
// radius is rounded, so over tens of rings the ends would drift off the ring that the centre,
// radius and angles describe (and the export refuses such an arc). A ring stands alone, so its
// ends are taken from its own circle.
void placeEndsOnRing(ObjectRecord& ring) {
    const double a1 = ring.angle1 / 3600.0 * OffsetPi / 180.0;
    const double a2 = ring.angle2 / 3600.0 * OffsetPi / 180.0;
    ring.x1 = RoundHalfAway(ring.x3 + ring.radius * std::cos(a1));
    ring.y1 = RoundHalfAway(ring.y3 + ring.radius * std::sin(a1));
    ring.x2 = RoundHalfAway(ring.x3 + ring.radius * std::cos(a2));
    ring.y2 = RoundHalfAway(ring.y3 + ring.radius * std::sin(a2));
}

} // namespace

bool ArcWithinWorkArea(const ObjectRecord& ring, TPoint area) {
    constexpr int64_t QuarterTurn = 90 * 3600;
    if (!WithinWorkArea(ring.x1, ring.y1, area) || !WithinWorkArea(ring.x2, ring.y2, area)) {
        return false;
    }
    const int64_t lo = std::min<int64_t>(ring.angle1, ring.angle2);
    const int64_t hi = std::max<int64_t>(ring.angle1, ring.angle2);
    // The quarter turns within the sweep (a whole turn or more passes all four).
    const int64_t first = lo >= 0 ? (lo + QuarterTurn - 1) / QuarterTurn : -(-lo / QuarterTurn);
    const int64_t last = hi >= 0 ? hi / QuarterTurn : -((-hi + QuarterTurn - 1) / QuarterTurn);
    const int64_t x = ring.x3, y = ring.y3, r = ring.radius;
    for (int64_t q = first; q <= std::min(last, first + 3); ++q) {
        const int64_t m = ((q % 4) + 4) % 4;
        const int64_t px = m == 0 ? x + r : m == 2 ? x - r : x;
        const int64_t py = m == 1 ? y + r : m == 3 ? y - r : y;
        if (!WithinWorkArea(px, py, area)) {
            return false;
        }
    }
    return true;
}

namespace {

// The cut objects beside the picked circle (islands within it, or what stands where growing rings
// would go): lines, arcs and parabolas neither routed nor keep-out. Rings made before are routed
// as they are made; an object meeting the picked arc at an end is part of its contour.
std::vector<int32_t> ringIslands(const TForm_Mivelta& f, int32_t picked, int32_t t) {
    const ObjectRecord& p = ObjectArray[picked];
    std::vector<int32_t> islands;
    for (int32_t i = 0; i < f.objnum; ++i) {
        const ObjectRecord& o = ObjectArray[i];
        if (i == picked || RoutedFlagArray[i] || !(o.depth > RoutingKeepOutLimit) ||
            o.objtype == ObjPoint ||
            (o.objtype != ObjRotatedSpline && ContourAdjacency(p, o, t) != 0)) {
            continue;
        }
        islands.push_back(i);
    }
    return islands;
}

} // namespace

int32_t MakeCircularPocket(TForm_Mivelta& f, int32_t picked, TDoublePoint side, bool reversed,
                           double size) {
    TraceScope trace("MakeCircularPocket");
    const double tool = f.drilldiameter;
    const CircularPocketPlan plan = PlanCircularPocket(size, tool);
    if (plan.belowtool || picked < 0 || picked >= f.objnum) {
        return 0;
    }
    const int32_t toolradius = int32_t(tool * 0.5 * unitconv.unitspercm);
    const TPoint area = PocketWorkArea(f);
    const int32_t pickedradius = ObjectArray[picked].radius;
    const OffsetSettings base = OffsetSettingsOf(f);
    // The drawing stays in place while rings are added after it and taken back.
    const PocketIslands islands(ObjectArray, ringIslands(f, picked, EndTolerance(base)), base);
    int32_t current = picked;
    double cleared = 0.0;
    double delta = 0.0;
    // How far from the picked circle the ring being made lies, exactly (machine units).
    double reach = 0.0;
    int32_t rings = 0;
    for (int32_t k = 0; k < MaxRings; ++k) {
        double ringtool = tool;
        if (plan.sized) {
            if (size - SizeTolerance <= cleared || k > plan.lastring) {
                break;
            }
            if (k == plan.lastring) {
                ringtool = plan.lastdiameter;
            }
        }
        reach += ringtool * 0.5 * unitconv.unitspercm;
        // Each ring is offset from the ring before, whose radius was rounded: offset by the
        // tool alone, the rounding would add up ring after ring (a 1 mm tool loses 0.46 unit a
        // ring, 92 units short of a 10 cm size). From the second ring on, the offset is the one
        // that puts the ring where the plan has it, measured from the picked circle.
        double calltool = ringtool;
        if (k > 0) {
            const double sign = delta > 0.0 ? 1.0 : -1.0;
            const double target = pickedradius + sign * reach;
            calltool = std::fabs(target - ObjectArray[current].radius) * 2.0 / unitconv.unitspercm;
        }
        // A ring that would collapse to a chord or round below a radius of 1 is no ring: the
        // pocket ends with the ring before it.
        OffsetSettings settings = OffsetSettingsOf(f);
        settings.drilldiameter = calltool;
        const SourceOffset next = OffsetSource(ObjectArray[current], side.x, side.y, settings);
        if (next.outcome != OffsetOutcome::Made || next.collapsed ||
            next.segment.objtype != ObjCircle || next.radius < 0.5) {
            break;
        }
        if (!CapacityGuard(f.tracecnt, 1)) {
            break;
        }
        const int32_t before = f.objnum;
        std::array<int32_t, 5> chain{};
        for (size_t i = 0; i < chain.size(); ++i) {
            chain[i] = *OffsetChainIndices(f)[i];
        }
        // Each ring stands alone: concentric rings have nothing to join.
        f.firstpointplaced = false;
        f.drilldiameter = calltool;
        f.offsetautosegmentfunc(&f, side.x, side.y, current, true, false);
        f.drilldiameter = tool;
        f.firstpointplaced = false;
        if (f.objnum <= before) {
            break;
        }
        const int32_t ring = f.objnum - 1;
        ObjectArray[ring].depth = f.depthofcut;
        placeEndsOnRing(ObjectArray[ring]);
        // A growing ring reaching past the work area's edge would send the tool off the
        // machine, and a ring nearer than the tool radius to an island would cut into it: it is
        // taken back, and the rings stop with the one before.
        if ((ObjectArray[ring].radius > pickedradius &&
             !ArcWithinWorkArea(ObjectArray[ring], area)) ||
            !islands.ClearOf({ObjectArray[ring]}, base)) {
            const TColor pen = f.Canvas->Pen->Color;
            f.Canvas->Pen->Color = f.pencolorfunc(&f, clBtnFace, true);
            DrawGeneratedObject(ObjectArray[ring]);
            f.Canvas->Pen->Color = pen;
            DeleteDrawingObject(ring);
            for (size_t i = 0; i < chain.size(); ++i) {
                *OffsetChainIndices(f)[i] = chain[i];
            }
            break;
        }
        // The rout sequence was checked above; should routing still fail, the ring stays
        // unrouted and the count names no empty slot.
        if (!RoutDrawingObject(f, ring, f.tracecnt, reversed)) {
            break;
        }
        ++f.tracecnt;
        ++rings;
        cleared += k == 0 ? tool : tool * 0.5;
        const ObjectRecord& r = ObjectArray[ring];
        if (k == 0) {
            delta = (double(r.radius) - pickedradius) * 0.5;
        }
        current = ring;
        const double a = r.angle1 / 3600.0 * OffsetPi / 180.0;
        side = TDoublePoint{r.x3 + (r.radius + delta) * std::cos(a),
                            r.y3 + (r.radius + delta) * std::sin(a)};
        if (r.radius < toolradius || !WithinWorkArea(r.x1, r.y1, area) ||
            !WithinWorkArea(r.x3, r.y3, area)) {
            break;
        }
    }
    return rings;
}
