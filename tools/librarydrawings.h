// The library drawings as straight segments in cm, drawing coordinates (y grows downward): the
// text glyphs made from two Hershey fonts, fitted to each font's base height and advance widths,
// and the electrical and mechanical symbols, the drafting symbol and the drawing template. The
// library writer turns them into ".cad" drawings and the picture generator draws previews of the
// same strokes, so a preview always shows what the library holds. Plain C++, no Qt.
#pragma once

#include <string>
#include <vector>

namespace library {

struct Point {
    double x;
    double y;
};

struct Segment {
    Point from;
    Point to;
};

// A circle (full turn) in cm.
struct Circle {
    Point centre;
    double radius;
};

// One drawing: its segments in cutting order, its circles, and whether the segments form its
// rout section (cut from the first segment's start to the last segment's end, each segment in
// the direction given).
struct Drawing {
    std::vector<Segment> segments;
    std::vector<Circle> circles;
    bool routed = false;
};

// ---- glyphs

// A font made from a Hershey ".jhf" file: its glyphs for codes 32 to 126.
struct Font {
    std::string jhf;              // file name inside the Hershey folder
    std::string folder;           // library folder, "Outline" or "Verdana"
    double baseheight;            // cm: the body (y -16 to 16) maps onto 0 to this height
    std::vector<double> advances; // cm at 100 %, codes 32 to 126
};

// The two fonts the text window offers, with the advance widths it lays text out with.
std::vector<Font> textFonts();

// The 95 glyphs of `jhfpath` (codes 32 to 126) fitted to the font: one scale maps the body onto
// the base height, top at y = 0; each glyph's left bound at x = 0; a glyph wider than its advance
// narrowed to it. Every point lies inside [0, advance] x [0, base height]. Throws
// std::runtime_error when the file cannot be read or holds fewer than 95 glyphs.
std::vector<Drawing> fittedGlyphs(const std::string& jhfpath, const Font& font);

// ---- symbols and templates

// A library drawing with its path below the library folder.
struct NamedDrawing {
    std::string path; // e.g. "electrical_symbol/resistor1.cad"
    Drawing drawing;
};

// The electrical symbols (resistor, two-cell battery: 0.5 cm wide, 1 cm high, routed from lead
// to lead), the mechanical symbol (hex nut), the drafting symbol (centre mark) and the drawing
// template (border with title block).
std::vector<NamedDrawing> symbolDrawings();

// The drawing named `path` among symbolDrawings(); throws std::out_of_range when none is.
const Drawing& symbolDrawing(const std::string& path);

} // namespace library
