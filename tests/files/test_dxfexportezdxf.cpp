// DXF files written by File > Export .DXF, checked by ezdxf: every file (each kind with keep-out
// and routed objects, 1,000 seeded objects, an empty drawing, arcs of no sweep left out; in
// millimetres and in inches) is audited clean by ezdxf's command and by its document audit, and
// ezdxf reads each entity back with the type, handle and values of the conversion, within 1e-6.
#include "tests/files/dxfexporttestfiles.h"
#include "tests/files/ezdxfcheck.h"
#include "tests/files/projectfixture.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using projecttest::ProjectTest;

struct Written {
    std::string path;
    std::vector<ObjectRecord> objects;
    bool metric;
    int32_t step;
};

class DxfExportEzdxf : public ProjectTest {
protected:
    // Puts `objects` into the drawing, routes every third one that is not kept out, and exports
    // through the command.
    Written exportDrawing(const std::string& name, const std::vector<ObjectRecord>& objects,
                          bool metric) {
        freshDocument();
        unitconv.metric = metric;
        unitconv.imperial = !metric;
        f().workwidth = metric ? 58.7 : 23.125;
        f().workheight = metric ? 38.4 : 15.125;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const int32_t k = add(objects[i]);
            if (i % 3 == 1 && objects[i].objtype != 0 && objects[i].depth > -1000.0) {
                route(k);
            }
        }
        seam().QueueFile(name);
        f().FileExportDXFClickEvent(f().ExportDXF1);
        EXPECT_TRUE(seam().boxes.empty()) << name;
        return {name, objects, metric, f().parabolastep};
    }
};

std::vector<std::vector<std::string>> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<std::string>> lines;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        lines.push_back(w);
    }
    return lines;
}

// Whether the numbers of `line` from word `first` on are `expected`, each within 1e-6.
testing::AssertionResult numbersNear(const std::vector<std::string>& line, std::size_t first,
                                     const std::vector<double>& expected) {
    if (line.size() != first + expected.size()) {
        return testing::AssertionFailure()
               << line.size() - first << " numbers for " << expected.size();
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const double got = std::stod(line[first + i]);
        if (!(std::fabs(got - expected[i]) <= 1e-6)) {
            return testing::AssertionFailure()
                   << "number " << i << ": " << got << " against " << expected[i];
        }
    }
    return testing::AssertionSuccess();
}

// What ezdxf read from one file, against the drawing it came from.
void compareWithDrawing(const Written& w) {
    SCOPED_TRACE(w.path);
    const auto u = [&w](double v) { return dxfexporttest::fileUnits(v, w.metric); };
    const auto lines = readLines(w.path + ".entities");
    ASSERT_FALSE(lines.empty());
    std::map<std::string, int> ours, theirs;
    std::size_t k = 1;
    int64_t handle = 0x100;
    for (const ObjectRecord& r : w.objects) {
        if (r.objtype == 0 || (r.objtype == ObjCircle && r.angle1 == r.angle2)) {
            continue; // an empty slot, or an arc of no sweep, has no entity
        }
        ASSERT_LT(k, lines.size());
        const std::vector<std::string>& line = lines[k++];
        ASSERT_GE(line.size(), 2u);
        theirs[line[0]]++;
        std::ostringstream h;
        h << std::hex << handle;
        handle += 2;
        EXPECT_EQ(line[1], h.str());
        switch (r.objtype) {
        case ObjPoint:
            ours["POINT"]++;
            EXPECT_EQ(line[0], "POINT");
            EXPECT_TRUE(numbersNear(line, 2, {u(r.x1), -u(r.y1)}));
            break;
        case ObjLine:
            ours["LINE"]++;
            EXPECT_EQ(line[0], "LINE");
            EXPECT_TRUE(numbersNear(line, 2, {u(r.x1), -u(r.y1), u(r.x2), -u(r.y2)}));
            break;
        case ObjCircle:
            if (int64_t(r.angle2) - r.angle1 == 1296000) {
                ours["CIRCLE"]++;
                EXPECT_EQ(line[0], "CIRCLE");
                EXPECT_TRUE(numbersNear(line, 2, {u(r.x3), -u(r.y3), u(r.radius)}));
            } else {
                ours["ARC"]++;
                EXPECT_EQ(line[0], "ARC");
                EXPECT_TRUE(numbersNear(
                    line, 2,
                    {u(r.x3), -u(r.y3), u(r.radius), -r.angle2 / 3600.0, -r.angle1 / 3600.0}));
            }
            break;
        default: {
            ours["LWPOLYLINE"]++;
            EXPECT_EQ(line[0], "LWPOLYLINE");
            const auto vertices = dxfexporttest::samples(r, w.step);
            std::vector<double> expected = {0.0, double(vertices.size())};
            for (const auto& [x, y] : vertices) {
                expected.push_back(u(x));
                expected.push_back(-u(y));
            }
            EXPECT_TRUE(numbersNear(line, 2, expected)); // open, with every vertex
            break;
        }
        }
    }
    EXPECT_EQ(k, lines.size()) << "entities beyond the drawing's";
    EXPECT_EQ(ours, theirs);
    std::ostringstream seed;
    seed << std::hex << handle;
    EXPECT_EQ(lines[0], (std::vector<std::string>{"HEADER", w.metric ? "1" : "0", seed.str()}));
}

TEST_F(DxfExportEzdxf, EveryFileAuditsCleanAndReadsBackAsWritten) {
    SKIP_WITHOUT_EZDXF();
    const std::vector<ObjectRecord> thousand = dxfexporttest::seeded(1000, 1234);
    std::vector<Written> files = {
        exportDrawing("every_kind_mm.dxf", dxfexporttest::everyKind(), true),
        exportDrawing("every_kind_inch.dxf", dxfexporttest::everyKind(), false),
        exportDrawing("seeded_mm.dxf", thousand, true),
        exportDrawing("seeded_inch.dxf", thousand, false),
        exportDrawing("empty_mm.dxf", {}, true),
        exportDrawing("no_sweep_mm.dxf",
                      {dxfexporttest::arcFromTo(30000, 30000, 7200, 36000, 36000),
                       projecttest::lineAt(5669, 1000, 40000, 30000),
                       dxfexporttest::arcFromTo(30000, 30000, 7200, 36000, 36001),
                       dxfexporttest::arcFromTo(50000, 40000, 3000, -324000, -324000)},
                      true),
    };
    f().parabolastep = 37;
    files.push_back(exportDrawing("seeded_step37_mm.dxf", dxfexporttest::seeded(60, 99), true));

    std::vector<std::string> args = {std::string(MIVELTA_FILES_FIXTURES) +
                                     "/../ezdxf_check_export.py"};
    for (const Written& w : files) {
        args.push_back(w.path);
    }
    ASSERT_EQ(ezdxfcheck::runPython(args), 0) << "ezdxf found faults (printed above)";
    for (const Written& w : files) {
        compareWithDrawing(w);
    }
}

} // namespace
