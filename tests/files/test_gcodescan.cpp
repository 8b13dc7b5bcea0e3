// The G-code scanner on its own: the dialect's rules as tables of small files read with the lathe
// features off and on (the objects made and each line's mark), the duplicate index, the lines as
// the import counts them, and hostile files (long lines, values beyond the machine's range,
// non-finite values, an arc ending on its centre, more elements than the store holds, big files)
// refused whole.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "files/gcodescan.h"
#include "model/objectstore.h"

namespace {

// An object as "line x1 y1 x2 y2", "point x y" or "arc x1 y1 x2 y2 c x3 y3 r radius a angle1
// angle2", with " d<depth>" when its depth is not 0.
std::string describe(const ObjectRecord& r) {
    char text[200];
    switch (r.objtype) {
    case ObjLine:
        std::snprintf(text, sizeof text, "line %d %d %d %d", r.x1, r.y1, r.x2, r.y2);
        break;
    case ObjPoint:
        std::snprintf(text, sizeof text, "point %d %d", r.x1, r.y1);
        break;
    case ObjCircle:
        std::snprintf(text, sizeof text, "arc %d %d %d %d c %d %d r %d a %d %d", r.x1, r.y1, r.x2,
                      r.y2, r.x3, r.y3, r.radius, r.angle1, r.angle2);
        break;
    default:
        std::snprintf(text, sizeof text, "kind %d", r.objtype);
        break;
    }
    std::string s = text;
    if (r.depth != 0.0) {
        std::snprintf(text, sizeof text, " d%.6f", r.depth);
        s += text;
    }
    return s;
}

// One character per line: '-' none, 'L'/'l' line kept/duplicate, 'W'/'w' clockwise arc
// kept/duplicate, 'C'/'c' counter-clockwise arc kept/duplicate.
std::string marksOf(const std::vector<GCodeLineMark>& marks) {
    std::string s;
    for (const GCodeLineMark m : marks) {
        s += "-LlWwCc"[static_cast<int>(m)];
    }
    return s;
}

GCodeScanResult scan(const std::string& text, bool lathe) {
    GCodeScanSettings settings;
    settings.lathemode = lathe;
    settings.drilldiameter = 0.47625;
    return ScanGCode(text, settings);
}

std::string repeated(const std::string& line, std::size_t count) {
    std::string text;
    text.reserve(line.size() * count);
    for (std::size_t k = 0; k < count; ++k) {
        text += line;
    }
    return text;
}

// What every accepted scan holds whatever the file: a rout object per drawing object with the
// tool diameter, routed in file order; each rout object equals its drawing object, but that of a
// clockwise arc, which runs the other way (from its drawing end back to its start).
testing::AssertionResult wellFormed(const GCodeScanResult& r) {
    const CadProject& p = r.project;
    if (p.routs.size() != p.objects.size() || p.routindexes.size() != p.objects.size()) {
        return testing::AssertionFailure() << "counts differ";
    }
    for (std::size_t k = 0; k < p.objects.size(); ++k) {
        const ObjectRecord& o = p.objects[k];
        const ObjectRecord& t = p.routs[k];
        if (p.routindexes[k] != static_cast<int32_t>(k) || o.diameter != 0.47625) {
            return testing::AssertionFailure() << "object " << k << " not routed as made";
        }
        ObjectRecord reversed = o;
        reversed.x1 = o.x2, reversed.y1 = o.y2, reversed.angle1 = o.angle2;
        reversed.x2 = o.x1, reversed.y2 = o.y1, reversed.angle2 = o.angle1;
        const bool clockwise = o.objtype == ObjCircle && t == reversed && t.angle1 > t.angle2;
        if (!(t == o) && !clockwise) {
            return testing::AssertionFailure()
                   << "rout object " << k << " is " << describe(t) << " for " << describe(o);
        }
    }
    return testing::AssertionSuccess();
}

struct Case {
    const char* name;
    const char* text;
    const char* millmarks;
    std::vector<std::string> milling; // the drawing objects with the lathe features off
    const char* lathemarks;
    std::vector<std::string> lathe; // ... and on
};

void expectCase(const Case& c) {
    for (const bool lathe : {false, true}) {
        SCOPED_TRACE(std::string(c.name) + (lathe ? ", lathe" : ", milling"));
        const GCodeScanResult r = scan(c.text, lathe);
        ASSERT_TRUE(r.ok()) << gcodeScanErrorText(r.error) << " at line " << r.line;
        EXPECT_TRUE(wellFormed(r));
        std::vector<std::string> made;
        for (const ObjectRecord& o : r.project.objects) {
            made.push_back(describe(o));
        }
        EXPECT_EQ(made, lathe ? c.lathe : c.milling);
        EXPECT_EQ(marksOf(r.marks), lathe ? c.lathemarks : c.millmarks);
    }
}

// 5 mm is 2834.65 machine units, 10 mm 5669.29, 1 mm 566.93, 2 mm 1133.86, 3 mm 1700.79; a depth
// of 1134 units is 0.200025 cm, 2835 units 0.500062 cm. With the lathe features on, X is the
// drawing's y, Z its x and Y its z.
const Case Words[] = {
    {"G1 Y5", "G1 Y5\n", "L", {"line 0 0 0 2835"}, "L", {"point 0 0 d0.500062"}},
    {"G01 Y5", "G01 Y5\n", "L", {"line 0 0 0 2835"}, "L", {"point 0 0 d0.500062"}},
    {"G1X5", "G1X5\n", "L", {"line 0 0 2835 0"}, "L", {"line 0 0 0 2835"}},
    {"X only right after the G number",
     "G1 Y5 X3\n",
     "L",
     {"line 0 0 0 2835"},
     "L",
     {"point 0 0 d0.500062"}},
    {"a tab is no blank", "G1\tX5\n", "-", {}, "-", {}},
    {"either case", "g1 x5\n", "L", {"line 0 0 2835 0"}, "L", {"line 0 0 0 2835"}},
    {"no modal motion", "G1 X5\nX10 Y10\n", "L-", {"line 0 0 2835 0"}, "L-", {"line 0 0 0 2835"}},
    // Incremental words add up unrounded, as the machine adds them: 20 mm is 11338.58 units.
    {"incremental until G90",
     "G1 X10\nG1 X10\n",
     "LL",
     {"line 0 0 5669 0", "line 5669 0 11339 0"},
     "LL",
     {"line 0 0 0 5669", "line 0 5669 0 11339"}},
    {"G20 on its own line's motion",
     "G1 X1 G20\n",
     "L",
     {"line 0 0 14400 0"},
     "L",
     {"line 0 0 0 14400"}},
    {"G20 then G21",
     "G20 G1 X1\nG21 G1 X10\n",
     "LL",
     {"line 0 0 14400 0", "line 14400 0 20069 0"},
     "LL",
     {"line 0 0 0 14400", "line 0 14400 0 20069"}},
    {"a plunge",
     "G0 Z0\nG1 Z-2\n",
     "-L",
     {"point 0 0 d0.200025"},
     "LL",
     {"point 0 0", "line 0 0 -1134 0"}},
    {"absolute back to the origin",
     "G90\nG1 X5\nG1 X0 Y0\n",
     "-LL",
     {"line 0 0 2835 0", "line 2835 0 0 0"},
     "-LL",
     {"line 0 0 0 2835", "line 0 2835 0 0"}},
    {"absolute repeat moves nothing",
     "G90\nG1 X5\nG1 X5\n",
     "-L-",
     {"line 0 0 2835 0"},
     "-LL",
     {"line 0 0 0 2835", "point 0 2835"}},
    {"an unclosed comment",
     "G1 X1 (runs on\nG1 X2\n) G1 X3\n",
     "L-L",
     {"line 0 0 567 0", "line 567 0 2268 0"},
     "L-L",
     {"line 0 0 0 567", "line 0 567 0 2268"}},
    {"a letter in a comment",
     "G1 X1 (TO Y ZERO)\nG1 X1 ; Y ZERO\n",
     "LL",
     {"line 0 0 567 0", "line 567 0 1134 0"},
     "LL",
     {"line 0 0 0 567", "line 0 567 0 1134"}},
    {"words after a closed comment",
     "G1 X1 (cut) Y2\nG1 X1 (a) (b) Z-1 Y1 (c\n",
     "LL",
     {"line 0 0 567 1134", "line 567 1134 1134 1701 d0.100012"},
     "LL",
     {"line 0 0 0 567 d0.200025", "line 0 567 -567 1134 d0.300037"}},
    {"a semicolon ends the line",
     "; G1 X1\nG1 X1 ; G1 Y2\n",
     "-L",
     {"line 0 0 567 0"},
     "-L",
     {"line 0 0 0 567"}},
    {"999,999 is absent",
     "G1 X999999 Y5\nG1 Y1e30\n",
     "L-",
     {"line 0 0 0 2835"},
     "L-",
     {"point 0 0 d0.500062"}},
    {"a letter without a number is 0",
     "G1 X Y5\nG90 G1 X Y\n",
     "LL",
     {"line 0 0 0 2835", "line 0 2835 0 0"},
     "LL",
     {"point 0 0 d0.500062", "point 0 0"}},
    {"only the first motion word",
     "G1 X1 G0 X2\nG1 G0 X2\n",
     "L-",
     {"line 0 0 567 0"},
     "L-",
     {"line 0 0 0 567"}},
    {"other G words and a dwell",
     "G17 G40 G1 X1\nG4 P2\nG04 X1\nG54\n",
     "L---",
     {"line 0 0 567 0"},
     "L---",
     {"line 0 0 0 567"}},
    {"G90.1 and G91.1 set the arc centre's mode, not the distances",
     "G90 G91.1\nG1 X5\nG1 X5\nG91 G90.1\nG1 X5\n",
     "-L--L",
     {"line 0 0 2835 0", "line 2835 0 5669 0"},
     "-LL-L",
     {"line 0 0 0 2835", "point 0 2835", "line 0 2835 0 5669"}},
    {"rapids", "G0 X5 Z10\nG0 Y5\nG0\n", "---", {}, "L--", {"point 5669 2835"}},
    {"CR LF line ends",
     "G1 X5\r\nG1 X5\r\n",
     "LL",
     {"line 0 0 2835 0", "line 2835 0 5669 0"},
     "LL",
     {"line 0 0 0 2835", "line 0 2835 0 5669"}},
};

TEST(GCodeScan, WordsPositionsAndUnits) {
    for (const Case& c : Words) {
        expectCase(c);
    }
}

// The same element again with the lathe features off: dropped, the deeper depth kept; in lathe
// mode every block makes its element.
const Case Repeats[] = {
    {"a deeper repeat",
     "G90\nG0 Z0\nG1 Z-1\nG1 X10\nG0 Z0\nG0 X0\nG1 Z-2\nG1 X10\n",
     "--LL--ll",
     {"point 0 0 d0.200025", "line 0 0 5669 0 d0.200025"},
     "-LLLLLLL",
     {"point 0 0", "line 0 0 -567 0", "line -567 0 -567 5669", "point 0 5669", "point 0 0",
      "line 0 0 -1134 0", "line -1134 0 -1134 5669"}},
    {"a shallower repeat keeps the depth",
     "G0 Z0\nG1 Z-2\nG0 Z2\nG1 Z-1\n",
     "-L-l",
     {"point 0 0 d0.200025"},
     "LLLL",
     {"point 0 0", "line 0 0 -1134 0", "point 0 0", "line 0 0 -567 0"}},
    {"the reverse is another line",
     "G90\nG1 X10\nG1 X0\n",
     "-LL",
     {"line 0 0 5669 0", "line 5669 0 0 0"},
     "-LL",
     {"line 0 0 0 5669", "line 0 5669 0 0"}},
    {"peck drilling",
     "G0 Z0\nG1 Z-1\nG0 Z1\nG1 Z-2\n",
     "-L-l",
     {"point 0 0 d0.200025"},
     "LLLL",
     {"point 0 0", "line 0 0 -567 0", "point 0 0", "line 0 0 -1134 0"}},
};

TEST(GCodeScan, RepeatsAreDroppedOnlyWhenMilling) {
    for (const Case& c : Repeats) {
        expectCase(c);
    }
}

// Arcs: the centre from I and J (lathe: K and I), the end where the words put the tool (10 mm is
// 5669.29 units), the drawing object always towards increasing angles, the rout object in the
// file's direction.
const Case Arcs[] = {
    {"G2 then G3 back over it",
     "G90\nG2 X10 Y0 I5 J0\nG3 X0 Y0 I-5 J0\n",
     "-Wc",
     {"arc 5669 0 0 0 c 2835 0 r 2835 a 0 648000"},
     "---",
     {}},
    {"G2 then G3 back over it, lathe words",
     "G90\nG2 X10 Z0 I5 K0\nG3 X0 Z0 I-5 K0\n",
     "---",
     {},
     "-WC",
     {"arc 0 5669 0 0 c 0 2835 r 2835 a -972000 -324000",
      "arc 0 5669 0 0 c 0 2835 r 2835 a 324000 972000"}},
    {"G3 ending at its start",
     "G3 X0 Y0 I5 J0\n",
     "C",
     {"arc 0 0 0 0 c 2835 0 r 2835 a -648000 648000"},
     "-",
     {}},
    {"G2 ending at its start",
     "G2 X0 Y0 I5 J0\n",
     "W",
     {"arc 0 0 0 0 c 2835 0 r 2835 a -648000 648000"},
     "-",
     {}},
    {"G3 ending at its start, lathe words",
     "G3 X0 Z0 I0 K5\n",
     "-",
     {},
     "C",
     {"arc 0 0 0 0 c 2835 0 r 2835 a -648000 648000"}},
    {"a whole turn from a start off the unit grid (8 mm is 4535.43 units)",
     "G90\nG1 X8 Y6\nG2 X8 Y6 I-8 J-6\nG3 X8 Y6 I-8 J-6\n",
     "-LWc",
     {"line 0 0 4535 3402", "arc 4535 3402 4535 3402 c 0 0 r 5669 a -1163268 132732"},
     "-L--",
     {"line 0 0 0 4535 d0.600075"}},
    {"a whole turn right after an arc",
     "G90\nG2 X10 Y0 I5 J0\nG2 X10 Y0 I-3 J4\n",
     "-WW",
     {"arc 5669 0 0 0 c 2835 0 r 2835 a 0 648000",
      "arc 5669 0 5669 0 c 3969 2268 r 2835 a -191268 1104732"},
     "---",
     {}},
    // 0.0005 mm is 0.28 units: each end rounds onto its start. Just past the start the machine
    // cuts that sliver (21 steps of the angles here); just behind it, nearly the whole circle.
    {"an end within a unit past its start is a sliver, not a whole turn",
     "G90\nG1 X10\nG3 X10 Y0.0005 I-5 J0\nG0 X10 Y0\nG2 X10 Y-0.0005 I-5 J0\n",
     "-LC-W",
     {"line 0 0 5669 0", "arc 5669 0 5669 0 c 2835 0 r 2835 a 0 21",
      "arc 5669 0 5669 0 c 2835 0 r 2835 a -21 0"},
     "-L-L-",
     {"line 0 0 0 5669", "point 0 5669"}},
    {"an end within a unit behind its start is the whole turn",
     "G90\nG1 X10\nG3 X10 Y-0.0005 I-5 J0\nG0 X10 Y0\nG2 X10 Y0.0005 I-5 J0\n",
     "-LC-W",
     {"line 0 0 5669 0", "arc 5669 0 5669 0 c 2835 0 r 2835 a 0 1296000",
      "arc 5669 0 5669 0 c 2835 0 r 2835 a -1296000 0"},
     "-L-L-",
     {"line 0 0 0 5669", "point 0 5669"}},
    // Incremental words are the displacement itself, as exact a metre out (566,929 units) as
    // near the origin: a print step past the start is still the sliver (0.00002 in is 0.29
    // units), a step behind it or no displacement at all the whole turn.
    {"a metre out, an incremental end a print step past its start is a sliver",
     "G91 G1 X1000\nG3 X0 Y0.0005 I-5 J0\nG2 X0 Y-0.0005 I-5 J0\nG3 X0 Y-0.0005 I-5 J0\n"
     "G2 X0 Y0 I-5 J0\n",
     "LCWCW",
     {"line 0 0 566929 0", "arc 566929 0 566929 0 c 564094 0 r 2835 a 0 21",
      "arc 566929 0 566929 0 c 564094 0 r 2835 a -21 0",
      "arc 566929 0 566929 0 c 564094 0 r 2835 a 0 1296000",
      "arc 566929 0 566929 0 c 564094 0 r 2835 a -1296000 0"},
     "L----",
     {"line 0 0 0 566929"}},
    {"40 inches out, an incremental end a print step past its start is a sliver",
     "G20 G91 G1 X40\nG3 X0 Y0.00002 I-0.2 J0\nG2 X0 Y-0.00002 I-0.2 J0\n",
     "LCW",
     {"line 0 0 576000 0", "arc 576000 0 576000 0 c 573120 0 r 2880 a 0 21",
      "arc 576000 0 576000 0 c 573120 0 r 2880 a -21 0"},
     "L--",
     {"line 0 0 0 576000"}},
    // J 0.004 mm puts the centre 2.27 units off: the end the words give lies that far inside
    // the circle, as an exported arc's may (its start a unit or two off the circle it is turned
    // about). The arc ends where the tool does, and the line after it goes on from there. J 0.01
    // mm (5.67 units) is a spiral: the arc ends on its circle.
    {"an end a few units off the circle ends where the tool does",
     "G90\nG1 X10\nG3 X0 Y10 I-10 J0.004\nG1 Y20\n",
     "-LCL",
     {"line 0 0 5669 0", "arc 5669 0 0 5669 c 0 2 r 5669 a -83 324000", "line 0 5669 0 11339"},
     "-L-L",
     {"line 0 0 0 5669", "point 0 5669 d2.000074"}},
    {"an end further off ends on its circle",
     "G90\nG1 X10\nG3 X0 Y10 I-10 J0.01\nG1 Y20\n",
     "-LCL",
     {"line 0 0 5669 0", "arc 5669 0 0 5675 c 0 6 r 5669 a -206 324000", "line 0 5669 0 11339"},
     "-L-L",
     {"line 0 0 0 5669", "point 0 5669 d2.000074"}},
    {"missing J or X: nothing, the position stays",
     "G2 X10 Y0 I5\nG2 Y0 I5 J0\nG1 X1\n",
     "--L",
     {"line 0 0 567 0"},
     "--L",
     {"line 0 0 0 567"}},
    {"missing K: nothing",
     "G2 X10 Z0 I5\nG1 Z1\n",
     "-L",
     {"point 0 0 d0.100012"},
     "-L",
     {"line 0 0 567 0"}},
    {"a comment before the centre words",
     "G90\nG2 X5 Y5 (quarter) I5 J0\nG3 X0 Z0 (round) I-5 K0\n",
     "-W-",
     {"arc 2835 2835 0 0 c 2835 0 r 2835 a 324000 648000"},
     "--C",
     {"arc 0 0 0 0 c 0 -2835 r 2835 a -972000 324000"}},
    // 0.001 mm beside a start 1 m from its centre: a fifth of an arc second, less than the
    // angles' step. Equal angles would read as a whole turn (DXF) or as nothing (G-code).
    {"an arc shorter than the angles' step keeps one step",
     "G90\nG2 X0.001 Y0.001 I1000 J0\nG3 X-0.001 Z0.001 I0 K1000\n",
     "-W-",
     {"arc 1 1 0 0 c 566929 0 r 566929 a 647999 648000"},
     "--C",
     {"arc 0 0 1 -1 c 566929 0 r 566929 a 648000 648001"}},
    {"I and J both 0: nothing", "G2 X10 Y0 I0 J0\nG3 X10 Z0 I0 K0\n", "--", {}, "--", {}},
    {"a quarter turn clockwise",
     "G90\nG2 X5 Y5 I5 J0\n",
     "-W",
     {"arc 2835 2835 0 0 c 2835 0 r 2835 a 324000 648000"},
     "--",
     {}},
    {"three quarters counter-clockwise",
     "G90\nG3 X5 Y5 I5 J0\n",
     "-C",
     {"arc 0 0 2835 2835 c 2835 0 r 2835 a -648000 324000"},
     "--",
     {}},
    // A helical arc cuts down to its Z: the arc and every cut after it have that depth (2 mm is
    // 1134 units, 0.200025 cm), not the depth before the arc.
    {"a helical arc moves z",
     "G90\nG0 Z0\nG1 Z-1\nG2 X10 Y0 Z-2 I5 J0\nG1 X20\n",
     "--LWL",
     {"point 0 0 d0.100012", "arc 5669 0 0 0 c 2835 0 r 2835 a 0 648000 d0.200025",
      "line 5669 0 11339 0 d0.200025"},
     "-LL-L",
     {"point 0 0", "line 0 0 -567 0", "line -567 0 -567 11339"}},
    {"helical boring: whole turns a millimetre deeper each, incremental",
     "G91\nG2 X0 Y0 Z-1 I5 J0\nG2 X0 Y0 Z-1 I5 J0\nG1 X5\n",
     "-WwL",
     {"arc 0 0 0 0 c 2835 0 r 2835 a -648000 648000 d0.200025", "line 0 0 2835 0 d0.200025"},
     "---L",
     {"line 0 0 0 2835"}},
};

TEST(GCodeScan, ArcsFromTheirCentre) {
    for (const Case& c : Arcs) {
        expectCase(c);
    }
    // The clockwise arc's rout object starts where the cut starts, at the larger angle.
    const GCodeScanResult r = scan("G90\nG2 X10 Y0 I5 J0\n", false);
    ASSERT_EQ(r.project.routs.size(), 1u);
    EXPECT_EQ(describe(r.project.routs[0]), "arc 0 0 5669 0 c 2835 0 r 2835 a 648000 0");
}

// After G90.1 (until G91.1) I and J (lathe: I and K) are the centre's own coordinates, in the
// line's unit and whatever the distance mode; G90.1 and G91.1 take effect on their own line, as
// G90 and G91 do. 10 mm is 5669 units, 20 mm 11339, 30 mm 17008, 50 mm 28346, 1 in 14400.
const Case AbsoluteCentres[] = {
    {"three quarters about (20, 0)",
     "G90.1\nG90 G0 X10 Y0\nG3 X20 Y10 I20 J0\n",
     "--C",
     {"arc 5669 0 11339 5669 c 11339 0 r 5669 a -648000 324000"},
     "-L-",
     {"point 0 5669"}},
    {"G90.1 on the arc's own line",
     "G90 G0 X10 Y0\nG3 X20 Y10 I20 J0 G90.1\n",
     "-C",
     {"arc 5669 0 11339 5669 c 11339 0 r 5669 a -648000 324000"},
     "L-",
     {"point 0 5669"}},
    {"lathe words",
     "G90.1\nG90 G0 X10 Z0\nG3 X20 Z10 I20 K0\n",
     "---",
     {},
     "-LC",
     {"point 0 5669", "arc 0 5669 5669 11339 c 0 11339 r 5669 a -324000 0"}},
    {"G91.1 gives the centre from the start again",
     "G90.1\nG91.1\nG90 G0 X10 Y0\nG2 X50 Y0 I20 J0\n",
     "---W",
     {"arc 28346 0 5669 0 c 17008 0 r 11339 a 0 648000"},
     "--L-",
     {"point 0 5669"}},
    {"inches, the distances incremental",
     "G20 G90.1\nG91 G1 X1 Y1\nG2 X1 Y-1 I2 J1\n",
     "-LW",
     {"line 0 0 14400 14400", "arc 28800 0 14400 14400 c 28800 14400 r 14400 a -324000 648000"},
     "-L-",
     {"line 0 0 0 14400 d2.540000"}},
    {"I0 J0 is the origin",
     "G90 G90.1\nG0 X10 Y0\nG3 X0 Y10 I0 J0\n",
     "--C",
     {"arc 5669 0 0 5669 c 0 0 r 5669 a 0 324000"},
     "-L-",
     {"point 0 5669"}},
    {"a whole turn about the origin",
     "G90.1\nG91 G1 X10\nG2 X0 Y0 I0 J0\n",
     "-LW",
     {"line 0 0 5669 0", "arc 5669 0 5669 0 c 0 0 r 5669 a -1296000 0"},
     "-L-",
     {"line 0 0 0 5669"}},
    {"a centre on the start: nothing, the position stays",
     "G90 G90.1\nG0 X10 Y0\nG3 X20 Y0 I10 J0\nG1 X1\n",
     "---L",
     {"line 5669 0 567 0"},
     "-L-L",
     {"point 0 5669", "line 0 5669 0 567"}},
};

TEST(GCodeScan, AfterG901ArcCentresAreCoordinates) {
    for (const Case& c : AbsoluteCentres) {
        expectCase(c);
    }
}

// Incremental words add up as the machine adds them: a thousand steps of 0.1 mm end 100 mm away
// (56,692.9 units), not a thousand roundings of 56.69 units away (57,000), in lines, rapids (lathe
// points) and arcs alike, whose rounded ends the next step does not carry either.
TEST(GCodeScan, IncrementalStepsSumAsTheMachineDoes) {
    constexpr double UnitsPerMm = 1440.0 / 2.54;
    const struct {
        const char* name;
        std::string text;
        bool lathe;
        double x, y; // where the machine ends, machine units
    } cases[] = {
        {"a thousand 0.1 mm lines", repeated("G91 G1 X0.1\n", 1000), false, 100 * UnitsPerMm, 0},
        {"a thousand 0.001 in lines", "G20\n" + repeated("G91 G1 Y0.001\n", 1000), false, 0, 14400},
        {"a thousand 0.1 mm lathe rapids", repeated("G91 G0 Z0.1\n", 1000), true, 100 * UnitsPerMm,
         0},
        {"a thousand 0.1 mm half turns", repeated("G91 G2 X0.1 Y0 I0.05 J0\n", 1000), false,
         100 * UnitsPerMm, 0},
        {"half turns, then lines back in inches",
         repeated("G91 G3 X0 Y0.3 I0 J0.15\n", 500) + repeated("G20 G1 X0.0005 Y-0.001\n", 2000),
         false, 2000 * 0.0005 * 14400, 150 * UnitsPerMm - 2000 * 0.001 * 14400},
        {"absolute, then incremental after an arc",
         "G90 G1 X0.3 Y0.3\nG2 X10.3 Y0.3 I5 J0\n" + repeated("G91 G1 X0.1\n", 1000), false,
         110.3 * UnitsPerMm, 0.3 * UnitsPerMm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GCodeScanResult r = scan(c.text, c.lathe);
        ASSERT_TRUE(r.ok()) << gcodeScanErrorText(r.error) << " at line " << r.line;
        ASSERT_FALSE(r.project.routs.empty());
        const ObjectRecord& last = r.project.routs.back();
        EXPECT_NEAR(last.x2, c.x, 1.0);
        EXPECT_NEAR(last.y2, c.y, 1.0);
    }
}

// The drawing objects' depth is measured from the height of the last rapid before the first
// element, once.
TEST(GCodeScan, DepthsFromTheFirstElementsRapidHeight) {
    // The reference is 5669 units (10 mm): the plunge to 2835 units is 0.499886 cm deep, and the
    // line at 11339 units lies 1.000125 cm from it (above it: depths are distances).
    const GCodeScanResult r = scan("G90\nG0 Z10\nG1 Z5\nG0 Z20\nG1 X1\n", false);
    ASSERT_TRUE(r.ok());
    std::vector<std::string> made;
    for (const ObjectRecord& o : r.project.objects) {
        made.push_back(describe(o));
    }
    EXPECT_EQ(made, (std::vector<std::string>{"point 0 0 d0.499886", "line 0 0 567 0 d1.000125"}));
}

// The duplicate index answers as a walk from the first object would: the first object whose ten
// words agree, whatever its depth, diameter, coefficients or tap.
TEST(GCodeScan, DuplicateIndexFindsTheFirstEqualObject) {
    ObjectRecord a = EmptyObjectRecord;
    a.objtype = ObjCircle;
    a.x1 = 1, a.y1 = 2, a.x2 = 3, a.y2 = 4, a.x3 = 5, a.y3 = 6;
    a.radius = 7, a.angle1 = 8, a.angle2 = 9;
    DrawingWordsIndex index;
    EXPECT_EQ(index.alreadyindwgobjfunc(a), -1);
    ObjectRecord other = a;
    other.objtype = ObjLine;
    index.add(other, 0);
    index.add(a, 1);
    ObjectRecord deeper = a;
    deeper.depth = 3.0;
    deeper.diameter = 1.0;
    deeper.coefa = 2.0;
    deeper.tapnumber = 4;
    index.add(deeper, 2);
    EXPECT_EQ(index.alreadyindwgobjfunc(deeper), 1);
    for (int32_t ObjectRecord::*word :
         {&ObjectRecord::x1, &ObjectRecord::y1, &ObjectRecord::x2, &ObjectRecord::y2,
          &ObjectRecord::x3, &ObjectRecord::y3, &ObjectRecord::radius, &ObjectRecord::angle1,
          &ObjectRecord::angle2}) {
        ObjectRecord changed = a;
        changed.*word += 1;
        EXPECT_EQ(index.alreadyindwgobjfunc(changed), -1);
    }
    EXPECT_EQ(index.alreadyindwgobjfunc(other), 0);
}

// A line ends after its "\n"; a last line without one counts too.
TEST(GCodeScan, LinesAsTheImportCountsThem) {
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"\n", {"\n"}},
        {"G1 X1", {"G1 X1"}},
        {"G1 X1\n\nG1", {"G1 X1\n", "\n", "G1"}},
        {"a\r\nb\r\n", {"a\r\n", "b\r\n"}},
    };
    for (const auto& c : cases) {
        GCodeLineCursor cursor(c.text);
        std::vector<std::string> lines;
        std::string_view line;
        while (cursor.next(line)) {
            lines.emplace_back(line);
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(scan(c.text, false).marks.size(), c.lines.size()) << c.text;
    }
}

// Refused whole: no objects, no marks, the line of the fault.
TEST(GCodeScan, HostileFilesAreRefusedWhole) {
    const std::string longline = "G1 X1 (" + std::string(247, 'A') + ")"; // 255 characters
    const std::string cutword = std::string(250, ' ') + "G1 X10.5";
    const struct {
        const char* name;
        std::string text;
        GCodeScanError error;
        int64_t line;
    } cases[] = {
        {"a line of 255 characters", "G1 X1\n" + longline + "\nG1 X1\n", GCodeScanError::LongLine,
         2},
        {"a word that a split would cut", cutword + "\n", GCodeScanError::LongLine, 1},
        {"a last line of 255 without a line end", longline, GCodeScanError::LongLine, 1},
        {"a value beyond int32 units", "G1 X-1e30\n", GCodeScanError::BadValue, 1},
        {"inches beyond int32 units", "G1 X1\nG20 G1 X200000\n", GCodeScanError::BadValue, 2},
        {"an incremental position beyond int32", repeated("G91 G1 X900000\n", 5),
         GCodeScanError::BadValue, 5},
        {"an incremental y beyond int32", repeated("G1 Y-900000\n", 5), GCodeScanError::BadValue,
         5},
        {"an absolute z beyond int32", "G90 G1 Z-5e9\n", GCodeScanError::BadValue, 1},
        {"an infinity", "G1 X-inf\n", GCodeScanError::BadValue, 1},
        {"a NaN", "G1 X1 Y+nan\n", GCodeScanError::BadValue, 1},
        {"beyond single precision", "G1 X1e39\n", GCodeScanError::BadValue, 1},
        {"beyond double precision", "G1 Z-1e400\n", GCodeScanError::BadValue, 1},
        {"a non-finite word without effect", "G1 X1 A-inf\n", GCodeScanError::BadValue, 1},
        {"a centre beyond int32", "G2 X1 Y0 I-1e30 J0\n", GCodeScanError::BadValue, 1},
        // Each height fits, but the depth between them is more than a drawing holds: saved, the
        // project would no longer open.
        {"a depth beyond the machine's range", "G20 G90\nG0 Z149000\nG1 X1 Z-149000\n",
         GCodeScanError::BadValue, 3},
        {"an arc ending on its centre", "G1 X1\nG2 X5 Y0 I5 J0\n", GCodeScanError::ArcEndOnCentre,
         2},
        // Its radius rounds to 0 units: the computed end is its centre, whatever the words say.
        {"an arc of a radius below half a unit", "G90\nG2 X10 Y0 I0.0001 J0\n",
         GCodeScanError::ArcEndOnCentre, 2},
    };
    for (const auto& c : cases) {
        for (const bool lathe : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (lathe ? ", lathe" : ", milling"));
            // The lathe reads Z where milling reads X and I where milling reads I and J: the
            // same faults in lathe words.
            std::string text = c.text;
            if (lathe && c.error == GCodeScanError::ArcEndOnCentre) {
                const bool small = c.text.rfind("G90", 0) == 0;
                text = small ? "G90\nG2 X0 Z10 I0 K0.0001\n" : "G1 X1\nG2 X0 Z5 I0 K5\n";
            }
            if (lathe && c.text.find("Z-149000") != std::string::npos) {
                text = "G20 G90\nG0 Y149000\nG1 Z1 Y-149000\n"; // the lathe's depth is Y
            }
            const GCodeScanResult r = scan(text, lathe);
            EXPECT_EQ(r.error, c.error) << gcodeScanErrorText(r.error);
            EXPECT_EQ(r.line, c.line);
            EXPECT_TRUE(r.project.objects.empty() && r.project.routs.empty() && r.marks.empty());
        }
    }
    // 254 characters are a line (with either line end).
    const std::string longest = "G1 X1 (" + std::string(246, 'A') + ")";
    for (const std::string& text : {longest, longest + "\n", longest + "\r\n"}) {
        EXPECT_TRUE(scan(text, false).ok());
    }
}

