// The wizards' pictures (the reference and measurement leaders, the hatch patterns, the pocket
// wizard's pages with the zig-zag pocket order, the two font previews, the two electrical
// symbols) and the twelve colour swatches of the material window.
#include "sketch.h"

#include "librarydrawings.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QPainterPath>

namespace datagen {
namespace {

constexpr int kLeaderW = 201, kLeaderH = 121;
constexpr int kZigzagW = 161, kZigzagH = 113;
constexpr int kPreviewW = 201, kPreviewH = 57;
constexpr int kSwatchSide = 33;
constexpr int kHatchSide = 88;
constexpr int kSymbolW = 73, kSymbolH = 97;

// A thin dashed line carrying a dimension out from the drawing.
void extension(QPainter& p, QPointF a, QPointF b) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kGhost, 1, Qt::DotLine));
    p.drawLine(a, b);
    p.restore();
}

// The reference leader: arrow head A wide and B high, then a rectangle C long and D high or a
// circle of diameter C.
QImage referenceLeader(bool rectangular) {
    Sketch s(kLeaderW, kLeaderH);
    s.frame();
    QPainter& p = s.p();
    const QPointF tip(22, 64);
    const double headBase = 48, headHalf = 12, shaftEnd = 110;
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kAccent);
    p.drawPolygon(QPolygonF(
        {tip, QPointF(headBase, tip.y() - headHalf), QPointF(headBase, tip.y() + headHalf)}));
    p.setPen(QPen(kAccent, 2));
    p.drawLine(QPointF(headBase, tip.y()), QPointF(shaftEnd, tip.y()));
    p.setBrush(Qt::NoBrush);
    // A: along the head, below it; B: across the head, left of it.
    extension(p, tip, QPointF(tip.x(), 94));
    extension(p, QPointF(headBase, tip.y() + headHalf), QPointF(headBase, 94));
    s.dimension(QPointF(tip.x(), 90), QPointF(headBase, 90), "A", QPointF(35, 100));
    extension(p, QPointF(headBase, tip.y() - headHalf), QPointF(6, tip.y() - headHalf));
    extension(p, QPointF(headBase, tip.y() + headHalf), QPointF(6, tip.y() + headHalf));
    s.dimension(QPointF(10, tip.y() - headHalf), QPointF(10, tip.y() + headHalf), "B",
                QPointF(10, 42));
    p.setPen(QPen(kAccent, 2));
    if (rectangular) {
        const QRectF box(shaftEnd, 46, 60, 36);
        p.drawRect(box);
        extension(p, box.topLeft(), QPointF(box.left(), 30));
        extension(p, box.topRight(), QPointF(box.right(), 30));
        s.dimension(QPointF(box.left(), 34), QPointF(box.right(), 34), "C", QPointF(140, 24));
        extension(p, box.topRight(), QPointF(184, box.top()));
        extension(p, box.bottomRight(), QPointF(184, box.bottom()));
        s.dimension(QPointF(180, box.top()), QPointF(180, box.bottom()), "D", QPointF(191, 64));
    } else {
        const QRectF circle(shaftEnd, tip.y() - 30, 60, 60);
        p.drawEllipse(circle);
        extension(p, QPointF(circle.left(), tip.y()), QPointF(circle.left(), 20));
        extension(p, QPointF(circle.right(), tip.y()), QPointF(circle.right(), 20));
        s.dimension(QPointF(circle.left(), 24), QPointF(circle.right(), 24), "C", QPointF(140, 14));
    }
    s.text(QRectF(0, 104, kLeaderW - 4, 15),
           rectangular ? "Rectangular identifier" : "Circular identifier",
           font(11, false, Face::Condensed), Qt::AlignRight | Qt::AlignVCenter);
    return s.finish();
}

