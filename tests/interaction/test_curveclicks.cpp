// Arcs and parabolas through the editing clicks, some routed: mirror and rotation by window
// (typed, and by mouse with its preview; DUPLICATE on and off) over seeded random curves of every
// start angle carry each curve where the transform puts it, leave arcs the cut takes as drawn and
// the routing whole, and Undo gives the drawing back; Break cuts arcs passing 0 and 180 degrees,
// in each form the three-point construction stores them, at the crossing; the point command's
// snapped points (nearest, intersection) lie on the curves.
#include "interaction/clicksteps.h"

#include "cnc/millroutscript.h"
#include "cnc/routwalk.h"
#include "dialogs/Circle_parameters.h"
#include "dialogs/Input_parameter.h"
#include "interaction/routing.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "tests/interaction/curvecheck.h"
#include "tests/interaction/enginefixture.h"
#include "tests/interaction/routingcheck.h"
#include "vcl/forms.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using enginetest::EngineTest;
using routingtest::addObject;
using routingtest::addParabola;
using routingtest::clearDrawing;
using routingtest::drawing;
using routingtest::expectRoutingConsistent;
using routingtest::lineAt;
using routingtest::mu;
using routingtest::pointAt;
using namespace curvecheck;

// The middle of an arc by its angles.
P2 arcMiddle(const ObjectRecord& r) {
    const LD m = (LD(r.angle1) + r.angle2) / 2.0L / 3600.0L * Pi12 / 180.0L;
    return P2{r.x3 + r.radius * std::cos(m), r.y3 + r.radius * std::sin(m)};
}

// What an undo must give back.
struct Document {
    std::vector<ObjectRecord> objects;
    std::vector<ObjectRecord> routs;
    std::vector<bool> routed;
    std::vector<int32_t> routindexes;

    bool operator==(const Document& o) const {
        return objects == o.objects && routs == o.routs && routed == o.routed &&
               routindexes == o.routindexes;
    }
};

Document document() {
    const TForm_Mivelta& f = *Form_Mivelta;
    Document d;
    d.objects = drawing();
    d.routs.assign(RoutObjectArray, RoutObjectArray + f.tracecnt);
    d.routed.assign(RoutedFlagArray, RoutedFlagArray + f.objnum);
    d.routindexes.assign(RoutIndexArray, RoutIndexArray + f.objnum);
    return d;
}

class CurveClicksTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_InputParameter);
        Application->CreateForm(&Form_CircleParameters);
        clearDrawing();
    }

    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }
    bool coin() { return random_() % 2 == 1; }

    // The point of the circle about c with radius r at `degrees`, in unzoomed pixels.
    static P2 onCircle(P2 c, LD r, LD degrees) {
        const LD t = degrees * Pi12 / 180.0L;
        return P2{c.x + r * std::cos(t), c.y + r * std::sin(t)};
    }

    // An arc drawn by the three-point construction through its start, middle and end (pixels);
    // its index.
    int32_t arcFromTo(P2 c, LD r, LD from, LD span) {
        const P2 a = onCircle(c, r, from);
        const P2 m = onCircle(c, r, from + span / 2);
        const P2 e = onCircle(c, r, from + span);
        ObjectArray[f().objnum] = EmptyObjectRecord;
        drawobject.ArcUsing3Points(mu(double(a.x)), mu(double(a.y)), mu(double(m.x)),
                                   mu(double(m.y)), mu(double(e.x)), mu(double(e.y)), true);
        EXPECT_EQ(arcfailed, 0) << "fixture arc";
        const int32_t k = f().objnum - 1;
        RoutedFlagArray[k] = false;
        RoutIndexArray[k] = -1;
        return k;
    }

    int32_t randomArc(P2 lo, P2 hi) {
        const P2 c{uniform(double(lo.x), double(hi.x)), uniform(double(lo.y), double(hi.y))};
        return arcFromTo(c, uniform(20, 80), uniform(-180, 180), uniform(30, 330));
    }

    static void noCommand() {
        f().mirrorseg = f().rotateseg = f().winchk = f().inputrotation = false;
        f().mirrorsegsel = f().copyseg = f().drawline = f().oriset = f().pasteseg = false;
        f().inputrotenter = f().pt2set = false;
        f().breakseg = f().breaksegsel = false;
        f().drawpoint = false;
    }

    // Object snap on with only the kinds given.
    static void snapOnly(bool TForm_Mivelta::*kind) {
        f().snapon = true;
        f().snapgrid = false;
        for (bool TForm_Mivelta::*k :
             {&TForm_Mivelta::snapnearest, &TForm_Mivelta::snapcenter, &TForm_Mivelta::snapmidpoint,
              &TForm_Mivelta::snapendpoint, &TForm_Mivelta::snapvertex, &TForm_Mivelta::snaptangent,
              &TForm_Mivelta::snappoint, &TForm_Mivelta::snapintersection}) {
            f().*k = k == kind;
        }
    }

    std::mt19937 random_{2026};
};

