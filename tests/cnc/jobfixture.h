// The milling job the machine tests of the editing commands share: a contour of lines and an arc
// with a drill point inside, drawn on the shown main window, and its export run through rs274,
// which must accept it and follow the rout script; the feed moves of a run, in order.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/interaction/routingcheck.h"
#include "tests/support/vcltest.h"

namespace jobtest {

inline const double UnitsPerCm = 5669.29133858;
inline const double MmTolerance = 0.002;

// A point of the G-code, in mm.
struct Mm {
    double x;
    double y;
};

class MillingJobTest : public allwindowstest::AllWindowsTest {
protected:
    // The view both now and as last drawn, the work area left as it is.
    static void view(double zoom, double ox, double oy, int sx, int sy) {
        f().zoom = f().zoomprev = zoom;
        f().originx = f().originxprev = ox;
        f().originy = f().originyprev = oy;
        f().scrollx = f().scrollxprev = sx;
        f().scrolly = f().scrollyprev = sy;
    }
    // A click on canvas pixel (x, y), the mouse moved there first.
    static void click(int x, int y) {
        f().MseMovedfunc(&f(), x, y);
        f().MseDwnClkEventfunc(&f(), x, y);
    }
    // The canvas pixel of machine point (x, y) in the view.
    static TPoint pixelOf(int32_t x, int32_t y) {
        return TPoint{
            int(std::lround((x * unitconv.machtopix - f().originx) * f().zoom)) - f().scrollx,
            int(std::lround((y * unitconv.machtopix - f().originy) * f().zoom)) - f().scrolly};
    }

    static std::vector<RoutRecord> scriptRecords(const std::string& script) {
        std::vector<std::string> lines;
        EXPECT_TRUE(ReadRoutScriptLines(script, lines)) << script;
        return ParseRoutLines(lines);
    }

    // The feed moves (straight and arc) of an interpreter run, in order.
    static std::vector<const gcodecheck::Canon*> feedMoves(const gcodecheck::Rs274Run& run) {
        std::vector<const gcodecheck::Canon*> feeds;
        for (const gcodecheck::Canon& c : run.calls) {
            if (c.name == "STRAIGHT_FEED" || c.name == "ARC_FEED") {
                feeds.push_back(&c);
            }
        }
        return feeds;
    }

    // The feed moves but the straight step of a unit or so that may follow an arc (to its stored
    // end, where its end angle's point rounds elsewhere): carried, the arc's end rounds anew, and
    // that step may come or go.
    static std::vector<const gcodecheck::Canon*>
    feedMovesBesideJoins(const gcodecheck::Rs274Run& run) {
        std::vector<const gcodecheck::Canon*> feeds;
        const gcodecheck::Canon* previous = nullptr;
        for (const gcodecheck::Canon& c : run.calls) {
            const bool straight = c.name == "STRAIGHT_FEED" || c.name == "STRAIGHT_TRAVERSE";
            if (!straight && c.name != "ARC_FEED") {
                continue;
            }
            const bool join =
                c.name == "STRAIGHT_FEED" && previous != nullptr && previous->name == "ARC_FEED" &&
                c.num(2) == previous->num(5) &&
                std::hypot(c.num(0) - previous->num(0), c.num(1) - previous->num(1)) < 0.01;
            if (c.name != "STRAIGHT_TRAVERSE" && !join) {
                feeds.push_back(&c);
            }
            previous = &c;
        }
        return feeds;
    }

    static void add(const ObjectRecord& r) { ASSERT_TRUE(AppendDrawingObject(r)); }

    // P0 (100,100) - P1 (300,100) - right half circle to P2 (300,300) - P3 (100,300) - P0, and a
    // drill point at (200,200), canvas pixels at zoom 1.
    static void drawContour() {
        add(routingtest::lineAt(100, 100, 300, 100));
        ObjectRecord arc = EmptyObjectRecord;
        arc.objtype = ObjCircle;
        arc.x1 = routingtest::mu(300);
        arc.y1 = routingtest::mu(100);
        arc.x2 = routingtest::mu(300);
        arc.y2 = routingtest::mu(300);
        arc.x3 = routingtest::mu(300);
        arc.y3 = routingtest::mu(200);
        arc.radius = routingtest::mu(100);
        arc.angle1 = -90 * 3600;
        arc.angle2 = 90 * 3600;
        add(arc);
        add(routingtest::lineAt(300, 300, 100, 300));
        add(routingtest::lineAt(100, 300, 100, 100));
        ObjectRecord point = EmptyObjectRecord;
        point.objtype = ObjPoint;
        point.x1 = point.x2 = routingtest::mu(200);
        point.y1 = point.y2 = routingtest::mu(200);
        add(point);
        drawobject.Undo();
    }

    // Every feed move of `result` is that of `source` carried by `carry` (in mm, the end point and
    // an arc's centre); an arc turns the other way when `reversed`; depths and the rest are as
    // they were, within `tolerance` mm. The job holds one arc.
    static void expectFeedsCarried(const gcodecheck::Rs274Run& source,
                                   const gcodecheck::Rs274Run& result,
                                   const std::function<Mm(Mm)>& carry, bool reversed,
                                   double tolerance) {
        const auto from = feedMovesBesideJoins(source);
        const auto to = feedMovesBesideJoins(result);
        ASSERT_EQ(to.size(), from.size());
        ASSERT_GE(from.size(), 6u);
        int arcs = 0;
        for (size_t i = 0; i < from.size(); ++i) {
            const gcodecheck::Canon& o = *from[i];
            const gcodecheck::Canon& m = *to[i];
            SCOPED_TRACE(o.line + " / " + m.line);
            ASSERT_EQ(m.name, o.name);
            ASSERT_EQ(m.args.size(), o.args.size());
            const bool arc = o.name == "ARC_FEED";
            arcs += arc ? 1 : 0;
            for (size_t k = 0; k < o.args.size(); ++k) {
                if (k == 0 || (arc && k == 2)) {
                    const Mm p = carry(Mm{o.num(k), o.num(k + 1)});
                    EXPECT_NEAR(m.num(k), p.x, tolerance) << "argument " << k;
                    EXPECT_NEAR(m.num(k + 1), p.y, tolerance) << "argument " << k + 1;
                    ++k;
                } else if (arc && k == 4) {
                    EXPECT_EQ(m.num(k), reversed ? -o.num(k) : o.num(k)) << "turning sense";
                } else {
                    EXPECT_NEAR(m.num(k), o.num(k), tolerance) << "argument " << k;
                }
            }
        }
        EXPECT_EQ(arcs, 1);
    }

    // Exported and run through the interpreter, which must accept it and follow the script.
    static gcodecheck::Rs274Run exportAndRun(const std::string& name) {
        const std::string dir = vcltest::tempDir();
        const std::string script = dir + "/" + name + ".rs";
        const std::string gcode = dir + "/" + name + ".nc";
        exportForMilling(script, gcode);
        const gcodecheck::Rs274Run run = gcodecheck::runRs274(gcode);
        EXPECT_TRUE(run.accepted) << run.errors << "\n" << gcodecheck::readAll(gcode);
        const gcodecheck::Report report =
            gcodecheck::compare(run, scriptRecords(script), GCodeSettingsOf(f()), true);
        EXPECT_TRUE(report.faults.empty()) << report.text() << gcodecheck::readAll(gcode);
        return run;
    }
};

} // namespace jobtest
