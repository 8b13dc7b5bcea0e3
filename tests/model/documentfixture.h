// What the undo and check tests share: the main window built with its start pictures and its
// timer stopped, builders for drawing objects and their routing, and the routing invariants that
// every edit keeps (routed flag set exactly when the rout index is 0 or more, rout indexes
// distinct and running 0..tracecnt-1 with matching object types, unused entries 0 and -1).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "tests/support/startpictures.h"
#include "vcl/forms.h"
#include "vcl/timers.h"

namespace modeltest {

inline ObjectRecord lineRecord(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1;
    r.y1 = y1;
    r.x2 = x2;
    r.y2 = y2;
    return r;
}

inline ObjectRecord pointRecord(int32_t x, int32_t y) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    r.x1 = r.x2 = x;
    r.y1 = r.y2 = y;
    return r;
}

class DocumentTest : public testing::Test {
protected:
    void SetUp() override {
        testpictures::writeStartPictures();
        Application->CreateForm(&Form_Mivelta);
        ASSERT_NE(Form_Mivelta, nullptr);
        Form_Mivelta->Timer1->Enabled = false;
    }
    void TearDown() override {
        delete Form_Mivelta;
        Form_Mivelta = nullptr;
    }

    static TForm_Mivelta& f() { return *Form_Mivelta; }

    // Appends a drawing object; returns its index.
    static int32_t add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        return f().objnum++;
    }

    // Appends a copy of drawing object i to the rout sequence.
    static void route(int32_t i) {
        const int32_t k = f().tracecnt++;
        RoutObjectArray[k] = ObjectArray[i];
        RoutedFlagArray[i] = true;
        RoutIndexArray[i] = k;
    }

    // Draws and routes the records as cut: the drawing holds each arc towards increasing angles,
    // the rout sequence cuts it as the records run.
    static void routAsCut(const std::vector<ObjectRecord>& cuts) {
        for (const ObjectRecord& r : cuts) {
            ObjectRecord drawn = r;
            if (r.objtype == ObjCircle && r.angle1 > r.angle2) {
                std::swap(drawn.x1, drawn.x2), std::swap(drawn.y1, drawn.y2);
                std::swap(drawn.angle1, drawn.angle2);
            }
            route(add(drawn));
            RoutObjectArray[f().tracecnt - 1] = r;
        }
    }

    static testing::AssertionResult routingConsistent() {
        const int32_t objnum = f().objnum;
        const int32_t tracecnt = f().tracecnt;
        if (objnum < 0 || objnum > ObjectCapacity || tracecnt < 0 || tracecnt > objnum) {
            return testing::AssertionFailure() << "counts " << objnum << ", " << tracecnt;
        }
        std::vector<bool> used(size_t(tracecnt), false);
        for (int32_t i = 0; i < objnum; ++i) {
            const int32_t r = RoutIndexArray[i];
            if (RoutedFlagArray[i] != (r >= 0)) {
                return testing::AssertionFailure() << "flag and index disagree at " << i;
            }
            if (r < 0) {
                continue;
            }
            if (r >= tracecnt || used[size_t(r)]) {
                return testing::AssertionFailure() << "rout index " << r << " at " << i;
            }
            used[size_t(r)] = true;
            if (RoutObjectArray[r].objtype != ObjectArray[i].objtype) {
                return testing::AssertionFailure() << "rout object " << r << " has another type";
            }
        }
        for (int32_t k = 0; k < tracecnt; ++k) {
            if (!used[size_t(k)]) {
                return testing::AssertionFailure() << "rout object " << k << " has no owner";
            }
        }
        for (int32_t i = objnum; i < ObjectCapacity; ++i) {
            if (RoutedFlagArray[i] || RoutIndexArray[i] != -1) {
                return testing::AssertionFailure() << "stale routing entry at " << i;
            }
        }
        return testing::AssertionSuccess();
    }
};

} // namespace modeltest
