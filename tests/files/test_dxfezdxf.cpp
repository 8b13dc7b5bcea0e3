// DXF files written by ezdxf (R12 and R2000) with every kind the import reads (ellipses also seen
// from below, with ratios above 1, and smaller than a unit) and the kinds it passes over between
// them: each imported object lies within one machine unit of the geometry ezdxf itself gives for
// its entity, a LINE after a POLYLINE or a HATCH is kept, a paper-space layout's entities are left
// out, and seeded mixes of every kind agree.
#include "tests/files/dxftestfiles.h"
#include "tests/files/ezdxfcheck.h"
#include "tests/support/vcltest.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

// One line of a ".expected" file: its kind letter and numbers.
struct Expected {
    char kind = 0;
    std::vector<double> v;
};

std::vector<Expected> readExpected(const std::string& path) {
    std::ifstream in(path);
    std::vector<Expected> out;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        Expected e;
        fields >> e.kind;
        for (double d; fields >> d;) {
            e.v.push_back(d);
        }
        if (e.kind != 0) {
            out.push_back(e);
        }
    }
    return out;
}

// The import's drawing turned back to DXF's orientation: mirrored again about its line, which
// is now its lowest y (the files hold points at y 0 or above).
std::vector<ObjectRecord> unmirrored(std::vector<ObjectRecord> objects) {
    int32_t line = objects.empty() ? 0 : objects[0].y1;
    for (const ObjectRecord& r : objects) {
        line = std::min({line, r.y1, r.y2});
    }
    for (ObjectRecord& r : objects) {
        EXPECT_TRUE(mirrorImportedObject(r, line));
    }
    return objects;
}

testing::AssertionResult near(double ours, double theirs, const char* what) {
    if (std::fabs(ours - theirs) <= 1.0) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << what << ": " << ours << " against ezdxf's " << theirs;
}

// The point of an arc record at an angle in 1/3600 degree.
std::pair<double, double> arcPoint(const ObjectRecord& r, double angle) {
    const double t = angle / 3600.0 * Pi / 180.0;
    return {r.x3 + r.radius * std::cos(t), r.y3 + r.radius * std::sin(t)};
}

void compare(const ObjectRecord& r, const Expected& e, const std::string& where) {
    SCOPED_TRACE(where + ": " + dxftest::describe(r));
    switch (e.kind) {
    case 'L':
        ASSERT_EQ(r.objtype, ObjLine);
        EXPECT_TRUE(near(r.x1, e.v[0], "x1") && near(r.y1, e.v[1], "y1") &&
                    near(r.x2, e.v[2], "x2") && near(r.y2, e.v[3], "y2"));
        break;
    case 'P':
        ASSERT_EQ(r.objtype, ObjPoint);
        EXPECT_TRUE(near(r.x1, e.v[0], "x") && near(r.y1, e.v[1], "y"));
        break;
    case 'C':
        ASSERT_EQ(r.objtype, ObjCircle);
        EXPECT_EQ(int64_t(r.angle2) - r.angle1, 1296000);
        EXPECT_TRUE(near(r.x3, e.v[0], "centre x") && near(r.y3, e.v[1], "centre y") &&
                    near(r.radius, e.v[2], "radius"));
        break;
    case 'A': {
        ASSERT_EQ(r.objtype, ObjCircle);
        EXPECT_TRUE(near(r.x3, e.v[0], "centre x") && near(r.y3, e.v[1], "centre y") &&
                    near(r.radius, e.v[2], "radius"));
        EXPECT_TRUE(near(r.x1, e.v[3], "start x") && near(r.y1, e.v[4], "start y") &&
                    near(r.x2, e.v[5], "end x") && near(r.y2, e.v[6], "end y"));
        // The same side of the circle: the middle of ours lies at the middle of ezdxf's.
        const double start = std::atan2(e.v[4] - e.v[1], e.v[3] - e.v[0]);
        double span = std::atan2(e.v[6] - e.v[1], e.v[5] - e.v[0]) - start;
        span += span <= 0 ? 2 * M_PI : 0;
        const double middle = start + span / 2;
        const auto [mx, my] = arcPoint(r, (r.angle1 + r.angle2) / 2.0);
        EXPECT_TRUE(near(mx, e.v[0] + e.v[2] * std::cos(middle), "middle x") &&
                    near(my, e.v[1] + e.v[2] * std::sin(middle), "middle y"));
        break;
    }
    default:
        ADD_FAILURE() << "unknown kind " << e.kind;
    }
}

class DxfFromEzdxf : public testing::Test {
protected:
    void SetUp() override {
        SKIP_WITHOUT_EZDXF();
        folder = vcltest::tempDir();
        const std::string script = std::string(MIVELTA_FILES_FIXTURES) + "/../ezdxf_files.py";
        ASSERT_EQ(ezdxfcheck::runPython({script, folder}), 0);
    }

