#include "cam/leaders.h"

#include <cmath>
#include <cstdlib>

#include "model/construct.h"
#include "model/unitconv.h"

namespace {

// The angles turn with this value of pi, as the leaders always have.
constexpr double DegreePi = 3.14159265359;
constexpr int32_t FullTurn = 1296000; // 360 degrees in 1/3600 degree

TPoint offsetPoint(TPoint p, int32_t u, int32_t v) {
    return TPoint{p.x + u, p.y + v};
}

// p turned about `origin` by t degrees, rounded.
TPoint turned(TPoint p, TPoint origin, double t) {
    const double c = std::cos(t * DegreePi / 180.0), s = std::sin(t * DegreePi / 180.0);
    const double dx = double(p.x) - origin.x, dy = double(p.y) - origin.y;
    return TPoint{RoundHalfAway(origin.x + dx * c - dy * s),
                  RoundHalfAway(origin.y + dx * s + dy * c)};
}

// p mirrored across the infinite line through a and b (a != b) by its rounded foot.
TPoint mirrored(TPoint p, TPoint a, TPoint b) {
    const double ux = double(b.x) - a.x, uy = double(b.y) - a.y;
    const double k = ((double(p.x) - a.x) * ux + (double(p.y) - a.y) * uy) / (ux * ux + uy * uy);
    const int32_t fx = RoundHalfAway(a.x + k * ux), fy = RoundHalfAway(a.y + k * uy);
    return TPoint{2 * fx - p.x, 2 * fy - p.y};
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
                                                     double sideradius, double unitspercm) {
    const bool swap = first.x > second.x;
    const TPoint p = swap ? second : first, q = swap ? first : second;
    const double t = LeaderDirection(p.x, p.y, q.x, q.y);
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    const int32_t l = RoundHalfAway(std::sqrt(dx * dx + dy * dy));
    const int32_t lh = RoundHalfAway(std::sqrt(dx * dx + dy * dy) / 2.0);
    const int32_t a = RoundHalfAway(dims.a * unitspercm);
    const int32_t bh = RoundHalfAway(dims.b * unitspercm / 2.0);
    const int32_t ch = RoundHalfAway(dims.c * unitspercm / 2.0);
    const int32_t d = RoundHalfAway(dims.d * unitspercm);
    const int32_t dh = RoundHalfAway(dims.d * unitspercm / 2.0);
    const int32_t e = RoundHalfAway(dims.e * unitspercm);
    const int32_t mid = -e - dh;
    const int32_t frame[10][4] = {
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
    for (int k = 0; k < 10; ++k) {
        LeaderSegment& s = lines[k];
        s.from = turned(offsetPoint(p, frame[k][0], frame[k][1]), p, t);
        s.to = turned(offsetPoint(p, frame[k][2], frame[k][3]), p, t);
        if (mirror) {
            s.from = mirrored(s.from, p, q);
            s.to = mirrored(s.to, p, q);
        }
    }
    return lines;
}

ReferenceLeader ReferenceLeaderRecords(TPoint centre, TPoint elbow, TPoint arrow,
                                       bool rectangular, const LeaderDimensions& dims,
                                       double unitspercm) {
    const int32_t a = RoundHalfAway(dims.a * unitspercm);
    const int32_t ch = RoundHalfAway(dims.c * unitspercm / 2.0);
    const int32_t dh = rectangular ? RoundHalfAway(dims.d * unitspercm / 2.0) : ch;
    const double bh = dims.b * unitspercm / 2.0;
    const TPoint r = centre, k = elbow;
    ReferenceLeader made;
    std::vector<ObjectRecord>& out = made.records;
    if (rectangular) {
        const TPoint c1{r.x - ch, r.y - dh}, c2{r.x + ch, r.y - dh}, c3{r.x + ch, r.y + dh},
            c4{r.x - ch, r.y + dh};
        out.push_back(LineRecord(c1, c2));
        out.push_back(LineRecord(c2, c3));
        out.push_back(LineRecord(c3, c4));
        out.push_back(LineRecord(c4, c1));
    } else {
        ObjectRecord circle = EmptyObjectRecord;
        circle.objtype = ObjCircle;
        circle.x3 = r.x;
        circle.y3 = r.y;
        circle.radius = ch;
        circle.x1 = circle.x2 = r.x + ch;
        circle.y1 = circle.y2 = r.y;
        circle.angle1 = 0;
        circle.angle2 = FullTurn;
        out.push_back(circle);
    }
    // The connector leaves from the first side that faces the elbow.
    if (k.x <= r.x - ch) {
        out.push_back(LineRecord({r.x - ch, r.y}, k));
    } else if (k.x >= r.x + ch) {
        out.push_back(LineRecord({r.x + ch, r.y}, k));
    } else if (k.y >= r.y + dh) {
        out.push_back(LineRecord({r.x, r.y + dh}, k));
    } else if (k.y <= r.y - dh) {
        out.push_back(LineRecord({r.x, r.y - dh}, k));
    }
    // The arrow's base lies the arrow's length back from the arrow point along the leader line;
    // an arrow point nearer to the elbow than that gets no arrowhead.
    const double lx = double(k.x) - arrow.x, ly = double(k.y) - arrow.y;
    const double length = std::sqrt(lx * lx + ly * ly);
    made.leaderline = out.size();
    if (length < a) {
        out.push_back(LineRecord(k, arrow));
        return made;
    }
    const TPoint base = length == 0.0 ? arrow
                                      : TPoint{RoundHalfAway(arrow.x + lx * a / length),
                                               RoundHalfAway(arrow.y + ly * a / length)};
    out.push_back(LineRecord(k, base));
    const double t = LeaderDirection(k.x, k.y, base.x, base.y);
    const double vx = bh * std::sin(t * DegreePi / 180.0), vy = -bh * std::cos(t * DegreePi / 180.0);
    const TPoint g1{RoundHalfAway(base.x + vx), RoundHalfAway(base.y + vy)};
    const TPoint g2{RoundHalfAway(base.x - vx), RoundHalfAway(base.y - vy)};
    out.push_back(LineRecord(g1, g2));
    out.push_back(LineRecord(g1, arrow));
    out.push_back(LineRecord(g2, arrow));
    return made;
}
