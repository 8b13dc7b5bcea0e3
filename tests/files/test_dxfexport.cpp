// File > Export .DXF: the writer's text byte for byte against golden files and the values its
// examples fix (box, handles, units, arcs, parabola samples), refusals of damaged objects before
// any file exists, the round trip through the import, and the command: its dialog, overwrite
// question and "File not saved." paths, a document left as it was, and the menu of the running
// program.
#include "tests/commands/allwindowsfixture.h"
#include "tests/files/dxfexporttestfiles.h"
#include "tests/files/dxftestfiles.h"
#include "tests/files/projectfixture.h"

#include "files/dxfreader.h"
#include "files/dxfwriter.h"
#include "model/undo.h"
#include "vcl/menus.h"

#include <QAction>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <functional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>
#include <limits>

namespace {

using dxfexporttest::entitiesOf;
using dxfexporttest::headerValue;
using dxfexporttest::Pairs;
using dxfexporttest::pairsOf;
using dxfexporttest::valuesOf;
using projecttest::DocumentImage;
using projecttest::goldenPath;
using projecttest::ProjectTest;
using projecttest::uiText;

DxfExportSettings inches() {
    DxfExportSettings s;
    s.metric = false;
    s.workwidth = 23.125;
    s.workheight = 15.125;
    return s;
}

std::string textOf(const std::vector<ObjectRecord>& objects,
                   const DxfExportSettings& settings = DxfExportSettings()) {
    std::string text;
    const DxfWriteResult result =
        DxfDrawingText(objects.data(), int32_t(objects.size()), settings, text);
    EXPECT_TRUE(result.ok()) << "object " << result.object;
    return text;
}

// The drawing written with `settings`, an entity for each object, and the text read back in the
// same unit, whole.
void writeAndReadBack(const std::vector<ObjectRecord>& drawing, const DxfExportSettings& settings,
                      std::vector<Pairs>& entities, DxfReadResult& back) {
    const std::string text = textOf(drawing, settings);
    entities = entitiesOf(pairsOf(text));
    ASSERT_EQ(entities.size(), drawing.size());
    std::istringstream in(text);
    DxfImportSettings read;
    read.metric = settings.metric;
    back = readDxfDrawing(in, read);
    ASSERT_TRUE(back.ok());
    ASSERT_EQ(back.objects.size(), drawing.size());
}

// ---- the text

TEST(DxfExportText, GoldenFilesByteForByte) {
    struct Case {
        const char* golden;
        std::vector<ObjectRecord> objects;
        DxfExportSettings settings;
    };
    const std::vector<Case> cases = {
        {"dxf_empty_mm.dxf", {}, DxfExportSettings()},
        {"dxf_empty_inch.dxf", {}, inches()},
        {"dxf_every_kind_mm.dxf", dxfexporttest::everyKind(), DxfExportSettings()},
        {"dxf_every_kind_inch.dxf", dxfexporttest::everyKind(), inches()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOf(c.objects, c.settings), readText(goldenPath(c.golden))) << c.golden;
    }
}

// The header of an empty drawing: the work size, the box at its starting values, no handle used.
TEST(DxfExportText, EmptyDrawingHeader) {
    struct Case {
        DxfExportSettings settings;
        const char *extminy, *extmaxx, *lim, *negativelim, *measurement;
    };
    const std::vector<Case> cases = {
        {DxfExportSettings(), "-384.000000", "587.000000", "1763.888889", "-1763.888889", "1"},
        {inches(), "-15.125000", "23.125000", "69.444444", "-69.444444", "0"},
    };
    for (const Case& c : cases) {
        const auto pairs = pairsOf(textOf({}, c.settings));
        EXPECT_EQ(headerValue(pairs, "$EXTMIN", "10"), "0.0");
        EXPECT_EQ(headerValue(pairs, "$EXTMIN", "20"), c.extminy);
        EXPECT_EQ(headerValue(pairs, "$EXTMAX", "10"), c.extmaxx);
        EXPECT_EQ(headerValue(pairs, "$EXTMAX", "20"), "0.0");
        EXPECT_EQ(headerValue(pairs, "$LIMMIN", "10"), c.lim);
        EXPECT_EQ(headerValue(pairs, "$LIMMIN", "20"), c.lim);
        EXPECT_EQ(headerValue(pairs, "$LIMMAX", "10"), c.negativelim);
        EXPECT_EQ(headerValue(pairs, "$LIMMAX", "20"), c.negativelim);
        EXPECT_EQ(headerValue(pairs, "$HANDLING", "70"), "1");
        EXPECT_EQ(headerValue(pairs, "$HANDSEED", "5"), "100");
        EXPECT_EQ(headerValue(pairs, "$MEASUREMENT", "70"), c.measurement);
        EXPECT_TRUE(entitiesOf(pairs).empty());
    }
}

TEST(DxfExportText, PointsInMillimetresAndInchesWithYNegated) {
    struct Case {
        int32_t x, y;
        DxfExportSettings settings;
        const char *fx, *fy;
    };
    const std::vector<Case> cases = {
        {14400, 28800, DxfExportSettings(), "25.400000", "-50.800000"},
        {14400, 28800, inches(), "1.000000", "-2.000000"},
        {5669, 0, DxfExportSettings(), "9.999486", "0.000000"},
        {-14400, -7200, inches(), "-1.000000", "0.500000"},
    };
    for (const Case& c : cases) {
        const auto entities =
            entitiesOf(pairsOf(textOf({projecttest::pointAt(c.x, c.y, 0)}, c.settings)));
        ASSERT_EQ(entities.size(), 1u);
        const Pairs expected = {{"0", "POINT"}, {"5", "100"},         {"100", "AcDbEntity"},
                                {"8", "0"},     {"100", "AcDbPoint"}, {"10", c.fx},
                                {"20", c.fy},   {"30", "0.0"}};
        EXPECT_EQ(entities[0], expected) << c.x << " " << c.y;
    }
}

// Handles count exported objects only: an empty slot takes none.
TEST(DxfExportText, HandlesFrom100InStepsOfTwo) {
    std::vector<ObjectRecord> objects(7, projecttest::lineAt(0, 0, 100, 100));
    objects[2] = EmptyObjectRecord;
    const auto pairs = pairsOf(textOf(objects));
    std::vector<std::string> handles;
    for (const auto& entity : entitiesOf(pairs)) {
        handles.push_back(valuesOf(entity, "5").at(0));
    }
    EXPECT_EQ(handles, (std::vector<std::string>{"100", "102", "104", "106", "108", "10a"}));
    EXPECT_EQ(headerValue(pairs, "$HANDSEED", "5"), "10c");
    objects.resize(3);
    EXPECT_EQ(headerValue(pairsOf(textOf(objects)), "$HANDSEED", "5"), "104");
    objects.push_back(projecttest::pointAt(1, 1, 0));
    EXPECT_EQ(headerValue(pairsOf(textOf(objects)), "$HANDSEED", "5"), "106");
}

// An arc whose two angles are equal has no sweep: written as an ARC it would read as nothing in
// one program and as a whole circle in the DXF import, which would then be cut. It is left out
// like an empty slot: no entity, no handle, no place in the box.
TEST(DxfExportText, AnArcOfNoSweepIsLeftOut) {
    using dxfexporttest::arcFromTo;
    const ObjectRecord line = projecttest::lineAt(0, 0, 14400, 14400);
    const ObjectRecord circle = dxfexporttest::circleAt(7200, 7200, 3600);
    for (const int32_t angle : {0, 36000, -324000, 1296000}) {
        SCOPED_TRACE(angle);
        const ObjectRecord still = arcFromTo(100000, 200000, 50000, angle, angle);
        const auto pairs = pairsOf(textOf({still, line, still, circle, still}, inches()));
        const auto entities = entitiesOf(pairs);
        ASSERT_EQ(entities.size(), 2u);
        EXPECT_EQ(valuesOf(entities[0], "0"), std::vector<std::string>{"LINE"});
        EXPECT_EQ(valuesOf(entities[0], "5"), std::vector<std::string>{"100"});
        EXPECT_EQ(valuesOf(entities[1], "0"), std::vector<std::string>{"CIRCLE"});
        EXPECT_EQ(valuesOf(entities[1], "5"), std::vector<std::string>{"102"});
        EXPECT_EQ(headerValue(pairs, "$HANDSEED", "5"), "104");
        EXPECT_EQ(pairs, pairsOf(textOf({line, circle}, inches())));
    }
    // An arc of one step is an arc.
    const auto sliver = entitiesOf(pairsOf(textOf({arcFromTo(7200, 7200, 3600, 36000, 36001)})));
    ASSERT_EQ(sliver.size(), 1u);
    EXPECT_EQ(valuesOf(sliver[0], "0"), std::vector<std::string>{"ARC"});
}

// A circle or an arc of no radius (an older project may hold one: the first DXF import stored a
// circle under half a unit that way) draws a dot and cuts nothing. Written as a CIRCLE or ARC
// of radius 0, it made the DXF import refuse the whole file, every other object with it. It is
// left out like an empty slot, and the rest comes back through the import.
TEST(DxfExportText, ACircleOrArcOfNoRadiusIsLeftOut) {
    using dxfexporttest::arcFromTo;
    const ObjectRecord line = projecttest::lineAt(0, 0, 14400, 14400);
    const ObjectRecord circle = dxfexporttest::circleAt(7200, 7200, 3600);
    ObjectRecord dot = dxfexporttest::circleAt(100000, 200000, 1);
    dot.radius = 0;
    dot.x1 = dot.x2 = dot.x3;
    ObjectRecord arcdot = arcFromTo(100000, 200000, 1, -324000, 36000);
    arcdot.radius = 0;
    arcdot.x1 = arcdot.x2 = arcdot.x3;
    arcdot.y1 = arcdot.y2 = arcdot.y3;
    for (const ObjectRecord& still : {dot, arcdot}) {
        SCOPED_TRACE(still.angle1);
        for (const DxfExportSettings& settings : {DxfExportSettings(), inches()}) {
            const std::string text = textOf({still, line, still, circle, still}, settings);
            const auto pairs = pairsOf(text);
            const auto entities = entitiesOf(pairs);
            ASSERT_EQ(entities.size(), 2u);
            EXPECT_EQ(valuesOf(entities[0], "0"), std::vector<std::string>{"LINE"});
            EXPECT_EQ(valuesOf(entities[1], "0"), std::vector<std::string>{"CIRCLE"});
            EXPECT_EQ(headerValue(pairs, "$HANDSEED", "5"), "104");
            EXPECT_EQ(pairs, pairsOf(textOf({line, circle}, settings)));
            std::istringstream in(text);
            const DxfReadResult back = readDxfDrawing(in, DxfImportSettings());
            EXPECT_TRUE(back.ok()) << dxfReadErrorText(back.error) << " at line " << back.line;
            EXPECT_EQ(back.objects.size(), 2u);
        }
    }
}

TEST(DxfExportText, CircleArcsAndTheirBox) {
    using dxfexporttest::arcFromTo;
    const auto entities = entitiesOf(pairsOf(textOf({
        dxfexporttest::circleAt(10000, 20000, 5669),
        arcFromTo(10000, 20000, 5669, 324000, 648000),
        arcFromTo(10000, 20000, 5669, 0, 324000),
        arcFromTo(10000, 20000, 5669, -324000, 324000),
    })));
    ASSERT_EQ(entities.size(), 4u);
    const Pairs circle = {{"0", "CIRCLE"},      {"5", "100"},          {"100", "AcDbEntity"},
                          {"8", "0"},           {"100", "AcDbCircle"}, {"10", "17.638889"},
                          {"20", "-35.277778"}, {"30", "0.0"},         {"40", "9.999486"}};
    EXPECT_EQ(entities[0], circle);
    Pairs arc = circle;
    arc[0].second = "ARC";
    arc[1].second = "102";
    arc.insert(arc.end(), {{"100", "AcDbArc"}, {"50", "-180.000000"}, {"51", "-90.000000"}});
    EXPECT_EQ(entities[1], arc);
    // From angle 0: its end is written "0.000000", never "-0.000000".
    EXPECT_EQ(valuesOf(entities[2], "50"), std::vector<std::string>{"-90.000000"});
    EXPECT_EQ(valuesOf(entities[2], "51"), std::vector<std::string>{"0.000000"});
    EXPECT_EQ(valuesOf(entities[3], "50"), std::vector<std::string>{"-90.000000"});
    EXPECT_EQ(valuesOf(entities[3], "51"), std::vector<std::string>{"90.000000"});

    // The box takes the centre's x with the top and bottom: (10000, 14331) and (10000, 25669).
    const auto pairs = pairsOf(textOf({dxfexporttest::circleAt(10000, 20000, 5669)}));
    EXPECT_EQ(headerValue(pairs, "$LIMMIN", "10"), "17.638889");
    EXPECT_EQ(headerValue(pairs, "$LIMMIN", "20"), "-45.277264");
    EXPECT_EQ(headerValue(pairs, "$LIMMAX", "10"), "17.638889");
    EXPECT_EQ(headerValue(pairs, "$LIMMAX", "20"), "-25.278292");
}

// An arc whose stored ends lie off its stored circle by the rounding of the three-point
// construction is written about its ends' bisector, through both ends; an arc whose angles reach
// its ends within half a unit (one end 0.67 off the circle), one whose end lies further off than
// that rounding (a damaged record) and a whole circle keep their stored centre and radius.
TEST(DxfExportText, AnArcOffItsCircleIsWrittenThroughItsEnds) {
    using dxfexporttest::arcFromTo;
    const auto moved = [](ObjectRecord r, int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2) {
        r.x1 += dx1, r.y1 += dy1, r.x2 += dx2, r.y2 += dy2;
        return r;
    };
    const ObjectRecord quarter = arcFromTo(100000, 100000, 10000, 0, 324000);
    const ObjectRecord onangle = arcFromTo(100000, 100000, 10000, 131228, 324000);
    ASSERT_EQ(std::tuple(quarter.x1, quarter.y1), std::tuple(110000, 100000));
    ASSERT_EQ(std::tuple(onangle.x1, onangle.y1), std::tuple(108044, 105942));
    struct Case {
        const char* what;
        ObjectRecord arc;
        bool stored; // written with the stored centre and radius
    };
    const Case cases[] = {
        {"one end 1 off", moved(quarter, 1, 0, 0, 0), false},
        {"both ends 1.4 off, far out",
         moved(arcFromTo(3000000, 2000000, 400000, 0, 648000), 1, 1, -1, -1), false},
        {"on its angle, 0.67 off", onangle, true},
        {"damaged, 5 off", moved(quarter, 5, 0, 0, 0), true},
        {"whole circle", dxfexporttest::circleAt(100000, 100000, 10000), true},
    };
    std::vector<ObjectRecord> drawing;
    for (const Case& c : cases) {
        drawing.push_back(c.arc);
    }
    for (const DxfExportSettings& settings : {DxfExportSettings(), inches()}) {
        SCOPED_TRACE(settings.metric ? "mm" : "inch");
        std::vector<Pairs> entities;
        DxfReadResult back;
        ASSERT_NO_FATAL_FAILURE(writeAndReadBack(drawing, settings, entities, back));
        for (std::size_t i = 0; i < drawing.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            const ObjectRecord& a = drawing[i];
            const auto circle = entitiesOf(
                pairsOf(textOf({dxfexporttest::circleAt(a.x3, a.y3, a.radius)}, settings)))[0];
            bool stored = true;
            for (const char* code : {"10", "20", "40"}) {
                stored = stored && valuesOf(entities[i], code) == valuesOf(circle, code);
            }
            EXPECT_EQ(stored, cases[i].stored);
            const ObjectRecord& b = back.objects[i];
            if (i != 3) { // the damaged record's end lies on no circle through the other
                EXPECT_EQ(std::tie(b.x1, b.y1, b.x2, b.y2), std::tie(a.x1, a.y1, a.x2, a.y2));
            }
        }
    }
}

// An arc of nearly a whole turn whose ends lie off their angles' points by the rounding: along a
// chord of a few units the ends' rounding turns their bisector, and an arc written through its
// ends about it had its centre carried far from the stored one (an imported arc of radius 412
// with ends 5 units apart left its circle by 55 units, 0.1 mm, where it runs along the chord;
// one of radius 1 cm by 586 units). Such an arc is written about its stored circle: every point of
// the written arc lies within the rounding of it, and its ends come back within 1.5 units. A
// quarter arc and a sliver with an end a unit off are still written through their ends and come
// back with them.
TEST(DxfExportText, AnArcOfNearlyAWholeTurnKeepsItsCircle) {
    using dxfexporttest::arcFromTo;
    const auto moved = [](ObjectRecord r, int32_t dx1, int32_t dy1) {
        r.x1 += dx1, r.y1 += dy1;
        return r;
    };
    ObjectRecord imported = arcFromTo(-388780, 54474160, 412, -1187665, 105790);
    imported.x1 = -388424, imported.y1 = 54474366, imported.x2 = -388421, imported.y2 = 54474362;
    struct Case {
        const char* what;
        ObjectRecord arc;
        bool nearlywhole;
    };
    const Case cases[] = {
        {"imported, radius 412, ends 5 apart", imported, true},
        {"radius 1 cm, 359.9 degrees, an end 1 off",
         moved(arcFromTo(200000, 200000, 5669, 0, 1295640), 1, 0), true},
        {"radius 100,000, 359 degrees, an end 1.4 off",
         moved(arcFromTo(3000000, 2000000, 100000, 324000, 1616400), 1, 1), true},
        {"quarter, an end 1 off", moved(arcFromTo(100000, 100000, 10000, 0, 324000), 1, 0), false},
        {"sliver of 0.1 degree, an end 1 off",
         moved(arcFromTo(100000, 100000, 10000, 0, 360), 1, 0), false},
    };
    std::vector<ObjectRecord> drawing;
    for (const Case& c : cases) {
        drawing.push_back(c.arc);
    }
    for (const DxfExportSettings& settings : {DxfExportSettings(), inches()}) {
        SCOPED_TRACE(settings.metric ? "mm" : "inch");
        const double units = settings.metric ? 5669.29133858 / 10.0 : 14400.0;
        std::vector<Pairs> entities;
        DxfReadResult back;
        ASSERT_NO_FATAL_FAILURE(writeAndReadBack(drawing, settings, entities, back));
        for (std::size_t i = 0; i < drawing.size(); ++i) {
            SCOPED_TRACE(cases[i].what);
            const ObjectRecord& a = drawing[i];
            const auto number = [&](const char* code) {
                return std::stod(valuesOf(entities[i], code).at(0));
            };
            // The written arc in the drawing's units and frame, y negated back.
            const double cx = number("10") * units, cy = -number("20") * units;
            const double radius = number("40") * units;
            const double from = number("50"), to = number("51");
            const double sweep = std::fmod(to - from + 720.0, 360.0);
            double off = 0.0;
            for (int k = 0; k <= 3600; ++k) {
                const double t = (from + sweep * k / 3600.0) * Pi / 180.0;
                const double px = cx + radius * std::cos(t), py = cy - radius * std::sin(t);
                off = std::max(off, std::fabs(std::hypot(px - a.x3, py - a.y3) - a.radius));
            }
            const ObjectRecord& b = back.objects[i];
            const double endsmoved = std::max(std::hypot(b.x1 - a.x1, b.y1 - a.y1),
                                              std::hypot(b.x2 - a.x2, b.y2 - a.y2));
            if (cases[i].nearlywhole) {
                EXPECT_LE(off, 2.0) << "the written arc leaves the stored circle";
                EXPECT_LE(endsmoved, 1.5);
            } else {
                EXPECT_EQ(endsmoved, 0.0) << "written through its ends";
            }
        }
    }
}

// Arcs whose stored ends are their angles' points rounded to whole units come back with the same
// ends in either unit, also when an end lies nearly half a unit off its angle's point and the
// file's six decimals (0.0072 units an inch value) would carry the read end over the rounding;
// radii up to 35 cm, where the drawing's angle step still reaches an end within half a unit.
TEST(DxfExportText, ArcsOnTheirAnglesComeBackWithTheirEnds) {
    std::mt19937 random(81);
    std::vector<ObjectRecord> drawing;
    for (int i = 0; i < 3000; ++i) {
        const int32_t radius = std::uniform_int_distribution<int32_t>(200, 200000)(random);
        const int32_t far = i % 3 == 0 ? 5000000 : 200000;
        const int32_t cx = std::uniform_int_distribution<int32_t>(-far, far)(random);
        const int32_t cy = radius + std::uniform_int_distribution<int32_t>(0, far)(random);
        const int32_t a1 = std::uniform_int_distribution<int32_t>(-1296000, 1295999)(random);
        const int32_t sweep = std::uniform_int_distribution<int32_t>(3600, 1292400)(random);
        drawing.push_back(dxfexporttest::arcFromTo(cx, cy, radius, a1, a1 + sweep));
    }
    for (const DxfExportSettings& settings : {DxfExportSettings(), inches()}) {
        SCOPED_TRACE(settings.metric ? "mm" : "inch");
        std::istringstream in(textOf(drawing, settings));
        DxfImportSettings read;
        read.metric = settings.metric;
        const DxfReadResult back = readDxfDrawing(in, read);
        ASSERT_TRUE(back.ok());
        ASSERT_EQ(back.objects.size(), drawing.size());
        int moved = 0;
        for (std::size_t i = 0; i < drawing.size(); ++i) {
            const ObjectRecord& a = drawing[i];
            const ObjectRecord& b = back.objects[i];
            // Every y is 0 or more, so the import mirrors the file back about y = 0.
            if (std::tie(b.x1, b.y1, b.x2, b.y2) != std::tie(a.x1, a.y1, a.x2, a.y2)) {
                ++moved;
                ADD_FAILURE() << "arc " << i << ": (" << a.x1 << ", " << a.y1 << ") (" << a.x2
                              << ", " << a.y2 << ") came back (" << b.x1 << ", " << b.y1 << ") ("
                              << b.x2 << ", " << b.y2 << ")";
            }
            if (moved > 5) {
                break;
            }
        }
    }
}

// The box of lines and parabolas: every end, and a parabola's middle point; a rotated parabola's
// three points turned and moved.
TEST(DxfExportText, BoxOfLinesAndParabolas) {
    ObjectRecord rotated = dxfexporttest::parabolaFromTo(0, 14400, 0.0, 0.0, 0.0);
    rotated.objtype = ObjRotatedSpline;
    rotated.x3 = 7200, rotated.y3 = -7200;
    rotated.radius = 324000; // 90 degrees: (x, y) to (-y, x), then moved by (100000, 0)
    rotated.angle1 = 100000;
    ObjectRecord parabola = dxfexporttest::parabolaFromTo(0, 28800, 0.0, 0.0, 0.0);
    parabola.y3 = 43200;
    const auto pairs = pairsOf(
        textOf({projecttest::lineAt(-14400, 14400, 28800, 28800), parabola, rotated}, inches()));
    EXPECT_EQ(headerValue(pairs, "$LIMMIN", "10"), "-1.000000");
    EXPECT_EQ(headerValue(pairs, "$LIMMIN", "20"), "-3.000000");
    EXPECT_EQ(headerValue(pairs, "$LIMMAX", "10"), "7.444444"); // 100000 + 7200
    EXPECT_EQ(headerValue(pairs, "$LIMMAX", "20"), "0.000000"); // y 0, never "-0.000000"
}

// ---- parabola samples

TEST(DxfExportText, ParabolaSampledEveryStep) {
    using dxfexporttest::parabolaFromTo;
    struct Case {
        const char* name;
        ObjectRecord parabola;
        int32_t step;
        std::vector<std::string> xs; // in millimetres
        std::vector<std::string> ys;
    };
    const double a = 1.0 / 400.0;
    const std::vector<Case> cases = {
        {"0 to 1000 by 100", parabolaFromTo(0, 1000, 0.0, 0.0, 0.0), 100, {}, {}},
        {"0 to 1000 by 300",
         parabolaFromTo(0, 1000, a / 10.0, 0.0, 10.0),
         300,
         {"0.000000", "0.529167", "1.058333", "1.587500", "1.763889"},
         // 10, 32.5, 100, 212.5 units rounded, then the stored end 260.
         {"-0.017639", "-0.058208", "-0.176389", "-0.375708", "-0.458611"}},
        // A chord of 300 units would leave this curve by 56 units (0.1 mm): each step is halved,
        // the middle vertices unrounded, the last step of 100 units is not.
        {"0 to 1000 by 300, steps halved",
         parabolaFromTo(0, 1000, a, 0.0, 10.0),
         300,
         {"0.000000", "0.264583", "0.529167", "0.793750", "1.058333", "1.322917", "1.587500",
          "1.763889"},
         // 10, 66.25, 235, 516.25, 910, 1416.25, 2035 units, then the stored end 2510.
         {"-0.017639", "-0.116858", "-0.414514", "-0.910608", "-1.605139", "-2.498108", "-3.589514",
          "-4.427361"}},
        {"x1 not below x2",
         parabolaFromTo(500, 500, 0.0, 0.0, 7.0),
         100,
         {"0.881944"},
         {"-0.012347"}},
        {"x1 above x2", parabolaFromTo(900, 100, 0.0, 0.0, 7.0), 10, {"0.176389"}, {"-0.012347"}},
    };
    for (const Case& c : cases) {
        DxfExportSettings settings;
        settings.parabolastep = c.step;
        const auto entities = entitiesOf(pairsOf(textOf({c.parabola}, settings)));
        ASSERT_EQ(entities.size(), 1u) << c.name;
        const Pairs& e = entities[0];
        const std::vector<std::string> xs = valuesOf(e, "10");
        EXPECT_EQ(valuesOf(e, "90"), std::vector<std::string>{std::to_string(xs.size())}) << c.name;
        EXPECT_EQ(valuesOf(e, "70"), std::vector<std::string>{"0"}) << c.name;
        EXPECT_EQ(valuesOf(e, "43"), std::vector<std::string>{"0.0"}) << c.name;
        EXPECT_EQ(valuesOf(e, "100").at(1), "AcDbPolyline") << c.name;
        if (c.xs.empty()) {
            EXPECT_EQ(xs.size(), 11u);
            EXPECT_EQ(xs[9], "1.587500");  // 900 units
            EXPECT_EQ(xs[10], "1.763889"); // the end at 1000
            continue;
        }
        EXPECT_EQ(xs, c.xs) << c.name;
        EXPECT_EQ(valuesOf(e, "20"), c.ys) << c.name;
    }
}

// Samples of a rotated parabola are taken in its own frame and then turned and moved, each
// rounded half away from zero.
TEST(DxfExportText, RotatedParabolaSamplesTurnedAndMoved) {
    ObjectRecord r = dxfexporttest::parabolaFromTo(0, 200, 0.0, 0.0, 0.0);
    r.objtype = ObjRotatedSpline;
    r.y2 = 50;
    r.radius = 108000; // 30 degrees
    r.angle1 = 14400, r.angle2 = 28800;
    DxfExportSettings settings = inches();
    const auto entities = entitiesOf(pairsOf(textOf({r}, settings)));
    ASSERT_EQ(entities.size(), 1u);
    // (0, 0), (100, 0) and the end (200, 50) turned by 30 degrees: (86.6, 50) and (148.2, 143.3).
    const auto inch = [](int v) { return dxfexporttest::fileUnits(v, false); };
    char buf[3][2][32];
    const int expected[3][2] = {{14400, 28800}, {14487, 28850}, {14548, 28943}};
    std::vector<std::string> xs, ys;
    for (int i = 0; i < 3; ++i) {
        std::snprintf(buf[i][0], 32, "%f", inch(expected[i][0]));
        std::snprintf(buf[i][1], 32, "%f", -inch(expected[i][1]));
        xs.push_back(buf[i][0]);
        ys.push_back(buf[i][1]);
    }
    EXPECT_EQ(valuesOf(entities[0], "10"), xs);
    EXPECT_EQ(valuesOf(entities[0], "20"), ys);
}

// Samples in 64 bits: an x range reaching the int32 limit ends after its last sample.
TEST(DxfExportText, ParabolaUpToTheInt32LimitEnds) {
    ObjectRecord r = dxfexporttest::parabolaFromTo(INT32_MAX - 250, INT32_MAX, 0.0, 0.0, 5.0);
    const auto entities = entitiesOf(pairsOf(textOf({r}, inches())));
    ASSERT_EQ(entities.size(), 1u);
    EXPECT_EQ(valuesOf(entities[0], "90"), std::vector<std::string>{"4"});
    const std::vector<std::string> xs = valuesOf(entities[0], "10");
    ASSERT_EQ(xs.size(), 4u);
    EXPECT_EQ(xs[2], "149130.805347"); // INT32_MAX - 50
    EXPECT_EQ(xs[3], "149130.808819"); // INT32_MAX
}

// Damaged values refuse the whole text: nothing is handed on, and no file is created.
TEST(DxfExportText, DamagedObjectsAndSettingsAreRefused) {
    using dxfexporttest::parabolaFromTo;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto rotated = [](ObjectRecord r, int32_t tx) {
        r.objtype = ObjRotatedSpline;
        r.angle1 = tx;
        return r;
    };
    struct Case {
        const char* name;
        ObjectRecord object;
        DxfExportSettings settings;
        DxfWriteStatus status;
    };
    DxfExportSettings zerostep, nanwidth, infheight;
    zerostep.parabolastep = 0;
    nanwidth.workwidth = nan;
    infheight.workheight = -inf;
    const ObjectRecord plain = parabolaFromTo(0, 1000, 0.0, 0.0, 0.0);
    const std::vector<Case> cases = {
        {"coefa NaN", parabolaFromTo(0, 1000, nan, 0.0, 0.0), {}, DxfWriteStatus::BadObject},
        {"coefb infinite", parabolaFromTo(0, 1000, 0.0, inf, 0.0), {}, DxfWriteStatus::BadObject},
        {"coefc NaN, no sample",
         parabolaFromTo(9, 9, 0.0, 0.0, nan),
         {},
         DxfWriteStatus::BadObject},
        {"sample beyond int32",
         parabolaFromTo(0, 1000000, 1.0, 0.0, 0.0),
         {},
         DxfWriteStatus::BadObject},
        {"sample overflows to infinity",
         parabolaFromTo(-1000, 1000, 1e305, 0.0, 0.0),
         {},
         DxfWriteStatus::BadObject},
        {"rotated NaN",
         rotated(parabolaFromTo(0, 100, 0.0, nan, 0.0), 0),
         {},
         DxfWriteStatus::BadObject},
        {"rotated point moved beyond int32",
         rotated(plain, INT32_MAX),
         {},
         DxfWriteStatus::BadObject},
        {"step 0", plain, zerostep, DxfWriteStatus::BadSettings},
        {"work width NaN", projecttest::lineAt(0, 0, 1, 1), nanwidth, DxfWriteStatus::BadSettings},
        {"work height infinite", projecttest::lineAt(0, 0, 1, 1), infheight,
         DxfWriteStatus::BadSettings},
    };
    for (const Case& c : cases) {
        const std::vector<ObjectRecord> objects = {projecttest::lineAt(0, 0, 1, 1), c.object};
        int chunks = 0;
        const DxfWriteResult result =
            WriteDxfDrawing(objects.data(), 2, c.settings, [&chunks](const char*, std::size_t) {
                ++chunks;
                return true;
            });
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.object, c.status == DxfWriteStatus::BadObject ? 1 : -1) << c.name;
        EXPECT_EQ(chunks, 0) << c.name;
        EXPECT_EQ(WriteDxfFile("refused.dxf", objects.data(), 2, c.settings).status, c.status)
            << c.name;
        struct stat st;
        EXPECT_NE(::stat("refused.dxf", &st), 0) << c.name;
    }
    // A step of 1 over the whole int32 range would need 2^32 vertices.
    DxfExportSettings one;
    one.parabolastep = 1;
    const ObjectRecord whole = parabolaFromTo(INT32_MIN, INT32_MAX, 0.0, 0.0, 0.0);
    EXPECT_EQ(WriteDxfDrawing(&whole, 1, one, [](const char*, std::size_t) { return true; }).status,
              DxfWriteStatus::BadObject);
}

