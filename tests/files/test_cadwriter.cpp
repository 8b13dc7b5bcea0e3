// The ".cad" writer: projects written byte for byte as the golden files beside the tests, read
// back whole and written again unchanged; numbers as printf writes them in the C locale, also
// under a comma locale; skipped records; refused values and failing writes that keep the old file.
#include "files/cadwriter.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cam/offsetgeometry.h"
#include "files/checksum.h"
#include "files/dxfreader.h"
#include "model/construct.h"
#include "model/unitconv.h"
#include "settings/C_select.h"
#include "tests/files/cadtestfiles.h"
#include "tests/model/documentfixture.h"

namespace {

std::string goldenPath(const std::string& name) {
    return std::string(MIVELTA_FILES_FIXTURES) + "/../golden/" + name;
}

// Fields that fill leaves alone keep the values of EmptyObjectRecord, and the expected texts below
// rely on them: a line drawn without measures is written with diameter 0.317500 and depth
// 0.400000.
ObjectRecord record(int32_t kind, std::function<void(ObjectRecord&)> fill) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = kind;
    fill(r);
    return r;
}

// A point's line in the file holds one coordinate pair, as in "6 7200 7200 0.317500 0.400000 0".
// Both ends are set alike here because what is read back is compared over the whole record.
ObjectRecord point(int32_t x, int32_t y, double diameter, double depth, int32_t tap) {
    return record(ObjPoint, [&](ObjectRecord& r) {
        r.x1 = r.x2 = x;
        r.y1 = r.y2 = y;
        r.diameter = diameter, r.depth = depth, r.tapnumber = tap;
    });
}

ObjectRecord line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    return record(ObjLine, [&](ObjectRecord& r) { r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2; });
}

CadHeader header(int32_t material, double thickness, int32_t colour, double width, double height,
                 bool smooth) {
    CadHeader h;
    h.materialcode = material, h.thickness = thickness, h.colourindex = colour;
    h.workwidth = width, h.workheight = height, h.smoothedges = smooth;
    return h;
}

// Entry i of routindexes belongs to objects[i] and gives a position in routs, or -1 when the
// object is not routed. The list may be shorter than objects: the writer puts "-1" for each object
// without an entry.
CadProject project(const CadHeader& h, std::vector<ObjectRecord> objects,
                   std::vector<ObjectRecord> routs = {}, std::vector<int32_t> routindexes = {}) {
    CadProject p;
    p.hasheader = true;
    p.header = h;
    p.objects = std::move(objects);
    p.routs = std::move(routs);
    p.routindexes = std::move(routindexes);
    return p;
}

const CadHeader WorkedHeader = header(1, 0.635, 3, 58.7, 38.4, false);

// The worked example of the format: one line, no rout sequence.
CadProject workedExample() {
    return project(WorkedHeader, {line(0, 0, 14400, 0)}, {}, {-1});
}

// Every kind, a keep-out circle and a tapped point, routed in another order than drawn.
CadProject everyKind() {
    const ObjectRecord p = point(14400, 7200, 0.47625, 0.4, 5);
    const ObjectRecord l = line(0, 0, 14400, 0);
    const std::vector<ObjectRecord> objects = {
        p,
        l,
        record(ObjCircle,
               [](ObjectRecord& r) {
                   // Half a circle about (7200, 7200), from (14400, 7200) to (0, 7200); x2 stays 0
                   // from the empty record. A full turn is 1296000 in these angles, so 648000 is
                   // 180 degrees.
                   r.x3 = 7200, r.y3 = 7200, r.x1 = 14400, r.y1 = 7200, r.y2 = 7200;
                   r.radius = 7200, r.angle2 = 648000, r.depth = -1000000.0;
               }),
        record(ObjSpline,
               [](ObjectRecord& r) {
                   r.x3 = 14400, r.y3 = 14400, r.x2 = 7200, r.y2 = 3600;
                   // This is 1/14400, so 7200 squared times it gives the 3600 in y2. Cut to six
                   // decimals it would be 0.000069 and give about 3577; coefficients are written
                   // with twenty decimals.
                   r.coefa = 0.00006944444444444444;
               }),
        record(ObjRotatedSpline,
               [](ObjectRecord& r) {
                   r.x3 = 14400, r.y3 = 14400, r.x2 = 7200, r.y2 = 3600;
                   r.radius = 324000, r.angle1 = 100, r.angle2 = -200;
                   r.coefa = 0.00006944444444444444, r.coefc = -0.5;
                   r.diameter = 0.635, r.depth = 0.2;
               }),
    };
    // The drawing starts with the point, the routing with the line: entry 0 sends the point to
    // routs[1], entry 1 sends the line to routs[0], and the three curves are not routed.
    return project(header(3, 1.27, -1, 38.1, 22.2, true), objects, {l, p}, {1, 0, -1, -1, -1});
}

