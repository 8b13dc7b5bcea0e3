// The DXF reader: the small fixtures as exact records (each also with CR LF line ends), pairs read
// in step so that values are never taken for codes, every vertex and bulge of a polyline, arc and
// ellipse spans from any finite angles, the mirror about the highest point of the whole drawing,
// and damaged or hostile files refused whole.
#include "tests/files/dxftestfiles.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace dxftest;

const std::string Dxf = "dxf/";

// ---- the fixtures

struct FixtureCase {
    const char* file;
    bool metric;         // the program's unit
    double ellipsedelta; // degrees
    bool measurementseen;
    std::vector<ObjectRecord> objects;
};

TEST(DxfReader, FixturesGiveExactRecordsWithLfAndCrLf) {
    const std::vector<FixtureCase> cases = {
        // The largest y is the line's own, so it stays where it is.
        {"line_mm.dxf", true, 5.0, true, {L(5669, 11339, 17008, 11339)}},
        {"line_mm.dxf", false, 5.0, true, {L(5669, 11339, 17008, 11339)}},
        {"line_inch.dxf", true, 5.0, true, {L(144000, 288000, 432000, 288000)}},
        // No units: millimetres in a program in centimetres, inches in one in inches.
        {"line_nounits.dxf", true, 5.0, false, {L(0, 14400, 14400, 14400)}},
        {"line_nounits.dxf", false, 5.0, false, {L(0, 365760, 365760, 365760)}},
        {"two_points.dxf", true, 5.0, true, {P(0, 11338), P(0, 5669)}},
        // Flags 1: closed, four lines; mirrored about y = 5669.
        {"square.dxf",
         true,
         5.0,
         true,
         {L(0, 11338, 5669, 11338), L(5669, 11338, 5669, 5669), L(5669, 5669, 0, 5669),
          L(0, 5669, 0, 11338)}},
        // The quarter arc from (5669, 0) to (0, 5669) turned over: from (0, 5669) to (5669,
        // 11338) about (0, 11338), angles -90 to 0 degrees.
        {"arc_quarter.dxf", true, 5.0, true, {A(0, 11338, 5669, 0, 5669, 5669, 11338, -324000, 0)}},
        // Turned over, a whole circle starts at its centre x plus its radius, both as stored.
        {"circle.dxf", true, 5.0, true, {C(28346, 28346, 5669, 34015)}},
        // A rhombus through the ends of the axes: 70, 50 / 50, 60 / 30, 50 / 50, 40 mm.
        {"ellipse_full.dxf",
         true,
         90.0,
         true,
         {L(39685, 39686, 28346, 34016), L(28346, 34016, 17008, 39686),
          L(17008, 39686, 28346, 45355), L(28346, 45355, 39685, 39686)}},
        {"lowercase.dxf",
         true,
         5.0,
         true,
         {L(5669, 11339, 17008, 11339), A(0, 22678, 5669, 0, 17009, 5669, 22678, -324000, 0)}},
        {"header_only.dxf", true, 5.0, true, {}},
    };
    for (const FixtureCase& c : cases) {
        DxfImportSettings settings = testSettings();
        settings.metric = c.metric;
        settings.ellipsedelta = c.ellipsedelta;
        const std::string text = readText(fixturePath(Dxf + c.file));
        ASSERT_FALSE(text.empty()) << c.file;
        for (const std::string& variant : {text, withCrLf(text)}) {
            const DxfReadResult result = readDxfText(variant, settings);
            ASSERT_TRUE(result.ok()) << c.file << ": " << dxfReadErrorText(result.error);
            EXPECT_EQ(result.measurementseen, c.measurementseen) << c.file;
            EXPECT_EQ(result.objects, c.objects) << c.file << "\n" << describe(result.objects);
        }
    }
}

// Flags 1 and 129 close the square; 0 and 128 leave three lines.
TEST(DxfReader, PolylineFlagsCloseByTheirFirstBit) {
    const std::string text = readText(fixturePath(Dxf + "square.dxf"));
    const std::string flags = " 90\n4\n 70\n1\n";
    ASSERT_NE(text.find(flags), std::string::npos);
    for (const auto& [value, lines] : {std::pair{"1", 4u}, {"129", 4u}, {"0", 3u}, {"128", 3u}}) {
        std::string edited = text;
        edited.replace(edited.find(flags), flags.size(),
                       std::string(" 90\n4\n 70\n") + value + "\n");
        for (const std::string& variant : {edited, withCrLf(edited)}) {
            const DxfReadResult result = readDxfText(variant);
            ASSERT_TRUE(result.ok()) << value;
            EXPECT_EQ(result.objects.size(), lines) << value;
            EXPECT_EQ(result.objects[2], L(5669, 5669, 0, 5669)) << value;
        }
    }
}

TEST(DxfReader, FullEllipseGivesSeventyTwoChordsAtFiveDegrees) {
    const DxfReadResult result = readDxfText(readText(fixturePath(Dxf + "ellipse_full.dxf")));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.objects.size(), 72u);
    for (std::size_t i = 0; i < 72; ++i) {
        const ObjectRecord& a = result.objects[i];
        const ObjectRecord& b = result.objects[(i + 1) % 72];
        EXPECT_EQ(a.objtype, ObjLine);
        EXPECT_TRUE(a.x2 == b.x1 && a.y2 == b.y1) << "chord " << i << " does not meet the next";
    }
    EXPECT_EQ(result.objects[0].x1, 39685); // parameter 0: the end of the major axis
}