// A sink that stops is a failed write.
TEST(DxfExportText, AStoppedSinkIsAFailedWrite) {
    const std::vector<ObjectRecord> objects = dxfexporttest::seeded(2000, 7);
    std::size_t taken = 0;
    const DxfWriteResult result =
        WriteDxfDrawing(objects.data(), int32_t(objects.size()), DxfExportSettings(),
                        [&taken](const char*, std::size_t size) {
                            taken += size;
                            return taken < 100000;
                        });
    EXPECT_EQ(result.status, DxfWriteStatus::WriteFailed);
}

// ---- round trip

// The import of the drawing's export gives the drawing back: points and lines at the same
// places, circles started at their right-hand point, arcs with the same centre, radius and span,
// parabolas as lines through their samples; every object with the import's tool.
testing::AssertionResult comesBack(const std::vector<ObjectRecord>& drawing,
                                   const DxfExportSettings& settings) {
    const std::string text = textOf(drawing, settings);
    DxfImportSettings importsettings = dxftest::testSettings();
    importsettings.metric = !settings.metric; // the file's $MEASUREMENT decides
    const DxfReadResult back = dxftest::readDxfText(text, importsettings);
    if (!back.ok()) {
        return testing::AssertionFailure()
               << dxfReadErrorText(back.error) << " at line " << back.line;
    }
    // Object by object, each parabola as the lines through its samples.
    std::vector<ObjectRecord> want;
    for (const ObjectRecord& r : drawing) {
        if (r.objtype == ObjSpline || r.objtype == ObjRotatedSpline) {
            const auto v = dxfexporttest::samples(r, settings.parabolastep);
            for (std::size_t i = 0; i + 1 < v.size(); ++i) {
                want.push_back(
                    dxftest::L(v[i].first, v[i].second, v[i + 1].first, v[i + 1].second));
            }
        } else if (r.objtype != 0) {
            want.push_back(dxftest::tooled(r));
        }
    }
    if (back.objects.size() != want.size()) {
        return testing::AssertionFailure()
               << back.objects.size() << " objects for " << want.size() << ":\n"
               << dxftest::describe(back.objects);
    }
    for (std::size_t i = 0; i < want.size(); ++i) {
        const ObjectRecord& got = back.objects[i];
        const ObjectRecord& w = want[i];
        const auto fault = [&]() {
            return testing::AssertionFailure() << "object " << i << ": " << dxftest::describe(got)
                                               << " for " << dxftest::describe(w);
        };
        if (got.objtype != w.objtype || got.diameter != w.diameter || got.depth != w.depth ||
            got.tapnumber != w.tapnumber) {
            return fault();
        }
        if (w.objtype != ObjCircle) {
            if (std::vector<int32_t>({got.x1, got.y1, got.x2, got.y2}) !=
                std::vector<int32_t>({w.x1, w.y1, w.x2, w.y2})) {
                return fault();
            }
            continue;
        }
        const int64_t span = int64_t(w.angle2) - w.angle1;
        const auto middle = [](const ObjectRecord& r) {
            const double t = (double(r.angle1) + r.angle2) / 2.0 / 3600.0 * Pi / 180.0;
            return std::pair(r.x3 + r.radius * std::cos(t), r.y3 + r.radius * std::sin(t));
        };
        if (std::vector<int32_t>({got.x3, got.y3, got.radius}) !=
                std::vector<int32_t>({w.x3, w.y3, w.radius}) ||
            int64_t(got.angle2) - got.angle1 != span ||
            ((int64_t(got.angle1) - w.angle1) % 1296000 + 1296000) % 1296000 != 0) {
            // An arc whose end lies so near half a unit off its angle's point that the file's
            // decimals could carry it over is written through its ends: they come back as
            // stored, its middle on the stored circle, on the stored arc's side.
            const auto [gx, gy] = middle(got);
            const auto [wx, wy] = middle(w);
            if (span == 1296000 ||
                std::vector<int32_t>({got.x1, got.y1, got.x2, got.y2}) !=
                    std::vector<int32_t>({w.x1, w.y1, w.x2, w.y2}) ||
                std::fabs(std::hypot(gx - w.x3, gy - w.y3) - w.radius) > 1.5 + 2e-8 * w.radius ||
                std::hypot(gx - wx, gy - wy) > 2.0 + 1e-3 * w.radius) {
                return fault() << " (centre, radius or angles)";
            }
        }
        // Ends computed from the centre, the radius and the angles. The file's angles have six
        // decimals (5e-7 degree): at a radius of 1e9 units that leaves up to 9 units.
        const auto off = [&](int32_t a, int32_t x, int32_t y) {
            const double t = a / 3600.0 * Pi / 180.0;
            return std::fabs(got.x3 + got.radius * std::cos(t) - x) +
                   std::fabs(got.y3 + got.radius * std::sin(t) - y);
        };
        const double near = 1.5 + 2e-8 * got.radius;
        if (off(got.angle1, got.x1, got.y1) > near || off(got.angle2, got.x2, got.y2) > near) {
            return fault() << " (ends off the angles' points)";
        }
        if (span == 1296000 && (int64_t(got.x1) != int64_t(w.x3) + w.radius || got.y1 != w.y3)) {
            return fault() << " (not started at the right-hand point)";
        }
    }
    return testing::AssertionSuccess();
}