    // The import of one written file, against ezdxf's geometry for it.
    std::vector<ObjectRecord> importAndCompare(const std::string& name) {
        DxfImportSettings settings;
        std::ifstream in(folder + "/" + name + ".dxf", std::ios::binary);
        const DxfReadResult result = readDxfDrawing(in, settings);
        EXPECT_TRUE(result.ok()) << name << ": " << dxfReadErrorText(result.error) << " at line "
                                 << result.line;
        const std::vector<Expected> expected = readExpected(folder + "/" + name + ".expected");
        const std::vector<ObjectRecord> objects = unmirrored(result.objects);
        EXPECT_EQ(objects.size(), expected.size()) << name << "\n" << dxftest::describe(objects);
        for (std::size_t i = 0; i < std::min(objects.size(), expected.size()); ++i) {
            compare(objects[i], expected[i], name + " object " + std::to_string(i));
        }
        return objects;
    }

    std::string folder;
};

TEST_F(DxfFromEzdxf, R12EveryKindWithinOneUnit) {
    const std::vector<ObjectRecord> objects = importAndCompare("r12_every_kind");
    EXPECT_EQ(objects.size(), 8u);
}

TEST_F(DxfFromEzdxf, R2000EveryKindWithinOneUnit) {
    const std::vector<ObjectRecord> objects = importAndCompare("r2000_every_kind");
    // Point, line, circle, two arcs, 4 + 4 polyline segments, 1 more, 72 + 19 chords, line.
    EXPECT_EQ(objects.size(), 105u);
}

// Seen from below (extrusion 0, 0, -1), an ellipse's minor axis points the other way: an
// elliptical arc of 20 chords and a whole ellipse of 72 on the side ezdxf draws them.
TEST_F(DxfFromEzdxf, EllipsesSeenFromBelowWithinOneUnit) {
    const std::vector<ObjectRecord> objects = importAndCompare("r2000_ellipses_from_below");
    EXPECT_EQ(objects.size(), 93u);
}

// An ELLIPSE whose ratio is written above 1: one rounding step or up to 1e-6 above it, a circle
// drawn as an ellipse, read as 1; further above, its axes exchanged as ezdxf's audit does. Forty
// seeded ellipses, whole and partial, seen from above and below, the file read whole.
TEST_F(DxfFromEzdxf, EllipseRatiosAboveOneAreReadAsEzdxfAuditsThem) {
    EXPECT_GE(importAndCompare("r2000_ellipse_ratios").size(), 40u);
}

// Ellipses smaller than a unit, thin and short, and ordinary ones: a chord that rounds to a point
// is left out and the next starts where the last one kept ended; one that is all such chords
// comes to nothing. Every line kept has a length.
TEST_F(DxfFromEzdxf, EllipseChordsOfNoLengthAreLeftOut) {
    const std::vector<ObjectRecord> objects = importAndCompare("r2000_small_ellipses");
    EXPECT_GT(objects.size(), 100u);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        EXPECT_FALSE(objects[i].x1 == objects[i].x2 && objects[i].y1 == objects[i].y2)
            << "line " << i << " has no length: " << dxftest::describe(objects[i]);
    }
}

// The LINE after a POLYLINE (R12) and after a HATCH (R2000) is kept.
TEST_F(DxfFromEzdxf, LineAfterPolylineOrHatchIsKept) {
    std::vector<ObjectRecord> objects = importAndCompare("r12_polyline_line_circle");
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].objtype, ObjLine);
    EXPECT_EQ(objects[1].objtype, ObjCircle);
    objects = importAndCompare("r2000_hatch_line");
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_EQ(objects[0].objtype, ObjLine);
}

// A frame, a title block, a circle, an arc and a point on the active paper-space layout are
// written into the ENTITIES section beside the drawing: only the model space comes in.
TEST_F(DxfFromEzdxf, PaperSpaceLayoutIsLeftOut) {
    EXPECT_EQ(importAndCompare("r12_paper_space").size(), 2u);
    // Line, 72 chords, arc.
    EXPECT_EQ(importAndCompare("r2000_paper_space").size(), 74u);
}

// Sixty entities at seeded random places, sizes, angles, parameters and bulges, seen from above
// or below, between skipped kinds, extended data and a paper-space sheet, in R12, R2000 and R2018:
// every object within a unit of ezdxf's geometry, in the file's order.
TEST_F(DxfFromEzdxf, SeededMixesWithinOneUnit) {
    for (const char* name : {"r12_seeded_mix", "r2000_seeded_mix", "r2018_seeded_mix"}) {
        EXPECT_GE(importAndCompare(name).size(), 60u) << name;
    }
}

} // namespace
