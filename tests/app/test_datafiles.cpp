// The files installed beside the program: every picture the windows load exists under its exact
// name and opens with the loader the program uses, at the size of its picture box; the colour
// swatches show their colours; the start-up settings files hold the defaults in the saved format.
#include "tests/support/vcltest.h"
#include "vcl/graphics.h"
#include "vcl/types.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The kind decides which graphic class loads the file and whether the blank-picture test looks at
// it. A new enumerator also needs its own case in loaderFor, because the null pointer returned
// otherwise would be dereferenced by the size test.
enum class Kind { Bitmap, Icon, Jpeg };

// A picture file and the size it must have: exact when `exact`, else at most (maxW, maxH) and at
// least a quarter of that in each direction.
struct PictureCase {
    // Passed unchanged to copyData and to LoadFromFile, so the spelling and letter case have to
    // match the file exactly, including the upper-case JPG of the swatches.
    const char* name;
    Kind kind;
    // In pixels. When exact is false this pair is the upper bound and the lower bound is worked
    // out from it, so changing one number moves both limits.
    int width;
    int height;
    bool exact;
};

// Both picture tests walk this table, so one new row gets the size check and, for a bitmap, the
// blank check as well. Rows are independent and their order only decides which failure shows up
// first.
const std::vector<PictureCase> kPictures = {
    // Options panel: input 73 x 41, selection 41 x 41, duplicate 81 x 41, parabola 77 x 39.
    {"inp_num.bmp", Kind::Bitmap, 73, 41, true},
    {"inp_rot_line.bmp", Kind::Bitmap, 73, 41, true},
    {"inp_trans.bmp", Kind::Bitmap, 73, 41, true},
    {"sel_win.bmp", Kind::Bitmap, 41, 41, true},
    {"sel_seg.bmp", Kind::Bitmap, 41, 41, true},
    {"dupli_on.bmp", Kind::Bitmap, 81, 41, true},
    {"dupli_off.bmp", Kind::Bitmap, 81, 41, true},
    {"para_hori_3pts.bmp", Kind::Bitmap, 77, 39, true},
    {"para_verti_3pts.bmp", Kind::Bitmap, 77, 39, true},
    {"para_hori_2pts_tang.bmp", Kind::Bitmap, 77, 39, true},
    {"para_verti_2pts_tang.bmp", Kind::Bitmap, 77, 39, true},
    // Quick settings: material 265 x 81, motor 265 x 97, controller 265 x 121.
    {"config_mat_sftplast.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_sftplast_lathe.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_hrdplast.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_hrdplast_lathe.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_partwood.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_partwood_lathe.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_hardwood.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_hardwood_lathe.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_alumi.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_alumi_lathe.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_steel.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mat_steel_lathe.bmp", Kind::Bitmap, 265, 81, true},
    {"config_mot_3stp0svr.bmp", Kind::Bitmap, 265, 97, true},
    {"config_mot_3stp0svr_lathe.bmp", Kind::Bitmap, 265, 97, true},
    {"config_mot_xystp_zsvr.bmp", Kind::Bitmap, 265, 97, true},
    {"config_mot_xystp_zsvr_lathe.bmp", Kind::Bitmap, 265, 97, true},
    {"config_mot_zstp_xysvr.bmp", Kind::Bitmap, 265, 97, true},
    {"config_mot_zstp_xysvr_lathe.bmp", Kind::Bitmap, 265, 97, true},
    {"config_mot_0stp3svr.bmp", Kind::Bitmap, 265, 97, true},
    {"config_mot_0stp3svr_lathe.bmp", Kind::Bitmap, 265, 97, true},
    {"config_cnc_emc2.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_maxnc.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_elu860.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_mach3.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_mach4.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_fanuc.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_haas.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_mazak.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_fendrix.bmp", Kind::Bitmap, 265, 121, true},
    {"config_cnc_fendrix_lathe.bmp", Kind::Bitmap, 265, 121, true},
    // Configuration panel pages: flags, units, work piece, depths, tool, tool origin, clearance.
    {"config_flag_en.bmp", Kind::Bitmap, 60, 40, true},
    {"config_flag_fr.bmp", Kind::Bitmap, 60, 40, true},
    {"config_flag_es.bmp", Kind::Bitmap, 60, 40, true},
    {"config_units.bmp", Kind::Bitmap, 200, 110, true},
    {"config_workpiece.bmp", Kind::Bitmap, 260, 170, true},
    {"config_depths.bmp", Kind::Bitmap, 220, 190, true},
    {"config_tooldiameter.bmp", Kind::Bitmap, 210, 112, true},
    {"config_toolorigin.bmp", Kind::Bitmap, 210, 200, true},
    {"config_clearance.bmp", Kind::Bitmap, 210, 254, true},
    // Wizards: leader identifiers, zig-zag order, font previews.
    {"leadrefpic1.bmp", Kind::Bitmap, 320, 240, false},
    {"leadrefpic2.bmp", Kind::Bitmap, 320, 240, false},
    {"leadmeaspic.bmp", Kind::Bitmap, 320, 240, false},
    {"hatch_pic1.bmp", Kind::Bitmap, 88, 142, false},
    {"hatch_pic2.bmp", Kind::Bitmap, 88, 142, false},
    {"pocket_zigzag_pic5.bmp", Kind::Bitmap, 320, 240, false},
    // The pocket wizard's pages.
    {"pocket_circ_pic1.bmp", Kind::Bitmap, 130, 110, true},
    {"pocket_circ_pic2.bmp", Kind::Bitmap, 130, 110, true},
    {"pocket_circ_pic3.bmp", Kind::Bitmap, 130, 110, true},
    {"pocket_circ_pic4.bmp", Kind::Bitmap, 130, 110, true},
    {"pocket_cont_pic1.bmp", Kind::Bitmap, 130, 110, true},
    {"pocket_cont_pic2.bmp", Kind::Bitmap, 130, 110, true},
    {"pocket_cont_pic3.bmp", Kind::Bitmap, 130, 110, true},
    {"pocket_cont_pic4.bmp", Kind::Bitmap, 130, 110, true},
    {"pocket_rev_pic1.bmp", Kind::Bitmap, 176, 100, true},
    {"pocket_rev_pic2.bmp", Kind::Bitmap, 176, 100, true},
    {"pocket_rev_pic3.bmp", Kind::Bitmap, 176, 100, true},
    {"pocket_tab_pic.bmp", Kind::Bitmap, 280, 160, true},
    {"outline_pic.bmp", Kind::Bitmap, 320, 120, false},
    {"verdana_pic.bmp", Kind::Bitmap, 320, 120, false},
    {"elec_resistor1.bmp", Kind::Bitmap, 73, 97, true},
    {"elec_battery.bmp", Kind::Bitmap, 73, 97, true},
    // The window icon: the first image of the file is the one shown.
    {"mvlogo.ico", Kind::Icon, 32, 32, true},
    // Colour swatches, named as the colour window loads them.
    {"DarkBlue.JPG", Kind::Jpeg, 64, 64, false},
    {"LightBlue.JPG", Kind::Jpeg, 64, 64, false},
    {"Red.JPG", Kind::Jpeg, 64, 64, false},
    {"Purple.JPG", Kind::Jpeg, 64, 64, false},
    {"Yellow.JPG", Kind::Jpeg, 64, 64, false},
    {"Orange.JPG", Kind::Jpeg, 64, 64, false},
    {"Green.JPG", Kind::Jpeg, 64, 64, false},
    {"Beige.JPG", Kind::Jpeg, 64, 64, false},
    {"DarkGrey.JPG", Kind::Jpeg, 64, 64, false},
    {"LightGrey.JPG", Kind::Jpeg, 64, 64, false},
    {"Black.JPG", Kind::Jpeg, 64, 64, false},
    {"White.JPG", Kind::Jpeg, 64, 64, false},
};

