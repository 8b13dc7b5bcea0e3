// The offset tests that run on the main window: the window alone, timer stopped, an empty
// drawing, and one call of the offset as a click of the command makes it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "app/Mivelta1.h"
#include "interaction/clicksteps.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/app/mainwindowfixture.h"

namespace camtest {

class OffsetWindowTest : public mainwindowtest::MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        createMainWindow();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        f().metricfunc(&f());
    }

    static int32_t add(const ObjectRecord& r) {
        ObjectArray[f().objnum] = r;
        RoutedFlagArray[f().objnum] = false;
        RoutIndexArray[f().objnum] = -1;
        return f().objnum++;
    }

    // One click of the automatic offset on object `index` at (x, y), machine units.
    static void offset(int32_t index, double x, double y, bool keep = false) {
        f().offsetautosegmentfunc(&f(), x, y, index, keep, false);
    }

    // The offset by a window over the whole drawing, the focus at machine point (x, y) beside
    // object 0.
    static void offsetByWindow(double x, double y) {
        f().zoom = 1.0;
        f().originx = f().originy = 0.0;
        f().scrollx = f().scrolly = f().scrollxfirst = f().scrollyfirst = 0;
        f().winorigin = TPoint{0, 0};
        f().rubberend = TPoint{800, 800};
        f().winchk = f().offsetauto = f().winoriset = true;
        f().focusobj = 0;
        f().focusrecord = ObjectArray[0];
        f().focuspixel = TPoint{int32_t(std::lround(x / unitconv.pixtomach)),
                                int32_t(std::lround(y / unitconv.pixtomach))};
        ClickContext click{};
        clicksteps::OffsetAutoWindow(f(), click);
    }
};

} // namespace camtest
