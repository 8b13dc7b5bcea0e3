// Whether a milled path keeps clear of a rectangular contour: rs274 accepts the G-code and its
// moves match the rout script, and every feed move, sampled along its way, keeps the tool's centre
// at least the tool radius (less 0.002 mm) outside the rectangle.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "tests/cnc/gcodecheck.h"

namespace clearancecheck {

// Distance (mm) of (x, y) from the rectangle [x0, x1] x [y0, y1], negative inside.
inline double outsideBy(double x, double y, double x0, double y0, double x1, double y1) {
    const double dx = std::max({x0 - x, 0.0, x - x1});
    const double dy = std::max({y0 - y, 0.0, y - y1});
    if (dx == 0.0 && dy == 0.0) {
        return -std::min({x - x0, x1 - x, y - y0, y1 - y});
    }
    return std::hypot(dx, dy);
}

// The checks above on the exported `script` and `gcode`, for the rectangle [x0, x1] x [y0, y1]
// (mm) and the tool of `form`; at least `feeds` feed moves.
inline void expectCutClearOfRectangle(const TForm_Mivelta& form, const std::string& script,
                                      const std::string& gcode, double x0, double y0, double x1,
                                      double y1, int feeds) {
    gcodecheck::Rs274Run run;
    ASSERT_NO_FATAL_FAILURE(
        gcodecheck::expectExportFollowsScript(gcode, script, GCodeSettingsOf(form), run));

    const double r = form.drilldiameter * 10.0 / 2.0;
    double x = 0.0, y = 0.0;
    int count = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        if (c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED") {
            continue;
        }
        const double nx = c.num(0), ny = c.num(1);
        if (c.name == "STRAIGHT_FEED" && (nx != x || ny != y)) {
            ++count;
            for (int k = 0; k <= 100; ++k) {
                const double px = x + (nx - x) * k / 100.0, py = y + (ny - y) * k / 100.0;
                EXPECT_GE(outsideBy(px, py, x0, y0, x1, y1), r - 0.002)
                    << c.line << " at " << px << "," << py;
            }
        }
        x = nx;
        y = ny;
    }
    EXPECT_GE(count, feeds);
}

} // namespace clearancecheck
