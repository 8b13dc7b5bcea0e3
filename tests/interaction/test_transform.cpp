// The mirror and rotation of one object of each kind: the exact cases (mirror lines along the
// axes, taps, full circles, slivers whose ends meet, parabolas turned into rotated parabolas,
// angles added without being folded, a whole turn), the faults (a mirror line of zero length, a
// straight parabola, results beyond the machine range), and a property check over generated
// objects of every kind against a long double computation of the same transform.
#include "interaction/transform.h"

#include "cnc/millroutscript.h"
#include "cnc/routwalk.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/split.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/interaction/curvecheck.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::arcAt;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;
using namespace curvecheck;

P2 turned(P2 p, P2 c, LD degrees) {
    const LD t = degrees * Pi12 / 180.0L;
    const LD dx = p.x - c.x;
    const LD dy = p.y - c.y;
    return P2{c.x + dx * std::cos(t) - dy * std::sin(t), c.y + dx * std::sin(t) + dy * std::cos(t)};
}

P2 pt(int32_t x, int32_t y) {
    return P2{LD(x), LD(y)};
}

// An arc of one step (1/3600 degree) at 10 degrees on a circle of radius 2 cm: both its ends are
// stored on one point, yet it is no full circle.
ObjectRecord sliver() {
    ObjectRecord a = EmptyObjectRecord;
    a.objtype = ObjCircle;
    a.x3 = 56693, a.y3 = 56693, a.radius = 11339;
    a.angle1 = 36000, a.angle2 = 36001;
    a.x1 = a.x2 = 67860, a.y1 = a.y2 = 58662;
    a.diameter = 0.3175, a.depth = 0.2;
    return a;
}

// Points along an object's curve: a parabola from its first to its second end, an arc from
// its start to its end angle.
std::vector<P2> alongCurve(const ObjectRecord& r, int n) {
    std::vector<P2> out;
    for (int k = 0; k <= n; ++k) {
        const LD s = LD(k) / n;
        if (r.objtype == ObjCircle) {
            const LD a = (r.angle1 + s * (LD(r.angle2) - r.angle1)) / 3600.0L * Pi12 / 180.0L;
            out.push_back(P2{r.x3 + r.radius * std::cos(a), r.y3 + r.radius * std::sin(a)});
        } else {
            const LD x = r.x1 + s * (LD(r.x2) - r.x1);
            out.push_back(world(r, x, r.coefa * x * x + r.coefb * x + r.coefc));
        }
    }
    return out;
}

// The ends of an object in the drawing, unrounded.
std::vector<P2> endsOf(const ObjectRecord& r) {
    if (r.objtype == ObjSpline || r.objtype == ObjRotatedSpline) {
        return {world(r, r.x1, r.y1), world(r, r.x2, r.y2)};
    }
    return {pt(r.x1, r.y1), pt(r.x2, r.y2)};
}

// Whether the two pairs of points agree within `tol`, in either order.
bool sameEnds(const std::vector<P2>& a, const std::vector<P2>& b, LD tol) {
    return (apart(a[0], b[0]) <= tol && apart(a[1], b[1]) <= tol) ||
           (apart(a[0], b[1]) <= tol && apart(a[1], b[0]) <= tol);
}

class TransformTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        routingtest::clearDrawing();
    }

    static MirrorLine mirrorAbout(const ObjectRecord& l) {
        MirrorLine line;
        EXPECT_TRUE(MakeMirrorLine(l, line));
        return line;
    }

    // The vertex the parabola distance reports for a parabola.
    static TPoint vertexOf(const ObjectRecord& r) {
        compute.MinimumDistanceToSpline(r, 0, 0, true);
        return f().splinevertex;
    }

    // The image of `source` (put at index 0) about `l`: the record appended, or fails.
    static ObjectRecord imageAbout(const ObjectRecord& source, const ObjectRecord& l) {
        f().objnum = 0;
        addObject(source);
        EXPECT_TRUE(MirrorObject(ObjectArray[0], mirrorAbout(l)));
        EXPECT_EQ(f().objnum, 2);
        return ObjectArray[1];
    }

    // `source` (put at index 0) rotated in place by the completing click's routine.
    static ObjectRecord rotatedAbout(const ObjectRecord& source, TPoint c, double degrees) {
        f().objnum = 0;
        addObject(source);
        EXPECT_TRUE(RotateObject(0, c, degrees, false));
        EXPECT_EQ(f().objnum, 1);
        return ObjectArray[0];
    }

    static ObjectRecord parabola(double x1, double y1, double xm, double ym, double x2, double y2,
                                 bool horizontal = false) {
        f().objnum = 0;
        const ObjectRecord r = ObjectArray[addParabola(x1, y1, xm, ym, x2, y2, horizontal)];
        f().objnum = 0;
        return r;
    }
};

TEST_F(TransformTest, DirectionsOfTheAxesAndTheCentreItself) {
    const struct {
        TPoint to;
        double degrees;
    } cases[] = {{{10, 0}, 0.0},    {{0, 10}, 90.0},
                 {{0, -10}, -90.0}, {{-10, 0}, 180.0},
                 {{0, 0}, 0.0},     {{5, 5}, 45.0},
                 {{-5, 5}, 135.0},  {{-5, -5}, -135.0},
                 {{5, -5}, -45.0},  {{-10, 1}, 180.0 - std::atan(0.1) * DegreesPerRadian}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.to.x) + "," + std::to_string(c.to.y));
        EXPECT_NEAR(DirectionAngle(TPoint{0, 0}, c.to), c.degrees, 1e-9);
        EXPECT_NEAR(DirectionAngle(TPoint{1000, -70}, TPoint{1000 + c.to.x, -70 + c.to.y}),
                    c.degrees, 1e-9);
    }
}

