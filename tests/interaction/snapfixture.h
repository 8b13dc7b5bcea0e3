// What the object snap tests share: the engine fixture with the circle dialog's form (which holds
// the circle picking results) and object snap switched on with exactly the snap kinds a test
// names.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "dialogs/Circle_parameters.h"
#include "interaction/snap.h"
#include "model/objectstore.h"
#include "tests/model/curvefixture.h"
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

// Lines, and circles or arcs at any angle, in machine units.
using curvetest::arc;
using curvetest::line;

} // namespace snaptest