// A whole ellipse is a closed loop of chords: its last chord ends on the first one's start, though
// the point a turn later may round to the next unit (here inch drawings on a 1/128 inch grid,
// whose points fall on half units).
TEST(DxfReader, WholeEllipseEndsOnItsFirstPoint) {
    struct Case {
        const char *cx, *cy, *ax, *ay, *ratio, *start, *end, *z;
    };
    const char* const quarter = "1.5707963267948966";
    const char* const half = "3.141592653589793";
    const char* const turn = "6.283185307179586";
    const std::vector<Case> cases = {
        {"0", "0.0003125", "1", "0", "0.5", "0", turn, "1"},
        {"-2.4140625", "5.390625", "0", "2.4609375", "0.5", "0", turn, "1"},
        {"-2.15625", "-2.4453125", "3.3515625", "0", "0.5", "0", turn, "-1"},
        {"5.8515625", "-3.140625", "3.0078125", "2.6171875", "0.125", "0", turn, "-1"},
        {"-4.3203125", "14.40625", "2.625", "0", "1", quarter, quarter, "1"},
        {"-5.8359375", "-13.9140625", "0", "3.7578125", "1", half, half, "-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("centre ") + c.cx + ", " + c.cy + " axis " + c.ax + ", " + c.ay +
                     " from " + c.start + ", extrusion z " + c.z);
        std::string text = dxfFile({{0, "ELLIPSE"},
                                    {10, c.cx},
                                    {20, c.cy},
                                    {11, c.ax},
                                    {21, c.ay},
                                    {40, c.ratio},
                                    {41, c.start},
                                    {42, c.end},
                                    {210, "0"},
                                    {220, "0"},
                                    {230, c.z}});
        const std::string millimetres = "$MEASUREMENT\n 70\n1\n";
        text.replace(text.find(millimetres), millimetres.size(), "$MEASUREMENT\n 70\n0\n");
        const DxfReadResult result = readDxfText(text);
        ASSERT_TRUE(result.ok()) << dxfReadErrorText(result.error);
        const std::vector<ObjectRecord>& chords = result.objects;
        ASSERT_EQ(chords.size(), 72u);
        for (std::size_t i = 0; i < chords.size(); ++i) {
            const ObjectRecord& next = chords[(i + 1) % chords.size()];
            EXPECT_TRUE(chords[i].x2 == next.x1 && chords[i].y2 == next.y1)
                << "chord " << i << " " << describe(chords[i]) << " does not meet "
                << describe(next);
        }
    }
}

// From 5.5 - 2 pi up to 0.8 through parameter 0: 19 chords, the ends at the two parameters.
TEST(DxfReader, EllipticalArcRunsThroughParameterZero) {
    const std::string text = readText(fixturePath(Dxf + "ellipse_partial.dxf"));
    const double u = 5669.29133858 * 0.1;
    const auto at = [&](double t) { // centre (50, 50) mm, axes 20 and 10 mm along x and y
        return std::pair{RoundHalfAway(50 * u + 20 * u * std::cos(t)),
                         RoundHalfAway(50 * u + 10 * u * std::sin(t))};
    };
    for (const std::string& variant : {text, withCrLf(text)}) {
        const DxfReadResult result = readDxfText(variant);
        ASSERT_TRUE(result.ok());
        const std::vector<ObjectRecord>& chords = result.objects;
        ASSERT_EQ(chords.size(), 19u) << describe(chords);
        // Turned over about the highest point, which is now the lowest y.
        int32_t line = chords[0].y1;
        for (const ObjectRecord& r : chords) {
            line = std::min({line, r.y1, r.y2});
        }
        const auto [sx, sy] = at(5.5);
        const auto [ex, ey] = at(0.8);
        EXPECT_EQ(chords.front().x1, sx);
        EXPECT_EQ(2 * line - chords.front().y1, sy);
        EXPECT_EQ(chords.back().x2, ex);
        EXPECT_EQ(2 * line - chords.back().y2, ey);
        EXPECT_EQ(line, ey); // 0.8 is the highest parameter of the span
        // Through parameter 0: chords end on both sides of the major axis, none beyond its end.
        const int32_t axis = RoundHalfAway(50 * u);
        int below = 0;
        for (const ObjectRecord& r : chords) {
            below += 2 * line - r.y1 < axis ? 1 : 0;
            EXPECT_LE(r.x1, RoundHalfAway(70 * u));
        }
        EXPECT_GT(below, 0);
        EXPECT_LT(below, 19);
    }
}

// ---- pairs in step

TEST(DxfReader, CodeLinesAreTrimmedIntegers) {
    for (const char* code : {" 10", "10", "10 ", "\t10", "  10  ", "010", "+10"}) {
        const std::string text = dxfFile({{0, "POINT"}, {8, "0"}});
        std::string edited = text;
        const std::string point = "  0\nPOINT\n  8\n0\n";
        edited.replace(edited.find(point), point.size(), point + code + "\n10.0\n 20\n0.0\n");
        const DxfReadResult result = readDxfText(edited);
        ASSERT_TRUE(result.ok()) << "[" << code << "] " << dxfReadErrorText(result.error);
        EXPECT_EQ(result.objects, std::vector<ObjectRecord>{P(5669, 0)}) << "[" << code << "]";
    }
}

