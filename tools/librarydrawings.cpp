// The library drawings: Hershey glyphs read from their ".jhf" text and fitted to the text fonts,
// and the symbols and template drawn here from their dimensions.
#include "librarydrawings.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

#include "dialogs/textwidths.h"

namespace library {

namespace {

constexpr int FirstCode = 32;
constexpr int LastCode = 126;
constexpr int GlyphCount = LastCode - FirstCode + 1;
constexpr double BodyTop = -16.0; // Hershey units, y downward
constexpr double BodyHeight = 32.0;

// One Hershey glyph: its left and right bounds and its strokes, in font units.
struct JhfGlyph {
    int left = 0;
    int right = 0;
    std::vector<std::vector<Point>> strokes;
};

// A glyph's text: five columns of number, three of vertex count, then the vertex pairs (the first
// the bounds), each letter's distance from 'R'; " R" lifts the pen. A glyph's text may go on on
// the next line until its count is read.
std::vector<JhfGlyph> readJhf(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    std::vector<JhfGlyph> glyphs;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line.size() < 10) {
            continue;
        }
        const int count = std::stoi(line.substr(5, 3));
        std::string pairs = line.substr(8);
        while (static_cast<int>(pairs.size()) < 2 * count && std::getline(in, line)) {
            pairs += line;
        }
        if (count < 1 || static_cast<int>(pairs.size()) < 2 * count) {
            throw std::runtime_error("damaged glyph in " + path);
        }
        JhfGlyph g;
        g.left = pairs[0] - 'R';
        g.right = pairs[1] - 'R';
        std::vector<Point> stroke;
        for (int k = 1; k < count; ++k) {
            const char a = pairs[2 * k];
            const char b = pairs[2 * k + 1];
            if (a == ' ' && b == 'R') {
                if (stroke.size() > 1) {
                    g.strokes.push_back(stroke);
                }
                stroke.clear();
                continue;
            }
            stroke.push_back({static_cast<double>(a - 'R'), static_cast<double>(b - 'R')});
        }
        if (stroke.size() > 1) {
            g.strokes.push_back(stroke);
        }
        glyphs.push_back(g);
    }
    // The printable characters come first; a file may add more glyphs after them.
    if (static_cast<int>(glyphs.size()) < GlyphCount) {
        throw std::runtime_error(path + " does not hold the 95 printable characters");
    }
    glyphs.resize(GlyphCount);
    return glyphs;
}

Segment seg(double x1, double y1, double x2, double y2) {
    return {{x1, y1}, {x2, y2}};
}

// The segments through `points` in order.
void polyline(std::vector<Segment>& out, std::initializer_list<Point> points) {
    const Point* previous = nullptr;
    for (const Point& p : points) {
        if (previous != nullptr) {
            out.push_back({*previous, p});
        }
        previous = &p;
    }
}

// A resistor, 0.5 cm wide and 1 cm high: a lead, six zig-zag strokes, a lead; cut top to bottom.
Drawing resistor() {
    Drawing d;
    polyline(d.segments, {{0.25, 0.0},
                          {0.25, 0.2},
                          {0.5, 0.25},
                          {0.0, 0.35},
                          {0.5, 0.45},
                          {0.0, 0.55},
                          {0.5, 0.65},
                          {0.0, 0.75},
                          {0.25, 0.8},
                          {0.25, 1.0}});
    d.routed = true;
    return d;
}

// A battery of two cells, 0.5 cm wide and 1 cm high: lead, long (positive) plate, short plate,
// the link to the second cell, long plate, short plate, lead; plates cut left to right.
Drawing battery() {
    Drawing d;
    d.segments = {
        seg(0.25, 0.0, 0.25, 0.3), seg(0.0, 0.3, 0.5, 0.3), seg(0.125, 0.4, 0.375, 0.4),
        seg(0.25, 0.4, 0.25, 0.6), seg(0.0, 0.6, 0.5, 0.6), seg(0.125, 0.7, 0.375, 0.7),
        seg(0.25, 0.7, 0.25, 1.0),
    };
    d.routed = true;
    return d;
}