// The result of one object against its source carried by `map`: an arc's centre, radius, span
// and middle, a parabola's ends and points along it, a point's place.
void expectCarried(const ObjectRecord& s, const ObjectRecord& r, const std::function<P2(P2)>& map) {
    ASSERT_EQ(r.objtype == ObjCircle, s.objtype == ObjCircle);
    if (s.objtype == ObjCircle) {
        // Rebuilt through three rounded points: the circle may shift by a few units, the curve
        // not.
        const P2 a = map(P2{LD(s.x1), LD(s.y1)});
        const P2 b = map(P2{LD(s.x2), LD(s.y2)});
        const P2 ra{LD(r.x1), LD(r.y1)};
        const P2 rb{LD(r.x2), LD(r.y2)};
        EXPECT_TRUE((apart(ra, a) <= 2 && apart(rb, b) <= 2) ||
                    (apart(ra, b) <= 2 && apart(rb, a) <= 2))
            << "the arc's ends";
        EXPECT_NEAR(LD(r.angle2) - r.angle1, LD(s.angle2) - s.angle1, 360) << "span";
        EXPECT_LE(apart(arcMiddle(r), map(arcMiddle(s))), 3.0L) << "the arc's middle";
        for (int k = 1; k < 8; ++k) {
            const LD t = (s.angle1 + (LD(s.angle2) - s.angle1) * k / 8) / 3600.0L * Pi12 / 180.0L;
            const P2 q = map(P2{s.x3 + s.radius * std::cos(t), s.y3 + s.radius * std::sin(t)});
            EXPECT_LE(offCurve(r, q), 2.0L) << "a point of the arc";
        }
        EXPECT_TRUE(cutAsDrawn(r)) << "angles " << r.angle1 << ".." << r.angle2;
        return;
    }
    if (s.objtype == ObjPoint) {
        EXPECT_LE(apart(P2{LD(r.x1), LD(r.y1)}, map(P2{LD(s.x1), LD(s.y1)})), 1.0L);
        return;
    }
    const P2 a = map(world(s, s.x1, s.y1));
    const P2 b = map(world(s, s.x2, s.y2));
    const P2 ra = world(r, r.x1, r.y1);
    const P2 rb = world(r, r.x2, r.y2);
    EXPECT_TRUE((apart(ra, a) <= 2 && apart(rb, b) <= 2) ||
                (apart(ra, b) <= 2 && apart(rb, a) <= 2))
        << "the parabola's ends";
    for (int k = 1; k < 8; ++k) {
        const LD x = s.x1 + (LD(s.x2) - s.x1) * k / 8;
        EXPECT_LE(offCurve(r, map(world(s, x, s.coefa * x * x + s.coefb * x + s.coefc))), 2.0L)
            << "a point of the parabola";
    }
}

