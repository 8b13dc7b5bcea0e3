// Communicate > Compute Cost, driven as its menu item drives it: the cost job filled from the
// work size and the material, the total in its box, the machining time with the trace on, the
// material's depth of single cut kept, nothing of the document or the running command changed,
// and a job routed by mouse on the shown window.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/cnc/routfixture.h"
#include "tests/commands/allwindowsfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/paths.h"
#include "vcl/sysutils.h"

namespace {

const char* const TotalCost = "Total Cost :";

struct Material {
    int32_t code;
    double thickness;
    int32_t colour;
};

void setMaterial(const Material& m) {
    designattr.materialcode = m.code;
    designattr.thickness = m.thickness;
    designattr.colourindex = m.colour;
}

class CostCommand : public modeltest::DocumentTest {
protected:
    void SetUp() override {
        DocumentTest::SetUp();
        refocusmain = false;
        setMaterial({1, 0.3, 12});
    }
    void TearDown() override {
        TraceBuffer.tracedisabled = true;
        unitconv.metric = true;
        unitconv.imperial = false;
        lathemode = true; // as the program ships
        DocumentTest::TearDown();
    }

    static vcl::TestSeam& seam() { return vcltest::seam(); }

    static void routeAll(const std::vector<ObjectRecord>& objects) {
        for (const ObjectRecord& o : objects) {
            route(add(o));
        }
    }

    // The menu item clicked with its box acknowledged; the boxes shown as "caption|text".
    static std::vector<std::string> computeCost() {
        seam().QueueBox(IDOK);
        f().ComputeCost1->Click();
        std::vector<std::string> shown;
        for (const auto& b : seam().boxes) {
            shown.push_back(b.caption + "|" + b.text);
        }
        return shown;
    }
};

const std::vector<ObjectRecord> OneLine = {routtest::line(5669, 0, 11338, 0, 0.4)};

// A 10 cm square from the origin at 0.4 cm: 57.31 s (worked by hand in the simulation's tests).
const std::vector<ObjectRecord> TenCmSquare = {
    routtest::line(0, 0, 56693, 0, 0.4), routtest::line(56693, 0, 56693, 56693, 0.4),
    routtest::line(56693, 56693, 0, 56693, 0.4), routtest::line(0, 56693, 0, 0, 0.4)};

} // namespace

