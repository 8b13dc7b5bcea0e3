// Seeded random runs of the drawing commands (line, arc, circle, parabola, point) driven as the
// mouse and the keys drive them: free, grid and object-snapped clicks with random snap kinds,
// the sideways and tangent parabola options, F3, Esc, the right button and Edit > Undo between
// the clicks, in views zoomed in and out and far out towards the end of the machine range. Every
// object a click makes is checked against its own geometry, a free point against the click, a
// polyline's segments against each other, and the information panel against the stored record.
#include "interaction/clicksteps.h"

#include "model/intersect.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/interaction/snapfixture.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <cstdlib>
#include <random>
#include <string>

namespace {

using snaptest::SnapTest;
using Kind = bool TForm_Mivelta::*;

// The number at the end of a panel line ("x1 = 12.34567").
double shownValue(const std::string& line) {
    const size_t k = line.find_last_of("=:");
    return k == std::string::npos ? NAN : std::strtod(line.c_str() + k + 1, nullptr);
}

// The panel shows seven significant digits with five decimals.
void expectShown(const std::string& line, double value, const std::string& where) {
    EXPECT_NEAR(shownValue(line), value, 1e-5 + std::fabs(value) * 6e-7) << where << ": " << line;
}

// A record point in the drawing (turned and moved for a rotated parabola).
TDoublePoint inDrawing(const ObjectRecord& r, int32_t x, int32_t y) {
    TDoublePoint p{double(x), double(y)};
    if (r.objtype == ObjRotatedSpline) {
        FrameOf(r).ToWorld(x, y, p.x, p.y);
    }
    return p;
}

class DrawClicksTest : public SnapTest {
protected:
    std::mt19937 rng{20261216};
    int uniform(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }

    // A command started as its launcher starts it: the step-back first, then its flag alone.
    void start(int command) {
        WORD esc = VK_ESCAPE;
        f().EscKeyPressfunc(&f(), &esc);
        for (Kind k :
             {&TForm_Mivelta::drawline, &TForm_Mivelta::drawarc, &TForm_Mivelta::drawcircle,
              &TForm_Mivelta::drawspline, &TForm_Mivelta::drawpoint}) {
            f().*k = false;
        }
        Kind flags[] = {&TForm_Mivelta::drawline, &TForm_Mivelta::drawarc,
                        &TForm_Mivelta::drawcircle, &TForm_Mivelta::drawspline,
                        &TForm_Mivelta::drawpoint};
        f().*flags[command] = true;
    }

    void randomSnaps() {
        for (Kind k :
             {&TForm_Mivelta::snapnearest, &TForm_Mivelta::snapcenter, &TForm_Mivelta::snapmidpoint,
              &TForm_Mivelta::snapendpoint, &TForm_Mivelta::snapvertex, &TForm_Mivelta::snaptangent,
              &TForm_Mivelta::snappoint, &TForm_Mivelta::snapintersection}) {
            f().*k = uniform(0, 1) == 1;
        }
        f().snapon = uniform(0, 2) != 0;
        f().snapgrid = uniform(0, 5) == 0;
    }

    // A view at a random zoom; now and then far out, where the machine range ends.
    void randomView() {
        const double zoom = std::pow(2.0, uniform(-2, 6));
        switch (uniform(0, 3)) {
        case 0: // 2,147,000,000 machine units lie at 7,574,000 unzoomed pixels
            setView(zoom, uniform(7570000, 7573500), uniform(7570000, 7573500), 0, 0);
            break;
        case 1:
            setView(zoom, uniform(0, 300000), uniform(0, 300000), 0, 0);
            break;
        default:
            setView(zoom, uniform(0, 2000), uniform(0, 1000), uniform(0, 400), uniform(0, 300));
            break;
        }
    }