// Returns a new, still empty graphic owned by the caller. Handing it back as the TGraphic base
// lets the size test use the same load and measure calls for all three formats.
std::unique_ptr<TGraphic> loaderFor(Kind kind) {
    switch (kind) {
    case Kind::Bitmap:
        return std::make_unique<TBitmap>();
    case Kind::Icon:
        return std::make_unique<TIcon>();
    case Kind::Jpeg:
        return std::make_unique<TJPEGImage>();
    }
    // Reached only when the value matches none of the cases above. The switch has no default, so a
    // compiler that warns about unhandled enumerators can point out a forgotten kind.
    return nullptr;
}

// Returns the file byte for byte. Binary mode keeps a carriage return from being translated away,
// which the line-end check on the settings file depends on.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // This records a failure without leaving the function, so a file that cannot be opened yields
    // an empty string and the caller's comparison then fails too.
    EXPECT_TRUE(in.good()) << path;
    // The streambuf iterators copy raw characters. Formatted reading with istream_iterator would
    // skip spaces and line ends, which are part of what is compared.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A wrong size is only recorded and the loop goes on to the next picture, but a picture that fails
// to load or loads empty ends the whole test, leaving the rows after it unchecked.
TEST(DataFiles, EveryPictureOpensWithTheProgramsLoaderAtItsSize) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        // Has to come before the load, which looks for the bare name in the current folder.
        vcltest::copyData(c.name);
        std::unique_ptr<TGraphic> g = loaderFor(c.kind);
        // Loaded by its bare name, as the windows do when no install folder is known.
        ASSERT_NO_THROW(g->LoadFromFile(c.name));
        // Stops here because the size of an empty graphic would only add misleading failures.
        ASSERT_FALSE(g->Empty());
        if (c.exact) {
            EXPECT_EQ(g->GetWidth(), c.width);
            EXPECT_EQ(g->GetHeight(), c.height);
        } else {
            // Both ends are allowed, and the quarter is an integer division. A row of 320 x 240
            // accepts widths 80 to 320 and heights 60 to 240; one of 88 x 142 accepts 22 to 88 and
            // 35 to 142, since 142 / 4 gives 35.
            EXPECT_LE(g->GetWidth(), c.width);
            EXPECT_LE(g->GetHeight(), c.height);
            EXPECT_GE(g->GetWidth(), c.width / 4);
            EXPECT_GE(g->GetHeight(), c.height / 4);
        }
    }
}

