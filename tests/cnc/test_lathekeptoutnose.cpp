// Turned parts ending in a nose (a round knob, a half ellipse of lines, a thin wedge, a parabola)
// whose face, or a piece of whose underside, is kept out of routing: picked on the flat by real
// events, roughed and finished, exported for the lathe and run by rs274. The passes keep to the
// objects the pick took, so no move enters the part as drawn (the kept-out objects included),
// and the feeds pass over every point of the nose that lies open to the tool.
#include <gtest/gtest.h>

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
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
constexpr double KeepOutDepth = -1000000.0;

int32_t mu(double mm) {
    return RoundHalfAway(mm * profilecheck::UnitsPerMm);
}

ObjectRecord line(double x1, double y1, double x2, double y2) {
    return modeltest::lineRecord(mu(x1), mu(y1), mu(x2), mu(y2));
}

// An arc about (cx, cy) of radius r from angle a1 to a2 (degrees, y growing), mm.
ObjectRecord arc(double cx, double cy, double r, double a1, double a2) {
    ObjectRecord c = EmptyObjectRecord;
    c.objtype = ObjCircle;
    c.x3 = mu(cx), c.y3 = mu(cy), c.radius = mu(r);
    c.angle1 = RoundHalfAway(a1 * 3600), c.angle2 = RoundHalfAway(a2 * 3600);
    c.x1 = RoundHalfAway(c.x3 + c.radius * std::cos(a1 * Pi / 180));
    c.y1 = RoundHalfAway(c.y3 + c.radius * std::sin(a1 * Pi / 180));
    c.x2 = RoundHalfAway(c.x3 + c.radius * std::cos(a2 * Pi / 180));
    c.y2 = RoundHalfAway(c.y3 + c.radius * std::sin(a2 * Pi / 180));
    return c;
}

// A half ellipse of lines every 100 units of x (as the ellipse command makes them) from (40,
// top) out to (48, middle) and back to (40, under).
std::vector<ObjectRecord> ellipseBulb(double top, double under) {
    std::vector<ObjectRecord> out;
    const double cy = (top + under) / 2, b = (top - under) / 2;
    const int32_t root = mu(40), tip = mu(48);
    auto at = [&](int32_t x, int side) {
        const double u = (x - root) / (8 * profilecheck::UnitsPerMm);
        return TPoint{x, mu(cy + side * b * std::sqrt(1 - u * u))};
    };
    TPoint from{root, mu(top)};
    for (int32_t x = root + 100; x < tip; x += 100) {
        out.push_back(modeltest::lineRecord(from.x, from.y, x, at(x, 1).y));
        from = at(x, 1);
    }
    out.push_back(modeltest::lineRecord(from.x, from.y, tip, mu(cy)));
    from = {tip, mu(cy)};
    for (int32_t x = tip - 100; x > root; x -= 100) {
        out.push_back(modeltest::lineRecord(from.x, from.y, x, at(x, -1).y));
        from = at(x, -1);
    }
    out.push_back(modeltest::lineRecord(from.x, from.y, root, mu(under)));
    return out;
}

class LatheKeptOutNose : public lathewindowtest::ShownLatheWindowTest {
protected:
    // An empty drawing holding `profile`, the objects flagged in `keep` kept out of routing.
    static void draw(const std::vector<ObjectRecord>& profile, const std::vector<bool>& keep,
                     bool metric) {
        emptyDrawingIn(metric);
        for (size_t i = 0; i < profile.size(); ++i) {
            ObjectRecord o = profile[i];
            o.diameter = f().drilldiameter;
            o.depth = keep[i] ? KeepOutDepth : 0.4;
            ObjectArray[f().objnum] = o;
            RoutedFlagArray[f().objnum] = false;
            RoutIndexArray[f().objnum] = -1;
            ++f().objnum;
        }
        drawobject.Undo();
    }
};

