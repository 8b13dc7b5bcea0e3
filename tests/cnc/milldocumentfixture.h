// The document fixture of the milling export tests that draw and route many jobs in one drawing.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectrecord.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

namespace milldocumenttest {

class RoutedDocumentTest : public modeltest::DocumentTest {
protected:
    // The drawing replaced by `objects`, routed in order. The former job's routing goes with it:
    // a routed flag left beyond the drawing makes the integrity check refuse the export.
    static void routeAnew(const std::vector<ObjectRecord>& objects) {
        for (int32_t i = 0; i < f().objnum; ++i) {
            RoutedFlagArray[i] = false;
            RoutIndexArray[i] = -1;
        }
        f().objnum = 0;
        f().tracecnt = 0;
        for (const ObjectRecord& o : objects) {
            route(add(o));
        }
    }

    // Machine > Export for milling into `name`.rs and `name`.nc, where only the reminder shows.
    static void exportForMilling(const std::string& name) {
        vcltest::seam().boxes.clear();
        vcltest::seam().QueueBox(IDOK);
        vcltest::seam().QueueFile(name + ".rs");
        vcltest::seam().QueueFile(name + ".nc");
        f().Export1Click(f().Export1);
        EXPECT_EQ(vcltest::seam().boxes.size(), 1u) << name << ": only the reminder is shown";
    }
};

// Feed words at set rates, a clearance and the drawing's own coordinates, so that the
// interpreter's moves are checked against all of them.
class MillDocumentTest : public RoutedDocumentTest {
protected:
    void SetUp() override {
        RoutedDocumentTest::SetUp();
        refocusmain = false;
        designattr.thickness = 100.0;
        f().depthwarningshown = true;
        f().spindlerpm = 600;
        f().issuefeedrate = 1;
        f().rapidrate = 300.0;
        f().cuttingrate = 60.0;
        f().downcutrate = 20.0;
        f().clearance = 0.5;
        f().firstroutlocation = 3; // the drawing's own coordinates
    }
    void TearDown() override {
        unitconv.metric = true;
        unitconv.imperial = false;
        RoutedDocumentTest::TearDown();
    }
};

} // namespace milldocumenttest
