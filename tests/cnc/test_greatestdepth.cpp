// The greatest depth query: the deepest drawing object's depth, 0 when none is positive, keep-out
// objects never counting; asked through the main window it reads the drawing, routed or not.
#include "cnc/greatestdepth.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "tests/cnc/routfixture.h"
#include "tests/support/startpictures.h"
#include "vcl/forms.h"
#include "vcl/timers.h"

using namespace routtest;

TEST(GreatestDepth, DeepestPositiveDepth) {
    const double keepout = -1000000.0;
    struct Case {
        std::vector<double> depths;
        double greatest;
    } cases[] = {
        {{}, 0.0},
        {{0.0, -0.5}, 0.0},
        {{keepout, keepout}, 0.0},
        {{0.4, 1.2, 0.8}, 1.2},
        {{1.2, 0.8, 0.4}, 1.2},
        {{0.8, 0.4, 1.2}, 1.2},
        {{keepout, 0.3, keepout, 0.2}, 0.3},
    };
    for (const Case& c : cases) {
        std::vector<ObjectRecord> objects;
        for (double d : c.depths) {
            objects.push_back(line(0, 0, 100, 0, d));
        }
        EXPECT_EQ(GreatestDepth(objects.data(), int32_t(objects.size())), c.greatest);
    }
}

TEST(GreatestDepth, MainWindowAsksTheDrawing) {
    testpictures::writeStartPictures();
    Application->CreateForm(&Form_Mivelta);
    ASSERT_NE(Form_Mivelta, nullptr);
    Form_Mivelta->Timer1->Enabled = false;
    TForm_Mivelta& f = *Form_Mivelta;

    EXPECT_EQ(f.maxfinishdepthfunc(), 0.0); // an empty drawing

    // A keep-out object, an unrouted one at 0.9 and a routed one at 0.6; the rout sequence holds
    // a deeper copy that is not in the drawing and does not count.
    ObjectArray[0] = point(100, 100, -1000000.0);
    ObjectArray[1] = line(0, 0, 100, 0, 0.9);
    ObjectArray[2] = line(0, 100, 100, 100, 0.6);
    ObjectArray[3] = line(0, 0, 100, 0, 5.0); // past the count: not part of the drawing
    f.objnum = 3;
    RoutObjectArray[0] = line(0, 100, 100, 100, 2.0);
    RoutedFlagArray[2] = true;
    RoutIndexArray[2] = 0;
    f.tracecnt = 1;
    EXPECT_EQ(f.maxfinishdepthfunc(), 0.9);

    f.objnum = 1; // only the keep-out object left
    EXPECT_EQ(f.maxfinishdepthfunc(), 0.0);

    delete Form_Mivelta;
    Form_Mivelta = nullptr;
}