// The measurement leader between two points: extension lines E clear of the points and D long,
// arrowheads A long and B wide, and the gap C in the dimension line for the measure.
QImage measurementLeader() {
    Sketch s(kLeaderW, kLeaderH);
    s.frame();
    QPainter& p = s.p();
    const double left = 36, right = 166, pointsY = 100, e = 88, top = 40, mid = 58;
    const double head = 22, halfHead = 7, gap = 18;
    const double centre = (left + right) / 2;
    s.mark(QPointF(left, pointsY), kInk, 2);
    s.mark(QPointF(right, pointsY), kInk, 2);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kAccent, 2));
    p.setBrush(Qt::NoBrush);
    for (double x : {left, right}) {
        p.drawLine(QPointF(x, e), QPointF(x, top));
    }
    for (int side : {1, -1}) {
        const double tip = side > 0 ? left : right, base = tip + side * head;
        p.drawPolygon(QPolygonF({QPointF(tip, mid), QPointF(base, mid - halfHead),
                                 QPointF(base, mid + halfHead)}));
        p.drawLine(QPointF(base, mid), QPointF(centre - side * gap, mid));
    }
    // C: the gap, above; D: an extension line, at the right; E: the clearance, at the left.
    s.dimension(QPointF(centre - gap, 24), QPointF(centre + gap, 24), "C", QPointF(centre, 14));
    extension(p, QPointF(right, top), QPointF(190, top));
    extension(p, QPointF(right, e), QPointF(190, e));
    s.dimension(QPointF(186, top), QPointF(186, e), "D", QPointF(195, 64));
    extension(p, QPointF(left, e), QPointF(10, e));
    extension(p, QPointF(left, pointsY), QPointF(10, pointsY));
    s.dimension(QPointF(14, e), QPointF(14, pointsY), "E", QPointF(24, 110));
    s.text(QRectF(60, 104, 80, 15), "A, B: arrow", font(11, false, Face::Condensed),
           Qt::AlignCenter);
    return s.finish();
}

// A hatch pattern sample: parallel solid lines, single or doubled, across a square frame.
QImage hatchPattern(bool doubled) {
    Sketch s(kHatchSide, kHatchSide);
    s.frame();
    QPainter& p = s.p();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1.5));
    p.setClipRect(QRectF(4, 4, kHatchSide - 8, kHatchSide - 8));
    for (int k = -kHatchSide; k < kHatchSide; k += 12) {
        p.drawLine(QPointF(k, kHatchSide), QPointF(k + kHatchSide, 0));
        if (doubled) {
            p.drawLine(QPointF(k + 4, kHatchSide), QPointF(k + 4 + kHatchSide, 0));
        }
    }
    return s.finish();
}

// The zig-zag order "top to bottom and left to right" inside the pocket's window.
QImage zigzag() {
    Sketch s(kZigzagW, kZigzagH);
    s.frame();
    QPainter& p = s.p();
    const QRectF window(12, 12, 136, 88);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.drawRect(window);
    const double top = 22, bottom = 90;
    QPainterPath path(QPointF(24, top));
    bool down = true;
    for (double x = 24; x <= 136; x += 16) {
        path.lineTo(x, down ? bottom : top);
        if (x + 16 <= 136) {
            path.lineTo(x + 16, down ? bottom : top);
        }
        down = !down;
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kAccent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    down = true;
    for (double x = 24; x <= 136; x += 16) {
        const double from = down ? 48 : 64, to = down ? 64 : 48;
        s.arrow(QPointF(x, from), QPointF(x, to), kTool, 2.0, 7.0);
        down = !down;
    }
    s.mark(QPointF(24, top), QColor(0, 150, 0), 3);
    s.mark(window.topLeft(), kInk, 2);
    s.mark(window.bottomRight(), kInk, 2);
    s.text(QRectF(1, 0, 12, 12), "1", font(10, true), Qt::AlignCenter);
    s.text(QRectF(148, 100, 12, 12), "2", font(10, true), Qt::AlignCenter);
    return s.finish();
}

// ---- the pocket wizard's pages (130 x 110, the revolution steps 176 x 100, the tab 280 x 160)

constexpr int kPocketW = 130, kPocketH = 110;

enum class PocketStep { Pick, Sized, Full, Outer };

// A shape being pocketed: the source outline in navy, the rings in red, and the click.
void pocketShape(Sketch& s, PocketStep step, bool circle) {
    QPainter& p = s.p();
    p.setRenderHint(QPainter::Antialiasing, true);
    const QPointF c(kPocketW / 2.0, kPocketH / 2.0);
    auto outline = [&](double grow) {
        if (circle) {
            p.drawEllipse(c, 34 + grow, 34 + grow);
        } else {
            p.drawRoundedRect(
                QRectF(c.x() - 46 - grow, c.y() - 32 - grow, 92 + 2 * grow, 64 + 2 * grow),
                std::max(0.0, 8 + grow), std::max(0.0, 8 + grow));
        }
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kAccent, 2));
    outline(0);
    p.setPen(QPen(kTool, 1.5));
    switch (step) {
    case PocketStep::Pick:
        s.pointer(QPointF(c.x() + (circle ? 24 : 38), c.y() + (circle ? 24 : 26)));
        return;
    case PocketStep::Sized:
        for (int k = 1; k <= 3; ++k) {
            outline(-5.0 * k);
        }
        break;
    case PocketStep::Full:
        for (int k = 1; k <= 6; ++k) {
            outline(-5.0 * k);
        }
        break;
    case PocketStep::Outer:
        for (int k = 1; k <= 3; ++k) {
            outline(5.0 * k);
        }
        break;
    }
    s.mark(QPointF(c.x() + (step == PocketStep::Outer ? (circle ? 44 : 56) : 10), c.y()),
           QColor(0, 150, 0), 2.5);
}