// Counts the pixels that differ from the top-left one and requires more than a twentieth of the
// area, so a few stray pixels on a flat picture are not enough to pass.
TEST(DataFiles, PicturesAreDrawnNotBlank) {
    // A picture that is one flat colour would mean the drawing failed (no font, no painter).
    for (const PictureCase& c : kPictures) {
        // The swatches are meant to show a single colour, so this check would be wrong for them;
        // they have their own test below. The icon is left out as well, since the code below loads
        // through TBitmap.
        if (c.kind != Kind::Bitmap) {
            continue;
        }
        SCOPED_TRACE(c.name);
        vcltest::copyData(c.name);
        TBitmap bmp;
        bmp.LoadFromFile(c.name);
        // The corner pixel serves as the reference because the table holds no background colour.
        // Pixels is indexed by column first, then row.
        const TColor first = bmp.Canvas->Pixels[0][0];
        int differing = 0;
        for (int y = 0; y < bmp.GetHeight(); ++y) {
            for (int x = 0; x < bmp.GetWidth(); ++x) {
                differing += TColor(bmp.Canvas->Pixels[x][y]) != first ? 1 : 0;
            }
        }
        // With integer division, a 73 x 41 picture has 2993 pixels and 2993 / 20 is 149, so at
        // least 150 must differ. The comparison is strict, so a flat picture fails even where the
        // quotient is 0.
        EXPECT_GT(differing, bmp.GetWidth() * bmp.GetHeight() / 20);
    }
}

