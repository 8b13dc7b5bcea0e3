// A lathe job after a clearance to material of 0 was typed on the configuration panel's lathe
// page and applied: the panel refuses it, so the profile drawn next by mouse, routed by a click
// and exported for the lathe keeps the depth of cut in force and is cut along the part; rs274
// runs the G-code and finds no rapid through the stock. Taken, the clearance made every side of
// the profile a G00 move through the part.
#include <gtest/gtest.h>

#include <QTest>

#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "settings/Configuration.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/lathewindowfixture.h"
#include "tests/cnc/profilecheck.h"

namespace {

const std::string InvalidWarning =
    "User input(s) invalid entry or out of range value. The invalid input(s) are shown in red. "
    "The invalid input(s) will not be applied. Please correct the invalid input(s) and click "
    "[APPLY] again.";

class LatheClearanceJob : public lathewindowtest::ShippedLatheWindowTest {};

TEST_F(LatheClearanceJob, AProfileDrawnAfterAClearanceOfZeroWasTypedIsCutNotTravelled) {
    const std::string dir = vcltest::tempDir();
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    const double inforce = f().depthofcut;

    // Configuration > Configuration Panel, the lathe page, 0 typed as the clearance, APPLY.
    TForm_ConfigPanel* p = Form_ConfigPanel;
    f().OpenConfigurationPanel1->Click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(p->widget(), 10000));
    p->PageControl1->ActivePage = p->TabSheet8;
    ASSERT_NO_FATAL_FAILURE(type(p->Edit27, "0"));
    seam().boxes.clear();
    seam().QueueBox(IDOK);
    QTest::mouseClick(p->Button2->widget(), Qt::LeftButton);
    Application->ProcessMessages();
    ASSERT_LE(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes.empty() ? "" : seam().boxes.back().text, InvalidWarning);
    EXPECT_EQ(f().depthofcut, inforce);
    p->widget()->close();
    Application->ProcessMessages();
    ASSERT_TRUE(f().Enabled());

    // A small diameter, a shoulder face and a large diameter, the axis toward small y.
    ASSERT_NO_FATAL_FAILURE(useMouseFrom(f().Line1, Form_LineParameters));
    const int corners[][2] = {{600, 100}, {500, 100}, {500, 150}, {300, 150}};
    for (const auto& c : corners) {
        ASSERT_NO_FATAL_FAILURE(realClick(c[0], c[1]));
    }
    WORD esc = 27;
    f().EscKeyPressfunc(&f(), &esc);
    ASSERT_EQ(f().objnum, 3);
    const std::vector<ObjectRecord> profile(ObjectArray, ObjectArray + 3);
    ASSERT_NO_FATAL_FAILURE(routByClick(550, 100));
    ASSERT_EQ(f().tracecnt, 3);
    ASSERT_NO_FATAL_FAILURE(exportForLathe(dir + "/profile"));

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run run =
        gcodecheck::runRs274(gcodecheck::latheCopy(dir + "/profile.nc", false));
    ASSERT_TRUE(run.accepted) << run.errors;
    // One rapid to the profile's start; its three sides are feeds.
    int rapids = 0, feeds = 0;
    for (const gcodecheck::Canon& c : run.calls) {
        rapids += c.name == "STRAIGHT_TRAVERSE" ? 1 : 0;
        feeds += c.name == "STRAIGHT_FEED" ? 1 : 0;
    }
    EXPECT_EQ(rapids, 1) << run.output;
    EXPECT_EQ(feeds, 3) << run.output;
    const profilecheck::StockReport stock =
        profilecheck::rapidsThroughStock(run, profilecheck::profileOf(profile), 0.0);
    EXPECT_EQ(stock.samples, 0) << stock.deepest << " mm deep, first " << stock.first;
}

} // namespace
