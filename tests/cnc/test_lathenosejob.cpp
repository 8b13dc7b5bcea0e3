// Turned parts whose profile ends in a nose (lines stepped along an ellipse as the ellipse
// command makes them, a parabola, an arc) and then a face standing across the axis, picked by
// real events on the revolution page, roughed and finished, exported for the lathe and run by
// rs274: no move enters the part, and the feeds pass over every point of the profile.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/routscript.h"
#include "cnc/millgcode.h"
#include "dialogs/Pocket.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/lathewindowfixture.h"
#include "tests/cnc/profilecheck.h"
#include "tests/model/documentfixture.h"

namespace {

using profilecheck::Segment;
using profilecheck::Vec;

constexpr double Pi = 3.14159265359;

int32_t mu(double mm) {
    return RoundHalfAway(mm * profilecheck::UnitsPerMm);
}

ObjectRecord line(TPoint a, TPoint b) {
    return modeltest::lineRecord(a.x, a.y, b.x, b.y);
}

enum class Nose { Ellipse, Parabola, Arc };

// Flat top at y `top` from x 10 mm to `from`, a nose falling from there to the end face at x
// `to`, the face down to y `foot`; mm, the axis toward small y. The ellipse is lines every 100
// units of x (the ellipse command's step) through points rounded to units.
std::vector<ObjectRecord> noseProfile(Nose kind, double from, double to, double top, double tipy,
                                      double foot) {
    std::vector<ObjectRecord> out;
    const TPoint start{mu(10), mu(top)}, shoulder{mu(from), mu(top)}, tip{mu(to), mu(tipy)};
    out.push_back(line(start, shoulder));
    switch (kind) {
    case Nose::Ellipse: {
        // Centre (from, 0), half axes a along x and `top` across, through the tip.
        const double b = top, a = (to - from) / std::sqrt(1.0 - (tipy / b) * (tipy / b));
        TPoint at = shoulder;
        for (int32_t x = shoulder.x + 100; x < tip.x; x += 100) {
            const double u = (x - shoulder.x) / (a * profilecheck::UnitsPerMm);
            const TPoint next{x,
                              RoundHalfAway(b * profilecheck::UnitsPerMm * std::sqrt(1 - u * u))};
            out.push_back(line(at, next));
            at = next;
        }
        out.push_back(line(at, tip));
        break;
    }
    case Nose::Parabola: {
        ObjectRecord p = EmptyObjectRecord;
        p.objtype = ObjSpline;
        p.x1 = shoulder.x, p.y1 = shoulder.y;
        p.x3 = mu((from + to) / 2), p.y3 = mu(top - (top - tipy) * 0.3);
        p.x2 = tip.x, p.y2 = tip.y;
        EXPECT_TRUE(FitParabolaThroughPoints(p));
        out.push_back(p);
        break;
    }
    case Nose::Arc: {
        // Centre below the shoulder on the axis side, through the shoulder and the tip.
        const double dx = to - from;
        const double cy = (dx * dx + tipy * tipy - top * top) / (2.0 * (tipy - top));
        const double r = top - cy;
        ObjectRecord c = EmptyObjectRecord;
        c.objtype = ObjCircle;
        c.x3 = mu(from), c.y3 = mu(cy), c.radius = mu(r);
        c.angle1 = RoundHalfAway(std::atan2(tipy - cy, dx) * 180.0 / Pi * 3600.0);
        c.angle2 = 90 * 3600;
        c.x1 = tip.x, c.y1 = tip.y;
        c.x2 = shoulder.x, c.y2 = shoulder.y;
        out.push_back(c);
        break;
    }
    }
    out.push_back(line(tip, {tip.x, mu(foot)}));
    return out;
}

// Flat top at y `top` from x 10 mm to `from`, a half ellipse (lines every 100 units of x, as the
// ellipse command makes them) reaching to x `to` and back to y `under` at x `from`, then a face
// down to y `foot`: a nose overhanging the face.
std::vector<ObjectRecord> bulbProfile(double from, double to, double top, double under,
                                      double foot) {
    std::vector<ObjectRecord> out;
    const TPoint start{mu(10), mu(top)}, upper{mu(from), mu(top)}, lower{mu(from), mu(under)};
    out.push_back(line(start, upper));
    const double cy = (top + under) / 2, b = (top - under) / 2, a = to - from;
    TPoint at = upper;
    for (int32_t x = upper.x + 100; x < mu(to); x += 100) {
        const double u = (x - upper.x) / (a * profilecheck::UnitsPerMm);
        const TPoint next{x, mu(cy + b * std::sqrt(1 - u * u))};
        out.push_back(line(at, next));
        at = next;
    }
    out.push_back(line(at, {mu(to), mu(cy)}));
    at = {mu(to), mu(cy)};
    for (int32_t x = mu(to) - 100; x > upper.x; x -= 100) {
        const double u = (x - upper.x) / (a * profilecheck::UnitsPerMm);
        const TPoint next{x, mu(cy - b * std::sqrt(1 - u * u))};
        out.push_back(line(at, next));
        at = next;
    }
    out.push_back(line(at, lower));
    out.push_back(line(lower, {lower.x, mu(foot)}));
    return out;
}

class LatheNoseJob : public lathewindowtest::ShownLatheWindowTest {};

TEST_F(LatheNoseJob, NosesEndingInAFaceAreFinishedAlongTheirTopAndNeverCutInto) {
    // Roughing 0.1 cm, finishing 0.02 cm x 2 (0.4 mm left for finishing), clearance 0.2 cm,
    // typed in the unit shown. The nose's top must be finished down to the drawing; the face
    // at the stock's end, and what lies under an overhanging nose, the passes do not reach.
    enum Shape { EllipseBulb, EllipseNose, ParabolaNose, ArcNose };
    const struct {
        const char* name;
        Shape shape;
        bool metric;
        bool fromface;  // clicked at the face's foot, else at the flat's far end
        bool facefirst; // drawn from the face's end back to the flat
    } cases[] = {
        // The tip's underside listed first: the passes went down the underside and left the
        // whole top 0.4 mm over size, and a pass before the last crossed the tip 0.016 mm deep.
        {"bulb, from the face, underside first", EllipseBulb, true, true, true},
        {"bulb, from the face, underside first, inches", EllipseBulb, false, true, true},
        {"bulb, from the face, top first", EllipseBulb, true, true, false},
        {"bulb, from the flat", EllipseBulb, false, false, true},
        {"ellipse nose, from the face, face first", EllipseNose, true, true, true},
        {"ellipse nose, from the flat, inches", EllipseNose, false, false, false},
        {"parabola nose, from the face, inches, face first", ParabolaNose, false, true, true},
        {"parabola nose, from the flat", ParabolaNose, true, false, false},
        {"arc nose, from the face", ArcNose, true, true, false},
        {"arc nose, from the flat, inches, face first", ArcNose, false, false, true},
    };
    SKIP_WITHOUT_RS274();
    const std::string dir = vcltest::tempDir();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool bulb = c.shape == EllipseBulb;
        std::vector<ObjectRecord> profile =
            bulb ? bulbProfile(40, 48, 12, 4.088, 2)
                 : noseProfile(c.shape == EllipseNose    ? Nose::Ellipse
                               : c.shape == ParabolaNose ? Nose::Parabola
                                                         : Nose::Arc,
                               40, 48, 12, 8.044, 2);
        if (c.facefirst) {
            std::reverse(profile.begin(), profile.end());
        }
        drawProfile(profile, c.metric);
        auto shown = [](double cm) {
            char b[32];
            std::snprintf(b, sizeof b, "%.4f", unitconv.metric ? cm : cm / 2.54);
            return std::string(b);
        };
        ASSERT_NO_FATAL_FAILURE(setRevolutionPage(shown(0.1), shown(0.02), "2", shown(0.2)));
        const TPoint flat{mu(10), mu(12)}, foot{bulb ? mu(40) : mu(48), mu(2)};
        ASSERT_NO_FATAL_FAILURE(clickAt(c.fromface ? foot : flat));
        ASSERT_GT(f().tracecnt, 0);
        const std::string stem = dir + "/" + std::to_string(&c - cases);
        ASSERT_NO_FATAL_FAILURE(exportForLathe(stem));
        gcodecheck::Rs274Run run = gcodecheck::runRs274(gcodecheck::latheCopy(stem + ".nc", false));
        ASSERT_TRUE(run.accepted) << run.errors;
        if (!c.metric) {
            run = gcodecheck::inMillimetres(run);
        }
        const std::vector<Segment> drawn = profilecheck::profileOf(profile, 18);
        const std::vector<std::string> inside = profilecheck::movesInsideProfile(run, drawn, true);
        EXPECT_TRUE(inside.empty()) << inside.size() << " samples, first " << inside.front();

        // Every 0.05 mm of the top, from the flat's far end to the tip, lies on a feed.
        const std::vector<Segment> feeds = profilecheck::feedsOf(run);
        double worst = 0;
        Vec where;
        for (const Segment& s : drawn) {
            const bool face = s.a.x == s.b.x && std::fabs(s.a.x - (bulb ? 40 : 48)) < 0.01;
            if (face || (bulb && std::min(s.a.y, s.b.y) < 8.04)) {
                continue;
            }
            profilecheck::sampleLine(s.a, s.b, 0.05, [&](const Vec& p) {
                double best = INFINITY;
                for (const Segment& g : feeds) {
                    best = std::min(best, profilecheck::distanceToSegment(p, g));
                }
                if (best > worst) {
                    worst = best;
                    where = p;
                }
            });
        }
        EXPECT_LE(worst, 0.005) << "mm from every feed at " << where.x << ", " << where.y;
    }
}

} // namespace