// Extreme coordinates, every kind with distinct values in every field it carries, rout objects
// that differ from their drawing objects, and a rout sequence in its own order.
CadProject routedProject() {
    const ObjectRecord l = line(-14400, -7200, 2147483647, -2147483648);
    ObjectRecord lineMeasured = l;
    lineMeasured.diameter = 0.635, lineMeasured.depth = 0.1;
    const ObjectRecord tapped = point(100, 200, 0.25, 1.5, 12);
    const ObjectRecord keepout = record(ObjCircle, [](ObjectRecord& r) {
        // A full circle about the origin: it starts and ends at (7200, 0), so its end points alone
        // do not tell its sweep and angle2 has to survive the round trip.
        r.x1 = r.x2 = r.radius = 7200;
        r.angle2 = 1296000, r.depth = -1000000.0;
    });
    const ObjectRecord arc = record(ObjCircle, [](ObjectRecord& r) {
        r.x3 = -3600, r.y3 = 3600, r.x1 = 0, r.y1 = 3600, r.x2 = -3600, r.y2 = 7200;
        r.radius = 3600, r.angle2 = 324000, r.diameter = 0.47625;
    });
    const ObjectRecord spline = record(ObjSpline, [](ObjectRecord& r) {
        r.x3 = 28800, r.x2 = 14400, r.y2 = -7200;
        r.coefa = 0.0009765625, r.coefb = -28.125, r.depth = 0.2;
    });
    const ObjectRecord rotated = record(ObjRotatedSpline, [](ObjectRecord& r) {
        r.x3 = 14400, r.y3 = 14400, r.x2 = 7200, r.y2 = 3600;
        r.radius = 450000, r.angle1 = -1000, r.angle2 = 2000;
        r.coefa = 0.25, r.coefb = -1.5, r.coefc = 1234.5, r.diameter = 1.27, r.depth = 0.8;
    });
    // The rout object runs along the drawn line from its other end. A writer that put the drawing
    // object into the rout section would lose the swap and fail the comparison.
    ObjectRecord reversed = lineMeasured;
    std::swap(reversed.x1, reversed.x2);
    std::swap(reversed.y1, reversed.y2);
    // Traced by position: the line goes to routs[1], its reversed copy, the tapped point to
    // routs[3], the arc to routs[2] and the rotated spline to routs[0]; the keep-out circle, the
    // spline and the last point have -1.
    return project(
        header(1, 0.3175, 12, 121.92, 60.96, true),
        {lineMeasured, tapped, keepout, arc, spline, rotated, point(-50, -60, 0.3175, 0.4, 0)},
        {rotated, reversed, arc, tapped}, {1, 3, -1, 2, -1, 0, -1});
}

// Field by field, naming the first difference.
testing::AssertionResult sameProject(const CadProject& a, const CadProject& b) {
    // Doubles are compared for equality, not within a tolerance. That works for values the text
    // holds in full, such as 58.7 written as 58.700000; a width of 1e6 / 3 would lose digits and
    // differ.
    const CadHeader& x = a.header;
    const CadHeader& y = b.header;
    if (x.materialcode != y.materialcode || x.thickness != y.thickness ||
        x.colourindex != y.colourindex || x.workwidth != y.workwidth ||
        x.workheight != y.workheight || x.smoothedges != y.smoothedges) {
        return testing::AssertionFailure() << "headers differ";
    }
    if (a.objects.size() != b.objects.size() || a.routs.size() != b.routs.size()) {
        return testing::AssertionFailure() << "counts differ";
    }
    for (std::size_t i = 0; i < a.objects.size(); ++i) {
        if (a.objects[i] != b.objects[i]) {
            return testing::AssertionFailure() << "drawing object " << i << " differs";
        }
    }
    for (std::size_t k = 0; k < a.routs.size(); ++k) {
        if (a.routs[k] != b.routs[k]) {
            return testing::AssertionFailure() << "rout object " << k << " differs";
        }
    }
    if (a.routindexes != b.routindexes) {
        return testing::AssertionFailure() << "rout indexes differ";
    }
    return testing::AssertionSuccess();
}