TEST_F(CurveClicksTest, MirrorAndRotationByWindowCarryEveryCurveAndUndoGivesTheDrawingBack) {
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        clearDrawing();
        noCommand();
        // The mirror line, outside the windows below; arcs of every start, two parabolas (one
        // sideways, so rotated), a drill point; every second object routed.
        addObject(lineAt(600, 80, 720, 500));
        for (int k = 0; k < 4; ++k) {
            randomArc(P2{150, 150}, P2{400, 400});
        }
        addParabola(200, 300, 240, 340, 290, 310);
        addParabola(300, 200, 330, 260, 300, 320, true);
        addObject(pointAt(250, 250));
        for (int32_t k = 1; k < f().objnum; k += 2) {
            ASSERT_TRUE(RoutDrawingObject(f(), k, f().tracecnt, false));
            ++f().tracecnt;
        }
        drawobject.Undo();
        const Document before = document();
        const std::vector<ObjectRecord> sources(before.objects.begin() + 1, before.objects.end());
        f().duplicate = coin();
        const int form = int(random_() % 3); // mirror, typed rotation, rotation by mouse
        f().mirrorseg = form == 0;
        f().rotateseg = form != 0;
        f().inputrotation = form == 1;
        f().winchk = true;
        click(100, 100);
        click(500, 500);
        ASSERT_TRUE(f().mirrorsegsel);
        if (form == 0) {
            click(660, 290); // on the mirror line
        } else if (form == 1) {
            char angle[32];
            std::snprintf(angle, sizeof angle, "%.3f", uniform(-359, 359));
            Form_InputParameter->Edit_X1->Text = angle;
            Form_InputParameter->Butn_Continue->Click();
            ASSERT_TRUE(f().inputrotenter);
            click(int(uniform(200, 400)), int(uniform(200, 400)));
        } else {
            const int cx = int(uniform(200, 400));
            const int cy = int(uniform(200, 400));
            click(cx, cy);
            click(cx + 50, cy + 7);
            for (int k = 0; k < 40; ++k) { // the preview turns the copies round and round
                move(int(cx + 60 * std::cos(k * 0.3)), int(cy + 60 * std::sin(k * 0.3)));
            }
            click(cx - 30, cy + 40);
        }
        ASSERT_FALSE(f().mirrorsegsel) << "the operation did not complete";
        expectRoutingConsistent("after the transform");

        // The results are the last objects, in their sources' order.
        const size_t n = sources.size();
        ASSERT_EQ(size_t(f().objnum), f().duplicate ? before.objects.size() + n : 1 + n);
        const ObjectRecord l = before.objects[0];
        const P2 c{LD(f().basepoint.x), LD(f().basepoint.y)};
        const LD degrees = f().inputvalue;
        const std::function<P2(P2)> map = [&](P2 p) {
            if (form != 0) {
                const LD t = degrees * Pi12 / 180.0L;
                const LD dx = p.x - c.x;
                const LD dy = p.y - c.y;
                return P2{c.x + dx * std::cos(t) - dy * std::sin(t),
                          c.y + dx * std::sin(t) + dy * std::cos(t)};
            }
            const LD dx = LD(l.x2) - l.x1;
            const LD dy = LD(l.y2) - l.y1;
            const LD t = ((p.x - l.x1) * dx + (p.y - l.y1) * dy) / (dx * dx + dy * dy);
            return P2{2 * (l.x1 + t * dx) - p.x, 2 * (l.y1 + t * dy) - p.y};
        };
        for (size_t k = 0; k < n; ++k) {
            SCOPED_TRACE("object " + std::to_string(k + 1) + " of kind " +
                         std::to_string(sources[k].objtype));
            expectCarried(sources[k], ObjectArray[size_t(f().objnum) - n + k], map);
        }

        noCommand();
        f().UndoClkfunc();
        EXPECT_TRUE(document() == before) << "the undo gives back the drawing and its routing";
    }
}

