#include "cam/leaders.h"

#include <cmath>
#include <cstdlib>

#include "model/construct.h"
#include "model/unitconv.h"

namespace {

// The angles turn with this value of pi, as the leaders always have.
constexpr double DegreePi = 3.14159265359;
constexpr int32_t FullTurn = 1296000; // 360 degrees in 1/3600 degree

// A point from coordinates worked out wider; `ok` is cleared when one leaves the machine range.
TPoint point(int64_t x, int64_t y, bool& ok) {
    ok = ok && FitsInt32(x) && FitsInt32(y);
    return ok ? TPoint{int32_t(x), int32_t(y)} : TPoint{};
}

// v rounded, clearing `ok` when it leaves the machine range.
int32_t rounded(double v, bool& ok) {
    int32_t out = 0;
    ok = RoundHalfAwayChecked(v, out) && ok;
    return out;
}

// A length rounded half away from zero, wider than a coordinate: a measured length may be longer
// than the machine range holds.
int64_t wide(double v, bool& ok) {
    if (!(std::fabs(v) < 1e18)) {
        ok = false;
        return 0;
    }
    return std::llround(v);
}

// The point (u, v) of the frame at `origin` turned by t degrees about it, rounded.
TPoint turned(TPoint origin, int64_t u, int64_t v, double t, bool& ok) {
    const double c = std::cos(t * DegreePi / 180.0), s = std::sin(t * DegreePi / 180.0);
    const double du = double(u), dv = double(v);
    const int32_t x = rounded(origin.x + du * c - dv * s, ok);
    const int32_t y = rounded(origin.y + du * s + dv * c, ok);
    return ok ? TPoint{x, y} : TPoint{};
}

// p mirrored across the infinite line through a and b (a != b) by its rounded foot.
TPoint mirrored(TPoint p, TPoint a, TPoint b, bool& ok) {
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double k = ((double(p.x) - a.x) * ux + (double(p.y) - a.y) * uy) / (ux * ux + uy * uy);
    const int32_t fx = rounded(a.x + k * ux, ok), fy = rounded(a.y + k * uy, ok);
    return point(2 * int64_t(fx) - p.x, 2 * int64_t(fy) - p.y, ok);
}

} // namespace

bool LeaderPointsCoincide(TPoint first, TPoint second) {
    return std::llabs(int64_t(second.x) - first.x) <= 10 &&
           std::llabs(int64_t(second.y) - first.y) <= 10;
}

double LeaderDirection(double px, double py, double qx, double qy) {
    const double dx = qx - px, dy = qy - py;
    if (std::fabs(dx) < 1e-6 && std::fabs(dy) < 1e-6) {
        return 0.0;
    }
    if (std::fabs(dx) < 1e-6) {
        return qy > py ? 90.0 : -90.0;
    }
    if (std::fabs(dy) < 1e-6) {
        return qx > px ? 0.0 : 180.0;
    }
    const double g = std::atan(dy / dx) * 180.0 / M_PI;
    if (qx > px && qy > py) {
        return g;
    }
    if (qx > px && qy < py) {
        return -std::fabs(g);
    }
    if (qx < px && qy > py) {
        return g + 180.0;
    }
    return g - 180.0;
}

std::array<LeaderSegment, 10> MeasurementLeaderLines(TPoint first, TPoint second, double sidex,
                                                     double sidey, const LeaderDimensions& dims,
                                                     double sideradius, double unitspercm,
                                                     bool* inrange) {
    bool ok = true;
    const bool swap = first.x > second.x;
    const TPoint p = swap ? second : first, q = swap ? first : second;
    const double t = LeaderDirection(p.x, p.y, q.x, q.y);
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    const int64_t l = wide(std::sqrt(dx * dx + dy * dy), ok);
    const int64_t lh = wide(std::sqrt(dx * dx + dy * dy) / 2.0, ok);
    const int64_t a = wide(dims.a * unitspercm, ok);
    const int64_t bh = wide(dims.b * unitspercm / 2.0, ok);
    const int64_t ch = wide(dims.c * unitspercm / 2.0, ok);
    const int64_t d = wide(dims.d * unitspercm, ok);
    const int64_t dh = wide(dims.d * unitspercm / 2.0, ok);
    const int64_t e = wide(dims.e * unitspercm, ok);
    const int64_t mid = -e - dh;
    const int64_t frame[10][4] = {
        {0, -e, 0, -e - d},
        {a, mid + bh, 0, mid},
        {0, mid, a, mid - bh},
        {a, mid - bh, a, mid + bh},
        {a, mid, lh - ch, mid},
        {l, -e, l, -e - d},
        {l - a, mid + bh, l, mid},
        {l, mid, l - a, mid - bh},
        {l - a, mid - bh, l - a, mid + bh},
        {l - a, mid, l - lh + ch, mid},
    };
    // The leader's side against the other, probed at a small distance from P (a zero tool still
    // tells the sides apart).
    const double r = sideradius > 0.0 ? sideradius : 1.0;
    const double st = std::sin(t * DegreePi / 180.0), ct = std::cos(t * DegreePi / 180.0);
    const double s1x = p.x + r * st - sidex, s1y = p.y - r * ct - sidey;
    const double s2x = p.x - r * st - sidex, s2y = p.y + r * ct - sidey;
    const bool mirror = (p.x != q.x || p.y != q.y) &&
                        s1x * s1x + s1y * s1y > s2x * s2x + s2y * s2y;
    std::array<LeaderSegment, 10> lines{};
    for (int k = 0; k < 10 && ok; ++k) {
        LeaderSegment& s = lines[k];
        s.from = turned(p, frame[k][0], frame[k][1], t, ok);
        s.to = turned(p, frame[k][2], frame[k][3], t, ok);
        if (mirror) {
            s.from = mirrored(s.from, p, q, ok);
            s.to = mirrored(s.to, p, q, ok);
        }
    }
    if (inrange != nullptr) {
        *inrange = ok;
    }
    return lines;
}

