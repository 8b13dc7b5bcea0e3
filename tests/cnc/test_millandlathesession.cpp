// Milling and turning in one session, with the lathe features on as the program ships: a square
// drawn by mouse and routed by a click, then a shoulder turned by the contour of revolution, both
// exported for milling and for the lathe. The turn leaves the routed square as it was, the lathe
// G-code stays out of the turned part after the square's cut, Undo gives back the milling export
// of before the turn, and the project with its saved settings, opened after a restart with the
// lathe features off and on again, exports the same files.
#include <gtest/gtest.h>

#include <QTest>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/objectstore.h"
#include "render/drawobject.h"
#include "settings/Configuration.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/profilecheck.h"
#include "tests/cnc/lathewindowfixture.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/model/documentfixture.h"

namespace {

constexpr double UnitsPerPixel = 5669.29133858 * 0.05; // the unzoomed metric view

int32_t mu(double pixels) {
    return RoundHalfAway(pixels * UnitsPerPixel);
}

std::vector<RoutRecord> recordsOf(const std::string& script) {
    std::vector<std::string> lines;
    EXPECT_TRUE(ReadRoutScriptLines(script, lines)) << script;
    return ParseRoutLines(lines);
}

bool sameFile(const std::string& a, const std::string& b) {
    return gcodecheck::readAll(a) == gcodecheck::readAll(b);
}

class MillAndLatheSession : public lathewindowtest::ShippedLatheWindowTest {
protected:
    // The program closed and started again with the lathe features as `lathe` says.
    void restart(bool lathe) {
        destroyWindows();
        lathemode = lathe;
        createWindows();
        f().ClientWidth = 794;
        f().ClientHeight = 600;
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
    }