std::string describe(const CadWriteResult& r) {
    return std::string(cadWriteErrorText(r.error)) + " (errno " + std::to_string(r.syserror) + ")";
}

// The names in the current folder, hidden ones included.
std::set<std::string> folderNames() {
    std::set<std::string> names;
    // The iteration order is unspecified, so the names go into a set. Callers compare it with the
    // complete expected set to show that a write leaves no temporary file behind, which needs a
    // test to start in an empty folder.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

struct GoldenCase {
    const char* name;
    std::string golden;
    CadProject project;
    int32_t costtableid;
    std::string checksum; // the file's last line
};

std::vector<GoldenCase> goldenCases() {
    // The sums can be followed by hand. In the empty project the header (112919.735) and the four
    // marker lines (27777775) make 27890694.735, cut to 27890694. The worked example adds
    // 14403.7175 for its line and -1 for its rout index: 27905097.4525, cut to 27905097.
    return {
        {"worked example", fixturePath("oneline.cad"), workedExample(), -1, "27905097"},
        {"empty project", goldenPath("empty.cad"), project(WorkedHeader, {}), -1, "27890694"},
        {"every kind", fixturePath("allkinds.cad"), everyKind(), 7, "28064207"},
        {"routed project", goldenPath("routed.cad"), routedProject(), 42, "29855046"},
    };
}

} // namespace

TEST(CadWrite, GoldenFilesRoundTrip) {
    for (const GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        const CadWriteResult w = writeCadProject("first.cad", c.project, c.costtableid);
        ASSERT_TRUE(w.ok()) << describe(w);
        const std::string text = readText("first.cad");
        EXPECT_EQ(text, readText(c.golden));
        // The checksum line has no line end after it, so everything behind the last newline is the
        // checksum.
        EXPECT_EQ(text.substr(text.rfind('\n') + 1), c.checksum);
        EXPECT_TRUE(verifyCheckSum("first.cad"));

        const CadReadResult r = readCadProject("first.cad");
        ASSERT_TRUE(r.ok()) << cadReadErrorText(r.error) << " at line " << r.line;
        EXPECT_TRUE(sameProject(r.project, c.project));

        // What was read is written again as the same bytes.
        ASSERT_TRUE(writeCadProject("second.cad", r.project, c.costtableid).ok());
        EXPECT_EQ(readText("second.cad"), text);
    }
    EXPECT_EQ(folderNames(), (std::set<std::string>{"first.cad", "second.cad"}));
}