TEST_F(CurveClicksTest, BreakingAnArcAnywhereLeavesTwoPiecesThatMeetAtTheCrossing) {
    // Arcs as the three-point construction stores them: passing 0 degrees, passing 180 (stored
    // from 150 to 210, and from -190 to 10 when drawn the long way round from 170), cut on either
    // side of the turn.
    const struct {
        LD from, span, at; // degrees, and where along the span the support crosses
    } cases[] = {
        {-30, 60, 0.25},  {-30, 60, 0.75},  {150, 60, 0.25},  {150, 60, 0.75},
        {170, 200, 0.03}, {170, 200, 0.5},  {170, 200, 0.97}, {-170, 200, 0.1},
        {-170, 200, 0.9}, {-100, 330, 0.3}, {45, 300, 0.6},   {100, 40, 0.5},
    };
    bool routed = false;
    for (const auto& k : cases) {
        SCOPED_TRACE("arc from " + std::to_string(double(k.from)) + " over " +
                     std::to_string(double(k.span)) + ", cut at " + std::to_string(double(k.at)));
        routed = !routed;
        clearDrawing();
        noCommand();
        const P2 c{300, 280};
        const LD r = 100;
        arcFromTo(c, r, k.from, k.span);
        addObject(lineAt(50, 60, 70, 80));
        if (routed) {
            ASSERT_TRUE(RoutDrawingObject(f(), 1, 0, false));
            ASSERT_TRUE(RoutDrawingObject(f(), 0, 1, false));
            f().tracecnt = 2;
        }
        // The support: a radial line across the arc.
        const LD cut = k.from + k.span * k.at;
        const P2 in = onCircle(c, r - 30, cut);
        const P2 out = onCircle(c, r + 30, cut);
        addObject(lineAt(double(in.x), double(in.y), double(out.x), double(out.y)));
        drawobject.Undo();
        const Document before = document();
        const ObjectRecord arc = ObjectArray[0];

        f().breakseg = true;
        const P2 onarc = onCircle(c, r, cut + (k.at < 0.5 ? 0.15L : -0.15L) * k.span);
        click(int(std::lround(double(onarc.x))), int(std::lround(double(onarc.y))));
        ASSERT_TRUE(f().breaksegsel);
        const P2 onsupport = onCircle(c, r + 10, cut);
        click(int(std::lround(double(onsupport.x))), int(std::lround(double(onsupport.y))));
        expectRoutingConsistent("after the break");

        ASSERT_EQ(f().objnum, 4) << "the arc was not broken (angles " << arc.angle1 << ".."
                                 << arc.angle2 << ")";
        const ObjectRecord& first = ObjectArray[2];
        const ObjectRecord& second = ObjectArray[3];
        EXPECT_EQ(first.angle1, arc.angle1);
        EXPECT_EQ(second.angle2, arc.angle2);
        EXPECT_EQ(first.angle2, second.angle1);
        EXPECT_EQ(first.x2, second.x1);
        EXPECT_EQ(first.y2, second.y1);
        EXPECT_TRUE(cutAsDrawn(first)) << first.angle1 << ".." << first.angle2;
        EXPECT_TRUE(cutAsDrawn(second)) << second.angle1 << ".." << second.angle2;
        LD at = LD(first.angle2) / 3600.0L;
        while (at - cut > 180) {
            at -= 360;
        }
        while (cut - at > 180) {
            at += 360;
        }
        EXPECT_NEAR(double(at), double(cut), 0.5) << "the cut lies at the crossing";
        EXPECT_FALSE(RoutedFlagArray[2] || RoutedFlagArray[3]) << "the pieces are unrouted";

        noCommand();
        f().UndoClkfunc();
        EXPECT_TRUE(document() == before) << "the undo gives back the arc and its routing";
    }
}

