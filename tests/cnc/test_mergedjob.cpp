// A routed part merged into a routed drawing is cut as it was cut alone, moved. Seeded outlines of
// lines, arcs and parabolas with a circle, a drill point and a kept-out line are drawn, routed by
// Machine > Rout Automatically and a click, exported and saved as the part (its own tool and
// depth); a drawing of its own is routed and exported; then File > Merge (or the library
// insertion, shifted as it is inserted) puts the part before the first rout or after the last
// rout, placed by a typed displacement (metres out too), by the mouse or left by Esc where the
// preview took it, F9 pressed after it, in cm or inches, into that drawing or an empty one, once
// or twice, the units switched after each merge or not. rs274 runs every program: the merged
// job's feeds are the part's feeds moved by the placement before or after the drawing's own,
// depths and order as they were; each Undo gives back the job before that merge, and Save As and
// Open keep the merged job's G-code.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Input_parameter.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/jobfixture.h"
#include "tests/files/partfile.h"
#include "tests/interaction/sessionsteps.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

namespace {

// The placing click, or Esc where the preview last took the part.
enum class Place { Typed, Mouse, EscAfterPreview };

struct Case {
    bool metric;
    int answer; // IDYES: the part is cut first
    Place place;
    bool hostempty;
    bool library;     // inserted as a library drawing, shifted on insertion, then placed
    int merges;       // a second merge puts the part at the other end of the rout sequence
    bool far;         // typed places metres out
    bool switchunits; // the units switched after each merge
    unsigned seed;
};

// A feed of a run in mm: the end, an arc's centre and turn, the depth.
struct Feed {
    bool arc;
    double x, y, cx, cy, turn, z;
    std::string line;
};

class MergedJob : public jobtest::MillingJobTest {
protected:
    static void tap(int x, int y) {
        f().MseMovedfunc(&f(), x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    }

    // An outline about (cx, cy) pixels of lines, arcs, parabolas and turned parabolas, a circle and
    // a drill point inside, every object with the given tool and depth; returns its first corner.
    static TPoint drawOutline(std::mt19937& rng, int cx, int cy, double diameter, double depth) {
        const double pm = unitconv.pixtomach;
        auto mu = [&](double px) { return RoundHalfAway(px * pm); };
        const int32_t first = f().objnum;
        const int n = 4 + int(rng() % 3);
        const double start = (rng() % 360) * M_PI / 180;
        std::vector<TPoint> corners;
        for (int i = 0; i < n; ++i) {
            const double a = start + 2 * M_PI * i / n;
            const double r = 60 + rng() % 30;
            corners.push_back(TPoint{int(cx + r * std::cos(a)), int(cy + r * std::sin(a))});
        }
        for (int i = 0; i < n; ++i) {
            const TPoint p = corners[size_t(i)], q = corners[size_t((i + 1) % n)];
            const double ex = q.x - p.x, ey = q.y - p.y, len = std::hypot(ex, ey);
            const double mx = (p.x + q.x) / 2.0, my = (p.y + q.y) / 2.0;
            const double bulge = (0.08 + (rng() % 10) / 100.0) * len;
            const double nx = ey / len * bulge, ny = -ex / len * bulge;
            const int kind = int(rng() % 3);
            ObjectArray[f().objnum] = EmptyObjectRecord;
            if (kind == 0 && std::fabs(ex) > 2 * std::fabs(ey)) {
                drawobject.SpineUsing3Points(mu(p.x), mu(p.y), mu(mx), mu(my + ny * 0.7), mu(q.x),
                                             mu(q.y), true, false);
                EXPECT_EQ(splinefailed, 0);
            } else if (kind == 0 && std::fabs(ey) > 2 * std::fabs(ex)) {
                drawobject.SpineUsing3Points(mu(p.x), mu(p.y), mu(mx + nx * 0.7), mu(my), mu(q.x),
                                             mu(q.y), true, true);
                EXPECT_EQ(splinefailed, 0);
            } else if (kind == 1) {
                drawobject.ArcUsing3Points(mu(p.x), mu(p.y), mu(mx + nx), mu(my + ny), mu(q.x),
                                           mu(q.y), true);
                EXPECT_EQ(arcfailed, 0);
            } else {
                ObjectRecord line = EmptyObjectRecord;
                line.objtype = ObjLine;
                line.x1 = mu(p.x), line.y1 = mu(p.y), line.x2 = mu(q.x), line.y2 = mu(q.y);
                routingtest::addObject(line);
            }
        }
        ObjectRecord circle = EmptyObjectRecord;
        circle.objtype = ObjCircle;
        circle.x3 = mu(cx), circle.y3 = mu(cy), circle.radius = mu(15);
        circle.x1 = circle.x2 = circle.x3 + circle.radius;
        circle.y1 = circle.y2 = circle.y3;
        circle.angle2 = 1296000;
        routingtest::addObject(circle);
        ObjectRecord point = EmptyObjectRecord;
        point.objtype = ObjPoint;
        point.x1 = point.x2 = mu(cx - 10), point.y1 = point.y2 = mu(cy + 20);
        routingtest::addObject(point);
        for (int32_t i = first; i < f().objnum; ++i) {
            ObjectArray[i].diameter = diameter;
            ObjectArray[i].depth = depth;
        }
        return corners[0];
    }

    // Every object not kept out routed from the outline's first corner.
    static void routeFrom(TPoint corner) {
        drawobject.Undo();
        f().Rout1->Click();
        tap(corner.x, corner.y);
        ASSERT_FALSE(f().routprof);
        sessionsteps::noCommand();
    }

    // The feeds of a run (but the small steps that may follow an arc), in mm.
    static std::vector<Feed> feedsOf(const gcodecheck::Rs274Run& run) {
        const double mm = unitconv.metric ? 1.0 : 25.4;
        std::vector<Feed> feeds;
        for (const gcodecheck::Canon* c : feedMovesBesideJoins(run)) {
            Feed m{c->name == "ARC_FEED", c->num(0) * mm, c->num(1) * mm, 0, 0, 0, 0, c->line};
            if (m.arc) {
                m.cx = c->num(2) * mm, m.cy = c->num(3) * mm, m.turn = c->num(4);
                m.z = c->num(5) * mm;
            } else {
                m.z = c->num(2) * mm;
            }
            feeds.push_back(m);
        }
        return feeds;
    }

    // Exported and run; `gcode` gets the program's text.
    static std::vector<Feed> exported(const std::string& name, std::string& gcode) {
        const std::vector<Feed> feeds = feedsOf(exportAndRun(name));
        gcode = gcodecheck::readAll(vcltest::tempDir() + "/" + name + ".nc");
        return feeds;
    }

    static void expectSameFeeds(const std::vector<Feed>& got, const std::vector<Feed>& want) {
        ASSERT_EQ(got.size(), want.size()) << "a feed lost or cut twice";
        // The words are rounded from machine units anew where the part now stands, and rs274
        // prints four decimals of the program's unit.
        const double tolerance = 0.004;
        for (size_t i = 0; i < want.size(); ++i) {
            const Feed& g = got[i];
            const Feed& w = want[i];
            SCOPED_TRACE("feed " + std::to_string(i) + ": " + g.line + " / " + w.line);
            ASSERT_EQ(g.arc, w.arc);
            EXPECT_NEAR(g.x, w.x, tolerance);
            EXPECT_NEAR(g.y, w.y, tolerance);
            EXPECT_NEAR(g.z, w.z, tolerance) << "depth";
            if (w.arc) {
                EXPECT_NEAR(g.cx, w.cx, tolerance);
                EXPECT_NEAR(g.cy, w.cy, tolerance);
                EXPECT_EQ(g.turn, w.turn);
            }
        }
    }

    static void unitsIn(bool metric) {
        if (metric) {
            f().metricfunc(&f());
        } else {
            f().imperialfunc(&f());
        }
    }

    static void runCase(const Case& c) {
        std::mt19937 rng{c.seed};
        SCOPED_TRACE(
            std::string(c.metric ? "cm" : "in") +
            (c.answer == IDYES ? ", cut first" : ", cut last") +
            (c.place == Place::Typed   ? ", typed"
             : c.place == Place::Mouse ? ", by the mouse"
                                       : ", Esc after the preview") +
            (c.hostempty ? ", empty drawing" : "") + (c.library ? ", library drawing" : "") +
            (c.merges > 1 ? ", merged twice" : "") + (c.far ? ", far out" : "") +
            (c.switchunits ? ", units switched" : "") + ", seed " + std::to_string(c.seed));
        sessionsteps::noCommand();
        emptyDrawingIn(c.metric);
        const double pm = unitconv.pixtomach;
        auto mu = [&](double px) { return RoundHalfAway(px * pm); };

        // The part: its own tool and depth, and a kept-out line across it.
        const TPoint partcorner = drawOutline(rng, 200, 200, 0.47625, 0.6);
        ObjectRecord keptout = EmptyObjectRecord;
        keptout.objtype = ObjLine;
        keptout.x1 = mu(120), keptout.y1 = mu(200), keptout.x2 = mu(280), keptout.y2 = mu(210);
        keptout.diameter = 0.635;
        keptout.depth = KeepOutDepth;
        routingtest::addObject(keptout);
        routeFrom(partcorner);
        std::string gcode;
        const std::vector<Feed> part = exported("part" + std::to_string(c.seed), gcode);
        std::vector<int32_t> indexes;
        for (int32_t i = 0; i < f().objnum; ++i) {
            indexes.push_back(RoutedFlagArray[i] ? RoutIndexArray[i] : -1);
        }
        const std::string partfile = "part" + std::to_string(c.seed) + ".cad";
        projecttest::writePart(
            partfile, std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum),
            std::vector<ObjectRecord>(RoutObjectArray, RoutObjectArray + f().tracecnt), indexes);
        const int32_t partobjects = f().objnum, partrouts = f().tracecnt;

        // The drawing it goes into.
        emptyDrawingIn(c.metric);
        std::vector<Feed> host;
        std::string hostgcode;
        if (!c.hostempty) {
            routeFrom(drawOutline(rng, 480, 330, 0.3175, 0.5));
            host = exported("host" + std::to_string(c.seed), hostgcode);
        }
        const int32_t hostobjects = f().objnum, hostrouts = f().tracecnt;

        // Each merge: the part placed, the job exported and checked against the part's feeds
        // moved, put before or after what the drawing cut before.
        std::vector<Feed> want = host;
        std::vector<std::string> gcodes = {hostgcode};
        std::vector<bool> gcodemetric = {c.metric};
        for (int merge = 0; merge < c.merges; ++merge) {
            SCOPED_TRACE("merge " + std::to_string(merge + 1));
            const int answer = merge == 0 ? c.answer : (c.answer == IDYES ? IDNO : IDYES);
            f().inputtranslation = c.place == Place::Typed;
            int64_t dx = 0, dy = 0;
            if (c.library) {
                // The library drawing takes the current tool and depth: the part's.
                f().drilldiameter = 0.47625;
                f().depthofcut = 0.6;
                dx = mu(int(rng() % 200)), dy = -mu(int(rng() % 100));
                ASSERT_EQ(f().appendfunc(&f(), partfile, 100.0, answer == IDYES ? 1 : 0, true, -1,
                                         int32_t(dx), int32_t(dy), false),
                          1);
                f().mergefunc(&f());
            } else {
                seam().QueueFile(partfile);
                seam().QueueBox(answer);
                f().Merge1->Click();
            }
            ASSERT_TRUE(f().mergesel);
            if (c.place == Place::Typed) {
                // Far out: metres away in either direction.
                const double reach = c.far ? 600000 : 3000;
                const double tx = (rng() % int(reach)) / 10.0 - reach / 60;
                const double ty = (rng() % int(reach * 2 / 3)) / 10.0 - reach / 150;
                const double typed = unitconv.metric ? jobtest::UnitsPerCm : 14400.0;
                Form_InputParameter->Edit_X1->Text = std::to_string(tx);
                Form_InputParameter->Edit_X2->Text = std::to_string(ty);
                Form_InputParameter->Butn_Continue->Click();
                dx += RoundHalfAway(tx * typed), dy += RoundHalfAway(ty * typed);
            } else {
                const TPoint from{150 + int(rng() % 100), 150 + int(rng() % 100)};
                const TPoint to{100 + int(rng() % 400), 100 + int(rng() % 300)};
                tap(from.x, from.y);
                for (int m = 1; m <= 6; ++m) {
                    f().MseMovedfunc(&f(), from.x + (to.x - from.x) * m / 6 + (m % 2) * 7,
                                     from.y + (to.y - from.y) * m / 6 - (m % 3) * 5);
                }
                if (c.place == Place::EscAfterPreview) {
                    f().MseMovedfunc(&f(), to.x, to.y);
                    WORD key = VK_ESCAPE;
                    f().EscKeyPressfunc(&f(), &key);
                } else {
                    tap(to.x, to.y);
                }
                // A pixel is another length after a unit switch.
                const double now = unitconv.pixtomach;
                dx += RoundHalfAway(to.x * now) - RoundHalfAway(from.x * now);
                dy += RoundHalfAway(to.y * now) - RoundHalfAway(from.y * now);
            }
            ASSERT_FALSE(f().mergesel);
            f().Redo1Click(nullptr); // a placed merge is not repeated
            sessionsteps::noCommand();
            EXPECT_EQ(f().objnum, hostobjects + (merge + 1) * partobjects);
            EXPECT_EQ(f().tracecnt, hostrouts + (merge + 1) * partrouts);
            EXPECT_FALSE(compute.integritycheck());
            if (c.switchunits) {
                unitsIn(!unitconv.metric);
            }
            const double k = 10.0 / jobtest::UnitsPerCm; // mm per machine unit
            std::vector<Feed> moved = part;
            for (Feed& m : moved) {
                m.x += dx * k, m.y += dy * k;
                if (m.arc) {
                    m.cx += dx * k, m.cy += dy * k;
                }
            }
            want.insert(answer == IDYES ? want.begin() : want.end(), moved.begin(), moved.end());
            std::string merged;
            expectSameFeeds(
                exported("merged" + std::to_string(c.seed) + "-" + std::to_string(merge), merged),
                want);
            gcodes.push_back(merged);
            gcodemetric.push_back(unitconv.metric);
        }

        // Saved; Undo gives back the drawing as it was; the saved job opened is the merged job.
        const std::string saved = "merged" + std::to_string(c.seed) + ".cad";
        seam().QueueFile(saved);
        f().FileSaveAsClickEvent(&f());
        for (int undo = c.merges - 1; undo >= 0; --undo) {
            f().Undo2Click(nullptr);
            EXPECT_EQ(f().objnum, hostobjects + undo * partobjects);
            EXPECT_EQ(f().tracecnt, hostrouts + undo * partrouts);
            if (undo > 0 || !c.hostempty) {
                unitsIn(gcodemetric[size_t(undo)]);
                exported("undone" + std::to_string(c.seed) + "-" + std::to_string(undo), gcode);
                EXPECT_EQ(gcode, gcodes[size_t(undo)]) << "Undo back to " << undo << " merges";
            }
        }
        seam().QueueBox(IDNO); // the undone merge not saved
        seam().QueueFile(saved);
        f().Open1Click(&f());
        unitsIn(gcodemetric.back());
        exported("reopened" + std::to_string(c.seed), gcode);
        EXPECT_EQ(gcode, gcodes.back()) << "the merged job changed by Save As and Open";
    }
};

} // namespace