// Arcs as the drawing commands make them read back as written: through three points (drawn,
// filleted, rotated and mirrored arcs), as imported and mirrored by the DXF import, as typed in
// the circle dialog (the widest), and the offsets of chains of such arcs, offset again three
// times; each routed the way it was drawn and the other way.
TEST(CadWrite, TheCommandsArcsReadBack) {
    std::mt19937 random(20261216);
    std::uniform_real_distribution<double> coordinate(-400000.0, 400000.0);
    std::uniform_real_distribution<double> near(-20000.0, 20000.0);
    std::uniform_int_distribution<int32_t> angle(-1296000, 1296000);
    std::vector<ObjectRecord> arcs;
    // Three points that give no arc are drawn again, so the first 300 entries are three-point
    // arcs. The angle loop further down indexes that range and depends on it.
    while (arcs.size() < 300) {
        ObjectRecord arc = EmptyObjectRecord;
        if (ArcThroughThreePoints(coordinate(random), coordinate(random), coordinate(random),
                                  coordinate(random), coordinate(random), coordinate(random), true,
                                  2, arc)) {
            arcs.push_back(arc);
        }
    }
    // Two arcs that meet, offset toward a random side and joined, then their offsets again.
    const OffsetSettings settings;
    for (int chain = 0; chain < 300; ++chain) {
        const double shared[2] = {near(random), near(random)};
        ObjectRecord first = EmptyObjectRecord, second = EmptyObjectRecord;
        if (!ArcThroughThreePoints(near(random), near(random), near(random), near(random),
                                   shared[0], shared[1], true, 2, first) ||
            !ArcThroughThreePoints(shared[0], shared[1], near(random), near(random), near(random),
                                   near(random), true, 2, second)) {
            continue;
        }
        for (int pass = 0; pass < 4; ++pass) {
            const double side[2] = {near(random), near(random)};
            const SourceOffset a = OffsetSource(first, side[0], side[1], settings);
            const SourceOffset b = OffsetSource(second, side[0], side[1], settings);
            // A chain ends early, and is not replaced by another, when an offset cannot be made or
            // comes out as something other than an arc. Pairs joined in earlier passes stay in
            // arcs.
            if (a.outcome != OffsetOutcome::Made || b.outcome != OffsetOutcome::Made ||
                a.segment.objtype != ObjCircle || b.segment.objtype != ObjCircle) {
                break;
            }
            bool tieflip = false;
            // The later arc of the pair is passed first, as the new segment, and the earlier one
            // as the previous. Both come back in the result and become the sources of the next
            // pass, so the fourth pass offsets arcs already offset three times.
            const JoinResult join = JoinOffsetSegments(second, first, b.segment, b.radius,
                                                       a.segment, tieflip, settings);
            if (!join.joined) {
                break;
            }
            arcs.push_back(join.prevseg);
            arcs.push_back(join.newseg);
            first = join.prevseg;
            second = join.newseg;
        }
    }
    for (int k = 0; k < 300; ++k) {
        // A copy, not a reference: the push_back below may move the vector's storage.
        ObjectRecord arc = arcs[k];
        // The remainder keeps the sign, so the angles lie between -1295999 and 1295999 and a full
        // turn of 1296000 becomes 0. Centre, radius and end points stay those of the copied arc.
        arc.angle1 = angle(random) % 1296000;
        arc.angle2 = angle(random) % 1296000;
        // Equal angles leave no sweep and are dropped; the others are put in rising order before
        // they are brought into range.
        if (arc.angle1 == arc.angle2) {
            continue;
        }
        if (arc.angle1 > arc.angle2) {
            std::swap(arc.angle1, arc.angle2);
        }
        arcAnglesInConstructionRange(arc.angle1, arc.angle2);
        arcs.push_back(arc);
    }
    // The conversion leaves its result in the global machcoords, so the angles are taken from
    // there before anything else is converted. Typed angles of -360 and 360 lie two full turns
    // apart, 2592000.
    unitconv.UserToMachine(1.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, -360.0, 360.0, ObjCircle);
    ObjectRecord typed = arcs[0];
    typed.angle1 = machcoords.angle1;
    typed.angle2 = machcoords.angle2;
    ASSERT_EQ(int64_t(typed.angle2) - typed.angle1, 2 * 1296000);
    arcs.push_back(typed);

    CadProject drawn = project(WorkedHeader, arcs);
    // Rout objects come in pairs: for drawing object i, routs[2i] runs as drawn and routs[2i + 1]
    // runs back, with its ends and its angles swapped. The index is taken before the pair is
    // added, giving 0, 2, 4 and so on. No entry points at the reversed ones, and they are still
    // expected back from the file.
    for (const ObjectRecord& arc : arcs) {
        ObjectRecord back = arc;
        std::swap(back.x1, back.x2);
        std::swap(back.y1, back.y2);
        std::swap(back.angle1, back.angle2);
        drawn.routindexes.push_back(int32_t(drawn.routs.size()));
        drawn.routs.push_back(arc);
        drawn.routs.push_back(back);
    }
    ASSERT_TRUE(writeCadProject("arcs.cad", drawn, -1).ok());
    const CadReadResult r = readCadProject("arcs.cad");
    ASSERT_TRUE(r.ok()) << cadReadErrorText(r.error) << " at line " << r.line;
    EXPECT_TRUE(sameProject(r.project, drawn));
}

