// The ".cad" reader: the fixtures read into the expected header and records, damaged and hostile
// files refused whole (with the fault's line), the edges it accepts, and the store's capacity.
#include "files/cadfile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "files/cadwriter.h"
#include "files/dxfreader.h"
#include "tests/files/cadtestfiles.h"

namespace {

const std::string Header = "1 0.635000 3 58.700000 38.400000 0 112819 -1\n";
const std::string LineObject = "3 0 0 14400 0 0.317500 0.400000\n";
// A parabola whose third coefficient alone sums beyond 64 bits.
const std::string HugeParabola =
    "2 0 0 14400 14400 7200 3600 0.00000444444444 0 10000000000000000000000 0.317500 0.400000\n";

// A project text up to its end marker line, with the given lines of each section.
std::string body(const std::string& objects, const std::string& routs = "",
                 const std::string& indexes = "", const std::string& header = Header) {
    return header + "1111111 \n" + objects + "7777777 \n" + routs + "8888888 \n" + indexes +
           "9999999 \n";
}

ObjectRecord record(int32_t kind, std::function<void(ObjectRecord&)> fill) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = kind;
    fill(r);
    return r;
}

const ObjectRecord ExpectedLine = record(ObjLine, [](ObjectRecord& r) { r.x2 = 14400; });
const ObjectRecord ExpectedPoint = record(ObjPoint, [](ObjectRecord& r) {
    r.x1 = r.x2 = 14400;
    r.y1 = r.y2 = 7200;
    r.diameter = 0.47625;
    r.tapnumber = 5;
});

// A rotated parabola kept out of routing whose numbers are written in short forms; as the saving
// commands write it (coefficients with 20 decimals, the depth with 6) its line is 251 characters
// and the text of `turn`.
std::string turnedParabolaLine(const std::string& turn) {
    std::string line = "5";
    for (int i = 0; i < 7; ++i) {
        line += " -2147483648";
    }
    return line + " " + turn + " 0 -1e18 -1e18 -1e18 0.317500 -1e18\n";
}

std::string describe(const CadReadResult& r) {
    return std::string(cadReadErrorText(r.error)) + " at line " + std::to_string(r.line);
}

} // namespace

TEST(CadRead, WorkedExample) {
    const CadReadResult r = readCadProject(fixturePath("oneline.cad"));
    ASSERT_TRUE(r.ok()) << describe(r);
    const CadProject& p = r.project;
    EXPECT_TRUE(p.hasheader);
    EXPECT_EQ(p.header.materialcode, 1);
    EXPECT_EQ(p.header.thickness, 0.635);
    EXPECT_EQ(p.header.colourindex, 3);
    EXPECT_EQ(p.header.workwidth, 58.7);
    EXPECT_EQ(p.header.workheight, 38.4);
    EXPECT_FALSE(p.header.smoothedges);
    EXPECT_EQ(p.objects, std::vector<ObjectRecord>{ExpectedLine});
    EXPECT_TRUE(p.routs.empty());
    EXPECT_EQ(p.routindexes, std::vector<int32_t>{-1});
}