// Values that read like codes stay values: a layer "0" or a count "70" is never an entity start
// or a flags code, so the next entity is not swallowed.
TEST(DxfReader, ValuesThatLookLikeCodesStayValues) {
    const Pairs line = linePairs("0.0", "10.0", "10.0", "10.0");
    const ObjectRecord expectedline = L(0, 5669, 5669, 5669);
    // An old POLYLINE with its vertices on layer "0", then the LINE.
    const Pairs polyline = {{0, "POLYLINE"}, {8, "0"},    {66, "1"},     {10, "0.0"}, {20, "0.0"},
                            {30, "0.0"},     {70, "0"},   {0, "VERTEX"}, {8, "0"},    {10, "1.0"},
                            {20, "2.0"},     {30, "0.0"}, {0, "SEQEND"}, {8, "0"}};
    // A HATCH whose values hold "0" lines, then the LINE.
    const Pairs hatch = {{0, "HATCH"}, {8, "0"},  {10, "0.0"}, {20, "0.0"}, {30, "0.0"},
                         {2, "SOLID"}, {70, "1"}, {71, "0"},   {91, "1"},   {92, "0"},
                         {93, "3"},    {72, "1"}, {10, "0"},   {20, "0"},   {11, "70"},
                         {21, "0"},    {97, "0"}, {75, "0"},   {76, "1"},   {98, "0"}};
    for (const Pairs& before : {polyline, hatch}) {
        const DxfReadResult result = readDxfText(dxfFile(before + line));
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(result.objects, std::vector<ObjectRecord>{expectedline})
            << describe(result.objects);
    }

    // 70 vertices, their count "70" before the flags: a closed polyline of 70 lines.
    Pairs polygon = {{0, "LWPOLYLINE"}, {8, "0"}, {90, "70"}, {70, "1"}};
    for (int i = 0; i < 70; ++i) {
        polygon.push_back({10, std::to_string(i)});
        polygon.push_back({20, std::to_string(i % 2)});
    }
    const DxfReadResult result = readDxfText(dxfFile(polygon + line));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.objects.size(), 71u);
    EXPECT_EQ(result.objects[69].x2, 0); // the closing segment back to the first vertex
    EXPECT_EQ(result.objects[70].objtype, ObjLine);
}

// A comment (999) may stand between any two pairs: wherever it is put, and whatever it says, the
// file reads as without it. Inches in the header, a program in centimetres: a comment that cut
// $MEASUREMENT from its 70 would change the units, one before a section's name would lose the
// section.
TEST(DxfReader, CommentsAnywhereArePassedOver) {
    const Pairs file =
        Pairs{{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1015"}, {9, "$MEASUREMENT"},
              {70, "0"},      {0, "ENDSEC"}, {0, "SECTION"},  {2, "ENTITIES"}} +
        linePairs("1.0", "2.0", "3.0", "2.0") +
        Pairs{{0, "LWPOLYLINE"}, {8, "0"},    {90, "3"},    {70, "1"},   {10, "0.0"},
              {20, "0.0"},       {10, "1.0"}, {20, "0.0"},  {42, "0.5"}, {10, "1.0"},
              {20, "1.0"},       {0, "ARC"},  {8, "0"},     {10, "0.0"}, {20, "0.0"},
              {40, "1.0"},       {50, "0"},   {51, "90"},   {0, "ENDSEC"}, {0, "EOF"}};
    DxfImportSettings settings = testSettings();
    settings.metric = true;
    const DxfReadResult plain = readDxfText(pairsText(file), settings);
    ASSERT_TRUE(plain.ok());
    ASSERT_EQ(plain.objects.size(), 5u);
    EXPECT_EQ(plain.objects[0], L(14400, 28800, 43200, 28800)); // inches, on the mirror line
    for (std::size_t at = 0; at < file.size(); ++at) {
        for (const char* comment : {"made by hand", "0", "SECTION", "ENDSEC", "EOF", "2", ""}) {
            Pairs commented = file;
            commented.insert(commented.begin() + std::ptrdiff_t(at), {999, comment});
            const DxfReadResult result = readDxfText(pairsText(commented), settings);
            ASSERT_TRUE(result.ok()) << "before pair " << at << ": " << comment << ": "
                                     << dxfReadErrorText(result.error);
            EXPECT_TRUE(result.measurementseen) << "before pair " << at;
            EXPECT_EQ(result.objects, plain.objects)
                << "before pair " << at << ": " << comment << "\n" << describe(result.objects);
        }
    }
}

// Only the six names, whole, and only in ENTITIES: no XLINE or MLINE for a LINE, no block
// contents, no objects after the entities.
TEST(DxfReader, OnlyTheSixNamesOfTheEntitiesSection) {
    const Pairs blocks =
        Pairs{{0, "BLOCK"}, {8, "0"}, {2, "MARK"}, {70, "0"}, {10, "0.0"}, {20, "0.0"}} +
        linePairs("1.0", "1.0", "2.0", "2.0") + Pairs{{0, "ENDBLK"}, {8, "0"}};
    const Pairs entities =
        Pairs{{0, "XLINE"},  {8, "0"},     {10, "5.0"},   {20, "5.0"},  {11, "1.0"},
              {21, "0.0"},   {0, "MLINE"}, {8, "0"},      {10, "5.0"},  {20, "5.0"},
              {11, "1.0"},   {21, "0.0"},  {0, "LINES"},  {10, "1.0"},  {20, "1.0"},
              {11, "1.0"},   {21, "1.0"},  {0, "POINTS"}, {10, "1.0"},  {20, "1.0"},
              {0, "INSERT"}, {8, "0"},     {2, "MARK"},   {10, "50.0"}, {20, "50.0"}} +
        linePairs("0.0", "10.0", "10.0", "10.0");
    std::string text = dxfFile(entities, blocks);
    // An OBJECTS section after the entities, as later versions write it.
    const std::string eof = "  0\nEOF\n";
    text.replace(text.find(eof), eof.size(),
                 pairsText({{0, "SECTION"},
                            {2, "OBJECTS"},
                            {0, "MLINESTYLE"},
                            {10, "9.0"},
                            {20, "9.0"},
                            {11, "9.0"},
                            {21, "9.0"},
                            {0, "ENDSEC"}}) +
                     eof);
    const DxfReadResult result = readDxfText(text);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.objects, std::vector<ObjectRecord>{L(0, 5669, 5669, 5669)})
        << describe(result.objects);
}