TEST_F(MergedJob, APartMergedIntoARoutedDrawingIsCutAsAloneMoved) {
    SKIP_WITHOUT_RS274();
    showMainWindow();
    setMillingRates();
    // Every depth within the finish depth: no finishing pass walks the whole job again.
    f().depthofcutfinish = 1.0;
    f().routautowarningshown = true;
    const Case cases[] = {
        {true, IDYES, Place::Typed, false, false, 1, false, false, 3},
        {false, IDNO, Place::Typed, false, false, 1, false, false, 5},
        {true, IDNO, Place::Mouse, false, false, 1, false, false, 7},
        {false, IDYES, Place::Mouse, false, false, 1, false, false, 11},
        {true, IDYES, Place::Typed, true, false, 1, false, false, 13},
        {false, IDNO, Place::Mouse, true, false, 1, false, false, 17},
        {true, IDYES, Place::Typed, false, true, 1, false, false, 19},
        {false, IDNO, Place::Mouse, false, true, 1, false, false, 23},
        {true, IDYES, Place::Typed, false, false, 2, true, false, 29},
        {false, IDNO, Place::Mouse, false, false, 2, false, true, 31},
        {true, IDNO, Place::Typed, true, true, 2, true, true, 37},
        {false, IDYES, Place::EscAfterPreview, false, false, 2, false, false, 41},
    };
    for (const Case& c : cases) {
        runCase(c);
    }
}