// The store holds 100,000 elements: that many are taken, one more refuses the file; dropped
// duplicates take no slot.
TEST(GCodeScan, ElementsBoundedByTheStore) {
    const std::size_t capacity = static_cast<std::size_t>(ObjectCapacity);
    GCodeScanResult full = scan(repeated("G1 X1\n", capacity), false);
    ASSERT_TRUE(full.ok());
    EXPECT_EQ(full.project.objects.size(), capacity);
    EXPECT_NEAR(full.project.objects.back().x2, 100000 * 1440.0 / 2.54, 1.0); // 100 m

    const GCodeScanResult over = scan(repeated("G1 X1\n", capacity + 1), true);
    EXPECT_EQ(over.error, GCodeScanError::TooManyElements);
    EXPECT_EQ(over.line, ObjectCapacity + 1);
    EXPECT_TRUE(over.project.objects.empty() && over.marks.empty());

    const GCodeScanResult repeats = scan("G90\n" + repeated("G1 X1\nG1 X0\n", capacity), false);
    ASSERT_TRUE(repeats.ok());
    EXPECT_EQ(repeats.project.objects.size(), 2u);
    EXPECT_EQ(repeats.marks.size(), 2 * capacity + 1);
}

// Big files: a 10 MB line, 200,000 lines of cuts, a million lines of comment.
TEST(GCodeScan, BigFilesAreBounded) {
    const GCodeScanResult longline = scan("G1 X1\n" + std::string(10 << 20, 'X') + "\n", false);
    EXPECT_EQ(longline.error, GCodeScanError::LongLine);
    EXPECT_EQ(longline.line, 2);

    const GCodeScanResult cuts = scan(repeated("G1 X1\n", 200000), false);
    EXPECT_EQ(cuts.error, GCodeScanError::TooManyElements);
    EXPECT_TRUE(cuts.project.objects.empty());

    const GCodeScanResult comments = scan(repeated("(G1 X1)\n", 1000000), false);
    ASSERT_TRUE(comments.ok());
    EXPECT_TRUE(comments.project.objects.empty());
    EXPECT_EQ(comments.marks.size(), 1000000u);
}

} // namespace