// A hex nut seen from above, 1.3 cm across the flats, with its 0.8 cm bore.
Drawing hexNut() {
    Drawing d;
    const double flats = 1.3;
    const double r = flats / 2.0 / std::cos(M_PI / 6.0); // centre to corner
    const Point c{0.75, 0.75};
    std::vector<Point> corners;
    for (int k = 0; k < 6; ++k) {
        const double a = M_PI / 3.0 * k;
        corners.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    for (int k = 0; k < 6; ++k) {
        d.segments.push_back({corners[k], corners[(k + 1) % 6]});
    }
    d.circles.push_back({c, 0.4});
    return d;
}

// A centre mark: a cross of 2 cm with a 0.2 cm gap around a 0.2 cm centre cross.
Drawing centreMark() {
    Drawing d;
    const double c = 1.0;
    d.segments = {
        seg(0.0, c, 0.7, c), seg(0.8, c, 1.2, c), seg(1.3, c, 2.0, c),
        seg(c, 0.0, c, 0.7), seg(c, 0.8, c, 1.2), seg(c, 1.3, c, 2.0),
    };
    return d;
}

// A landscape border of 27.7 x 19 cm with a title block of 12 x 4 cm in its lower right corner,
// split into a title row and two rows of two fields.
Drawing titleBlockBorder() {
    Drawing d;
    const double w = 27.7;
    const double h = 19.0;
    polyline(d.segments, {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}});
    const double left = w - 12.0;
    const double top = h - 4.0;
    polyline(d.segments, {{left, h}, {left, top}, {w, top}});
    d.segments.push_back(seg(left, top + 1.5, w, top + 1.5));
    d.segments.push_back(seg(left, top + 2.75, w, top + 2.75));
    d.segments.push_back(seg(left + 6.0, top + 1.5, left + 6.0, h));
    return d;
}

} // namespace

std::vector<Font> textFonts() {
    std::vector<Font> fonts = {{"futuram.jhf", "Outline", 1.4, {}},
                               {"futural.jhf", "Verdana", 2.54, {}}};
    for (size_t f = 0; f < fonts.size(); ++f) {
        for (int c = FirstCode; c <= LastCode; ++c) {
            fonts[f].advances.push_back(
                GlyphAdvanceCm(static_cast<char32_t>(c), static_cast<int>(f)));
        }
    }
    return fonts;
}

std::vector<Drawing> fittedGlyphs(const std::string& jhfpath, const Font& font) {
    const std::vector<JhfGlyph> glyphs = readJhf(jhfpath);
    const double scale = font.baseheight / BodyHeight;
    std::vector<Drawing> out;
    for (int k = 0; k < GlyphCount; ++k) {
        const JhfGlyph& g = glyphs[k];
        const double advance = font.advances[k];
        const double width = (g.right - g.left) * scale;
        const double xscale = width > advance ? scale * advance / width : scale;
        auto fit = [&](Point p) {
            const double x = std::clamp((p.x - g.left) * xscale, 0.0, advance);
            const double y = std::clamp((p.y - BodyTop) * scale, 0.0, font.baseheight);
            return Point{x, y};
        };
        Drawing d;
        for (const auto& stroke : g.strokes) {
            for (size_t i = 1; i < stroke.size(); ++i) {
                d.segments.push_back({fit(stroke[i - 1]), fit(stroke[i])});
            }
        }
        out.push_back(d);
    }
    return out;
}

std::vector<NamedDrawing> symbolDrawings() {
    return {
        {"electrical_symbol/resistor1.cad", resistor()},
        {"electrical_symbol/battery.cad", battery()},
        {"mechanical_symbol/hex_nut.cad", hexNut()},
        {"drafting_symbol/centre_mark.cad", centreMark()},
        {"drawing_template/title_block_border.cad", titleBlockBorder()},
    };
}

const Drawing& symbolDrawing(const std::string& path) {
    static const std::vector<NamedDrawing> all = symbolDrawings();
    for (const NamedDrawing& n : all) {
        if (n.path == path) {
            return n.drawing;
        }
    }
    throw std::out_of_range("no library drawing " + path);
}

} // namespace library