// Decodes each JPEG, copies it into a bitmap and tests the centre pixel against a range of
// colours. Ranges are used rather than exact values because JPEG compression is lossy and may
// shift a channel slightly.
TEST(DataFiles, EachSwatchShowsTheColourItIsChosenFor) {
    struct Swatch {
        const char* file;
        // Used only in the failure message. It can differ from the file name: Purple.JPG stands
        // for Burgundy and LightBlue.JPG for Blue, and the ranges follow this word, not the file
        // name.
        const char* colour; // the word the colour window shows
        // A std::function gives one member type to both the plain lambdas and those that capture
        // the grey helper.
        std::function<bool(int r, int g, int b)> looks;
    };
    // Neighbouring channels may differ by at most 11, and only red is held to lo and hi, both
    // inclusive. For 50 to 110, the colour 100, 105, 98 passes with differences of 5 and 7, while
    // 100, 115, 100 fails on the first difference of 15.
    auto grey = [](int r, int g, int b, int lo, int hi) {
        return std::abs(r - g) < 12 && std::abs(g - b) < 12 && r >= lo && r <= hi;
    };
    // Similar colours get ranges that do not overlap. Yellow needs green above 180 and orange
    // needs it below 180, so 230, 180, 20 is neither; dark grey ends at 110 and light grey starts
    // at 140. Keep such gaps when widening a range, or two swapped files could both pass. The grey
    // entries refer to the local helper above, which outlives this list.
    const std::vector<Swatch> swatches = {
        {"DarkBlue.JPG", "Dark Blue",
         [](int r, int g, int b) { return b > 90 && b < 170 && r < 50 && g < 70; }},
        {"LightBlue.JPG", "Blue", [](int r, int, int b) { return b > 180 && b > r + 100; }},
        {"Red.JPG", "Red", [](int r, int g, int b) { return r > 180 && g < 70 && b < 70; }},
        {"Purple.JPG", "Burgundy",
         [](int r, int g, int b) { return r > 90 && r < 170 && g < 40 && b < 70; }},
        {"Yellow.JPG", "Yellow", [](int r, int g, int b) { return r > 200 && g > 180 && b < 60; }},
        {"Orange.JPG", "Orange",
         [](int r, int g, int b) { return r > 200 && g > 90 && g < 180 && b < 60; }},
        {"Green.JPG", "Green", [](int r, int g, int b) { return g > 100 && r < 60 && b < 100; }},
        {"Beige.JPG", "Beige",
         [](int r, int g, int b) { return r > 190 && g > 170 && b > 120 && b < r - 20; }},
        {"DarkGrey.JPG", "Dark Grey", [&](int r, int g, int b) { return grey(r, g, b, 50, 110); }},
        {"LightGrey.JPG", "Grey", [&](int r, int g, int b) { return grey(r, g, b, 140, 210); }},
        {"Black.JPG", "Black", [](int r, int g, int b) { return r < 30 && g < 30 && b < 30; }},
        {"White.JPG", "White", [](int r, int g, int b) { return r > 235 && g > 235 && b > 235; }},
    };
    for (const Swatch& s : swatches) {
        SCOPED_TRACE(s.file);
        vcltest::copyData(s.file);
        TJPEGImage jpg;
        jpg.LoadFromFile(s.file);
        TBitmap bmp;
        // The copy is needed because the pixel is read through the bitmap's Canvas.
        bmp.Assign(&jpg);
        // The middle is sampled so that a border or edge artefact does not decide the result; a 64
        // x 64 swatch is read at 32, 32.
        const TColor c = bmp.Canvas->Pixels[bmp.GetWidth() / 2][bmp.GetHeight() / 2];
        // A failure prints the three channel values, which shows how far the pixel lies outside
        // its range.
        EXPECT_TRUE(s.looks(GetRValue(c), GetGValue(c), GetBValue(c)))
            << s.colour << " shows as " << GetRValue(c) << "," << GetGValue(c) << ","
            << GetBValue(c);
    }
}

// ---- settings files

