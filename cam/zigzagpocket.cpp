// The zig-zag pocket's lines, and the main window's eight members that append them as routed
// drawing objects.
#include "cam/zigzagpocket.h"

#include "app/Mivelta1.h"
#include "cam/generated.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "vcl/graphics.h"

#include <algorithm>

namespace {

// The zone along the stroke axis and the stepping axis, in 64 bits so that a zone spanning the
// whole machine range cannot overflow.
struct Axes {
    int64_t strokelow, strokehigh;
    int64_t steplow, stephigh;
};

// For vertical strokes the stroke axis is y and the stepping axis x, so the counting and line code
// below serves both cases.
Axes axesOf(const ZigZagZone& z, bool vertical) {
    return vertical ? Axes{z.top, z.bottom, z.left, z.right}
                    : Axes{z.left, z.right, z.top, z.bottom};
}

TPoint at(bool vertical, int64_t stroke, int64_t stepping) {
    // Both coordinates lie between the zone's own int32 edges.
    return vertical ? TPoint{int32_t(stepping), int32_t(stroke)}
                    : TPoint{int32_t(stroke), int32_t(stepping)};
}

} // namespace

ZigZagOrder ZigZagMemberOrder(int member) {
    // The flags count down with stepforward changing fastest. Member 6 is {false, true, false}:
    // horizontal strokes, the first from left to right, stepping from bottom to top.
    static const ZigZagOrder orders[8] = {
        {true, true, true},  {true, true, false},  {true, false, true},  {true, false, false},
        {false, true, true}, {false, true, false}, {false, false, true}, {false, false, false},
    };
    // A number outside 1 to 8 takes the nearest member (0 the first, 9 the eighth), so the index
    // stays inside the table.
    return orders[std::clamp(member, 1, 8) - 1];
}

ObjectRecord ZigZagLineRecord(const ZigZagLine& l, double diameter, double depth) {
    ObjectRecord line = EmptyObjectRecord;
    line.objtype = ObjLine;
    line.x1 = l.from.x;
    line.y1 = l.from.y;
    line.x2 = l.to.x;
    line.y2 = l.to.y;
    line.diameter = diameter;
    line.depth = depth;
    line.tapnumber = 0;
    return line;
}

int64_t ZigZagLineCount(const ZigZagZone& zone, int32_t step, const ZigZagOrder& order) {
    if (step < 1) {
        return 0;
    }
    const Axes a = axesOf(zone, order.vertical);
    const int64_t s = step;
    // A zone exactly two steps wide along the stepping axis still passes: its margins coincide,
    // free is 0 and the pocket has three lines.
    if (a.strokehigh - a.strokelow < 2 * s || a.stephigh - a.steplow < 2 * s) {
        return 0;
    }
    // With a stepping range of 0 to 35 and step 10 the margins stand at 10 and 25, so free is 15,
    // one whole step, and the count is 2 * 1 + 3 = 5.
    const int64_t free = (a.stephigh - s) - (a.steplow + s);
    return 2 * (free / s) + 3;
}

std::vector<ZigZagLine> ZigZagPocketLines(const ZigZagZone& zone, int32_t step,
                                          const ZigZagOrder& order, int64_t maxlines) {
    std::vector<ZigZagLine> lines;
    const int64_t count = ZigZagLineCount(zone, step, order);
    // Tested before the reserve, so that a count above the limit allocates nothing.
    if (count == 0 || count > maxlines) {
        return lines;
    }
    lines.reserve(size_t(count));
    const Axes a = axesOf(zone, order.vertical);
    const int64_t s = step;
    const int64_t low = a.strokelow + s, high = a.strokehigh - s;
    const int64_t sign = order.stepforward ? 1 : -1;
    const int64_t far = order.stepforward ? a.stephigh - s : a.steplow + s;
    int64_t t = order.stepforward ? a.steplow + s : a.stephigh - s;
    bool forward = order.firstforward;
    const bool v = order.vertical;
    for (;;) {
        const int64_t from = forward ? low : high, to = forward ? high : low;
        lines.push_back({at(v, from, t), at(v, to, t)});
        const int64_t remaining = (far - t) * sign;
        // The last link is shortened to what is left: with margins at 10 and 25 and step 10,
        // strokes lie at 10 and 20, the link covers 5 and the closing stroke lies at 25. When free
        // is a whole number of steps, that link has no length and the closing stroke runs back
        // over the one before.
        const int64_t next = t + sign * std::min(s, remaining);
        lines.push_back({at(v, to, t), at(v, to, next)});
        if (s > remaining) {
            lines.push_back({at(v, to, next), at(v, from, next)});
            return lines;
        }
        t += sign * s;
        // The next stroke starts on the side where the link ended, which keeps the lines end to
        // end.
        forward = !forward;
    }
}

// ======== the main window's members

namespace {

void zigzagPocket(TForm_Mivelta& f, int member, int32_t left, int32_t top, int32_t right,
                  int32_t bottom, int32_t step) {
    f.Canvas->Pen->Style = psSolid;
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    const ZigZagZone zone{left, top, right, bottom};
    const ZigZagOrder order = ZigZagMemberOrder(member);
    const int64_t count = ZigZagLineCount(zone, step, order);
    if (count == 0) {
        return;
    }
    // The whole pocket or nothing: a pocket cut short would leave the zone half cleared.
    const int32_t adding = int32_t(std::min<int64_t>(count, int64_t(ObjectCapacity) + 1));
    if (!CapacityGuard(f.objnum, adding) || !CapacityGuard(f.tracecnt, adding)) {
        return;
    }
    for (const ZigZagLine& l : ZigZagPocketLines(zone, step, order, count)) {
        // A refused append ends the pocket; lines already appended are not taken back here.
        if (!AppendRoutedObject(f, ZigZagLineRecord(l, f.drilldiameter, f.depthofcut))) {
            return;
        }
    }
}

} // namespace

// The members differ only in the number they pass on; a null form stands for the window the member
// is called on.
#define MIVELTA_ZIGZAG_MEMBER(n)                                                                   \
    void TForm_Mivelta::zigzag##n##pocketfunc(TForm_Mivelta* form, int32_t left, int32_t top,      \
                                              int32_t right, int32_t bottom, int32_t step) {       \
        TraceScope trace("TForm_Mivelta::zigzag" #n "pocketfunc");                                 \
        zigzagPocket(form != nullptr ? *form : *this, n, left, top, right, bottom, step);          \
    }
MIVELTA_ZIGZAG_MEMBER(1)
MIVELTA_ZIGZAG_MEMBER(2)
MIVELTA_ZIGZAG_MEMBER(3)
MIVELTA_ZIGZAG_MEMBER(4)
MIVELTA_ZIGZAG_MEMBER(5)
MIVELTA_ZIGZAG_MEMBER(6)
MIVELTA_ZIGZAG_MEMBER(7)
MIVELTA_ZIGZAG_MEMBER(8)
#undef MIVELTA_ZIGZAG_MEMBER