// A drawing with every y at 0 or more comes back from the import at the same places.
TEST(DxfExportRoundTrip, ImportGivesTheDrawingBack) {
    for (const DxfExportSettings& settings : {DxfExportSettings(), inches()}) {
        SCOPED_TRACE(settings.metric ? "millimetres" : "inches");
        EXPECT_TRUE(comesBack(dxfexporttest::everyKind(), settings));
    }
}

// Random drawings of every kind out to the edges of the machine range (x from -2.1e9 to 2.1e9,
// y up to 2.1e9 machine units, 3.7 km) come back whole in both units: arcs of one angle step,
// of half a turn and a step either side, of a whole turn less a step, and of any span; circles
// from a unit's radius to 1.8 km; parabolas plain and sideways. The six decimals of the file keep
// every coordinate to the unit in millimetres (0.00057 unit) and in inches (0.0144 unit).
TEST(DxfExportRoundTrip, DrawingsFarFromTheOriginComeBackInBothUnits) {
    constexpr int32_t Edge = 2100000000;
    std::mt19937 rng(20261217);
    const auto between = [&rng](int64_t a, int64_t b) {
        return int32_t(std::uniform_int_distribution<int64_t>(a, b)(rng));
    };
    const int32_t spans[] = {1, 647999, 648000, 648001, 1295999};
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<ObjectRecord> drawing;
        for (int i = 0; i < 60; ++i) {
            // A size from one unit up to 1e9, a circle about the middle of the range.
            const int32_t size = std::max(1, between(1, 1000000000) >> between(0, 30));
            const int32_t x = between(-Edge + size, Edge - size);
            const int32_t y = between(size + 2000, Edge - size - 2000);
            switch (i % 7) {
            case 0:
                drawing.push_back(projecttest::pointAt(x, y, i % 5));
                break;
            case 1:
                drawing.push_back(
                    projecttest::lineAt(x, y, between(-Edge, Edge), between(0, Edge)));
                break;
            case 2:
                drawing.push_back(dxfexporttest::circleAt(x, y, size));
                break;
            case 3:
            case 4: {
                const int32_t a = between(-648000, 648000);
                const int32_t span = i % 7 == 3 ? spans[between(0, 4)] : between(1, 1295999);
                drawing.push_back(dxfexporttest::arcFromTo(x, y, size, a, a + span));
                break;
            }
            case 5: { // a (u - x)(u - x - w) + y: a dip of at most 60 below y
                const int32_t w = between(100, 3000);
                const double a = 1.0 / 40000.0;
                drawing.push_back(dxfexporttest::parabolaFromTo(x, x + w, a, -a * (2.0 * x + w),
                                                                a * x * (double(x) + w) + y));
                break;
            }
            default: {
                ObjectRecord r = dxfexporttest::parabolaFromTo(
                    -between(50, 1500), between(50, 1500), 1.0 / 5000.0, 0.0, 0.0);
                r.objtype = ObjRotatedSpline;
                r.radius = between(0, 1295999);
                r.angle1 = x, r.angle2 = y;
                drawing.push_back(r);
                break;
            }
            }
        }
        for (const DxfExportSettings& settings : {DxfExportSettings(), inches()}) {
            ASSERT_TRUE(comesBack(drawing, settings))
                << (settings.metric ? "millimetres" : "inches") << ", drawing " << trial;
        }
    }
}