TEST_F(CostCommand, TotalInItsBox) {
    struct Case {
        const char* what;
        Material material;
        std::vector<ObjectRecord> routs;
        bool smoothing;
        const char* text;
        double seconds; // machiningtime after it
    } cases[] = {
        {"white PVC 0.3 cm, nothing routed", {1, 0.3, 12}, {}, true, "5.00$", 0.0},
        {"Burgundy", {1, 0.3, 4}, {}, false, "10.01$", 0.0},
        {"another colour", {1, 0.3, 7}, {}, false, "6.00$", 0.0},
        {"no colour", {1, 0.3, -1}, {}, false, "6.00$", 0.0},
        {"aluminium 6061-T6 0.3175 cm", {2, 0.3175, -1}, {}, false, "40.61$", 0.0},
        {"aluminium 2024-T3 0.3175 cm", {5, 0.3175, -1}, {}, false, "162.46$", 0.0},
        {"one line with smoothing", {1, 0.3, 12}, OneLine, true, "7.92$", 12.828},
        // 5.0041 + 2.5 × (1 + 0.001 × 57.31) + 57.31 × 0.03 = 5.0041 + 2.6433 + 1.7193 = 9.367
        {"the 10 cm square with smoothing", {1, 0.3, 12}, TenCmSquare, true, "9.37$", 57.31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f().tracecnt = 0;
        f().objnum = 0;
        routeAll(c.routs);
        setMaterial(c.material);
        f().smoothedges = c.smoothing;
        f().machiningtime = 99.0;
        seam().boxes.clear();
        refocusmain = false;
        EXPECT_EQ(computeCost(), std::vector<std::string>{std::string(TotalCost) + "|" + c.text});
        EXPECT_TRUE(refocusmain);
        EXPECT_EQ(f().costworkwidth, 58.7);
        EXPECT_EQ(f().costworkheight, 38.4);
        EXPECT_EQ(f().costthickness, c.material.thickness);
        EXPECT_EQ(f().costmaterialcode, c.material.code);
        EXPECT_EQ(f().costcolourindex, c.material.colour);
        EXPECT_NEAR(f().machiningtime, c.seconds, 0.005);
    }

    // The fixed charge, the extra and the number that opens the cost table take no part.
    f().costcoefficients.fixedcharge = 1000.0;
    f().costcoefficients.costextra = 777.0;
    f().costtableid = 42;
    seam().boxes.clear();
    EXPECT_EQ(computeCost(), std::vector<std::string>{std::string(TotalCost) + "|9.37$"});
}

// Inches: the work size is converted (23.125 x 15.125 in is 2256.55 cm², 5.0095 on white PVC);
// a cost of 100,000 or more comes out in the exponent form.
TEST_F(CostCommand, UnitsAndLargeCosts) {
    unitconv.metric = false;
    unitconv.imperial = true;
    f().workwidth = 23.125;
    f().workheight = 15.125;
    EXPECT_EQ(computeCost(), std::vector<std::string>{std::string(TotalCost) + "|5.01$"});
    EXPECT_EQ(f().costworkwidth, 23.125);

    unitconv.metric = true;
    unitconv.imperial = false;
    f().workwidth = 58.7;
    f().workheight = 38.4;
    f().costcoefficients.plasticprice = 22.2; // 0.6 cm of white PVC: 100,081.152
    designattr.thickness = 0.6;
    seam().boxes.clear();
    EXPECT_EQ(computeCost(), std::vector<std::string>{std::string(TotalCost) + "|1.0008E+05$"});
}

// With the trace on, the time follows in a plain message; with it off (the default) it does not.
TEST_F(CostCommand, MachiningTimeWithTheTraceOn) {
    routeAll(OneLine);
    EXPECT_EQ(computeCost().size(), 1u);

    TraceBuffer.tracedisabled = false;
    seam().boxes.clear();
    refocusmain = false;
    const std::vector<std::string> shown = computeCost();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], std::string(TotalCost) + "|7.92$");
    EXPECT_EQ(shown[1], "|Machining Time : 12.83sec"); // ShowMessage: no caption of its own
    EXPECT_TRUE(refocusmain);

    // The worked jobs, each material cut at its own depth of single cut.
    const std::vector<ObjectRecord> square = {
        routtest::line(10000, 10000, 15669, 10000, 0.8),
        routtest::line(15669, 10000, 15669, 15669, 0.8),
        routtest::line(15669, 15669, 10000, 15669, 0.8),
        routtest::line(10000, 15669, 10000, 10000, 0.8),
    };
    struct Case {
        const char* what;
        int32_t material;
        std::vector<ObjectRecord> routs;
        const char* time;
    } cases[] = {
        {"the line in aluminium 6061-T6", 2, OneLine, "102.12"},
        {"in aluminium 2024-T3", 5, OneLine, "95.09"},
        {"in wood", 3, OneLine, "13.61"},
        {"in the material other", 4, OneLine, "8.82"},
        {"a closed square", 1, square, "33.18"},
        {"its first two sides", 1, {square[0], square[1]}, "35.80"},
        {"a point alone", 1, {routtest::point(10000, 10000, 1.0)}, "22.01"},
    };
    for (const Case& c : cases) {
        f().tracecnt = 0;
        f().objnum = 0;
        routeAll(c.routs);
        setMaterial({c.material, 0.3175, -1});
        seam().boxes.clear();
        const std::vector<std::string> boxes = computeCost();
        ASSERT_EQ(boxes.size(), 2u) << c.what;
        EXPECT_EQ(boxes[1], std::string("|Machining Time : ") + c.time + "sec") << c.what;
    }
}