// Whole circles as the commands store them, starting at 0 (the circle by clicks), at 90 degrees
// (typed -270..90), at -360 and at 180 (typed -180..180), cut by a radial line just past their
// start, just before it, across the opposite side and near a quarter: two pieces that meet at the
// crossing and make up the whole turn; a cut at the start itself (within ten units) breaks nothing.
TEST_F(CurveClicksTest, BreakingAWholeCircleNearItsStartLeavesTwoPiecesOfTheWholeTurn) {
    const P2 c{300, 280};
    const LD r = 100; // 28,346 units: 0.05 degree is 25 units
    const LD starts[][2] = {{0, 360}, {-270, 90}, {-360, 0}, {-180, 180}};
    const LD cuts[] = {0.05, -0.05, 180, 91, 0.005};
    for (const auto& range : starts) {
        for (const LD offset : cuts) {
            SCOPED_TRACE("circle " + std::to_string(double(range[0])) + ".." +
                         std::to_string(double(range[1])) + ", cut at start + " +
                         std::to_string(double(offset)));
            clearDrawing();
            noCommand();
            ObjectRecord circle = EmptyObjectRecord;
            circle.objtype = ObjCircle;
            circle.x3 = mu(double(c.x));
            circle.y3 = mu(double(c.y));
            circle.radius = mu(double(r));
            circle.angle1 = int32_t(range[0] * 3600);
            circle.angle2 = int32_t(range[1] * 3600);
            const P2 s = onCircle(P2{LD(circle.x3), LD(circle.y3)}, circle.radius, range[0]);
            circle.x1 = circle.x2 = int32_t(std::lround(double(s.x)));
            circle.y1 = circle.y2 = int32_t(std::lround(double(s.y)));
            addObject(circle);
            const LD cut = range[0] + offset;
            const P2 in = onCircle(c, r - 30, cut);
            const P2 out = onCircle(c, r + 30, cut);
            addObject(lineAt(double(in.x), double(in.y), double(out.x), double(out.y)));
            drawobject.Undo();

            f().breakseg = true;
            const P2 onarc = onCircle(c, r, cut + 120);
            click(int(std::lround(double(onarc.x))), int(std::lround(double(onarc.y))));
            ASSERT_TRUE(f().breaksegsel);
            const P2 onsupport = onCircle(c, r + 10, cut);
            click(int(std::lround(double(onsupport.x))), int(std::lround(double(onsupport.y))));
            expectRoutingConsistent("after the break");
            if (offset == LD(0.005)) {
                EXPECT_EQ(f().objnum, 2) << "a cut at the start breaks nothing";
                continue;
            }
            ASSERT_EQ(f().objnum, 3);
            const ObjectRecord& first = ObjectArray[1];
            const ObjectRecord& second = ObjectArray[2];
            EXPECT_EQ(first.angle1, circle.angle1);
            EXPECT_EQ(second.angle2, circle.angle2);
            EXPECT_EQ(first.angle2, second.angle1);
            EXPECT_LT(first.angle1, first.angle2);
            EXPECT_LT(second.angle1, second.angle2);
            EXPECT_EQ(first.x2, second.x1);
            EXPECT_EQ(first.y2, second.y1);
            EXPECT_EQ(first.x1, circle.x1);
            EXPECT_EQ(second.x2, circle.x2);
            EXPECT_TRUE(cutAsDrawn(first)) << first.angle1 << ".." << first.angle2;
            EXPECT_TRUE(cutAsDrawn(second)) << second.angle1 << ".." << second.angle2;
            // The split angle names the crossing, a whole turn either way.
            const LD at = std::remainder(LD(first.angle2) / 3600.0L - cut, 360.0L);
            EXPECT_NEAR(double(at), 0.0, 0.01);
        }
    }
}