// ---- the command

const std::string NotSaved = "File not saved.";
const std::string Overwrite = "File already exist. Yes to Overwrite, No to Exit without save.";
const std::string Warning = "      Warning !";

// Everything the export must leave as it was.
struct Untouched {
    DocumentImage document;
    std::vector<ObjectRecord> saved;
    std::vector<std::vector<ObjectRecord>> ring;
    std::vector<int32_t> ringcounts;
    std::string caption, name;
    bool modified;
    double zoom, originx, originy;
    int32_t scrollx, scrolly;
    bool operator==(const Untouched& o) const {
        return document == o.document && saved == o.saved && ring == o.ring &&
               ringcounts == o.ringcounts && caption == o.caption && name == o.name &&
               modified == o.modified && zoom == o.zoom && originx == o.originx &&
               originy == o.originy && scrollx == o.scrollx && scrolly == o.scrolly;
    }
};

class DxfExportCommand : public ProjectTest {
protected:
    // The every-kind drawing with its point, line and first arc routed, saved under a name and in
    // every undo snapshot, then changed in what the file does not hold: the point's tap.
    static void routedNamedProject() {
        for (const ObjectRecord& r : dxfexporttest::everyKind()) {
            add(r);
        }
        for (int32_t i : {3, 0, 1}) {
            route(i);
        }
        f().projectfilename = "job.cad";
        f().Caption = "Mivelta : job.cad";
        f().zoom = 2.0;
        f().originx = 15.5;
        f().scrolly = 40;
        TakeSavedCopies(f());
        StoreDocumentInAllSnapshots();
        ObjectArray[0].tapnumber = 7;
    }