    // A canvas pixel: anywhere, or next to the first point of an object already drawn.
    TPoint randomPixel() {
        if (f().objnum > 0 && uniform(0, 2) == 0) {
            const ObjectRecord& r = ObjectArray[uniform(0, f().objnum - 1)];
            const TDoublePoint p = inDrawing(r, r.x1, r.y1);
            const double x = (p.x * unitconv.machtopix - f().originx) * f().zoom - f().scrollx;
            const double y = (p.y * unitconv.machtopix - f().originy) * f().zoom - f().scrolly;
            if (x > 4 && x < Right - 4 && y > 4 && y < Bottom - 4) {
                return TPoint{int(std::lround(x)) + uniform(-3, 3),
                              int(std::lround(y)) + uniform(-3, 3)};
            }
        }
        return TPoint{uniform(1, Right - 5), uniform(1, Bottom - 5)};
    }

    // The geometry of object k, made by a click at (x, y) of `command`.
    void expectSound(int32_t k, int command, TPoint click, bool free, const std::string& where) {
        const ObjectRecord& r = ObjectArray[k];
        switch (r.objtype) {
        case ObjLine:
            EXPECT_EQ(command, 0) << where;
            EXPECT_FALSE(r.x1 == r.x2 && r.y1 == r.y2) << where << ": a line of no length";
            break;
        case ObjPoint: {
            EXPECT_EQ(command, 4) << where;
            EXPECT_EQ(r.x1, r.x2) << where;
            EXPECT_EQ(r.y1, r.y2) << where;
            if (free) {
                // Under the cursor, in machine units.
                const double vx = (click.x + f().scrollx) / f().zoom + f().originx;
                const double vy = (click.y + f().scrolly) / f().zoom + f().originy;
                EXPECT_EQ(r.x1, RoundHalfAway(vx * unitconv.pixtomach)) << where;
                EXPECT_EQ(r.y1, RoundHalfAway(vy * unitconv.pixtomach)) << where;
            }
            break;
        }
        case ObjCircle: {
            EXPECT_TRUE(command == 1 || command == 2) << where;
            EXPECT_GE(r.radius, 1) << where;
            // Both ends on the circle (the arc's stored-point check allows 10 units a coordinate).
            for (TPoint end : {TPoint{r.x1, r.y1}, TPoint{r.x2, r.y2}}) {
                EXPECT_NEAR(std::hypot(double(end.x) - r.x3, double(end.y) - r.y3), r.radius, 15.0)
                    << where;
            }
            EXPECT_LT(r.angle1, r.angle2) << where;
            EXPECT_LE(r.angle2 - r.angle1, 1296000) << where;
            if (command == 2) {
                EXPECT_EQ(r.angle1, 0) << where;
                EXPECT_EQ(r.angle2, 1296000) << where;
                EXPECT_EQ(int64_t(r.x1), int64_t(r.x3) + r.radius) << where;
                EXPECT_EQ(r.y1, r.y3) << where;
            }
            break;
        }
        case ObjSpline:
        case ObjRotatedSpline:
            EXPECT_EQ(command, 3) << where;
            // Through its three stored points, in its own frame, up to the rounding of the sum
            // itself: kilometres out a plain parabola's coefficients reach 1e16 and more.
            for (TPoint p : {TPoint{r.x1, r.y1}, TPoint{r.x3, r.y3}, TPoint{r.x2, r.y2}}) {
                const double x = p.x;
                const double terms =
                    std::fabs(r.coefa * x * x) + std::fabs(r.coefb * x) + std::fabs(r.coefc);
                EXPECT_NEAR(r.coefa * x * x + r.coefb * x + r.coefc, double(p.y),
                            2.0 + 4.0 * std::numeric_limits<double>::epsilon() * terms)
                    << where;
            }
            break;
        default:
            ADD_FAILURE() << where << ": a record of type " << r.objtype;
        }
    }