    static void millingExport(const std::string& stem) {
        seam().boxes.clear();
        exportForMilling(stem + ".rs", stem + ".nc");
        ASSERT_TRUE(std::filesystem::exists(stem + ".nc"))
            << (seam().boxes.empty() ? "" : seam().boxes.back().text);
    }
};

TEST_F(MillAndLatheSession, MillingAndTurningLeaveEachOthersCutsAlone) {
    const std::string dir = vcltest::tempDir();
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f().widget(), 10000));
    designattr.materialcode = 1;
    setMillingRates();

    // The revolution page set first: its depths are also the milling export's (0.4 cm per pass,
    // finishing below 0.5 cm by 0.05 cm) and its clearance the depth of new objects (0.6 cm).
    ASSERT_NO_FATAL_FAILURE(setRevolutionPage("0.4", "0.05", "0.5", "0.6"));

    // The milling part: a square drawn by mouse and routed by a click on its top side.
    ASSERT_NO_FATAL_FAILURE(useMouseFrom(f().Line1, Form_LineParameters));
    const int corners[][2] = {{100, 300}, {200, 300}, {200, 400}, {100, 400}, {100, 300}};
    for (const auto& c : corners) {
        ASSERT_NO_FATAL_FAILURE(realClick(c[0], c[1]));
    }
    WORD esc = 27;
    f().EscKeyPressfunc(&f(), &esc);
    ASSERT_NO_FATAL_FAILURE(routByClick(150, 300));
    ASSERT_EQ(f().tracecnt, 4);
    ASSERT_EQ(RoutObjectArray[0].depth, 0.6);
    const std::vector<ObjectRecord> square(ObjectArray, ObjectArray + 4);
    const std::vector<ObjectRecord> squarecut(RoutObjectArray, RoutObjectArray + 4);
    const std::vector<int32_t> squareindex(RoutIndexArray, RoutIndexArray + 4);

    // The profile to turn, the axis toward small y: a small diameter, a shoulder face and a large
    // diameter, right of the square.
    const int shoulder[][2] = {{600, 100}, {500, 100}, {500, 150}, {300, 150}};
    std::vector<ObjectRecord> profile;
    for (int i = 0; i < 3; ++i) {
        ObjectRecord o = modeltest::lineRecord(mu(shoulder[i][0]), mu(shoulder[i][1]),
                                               mu(shoulder[i + 1][0]), mu(shoulder[i + 1][1]));
        o.diameter = f().drilldiameter;
        o.depth = f().depthofcut;
        profile.push_back(o);
        ObjectArray[f().objnum] = o;
        RoutedFlagArray[f().objnum] = false;
        RoutIndexArray[f().objnum] = -1;
        ++f().objnum;
    }
    drawobject.Undo();
    ASSERT_NO_FATAL_FAILURE(millingExport(dir + "/milled"));
    // Roughed at 0.4 and 0.5 cm, finished at 0.55 and 0.6 cm.
    std::set<int32_t> levels;
    for (const RoutRecord& r : recordsOf(dir + "/milled.rs")) {
        if (r.kind != RoutKind::Move) {
            levels.insert(r.depth);
        }
    }
    EXPECT_EQ(levels, (std::set<int32_t>{2268, 2835, 3119, 3402}));

    // Turned from its end of greatest x, the page created again as it stands.
    ASSERT_NO_FATAL_FAILURE(setRevolutionPage("0.400", "0.050", "0.50", "0.600"));
    ASSERT_NO_FATAL_FAILURE(realMove(560, 300));
    ASSERT_NO_FATAL_FAILURE(realClick(598, 100));
    ASSERT_GT(f().tracecnt, 10);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("side " + std::to_string(i));
        EXPECT_TRUE(ObjectArray[i] == square[size_t(i)]);
        EXPECT_TRUE(RoutObjectArray[i] == squarecut[size_t(i)]);
        EXPECT_TRUE(RoutedFlagArray[i]);
        EXPECT_EQ(RoutIndexArray[i], squareindex[size_t(i)]);
    }
    for (size_t i = 0; i < profile.size(); ++i) {
        EXPECT_TRUE(ObjectArray[4 + i] == profile[i]) << "profile " << i;
    }

    // For the lathe (checked below): the passes after the square's routing come over both
    // clearance lines and stay out of the turned part and off the stock still standing.
    ASSERT_NO_FATAL_FAILURE(exportForLathe(dir + "/turned"));
    // For milling: the square's cut as before the turn, the passes after it.
    ASSERT_NO_FATAL_FAILURE(millingExport(dir + "/both"));
    // Its roughing chain leads the script and its finishing chain comes back whole in the
    // finishing pass.
    const std::string milled = gcodecheck::readAll(dir + "/milled.rs");
    const std::string both = gcodecheck::readAll(dir + "/both.rs");
    const size_t finishing = milled.find(" m\n", milled.find(" m\n") + 3);
    ASSERT_NE(finishing, std::string::npos) << milled;
    const size_t finishstart = milled.rfind('\n', finishing) + 1;
    EXPECT_EQ(both.rfind(milled.substr(0, finishstart), 0), 0u) << "the square's roughing";
    EXPECT_NE(both.find(milled.substr(finishstart), finishstart), std::string::npos)
        << "the square's finishing";

    // Undo takes the turn back: the milling export of before it.
    f().Undo2->Click();
    Application->ProcessMessages();
    ASSERT_EQ(f().tracecnt, 4);
    ASSERT_NO_FATAL_FAILURE(millingExport(dir + "/undone"));
    EXPECT_TRUE(sameFile(dir + "/undone.nc", dir + "/milled.nc"));

    // Turned again, saved with the settings, and opened after a restart with the lathe features
    // off and then on: the same files.
    ASSERT_NO_FATAL_FAILURE(realMove(560, 300));
    ASSERT_NO_FATAL_FAILURE(realClick(598, 100));
    ASSERT_NO_FATAL_FAILURE(exportForLathe(dir + "/again"));
    ASSERT_NO_FATAL_FAILURE(millingExport(dir + "/againmilled"));
    EXPECT_TRUE(sameFile(dir + "/again.nc", dir + "/turned.nc"));
    EXPECT_TRUE(sameFile(dir + "/againmilled.nc", dir + "/both.nc"));
    const int32_t turnedcount = f().tracecnt;
    seam().QueueFile(dir + "/session.cad");
    f().FileSaveAsClickEvent(&f());
    f().OpenConfigurationPanel1->Click();
    Form_ConfigPanel->Button1->Click(); // SAVE
    for (const bool lathe : {false, true}) {
        SCOPED_TRACE(lathe ? "lathe features on" : "lathe features off");
        ASSERT_NO_FATAL_FAILURE(restart(lathe));
        seam().QueueFile(dir + "/session.cad");
        f().Open1Click(&f());
        ASSERT_EQ(f().tracecnt, turnedcount);
        const std::string stem = dir + (lathe ? "/on" : "/off");
        ASSERT_NO_FATAL_FAILURE(millingExport(stem + "milled"));
        EXPECT_TRUE(sameFile(stem + "milled.rs", dir + "/both.rs"));
        EXPECT_TRUE(sameFile(stem + "milled.nc", dir + "/both.nc"));
        if (lathe) {
            ASSERT_NO_FATAL_FAILURE(exportForLathe(stem));
            EXPECT_TRUE(sameFile(stem + ".nc", dir + "/turned.nc"));
        }
    }

    SKIP_WITHOUT_RS274();
    const gcodecheck::Rs274Run milling = gcodecheck::runRs274(dir + "/both.nc");
    ASSERT_TRUE(milling.accepted) << milling.errors;
    const gcodecheck::Report millreport =
        gcodecheck::compare(milling, recordsOf(dir + "/both.rs"), GCodeSettingsOf(f()), true);
    EXPECT_TRUE(millreport.faults.empty()) << millreport.text();

    const gcodecheck::Rs274Run lathe =
        gcodecheck::runRs274(gcodecheck::latheCopy(dir + "/turned.nc", false));
    ASSERT_TRUE(lathe.accepted) << lathe.errors;
    const gcodecheck::Report lathereport =
        gcodecheck::compareLathe(lathe, recordsOf(dir + "/turned.rs"), GCodeSettingsOf(f()), false);
    EXPECT_TRUE(lathereport.faults.empty()) << lathereport.text();
    const std::vector<profilecheck::Segment> outline = profilecheck::profileOf(profile);
    const std::vector<std::string> inside = profilecheck::movesInsideProfile(lathe, outline);
    EXPECT_TRUE(inside.empty()) << inside.size() << " samples inside, first: " << inside.front();
    const profilecheck::StockReport stock = profilecheck::rapidsThroughStock(lathe, outline, 0.0);
    EXPECT_EQ(stock.samples, 0) << stock.deepest << " mm deep, first " << stock.first;
}

} // namespace
