// The library drawings the build installs: every ".cad" file passes the one reader with its
// checksum; the glyphs of both fonts are lines inside their advance and the font's height, only
// the space empty, with the fonts' acknowledgement beside them; the resistor and the battery are
// 0.5 cm wide and 1 cm high and routed from lead to lead; the other folders hold a drawing each.
#include "dialogs/textwidths.h"
#include "files/cadfile.h"
#include "model/objectrecord.h"
#include "model/unitconv.h"
#include "tests/support/vcltest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr double UnitsPerCm = 5669.29133858;

int32_t mu(double cm) {
    return RoundHalfAway(cm * UnitsPerCm);
}

fs::path library() {
    vcltest::copyData("library");
    return fs::path(vcltest::tempDir()) / "library";
}

CadProject read(const fs::path& path) {
    const CadReadResult r = readCadProject(path.string());
    EXPECT_TRUE(r.ok()) << path << ": " << cadReadErrorText(r.error) << " at line " << r.line;
    return r.project;
}

TEST(LibraryData, EveryDrawingPassesTheReaderAndItsChecksum) {
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(library())) {
        if (entry.path().extension() == ".cad") {
            SCOPED_TRACE(entry.path().string());
            read(entry.path());
            ++files;
        }
    }
    EXPECT_EQ(files, 2 * 95 + 5);
}

TEST(LibraryData, GlyphsAreLinesInsideTheirAdvanceAndTheFontHeightOnlyTheSpaceEmpty) {
    const fs::path lib = library();
    struct FontCase {
        const char* folder;
        int code;
        double baseheight;
    };
    for (const FontCase& font : {FontCase{"Outline", 0, 1.4}, FontCase{"Verdana", 1, 2.54}}) {
        SCOPED_TRACE(font.folder);
        const fs::path folder = lib / font.folder;
        std::ifstream ack(folder / "hershey_acknowledgement.txt");
        const std::string text((std::istreambuf_iterator<char>(ack)), {});
        EXPECT_NE(text.find("Dr. A. V. Hershey"), std::string::npos);
        EXPECT_NE(text.find("James Hurt"), std::string::npos);
        int32_t tallest = 0;
        for (int c = 32; c <= 126; ++c) {
            SCOPED_TRACE("chr" + std::to_string(c));
            const CadProject glyph = read(folder / ("chr" + std::to_string(c) + ".cad"));
            EXPECT_TRUE(glyph.routs.empty());
            EXPECT_EQ(glyph.objects.empty(), c == 32);
            const int32_t right = mu(GlyphAdvanceCm(static_cast<char32_t>(c), font.code));
            const int32_t bottom = mu(font.baseheight);
            for (const ObjectRecord& r : glyph.objects) {
                ASSERT_EQ(r.objtype, ObjLine);
                for (int32_t x : {r.x1, r.x2}) {
                    EXPECT_GE(x, 0);
                    EXPECT_LE(x, right);
                }
                for (int32_t y : {r.y1, r.y2}) {
                    EXPECT_GE(y, 0);
                    EXPECT_LE(y, bottom);
                    tallest = std::max(tallest, y);
                }
            }
        }
        // The body fills the height: descenders reach near its foot.
        EXPECT_GT(tallest, mu(font.baseheight) * 3 / 4);
    }
}

// The segments of a drawing from its first point: each rout object is its drawing object (the
// k-th rout entry names the k-th rout object), and what the cutter follows runs from the top
// lead's end (y 0) to the bottom lead's end (y 1 cm).
TEST(LibraryData, ElectricalSymbolsAreHalfACentimetreWideOneHighAndRoutedFromLeadToLead) {
    const fs::path lib = library() / "electrical_symbol";
    for (const char* name : {"resistor1.cad", "battery.cad"}) {
        SCOPED_TRACE(name);
        const CadProject symbol = read(lib / name);
        ASSERT_FALSE(symbol.objects.empty());
        int32_t minx = INT32_MAX, maxx = INT32_MIN, miny = INT32_MAX, maxy = INT32_MIN;
        for (const ObjectRecord& r : symbol.objects) {
            minx = std::min({minx, r.x1, r.x2});
            maxx = std::max({maxx, r.x1, r.x2});
            miny = std::min({miny, r.y1, r.y2});
            maxy = std::max({maxy, r.y1, r.y2});
        }
        EXPECT_EQ(minx, 0);
        EXPECT_EQ(maxx, mu(0.5));
        EXPECT_EQ(miny, 0);
        EXPECT_EQ(maxy, mu(1.0));
        ASSERT_EQ(symbol.routs.size(), symbol.objects.size());
        ASSERT_EQ(symbol.routindexes.size(), symbol.objects.size());
        for (size_t k = 0; k < symbol.objects.size(); ++k) {
            ASSERT_EQ(symbol.routindexes[k], static_cast<int32_t>(k));
            EXPECT_EQ(symbol.routs[k], symbol.objects[k]);
        }
        EXPECT_EQ(symbol.routs.front().x1, mu(0.25));
        EXPECT_EQ(symbol.routs.front().y1, 0);
        EXPECT_EQ(symbol.routs.back().x2, mu(0.25));
        EXPECT_EQ(symbol.routs.back().y2, mu(1.0));
    }

    // The resistor is one path: two leads and a zig-zag of six strokes between them.
    const CadProject resistor = read(lib / "resistor1.cad");
    ASSERT_EQ(resistor.routs.size(), 9u);
    int strokes = 0;
    for (size_t k = 0; k < resistor.routs.size(); ++k) {
        const ObjectRecord& r = resistor.routs[k];
        if (k > 0) {
            EXPECT_EQ(r.x1, resistor.routs[k - 1].x2);
            EXPECT_EQ(r.y1, resistor.routs[k - 1].y2);
        }
        strokes += (r.x1 == 0 || r.x1 == mu(0.5)) && (r.x2 == 0 || r.x2 == mu(0.5)) ? 1 : 0;
    }
    EXPECT_EQ(strokes, 5) << "five full strokes between the two half strokes";

    // The battery: two cells, each a long plate over a short one, plates cut left to right.
    const CadProject battery = read(lib / "battery.cad");
    std::vector<int32_t> plates;
    for (const ObjectRecord& r : battery.routs) {
        if (r.y1 == r.y2) {
            EXPECT_LT(r.x1, r.x2);
            plates.push_back(r.x2 - r.x1);
        }
    }
    EXPECT_EQ(plates, (std::vector<int32_t>{mu(0.5), mu(0.375) - mu(0.125), mu(0.5),
                                            mu(0.375) - mu(0.125)}));
}

TEST(LibraryData, TheWizardMenuFoldersHoldTheirDrawings) {
    const fs::path lib = library();
    for (const char* name : {"mechanical_symbol/hex_nut.cad", "drafting_symbol/centre_mark.cad",
                             "drawing_template/title_block_border.cad"}) {
        SCOPED_TRACE(name);
        const CadProject d = read(lib / name);
        EXPECT_GE(d.objects.size(), 4u);
        EXPECT_TRUE(d.routs.empty());
    }
}

} // namespace