// Entities of a paper-space layout (code 67 set) are the sheet around the drawing, not part of
// it: passed over, whatever their kind, and their height does not place the mirror line; only a
// drawing with nothing in model space comes in from its sheet.
TEST(DxfReader, PaperSpaceEntitiesArePassedOver) {
    const Pairs frame =
        Pairs{{0, "LINE"}, {67, "1"},     {8, "0"},     {10, "0.0"},
              {20, "0.0"}, {11, "420.0"}, {21, "297.0"}} +
        Pairs{{0, "CIRCLE"}, {8, "0"}, {67, "  1"}, {10, "50.0"}, {20, "50.0"}, {40, "5.0"}} +
        Pairs{{0, "ARC"},  {67, "1"},   {10, "50.0"}, {20, "50.0"},
              {40, "5.0"}, {50, "0.0"}, {51, "90.0"}} +
        Pairs{{0, "POINT"}, {67, "1"}, {10, "9.0"}, {20, "900.0"}} +
        Pairs{{0, "LWPOLYLINE"}, {67, "1"},   {90, "2"},     {70, "1"},
              {10, "0.0"},       {20, "0.0"}, {10, "400.0"}, {20, "280.0"}} +
        Pairs{{0, "ELLIPSE"}, {67, "1"},   {10, "0.0"}, {20, "0.0"},
              {11, "20.0"},   {21, "0.0"}, {40, "0.5"}};
    // Model space: without 67, or with 67 0.
    const Pairs model = linePairs("0.0", "10.0", "10.0", "10.0") +
                        Pairs{{0, "POINT"}, {67, "0"}, {10, "5.0"}, {20, "0.0"}};
    for (const bool paperfirst : {true, false}) {
        SCOPED_TRACE(paperfirst ? "paper space first" : "model space first");
        const DxfReadResult result =
            readDxfText(dxfFile(paperfirst ? frame + model : model + frame));
        ASSERT_TRUE(result.ok()) << dxfReadErrorText(result.error) << " " << result.line;
        EXPECT_EQ(result.objects,
                  (std::vector<ObjectRecord>{L(0, 5669, 5669, 5669), P(2835, 11338)}))
            << describe(result.objects);
    }
    // A drawing made on its sheet alone (beside a text in model space) comes in from the sheet.
    const Pairs sheet =
        Pairs{{0, "TEXT"}, {10, "1.0"}, {20, "1.0"}, {40, "2.5"}, {1, "A"}} +
        Pairs{{0, "LINE"}, {67, "1"}, {10, "0.0"}, {20, "10.0"}, {11, "10.0"}, {21, "10.0"}} +
        Pairs{{0, "POINT"}, {67, "1"}, {10, "5.0"}, {20, "0.0"}};
    const DxfReadResult drawnonsheet = readDxfText(dxfFile(sheet));
    ASSERT_TRUE(drawnonsheet.ok()) << dxfReadErrorText(drawnonsheet.error);
    EXPECT_EQ(drawnonsheet.objects,
              (std::vector<ObjectRecord>{L(0, 5669, 5669, 5669), P(2835, 11338)}))
        << describe(drawnonsheet.objects);
    // The flag is a number like every other.
    const DxfReadResult bad =
        readDxfText(dxfFile(linePairs("0.0", "0.0", "1.0", "1.0") + Pairs{{67, "paper"}}));
    EXPECT_EQ(bad.error, DxfReadError::BadNumber);
}

// ---- polylines

TEST(DxfReader, PolylineReadsEveryVertexAndBendsBulgedSegments) {
    // (0,0) bulge 1 to (20,0), a width then (20,10), bulge -1 to (0,10) and, closed, straight back.
    const Pairs polyline = {{0, "LWPOLYLINE"}, {8, "0"},     {90, "4"},    {70, "1"},   {10, "0.0"},
                            {20, "0.0"},       {42, "1.0"},  {10, "20.0"}, {20, "0.0"}, {40, "2.0"},
                            {41, "2.0"},       {10, "20.0"}, {20, "10.0"}, {42, "-1"},  {10, "0.0"},
                            {20, "10.0"},      {91, "7"}};
    const DxfReadResult result = readDxfText(dxfFile(polyline));
    ASSERT_TRUE(result.ok());
    // Units: 10 mm = 5669.29. Highest point before the mirror: y 5669 (the vertices at 10 mm;
    // the arc ends count, not the arc's top). The first arc runs counter-clockwise below the
    // chord in the file, so above it (y greater) on the screen: from 0 to 180 degrees.
    const std::vector<ObjectRecord> expected = {
        A(5669, 11338, 5669, 11339, 11338, 0, 11338, 0, 648000),
        L(11339, 11338, 11339, 5669),
        // Clockwise from (20,10) to (0,10) about (10,10), bulging down into the rectangle in the
        // file: counter-clockwise from 0 to 180 degrees on the screen, towards y 11338.
        A(5669, 5669, 5669, 11339, 5669, 0, 5669, 0, 648000),
        L(0, 5669, 0, 11338),
    };
    EXPECT_EQ(result.objects, expected) << describe(result.objects);
}

