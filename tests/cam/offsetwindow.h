// The offset tests that run on the main window: the window alone, timer stopped, an empty
// drawing, and one call of the offset as a click of the command makes it.
#pragma once

#include <gtest/gtest.h>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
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
};

} // namespace camtest