    // The information panel of object k shows its stored points.
    void expectPanel(int32_t k, const std::string& where) {
        f().nearestobjrout = k;
        f().nearestdistrout = 0;
        f().MseDwnClkEventObjPropfunc(&f(), 0, 0);
        EXPECT_EQ(f().propobj, k) << where;
        const ObjectRecord& r = ObjectArray[k];
        const double u = unitconv.cmperunit;
        switch (r.objtype) {
        case ObjCircle:
            expectShown(f().Edit2->Text, r.x1 * u, where);
            expectShown(f().Edit3->Text, r.y1 * u, where);
            expectShown(f().Edit4->Text, r.x3 * u, where);
            expectShown(f().Edit5->Text, r.y3 * u, where);
            expectShown(f().Edit8->Text, r.radius * u, where);
            break;
        case ObjSpline:
        case ObjRotatedSpline: {
            const TDoublePoint first = inDrawing(r, r.x1, r.y1);
            const TDoublePoint middle = inDrawing(r, r.x3, r.y3);
            expectShown(f().Edit2->Text, first.x * u, where);
            expectShown(f().Edit3->Text, first.y * u, where);
            expectShown(f().Edit4->Text, middle.x * u, where);
            expectShown(f().Edit5->Text, middle.y * u, where);
            break;
        }
        default:
            expectShown(f().Edit2->Text, r.x1 * u, where);
            expectShown(f().Edit3->Text, r.y1 * u, where);
            break;
        }
    }
};

TEST_F(DrawClicksTest, RandomClickRunsStoreSoundObjectsThatThePanelShowsAsStored) {
    f().nothingselectedshown = true;
    // The refusals of collinear, coincident and out-of-range points are answered with OK.
    vcltest::seam().OnUnexpected = [](const std::string&) {};
    int made[7] = {};
    for (int run = 0; run < 120; ++run) {
        const int command = uniform(0, 4);
        start(command);
        f().tangent2pts = uniform(0, 4) == 0;
        f().horiparabola = uniform(0, 4) == 0;
        randomSnaps();
        if (uniform(0, 2) == 0) {
            randomView();
        }
        bool segment = false; // the polyline has a segment: the next one starts at its end
        TPoint end{0, 0};
        for (int step = 0; step < 6; ++step) {
            const std::string where =
                "run " + std::to_string(run) + " step " + std::to_string(step);
            switch (uniform(0, 24)) {
            case 0: {
                WORD esc = VK_ESCAPE;
                f().EscKeyPressfunc(&f(), &esc);
                segment = false;
                continue;
            }
            case 1:
                f().MseDwnClkEvent(nullptr, mbRight, TShiftState(), uniform(1, Right),
                                   uniform(1, Bottom));
                segment = false;
                continue;
            case 2: {
                WORD f3 = VK_F3;
                f().EscKeyPressfunc(&f(), &f3);
                continue;
            }
            case 3:
                f().UndoClkfunc();
                continue;
            default:
                break;
            }
            const int32_t before = f().objnum;
            const bool free = !f().snapon && command == 4;
            const TPoint at = randomPixel();
            click(at.x, at.y);
            ASSERT_GE(f().objnum, before) << where;
            ASSERT_LE(f().objnum, before + 1) << where << ": one object a click";
            if (f().objnum == before) {
                continue;
            }
            const ObjectRecord& r = ObjectArray[before];
            ++made[std::clamp(r.objtype, 0, 6)];
            expectSound(before, command, at, free, where);
            if (r.objtype == ObjLine) {
                if (segment) {
                    EXPECT_EQ(r.x1, end.x) << where << ": the polyline breaks";
                    EXPECT_EQ(r.y1, end.y) << where << ": the polyline breaks";
                }
                segment = true;
                end = TPoint{r.x2, r.y2};
            }
            expectPanel(before, where);
        }
    }
    // Every kind was made.
    for (int type : {ObjSpline, ObjLine, ObjCircle, ObjRotatedSpline, ObjPoint}) {
        EXPECT_GT(made[type], 0) << "type " << type;
    }
}

} // namespace