bool ReferenceCircleHasRadius(double c, double unitspercm) {
    bool ok = true;
    return wide(c * unitspercm / 2.0, ok) >= 1 && ok;
}

ReferenceLeader ReferenceLeaderRecords(TPoint centre, TPoint elbow, TPoint arrow,
                                       bool rectangular, const LeaderDimensions& dims,
                                       double unitspercm) {
    ReferenceLeader made;
    bool& ok = made.inrange;
    const int64_t a = wide(dims.a * unitspercm, ok);
    const int64_t ch = wide(dims.c * unitspercm / 2.0, ok);
    const int64_t dh = rectangular ? wide(dims.d * unitspercm / 2.0, ok) : ch;
    const double bh = dims.b * unitspercm / 2.0;
    const TPoint r = centre, k = elbow;
    const int64_t left = int64_t(r.x) - ch, right = int64_t(r.x) + ch;
    const int64_t top = int64_t(r.y) - dh, bottom = int64_t(r.y) + dh;
    std::vector<ObjectRecord>& out = made.records;
    if (rectangular) {
        const TPoint c1 = point(left, top, ok), c2 = point(right, top, ok),
                     c3 = point(right, bottom, ok), c4 = point(left, bottom, ok);
        out.push_back(LineRecord(c1, c2));
        out.push_back(LineRecord(c2, c3));
        out.push_back(LineRecord(c3, c4));
        out.push_back(LineRecord(c4, c1));
    } else {
        const TPoint start = point(right, r.y, ok);
        ObjectRecord circle = EmptyObjectRecord;
        circle.objtype = ObjCircle;
        circle.x3 = r.x;
        circle.y3 = r.y;
        circle.radius = int32_t(ch);
        circle.x1 = circle.x2 = start.x;
        circle.y1 = circle.y2 = start.y;
        circle.angle1 = 0;
        circle.angle2 = FullTurn;
        out.push_back(circle);
        point(left, r.y, ok); // the identifier's left side, where a connector may leave it
    }
    // The connector leaves from the first side that faces the elbow.
    if (k.x <= left) {
        out.push_back(LineRecord(point(left, r.y, ok), k));
    } else if (k.x >= right) {
        out.push_back(LineRecord(point(right, r.y, ok), k));
    } else if (k.y >= bottom) {
        out.push_back(LineRecord(point(r.x, bottom, ok), k));
    } else if (k.y <= top) {
        out.push_back(LineRecord(point(r.x, top, ok), k));
    }
    // The arrow's base lies the arrow's length back from the arrow point along the leader line;
    // an arrow point nearer to the elbow than that gets no arrowhead.
    const double lx = double(k.x) - arrow.x, ly = double(k.y) - arrow.y;
    const double length = std::sqrt(lx * lx + ly * ly);
    made.leaderline = out.size();
    if (length < double(a)) {
        out.push_back(LineRecord(k, arrow));
        return made;
    }
    const TPoint base = length == 0.0 ? arrow
                                      : TPoint{RoundHalfAway(arrow.x + lx * double(a) / length),
                                               RoundHalfAway(arrow.y + ly * double(a) / length)};
    out.push_back(LineRecord(k, base));
    const double t = LeaderDirection(k.x, k.y, base.x, base.y);
    const double vx = bh * std::sin(t * DegreePi / 180.0), vy = -bh * std::cos(t * DegreePi / 180.0);
    const TPoint g1{rounded(base.x + vx, ok), rounded(base.y + vy, ok)};
    const TPoint g2{rounded(base.x - vx, ok), rounded(base.y - vy, ok)};
    out.push_back(LineRecord(g1, g2));
    out.push_back(LineRecord(g1, arrow));
    out.push_back(LineRecord(g2, arrow));
    return made;
}