    static Untouched untouched() {
        Untouched u;
        u.document = document();
        const int32_t n = f().objnum + 1;
        u.saved.assign(SavedObjectArray, SavedObjectArray + n);
        for (int s = 0; s < UndoSnapshots; ++s) {
            u.ring.emplace_back(UndoObjectArray[s], UndoObjectArray[s] + n);
            u.ringcounts.push_back(f().undoobjnum[s]);
        }
        u.caption = f().Caption();
        u.name = f().projectfilename;
        u.modified = projectmodifiedcheck(f());
        u.zoom = f().zoom, u.originx = f().originx, u.originy = f().originy;
        u.scrollx = f().scrollx, u.scrolly = f().scrolly;
        return u;
    }

    static void exportTo(const std::string& path) {
        seam().QueueFile(path);
        f().FileExportDXFClickEvent(f().ExportDXF1);
    }
};

// The drawing written in the unit shown, with the routing, the saved state, the undo ring, the
// name, the caption and the view as they were; no message.
TEST_F(DxfExportCommand, WritesTheDrawingAndChangesNothing) {
    struct Case {
        bool metric;
        const char* golden;
    };
    for (const Case& c :
         {Case{true, "dxf_every_kind_mm.dxf"}, Case{false, "dxf_every_kind_inch.dxf"}}) {
        freshDocument();
        unitconv.metric = c.metric;
        unitconv.imperial = !c.metric;
        f().workwidth = c.metric ? 58.7 : 23.125;
        f().workheight = c.metric ? 38.4 : 15.125;
        routedNamedProject();
        const Untouched before = untouched();
        refocusmain = false;
        exportTo("job.dxf");
        EXPECT_TRUE(seam().boxes.empty()) << c.golden;
        ASSERT_EQ(seam().fileDialogs.size(), 1u);
        const vcl::FileDialogRequest& dialog = seam().fileDialogs[0];
        EXPECT_TRUE(dialog.save);
        EXPECT_EQ(dialog.title, "Save to dxf Format");
        EXPECT_EQ(dialog.filter, "\"dxf Files\"|*.dxf");
        EXPECT_EQ(dialog.defaultExt, "dxf");
        EXPECT_TRUE(refocusmain);
        EXPECT_EQ(readText("job.dxf"), readText(goldenPath(c.golden)));
        EXPECT_TRUE(untouched() == before) << c.golden;
        EXPECT_EQ(folderNames(), std::set<std::string>{"job.dxf"});
        std::remove("job.dxf");
    }
}

