// The checks and the insertion shared by File > Merge and the library drawings, and the scaling
// and shifting of a library drawing.
#include "files/partinsert.h"

#include "app/Mivelta1.h"
#include "interaction/placement.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace {

// Fits a part held in a CadProject into the live drawing, which is kept in global arrays. Scaling
// works on the part alone, record by record, through one Scaler that stops at the first value it
// cannot hold. The two checks belong before the insertion: one judges the part's routing by
// itself, the other asks whether its records fit. Insertion comes last, as it writes selection
// marks and routing entries directly and repeats neither check. Rout indexes in a part count from
// 0, so insertion raises them by the number of rout objects standing before the part.
int32_t sizeOf(const std::vector<ObjectRecord>& records) {
    return static_cast<int32_t>(records.size());
}

// ---- scaling

class Scaler {
public:
    // Percent becomes a plain factor, so 50 gives 0.5. The transform is kept by reference and must
    // outlive the Scaler.
    explicit Scaler(const LibraryTransform& t) : factor(t.scale * 0.01), t(t) {}

    // v scaled and rounded half away from zero, then shifted by `offset`.
    bool map(int32_t& v, int32_t offset) {
        int32_t s = 0;
        // v is written only after both range checks pass, so a refused value stays as it was. With
        // factor 0.5 and offset 10, 25 becomes 12.5, then 13, then 23; -25 becomes -13, then -3.
        if (!RoundHalfAwayChecked(double(v) * factor, s)) {
            return false;
        }
        // Added in 64 bits, because the sum of two int32 values can overflow before the range test
        // sees it.
        const int64_t moved = int64_t(s) + offset;
        if (moved < std::numeric_limits<int32_t>::min() ||
            moved > std::numeric_limits<int32_t>::max()) {
            return false;
        }
        v = int32_t(moved);
        return true;
    }
    bool mapX(int32_t& v) { return map(v, t.xoffset); }
    bool mapY(int32_t& v) { return map(v, t.yoffset); }
    bool scaleOnly(int32_t& v) { return map(v, 0); }

    bool record(ObjectRecord& r) {
        switch (r.objtype) {
        case ObjPoint:
            if (!mapX(r.x1) || !mapY(r.y1)) {
                return false;
            }
            // A point's second pair copies the moved first pair, so both stay equal whatever the
            // file held there.
            r.x2 = r.x1;
            r.y2 = r.y1;
            return true;
        case ObjLine:
            return mapX(r.x1) && mapY(r.y1) && mapX(r.x2) && mapY(r.y2);
        case ObjCircle:
            return mapX(r.x1) && mapY(r.y1) && mapX(r.x2) && mapY(r.y2) && mapX(r.x3) &&
                   mapY(r.y3) && scaleOnly(r.radius);
        case ObjSpline:
            return parabola(r);
        case ObjRotatedSpline:
            return rotatedParabola(r);
        default:
            // Other object types keep their geometry and still count as success, so they do not
            // stop the whole part.
            return true;
        }
    }

private:
    // y = a·x² + b·x + c mapped by x' = f·x + ox, y' = f·y + oy.
    bool parabola(ObjectRecord& r) {
        // Kept from before the move, since the fallback below needs the old coefficients whatever
        // the fit leaves in the record.
        const double a = r.coefa, b = r.coefb, c = r.coefc;
        if (!mapX(r.x1) || !mapY(r.y1) || !mapX(r.x2) || !mapY(r.y2) || !mapX(r.x3) ||
            !mapY(r.y3)) {
            return false;
        }
        if (!FitParabolaThroughPoints(r)) {
            const double ox = t.xoffset, oy = t.yoffset;
            // Puts x = (x' - ox) / f into the old equation. With a=1, b=4, c=3, f=2, ox=10, oy=5
            // the result is 0.5, -6, 21: the old point (1, 8) moves to (12, 21), and 0.5·144 -
            // 6·12 + 21 = 21.
            r.coefa = a / factor;
            r.coefb = b - 2.0 * a * ox / factor;
            r.coefc = a * ox * ox / factor - b * ox + factor * c + oy;
        }
        // A scale of 0 makes a / factor infinite or NaN in the fallback, and this test turns that
        // into a refusal.
        return std::isfinite(r.coefa) && std::isfinite(r.coefb) && std::isfinite(r.coefc);
    }

    // The own frame scales about its origin, which the translation carries with the drawing.
    bool rotatedParabola(ObjectRecord& r) {
        const double a = r.coefa, b = r.coefb, c = r.coefc;
        // For this type angle1 and angle2 hold the x and y translation, not angles. Only they take
        // the offset; adding it to the own-frame points too would shift the curve twice.
        if (!scaleOnly(r.x1) || !scaleOnly(r.y1) || !scaleOnly(r.x2) || !scaleOnly(r.y2) ||
            !scaleOnly(r.x3) || !scaleOnly(r.y3) || !mapX(r.angle1) || !mapY(r.angle2)) {
            return false;
        }
        if (!FitParabolaThroughPoints(r)) {
            // The parabola formulas with both offsets 0, so b does not change.
            r.coefa = a / factor;
            r.coefb = b;
            r.coefc = factor * c;
        }
        return std::isfinite(r.coefa) && std::isfinite(r.coefb) && std::isfinite(r.coefc);
    }

    double factor;
    const LibraryTransform& t;
};