TEST(DataFiles, ConfigHoldsTheStartUpSettingsAsTheSettingsWriterWritesThem) {
    // Centimetres, English, linked depths (-1), controller rates (-1 cm/min), the drawing's own
    // first rout location (written 2), the large standard work area.
    const std::string expected =
        "0         //language selection : 0=english     , 1=french        , 2=spanish\n"
        "0         //units selection    : 0=metric(cm)  , 1=imperial(in)\n"
        "0.500000       //tolerance in degres for continuous routing of adjacent object (note : "
        "enter -1 for no continuous routing)\n"
        "0.158750      //maximum distance between two rout objects for holding z-axis at next "
        "cutting depth (note value in selected unit, -1 for not holding z axis)\n"
        "0.317500      //drill diameter in selected unit, size 1 ,2 , custom: 0.3175cm or 0.125\", "
        "0.47625cm or 0.1875\", custom cm or in\n"
        "-1       //depth of single cut, -1 to use depth of single cut linked to material\n"
        "-1       //depth of cut, -1 to use depth of cut linked to material\n"
        "0.000000      //clearance to material in selected unit (used during g-code export)\n"
        "2         //1st rout location (used during g-code export) : 1=Machine Home (x=0,y=0) "
        "Location, 2=Mivelta Rout XY Location\n"
        "-1.000000      //Rapid Move Rate in selected unit/min (-1 use Rapid Move Rate Defined in "
        "Machine Controller)\n"
        "-1.000000      //Cutting Move Rate in selected unit/min (-1 use Cutting Move Rate Defined "
        "in Machine Controller)\n"
        "-1.000000      //down Cut Rate in selected unit/min (-1 use Down Cut Rate Defined in "
        "Machine Controller)\n"
        "0         //Invert x with y axis when generating g-code (0=xy axis \"same as Mivelta\", "
        "1=x is inverted with y \"right hand axis system\")\n"
        "0         //Issue feed rate Fx.xx command (0=feed rate is never issued \"feed rate is "
        "determined by controller, 1=issue feed rate for G00, G01, G02, and G03 commands)\n"
        "1         //Issue g-code exact path (G61) and path blending (G64) commands (0=G61 and G64 "
        "commands are never issued, 1=G61 and G64 commands are issued)\n"
        "0         //g-code group 01 command style for g-code generation (0=g-code command for "
        "group 01 are : G00 , G01 , G02 , G03 | 1=g-code command for group 01 are : G0 , G1 , G2 "
        ", G3)\n"
        "0         //Cutting Tool z-axis Origin Definition for g-code export (0=Cutting Tool "
        "z-axis origin is defined at the Clearance Height | 1=Cutting Tool z-axis origin is "
        "defined at the Work Surface)\n"
        "1         //issue g-code line number (e.g. N100) before g-code command (0=g-code line "
        "number is not issued | 1=g-code line number is issued)\n"
        "600      //cnc lathe spindle rpm\n"
        "0         //issue feed rate on same g-code block line (0=feed rate is issued on distinct "
        "g-code line | 1=feed rate is issued on same g-code block line)\n"
        "0         //reserved for g-code\n"
        "0         //perform peck drilling operation (0=do not perform peck drilling operation "
        "(default) | 1=perform peck drilling operation)\n"
        "5.000000       //delta degree increment used when transforming a .dxf ellipse object "
        "into a sequence of Mivelta lines (decreasing this parameter will result in the creation "
        "of a large number of Mivelta line elements)\n"
        "10        //mouse middle button scroll increment (lower value=finner motion of the mouse "
        "middle wheel for scrolling up and down)\n"
        "0         //print color : 0=default mivelta color , 1=black, 2=red , 3=green , 4=blue\n"
        "100       //parabola objects export delta x increment used during exporting to .dxf "
        "(decreasing this parameter will result in the creation of a large number of line "
        "elements) 567 is about 1mm or 0.04in increment\n"
        "1.000000       //trace width coefficient for displaying routed objects on the canvas : "
        "value=0.5 to 1.5 (1.0 is default) note : measure the routed object line thickness on "
        "the screen than adjust this number\n"
        "1.000000       //trace width coefficient for printing routed objects on paper : "
        "value=0.5 to 1.5 (1.0 is default)        note : measure the routed object line "
        "thickness on printed paper than adjust this number\n"
        "8         //arrow lenght in pixel when \"Display Routing Arrow\" (value=2 to 20)\n"
        "58.700000        //work area width in selected units (-1 to use default work area "
        "width)\n"
        "38.400000        //work area height in selected units (-1 to use default work area "
        "height)\n"
        "1         //print file name at bottom of page  : 0=no , 1=yes\n"
        "0         //canvas drawing color : 0=default mivelta color , 1=black, 2=red , 3=green "
        ", 4=blue, 5=white\n"
        "0         //canvas background color : 0=default mivelta color , 1=white, 2=black, "
        "3=Light Gray\n"
        "-1       //depth of single cut finish, -1 to use depth of single cut finish linked to "
        "material\n"
        "-1       //depth of cut, -1 to use depth of cut finish linked to material\n";
    vcltest::copyData("config.txt");
    const std::string text = readAll("config.txt");
    // An expectation rather than an assertion, so that the line checks below still run after a
    // mismatch and narrow it down.
    EXPECT_EQ(text, expected);

    // The shape every reader relies on, reported line by line when the text above differs.
    std::vector<std::string> lines;
    // from is the start of the current line and nl the line end found after it. Only text closed
    // by a line end becomes a line.
    std::string::size_type from = 0, nl;
    while ((nl = text.find('\n', from)) != std::string::npos) {
        lines.push_back(text.substr(from, nl - from));
        // Steps over the line end itself. For a text of "a", a line end and "bc", the loop stores
        // "a", moves from to 2 and stops there.
        from = nl + 1;
    }
    // Any unterminated rest leaves from short of the size: 2 against 4 in a text of "a", a line
    // end and "bc". An empty file passes here, with 0 equal to 0, and is caught by the line count
    // that follows.
    EXPECT_EQ(from, text.size()) << "the last line has no line end";
    // A missing or extra line would shift all the lines after it, so the test ends here instead of
    // reporting on each one.
    ASSERT_EQ(lines.size(), 36u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE("line " + std::to_string(i));
        // The length leaves out the line end, so the longest accepted line is 253 characters, or
        // 254 with its line end.
        EXPECT_LT(lines[i].size(), 254u); // the reader takes at most 254 characters
        // With carriage return and line feed pairs in the file, the return would remain as the
        // last character of every line.
        EXPECT_EQ(lines[i].find('\r'), std::string::npos);
        // Takes the first pair of slashes. Its position must exist before it is compared below,
        // hence the assertion.
        const auto comment = lines[i].find("//");
        ASSERT_NE(comment, std::string::npos);
        // The value runs up to the first space. For the line starting with 600 this gives 3, the
        // length of the number; a line that begins with a space gives 0 and fails the check below.
        const auto value = lines[i].find(' ');
        ASSERT_NE(value, std::string::npos);
        EXPECT_GT(value, 0u);
        // Only spaces may stand between the value and its comment. In "600 rpm //x" the first
        // other character after the value is at 4 but the slashes are at 8, so a second word is
        // caught; a tab would be caught the same way.
        EXPECT_EQ(lines[i].find_first_not_of(' ', value), comment);
    }
}

// Compares text, not numbers: writing 2 for 2.0 or adding a second space fails although the values
// stay the same. The table is one line of thirteen values with a closing line end and, unlike the
// settings file, carries no comments.
TEST(DataFiles, CostHoldsTheStartUpCostTable) {
    vcltest::copyData("cost.txt");
    EXPECT_EQ(readAll("cost.txt"),
              "-1 0.00222 0.00908 0.00305 0.03 1.5 2.0 2.5 1.2 2.0 2.5 10.0 2.5\n");
}

} // namespace