TEST(CadWrite, NumbersAsPrintfWritesThemInTheCLocale) {
    // The expected text comes from snprintf, which follows the locale; under a comma locale it
    // would hold commas itself.
    ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr);
    // Values over many magnitudes, with ties at the sixth decimal (0.0078125 = 2^-7) and values
    // just beside them, negative zero, and integer fields over their whole range.
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<int> exponent(-40, 30);
    std::uniform_real_distribution<double> mantissa(-2.0, 2.0);
    // 0.0078125 is exact in binary, so it lies truly halfway and rounds to the even 0.007812,
    // while its upper neighbour gives 0.007813. Negative zero keeps its sign as -0.000000. 1e-20
    // and 5e-21 sit at the edge of the twenty decimals of a coefficient.
    std::vector<double> values = {0.0078125, -0.0078125, 0.0000005, 0.0000015, 2.5e-7,
                                  0.1234565, -0.0,       1e-20,     5e-21,     999999.9999995,
                                  0.3175,    0.47625,    -1000000.0};
    values.push_back(std::nextafter(0.0078125, 1.0));
    values.push_back(std::nextafter(0.0078125, 0.0));
    while (values.size() < 3000) {
        values.push_back(std::ldexp(mantissa(random), exponent(random)));
    }

    CadProject p = project(header(4, values[0], -1, 1e6 / 3.0, 2.0 / 3.0, false), {});
    std::string expected;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, "%d %f %d %f %f %d %d %d\n", 4, values[0], -1, 1e6 / 3.0,
                  2.0 / 3.0, 0, 112819, 2147483647);
    expected += std::string(buffer) + "1111111 \n";
    std::uniform_int_distribution<int32_t> coordinate(INT32_MIN, INT32_MAX);
    // Three values make two objects, a point and a spline, so 3000 values give 2000 objects, and
    // tap runs from -1500 to 1497.
    for (std::size_t i = 0; i + 2 < values.size(); i += 3) {
        const double a = values[i], b = values[i + 1], c = values[i + 2];
        const int32_t x = coordinate(random), y = coordinate(random);
        const int32_t tap = static_cast<int32_t>(i) - 1500;
        p.objects.push_back(point(x, y, a, b, tap));
        std::snprintf(buffer, sizeof buffer, "%d %d %d %f %f %d\n", 6, x, y, a, b, tap);
        expected += buffer;
        p.objects.push_back(record(ObjSpline, [&](ObjectRecord& r) {
            // Only x1 and y2 are set, the first and the last of the six coordinates on the line,
            // so a shifted column shows. The value c is written twice, with twenty decimals as a
            // coefficient and with six as the diameter.
            r.x1 = x, r.y2 = y, r.coefa = a, r.coefb = b, r.coefc = c, r.diameter = c;
        }));
        std::snprintf(buffer, sizeof buffer, "%d %d %d %d %d %d %d %.20f %.20f %.20f %f %f\n", 2, x,
                      0, 0, 0, 0, y, a, b, c, c, 0.4);
        expected += buffer;
    }
    expected += "7777777 \n8888888 \n";
    for (std::size_t i = 0; i < p.objects.size(); ++i) {
        expected += "-1 \n";
    }
    expected += "9999999 \n";

    const CadWriteResult w = writeCadProject("numbers.cad", p, INT32_MAX);
    ASSERT_TRUE(w.ok()) << describe(w);
    const std::string text = readText("numbers.cad");
    // This has to be an ASSERT: once the prefix matches, the text is at least that long and the
    // next substr cannot throw.
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(text.substr(expected.size()), std::to_string(checkSumOfText(expected)));
}

TEST(CadWrite, CommaLocaleGivesTheSameBytes) {
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale fr_FR.UTF-8 is missing (scripts/install-deps creates it)";
    }
    // The locale really writes commas, so the test would see one that slipped through.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_EQ(std::string(probe), "0,5");
    // The loop uses EXPECT and not ASSERT, so a failing case does not return before the C locale
    // is restored at the end. Otherwise the comma locale would carry over into later tests of the
    // same process.
    for (const GoldenCase& c : goldenCases()) {
        const CadWriteResult w = writeCadProject("comma.cad", c.project, c.costtableid);
        EXPECT_TRUE(w.ok()) << c.name << ": " << describe(w);
        EXPECT_EQ(readText("comma.cad"), readText(c.golden)) << c.name;
    }
    std::setlocale(LC_ALL, "C");
}

TEST(CadWrite, SkippedRecordsKeepEveryRoutIndexWithItsObject) {
    const ObjectRecord l = line(0, 0, 14400, 0);
    const ObjectRecord p = point(7200, 7200, 0.3175, 0.4, 0);
    ObjectRecord unknown = l;
    unknown.objtype = 7;
    // Drawing: line, empty slot, point, unknown kind, line, line. Routs: empty slot, point, line.
    // The entries of the skipped drawing objects go with them; the fifth object names the
    // skipped rout object and the sixth has no entry.
    const CadProject input = project(WorkedHeader, {l, EmptyObjectRecord, p, unknown, l, l},
                                     {EmptyObjectRecord, p, l}, {2, 1, 1, 0, 0});
    // Without the empty slot the point moves from rout position 1 to 0 and the line from 2 to 1.
    // Drawing objects 0, 2, 4 and 5 survive; their entries 2, 1, 0 and none become 1, 0, -1 and
    // -1.
    ASSERT_TRUE(writeCadProject("skipped.cad", input, -1).ok());
    const std::string expected = "1 0.635000 3 58.700000 38.400000 0 112819 -1\n1111111 \n"
                                 "3 0 0 14400 0 0.317500 0.400000\n"
                                 "6 7200 7200 0.317500 0.400000 0\n"
                                 "3 0 0 14400 0 0.317500 0.400000\n"
                                 "3 0 0 14400 0 0.317500 0.400000\n"
                                 "7777777 \n"
                                 "6 7200 7200 0.317500 0.400000 0\n"
                                 "3 0 0 14400 0 0.317500 0.400000\n"
                                 "8888888 \n"
                                 "1 \n0 \n-1 \n-1 \n"
                                 "9999999 \n";
    EXPECT_EQ(readText("skipped.cad"), sealed(expected));

    const CadReadResult r = readCadProject("skipped.cad");
    ASSERT_TRUE(r.ok()) << cadReadErrorText(r.error);
    EXPECT_EQ(r.project.objects, (std::vector<ObjectRecord>{l, p, l, l}));
    EXPECT_EQ(r.project.routs, (std::vector<ObjectRecord>{p, l}));
    EXPECT_EQ(r.project.routindexes, (std::vector<int32_t>{1, 0, -1, -1}));
}