// The estimate changes nothing of the document and does not end the running command; the
// material's depth of single cut stays after it, as after the milling export, when something
// was costed (with the lathe features on, see below).
TEST_F(CostCommand, ChangesOnlyTheCostFieldsAndTheDepthOfSingleCut) {
    lathemode = false;
    routeAll({OneLine[0], routtest::point(20000, 20000, 0.8)});
    add(routtest::line(0, 30000, 5000, 30000));
    f().depthofsinglecut = 0.7;
    f().drawline = true;
    f().oriset = true;
    const int32_t objnum = f().objnum;
    const int32_t tracecnt = f().tracecnt;
    const std::vector<ObjectRecord> drawing(ObjectArray, ObjectArray + objnum);
    const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + tracecnt);
    const int32_t undoslot = f().undoslot;

    setMaterial({2, 0.3175, -1});
    computeCost();
    EXPECT_EQ(f().depthofsinglecut, f().materialsinglecut[1]);
    EXPECT_TRUE(f().drawline);
    EXPECT_TRUE(f().oriset);
    EXPECT_EQ(f().objnum, objnum);
    EXPECT_EQ(f().tracecnt, tracecnt);
    EXPECT_EQ(std::vector<ObjectRecord>(ObjectArray, ObjectArray + objnum), drawing);
    EXPECT_EQ(std::vector<ObjectRecord>(RoutObjectArray, RoutObjectArray + tracecnt), routs);
    EXPECT_EQ(f().undoslot, undoslot);
    EXPECT_TRUE(routingConsistent());

    // Each material's own depth; an empty sequence runs no simulation and keeps the depth.
    const std::pair<int32_t, double> depths[] = {{1, 0.4}, {3, 2.54}, {4, 6.0}, {5, 0.2}};
    for (const auto& [code, depth] : depths) {
        setMaterial({code, 0.3, -1});
        computeCost();
        EXPECT_EQ(f().depthofsinglecut, depth) << code;
    }
    f().tracecnt = 0;
    setMaterial({1, 0.3, -1});
    computeCost();
    EXPECT_EQ(f().depthofsinglecut, 0.2);

    // With the lathe features on the field is also the revolution page's roughing depth per pass:
    // the estimate steps by the material's depth and leaves the field as it was.
    f().tracecnt = tracecnt;
    TraceBuffer.tracedisabled = false;
    for (const auto& [code, depth] : depths) {
        setMaterial({code, 0.3, -1});
        lathemode = true;
        f().depthofsinglecut = 0.7;
        seam().boxes.clear();
        const std::vector<std::string> lathe = computeCost();
        EXPECT_EQ(f().depthofsinglecut, 0.7) << code;
        lathemode = false;
        seam().boxes.clear();
        EXPECT_EQ(computeCost(), lathe) << code; // the same total and time
        EXPECT_EQ(f().depthofsinglecut, depth) << code;
    }
}

// A damaged rout object (a keep-out depth) is not priced as if it were not there: a warning, no
// total, and the last machining time stays.
TEST_F(CostCommand, SequenceThatCannotBeCosted) {
    routeAll({OneLine[0], routtest::line(0, 0, 5669, 0, -1000000.0)});
    f().machiningtime = 3.5;
    seam().QueueBox(IDOK);
    f().ComputeCost1->Click();
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].caption, "Warning !");
    EXPECT_EQ(seam().boxes[0].text,
              "The routed elements hold an object that cannot be machined: no cost was computed. "
              "Please re-define your routing sequence then proceed.");
    EXPECT_EQ(seam().beeps, 1);
    EXPECT_TRUE(refocusmain);
    EXPECT_EQ(f().machiningtime, 3.5);
}

// "cost.txt" as start-up reads it, then the total: a price, factor or charge that is negative or
// beyond a thousand million is damage and keeps its start-up value, so no such file shows a
// negative, an infinite or a refused total; the prices of a sound file are taken as they are.
TEST_F(CostCommand, HostileCostFileValuesNeverReachTheTotal) {
    // The start-up table with one field replaced, field 1 being the plastic price.
    const auto costLine = [](int field, const std::string& value) {
        std::string fields[12] = {"0.00222", "0.00908", "0.00305", "0.03", "1.5",  "2.0",
                                  "2.5",     "1.2",     "2.0",     "2.5",  "10.0", "2.5"};
        fields[field - 1] = value;
        std::string line = "7";
        for (const std::string& v : fields) {
            line += " " + v;
        }
        return line + "\n";
    };
    const Material white = {1, 0.3, 12}, burgundy = {1, 0.3, 4}, other = {1, 0.3, 7};
    struct Case {
        const char* what;
        std::string file;
        Material material;
        std::vector<ObjectRecord> routs;
        const char* text;
    } cases[] = {
        // 2254.08 cm² × 0.00444 + 5 × (1 + 0.001 × 12.828) + 12.828 × 0.06 = 15.842
        {"a sound file", "7 0.00444 0.00908 0.00305 0.06 1.5 2 2.5 1.2 2 5 10 2.5\n", white,
         OneLine, "15.84$"},
        {"a large sound price", costLine(1, "1e9"), white, {}, "2.2541E+12$"},
        {"a negative plastic price", costLine(1, "-0.00222"), white, {}, "5.00$"},
        {"a plastic price of 1e308", costLine(1, "1e308"), white, {}, "5.00$"},
        {"just beyond a thousand million", costLine(1, "1000000001"), white, {}, "5.00$"},
        // 0 is a price: it takes the colour's part away
        {"1e308 with a colour factor 0", "7 1e308 0 0 0 0 0 0 0 0 0 0 0\n", other, {}, "0.00$"},
        {"a negative Burgundy factor", costLine(9, "-2"), burgundy, {}, "10.01$"},
        {"a time rate of 1e308", costLine(4, "1e308"), white, OneLine, "7.92$"},
        {"a cleaning charge of -1e308", costLine(10, "-1e308"), white, OneLine, "7.92$"},
        {"a negative time rate", costLine(4, "-1e200"), white, OneLine, "7.92$"},
        {"a negative zero is a price of 0", costLine(1, "-0"), white, {}, "0.00$"},
    };
    const std::string path = vcl::userSettingsPath("cost.txt");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.file;
        f().costcoefficients = CostCoefficients();
        f().readcostfunc();
        f().tracecnt = 0;
        f().objnum = 0;
        routeAll(c.routs);
        setMaterial(c.material);
        f().smoothedges = true;
        seam().boxes.clear();
        seam().beeps = 0;
        EXPECT_EQ(computeCost(), std::vector<std::string>{std::string(TotalCost) + "|" + c.text});
        EXPECT_EQ(seam().beeps, 0);
    }
}