TEST(DxfReader, ClosedPolylineLastVertexBendsTheClosingSegment) {
    const Pairs polyline = {{0, "LWPOLYLINE"}, {8, "0"},     {70, "1"},   {10, "0.0"},
                            {20, "0.0"},       {10, "20.0"}, {20, "0.0"}, {42, "1"}};
    const DxfReadResult result = readDxfText(dxfFile(polyline));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.objects.size(), 2u) << describe(result.objects);
    EXPECT_EQ(result.objects[0].objtype, ObjLine);
    // From (20,0) counter-clockwise to (0,0) about (10,0): over the top in the file.
    EXPECT_EQ(result.objects[1], A(5669, 0, 5669, 0, 0, 11339, 0, -648000, 0))
        << describe(result.objects);
}

// A polyline of one vertex, or one whose vertex count is 0 and that has none (another program's
// emptied polyline, which ezdxf reads and audits clean), makes nothing; the line after it stays.
TEST(DxfReader, PolylineOfOneVertexOrNoneDeclaredMakesNothing) {
    for (const char* flags : {"0", "1"}) {
        const Pairs single = {{0, "LWPOLYLINE"}, {8, "0"}, {70, flags}, {10, "3.0"}, {20, "4.0"}};
        const Pairs empty = {{0, "LWPOLYLINE"}, {8, "0"}, {90, "  0"}, {70, flags}, {43, "0.0"}};
        for (const Pairs& polyline : {single, empty}) {
            const DxfReadResult result =
                readDxfText(dxfFile(polyline + linePairs("0", "0", "1", "0")));
            ASSERT_TRUE(result.ok()) << flags << ": " << dxfReadErrorText(result.error);
            EXPECT_EQ(result.objects, std::vector<ObjectRecord>{L(0, 0, 567, 0)}) << flags;
        }
    }
}

// A vanishing bulge is a straight segment; flags default to 0 (open).
TEST(DxfReader, TinyBulgeIsStraightAndFlagsDefaultToOpen) {
    const Pairs polyline = {{0, "LWPOLYLINE"}, {10, "0.0"}, {20, "0.0"},  {42, "1e-9"},
                            {10, "20.0"},      {20, "0.0"}, {10, "20.0"}, {20, "10.0"}};
    const DxfReadResult result = readDxfText(dxfFile(polyline));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.objects,
              (std::vector<ObjectRecord>{L(0, 11338, 11339, 11338), L(11339, 11338, 11339, 5669)}));
}

// ---- arcs, circles and ellipses

struct ArcCase {
    const char* name;
    std::string start, end;
    int32_t span; // angle2 - angle1 after the read, 1/3600 degree
};

TEST(DxfReader, ArcSpanRunsCounterClockwiseOverAtMostOneTurn) {
    const std::vector<ArcCase> cases = {
        {"350 to 10", "350", "10", 72000},
        {"0 to -90", "0", "-90", 972000},
        {"equal ends: a whole turn", "30", "30", 1296000},
        {"0 to 360", "0", "360", 1296000},
        {"0.1 to 360.1", "0.1", "360.1", 1296000},
        {"a sliver within one step of the angles", "10.00001", "10.00002", 1},
        {"a sliver across 0", "359.99999", "0.00001", 1},
        {"all but a sliver", "0", "359.99999", 1296000},
        {"beyond a turn", "-730", "1090", 72000},
        {"huge end", "0", "1e300", -1},
        {"huge both", "-1e300", "1e300", -1},
    };
    for (const ArcCase& c : cases) {
        const Pairs arc = {{0, "ARC"},   {10, "100.0"}, {20, "100.0"},
                           {40, "10.0"}, {50, c.start}, {51, c.end}};
        const DxfReadResult result = readDxfText(dxfFile(arc));
        ASSERT_TRUE(result.ok()) << c.name;
        ASSERT_EQ(result.objects.size(), 1u) << c.name;
        const ObjectRecord& r = result.objects[0];
        const int64_t span = int64_t(r.angle2) - r.angle1;
        EXPECT_GT(span, 0) << c.name;
        EXPECT_LE(span, 1296000) << c.name;
        if (c.span > 0) {
            EXPECT_EQ(span, c.span) << c.name;
        }
        // The ends lie at the angles.
        for (const auto& [angle, x, y] :
             {std::tuple{r.angle1, r.x1, r.y1}, {r.angle2, r.x2, r.y2}}) {
            const double t = angle / 3600.0 * 3.14159265359 / 180.0;
            EXPECT_NEAR(r.x3 + r.radius * std::cos(t), x, 1.5) << c.name;
            EXPECT_NEAR(r.y3 + r.radius * std::sin(t), y, 1.5) << c.name;
        }
    }
}