TEST(CadWrite, RoutIndexesThatNameNoRoutObjectAreNotRouted) {
    const ObjectRecord l = line(0, 0, 14400, 0);
    // There is one rout object, so 0 is the sole valid entry and 1 is the first beyond the end.
    // The valid one stands last to show that the bad entries before it do not shift or spoil it.
    const std::vector<int32_t> entries = {-5, 1, 99999, 100000, INT32_MAX, 0};
    const CadProject input = project(WorkedHeader, std::vector<ObjectRecord>(6, l), {l}, entries);
    ASSERT_TRUE(writeCadProject("dangling.cad", input, -1).ok());
    const CadReadResult r = readCadProject("dangling.cad");
    ASSERT_TRUE(r.ok()) << cadReadErrorText(r.error);
    EXPECT_EQ(r.project.routindexes, (std::vector<int32_t>{-1, -1, -1, -1, -1, 0}));
}

TEST(CadWrite, RefusedValuesKeepTheOldFile) {
    const std::string old = readText(fixturePath("oneline.cad"));
    auto withLine = [](std::function<void(ObjectRecord&)> change) {
        ObjectRecord r = line(0, 0, 14400, 0);
        change(r);
        return project(WorkedHeader, {r});
    };
    struct Case {
        const char* name;
        CadProject project;
        CadWriteError error;
    };
    // 1e240 needs 241 digits, a point and twenty decimals, 262 characters, and DBL_MAX has 309
    // digits before its six decimals; both are finite but make the line too long. 1e19 fits a
    // line, yet takes the sum past the largest int64_t, about 9.22e18.
    const std::vector<Case> cases = {
        {"depth not a number", withLine([](ObjectRecord& r) { r.depth = std::nan(""); }),
         CadWriteError::NotFinite},
        {"infinite diameter",
         withLine([](ObjectRecord& r) { r.diameter = -std::numeric_limits<double>::infinity(); }),
         CadWriteError::NotFinite},
        {"infinite thickness",
         project(header(1, std::numeric_limits<double>::infinity(), 3, 58.7, 38.4, false), {}),
         CadWriteError::NotFinite},
        {"coefficient too long for a line",
         project(WorkedHeader, {record(ObjSpline, [](auto& r) { r.coefa = 1e240; })}),
         CadWriteError::LongLine},
        {"largest double", withLine([](ObjectRecord& r) { r.depth = DBL_MAX; }),
         CadWriteError::LongLine},
        {"sum beyond 64 bits", withLine([](ObjectRecord& r) { r.diameter = 1e19; }),
         CadWriteError::CheckSum},
    };
    for (const Case& c : cases) {
        writeText("project.cad", old);
        const CadWriteResult w = writeCadProject("project.cad", c.project, -1);
        EXPECT_EQ(w.error, c.error) << c.name << ": " << describe(w);
        EXPECT_EQ(readText("project.cad"), old) << c.name;
        EXPECT_EQ(folderNames(), std::set<std::string>{"project.cad"}) << c.name;
    }
}