QImage pocketPicture(PocketStep step, bool circle) {
    Sketch s(kPocketW, kPocketH);
    s.frame();
    pocketShape(s, step, circle);
    return s.finish();
}

// The lathe steps: the contour along the axis, its first object picked, the passes cut.
QImage revolutionStep(int step) {
    constexpr int W = 176, H = 100;
    Sketch s(W, H);
    s.frame();
    QPainter& p = s.p();
    p.setRenderHint(QPainter::Antialiasing, true);
    const double axis = 82;
    p.setPen(QPen(kGhost, 1, Qt::DashDotLine));
    p.drawLine(QPointF(6, axis), QPointF(W - 6, axis));
    QPainterPath contour(QPointF(20, 30));
    contour.lineTo(70, 30);
    contour.quadTo(90, 30, 96, 48);
    contour.lineTo(150, 48);
    contour.lineTo(150, axis);
    if (step == 3) {
        p.setPen(QPen(kTool, 1));
        for (double y = 18; y < 46; y += 6) {
            p.drawLine(QPointF(150, y), QPointF(y < 30 ? 20 : 90, y));
        }
    }
    p.setPen(QPen(kAccent, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(contour);
    if (step >= 2) {
        p.setPen(QPen(QColor(0, 150, 0), 3));
        p.drawLine(QPointF(20, 30), QPointF(70, 30));
    }
    if (step == 2) {
        s.pointer(QPointF(44, 31));
    }
    s.text(QRectF(4, axis + 2, 60, 14), "z", font(11, true), Qt::AlignLeft | Qt::AlignVCenter);
    return s.finish();
}

// The tab in section: the part held to the stock by a bridge the tool leaves.
QImage tabSection() {
    constexpr int W = 280, H = 160;
    Sketch s(W, H);
    s.frame();
    QPainter& p = s.p();
    const QColor stock(205, 175, 120), edge(140, 110, 60);
    p.setPen(QPen(edge, 1));
    p.setBrush(stock);
    // The part on the left, the waste on the right, the cut between them with its tab.
    p.drawRect(QRectF(20, 50, 110, 70));
    p.drawRect(QRectF(150, 50, 110, 70));
    p.drawRect(QRectF(130, 95, 20, 25));
    s.dimension(QPointF(130, 130), QPointF(150, 130), "W", QPointF(140, 144));
    s.dimension(QPointF(158, 95), QPointF(158, 120), "D", QPointF(170, 108));
    s.text(QRectF(8, 130, 110, 14), "W : tab width", font(11), Qt::AlignLeft | Qt::AlignVCenter);
    s.text(QRectF(8, 144, 110, 14), "D : tab depth", font(11), Qt::AlignLeft | Qt::AlignVCenter);
    s.arrow(QPointF(140, 14), QPointF(140, 44), kTool, 2.0, 7.0);
    s.text(QRectF(0, 4, W - 4, 14), "tool", font(11), Qt::AlignRight | Qt::AlignVCenter);
    return s.finish();
}

// The font previews: a sample line laid out from the library's own glyphs of the font (Outline
// drawn with a fine pen, Verdana with a broader one), so the preview shows what Insert Text
// puts into the drawing.
QImage fontPreview(bool outline) {
    Sketch s(kPreviewW, kPreviewH);
    QPainter& p = s.p();
    const std::vector<library::Font> fonts = library::textFonts();
    const library::Font& font = fonts[outline ? 0 : 1];
    const std::vector<library::Drawing> glyphs =
        library::fittedGlyphs(std::string(MIVELTA_HERSHEY_DIR) + "/" + font.jhf, font);
    const std::string sample = "AaBb 123";
    double width = 0.0;
    for (char c : sample) {
        width += font.advances[c - 32];
    }
    const double margin = 6.0;
    const double scale =
        std::min((kPreviewW - 2 * margin) / width, (kPreviewH - 2 * margin) / font.baseheight);
    const QPointF origin((kPreviewW - width * scale) / 2.0,
                         (kPreviewH - font.baseheight * scale) / 2.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kAccent, outline ? 1.2 : 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    double x = 0.0;
    for (char c : sample) {
        for (const library::Segment& g : glyphs[c - 32].segments) {
            p.drawLine(origin + QPointF((x + g.from.x) * scale, g.from.y * scale),
                       origin + QPointF((x + g.to.x) * scale, g.to.y * scale));
        }
        x += font.advances[c - 32];
    }
    return s.finish();
}

// An electrical symbol of the library, as its window shows it: its segments centred in the
// frame at a scale that fits.
QImage symbolPicture(const std::string& path) {
    Sketch s(kSymbolW, kSymbolH);
    QPainter& p = s.p();
    const library::Drawing& d = library::symbolDrawing(path);
    double w = 0.0;
    double h = 0.0;
    for (const library::Segment& g : d.segments) {
        w = std::max({w, g.from.x, g.to.x});
        h = std::max({h, g.from.y, g.to.y});
    }
    const double scale = std::min((kSymbolW - 24.0) / w, (kSymbolH - 16.0) / h);
    const QPointF origin((kSymbolW - w * scale) / 2.0, (kSymbolH - h * scale) / 2.0);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const library::Segment& g : d.segments) {
        p.drawLine(origin + QPointF(g.from.x * scale, g.from.y * scale),
                   origin + QPointF(g.to.x * scale, g.to.y * scale));
    }
    return s.finish();
}

// A flat sample of one colour with a thin border, so that white shows on white.
QImage swatch(const QColor& c) {
    Sketch s(kSwatchSide, kSwatchSide, c);
    s.frame(QColor(100, 100, 100));
    return s.finish();
}

} // namespace

std::vector<Picture> wizardPictures() {
    return {
        {"leadrefpic1.bmp", [] { return referenceLeader(true); }},
        {"leadrefpic2.bmp", [] { return referenceLeader(false); }},
        {"leadmeaspic.bmp", measurementLeader},
        {"hatch_pic1.bmp", [] { return hatchPattern(false); }},
        {"hatch_pic2.bmp", [] { return hatchPattern(true); }},
        {"pocket_zigzag_pic5.bmp", zigzag},
        {"pocket_circ_pic1.bmp", [] { return pocketPicture(PocketStep::Pick, true); }},
        {"pocket_circ_pic2.bmp", [] { return pocketPicture(PocketStep::Sized, true); }},
        {"pocket_circ_pic3.bmp", [] { return pocketPicture(PocketStep::Full, true); }},
        {"pocket_circ_pic4.bmp", [] { return pocketPicture(PocketStep::Outer, true); }},
        {"pocket_cont_pic1.bmp", [] { return pocketPicture(PocketStep::Pick, false); }},
        {"pocket_cont_pic2.bmp", [] { return pocketPicture(PocketStep::Sized, false); }},
        {"pocket_cont_pic3.bmp", [] { return pocketPicture(PocketStep::Full, false); }},
        {"pocket_cont_pic4.bmp", [] { return pocketPicture(PocketStep::Outer, false); }},
        {"pocket_rev_pic1.bmp", [] { return revolutionStep(1); }},
        {"pocket_rev_pic2.bmp", [] { return revolutionStep(2); }},
        {"pocket_rev_pic3.bmp", [] { return revolutionStep(3); }},
        {"pocket_tab_pic.bmp", tabSection},
        {"outline_pic.bmp", [] { return fontPreview(true); }},
        {"verdana_pic.bmp", [] { return fontPreview(false); }},
        {"elec_resistor1.bmp", [] { return symbolPicture("electrical_symbol/resistor1.cad"); }},
        {"elec_battery.bmp", [] { return symbolPicture("electrical_symbol/battery.cad"); }},
    };
}

std::vector<Picture> swatchPictures() {
    struct Swatch {
        const char* name;
        QColor colour;
    };
    // File names as the colour window loads them: Burgundy is "Purple", Blue "LightBlue" and
    // Grey "LightGrey".
    static const Swatch swatches[] = {
        {"DarkBlue.JPG", QColor(0, 30, 120)}, {"LightBlue.JPG", QColor(30, 100, 230)},
        {"Red.JPG", QColor(215, 20, 20)},     {"Purple.JPG", QColor(128, 0, 32)},
        {"Yellow.JPG", QColor(250, 215, 0)},  {"Orange.JPG", QColor(255, 130, 0)},
        {"Green.JPG", QColor(0, 140, 50)},    {"Beige.JPG", QColor(225, 205, 160)},
        {"DarkGrey.JPG", QColor(80, 80, 80)}, {"LightGrey.JPG", QColor(175, 175, 175)},
        {"Black.JPG", QColor(0, 0, 0)},       {"White.JPG", QColor(255, 255, 255)},
    };
    std::vector<Picture> out;
    for (const Swatch& sw : swatches) {
        const QColor c = sw.colour;
        out.push_back({sw.name, [c] { return swatch(c); }});
    }
    return out;
}

} // namespace datagen