TEST(CadRead, EveryKindWithRouts) {
    const std::vector<ObjectRecord> objects = {
        ExpectedPoint,
        ExpectedLine,
        record(ObjCircle,
               [](ObjectRecord& r) {
                   r.x3 = 7200, r.y3 = 7200, r.x1 = 14400, r.y1 = 7200, r.y2 = 7200;
                   r.radius = 7200, r.angle2 = 648000, r.depth = -1000000.0;
               }),
        record(ObjSpline,
               [](ObjectRecord& r) {
                   r.x3 = 14400, r.y3 = 14400, r.x2 = 7200, r.y2 = 3600;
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
    const std::string text = readText(fixturePath("allkinds.cad"));
    struct Variant {
        const char* name;
        std::string path;
        CadHeaderUse use;
    };
    const std::vector<Variant> variants = {
        {"LF", fixturePath("allkinds.cad"), CadHeaderUse::Read},
        {"CR LF", writeText("crlf.cad", withCrLf(text)), CadHeaderUse::Read},
        {"header skipped", fixturePath("allkinds.cad"), CadHeaderUse::Skip},
    };
    for (const Variant& v : variants) {
        const CadReadResult r = readCadProject(v.path, v.use);
        ASSERT_TRUE(r.ok()) << v.name << ": " << describe(r);
        const CadProject& p = r.project;
        EXPECT_EQ(p.objects, objects) << v.name;
        EXPECT_EQ(p.routs, (std::vector<ObjectRecord>{ExpectedLine, ExpectedPoint})) << v.name;
        EXPECT_EQ(p.routindexes, (std::vector<int32_t>{1, 0, -1, -1, -1})) << v.name;
        EXPECT_EQ(p.hasheader, v.use == CadHeaderUse::Read) << v.name;
        if (v.use == CadHeaderUse::Read) {
            EXPECT_EQ(p.header.materialcode, 3);
            EXPECT_EQ(p.header.thickness, 1.27);
            EXPECT_EQ(p.header.colourindex, -1);
            EXPECT_EQ(p.header.workwidth, 38.1);
            EXPECT_EQ(p.header.workheight, 22.2);
            EXPECT_TRUE(p.header.smoothedges);
        }
    }
}

TEST(CadRead, CommaLocaleChangesNothing) {
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
        GTEST_SKIP() << "locale fr_FR.UTF-8 is missing (scripts/install-deps creates it)";
    }
    const CadReadResult r = readCadProject(fixturePath("allkinds.cad"));
    std::setlocale(LC_ALL, "C");
    ASSERT_TRUE(r.ok()) << describe(r);
    EXPECT_EQ(r.project.header.thickness, 1.27);
    EXPECT_EQ(r.project.objects.at(0), ExpectedPoint);
    EXPECT_EQ(r.project.objects.at(4).coefc, -0.5);
}

TEST(CadRead, RefusedFiles) {
    // A coordinate of 9999999 ends the checksum pass, so what follows it is not summed: the
    // reader's own checks must catch it.
    const std::string uncovered = "3 9999999 0 14400 0 0.317500 0.400000\n";
    const std::string longLine = "3 0 0 14400 0 0.317500 0.400000";
    auto padded = [&](std::size_t length) {
        std::string line = longLine;
        while (line.size() + 2 <= length) {
            line += " 0";
        }
        if (line.size() < length) {
            line += " ";
        }
        return line + "\n";
    };
    struct Case {
        const char* name;
        std::string text; // the whole file
        CadReadError error;
        int line;
    };
    const std::vector<Case> cases = {
        {"coordinate beyond int32", sealed(body("3 2147483648 0 14400 0 0.317500 0.400000\n")),
         CadReadError::BadNumber, 3},
        {"fraction in an integer field", sealed(body("3 0.5 0 14400 0 0.317500 0.400000\n")),
         CadReadError::BadNumber, 3},
        {"decimal line kind", sealed(body("3.0 0 0 14400 0 0.317500 0.400000\n")),
         CadReadError::BadNumber, 3},
        {"nan", sealed(body(uncovered + "3 0 0 14400 0 nan 0.400000\n")), CadReadError::BadNumber,
         4},
        {"inf", sealed(body(uncovered + "3 0 0 14400 0 0.317500 -inf\n")), CadReadError::BadNumber,
         4},
        {"overflowing decimal", sealed(body(uncovered + "3 0 0 14400 0 1e999 0.4\n")),
         CadReadError::BadNumber, 4},
        {"hexadecimal decimal", sealed(body(uncovered + "3 0 0 14400 0 0x1p3 0.4\n")),
         CadReadError::BadNumber, 4},
        {"letters in an integer field", sealed(body(uncovered + "6 1 2 0.3 0.4 abc\n")),
         CadReadError::BadNumber, 4},
        {"nan summed, stored checksum 0 (once accepted)",
         body("3 0 0 14400 0 nan 0.400000\n") + "0", CadReadError::CheckSum, 0},
        {"record with a missing field", sealed(body("3 0 0 14400 0 0.317500\n")),
         CadReadError::MissingField, 3},
        {"point without tap number", sealed(body("6 0 0 0.317500 0.400000\n")),
         CadReadError::MissingField, 3},
        {"header with five fields", sealed(body("", "", "", "1 0.635 3 58.7 38.4\n")),
         CadReadError::MissingField, 1},
        {"two blanks in a row", sealed(body("3 0  0 14400 0 0.317500 0.400000\n")),
         CadReadError::BadNumber, 3},
        {"leading blank", sealed(body(" " + LineObject)), CadReadError::BadNumber, 3},
        {"work width zero", sealed(body("", "", "", "1 0.635 3 0 38.4 0 112819 -1\n")),
         CadReadError::BadHeaderValue, 1},
        {"work height negative", sealed(body("", "", "", "1 0.635 3 58.7 -38.4 0 112819 -1\n")),
         CadReadError::BadHeaderValue, 1},
        // Opened, saved as 0.000000 and refused at the next open.
        {"work width below a millionth", sealed(body("", "", "", "1 0.635 3 4e-7 38.4 0 1 -1\n")),
         CadReadError::BadHeaderValue, 1},
        {"work height half a millionth", sealed(body("", "", "", "1 0.635 3 58.7 0.0000005 0\n")),
         CadReadError::BadHeaderValue, 1},
        {"work width beyond the coordinate range",
         sealed(body("", "", "", "1 0.635 3 400000 38.4 0 112819 -1\n")),
         CadReadError::BadHeaderValue, 1},
        {"work height a millionth and a half beyond the coordinate range",
         sealed(body("", "", "", "1 0.635 3 58.7 378792.254403 0 112819 -1\n")),
         CadReadError::BadHeaderValue, 1},
        // Its checksum (the pass ends at once, at 9999999) stands on the next line, so it was
        // read; saved, the same project no longer opened.
        {"material code 9999999", "9999999 0.635 3 58.7 38.4 0 112819 -1\n9999999\n",
         CadReadError::BadHeaderValue, 1},
        {"thickness beyond the coordinate range",
         sealed(body("", "", "", "1 400000 3 58.7 38.4 0 112819 -1\n")),
         CadReadError::BadHeaderValue, 1},
        // A depth no depth box takes, as deep as no machine unit reaches: once on the drawing,
        // Depth of Cut : Custom made it the finish depth and every export after was refused.
        {"line depth beyond the coordinate range", sealed(body("3 0 0 14400 0 0.317500 400000\n")),
         CadReadError::BadObjectValue, 3},
        {"point depth of a billion cm", sealed(body("6 0 0 0.317500 1e9 0\n")),
         CadReadError::BadObjectValue, 3},
        {"rout object depth beyond the coordinate range",
         sealed(body(LineObject, "3 0 0 14400 0 0.317500 1000000000.000000\n", "0 \n")),
         CadReadError::BadObjectValue, 5},
        // A tool no tool box takes: drawn and printed, a pen wider than the page.
        {"line tool diameter beyond the coordinate range",
         sealed(body("3 0 0 14400 0 400000 0.400000\n")), CadReadError::BadObjectValue, 3},
        {"arc of a thousand turns drawn with a tool a trillion cm across",
         sealed(body("4 0 0 1000 0 -1000 0 1000 0 1296000000 1e12 0.4\n")),
         CadReadError::BadObjectValue, 3},
        {"point tool diameter hugely negative", sealed(body("6 0 0 -1e9 0.4 0\n")),
         CadReadError::BadObjectValue, 3},
        // Each degree of sweep is a step of every drawing: an arc of the int32 range of angles
        // (about 330 turns) made every repaint and scroll a long wait.
        {"arc from -596,523 to 596,523 degrees",
         sealed(body("4 0 0 1000 0 1000 0 1000 -2147482800 2147482800 0.317500 0.400000\n")),
         CadReadError::BadObjectValue, 3},
        {"sweep one unit past two turns",
         sealed(body("4 0 0 1000 0 1000 0 1000 -1296000 1296001 0.317500 0.400000\n")),
         CadReadError::BadObjectValue, 3},
        {"short arc whose start lies past two turns",
         sealed(body("4 0 0 1000 0 1000 0 1000 2592001 2595600 0.317500 0.400000\n")),
         CadReadError::BadObjectValue, 3},
        {"short arc whose end lies below two turns back",
         sealed(body("4 0 0 1000 0 1000 0 1000 -2595600 -2592001 0.317500 0.400000\n")),
         CadReadError::BadObjectValue, 3},
        {"rout copy running back over more than two turns",
         sealed(body(LineObject, "4 0 0 1000 0 1000 0 1000 1296001 -1296000 0.317500 0.400000\n",
                     "-1 \n")),
         CadReadError::BadObjectValue, 5},
        {"arc of a billion turns",
         sealed(body("4 0 0 1000 0 1000 0 1000 0 2147483647 0.317500 0.400000\n")),
         CadReadError::BadObjectValue, 3},
        // No command stores a depth below 0 but the keep-out mark on a drawing object, which
        // routing refuses: routed, a negative depth sent the tool up above the surface.
        {"rout object of negative depth",
         sealed(body(LineObject, "3 0 0 14400 0 0.317500 -0.400000\n", "0 \n")),
         CadReadError::BadObjectValue, 5},
        {"rout object at the keep-out depth",
         sealed(body(LineObject, "6 0 0 0.317500 -1000000.000000 0\n", "-1 \n")),
         CadReadError::BadObjectValue, 5},
        {"drawing line between -1 and 0 deep", sealed(body("3 0 0 14400 0 0.317500 -0.5\n")),
         CadReadError::BadObjectValue, 3},
        {"point a millionth above the surface", sealed(body("6 0 0 0.317500 -0.000001 0\n")),
         CadReadError::BadObjectValue, 3},
        {"circle of negative radius",
         sealed(body("4 0 0 1000 0 1000 0 -1000 0 1296000 0.317500 0.400000\n")),
         CadReadError::BadObjectValue, 3},
        // Drawn as its chord, picked and exported to DXF as the arc of 350 degrees, cut as the
        // arc of 10 degrees: no command draws an arc towards decreasing angles.
        {"drawn arc running back from 10 to 0 degrees",
         sealed(body("4 0 0 985 174 1000 0 1000 36000 0 0.317500 0.400000\n")),
         CadReadError::BadObjectValue, 3},
        {"drawn arc running back after one whose rout copy runs back",
         sealed(body("4 0 0 1000 0 985 174 1000 0 36000 0.317500 0.400000\n"
                     "4 0 0 985 174 1000 0 1000 36000 0 0.317500 0.400000\n",
                     "4 0 0 985 174 1000 0 1000 36000 0 0.317500 0.400000\n", "0 \n-1 \n")),
         CadReadError::BadObjectValue, 4},
        {"rout arc of negative radius",
         sealed(
             body(LineObject, "4 0 0 1000 0 -1000 0 -1000 0 648000 0.317500 0.400000\n", "-1 \n")),
         CadReadError::BadObjectValue, 5},
        // Numbers in short forms whose record, written again as the saving commands write it
        // ("%.20f", "%f"), needs a longer line than the readers take: opened, the project could
        // never be saved again ("File not saved." at every try).
        {"rotated parabola written back as a line of 255", sealed(body(turnedParabolaLine("-999"))),
         CadReadError::LongLine, 3},
        {"rout parabola of coefficients 1e300 and -1e300",
         sealed(body(LineObject,
                     "5 0 0 14400 14400 7200 3600 324000 100 -200 1e300 -1e300 0 0.635 0.2\n",
                     "-1 \n")),
         CadReadError::LongLine, 5},
        {"3,000-character line", sealed(body(LineObject + padded(3000))), CadReadError::LongLine,
         4},
        {"255-character line", sealed(body(padded(255))), CadReadError::LongLine, 3},
        {"empty line among the rout indexes", sealed(body(LineObject, "", "\n")),
         CadReadError::BadNumber, 6},
        {"rout index past the rout objects", sealed(body(LineObject, LineObject, "1 \n")),
         CadReadError::BadRoutIndex, 7},
        {"rout index 99,999 with one rout object", sealed(body(LineObject, LineObject, "99999 \n")),
         CadReadError::BadRoutIndex, 7},
        {"rout index without rout objects", sealed(body(LineObject, "", "0 \n")),
         CadReadError::BadRoutIndex, 6},
        {"rout index beyond int32", sealed(body(LineObject, LineObject, "2147483648 \n")),
         CadReadError::BadNumber, 7},
        // Routing never takes a keep-out object; routed, its rout object was cut while the
        // drawing showed it kept out.
        {"routed line kept out of routing at -1",
         sealed(body("3 0 0 14400 0 0.317500 -1.000000\n", LineObject, "0 \n")),
         CadReadError::BadRoutIndex, 7},
        {"routed point at the keep-out depth after a routed line",
         sealed(body(LineObject + "6 0 0 0.317500 -1000000.000000 0\n",
                     LineObject + "6 0 0 0.317500 0.400000 0\n", "0 \n1 \n")),
         CadReadError::BadRoutIndex, 10},
        // A value equal to the end marker that saving does not write back ends the checksum
        // early; a coefficient past it was never summed. Opened, the project summed beyond 64
        // bits at every save ("File not saved.").
        {"smooth-edges field 9999999 before a coefficient of 1e22",
         sealed(body(HugeParabola, "", "-1 \n", "1 0.635 3 58.7 38.4 9999999 112819 -1\n")),
         CadReadError::NoChecksumAsSaved, 0},
        {"skipped line holding 9999999 before a coefficient of 1e22",
         sealed(body("1 9999999\n" + HugeParabola, "", "-1 \n")), CadReadError::NoChecksumAsSaved,
         0},
        {"non-number before the end marker", sealed(body("3 0 0 14400 abc 0.317500 0.400000\n")),
         CadReadError::CheckSum, 0},
        {"cut in the middle of a record", readText(fixturePath("allkinds.cad")).substr(0, 200),
         CadReadError::CheckSum, 0},
        {"checksum of another file", body(LineObject) + "27905097", CadReadError::CheckSum, 0},
    };
    for (const Case& c : cases) {
        const std::string path = writeText("refused.cad", c.text);
        const CadReadResult r = readCadProject(path);
        EXPECT_EQ(r.error, c.error) << c.name << ": " << describe(r);
        EXPECT_EQ(r.line, c.line) << c.name;
        EXPECT_TRUE(r.project.objects.empty() && r.project.routs.empty() &&
                    r.project.routindexes.empty() && !r.project.hasheader)
            << c.name << ": a refused file gives nothing";
    }
    EXPECT_EQ(padded(3000).size(), 3001u);
    EXPECT_EQ(padded(255).size(), 256u);
}

TEST(CadRead, AcceptedEdges) {
    std::string line254 = "3 0 0 14400 0 0.317500 0.400000";
    while (line254.size() < 254) {
        line254 += line254.size() + 2 <= 254 ? " 0" : " ";
    }
    struct Case {
        const char* name;
        std::string text;
        std::function<void(const CadProject&)> check;
    };
    const std::vector<Case> cases = {
        {"thickness zero reads as the start-up thickness",
         sealed(body("", "", "", "1 0 3 58.7 38.4 0 112819 -1\n")),
         [](const CadProject& p) { EXPECT_EQ(p.header.thickness, StartupThickness); }},
        {"negative thickness reads as the start-up thickness",
         sealed(body("", "", "", "1 -2.5 3 58.7 38.4 0 112819 -1\n")),
         [](const CadProject& p) { EXPECT_EQ(p.header.thickness, StartupThickness); }},
        // The largest the windows take, 378792.254401568 cm, as "%f" writes it.
        {"thickness and work size at the end of the coordinate range",
         sealed(body("", "", "", "1 378792.254402 3 378792.254402 378792.254402 0 112819 -1\n")),
         [](const CadProject& p) {
             EXPECT_EQ(p.header.thickness, 378792.254402);
             EXPECT_EQ(p.header.workwidth, 378792.254402);
             EXPECT_EQ(p.header.workheight, 378792.254402);
         }},
        {"the smallest work size six decimals hold",
         sealed(body("", "", "", "1 0.635 3 0.000001 0.000001 0\n")),
         [](const CadProject& p) {
             EXPECT_EQ(p.header.workwidth, 0.000001);
             EXPECT_EQ(p.header.workheight, 0.000001);
         }},
        {"smooth edges only for 1, fields 7 and 8 unread",
         sealed(body("", "", "", "4 0.635 1 58.7 38.4 2\n")),
         [](const CadProject& p) {
             EXPECT_FALSE(p.header.smoothedges);
             EXPECT_EQ(p.header.materialcode, 4);
         }},
        {"int32 limits and number forms", sealed(body("3 2147483647 -2147483648 +5 -0 1e-2 .5\n")),
         [](const CadProject& p) {
             ASSERT_EQ(p.objects.size(), 1u);
             const ObjectRecord& r = p.objects[0];
             EXPECT_EQ(r.x1, 2147483647);
             EXPECT_EQ(r.y1, -2147483647 - 1);
             EXPECT_EQ(r.x2, 5);
             EXPECT_EQ(r.y2, 0);
             EXPECT_EQ(r.diameter, 0.01);
             EXPECT_EQ(r.depth, 0.5);
         }},
        {"rout indexes that mean not routed",
         sealed(body(LineObject + LineObject + LineObject, LineObject, "100000 \n-5 \n0 \n")),
         [](const CadProject& p) {
             EXPECT_EQ(p.routindexes, (std::vector<int32_t>{-1, -1, 0}));
         }},
        {"empty lines and lines of no object kind are skipped",
         sealed(body("\n7 1 2 3\n" + LineObject + "0\n", "\n1 5 5\n", "-1 \n")),
         [](const CadProject& p) {
             EXPECT_EQ(p.objects.size(), 1u);
             EXPECT_TRUE(p.routs.empty());
         }},
        {"extra fields after a record are ignored",
         sealed(body("3 0 0 14400 0 0.317500 0.400000 9 9 9\n")),
         [](const CadProject& p) {
             EXPECT_EQ(p.objects, std::vector<ObjectRecord>{ExpectedLine});
         }},
        {"254-character line", sealed(body(line254 + "\n")),
         [](const CadProject& p) {
             EXPECT_EQ(p.objects, std::vector<ObjectRecord>{ExpectedLine});
         }},
        {"254-character line with CR LF", withCrLf(sealed(body(line254 + "\n"))),
         [](const CadProject& p) { EXPECT_EQ(p.objects.size(), 1u); }},
        {"more index lines than objects", sealed(body(LineObject, LineObject, "0 \n0 \n")),
         [](const CadProject& p) {
             EXPECT_EQ(p.routindexes, (std::vector<int32_t>{0, 0}));
         }},
        {"keep-out depth and depths up to the coordinate range",
         sealed(body("3 0 0 14400 0 0.317500 -1000000.000000\n6 0 0 0.317500 378000 0\n"
                     "4 0 0 0 0 0 0 0 0 1296000 0.317500 -1e9\n")),
         [](const CadProject& p) {
             ASSERT_EQ(p.objects.size(), 3u);
             EXPECT_EQ(p.objects[0].depth, -1000000.0);
             EXPECT_EQ(p.objects[1].depth, 378000.0);
             EXPECT_EQ(p.objects[2].depth, -1e9);
         }},
        // Depth 0 (a lathe clearance of 0), a depth "%f" writes as -0.000000, and drawing
        // objects kept out of routing at -1 or below; a rotated parabola's turn may be negative.
        {"depths of 0 and of keep-out objects, a parabola turned back",
         sealed(body("3 0 0 14400 0 0.317500 -0.000000\n3 0 0 14400 0 0.317500 -1.000000\n"
                     "6 0 0 0.317500 -250.5 0\n"
                     "5 0 0 1 1 2 4 -324000 0 0 1.0 0.0 0.0 0.317500 0.000000\n",
                     "3 0 0 14400 0 0.317500 0.000000\n3 0 0 14400 0 0.317500 -0.000000\n",
                     "0 \n-1 \n-1 \n1 \n")),
         [](const CadProject& p) {
             ASSERT_EQ(p.objects.size(), 4u);
             ASSERT_EQ(p.routs.size(), 2u);
             EXPECT_EQ(p.objects[0].depth, 0.0);
             EXPECT_EQ(p.objects[1].depth, -1.0);
             EXPECT_EQ(p.objects[2].depth, -250.5);
             EXPECT_EQ(p.objects[3].radius, -324000);
             EXPECT_EQ(p.routs[1].depth, 0.0);
         }},
        // The typed arc takes -360 to 360 degrees; its rout copy runs back; a whole circle written
        // two turns down is read a turn up from 0; a rotated parabola's angle words are a
        // translation, any int32.
        {"arcs of two turns, their rout copies and a far parabola",
         sealed(body("4 0 0 1000 0 1000 0 1000 -1296000 1296000 0.317500 0.400000\n"
                     "4 0 0 1000 0 1000 0 1000 0 2592000 0.317500 0.400000\n"
                     "4 0 0 1000 0 1000 0 1000 -2592000 -1296000 0.317500 0.400000\n"
                     "5 0 0 1 1 2 4 0 -2147483648 2147483647 1.0 0.0 0.0 0.317500 0.400000\n",
                     "4 0 0 1000 0 1000 0 1000 1296000 -1296000 0.317500 0.400000\n"
                     "4 0 0 1000 0 1000 0 1000 2592000 0 0.317500 0.400000\n",
                     "0 \n1 \n-1 \n-1 \n")),
         [](const CadProject& p) {
             ASSERT_EQ(p.objects.size(), 4u);
             ASSERT_EQ(p.routs.size(), 2u);
             EXPECT_EQ(p.objects[0].angle1, -1296000);
             EXPECT_EQ(p.objects[1].angle2, 2592000);
             EXPECT_EQ(p.objects[2].angle1, 0);
             EXPECT_EQ(p.objects[2].angle2, 1296000);
             EXPECT_EQ(p.objects[3].angle1, -2147483647 - 1);
             EXPECT_EQ(p.routs[0].angle1, 1296000);
             EXPECT_EQ(p.routs[0].angle2, -1296000);
         }},
        {"rotated parabola written back as a line of 254", sealed(body(turnedParabolaLine("-99"))),
         [](const CadProject& p) {
             ASSERT_EQ(p.objects.size(), 1u);
             EXPECT_EQ(p.objects[0].coefc, -1e18);
             EXPECT_EQ(p.objects[0].depth, -1e18);
         }},
        // Saving writes the coordinate back, and the checksum ends at it again.
        {"coefficient of 1e22 past a coordinate of 9999999",
         sealed(body("3 9999999 0 14400 0 0.317500 0.400000\n" + HugeParabola)),
         [](const CadProject& p) {
             ASSERT_EQ(p.objects.size(), 2u);
             EXPECT_EQ(p.objects[1].coefc, 1e22);
         }},
        {"no objects at all", sealed(body("")),
         [](const CadProject& p) {
             EXPECT_TRUE(p.objects.empty() && p.routs.empty() && p.routindexes.empty());
         }},
    };
    ASSERT_EQ(line254.size(), 254u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CadReadResult r = readCadProject(writeText("accepted.cad", c.text));
        ASSERT_TRUE(r.ok()) << describe(r);
        c.check(r.project);
        // What opens can be saved again.
        const CadWriteResult w = writeCadProject("again.cad", r.project, -1);
        EXPECT_TRUE(w.ok()) << cadWriteErrorText(w.error);
    }
}

TEST(CadRead, HeaderSkippedIsNotExamined) {
    const std::string path =
        writeText("part.cad", sealed(body(LineObject, "", "", "1 0.635 3 0 0 0 112819 -1\n")));
    EXPECT_EQ(readCadProject(path, CadHeaderUse::Read).error, CadReadError::BadHeaderValue);
    const CadReadResult r = readCadProject(path, CadHeaderUse::Skip);
    ASSERT_TRUE(r.ok()) << describe(r);
    EXPECT_FALSE(r.project.hasheader);
    EXPECT_EQ(r.project.objects, std::vector<ObjectRecord>{ExpectedLine});
}

// A file cut short anywhere (a full disk, a copy broken off), in either line end, is refused as
// damaged: the end marker or the checksum that follows it is gone or changed.
TEST(CadRead, AFileCutShortAnywhereIsRefused) {
    const std::string lf = readText(fixturePath("allkinds.cad"));
    for (const std::string& whole : {lf, withCrLf(lf)}) {
        ASSERT_TRUE(readCadProject(writeText("whole.cad", whole)).ok());
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const CadReadResult r = readCadProject(writeText("cut.cad", whole.substr(0, length)));
            EXPECT_EQ(r.error, CadReadError::CheckSum)
                << length << " of " << whole.size() << " bytes: " << describe(r);
        }
    }
}

TEST(CadRead, FileThatCannotBeOpened) {
    EXPECT_EQ(readCadProject("missing.cad").error, CadReadError::NotOpen);
    // A folder opens for reading on this system but is no file: not open, not damaged.
    std::filesystem::create_directory("folder.cad");
    EXPECT_EQ(readCadProject("folder.cad").error, CadReadError::NotOpen);
    EXPECT_EQ(readCadProject(".").error, CadReadError::NotOpen);
}

TEST(CadRead, StoreCapacity) {
    const std::string point = "6 100 200 0.317500 0.400000 0\n";
    auto repeated = [](const std::string& line, int count) {
        std::string text;
        text.reserve(line.size() * static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            text += line;
        }
        return text;
    };
    const std::string full = repeated(point, ObjectCapacity);
    const std::string onemore = full + point;

    const CadReadResult atcapacity = readCadProject(
        writeText("full.cad", sealed(body(full, full, repeated("-1 \n", 99999) + "99999 \n"))));
    ASSERT_TRUE(atcapacity.ok()) << describe(atcapacity);
    EXPECT_EQ(atcapacity.project.objects.size(), static_cast<std::size_t>(ObjectCapacity));
    EXPECT_EQ(atcapacity.project.routs.size(), static_cast<std::size_t>(ObjectCapacity));
    EXPECT_EQ(atcapacity.project.routindexes.back(), 99999);

    struct Case {
        const char* name;
        std::string text;
        int line;
    };
    const std::vector<Case> cases = {
        {"100,001 drawing objects", sealed(body(onemore)), ObjectCapacity + 3},
        {"100,001 rout objects", sealed(body(point, onemore)), ObjectCapacity + 5},
        {"100,001 rout-index lines", sealed(body(point, "", repeated("-1 \n", ObjectCapacity + 1))),
         ObjectCapacity + 6},
    };
    for (const Case& c : cases) {
        const CadReadResult r = readCadProject(writeText("over.cad", c.text));
        EXPECT_EQ(r.error, CadReadError::TooManyRecords) << c.name << ": " << describe(r);
        EXPECT_EQ(r.line, c.line) << c.name;
        EXPECT_TRUE(r.project.objects.empty()) << c.name;
    }
}

// The project and DXF readers report a fault by its line, and a file of a few gigabytes of line
// ends holds more lines than an int counts (its overflow is undefined). Reading 2^31 lines takes
// minutes under the sanitizers, so the counters' range is checked here instead.
TEST(CadLineReader, LineCountersHoldMoreLinesThanAnInt) {
    constexpr int64_t beyond = int64_t(1) << 40;
    using Reader = decltype(std::declval<const CadLineReader&>().lineNumber());
    static_assert(std::numeric_limits<Reader>::max() >= beyond);
    static_assert(std::numeric_limits<decltype(CadReadResult::line)>::max() >= beyond);
    static_assert(std::numeric_limits<decltype(DxfReadResult::line)>::max() >= beyond);
    SUCCEED();
}