TEST(CadWrite, FailingWritesAreReported) {
    writeText("plain", "not a folder");
    std::filesystem::create_directory("folder");
    struct Case {
        const char* name;
        std::string path;
        CadWriteError error;
    };
    // On Linux /dev/full can be opened but refuses data with ENOSPC, so it reaches the write
    // error, while the other paths fail before there is anything to write to.
    const std::vector<Case> cases = {
        {"parent is a regular file", "plain/project.cad", CadWriteError::NotOpen},
        {"parent missing", "missing/project.cad", CadWriteError::NotOpen},
        {"path is a folder", "folder", CadWriteError::NotOpen},
        {"empty path", "", CadWriteError::NotOpen},
        {"device without space", "/dev/full", CadWriteError::WriteFailed},
    };
    for (const Case& c : cases) {
        const CadWriteResult w = writeCadProject(c.path, workedExample(), -1);
        EXPECT_EQ(w.error, c.error) << c.name << ": " << describe(w);
        EXPECT_NE(w.syserror, 0) << c.name;
    }
    EXPECT_EQ(readText("plain"), "not a folder");
    EXPECT_TRUE(std::filesystem::is_empty("folder"));
    EXPECT_EQ(folderNames(), (std::set<std::string>{"folder", "plain"}));
}

TEST(CadWrite, FileSizeLimitKeepsTheOldFile) {
    const std::string old = readText(fixturePath("oneline.cad"));
    writeText("project.cad", old);
    // Larger than the limit, so the write fails part way.
    CadProject big = project(WorkedHeader, std::vector<ObjectRecord>(2000, line(0, 0, 14400, 0)));
    // Pending stdio output is written out before the fork, or the child would hold a copy that
    // could appear twice. The limit is set in a child because it covers the whole process and,
    // without privilege, a lowered hard limit cannot be raised again.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // Left at its default, this signal would kill the process at the limit. Ignored, it lets
        // the write return EFBIG, which is checked below.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {8192, 8192};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            _exit(2);
        }
        const CadWriteResult w = writeCadProject("project.cad", big, -1);
        // _exit ends the child without running the test program's exit handlers or returning into
        // the remaining tests. Its status carries the verdict: 0 as expected, 1 any other result,
        // 2 when the limit could not be set.
        _exit(w.error == CadWriteError::WriteFailed && w.syserror == EFBIG ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failing write was not reported as such";
    EXPECT_EQ(readText("project.cad"), old);
    EXPECT_EQ(folderNames(), std::set<std::string>{"project.cad"});

    // Without the limit the same project is written.
    ASSERT_TRUE(writeCadProject("project.cad", big, -1).ok());
    EXPECT_TRUE(verifyCheckSum("project.cad"));
}

