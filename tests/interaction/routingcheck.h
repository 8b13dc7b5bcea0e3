// What the routing, erase and placement tests share: objects of every kind placed at unzoomed
// pixel positions (metric machine units), the rout copy an object should have, and the check of
// the routing invariants that every operation must leave behind.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/Mivelta1.h"
#include "dialogs/Pocket.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "tests/interaction/enginefixture.h"

namespace routingtest {

inline int32_t mu(double pixels) {
    return RoundHalfAway(pixels * enginetest::MetricScale);
}

// An empty drawing and rout sequence, with the routing entries and the marks of the first slots
// (the most a test draws) cleared.
inline void clearDrawing() {
    TForm_Mivelta& f = *Form_Mivelta;
    for (int32_t k = 0; k < 64; ++k) {
        RoutedFlagArray[k] = false;
        RoutIndexArray[k] = -1;
        RoutObjectArray[k] = EmptyObjectRecord;
        WindowSelectionArray[k] = false;
        EditMarkArray[k] = false;
    }
    f.objnum = 0;
    f.tracecnt = 0;
}

// The drawing's objects as they stand.
inline std::vector<ObjectRecord> drawing() {
    return std::vector<ObjectRecord>(ObjectArray, ObjectArray + Form_Mivelta->objnum);
}

// Appends a drawing object, not routed; returns its index.
inline int32_t addObject(const ObjectRecord& r) {
    TForm_Mivelta& f = *Form_Mivelta;
    ObjectArray[f.objnum] = r;
    RoutedFlagArray[f.objnum] = false;
    RoutIndexArray[f.objnum] = -1;
    return f.objnum++;
}

inline ObjectRecord lineAt(double x1, double y1, double x2, double y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = mu(x1);
    r.y1 = mu(y1);
    r.x2 = mu(x2);
    r.y2 = mu(y2);
    return r;
}

inline ObjectRecord pointAt(double x, double y) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    r.x1 = r.x2 = mu(x);
    r.y1 = r.y2 = mu(y);
    return r;
}

// An arc about (cx, cy) from angle a1 to a2 (degrees, multiples of 90 so that the ends are exact
// machine points), or a full circle when a2 = a1 + 360.
inline ObjectRecord arcAt(double cx, double cy, double radius, int a1, int a2) {
    auto endAt = [&](int a, int32_t& x, int32_t& y) {
        const int q = ((a % 360) + 360) % 360;
        const double dx = q == 0 ? radius : (q == 180 ? -radius : 0.0);
        const double dy = q == 90 ? radius : (q == 270 ? -radius : 0.0);
        x = mu(cx + dx);
        y = mu(cy + dy);
    };
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    endAt(a1, r.x1, r.y1);
    endAt(a2, r.x2, r.y2);
    r.x3 = mu(cx);
    r.y3 = mu(cy);
    r.radius = mu(radius);
    r.angle1 = a1 * 3600;
    r.angle2 = a2 * 3600;
    return r;
}

// A parabola through three pixel positions (first, middle, last), built by the construction in
// the slot at objnum and left there (objnum grows); horizontal gives a rotated parabola.
inline int32_t addParabola(double x1, double y1, double xm, double ym, double x2, double y2,
                           bool horizontal = false) {
    TForm_Mivelta& f = *Form_Mivelta;
    ObjectArray[f.objnum] = EmptyObjectRecord;
    drawobject.SpineUsing3Points(mu(x1), mu(y1), mu(xm), mu(ym), mu(x2), mu(y2), true, horizontal);
    EXPECT_EQ(splinefailed, 0) << "fixture parabola";
    return f.objnum - 1;
}

// The rout copy of `r` by the routing convention.
inline ObjectRecord routCopy(ObjectRecord r, bool turned) {
    if (turned) {
        std::swap(r.x1, r.x2);
        std::swap(r.y1, r.y2);
        if (r.objtype == ObjCircle) {
            std::swap(r.angle1, r.angle2);
        }
    }
    if (r.objtype == ObjPoint) {
        r.x2 = r.x1;
        r.y2 = r.y1;
    }
    return r;
}

// The export's feed words on: spindle at 600, cutting rate 60, down-cut rate 20.
inline void feedWordsOn() {
    TForm_Mivelta& f = *Form_Mivelta;
    f.spindlerpm = 600;
    f.cuttingrate = 60.0;
    f.downcutrate = 20.0;
    f.issuefeedrate = 1;
}

// Machine > Export for milling into `script` and `gcode`, both removed first, with the reminder
// acknowledged and both files chosen.
inline void exportForMilling(const std::string& script, const std::string& gcode) {
    std::filesystem::remove(script);
    std::filesystem::remove(gcode);
    vcltest::seam().QueueBox(IDOK);
    vcltest::seam().QueueFile(script);
    vcltest::seam().QueueFile(gcode);
    Form_Mivelta->Export1Click(Form_Mivelta->Export1);
}

// Routed exactly when the rout index is one; the indexes distinct and covering 0..tracecnt-1;
// each rout object the copy (turned or not) of its drawing object; with `emptytail` (as every
// routing command leaves them) the slots past tracecnt empty.
inline void expectRoutingConsistent(const std::string& when, bool emptytail = false) {
    SCOPED_TRACE(when);
    const TForm_Mivelta& f = *Form_Mivelta;
    ASSERT_GE(f.tracecnt, 0);
    ASSERT_LE(f.tracecnt, f.objnum);
    std::vector<int32_t> owner(size_t(f.tracecnt), -1);
    for (int32_t k = 0; k < f.objnum; ++k) {
        const int32_t r = RoutIndexArray[k];
        ASSERT_EQ(RoutedFlagArray[k], r >= 0) << "object " << k;
        if (r < 0) {
            continue;
        }
        ASSERT_LT(r, f.tracecnt) << "object " << k;
        ASSERT_EQ(owner[size_t(r)], -1) << "rout index " << r << " used twice";
        owner[size_t(r)] = k;
        const ObjectRecord& rout = RoutObjectArray[r];
        EXPECT_EQ(rout.objtype, ObjectArray[k].objtype) << "object " << k;
        EXPECT_TRUE(rout == routCopy(ObjectArray[k], false) ||
                    rout == routCopy(ObjectArray[k], true))
            << "rout object " << r << " is no copy of object " << k;
    }
    for (int32_t r = 0; r < f.tracecnt; ++r) {
        EXPECT_NE(owner[size_t(r)], -1) << "rout object " << r << " has no drawing object";
    }
    for (int32_t r = f.tracecnt; emptytail && r < ObjectCapacity; ++r) {
        if (RoutObjectArray[r] != EmptyObjectRecord) {
            ADD_FAILURE() << "rout slot " << r << " past the count is not empty";
            break;
        }
    }
}

// The engine on an empty drawing with the pocket wizard's form, whose fields the offset family,
// the pockets, the fillet and the shapes read.
class PocketFormTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Form_Pocket = new TForm_Pocket(nullptr);
        clearDrawing();
    }
    void TearDown() override {
        delete Form_Pocket;
        Form_Pocket = nullptr;
        EngineTest::TearDown();
    }
};

} // namespace routingtest