// 350 to 10 degrees about (100, 100) mm: read as -10 to 10, turned over to -10 to 10 again; the
// mirror line is the higher end, y 100 + 10 sin 10 degrees (57677).
TEST(DxfReader, ArcFrom350To10) {
    const Pairs arc = {{0, "ARC"},   {10, "100.0"}, {20, "100.0"},
                       {40, "10.0"}, {50, "350"},   {51, "10"}};
    const DxfReadResult result = readDxfText(dxfFile(arc));
    ASSERT_TRUE(result.ok());
    // Ends (62276, 55708) and (62276, 57677) about (56693, 56693) before the mirror.
    EXPECT_EQ(result.objects, std::vector<ObjectRecord>{A(56693, 58661, 5669, 62276, 57677, 62276,
                                                          59646, -36000, 36000)})
        << describe(result.objects);
}

// Seen from below (extrusion 0, 0, -1): x mirrored, the sense reversed; other tilts refused.
TEST(DxfReader, ExtrusionDownwardIsReadAndTiltsAreRefused) {
    const Pairs below = {{0, "ARC"}, {10, "10.0"}, {20, "0.0"},  {40, "10.0"}, {50, "0"},
                         {51, "90"}, {210, "0.0"}, {220, "0.0"}, {230, "-1.0"}};
    const DxfReadResult result = readDxfText(dxfFile(below));
    ASSERT_TRUE(result.ok());
    // In the drawing plane: centre (-10, 0), from 90 degrees (-10, 10) to 180 (-20, 0); mirrored
    // about y 5669: centre (-5669, 11338), from (-11339, 11338) at 180 to (-5669, 5669) at 270.
    EXPECT_EQ(result.objects, std::vector<ObjectRecord>{A(-5669, 11338, 5669, -11339, 11338, -5669,
                                                          5669, 648000, 972000)})
        << describe(result.objects);

    for (const char* tilt : {"0.5", "1e-6"}) {
        const Pairs tilted = {{0, "CIRCLE"}, {10, "0.0"},  {20, "0.0"}, {40, "1.0"},
                              {210, tilt},   {220, "0.0"}, {230, "1.0"}};
        EXPECT_EQ(readDxfText(dxfFile(tilted)).error, DxfReadError::Tilted) << tilt;
    }
}

TEST(DxfReader, EllipseWithAHugeEndParameterMakesOneTurnAtMost) {
    const Pairs ellipse = {{0, "ELLIPSE"}, {10, "0.0"}, {20, "0.0"}, {11, "10.0"},
                           {21, "0.0"},    {40, "0.5"}, {41, "0"},   {42, "1e300"}};
    const DxfReadResult result = readDxfText(dxfFile(ellipse));
    ASSERT_TRUE(result.ok());
    EXPECT_GE(result.objects.size(), 1u);
    EXPECT_LE(result.objects.size(), 72u);
}

// A ratio one rounding step or up to 1e-6 above 1 is a circle drawn as an ellipse: the chords of
// ratio 1. Further above, the axes are exchanged: (10, 0) mm at ratio 2 is the ellipse of major
// axis (0, 20) mm (seen from below: (0, -20)) at ratio 0.5, its parameters a quarter turn
// earlier, but for a whole ellipse from 0 to one turn, which keeps them.
TEST(DxfReader, EllipseRatioAboveOneIsReadAsTheSameEllipse) {
    const auto ellipse = [](const char* ax, const char* ay, const char* ratio, double start,
                            double end, const char* z) {
        const auto text = [](double v) {
            std::ostringstream out;
            out.precision(17);
            out << v;
            return out.str();
        };
        return dxfFile(Pairs{{0, "ELLIPSE"},
                             {10, "30"},
                             {20, "40"},
                             {11, ax},
                             {21, ay},
                             {40, ratio},
                             {41, text(start)},
                             {42, text(end)},
                             {210, "0"},
                             {220, "0"},
                             {230, z}});
    };
    const double quarter = M_PI / 2;
    const double turn = 2 * M_PI;
    struct Case {
        const char* name;
        std::string file, same;
    };
    for (const char* z : {"1", "-1"}) {
        const char* swapped = z[0] == '-' ? "-20" : "20";
        const std::vector<Case> cases = {
            {"one step above 1, partial", ellipse("10", "0", "1.0000000000000002", 0.3, 2, z),
             ellipse("10", "0", "1", 0.3, 2, z)},
            {"1e-6 above 1, whole", ellipse("10", "0", "1.000001", 0, turn, z),
             ellipse("10", "0", "1", 0, turn, z)},
            {"ratio 2, partial", ellipse("10", "0", "2", 0.3, 2, z),
             ellipse("0", swapped, "0.5", 0.3 - quarter, 2 - quarter, z)},
            {"ratio 2, across parameter 0", ellipse("10", "0", "2", 5.5, 0.8, z),
             ellipse("0", swapped, "0.5", 5.5 - quarter, 0.8 - quarter, z)},
            {"ratio 2, whole from 1", ellipse("10", "0", "2", 1, 1, z),
             ellipse("0", swapped, "0.5", 1 - quarter, 1 - quarter, z)},
            {"ratio 2, whole", ellipse("10", "0", "2", 0, turn, z),
             ellipse("0", swapped, "0.5", 0, turn, z)},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", extrusion z " + z);
            const DxfReadResult result = readDxfText(c.file);
            const DxfReadResult expected = readDxfText(c.same);
            ASSERT_TRUE(expected.ok());
            EXPECT_TRUE(result.ok()) << dxfReadErrorText(result.error);
            EXPECT_EQ(result.objects.size(), expected.objects.size());
            if (result.objects.size() != expected.objects.size()) {
                continue;
            }
            for (std::size_t i = 0; i < result.objects.size(); ++i) {
                const ObjectRecord& a = result.objects[i];
                const ObjectRecord& b = expected.objects[i];
                EXPECT_TRUE(std::abs(a.x1 - b.x1) <= 1 && std::abs(a.y1 - b.y1) <= 1 &&
                            std::abs(a.x2 - b.x2) <= 1 && std::abs(a.y2 - b.y2) <= 1)
                    << "chord " << i << ": " << describe(a) << " against " << describe(b);
            }
        }
    }
}

