// What the object snap tests share: the engine fixture with the circle dialog's form (which holds
// the circle picking results) and object snap switched on with exactly the snap kinds a test
// names; records placed in machine units (circles and arcs at any angle).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "dialogs/Circle_parameters.h"
#include "interaction/snap.h"
#include "model/objectstore.h"
#include "tests/interaction/enginefixture.h"
#include "vcl/forms.h"

namespace snaptest {

using Kind = bool TForm_Mivelta::*;

class SnapTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application->CreateForm(&Form_CircleParameters);
        ASSERT_NE(Form_CircleParameters, nullptr);
    }

    // Object snap on, grid snap off, and exactly the given snap kinds.
    static void snapOnly(std::initializer_list<Kind> kinds) {
        TForm_Mivelta& form = f();
        form.snapon = true;
        form.snapgrid = false;
        for (Kind k :
             {&TForm_Mivelta::snapnearest, &TForm_Mivelta::snapcenter, &TForm_Mivelta::snapmidpoint,
              &TForm_Mivelta::snapendpoint, &TForm_Mivelta::snapvertex, &TForm_Mivelta::snaptangent,
              &TForm_Mivelta::snappoint, &TForm_Mivelta::snapintersection}) {
            form.*k = false;
        }
        for (Kind k : kinds) {
            form.*k = true;
        }
    }

    // Canvas pixel (zoom 1, no scroll, origin 0) nearest to a machine point, metric.
    static int px(int32_t m) { return int(std::lround(m / enginetest::MetricScale)); }
};

// A line in machine units.
inline ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return r;
}

// A circle or arc about (cx, cy) from a1 to a2 degrees (a2 > a1; a full circle 0 to 360), its
// ends rounded half away from zero as the constructions store them.
inline ObjectRecord arc(int32_t cx, int32_t cy, int32_t radius, double a1, double a2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx;
    r.y3 = cy;
    r.radius = radius;
    r.angle1 = int32_t(std::lround(a1 * 3600.0));
    r.angle2 = int32_t(std::lround(a2 * 3600.0));
    const double pi = 3.14159265358979323846;
    r.x1 = int32_t(std::lround(cx + radius * std::cos(a1 * pi / 180.0)));
    r.y1 = int32_t(std::lround(cy + radius * std::sin(a1 * pi / 180.0)));
    r.x2 = int32_t(std::lround(cx + radius * std::cos(a2 * pi / 180.0)));
    r.y2 = int32_t(std::lround(cy + radius * std::sin(a2 * pi / 180.0)));
    return r;
}

} // namespace snaptest