TEST_F(TransformTest, MirrorImagesOfEveryKind) {
    const ObjectRecord vertical = lineAt(300, 100, 300, 400);   // x = k, drawn downward
    const ObjectRecord horizontal = lineAt(100, 250, 400, 250); // y = k, left to right
    const ObjectRecord leftward = lineAt(400, 250, 100, 250);   // y = k, right to left
    const int32_t k = mu(300);
    const int32_t h = mu(250);
    ObjectRecord tapped = pointAt(120, 140);
    tapped.tapnumber = 7;
    ObjectRecord tappedline = lineAt(120, 140, 180, 190);
    tappedline.tapnumber = 5;
    tappedline.depth = KeepOutDepth;
    const ObjectRecord circle = arcAt(150, 170, 40, 30, 390);
    const ObjectRecord plain = parabola(150, 200, 200, 240, 250, 200);

    struct Case {
        const char* name;
        ObjectRecord source;
        ObjectRecord line;
        std::function<void(const ObjectRecord& source, const ObjectRecord& image)> check;
    };
    const std::vector<Case> cases = {
        {"point about x = k keeps its tap", tapped, vertical,
         [&](const ObjectRecord& s, const ObjectRecord& m) {
             EXPECT_EQ(m.objtype, ObjPoint);
             EXPECT_EQ(m.x1, 2 * k - s.x1);
             EXPECT_EQ(m.y1, s.y1);
             EXPECT_EQ(m.x2, m.x1);
             EXPECT_EQ(m.y2, m.y1);
             EXPECT_EQ(m.tapnumber, 7);
         }},
        {"point about y = k", tapped, horizontal,
         [&](const ObjectRecord& s, const ObjectRecord& m) {
             EXPECT_EQ(m.x1, s.x1);
             EXPECT_EQ(m.y1, 2 * h - s.y1);
             EXPECT_EQ(m.tapnumber, 7);
         }},
        {"line about x = k: tap 0, keep-out depth kept", tappedline, vertical,
         [&](const ObjectRecord& s, const ObjectRecord& m) {
             EXPECT_EQ(m.objtype, ObjLine);
             EXPECT_EQ(m.x1, 2 * k - s.x1);
             EXPECT_EQ(m.y1, s.y1);
             EXPECT_EQ(m.x2, 2 * k - s.x2);
             EXPECT_EQ(m.y2, s.y2);
             EXPECT_EQ(m.tapnumber, 0);
             EXPECT_EQ(m.depth, KeepOutDepth);
             EXPECT_EQ(m.diameter, s.diameter);
         }},
        {"line about y = k", tappedline, leftward,
         [&](const ObjectRecord& s, const ObjectRecord& m) {
             EXPECT_EQ(m.x1, s.x1);
             EXPECT_EQ(m.y1, 2 * h - s.y1);
             EXPECT_EQ(m.x2, s.x2);
             EXPECT_EQ(m.y2, 2 * h - s.y2);
         }},
        {"full circle keeps its angles, ends where its start angle puts them", circle, vertical,
         [&](const ObjectRecord& s, const ObjectRecord& m) {
             EXPECT_EQ(m.objtype, ObjCircle);
             EXPECT_EQ(m.x3, 2 * k - s.x3);
             EXPECT_EQ(m.y3, s.y3);
             EXPECT_EQ(m.radius, s.radius);
             EXPECT_EQ(m.angle1, s.angle1);
             EXPECT_EQ(m.angle2, s.angle2);
             EXPECT_NEAR(m.x1, m.x3 + m.radius * std::sqrt(3.0) / 2.0, 1.0); // at 30 degrees
             EXPECT_NEAR(m.y1, m.y3 + m.radius / 2.0, 1.0);
             EXPECT_EQ(m.x2, m.x1);
             EXPECT_EQ(m.y2, m.y1);
             EXPECT_TRUE(cutAsDrawn(m));
         }},
        // Kept at its angles, its image would stand 3.9 cm from the mirrored drawing, at 10
        // degrees of the mirrored circle in place of 170.
        {"a sliver whose ends meet goes where the mirror puts it", sliver(), vertical,
         [&](const ObjectRecord& s, const ObjectRecord& m) {
             EXPECT_EQ(m.objtype, ObjCircle);
             EXPECT_EQ(m.x3, 2 * k - s.x3);
             EXPECT_EQ(m.y3, s.y3);
             EXPECT_EQ(m.radius, s.radius);
             EXPECT_EQ(m.angle1, 648000 - s.angle2); // 2 x 90 degrees - the end angle
             EXPECT_EQ(m.angle2, m.angle1 + 1);
             EXPECT_EQ(m.x1, 2 * k - s.x1);
             EXPECT_EQ(m.y1, s.y1);
             EXPECT_EQ(m.x2, m.x1);
             EXPECT_EQ(m.y2, m.y1);
             EXPECT_TRUE(cutAsDrawn(m));
         }},
        {"plain parabola about a left-to-right horizontal line", plain, horizontal,
         [&](const ObjectRecord& s, const ObjectRecord& m) {
             EXPECT_EQ(m.objtype, ObjRotatedSpline);
             EXPECT_EQ(m.radius, -648000);
             const TPoint v = vertexOf(s);
             EXPECT_EQ(m.angle1, v.x);
             EXPECT_EQ(m.angle2, 2 * h - v.y);
             EXPECT_EQ(m.tapnumber, 0);
         }},
        {"plain parabola about a right-to-left horizontal line", plain, leftward,
         [&](const ObjectRecord&, const ObjectRecord& m) {
             EXPECT_EQ(m.objtype, ObjRotatedSpline);
             EXPECT_EQ(m.radius, 648000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ObjectRecord image = imageAbout(c.source, c.line);
        EXPECT_EQ(ObjectArray[0], c.source) << "the source stays";
        c.check(c.source, image);
    }
}

TEST_F(TransformTest, RotationsOfEveryKind) {
    const TPoint c{mu(300), mu(250)};
    const ObjectRecord plain = parabola(150, 200, 200, 240, 250, 200);
    ObjectRecord rotated = parabola(200, 150, 240, 200, 200, 250, true);
    ASSERT_EQ(rotated.objtype, ObjRotatedSpline);
    ObjectRecord tapped = pointAt(340, 210);
    tapped.tapnumber = 4;

    struct Case {
        const char* name;
        ObjectRecord source;
        double degrees;
        std::function<void(const ObjectRecord& source, const ObjectRecord& result)> check;
    };
    const std::vector<Case> cases = {
        {"point by 90 keeps its tap", tapped, 90.0,
         [&](const ObjectRecord& s, const ObjectRecord& r) {
             EXPECT_EQ(r.x1, c.x - (s.y1 - c.y));
             EXPECT_EQ(r.y1, c.y + (s.x1 - c.x));
             EXPECT_EQ(r.x2, r.x1);
             EXPECT_EQ(r.y2, r.y1);
             EXPECT_EQ(r.tapnumber, 4);
         }},
        {"line by a typed 360 stays", lineAt(120, 140, 180, 190), 360.0,
         [&](const ObjectRecord& s, const ObjectRecord& r) { EXPECT_EQ(r, s); }},
        {"line by -90", lineAt(320, 140, 380, 190), -90.0,
         [&](const ObjectRecord& s, const ObjectRecord& r) {
             EXPECT_EQ(r.x1, c.x + (s.y1 - c.y));
             EXPECT_EQ(r.y1, c.y - (s.x1 - c.x));
             EXPECT_EQ(r.x2, c.x + (s.y2 - c.y));
             EXPECT_EQ(r.y2, c.y - (s.x2 - c.x));
         }},
        {"full circle keeps its angles, ends where its start angle puts them",
         arcAt(150, 170, 40, -90, 270), 37.0,
         [&](const ObjectRecord& s, const ObjectRecord& r) {
             ASSERT_TRUE(cutAsDrawn(s));
             const P2 centre = turned(pt(s.x3, s.y3), pt(c.x, c.y), 37.0);
             EXPECT_EQ(r.x3, RoundHalfAway(double(centre.x)));
             EXPECT_EQ(r.y3, RoundHalfAway(double(centre.y)));
             EXPECT_EQ(r.radius, s.radius);
             EXPECT_EQ(r.angle1, s.angle1);
             EXPECT_EQ(r.angle2, s.angle2);
             EXPECT_EQ(r.x1, r.x3); // at -90 degrees
             EXPECT_EQ(r.y1, r.y3 - r.radius);
             EXPECT_EQ(r.x2, r.x1);
             EXPECT_EQ(r.y2, r.y1);
             EXPECT_TRUE(cutAsDrawn(r));
         }},
        {"full circle from angle 0 still ends at angle 0", arcAt(150, 170, 40, 0, 360), 37.0,
         [&](const ObjectRecord&, const ObjectRecord& r) {
             EXPECT_EQ(r.x1, r.x3 + r.radius);
             EXPECT_EQ(r.y1, r.y3);
             EXPECT_TRUE(cutAsDrawn(r));
         }},
        // Kept at its angles, it would stay at 10 degrees of the turned circle, 2.8 cm from
        // where the turn puts it.
        {"a sliver whose ends meet turns with its angles", sliver(), 90.0,
         [&](const ObjectRecord& s, const ObjectRecord& r) {
             const P2 centre = turned(pt(s.x3, s.y3), pt(c.x, c.y), 90.0);
             const P2 end = turned(pt(s.x1, s.y1), pt(c.x, c.y), 90.0);
             EXPECT_EQ(r.x3, RoundHalfAway(double(centre.x)));
             EXPECT_EQ(r.y3, RoundHalfAway(double(centre.y)));
             EXPECT_EQ(r.radius, s.radius);
             EXPECT_EQ(r.angle1, s.angle1 + 324000);
             EXPECT_EQ(r.angle2, s.angle2 + 324000);
             EXPECT_NEAR(r.x1, double(end.x), 1.0);
             EXPECT_NEAR(r.y1, double(end.y), 1.0);
             EXPECT_EQ(r.x2, r.x1);
             EXPECT_EQ(r.y2, r.y1);
             EXPECT_TRUE(cutAsDrawn(r));
         }},
        {"plain parabola by 90: measured from its vertex", plain, 90.0,
         [&](const ObjectRecord& s, const ObjectRecord& r) {
             EXPECT_EQ(r.objtype, ObjRotatedSpline);
             EXPECT_EQ(r.radius, 324000);
             const TPoint v = vertexOf(s);
             const P2 t = turned(pt(v.x, v.y), pt(c.x, c.y), 90.0);
             EXPECT_EQ(r.angle1, int32_t(std::trunc(double(t.x))));
             EXPECT_EQ(r.angle2, int32_t(std::trunc(double(t.y))));
             EXPECT_EQ(r.x1, s.x1 - v.x);
             EXPECT_EQ(r.y1, s.y1 - v.y);
             EXPECT_EQ(r.x2, s.x2 - v.x);
             EXPECT_EQ(r.y2, s.y2 - v.y);
         }},
        {"rotated parabola by a typed 360 adds 0", rotated, 360.0,
         [&](const ObjectRecord& s, const ObjectRecord& r) {
             EXPECT_EQ(r.radius, s.radius);
             EXPECT_NEAR(r.angle1, s.angle1, 1);
             EXPECT_NEAR(r.angle2, s.angle2, 1);
             EXPECT_EQ(r.x1, s.x1);
             EXPECT_EQ(r.coefa, s.coefa);
         }},
        {"rotated parabola by 200 turns the short way", rotated, 200.0,
         [&](const ObjectRecord& s, const ObjectRecord& r) {
             EXPECT_EQ(r.radius, s.radius - 576000);
             const P2 t = turned(pt(s.angle1, s.angle2), pt(c.x, c.y), 200.0);
             EXPECT_EQ(r.angle1, int32_t(std::trunc(double(t.x))));
             EXPECT_EQ(r.angle2, int32_t(std::trunc(double(t.y))));
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.check(k.source, rotatedAbout(k.source, c, k.degrees));
    }

    // Turned again and again, the angle grows past a whole turn: it is never folded back.
    f().objnum = 0;
    addObject(rotated);
    for (int k = 0; k < 3; ++k) {
        ASSERT_TRUE(RotateObject(0, c, 170.0, false));
    }
    EXPECT_EQ(ObjectArray[0].radius, rotated.radius + 3 * 612000);
}

TEST_F(TransformTest, RefusalsLeaveTheDrawingAsItWas) {
    // A mirror line of zero length has no direction.
    MirrorLine line;
    EXPECT_FALSE(MakeMirrorLine(lineAt(200, 200, 200, 200), line));

    // Objects near the edge of the machine range, and transforms that would carry them past it.
    const int32_t big = std::numeric_limits<int32_t>::max() - 1000;
    ObjectRecord far = EmptyObjectRecord;
    far.objtype = ObjLine;
    far.x1 = far.y1 = big;
    far.x2 = far.y2 = big - 500;
    ObjectRecord farpoint = EmptyObjectRecord;
    farpoint.objtype = ObjPoint;
    farpoint.x1 = farpoint.x2 = -big;
    ObjectRecord farcircle = arcAt(100, 100, 20, 0, 360);
    farcircle.x3 = big - 10;
    farcircle.radius = 100000;
    ObjectRecord belowzero = EmptyObjectRecord; // the line x = -2000
    belowzero.objtype = ObjLine;
    belowzero.x1 = belowzero.x2 = -2000;
    belowzero.y2 = 100;

    struct Case {
        const char* name;
        ObjectRecord source;
        std::function<bool()> transform;
    };
    const std::vector<Case> cases = {
        {"line mirrored past the range", far,
         [&] { return MirrorObject(ObjectArray[0], mirrorAbout(belowzero)); }},
        {"line turned past the range", far,
         [] {
             return RotateObject(0, TPoint{0, 0}, 45.0, false);
         }},
        {"point turned past the range", farpoint,
         [] {
             return RotateObject(0, TPoint{5000, 0}, 180.0, false);
         }},
        {"full circle whose start would leave the range", farcircle,
         [] {
             return RotateObject(0, TPoint{0, 0}, 0.0, false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f().objnum = 0;
        addObject(c.source);
        EXPECT_FALSE(c.transform());
        EXPECT_EQ(f().objnum, 1);
        EXPECT_EQ(ObjectArray[0], c.source);
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

// A parabola whose three points lie on one line has no vertex: its first end serves as the
// frame's origin, so the result lies on the transformed line and not a billion units away.
TEST_F(TransformTest, AStraightParabolaIsFramedAtItsFirstEnd) {
    ObjectRecord straight = EmptyObjectRecord;
    straight.objtype = ObjSpline;
    straight.x1 = mu(150);
    straight.y1 = mu(200);
    straight.x3 = mu(200);
    straight.y3 = mu(220);
    straight.x2 = mu(250);
    straight.y2 = mu(240);
    straight.coefb = 0.4;
    straight.coefc = straight.y1 - 0.4 * straight.x1;
    ASSERT_EQ(vertexOf(straight).x, 1000000000);
    const TPoint c{mu(300), mu(300)};

    const ObjectRecord r = rotatedAbout(straight, c, 30.0);
    ASSERT_EQ(r.objtype, ObjRotatedSpline);
    const P2 first = turned(pt(straight.x1, straight.y1), pt(c.x, c.y), 30.0);
    EXPECT_NEAR(double(r.angle1), double(first.x), 1.0);
    EXPECT_NEAR(double(r.angle2), double(first.y), 1.0);
    const P2 last = turned(pt(straight.x2, straight.y2), pt(c.x, c.y), 30.0);
    EXPECT_TRUE(sameEnds(endsOf(r), {first, last}, 2.0));

    const ObjectRecord l = lineAt(100, 100, 400, 300);
    const ObjectRecord m = imageAbout(straight, l);
    ASSERT_EQ(m.objtype, ObjRotatedSpline);
    const P2 a = reflected(pt(straight.x1, straight.y1), l);
    const P2 b = reflected(pt(straight.x2, straight.y2), l);
    EXPECT_TRUE(sameEnds(endsOf(m), {a, b}, 2.0));
    EXPECT_NEAR(double(m.angle1), double(a.x), 1.0);
}

// Parabolas typed in either unit through three points whose middle one lies 1 to 50 % of the
// span from an end, plain and turned, near the origin and far from it, each mirrored about lines
// at odd angles: every point of the source's curve mirrored exactly lies within 2 units of the
// image, and its ends are the mirrored ends. Through the rounded images of the three points, a
// middle point 1 or 5 % from an end left the image up to 14 units off along its length.
TEST_F(TransformTest, MirroredParabolasFollowTheExactImageWhereverTheMiddlePointLies) {
    struct Source {
        const char* name;
        bool metric;
        double span;      // machine units
        double curvature; // a of y = a (x - vertex)^2, machine units
        int32_t turn;     // 1/3600 degree; 0 for a plain parabola
        TPoint at;        // the frame's origin of a turned one, the first end of a plain one
    };
    const Source sources[] = {
        {"plain, metric, near the origin", true, 40000, 3e-5, 0, {20000, 30000}},
        {"plain, inches, far out", false, 6000, -4e-4, 0, {1500000, 900000}},
        {"turned, metric, far out", true, 50000, -2e-5, 437777, {1200000, 1400000}},
        {"turned, inches", false, 12000, 1e-4, -1003333, {300000, 250000}},
    };
    const double fractions[] = {0.01, 0.05, 0.2, 0.5};
    const ObjectRecord lines[] = {lineAt(120, 310, 470, 95), lineAt(410, 60, 233, 480),
                                  lineAt(35, 70, 440, 121)};
    for (const Source& src : sources) {
        if (src.metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
        const double unit = src.metric ? unitconv.unitspercm : unitconv.unitsperinch;
        for (const double fraction : fractions) {
            // The vertex a fifth of the span before the first end; typed as the dialog takes it,
            // in the unit, three decimals.
            const double x0 = src.turn == 0 ? src.at.x : -src.span / 3.0;
            const double y0 = src.turn == 0 ? src.at.y : -1000.0;
            auto typed = [&](double machine) { return std::round(machine / unit * 1000) / 1000; };
            auto at = [&](double s) {
                const double x = x0 + s * src.span;
                const double d = x - (x0 - src.span / 5.0);
                return std::array<double, 2>{typed(x), typed(y0 + src.curvature * d * d)};
            };
            const auto a = at(0.0);
            const auto m = at(fraction);
            const auto b = at(1.0);
            f().objnum = 0;
            drawobject.SpineUsing3Points(a[0], a[1], m[0], m[1], b[0], b[1], false, false);
            ASSERT_FALSE(splinefailed);
            ObjectRecord s = ObjectArray[0];
            if (src.turn != 0) {
                s.objtype = ObjRotatedSpline;
                s.radius = src.turn;
                s.angle1 = src.at.x;
                s.angle2 = src.at.y;
            }
            for (const ObjectRecord& l : lines) {
                SCOPED_TRACE(std::string(src.name) + ", middle at " + std::to_string(fraction) +
                             ", line " + std::to_string(l.x1) + "," + std::to_string(l.y1));
                const auto mirror = [&](P2 p) { return reflected(p, l); };
                const ObjectRecord image = imageAbout(s, l);
                ASSERT_EQ(image.objtype, ObjRotatedSpline);
                EXPECT_EQ(image.radius,
                          RoundHalfAway(2.0 * mirrorAbout(l).phi * 3600.0 - src.turn - 648000.0))
                    << "the angle a'";
                const std::vector<P2> ends = endsOf(s);
                EXPECT_TRUE(sameEnds(endsOf(image), {mirror(ends[0]), mirror(ends[1])}, 2.0));
                LD worst = 0;
                for (const P2 p : alongCurve(s, 200)) {
                    worst = std::max(worst, offCurve(image, mirror(p)));
                }
                EXPECT_LE(double(worst), 2.0) << "off the exact image along the curve";
            }
        }
    }
    f().metricfunc(&f());
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

// Generated objects of every kind, each mirrored about a generated line and rotated about a
// generated centre by a generated angle; every result is checked against the same transform
// computed in long double: the ends carried within 2 machine units, the curves of arcs and
// parabolas through the transformed points of the source curve, distances from the centre kept.
TEST_F(TransformTest, GeneratedObjectsFollowTheirTransformWithinTwoUnits) {
    std::mt19937 random(2027);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    auto pointNear = [&](P2 c, double r) {
        return TPoint{RoundHalfAway(double(c.x) + uniform(-r, r)),
                      RoundHalfAway(double(c.y) + uniform(-r, r))};
    };
    const P2 middle{LD(mu(300)), LD(mu(250))};
    // One object of a kind, built as the program builds it (arcs and parabolas by their
    // constructions); false when the construction refused the generated points.
    auto generate = [&](int kind, ObjectRecord& r) {
        f().objnum = 0;
        ObjectArray[0] = EmptyObjectRecord;
        // A rotated parabola's own points lie about its frame's origin.
        const TPoint a = pointNear(kind == ObjRotatedSpline ? P2{0, 0} : middle, 30000);
        if (kind == ObjPoint || kind == ObjLine) {
            const TPoint b = pointNear(middle, 30000);
            r = EmptyObjectRecord;
            r.objtype = kind;
            r.x1 = a.x;
            r.y1 = a.y;
            r.x2 = kind == ObjPoint ? a.x : b.x;
            r.y2 = kind == ObjPoint ? a.y : b.y;
            return true;
        }
        if (kind == ObjCircle) {
            const double radius = uniform(2000, 20000);
            const double from = uniform(-180, 180);
            const double span = uniform(30, 300);
            double p[3][2];
            for (int k = 0; k < 3; ++k) {
                const double t = (from + span * k / 2.0) * Pi / 180.0;
                p[k][0] = RoundHalfAway(a.x + radius * std::cos(t));
                p[k][1] = RoundHalfAway(a.y + radius * std::sin(t));
            }
            drawobject.ArcUsing3Points(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1], true);
            if (arcfailed) {
                arcfailed = 0;
                return false;
            }
        } else {
            // About a vertex near the curve: y = k (x - a.x)^2 + a.y.
            const double k = (random() % 2 ? 1.0 : -1.0) * uniform(5e-6, 5e-5);
            auto y = [&](double x) { return RoundHalfAway(a.y + k * (x - a.x) * (x - a.x)); };
            const double x1 = RoundHalfAway(a.x - uniform(3000, 25000));
            const double x2 = RoundHalfAway(a.x + uniform(3000, 25000));
            // A middle point well inside, as drawn ones are: three points close together would
            // magnify the rounding of the transformed points along the whole curve.
            const double xm = RoundHalfAway(uniform(x1 + (x2 - x1) / 3, x2 - (x2 - x1) / 3));
            drawobject.SpineUsing3Points(x1, y(x1), xm, y(xm), x2, y(x2), true, false);
            if (splinefailed) {
                splinefailed = 0;
                return false;
            }
        }
        r = ObjectArray[0];
        if (kind == ObjRotatedSpline) {
            r.objtype = ObjRotatedSpline;
            r.radius = RoundHalfAway(uniform(-1296000, 1296000));
            const TPoint t = pointNear(middle, 20000);
            r.angle1 = t.x;
            r.angle2 = t.y;
        }
        return true;
    };

    // The result of a curve: its ends and every transformed point of the source curve on it.
    auto expectCurve = [&](const ObjectRecord& s, const ObjectRecord& r,
                           const std::function<P2(P2)>& map) {
        std::vector<P2> ends;
        for (P2 e : endsOf(s)) {
            ends.push_back(map(e));
        }
        EXPECT_TRUE(sameEnds(endsOf(r), ends, 2.0))
            << "the ends: " << double(endsOf(r)[0].x) << "," << double(endsOf(r)[0].y) << " "
            << double(endsOf(r)[1].x) << "," << double(endsOf(r)[1].y) << " vs "
            << double(ends[0].x) << "," << double(ends[0].y) << " " << double(ends[1].x) << ","
            << double(ends[1].y) << " type " << r.objtype << " radius " << r.radius;
        for (P2 p : alongCurve(s, 8)) {
            const P2 q = map(p);
            const LD off = offCurve(r, q);
            EXPECT_LE(double(off), 2.0) << "a point of the curve";
        }
    };

    const int kinds[] = {ObjPoint, ObjLine, ObjCircle, ObjSpline, ObjRotatedSpline};
    int checked = 0;
    for (int round = 0; round < 200; ++round) {
        for (int kind : kinds) {
            ObjectRecord s;
            if (!generate(kind, s)) {
                continue;
            }
            SCOPED_TRACE("round " + std::to_string(round) + ", kind " + std::to_string(kind));
            const TPoint c = pointNear(middle, 20000);
            const double degrees = uniform(-360, 360);
            const TPoint la = pointNear(middle, 40000);
            const TPoint lb = pointNear(middle, 40000);
            const ObjectRecord l = LineRecord(la, lb);
            const auto turn = [&](P2 p) { return turned(p, pt(c.x, c.y), degrees); };
            const auto mirror = [&](P2 p) { return reflected(p, l); };

            const ObjectRecord r = rotatedAbout(s, c, degrees);
            const ObjectRecord m = imageAbout(s, l);
            if (kind == ObjPoint || kind == ObjLine) {
                EXPECT_TRUE(sameEnds(endsOf(r), {turn(pt(s.x1, s.y1)), turn(pt(s.x2, s.y2))}, 2.0));
                EXPECT_TRUE(
                    sameEnds(endsOf(m), {mirror(pt(s.x1, s.y1)), mirror(pt(s.x2, s.y2))}, 2.0));
                // The line is the perpendicular bisector of a point and its image; the distance
                // from the centre is kept.
                const P2 mid{(LD(s.x1) + m.x1) / 2, (LD(s.y1) + m.y1) / 2};
                EXPECT_LE(double(apart(mirror(mid), mid)), 2.0);
                EXPECT_NEAR(double(apart(pt(r.x1, r.y1), pt(c.x, c.y))),
                            double(apart(pt(s.x1, s.y1), pt(c.x, c.y))), 2.0);
            } else {
                {
                    SCOPED_TRACE("rotated by " + std::to_string(degrees));
                    expectCurve(s, r, turn);
                }
                SCOPED_TRACE("mirrored");
                expectCurve(s, m, mirror);
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 150) << "too many generated objects were refused";
    EXPECT_TRUE(vcltest::seam().boxes.empty());
}

// Generated short, flat arcs (chords of 3 to 20,000 units on circles of radius 3,000 to 600,000)
// as the centre dialog stores them, each mirrored about a generated line and turned about a
// generated centre by a generated angle. Through its three moved points such an arc may be
// refused, come back on another circle or bowed the other way; every result must be the source's
// circle moved: its centre within a hundredth of the radius (2 units at least) of the exact image
// of the source's centre, the same radius within that much (the same exactly when moved whole),
// and every point of it within 3 units of the exact transform of the source's point.
TEST_F(TransformTest, ShortFlatArcsKeepTheirCircle) {
    std::mt19937 random(4119);
    auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random);
    };
    const P2 middle{LD(mu(300)), LD(mu(250))};
    int whole = 0;
    for (int round = 0; round < 600; ++round) {
        const double radius = std::exp(uniform(std::log(3000.0), std::log(600000.0)));
        const double chord = std::exp(uniform(std::log(3.0), std::log(20000.0)));
        ObjectRecord s = EmptyObjectRecord;
        s.objtype = ObjCircle;
        s.radius = RoundHalfAway(radius);
        s.angle1 = RoundHalfAway(uniform(-648000, 648000));
        s.angle2 = s.angle1 +
                   std::max(1, RoundHalfAway(2.0 * std::asin(std::min(1.0, chord / 2.0 / radius)) *
                                             DegreesPerRadian * 3600.0));
        // Its middle near the middle of the work area.
        const double m = (s.angle1 / 3600.0 + s.angle2 / 3600.0) / 2.0 * Pi / 180.0;
        s.x3 = RoundHalfAway(double(middle.x) - s.radius * std::cos(m));
        s.y3 = RoundHalfAway(double(middle.y) - s.radius * std::sin(m));
        const P2 a = alongCurve(s, 1)[0];
        const P2 b = alongCurve(s, 1)[1];
        s.x1 = RoundHalfAway(double(a.x)), s.y1 = RoundHalfAway(double(a.y));
        s.x2 = RoundHalfAway(double(b.x)), s.y2 = RoundHalfAway(double(b.y));
        if (s.x1 == s.x2 && s.y1 == s.y2) {
            continue; // a sliver: the first row of the tests above
        }
        const TPoint c = TPoint{RoundHalfAway(double(middle.x) + uniform(-20000, 20000)),
                                RoundHalfAway(double(middle.y) + uniform(-20000, 20000))};
        const double degrees = uniform(-360, 360);
        const ObjectRecord l =
            LineRecord(TPoint{RoundHalfAway(double(middle.x) + uniform(-40000, 40000)),
                              RoundHalfAway(double(middle.y) + uniform(-40000, 40000))},
                       TPoint{RoundHalfAway(double(middle.x) + uniform(-40000, 40000)),
                              RoundHalfAway(double(middle.y) + uniform(-40000, 40000))});
        SCOPED_TRACE("round " + std::to_string(round) + ", radius " + std::to_string(s.radius) +
                     ", sweep " + std::to_string(s.angle2 - s.angle1));
        const auto turn = [&](P2 p) { return turned(p, pt(c.x, c.y), degrees); };
        const auto mirror = [&](P2 p) { return reflected(p, l); };
        // A line along the arc's chord, moved the same way: its ends are where the ends of the
        // arc's neighbours go.
        const ObjectRecord span = LineRecord(TPoint{s.x1, s.y1}, TPoint{s.x2, s.y2});
        const struct {
            const char* name;
            ObjectRecord result;
            std::function<P2(P2)> map;
            bool reversed;
            ObjectRecord edge;
        } results[] = {
            {"rotated", rotatedAbout(s, c, degrees), turn, false, rotatedAbout(span, c, degrees)},
            {"mirrored", imageAbout(s, l), mirror, true, imageAbout(span, l)}};
        for (const auto& r : results) {
            SCOPED_TRACE(r.name);
            const ObjectRecord& m = r.result;
            if (m.objtype != ObjCircle) {
                ADD_FAILURE() << "no arc made";
                continue;
            }
            const LD slack = std::max(2.0L, LD(s.radius) / 100);
            EXPECT_LE(double(apart(pt(m.x3, m.y3), r.map(pt(s.x3, s.y3)))), double(slack))
                << "the centre";
            EXPECT_LE(std::abs(m.radius - s.radius), double(slack));
            whole += m.radius == s.radius;
            const std::vector<P2> image = alongCurve(m, 8);
            const std::vector<P2> source = alongCurve(s, 8);
            for (int k = 0; k <= 8; ++k) {
                EXPECT_LE(
                    double(apart(image[size_t(k)], r.map(source[size_t(r.reversed ? 8 - k : k)]))),
                    3.0)
                    << "point " << k << " of 8";
            }
            EXPECT_TRUE(cutAsDrawn(m));
            // Joined to them as before: the contour stays one chain for the routing.
            const ObjectRecord& e = r.edge;
            const TPoint first = r.reversed ? TPoint{e.x2, e.y2} : TPoint{e.x1, e.y1};
            const TPoint last = r.reversed ? TPoint{e.x1, e.y1} : TPoint{e.x2, e.y2};
            EXPECT_TRUE(m.x1 == first.x && m.y1 == first.y && m.x2 == last.x && m.y2 == last.y)
                << "ends (" << m.x1 << ", " << m.y1 << ") (" << m.x2 << ", " << m.y2
                << ") where the chord's went (" << first.x << ", " << first.y << ") (" << last.x
                << ", " << last.y << ")";
        }
    }
    EXPECT_GE(whole, 600) << "too few results kept the radius: " << whole;
    EXPECT_TRUE(vcltest::seam().boxes.empty()) << "a message was shown";
}

// Arcs a little short of a whole turn (a circle left open for an entry or a tab, 340 to 359.5
// degrees) on circles of 1 to 5 cm, as the three-point arcs are stored, mirrored about sloping
// lines and turned. Their ends lie close together: through the rounded images of the ends the
// construction found another circle, and a 359.5-degree arc of 2 cm came back with its far side
// 44 units off its mirror image. Every result must be the source's circle moved: its centre and
// radius within the rounding (3 and 2 units), every moved point of the source within 3 units of
// it, its sweep kept, and its ends where the moved chord's ends go (the ends of its neighbours).
// Moved whole from near the half turn, a result ran past 360 degrees (110 to 469.5), and Break
// then refused every point of it beyond 360: its angles must stay within -360..360 degrees and
// every moved point of the source must break it.
TEST_F(TransformTest, NearlyWholeArcsKeepTheirCircle) {
    const double radii[] = {5669.29, 11338.58, 28346.46}; // 1, 2 and 5 cm
    const double sweeps[] = {340.0, 350.0, 355.0, 358.0, 359.5};
    const double slopes[] = {37.0, 101.0, -143.0};
    const P2 middle{LD(mu(300)), LD(mu(250))};
    int round = 0;
    for (const double radius : radii) {
        for (const double sweep : sweeps) {
            for (const double slope : slopes) {
                ++round;
                // The arc through three rounded points of it, its gap turning from case to case.
                const double from = slope + 13.0 * round;
                double p[3][2];
                for (int k = 0; k < 3; ++k) {
                    const double t = (from + sweep * k / 2.0) * Pi / 180.0;
                    p[k][0] = RoundHalfAway(double(middle.x) + radius * std::cos(t));
                    p[k][1] = RoundHalfAway(double(middle.y) + radius * std::sin(t));
                }
                f().objnum = 0;
                drawobject.ArcUsing3Points(p[0][0], p[0][1], p[1][0], p[1][1], p[2][0], p[2][1],
                                           true);
                ASSERT_EQ(arcfailed, 0);
                const ObjectRecord s = ObjectArray[0];
                const double t = slope * Pi / 180.0;
                const TPoint la{RoundHalfAway(double(middle.x) + 3000.0),
                                RoundHalfAway(double(middle.y) - 2000.0)};
                const TPoint lb{RoundHalfAway(la.x + 50000.0 * std::cos(t)),
                                RoundHalfAway(la.y + 50000.0 * std::sin(t))};
                const ObjectRecord l = LineRecord(la, lb);
                const TPoint c{RoundHalfAway(double(middle.x) - 7000.0),
                               RoundHalfAway(double(middle.y) + 4000.0)};
                const ObjectRecord chord = LineRecord(TPoint{s.x1, s.y1}, TPoint{s.x2, s.y2});
                const struct {
                    const char* name;
                    ObjectRecord result;
                    std::function<P2(P2)> map;
                    bool reversed;
                    ObjectRecord edge;
                } results[] = {{"mirrored", imageAbout(s, l), [&](P2 q) { return reflected(q, l); },
                                true, imageAbout(chord, l)},
                               {"turned", rotatedAbout(s, c, slope),
                                [&](P2 q) { return turned(q, pt(c.x, c.y), slope); }, false,
                                rotatedAbout(chord, c, slope)}};
                for (const auto& r : results) {
                    SCOPED_TRACE(std::string(r.name) + ", radius " + std::to_string(s.radius) +
                                 ", sweep " + std::to_string(s.angle2 - s.angle1) + ", slope " +
                                 std::to_string(slope));
                    const ObjectRecord& m = r.result;
                    ASSERT_EQ(m.objtype, ObjCircle);
                    EXPECT_LE(double(apart(pt(m.x3, m.y3), r.map(pt(s.x3, s.y3)))), 3.0)
                        << "the centre";
                    EXPECT_LE(std::abs(m.radius - s.radius), 2);
                    EXPECT_NEAR(m.angle2 - m.angle1, s.angle2 - s.angle1, 36) << "the sweep";
                    LD worst = 0;
                    for (P2 q : alongCurve(s, 72)) {
                        worst = std::max(worst, offCurve(m, r.map(q)));
                    }
                    EXPECT_LE(double(worst), 3.0) << "the farthest moved point off the result";
                    EXPECT_TRUE(m.angle1 >= -1296000 && m.angle2 <= 1296000)
                        << "angles " << m.angle1 << " to " << m.angle2;
                    const std::vector<P2> along = alongCurve(s, 36);
                    int unbroken = 0;
                    for (size_t k = 1; k + 1 < along.size(); ++k) {
                        const P2 q = r.map(along[k]);
                        SplitPieces pieces;
                        unbroken += SplitArc(m, RoundHalfAway(double(q.x)),
                                             RoundHalfAway(double(q.y)), pieces)
                                        ? 0
                                        : 1;
                    }
                    EXPECT_EQ(unbroken, 0) << "moved points of the source Break refused";
                    const ObjectRecord& e = r.edge;
                    const TPoint first = r.reversed ? TPoint{e.x2, e.y2} : TPoint{e.x1, e.y1};
                    const TPoint last = r.reversed ? TPoint{e.x1, e.y1} : TPoint{e.x2, e.y2};
                    EXPECT_TRUE(m.x1 == first.x && m.y1 == first.y && m.x2 == last.x &&
                                m.y2 == last.y)
                        << "the ends";
                    EXPECT_TRUE(cutAsDrawn(m));
                }
            }
        }
    }
    EXPECT_TRUE(vcltest::seam().boxes.empty()) << "a message was shown";
}

} // namespace