// ---- the mirror line

// The largest y of the whole drawing: a polyline's upper vertex counts though a lower line
// follows it.
TEST(DxfReader, MirrorLineIsTheHighestPointOfAllObjects) {
    const Pairs polyline = {{0, "LWPOLYLINE"}, {10, "0.0"}, {20, "0.0"}, {10, "0.0"},
                            {20, "30.0"},      {10, "5.0"}, {20, "0.0"}};
    const DxfReadResult result =
        readDxfText(dxfFile(polyline + linePairs("0.0", "10.0", "10.0", "10.0")));
    ASSERT_TRUE(result.ok());
    // 30 mm = 17008: the top stays, everything else turns over below it.
    EXPECT_EQ(result.objects,
              (std::vector<ObjectRecord>{L(0, 34016, 0, 17008), L(0, 17008, 2835, 34016),
                                         L(0, 28347, 5669, 28347)}))
        << describe(result.objects);
}

// ---- refused files

struct RefusedCase {
    const char* name;
    std::string text;
    DxfReadError error;
    int line; // 0: not checked
};

TEST(DxfReader, DamagedFilesAreRefusedWhole) {
    const Pairs line = linePairs("0.0", "0.0", "10.0", "0.0");
    const auto entity = [&](const Pairs& pairs) { return dxfFile(line + pairs); };
    const std::string good = dxfFile(line);
    const std::string cut = good.substr(0, good.find("  0\nENDSEC\n  0\nEOF"));
    const std::vector<RefusedCase> cases = {
        {"nan", dxfFile(linePairs("nan", "0", "1", "1")), DxfReadError::BadNumber, 0},
        {"inf", dxfFile(linePairs("0", "inf", "1", "1")), DxfReadError::BadNumber, 0},
        {"hexadecimal", dxfFile(linePairs("0x10", "0", "1", "1")), DxfReadError::BadNumber, 0},
        {"comma", dxfFile(linePairs("1,5", "0", "1", "1")), DxfReadError::BadNumber, 0},
        {"1e300", dxfFile(linePairs("1e300", "0", "1", "1")), DxfReadError::OutOfRange, 0},
        {"1e308 overflowing the conversion", dxfFile(linePairs("1e308", "0", "1", "1")),
         DxfReadError::OutOfRange, 0},
        {"code abc", "  0\nSECTION\nabc\nENTITIES\n", DxfReadError::BadCode, 3},
        {"empty code line", "  0\nSECTION\n\nENTITIES\n", DxfReadError::BadCode, 3},
        {"binary DXF", std::string("AutoCAD Binary DXF\r\n\x1a\0\0\0", 25), DxfReadError::BadCode,
         1},
        {"cut before ENDSEC", cut, DxfReadError::CutOff, 0},
        {"cut between code and value", cut + "  0\n", DxfReadError::CutOff, 0},
        {"cut in the header", pairsText({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}}),
         DxfReadError::CutOff, 0},
        {"section inside a section", pairsText({{0, "SECTION"}, {2, "HEADER"}, {0, "SECTION"}}),
         DxfReadError::CutOff, 5},
        {"line lacking 21", dxfFile(Pairs{{0, "LINE"}, {10, "0"}, {20, "0"}, {11, "1"}} + line),
         DxfReadError::MissingCode, 15},
        {"point lacking 20", entity({{0, "POINT"}, {10, "1"}}), DxfReadError::MissingCode, 0},
        {"arc lacking 51", entity({{0, "ARC"}, {10, "1"}, {20, "1"}, {40, "1"}, {50, "1"}}),
         DxfReadError::MissingCode, 0},
        {"polyline without vertices", entity({{0, "LWPOLYLINE"}, {70, "1"}}),
         DxfReadError::MissingCode, 0},
        {"polyline of 2 vertices without any", entity({{0, "LWPOLYLINE"}, {90, "2"}, {70, "1"}}),
         DxfReadError::MissingCode, 0},
        {"vertex lacking 20", entity({{0, "LWPOLYLINE"}, {10, "1"}, {10, "2"}, {20, "2"}}),
         DxfReadError::MissingCode, 0},
        {"last vertex lacking 20", entity({{0, "LWPOLYLINE"}, {10, "1"}, {20, "1"}, {10, "2"}}),
         DxfReadError::MissingCode, 0},
        {"flags not an integer", entity({{0, "LWPOLYLINE"}, {70, "1.5"}}), DxfReadError::BadNumber,
         0},
        {"units not an integer",
         pairsText({{0, "SECTION"}, {2, "HEADER"}, {9, "$MEASUREMENT"}, {70, "mm"}}),
         DxfReadError::BadNumber, 8},
        {"radius 0", entity({{0, "CIRCLE"}, {10, "1"}, {20, "1"}, {40, "0"}}),
         DxfReadError::BadValue, 0},
        {"radius -1", entity({{0, "ARC"}, {10, "1"}, {20, "1"}, {40, "-1"}, {50, "0"}, {51, "9"}}),
         DxfReadError::BadValue, 0},
        {"ratio 0", entity({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {40, "0"}}),
         DxfReadError::BadValue, 0},
        {"ratio -0.5",
         entity({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {40, "-0.5"}}),
         DxfReadError::BadValue, 0},
        {"ratio 1e300, a minor axis beyond any range",
         entity({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "1"}, {21, "0"}, {40, "1e300"}}),
         DxfReadError::OutOfRange, 0},
        {"zero major axis",
         entity({{0, "ELLIPSE"}, {10, "0"}, {20, "0"}, {11, "0"}, {21, "0"}, {40, "0.5"}}),
         DxfReadError::BadValue, 0},
        {"zero extrusion",
         entity(
             {{0, "CIRCLE"}, {10, "0"}, {20, "0"}, {40, "1"}, {210, "0"}, {220, "0"}, {230, "0"}}),
         DxfReadError::Tilted, 0},
        {"mirror beyond int32", dxfFile(linePairs("0", "-3000000", "0", "3000000")),
         DxfReadError::OutOfRange, 0},
        {"long line", entity({{999, std::string(DxfLineLimit + 1, '9')}}), DxfReadError::LongLine,
         32},
    };
    for (const RefusedCase& c : cases) {
        for (const std::string& variant : {c.text, withCrLf(c.text)}) {
            const DxfReadResult result = readDxfText(variant);
            EXPECT_EQ(result.error, c.error)
                << c.name << ": " << dxfReadErrorText(result.error) << " at " << result.line;
            EXPECT_TRUE(result.objects.empty()) << c.name;
            if (c.line != 0) {
                EXPECT_EQ(result.line, c.line) << c.name;
            }
        }
    }
}