// Whether nothing of the drawing passes over p (toward larger y).
bool open(const std::vector<Segment>& drawn, const Vec& p) {
    return std::none_of(drawn.begin(), drawn.end(), [&p](const Segment& s) {
        const double lo = std::min(s.a.x, s.b.x), hi = std::max(s.a.x, s.b.x);
        if (p.x < lo - 1e-6 || p.x > hi + 1e-6) {
            return false;
        }
        const double y = hi == lo ? std::max(s.a.y, s.b.y)
                                  : s.a.y + (s.b.y - s.a.y) * (p.x - s.a.x) / (s.b.x - s.a.x);
        return y > p.y + 0.01;
    });
}

TEST_F(LatheKeptOutNose, PassesOverWhatThePickTookStayOutOfThePartAndFinishTheNose) {
    // Roughing 0.1 cm, finishing 0.02 cm x 2 (0.4 mm left for finishing), clearance 0.2 cm,
    // typed in the unit shown; the flat at y 12 mm from x 10 to 40, the nose beyond, the face
    // at x 40 (48 for the parabola) down to y 2 mm.
    enum Keep { Face, UndersidePiece };
    struct Tip {
        double x, y; // mm
    };
    // Picked at the flat's far end the pick takes the flat, the nose and its underside up to
    // the kept-out object, and warns of it; picked on the underside near the tip it takes the
    // side whose neighbour comes first (toward the tip, the top and the flat), warning when the
    // kept-out face is the one it meets first, and the passes start at the tip.
    const struct {
        const char* name;
        std::vector<ObjectRecord> nose; // from the flat's end at (40, 12) to the face's top
        Keep keep;
        bool reversed; // drawn from the face back to the flat
        Tip click;
        bool warned;
        bool flattaken = true;
    } shapes[] = {
        {"ellipse bulb", ellipseBulb(12, 4.088), Face, false, {10, 12}, true},
        {"ellipse bulb, drawn backward", ellipseBulb(12, 4.088), Face, true, {10, 12}, true},
        {"ellipse bulb, underside piece",
         ellipseBulb(12, 4.088),
         UndersidePiece,
         false,
         {10, 12},
         true},
        {"ellipse bulb, from the underside", ellipseBulb(12, 4.088), Face, false, {47, 6.6}, false},
        {"thin ellipse bulb, drawn backward", ellipseBulb(12, 11), Face, true, {10, 12}, true},
        {"thin ellipse bulb, underside piece, drawn backward",
         ellipseBulb(12, 11),
         UndersidePiece,
         true,
         {10, 12},
         true},
        {"thin ellipse bulb, from the underside",
         ellipseBulb(12, 11),
         UndersidePiece,
         false,
         {46, 11.2},
         false},
        {"round knob", {arc(40, 8, 4, 270, 90)}, Face, false, {10, 12}, true},
        {"round knob, from its tip", {arc(40, 8, 4, 270, 90)}, Face, true, {44, 8}, true},
        {"thin round knob, drawn backward", {arc(40, 11, 1, 270, 90)}, Face, true, {10, 12}, true},
        {"thin wedge",
         {line(40, 12, 48, 11.9), line(48, 11.9, 40, 11.7)},
         Face,
         false,
         {10, 12},
         true},
        // Picked on the top near the tip, inside the profile: the pick goes on from the top to
        // the underside, meets the face there and never comes back to the flat.
        {"thin wedge, drawn backward, from the top",
         {line(40, 12, 48, 11.9), line(48, 11.9, 40, 11.7)},
         Face,
         true,
         {46, 11.925},
         true,
         false},
    };
    SKIP_WITHOUT_RS274();
    const std::string dir = vcltest::tempDir();
    int run = 0;
    for (const bool metric : {true, false}) {
        for (const auto& s : shapes) {
            SCOPED_TRACE(std::string(s.name) + (metric ? ", cm" : ", in"));
            std::vector<ObjectRecord> profile{line(10, 12, 40, 12)};
            profile.insert(profile.end(), s.nose.begin(), s.nose.end());
            const ObjectRecord& last = s.nose.back();
            const int32_t rootx = last.objtype == ObjCircle ? last.x1 : last.x2;
            const int32_t rooty = last.objtype == ObjCircle ? last.y1 : last.y2;
            profile.push_back(modeltest::lineRecord(rootx, rooty, rootx, mu(2)));
            std::vector<bool> keep(profile.size(), false);
            // The face, or a piece of the underside three quarters of the way back from the tip.
            keep[s.keep == Face ? profile.size() - 1 : 1 + s.nose.size() * 7 / 8] = true;
            if (s.reversed) {
                std::reverse(profile.begin(), profile.end());
                std::reverse(keep.begin(), keep.end());
            }
            draw(profile, keep, metric);
            auto shown = [](double cm) {
                char b[32];
                std::snprintf(b, sizeof b, "%.4f", unitconv.metric ? cm : cm / 2.54);
                return std::string(b);
            };
            ASSERT_NO_FATAL_FAILURE(setRevolutionPage(shown(0.1), shown(0.02), "2", shown(0.2)));
            seam().boxes.clear();
            ASSERT_NO_FATAL_FAILURE(clickAt({mu(s.click.x), mu(s.click.y)}));
            // The pick says it leaves the kept-out object out, and goes on.
            ASSERT_EQ(seam().boxes.size(), s.warned ? 1u : 0u);
            if (s.warned) {
                EXPECT_NE(seam().boxes[0].text.find("Keep Out of Routing"), std::string::npos);
            }
            ASSERT_GT(f().tracecnt, 0);
            const std::string stem = dir + "/" + std::to_string(run++);
            ASSERT_NO_FATAL_FAILURE(exportForLathe(stem));
            gcodecheck::Rs274Run rs =
                gcodecheck::runRs274(gcodecheck::latheCopy(stem + ".nc", false));
            ASSERT_TRUE(rs.accepted) << rs.errors;
            if (!metric) {
                rs = gcodecheck::inMillimetres(rs);
            }
            const std::vector<Segment> drawn = profilecheck::profileOf(profile, 18);
            const std::vector<std::string> inside =
                profilecheck::movesInsideProfile(rs, drawn, true);
            EXPECT_TRUE(inside.empty()) << inside.size() << " samples, first " << inside.front();

            // Every 0.05 mm of the flat (when the pick took it) and the nose open to the tool lies
            // on a feed. The feeds are filed by x in buckets 1 mm wide; the drawing is taken in
            // chords of half a degree.
            const std::vector<Segment> feeds = profilecheck::feedsOf(rs);
            const std::vector<Segment> outline = profilecheck::profileOf(profile, 1800);
            std::vector<std::vector<size_t>> buckets(80);
            auto bucket = [&buckets](double x) {
                return size_t(std::clamp(x, 0.0, double(buckets.size() - 1)));
            };
            for (size_t k = 0; k < feeds.size(); ++k) {
                const Segment& g = feeds[k];
                for (size_t b = bucket(std::min(g.a.x, g.b.x) - 0.1);
                     b <= bucket(std::max(g.a.x, g.b.x) + 0.1); ++b) {
                    buckets[b].push_back(k);
                }
            }
            double worst = 0;
            Vec where;
            for (const Segment& g : outline) {
                profilecheck::sampleLine(g.a, g.b, 0.05, [&](const Vec& p) {
                    if (g.a.x == g.b.x || !open(outline, p) || (!s.flattaken && p.x < 40)) {
                        return;
                    }
                    double best = INFINITY;
                    for (const size_t k : buckets[bucket(p.x)]) {
                        best = std::min(best, profilecheck::distanceToSegment(p, feeds[k]));
                    }
                    if (best > worst) {
                        worst = best;
                        where = p;
                    }
                });
            }
            EXPECT_LE(worst, 0.012) << "mm from every feed at " << where.x << ", " << where.y;
        }
    }
}

} // namespace