// Arcs broken by crossing arcs and whole circles: random arcs on either side of 0 and 180 degrees,
// each crossed away from its ends by a support whose centre lies 30 to 150 degrees off the arc's
// radius there, the support picked a little along itself from the crossing. Two pieces that meet
// on both circles at the crossing and are cut as drawn.
TEST_F(CurveClicksTest, ArcsBrokenByArcsAndCirclesMeetOnBothCircles) {
    int broken = 0;
    const int cases = 80;
    for (int n = 0; n < cases; ++n) {
        clearDrawing();
        noCommand();
        const P2 c1{LD(uniform(250, 450)), LD(uniform(200, 350))};
        const LD r1 = uniform(30, 120);
        const LD from = uniform(-180, 180), span = uniform(40, 340);
        const LD at = uniform(0.1, 0.9);
        arcFromTo(c1, r1, from, span);
        const LD cut = from + span * at;
        const P2 X = onCircle(c1, r1, cut);
        const LD r2 = uniform(20, 120);
        const LD phi = cut + (coin() ? 1 : -1) * uniform(30, 150);
        const P2 c2{X.x + r2 * std::cos(phi * Pi12 / 180), X.y + r2 * std::sin(phi * Pi12 / 180)};
        const LD back = phi + 180; // the crossing seen from the support's centre
        const bool whole = coin();
        if (whole) {
            ObjectRecord circle = EmptyObjectRecord;
            circle.objtype = ObjCircle;
            circle.x3 = mu(double(c2.x));
            circle.y3 = mu(double(c2.y));
            circle.radius = mu(double(r2));
            circle.angle2 = 1296000;
            circle.x1 = circle.x2 = circle.x3 + circle.radius;
            circle.y1 = circle.y2 = circle.y3;
            addObject(circle);
        } else {
            const LD s2 = uniform(40, 200);
            arcFromTo(c2, r2, back - s2 * uniform(0.2, 0.8), s2);
        }
        drawobject.Undo();
        const ObjectRecord arc = ObjectArray[0];
        const ObjectRecord support = ObjectArray[1];
        const std::string where = "case " + std::to_string(n) + (whole ? ", circle" : ", arc");
        SCOPED_TRACE(where);
        f().breakseg = true;
        const P2 onarc = onCircle(c1, r1, cut + (at < 0.5 ? 0.3L : -0.3L) * span);
        click(int(std::lround(double(onarc.x))), int(std::lround(double(onarc.y))));
        const P2 onsupport = onCircle(c2, r2, back + 4.0L / r2 * 180 / Pi12);
        f().MseMovedfunc(&f(), int(std::lround(double(onsupport.x))),
                         int(std::lround(double(onsupport.y))));
        if (!f().breaksegsel || f().breakobj != 0 || f().nearestobj != 1) {
            f().breakseg = f().breaksegsel = false;
            continue; // the other object lies nearer the click
        }
        click(int(std::lround(double(onsupport.x))), int(std::lround(double(onsupport.y))));
        f().breakseg = f().breaksegsel = false;
        expectRoutingConsistent("after the break");
        ASSERT_EQ(f().objnum, 3) << "arc " << arc.angle1 << ".." << arc.angle2 << ", support "
                                 << support.angle1 << ".." << support.angle2;
        ++broken;
        const ObjectRecord& first = ObjectArray[1];
        const ObjectRecord& second = ObjectArray[2];
        EXPECT_EQ(first.angle1, arc.angle1);
        EXPECT_EQ(second.angle2, arc.angle2);
        EXPECT_EQ(first.angle2, second.angle1);
        EXPECT_EQ(first.x2, second.x1);
        EXPECT_EQ(first.y2, second.y1);
        const double px = first.x2, py = first.y2;
        EXPECT_NEAR(std::hypot(px - arc.x3, py - arc.y3), arc.radius, 3);
        EXPECT_NEAR(std::hypot(px - support.x3, py - support.y3), support.radius, 3);
        EXPECT_NEAR(px, mu(double(X.x)), 30);
        EXPECT_NEAR(py, mu(double(X.y)), 30);
        EXPECT_TRUE(cutAsDrawn(first)) << first.angle1 << ".." << first.angle2;
        EXPECT_TRUE(cutAsDrawn(second)) << second.angle1 << ".." << second.angle2;
    }
    EXPECT_GT(broken, cases * 9 / 10);
}

