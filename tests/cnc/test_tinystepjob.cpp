// Depths per pass of a few machine units through Machine > Export: a chain's deeper levels stop
// after a thousand, so an object that needs more is refused with "File not saved." and no file,
// never written short of its depth. Every kind of rout record, in the roughing and the finishing
// pass, one unit inside and one unit beyond what the levels reach; the files written are read by
// LinuxCNC's rs274.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/cnc/gcodecheck.h"
#include "tests/cnc/milldocumentfixture.h"
#include "tests/cnc/routfixture.h"
#include "tests/model/documentfixture.h"
#include "tests/support/vcltest.h"
#include "vcl/seam.h"

namespace {

constexpr double UnitsPerCm = 5669.29133858;

// 0.001 cm, the least the panel takes, is a step of 6 units; the roughing pass reaches
// 6 + 1000 × 6 units when the finish depth lies below that, and the finishing pass (linked: no
// deeper than the roughing pass) reaches 2268 + 6 + 1000 × 6 below a finish depth of 0.4 cm.
constexpr int32_t RoughReach = 6006;
constexpr int32_t FinishReach = 8274;

enum class Kind { OpenChain, Square, Arc, Circle, Point, PeckedPoint, Tap };

const char* nameOf(Kind kind) {
    switch (kind) {
    case Kind::OpenChain:
        return "open chain";
    case Kind::Square:
        return "closed square";
    case Kind::Arc:
        return "arc";
    case Kind::Circle:
        return "circle";
    case Kind::Point:
        return "drill point";
    case Kind::PeckedPoint:
        return "drill point, peck drilling";
    default:
        return "tap";
    }
}

// The object of that kind at `units` deep, around (20000, 20000).
std::vector<ObjectRecord> objectsOf(Kind kind, int32_t units) {
    const double d = units / UnitsPerCm;
    switch (kind) {
    case Kind::OpenChain:
        return {routtest::line(20000, 20000, 24000, 20000, d),
                routtest::line(24000, 20000, 24000, 23000, d)};
    case Kind::Square:
        return {routtest::line(20000, 20000, 24000, 20000, d),
                routtest::line(24000, 20000, 24000, 24000, d),
                routtest::line(24000, 24000, 20000, 24000, d),
                routtest::line(20000, 24000, 20000, 20000, d)};
    case Kind::Arc:
        return {routtest::arc(20000, 20000, 3000, 0, 324000, 23000, 20000, 20000, 23000, d)};
    case Kind::Circle:
        return {routtest::arc(20000, 20000, 3000, 0, 1296000, 23000, 20000, 23000, 20000, d)};
    default: {
        ObjectRecord point = routtest::point(20000, 20000, d);
        point.tapnumber = kind == Kind::Tap ? 4 : 0;
        return {point};
    }
    }
}

struct Case {
    Kind kind;
    bool finishing; // the object below the finish depth of 0.4 cm
    bool beyond;    // one unit deeper than the levels reach
    bool metric;
};

class TinyStepJob : public milldocumenttest::MillDocumentTest {
protected:
    // The objects routed in order and exported with a typed roughing depth per pass of 0.001 cm,
    // the finishing one linked; true when the export showed "File not saved.".
    static bool exportJob(const std::vector<ObjectRecord>& objects, double finishdepth, bool peck,
                          bool metric, const std::string& name) {
        routeAnew(objects);
        unitconv.metric = metric;
        unitconv.imperial = !metric;
        designattr.materialcode = 1;
        f().linkedtomaterial[0] = false;
        f().depthofsinglecut = 0.001;
        std::fill(std::begin(f().materialsinglecut), std::end(f().materialsinglecut), 0.001);
        f().linkedtomaterial[2] = true;
        f().depthofsinglecutfinish = 0.4;
        f().linkedtomaterial[3] = false;
        f().depthofcutfinish = finishdepth;
        f().peckdrilling = peck;
        std::filesystem::remove(name + ".rs");
        std::filesystem::remove(name + ".nc");
        vcltest::seam().boxes.clear();
        vcltest::seam().boxAnswers.clear();
        vcltest::seam().fileAnswers.clear();
        vcltest::seam().QueueBox(IDOK);
        vcltest::seam().QueueFile(name + ".rs");
        vcltest::seam().QueueFile(name + ".nc");
        const bool refused =
            std::any_of(objects.begin(), objects.end(), [&](const ObjectRecord& o) {
                return std::round(o.depth * UnitsPerCm) >
                       (o.depth > finishdepth ? FinishReach : RoughReach);
            });
        if (refused) {
            vcltest::seam().QueueBox(IDOK);
        }
        f().Export1Click(f().Export1);
        const auto& boxes = vcltest::seam().boxes;
        return boxes.size() == 2 && boxes[1].text == "File not saved.";
    }
};

TEST_F(TinyStepJob, AnObjectTheLevelsCannotReachIsRefusedAndEveryOtherCutToItsDepth) {
    SKIP_WITHOUT_RS274();
    std::vector<Case> cases;
    for (Kind kind : {Kind::OpenChain, Kind::Square, Kind::Arc, Kind::Circle, Kind::Point,
                      Kind::PeckedPoint, Kind::Tap}) {
        for (bool finishing : {false, true}) {
            for (bool beyond : {false, true}) {
                cases.push_back({kind, finishing, beyond, !(finishing && beyond)});
            }
        }
    }
    const auto textOf = [](const Case& c) {
        return std::string(nameOf(c.kind)) + (c.finishing ? ", finishing" : ", roughing") +
               (c.beyond ? ", one unit beyond reach" : ", at the last level") +
               (c.metric ? "" : ", inches");
    };
    const auto depthOf = [](const Case& c) {
        return (c.finishing ? FinishReach : RoughReach) + (c.beyond ? 1 : 0);
    };
    std::vector<std::string> written;
    std::vector<size_t> writtenCase;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(textOf(c));
        // Roughing alone: the finish depth below the object; else 0.4 cm.
        const double finishdepth = c.finishing ? 0.4 : 2.0;
        const std::string name = "tinystep" + std::to_string(i);
        const bool refused = exportJob(objectsOf(c.kind, depthOf(c)), finishdepth,
                                       c.kind == Kind::PeckedPoint, c.metric, name);
        EXPECT_EQ(refused, c.beyond);
        if (c.beyond) {
            EXPECT_FALSE(std::filesystem::exists(name + ".rs"));
            EXPECT_FALSE(std::filesystem::exists(name + ".nc"));
        } else if (std::filesystem::exists(name + ".nc")) {
            written.push_back(name + ".nc");
            writtenCase.push_back(i);
        } else {
            ADD_FAILURE() << "no G-code written";
        }
    }
    gcodecheck::runRs274Cases(
        int(written.size()), [&](int i, const std::string&) { return written[size_t(i)]; },
        [&](int i, const gcodecheck::Rs274Run& accepted) {
            const Case& c = cases[writtenCase[size_t(i)]];
            SCOPED_TRACE(textOf(c));
            EXPECT_TRUE(accepted.accepted) << accepted.errors;
            const gcodecheck::Rs274Run run =
                c.metric ? accepted : gcodecheck::inMillimetres(accepted);
            // Z zero at the clearance height: the surface lies 5 mm below it.
            const double zsurface = f().zoriginsurface != 0 ? 0.0 : -5.0;
            double deepest = 0.0;
            for (const gcodecheck::Canon& call : run.calls) {
                if (call.name == "STRAIGHT_FEED") {
                    deepest = std::max(deepest, zsurface - call.num(2));
                } else if (call.name == "ARC_FEED") {
                    deepest = std::max(deepest, zsurface - call.num(5) * (c.metric ? 1.0 : 25.4));
                }
            }
            EXPECT_NEAR(deepest, depthOf(c) / UnitsPerCm * 10.0, c.metric ? 0.001 : 0.0026);
            return true;
        });
    // One chain beyond reach refuses the whole job, the chains before it written or not.
    std::vector<ObjectRecord> two = objectsOf(Kind::Square, 3000);
    for (ObjectRecord o : objectsOf(Kind::Point, RoughReach + 1)) {
        two.push_back(o);
    }
    EXPECT_TRUE(exportJob(two, 2.0, false, true, "tinysteptwo"));
    EXPECT_FALSE(std::filesystem::exists("tinysteptwo.rs"));
    EXPECT_FALSE(std::filesystem::exists("tinysteptwo.nc"));
}

} // namespace