void takeTool(ObjectRecord& r, double diameter, double depth) {
    r.diameter = diameter;
    r.depth = depth;
    if (r.objtype != ObjPoint) {
        r.tapnumber = 0;
    }
}

} // namespace

bool TransformLibraryDrawing(CadProject& part, const LibraryTransform& transform) {
    TraceScope trace("TransformLibraryDrawing");
    Scaler scaler(transform);
    for (ObjectRecord& r : part.objects) {
        if (!scaler.record(r)) {
            return false;
        }
        takeTool(r, transform.diameter, transform.keepoutdepth ? KeepOutDepth : transform.depth);
    }
    for (ObjectRecord& r : part.routs) {
        if (!scaler.record(r)) {
            return false;
        }
        // Rout objects take the cutting depth even when keepoutdepth is set.
        takeTool(r, transform.diameter, transform.depth);
    }
    return true;
}

bool PartRoutingSound(const CadProject& part) {
    TraceScope trace("PartRoutingSound");
    const int32_t k = sizeOf(part.objects);
    // At least one element, so an empty part still has valid arrays. All flags start false and all
    // indexes -1, which leaves objects without an entry unrouted: three objects with entries {0,
    // -1} give flags {true, false, false}.
    const std::unique_ptr<bool[]> routed(new bool[std::max(k, 1)]());
    std::vector<int32_t> indexes(static_cast<std::size_t>(std::max(k, 1)), -1);
    const int32_t entries = std::min<int32_t>(k, static_cast<int32_t>(part.routindexes.size()));
    for (int32_t i = 0; i < entries; ++i) {
        const int32_t v = part.routindexes[static_cast<std::size_t>(i)];
        routed[i] = v >= 0;
        indexes[static_cast<std::size_t>(i)] = v;
    }
    return !RoutingRulesBroken({part.objects.data(), k, part.routs.data(), sizeOf(part.routs),
                                routed.get(), indexes.data(), k});
}

bool PartFitsDocument(const TForm_Mivelta& form, const CadProject& part, bool withrouting,
                      bool addstoblock) {
    auto parabolaIn = [](const std::vector<ObjectRecord>& records) {
        return std::any_of(records.begin(), records.end(),
                           [](const auto& r) { return r.objtype == ObjSpline; });
    };
    // The placement rebuilds every parabola of the block in the one slot past the last record.
    bool blockparabola = false;
    bool blockroutparabola = false;
    if (addstoblock) {
        // The count is clamped before it bounds reads of the global arrays.
        const int32_t count = std::clamp<int32_t>(form.objnum, 0, ObjectCapacity);
        for (int32_t i = 0; i < count; ++i) {
            blockparabola =
                blockparabola || (WindowSelectionArray[i] && ObjectArray[i].objtype == ObjSpline);
        }
        const RoutRange range = MergedRoutRange(form);
        for (int32_t r = range.first; r < range.end; ++r) {
            blockroutparabola = blockroutparabola || RoutObjectArray[r].objtype == ObjSpline;
        }
    }
    // One extra slot is enough however many parabolas there are: a part of 10 objects with three
    // of them asks for 11.
    const bool rebuild = blockparabola || parabolaIn(part.objects);
    if (!CapacityGuard(form.objnum, sizeOf(part.objects) + (rebuild ? 1 : 0))) {
        return false;
    }
    const bool routrebuild = blockroutparabola || parabolaIn(part.routs);
    // Rout room is asked for only when routing comes along and the drawing objects have already
    // fitted.
    return !withrouting ||
           CapacityGuard(form.tracecnt, sizeOf(part.routs) + (routrebuild ? 1 : 0));
}

int32_t InsertPartIntoDocument(TForm_Mivelta& form, const CadProject& part, bool front,
                               bool withrouting) {
    TraceScope trace("InsertPartIntoDocument");
    const int32_t k = sizeOf(part.objects);
    const int32_t r = withrouting ? sizeOf(part.routs) : 0;
    // Both bases are read before anything is inserted, so they name the first slot the part will
    // take.
    const int32_t objbase = front ? 0 : form.objnum;
    const int32_t routbase = front ? 0 : form.tracecnt;
    if (front) {
        if (!InsertRoutObjectsAtFront(part.routs.data(), r) ||
            !InsertDrawingObjectsAtFront(part.objects.data(), k)) {
            return 0;
        }
    } else {
        if (!AppendRoutObjects(part.routs.data(), r)) {
            return 0;
        }
        for (const ObjectRecord& record : part.objects) {
            AppendDrawingObject(record);
        }
    }
    // Marks the part's own slots and clears no others.
    std::fill(WindowSelectionArray + objbase, WindowSelectionArray + objbase + k, true);
    if (withrouting) {
        // Only the part's own objects: an entry beyond them would reroute an object of the
        // drawing onto the part's rout objects.
        const int32_t entries = std::min<int32_t>(k, static_cast<int32_t>(part.routindexes.size()));
        for (int32_t i = 0; i < entries; ++i) {
            const int32_t v = part.routindexes[static_cast<std::size_t>(i)];
            RoutedFlagArray[objbase + i] = v >= 0;
            // Flag and index are set together, with -1 for an unrouted object. Appended behind 40
            // rout objects, entry 2 becomes 42; at the front it stays 2.
            RoutIndexArray[objbase + i] = v >= 0 ? v + routbase : -1;
        }
    }
    return r;
}