// A parabola and a whole circle 1.5 km and 1 km out, seen at zoom 8, crossing twice 8.7 mm apart.
// The parabola's stored coefficients are some 1e14 there: the walk must still catch the crossing
// the click is near, for the parabola broken by the circle and the circle by the parabola.
TEST_F(CurveClicksTest, FarOutEachCrossingOfAParabolaAndACircleBreaksWhereClicked) {
    const LD x0 = -850379528, y0 = -595267269;
    const LD a = -0.000545144245, h = x0 + 1714, k = y0 + 1602;
    ObjectRecord parabola = EmptyObjectRecord;
    parabola.objtype = ObjSpline;
    parabola.coefa = double(a);
    parabola.coefb = double(-2 * a * h);
    parabola.coefc = double(a * h * h + k);
    auto curve = [&](LD x) { return parabola.coefa * x * x + parabola.coefb * x + parabola.coefc; };
    parabola.x1 = int32_t(x0 - 4000);
    parabola.x2 = int32_t(x0 + 4000);
    parabola.x3 = int32_t(x0);
    parabola.y1 = int32_t(std::lround(double(curve(parabola.x1))));
    parabola.y2 = int32_t(std::lround(double(curve(parabola.x2))));
    parabola.y3 = int32_t(std::lround(double(curve(parabola.x3))));
    ObjectRecord circle = EmptyObjectRecord;
    circle.objtype = ObjCircle;
    circle.x3 = int32_t(x0 + 914);
    circle.y3 = int32_t(y0 - 1132);
    circle.radius = 2658;
    circle.angle2 = 1296000;
    circle.x1 = circle.x2 = circle.x3 + circle.radius;
    circle.y1 = circle.y2 = circle.y3;
    // The two crossings, as angles on the circle: where the circle passes the curve's height.
    auto side = [&](LD t) {
        const LD u = circle.x3 + circle.radius * std::cos(t);
        return circle.y3 + circle.radius * std::sin(t) - curve(u);
    };
    std::vector<LD> crossings;
    const int steps = 3600;
    for (int k = 0; k < steps; ++k) {
        LD lo = 2 * Pi12 * k / steps, hi = 2 * Pi12 * (k + 1) / steps;
        if ((side(lo) < 0) == (side(hi) < 0)) {
            continue;
        }
        for (int i = 0; i < 80; ++i) {
            const LD m = (lo + hi) / 2;
            ((side(m) < 0) == (side(lo) < 0) ? lo : hi) = m;
        }
        crossings.push_back(lo);
    }
    ASSERT_EQ(crossings.size(), 2u) << "fixture";
    const double scale = unitconv.pixtomach;
    setView(8, x0 / scale - 50, y0 / scale - 35, 0, 0);
    auto pixel = [&](P2 m) {
        return std::pair<int, int>{int(std::lround(double((m.x / scale - f().originx) * 8))),
                                   int(std::lround(double((m.y / scale - f().originy) * 8)))};
    };
    auto onCircleAt = [&](LD t) {
        return P2{circle.x3 + circle.radius * std::cos(t), circle.y3 + circle.radius * std::sin(t)};
    };
    for (const bool parabolaBroken : {true, false}) {
        for (const LD t : crossings) {
            const P2 X = onCircleAt(t);
            SCOPED_TRACE(std::string(parabolaBroken ? "parabola" : "circle") + " broken at (" +
                         std::to_string(double(X.x)) + ", " + std::to_string(double(X.y)) + ")");
            clearDrawing();
            noCommand();
            addObject(parabolaBroken ? parabola : circle);
            addObject(parabolaBroken ? circle : parabola);
            drawobject.Undo();
            // The object to break picked away from both crossings.
            const P2 pick = parabolaBroken ? P2{x0 - 3000, curve(x0 - 3000)}
                                           : onCircleAt(crossings[0] / 2 + crossings[1] / 2 + Pi12);
            f().breakseg = true;
            const auto [px, py] = pixel(pick);
            click(px, py);
            ASSERT_TRUE(f().breaksegsel);
            ASSERT_EQ(f().breakobj, 0);
            // The support picked a little along itself beside the crossing.
            const P2 near =
                parabolaBroken ? onCircleAt(t + 0.05L) : P2{X.x + 150, curve(X.x + 150)};
            const auto [sx, sy] = pixel(near);
            move(sx, sy);
            ASSERT_EQ(f().nearestobj, 1);
            click(sx, sy);
            ASSERT_EQ(f().objnum, 3) << "not broken";
            const ObjectRecord& first = ObjectArray[1];
            const ObjectRecord& second = ObjectArray[2];
            EXPECT_EQ(first.x2, second.x1);
            EXPECT_EQ(first.y2, second.y1);
            const P2 cut{LD(first.x2), LD(first.y2)};
            EXPECT_LT(apart(cut, X), 15.0L) << "cut at (" << first.x2 << ", " << first.y2 << ")";
            const ObjectRecord& broken = parabolaBroken ? parabola : circle;
            EXPECT_LT(offCurve(broken, cut), 11.0L);
            EXPECT_EQ(first.x1, broken.x1);
            EXPECT_EQ(second.x2, broken.x2);
            f().UndoClkfunc();
            EXPECT_EQ(drawing()[0], broken);
        }
    }
}