TEST_F(DxfExportCommand, CancelRefusalAndIntegrityWriteNothing) {
    writeText("kept.dxf", "old");
    // Something that exists but cannot be read is asked about, never taken for absent.
    const int fd = projecttest::socketAt("socket.dxf");
    ASSERT_GE(fd, 0);
    struct Case {
        const char* name;
        std::function<void()> answers;
        std::vector<std::string> boxes;
        int dialogs;
    };
    const std::vector<Case> cases = {
        {"cancelled dialog",
         [] {
             seam().QueueFileCancel();
             seam().QueueBox(IDOK);
         },
         {NotSaved},
         1},
        {"No to replacing a file",
         [] {
             seam().QueueFile("kept.dxf");
             seam().QueueBox(IDNO);
         },
         {Overwrite},
         1},
        {"No to replacing a socket",
         [] {
             seam().QueueFile("socket.dxf");
             seam().QueueBox(IDNO);
         },
         {Overwrite},
         1},
        {"routing corrected",
         [] {
             RoutedFlagArray[2] = true; // routed, but no rout object names it
             seam().QueueBox(IDOK);
         },
         {uiText(535)},
         0},
    };
    for (const Case& c : cases) {
        freshDocument();
        routedNamedProject();
        c.answers();
        const DocumentImage before = document();
        f().FileExportDXFClickEvent(f().ExportDXF1);
        EXPECT_EQ(boxTexts(), c.boxes) << c.name;
        EXPECT_EQ(int(seam().fileDialogs.size()), c.dialogs) << c.name;
        if (c.dialogs == 1) {
            EXPECT_EQ(boxTitles(), std::vector<std::string>{Warning}) << c.name;
            EXPECT_TRUE(document() == before) << c.name;
        }
        EXPECT_EQ(readText("kept.dxf"), "old") << c.name;
        struct stat st;
        ASSERT_EQ(::stat("socket.dxf", &st), 0);
        EXPECT_TRUE(S_ISSOCK(st.st_mode)) << c.name;
        EXPECT_EQ(folderNames(), (std::set<std::string>{"kept.dxf", "socket.dxf"})) << c.name;
    }
    close(fd);
    // The corrected routing is gone; the next export writes.
    seam().QueueFile("kept.dxf");
    seam().QueueBox(IDYES);
    f().FileExportDXFClickEvent(f().ExportDXF1);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{uiText(535), Overwrite}));
    EXPECT_EQ(entitiesOf(pairsOf(readText("kept.dxf"))).size(), 11u);
}