TEST(CadWrite, ReplacingKeepsPermissionsAndLinks) {
    writeText("real.cad", "old");
    ASSERT_EQ(chmod("real.cad", 0640), 0);
    ASSERT_EQ(symlink("real.cad", "link.cad"), 0);
    // The save goes through the link. Replacing the name link.cad itself would turn the link into
    // a plain file and leave "old" in real.cad, which the next two checks would catch.
    ASSERT_TRUE(writeCadProject("link.cad", workedExample(), -1).ok());
    EXPECT_TRUE(std::filesystem::is_symlink("link.cad"));
    EXPECT_EQ(readText("real.cad"), readText(fixturePath("oneline.cad")));
    struct stat st;
    ASSERT_EQ(stat("real.cad", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(folderNames(), (std::set<std::string>{"link.cad", "real.cad"}));
}

// A link whose file does not exist yet is kept and its file written, wherever the link text
// points; a link that leads nowhere writable is refused and stays a link.
TEST(CadWrite, ALinkToAFileNotYetMadeStaysALink) {
    std::filesystem::create_directory("jobs");
    const std::string absolute = std::filesystem::absolute("jobs/absolute.cad").string();
    ASSERT_EQ(symlink("jobs/relative.cad", "relative.cad"), 0);
    ASSERT_EQ(symlink(absolute.c_str(), "absolute.cad"), 0);
    // Link text is resolved from the folder that holds the link, here jobs, so it leads to
    // jobs/inner.cad; resolved from the current folder it would lead outside. chain.cad reaches
    // the same file over two links.
    ASSERT_EQ(symlink("../jobs/inner.cad", "jobs/inner-link.cad"), 0);
    ASSERT_EQ(symlink("jobs/inner-link.cad", "chain.cad"), 0);
    ASSERT_EQ(symlink("nowhere/missing.cad", "nofolder.cad"), 0);
    struct Case {
        const char* link;
        const char* file; // the file written, nullptr when the save is refused
    };
    const std::vector<Case> cases = {
        {"relative.cad", "jobs/relative.cad"},
        {"absolute.cad", "jobs/absolute.cad"},
        {"chain.cad", "jobs/inner.cad"},
        {"nofolder.cad", nullptr},
    };
    const std::string expected = readText(fixturePath("oneline.cad"));
    for (const Case& c : cases) {
        const CadWriteResult w = writeCadProject(c.link, workedExample(), -1);
        EXPECT_EQ(w.ok(), c.file != nullptr) << c.link << ": " << describe(w);
        EXPECT_TRUE(std::filesystem::is_symlink(c.link)) << c.link;
        if (c.file != nullptr) {
            EXPECT_EQ(readText(c.file), expected) << c.link;
            EXPECT_EQ(readText(c.link), expected) << c.link;
        }
    }
    EXPECT_EQ(folderNames(), (std::set<std::string>{"absolute.cad", "chain.cad", "jobs",
                                                    "nofolder.cad", "relative.cad"}));
    // The files are written into jobs, so a leftover beside one of them would show here and not in
    // the listing of the current folder.
    std::set<std::string> jobs;
    for (const auto& entry : std::filesystem::directory_iterator("jobs")) {
        jobs.insert(entry.path().filename().string());
    }
    EXPECT_EQ(jobs, (std::set<std::string>{"absolute.cad", "inner-link.cad", "inner.cad",
                                           "relative.cad"}));
}

// Root saving someone else's project leaves it theirs, with its group and mode.
TEST(CadWrite, ReplacingKeepsTheOwnerAndGroup) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "giving a file to another user needs root";
    }
    writeText("project.cad", "old");
    // The id differs from root's 0, so a file made anew and left to root would be caught.
    ASSERT_EQ(chown("project.cad", 65534, 65534), 0);
    ASSERT_EQ(chmod("project.cad", 0664), 0);
    ASSERT_TRUE(writeCadProject("project.cad", workedExample(), -1).ok());
    EXPECT_EQ(readText("project.cad"), readText(fixturePath("oneline.cad")));
    struct stat st;
    ASSERT_EQ(stat("project.cad", &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// ---- the live project

class CadWriteDocument : public modeltest::DocumentTest {
protected:
    void TearDown() override {
        // This runs even after a failed assertion. unitconv is global, so without the reset the
        // inches of the last case would carry over into later tests.
        unitconv.metric = true;
        unitconv.imperial = false;
        modeltest::DocumentTest::TearDown();
    }
};

TEST_F(CadWriteDocument, LiveProjectInEitherUnit) {
    designattr.materialcode = 1, designattr.thickness = 0.635, designattr.colourindex = 3;
    f().smoothedges = false;
    f().costtableid = 17;
    const int32_t a = add(modeltest::lineRecord(0, 0, 14400, 0));
    const int32_t b = add(modeltest::pointRecord(7200, 0));
    add(modeltest::lineRecord(0, 0, 0, 14400));
    // Routing the point before the line puts it at rout position 0 and the line at 1. Hence the
    // entries "1" and "0" expected for drawing objects 0 and 1.
    route(b);
    route(a);
    // A stale rout index behind a clear routed flag is not written.
    RoutIndexArray[2] = 0;
    const std::string objects = "1111111 \n"
                                "3 0 0 14400 0 0.317500 0.400000\n"
                                "6 7200 0 0.317500 0.400000 0\n"
                                "3 0 0 0 14400 0.317500 0.400000\n"
                                "7777777 \n"
                                "6 7200 0 0.317500 0.400000 0\n"
                                "3 0 0 14400 0 0.317500 0.400000\n"
                                "8888888 \n1 \n0 \n-1 \n9999999 \n";
    struct Case {
        const char* name;
        bool metric;
        double width, height;
        std::string header;
    };
    // The work size is held in the unit in use and written in centimetres: 23.125 inches times
    // 2.54 is 58.7375, and 15.125 gives 38.4175. The thickness is the same in both headers, so it
    // is not converted.
    const std::vector<Case> cases = {
        {"centimetres", true, 58.7, 38.4, "1 0.635000 3 58.700000 38.400000 0 112819 17\n"},
        {"inches", false, 23.125, 15.125, "1 0.635000 3 58.737500 38.417500 0 112819 17\n"},
    };
    for (const Case& c : cases) {
        unitconv.metric = c.metric;
        unitconv.imperial = !c.metric;
        f().workwidth = c.width;
        f().workheight = c.height;
        const CadWriteResult w = writecadprojectfunc(f(), "live.cad");
        ASSERT_TRUE(w.ok()) << c.name << ": " << describe(w);
        EXPECT_EQ(readText("live.cad"), sealed(c.header + objects)) << c.name;
    }
}