namespace {

class CostOnShownWindow : public allwindowstest::AllWindowsTest {
protected:
    void TearDown() override {
        lathemode = true; // as the program ships
        AllWindowsTest::TearDown();
    }
};

struct UndoRing {
    int32_t slot;
    std::vector<int32_t> objnums, tracecnts;
    std::vector<ObjectRecord> routs;
};

UndoRing undoRing(const TForm_Mivelta& f) {
    UndoRing ring{f.undoslot, {}, {}, {}};
    for (int k = 0; k < UndoSnapshots; ++k) {
        ring.objnums.push_back(f.undoobjnum[k]);
        ring.tracecnts.push_back(f.undotracecnt[k]);
        ring.routs.insert(ring.routs.end(), UndoRoutObjectArray[k],
                          UndoRoutObjectArray[k] + std::max(f.undotracecnt[k], 0));
    }
    return ring;
}

bool operator==(const UndoRing& a, const UndoRing& b) {
    return a.slot == b.slot && a.objnums == b.objnums && a.tracecnts == b.tracecnts &&
           a.routs == b.routs;
}

} // namespace

// A line drawn and routed by mouse, then the menu item on the shown window.
TEST_F(CostOnShownWindow, AJobRoutedByMouse) {
    showMainWindow();
    ASSERT_NO_FATAL_FAILURE(drawLineByMouse(100, 120, 300, 120));
    ASSERT_NO_FATAL_FAILURE(routByClick(200, 120));
    ASSERT_EQ(f().tracecnt, 1);
    // The material the program starts with: other, 0.635 cm; its depth of single cut is 6 cm.
    ASSERT_EQ(designattr.materialcode, 4);
    f().TimerEvent(nullptr);
    ASSERT_EQ(f().DepthofSingleCutcm->Caption(), "Depth of Single Cut : 0.40cm");

    const std::vector<ObjectRecord> drawing(ObjectArray, ObjectArray + f().objnum);
    const std::vector<ObjectRecord> routs(RoutObjectArray, RoutObjectArray + f().tracecnt);
    const UndoRing ring = undoRing(f());
    seam().boxes.clear();
    seam().QueueBox(IDOK);
    f().ComputeCost1->Click();

    // 10 cm of line at 0.4 cm in the material other: no sheet charge; the cleaning with its time
    // part, and the time charge.
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].caption, TotalCost);
    const double t = f().machiningtime;
    EXPECT_GT(t, 0.0);
    const CostCoefficients& table = f().costcoefficients;
    const double cost =
        table.cleaningcharge + t * (0.001 * table.cleaningcharge) + t * table.timerate;
    EXPECT_EQ(seam().boxes[0].text, FloatToStrF(cost, ffFixed, 5, 2) + "$");
    EXPECT_EQ(std::vector<ObjectRecord>(ObjectArray, ObjectArray + f().objnum), drawing);
    EXPECT_EQ(std::vector<ObjectRecord>(RoutObjectArray, RoutObjectArray + f().tracecnt), routs);
    EXPECT_TRUE(undoRing(f()) == ring);

    // With the lathe features on, as the program ships, that depth is also the revolution page's
    // roughing depth per pass, and stays; milling only, the material's depth is shown.
    f().TimerEvent(nullptr);
    EXPECT_EQ(f().DepthofSingleCutcm->Caption(), "Depth of Single Cut : 0.40cm");
    lathemode = false;
    seam().QueueBox(IDOK);
    f().ComputeCost1->Click();
    f().TimerEvent(nullptr);
    EXPECT_EQ(f().DepthofSingleCutcm->Caption(), "Depth of Single Cut : 6.00cm");
}