// A file that cannot be created, a full device, a file-size limit and a drawing that cannot be
// written: "File not saved." twice, the old file as it was and no temporary file left.
// A project holding a circle of no radius beside its lines (an older import stored a circle under
// half a unit that way), opened, exported and imported again: the lines come back, and the import
// does not refuse the file as corrupted.
TEST_F(DxfExportCommand, AProjectWithACircleOfNoRadiusComesBackThroughTheImport) {
    const std::string project = writeText(
        "dot.cad", sealed("1 0.635000 3 58.700000 38.400000 0 112819 -1\n1111111 \n"
                          "3 0 0 14400 0 0.317500 0.400000\n"
                          "4 20000 20000 20000 20000 20000 20000 0 0 1296000 0.317500 0.400000\n"
                          "4 30000 20000 30000 20000 30000 20000 0 36000 72000 0.317500 0.400000\n"
                          "3 14400 0 14400 14400 0.317500 0.400000\n"
                          "7777777 \n8888888 \n-1 \n-1 \n-1 \n-1 \n9999999 \n"));
    seam().QueueFile(project);
    f().Open1Click(&f());
    ASSERT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
    ASSERT_EQ(f().objnum, 4);
    ASSERT_EQ(ObjectArray[1].radius, 0);

    exportTo("dot.dxf");
    ASSERT_TRUE(seam().boxes.empty()) << seam().boxes[0].text;
    seam().QueueFile("dot.dxf");
    seam().QueueBox(IDOK); // the closing message
    f().ImportDXFClickEvent(f().Import1);
    ASSERT_EQ(seam().boxes.size(), 1u);
    EXPECT_EQ(seam().boxes[0].text, uiText(513));
    ASSERT_EQ(f().objnum, 2);
    for (int32_t k = 0; k < 2; ++k) {
        EXPECT_EQ(ObjectArray[k].objtype, ObjLine) << k;
    }
    EXPECT_EQ(std::vector<int32_t>(
                  {ObjectArray[1].x1, ObjectArray[1].y1, ObjectArray[1].x2, ObjectArray[1].y2}),
              std::vector<int32_t>({14400, 0, 14400, 14400}));
}