// A line of the longest length is read; one character more is refused, however long it goes on.
TEST(DxfReader, LineLimitAndTenMegabyteLine) {
    const std::string layer(DxfLineLimit, 'L');
    Pairs line = linePairs("0", "0", "1", "1");
    line[1].second = layer;
    EXPECT_TRUE(readDxfText(dxfFile(line)).ok());
    line[1].second = std::string(10 * 1024 * 1024, 'L');
    const DxfReadResult result = readDxfText(dxfFile(line));
    EXPECT_EQ(result.error, DxfReadError::LongLine);
    EXPECT_EQ(result.line, 18);
}

// ---- capacity

// `n` lines, on the paper-space sheet when `sheet`, after the `first` entities.
std::string manyLines(int n, bool sheet = false, const Pairs& first = {}) {
    std::string entities;
    entities.reserve(std::size_t(n) * 66);
    const std::string space = sheet ? " 67\n1\n" : "";
    for (int i = 0; i < n; ++i) {
        const std::string x = std::to_string(i % 1000);
        entities +=
            "  0\nLINE\n" + space + "  8\n0\n 10\n" + x + "\n 20\n0\n 11\n" + x + "\n 21\n5\n";
    }
    return pairsText(Pairs{{0, "SECTION"}, {2, "ENTITIES"}} + first) + entities +
           pairsText({{0, "ENDSEC"}, {0, "EOF"}});
}

std::string longPolyline(int vertices, bool closed) {
    std::string text =
        pairsText({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LWPOLYLINE"}, {70, closed ? "1" : "0"}});
    text.reserve(std::size_t(vertices) * 20);
    for (int i = 0; i < vertices; ++i) {
        text += " 10\n" + std::to_string(i % 1000) + "\n 20\n" + std::to_string(i / 1000) + "\n";
    }
    return text + pairsText({{0, "ENDSEC"}, {0, "EOF"}});
}

TEST(DxfReader, AtMostTheStoreCapacityOfObjects) {
    EXPECT_EQ(readDxfText(manyLines(ObjectCapacity)).objects.size(), std::size_t(ObjectCapacity));
    EXPECT_EQ(readDxfText(manyLines(ObjectCapacity + 1)).error, DxfReadError::TooManyObjects);
    // A sheet too large for the store matters only when the drawing is on it alone.
    const DxfReadResult besidesheet =
        readDxfText(manyLines(ObjectCapacity + 1, true, linePairs("1.0", "2.0", "3.0", "2.0")));
    ASSERT_TRUE(besidesheet.ok()) << dxfReadErrorText(besidesheet.error);
    EXPECT_EQ(besidesheet.objects, std::vector<ObjectRecord>{L(567, 1134, 1701, 1134)});
    EXPECT_EQ(readDxfText(manyLines(ObjectCapacity, true)).objects.size(),
              std::size_t(ObjectCapacity));
    EXPECT_EQ(readDxfText(manyLines(ObjectCapacity + 1, true)).error, DxfReadError::TooManyObjects);
    // One vertex more than segments: an open polyline of capacity + 1 vertices fits, closed not.
    EXPECT_EQ(readDxfText(longPolyline(ObjectCapacity + 1, false)).objects.size(),
              std::size_t(ObjectCapacity));
    EXPECT_EQ(readDxfText(longPolyline(ObjectCapacity + 1, true)).error,
              DxfReadError::TooManyObjects);
    EXPECT_EQ(readDxfText(longPolyline(200000, false)).error, DxfReadError::TooManyObjects);
}

} // namespace