TEST_F(CurveClicksTest, SnappedPointsLieOnTheCurves) {
    // The nearest point of an arc of any start, from a click beside it.
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE("nearest, round " + std::to_string(round));
        clearDrawing();
        noCommand();
        const P2 c{uniform(250, 350), uniform(250, 350)};
        const LD r = uniform(60, 120);
        const LD from = uniform(-180, 180);
        const LD span = uniform(40, 330);
        arcFromTo(c, r, from, span);
        const ObjectRecord arc = ObjectArray[0];
        snapOnly(&TForm_Mivelta::snapnearest);
        f().drawpoint = true;
        const LD along = from + span * uniform(0.05, 0.95);
        const P2 beside = onCircle(c, r + uniform(-3, 3), along);
        click(int(std::lround(double(beside.x))), int(std::lround(double(beside.y))));
        ASSERT_EQ(f().objnum, 2) << "no point placed";
        const P2 p{LD(ObjectArray[1].x1), LD(ObjectArray[1].y1)};
        EXPECT_LE(offCurve(arc, p), 2.0L) << "on the circle";
        const P2 want = onCircle(c, r, along);
        EXPECT_LE(apart(p, P2{LD(mu(double(want.x))), LD(mu(double(want.y)))}), 5 * mu(1))
            << "beside the click, on the arc (angles " << arc.angle1 << ".." << arc.angle2 << ")";
    }
    // The crossing of a line with an arc, a parabola and a sideways (rotated) parabola, from a
    // click beside it on the line.
    for (int round = 0; round < 150; ++round) {
        const int kind = round % 3;
        SCOPED_TRACE("intersection, round " + std::to_string(round) + ", kind " +
                     std::to_string(kind));
        clearDrawing();
        noCommand();
        const LD cx = uniform(250, 350);
        const LD cy = uniform(250, 350);
        const LD r = uniform(60, 120);
        // Each curve passes through X = (cx + r, cy).
        if (kind == 0) {
            arcFromTo(P2{cx, cy}, r, -57, 114);
        } else if (kind == 1) {
            addParabola(double(cx + 10), double(cy - 60), double(cx + r), double(cy),
                        double(cx + 2 * r), double(cy - 50));
        } else {
            addParabola(double(cx), double(cy - 80), double(cx + r), double(cy), double(cx + 20),
                        double(cy + 90), true);
        }
        const LD a = uniform(0, 3.1);
        const P2 x{cx + r, cy};
        addObject(lineAt(double(x.x - 70 * std::cos(a)), double(x.y - 70 * std::sin(a)),
                         double(x.x + 70 * std::cos(a)), double(x.y + 70 * std::sin(a))));
        snapOnly(&TForm_Mivelta::snapintersection);
        f().drawpoint = true;
        click(int(std::lround(double(x.x + 3 * std::cos(a)))),
              int(std::lround(double(x.y + 3 * std::sin(a)))));
        ASSERT_EQ(f().objnum, 3) << "no point placed";
        const P2 p{LD(ObjectArray[2].x1), LD(ObjectArray[2].y1)};
        EXPECT_LE(offCurve(ObjectArray[0], p), 3.0L) << "on the curve";
        EXPECT_LE(offCurve(ObjectArray[1], p), 3.0L) << "on the line";
    }
}

} // namespace