TEST_F(DxfExportCommand, FailuresSayFileNotSavedTwiceAndKeepTheOldFile) {
    writeText("plain", "");
    writeText("job.dxf", "old");
    const std::vector<std::string> twice = {NotSaved, NotSaved};
    const auto failing = [](const std::string& path, bool exists) {
        seam().QueueFile(path);
        if (exists) {
            seam().QueueBox(IDYES);
        }
        seam().QueueBox(IDOK);
        seam().QueueBox(IDOK);
        f().FileExportDXFClickEvent(f().ExportDXF1);
    };

    freshDocument();
    routedNamedProject();
    failing("plain/job.dxf", false);
    EXPECT_EQ(boxTexts(), twice);
    EXPECT_EQ(boxTitles(), (std::vector<std::string>{Warning, Warning}));
    EXPECT_EQ(seam().boxes[0].text, uiText(206));
    EXPECT_EQ(seam().boxes[1].text, uiText(218));

    // The dialog would give "/dev/full" an extension: a link names the device.
    ASSERT_EQ(symlink("/dev/full", "full.dxf"), 0);
    freshSeam();
    failing("full.dxf", true);
    EXPECT_EQ(boxTexts(), (std::vector<std::string>{Overwrite, NotSaved, NotSaved}));

    // A drawing larger than the limit, over the old file.
    for (const ObjectRecord& r : dxfexporttest::seeded(50, 3)) {
        add(r);
    }
    const int code = inChildWithFileLimit(2048, [&] {
        freshSeam();
        failing("job.dxf", true);
        return boxTexts() == std::vector<std::string>{Overwrite, NotSaved, NotSaved} ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readText("job.dxf"), "old");

    // A parabola damaged in the project: refused before any file is created.
    freshSeam();
    ObjectArray[4] = dxfexporttest::parabolaFromTo(0, 100, std::nan(""), 0.0, 0.0);
    failing("new.dxf", false);
    EXPECT_EQ(boxTexts(), twice);
    EXPECT_EQ(folderNames(), (std::set<std::string>{"plain", "job.dxf", "full.dxf"}));
}

// ---- the running program

class DxfExportRunning : public allwindowstest::AllWindowsTest {};

// File > Export .DXF from the menu of the shown window, the seam answering the dialog.
TEST_F(DxfExportRunning, ExportThroughTheMenu) {
    ASSERT_NO_FATAL_FAILURE(showMainWindow());
    ObjectArray[0] = projecttest::lineAt(0, 0, 14400, 28800);
    ObjectArray[1] = projecttest::pointAt(14400, 14400, 2);
    f().objnum = 2;
    seam().QueueFile("shown.dxf");
    f().ExportDXF1->action()->trigger();
    Application->ProcessMessages();
    EXPECT_TRUE(seam().boxes.empty());
    ASSERT_EQ(seam().fileDialogs.size(), 1u);
    EXPECT_EQ(seam().fileDialogs[0].title, "Save to dxf Format");
    const auto entities = entitiesOf(pairsOf(readText("shown.dxf")));
    ASSERT_EQ(entities.size(), 2u);
    EXPECT_EQ(valuesOf(entities[0], "21"), std::vector<std::string>{"-50.800000"});
    EXPECT_EQ(valuesOf(entities[1], "10"), std::vector<std::string>{"25.400000"});
    EXPECT_EQ(f().objnum, 2);
}

} // namespace
