// The configuration panel's page pictures: the three language flags, the two units on a ruler,
// the work piece with its width and height, the depths of cut in a section through the stock,
// the tool diameter, where the tool's Z origin lies, and the clearance height. Each is drawn at
// the size of its picture box on the panel.
#include "sketch.h"

#include <QPainterPath>
#include <QPolygonF>

namespace datagen {
namespace {

const QColor kStock(214, 182, 132);    // the material, in section
const QColor kStockEdge(150, 115, 70); // its outline
const QColor kSteel(175, 180, 190);    // the cutter
const QColor kSteelEdge(90, 95, 105);  // its outline
const QColor kRough(230, 150, 60);     // roughing passes
const QColor kFinish(60, 150, 90);     // finishing passes

// A filled box with its outline: the stock in section, a cutter.
void filledBox(QPainter& p, const QRect& r, const QColor& fill, const QColor& edge) {
    p.fillRect(r, fill);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
}

// ---- flags (60 x 40)

constexpr int kFlagW = 60, kFlagH = 40;

QImage flagEnglish() {
    Sketch s(kFlagW, kFlagH, QColor(1, 33, 105));
    QPainter& p = s.p();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The saltires, white under red, then the crosses.
    p.setPen(QPen(Qt::white, 8));
    p.drawLine(0, 0, kFlagW, kFlagH);
    p.drawLine(0, kFlagH, kFlagW, 0);
    p.setPen(QPen(QColor(200, 16, 46), 3));
    p.drawLine(0, 0, kFlagW, kFlagH);
    p.drawLine(0, kFlagH, kFlagW, 0);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(QRect(0, 14, kFlagW, 12), Qt::white);
    p.fillRect(QRect(24, 0, 12, kFlagH), Qt::white);
    p.fillRect(QRect(0, 16, kFlagW, 8), QColor(200, 16, 46));
    p.fillRect(QRect(26, 0, 8, kFlagH), QColor(200, 16, 46));
    s.frame(kInk);
    return s.finish();
}

QImage flagFrench() {
    Sketch s(kFlagW, kFlagH);
    QPainter& p = s.p();
    p.fillRect(QRect(0, 0, 20, kFlagH), QColor(0, 35, 149));
    p.fillRect(QRect(40, 0, 20, kFlagH), QColor(237, 41, 57));
    s.frame(kInk);
    return s.finish();
}

QImage flagSpanish() {
    Sketch s(kFlagW, kFlagH, QColor(170, 21, 27));
    QPainter& p = s.p();
    p.fillRect(QRect(0, 10, kFlagW, 20), QColor(241, 191, 0));
    s.frame(kInk);
    return s.finish();
}

// ---- units (200 x 110): a ruler with centimetres along its top edge and inches along its bottom

QImage units() {
    constexpr int W = 200, H = 110;
    Sketch s(W, H);
    s.frame();
    QPainter& p = s.p();
    const QRect ruler(10, 28, 180, 52);
    p.fillRect(ruler, QColor(250, 240, 190));
    p.setPen(kInk);
    p.drawRect(ruler);
    // 180 pixels are 6 cm (30 per cm) and 2.36 inches (76.2 per inch).
    p.setPen(kAccent);
    for (int mm = 0; mm <= 60; ++mm) {
        const int x = ruler.left() + mm * 3;
        const int len = mm % 10 == 0 ? 12 : mm % 5 == 0 ? 8 : 4;
        p.drawLine(x, ruler.top(), x, ruler.top() + len);
    }
    p.setPen(kTool);
    for (int sixteenth = 0; sixteenth * 76.2 / 16 <= 180; ++sixteenth) {
        const int x = ruler.left() + int(sixteenth * 76.2 / 16 + 0.5);
        const int len = sixteenth % 16 == 0  ? 12
                        : sixteenth % 8 == 0 ? 9
                        : sixteenth % 4 == 0 ? 6
                                             : 3;
        p.drawLine(x, ruler.bottom(), x, ruler.bottom() - len);
    }
    // Each number just right of its tick: centimetres under the top ticks, inches above the
    // bottom ones.
    for (int cm = 1; cm <= 5; ++cm) {
        s.text(QRectF(ruler.left() + cm * 30 + 2, ruler.top() + 8, 14, 12), QString::number(cm),
               font(10, true, Face::Condensed), Qt::AlignLeft, kAccent);
    }
    for (int in = 1; in <= 2; ++in) {
        s.text(QRectF(ruler.left() + in * 76.2 + 2, ruler.bottom() - 20, 14, 12),
               QString::number(in), font(10, true, Face::Condensed), Qt::AlignLeft, kTool);
    }
    s.text(QRectF(0, 5, W, 22), "SI (cm)", font(13, true), Qt::AlignCenter, kAccent);
    s.text(QRectF(0, 83, W, 22), "Imperial (inch)", font(13, true), Qt::AlignCenter, kTool);
    return s.finish();
}

// ---- work piece (260 x 170): the sheet on the machine bed with its width and height

QImage workPiece() {
    constexpr int W = 260, H = 170;
    Sketch s(W, H);
    s.frame();
    QPainter& p = s.p();
    p.setRenderHint(QPainter::Antialiasing, true);
    // The sheet in perspective: top face and front edge.
    const QPolygonF top({QPointF(40, 40), QPointF(230, 40), QPointF(200, 120), QPointF(10, 120)});
    p.setPen(QPen(kStockEdge, 1.2));
    p.setBrush(kStock);
    p.drawPolygon(top);
    p.setBrush(kStockEdge);
    p.drawPolygon(
        QPolygonF({QPointF(10, 120), QPointF(200, 120), QPointF(200, 128), QPointF(10, 128)}));
    p.drawPolygon(
        QPolygonF({QPointF(200, 120), QPointF(230, 40), QPointF(230, 48), QPointF(200, 128)}));
    // The origin at the sheet's corner.
    s.mark(QPointF(40, 40), kTool, 2.0);
    s.text(QRectF(4, 22, 60, 14), "(0, 0)", font(10, true, Face::Condensed), Qt::AlignLeft, kTool);
    // Width along the front, height along the side.
    s.arrow(QPointF(105, 146), QPointF(10, 146), kMeasure, 1.0, 5.0);
    s.arrow(QPointF(105, 146), QPointF(200, 146), kMeasure, 1.0, 5.0);
    s.text(QRectF(70, 149, 70, 16), "Width", font(12, true), Qt::AlignCenter, kMeasure);
    s.arrow(QPointF(232, 86), QPointF(246, 48), kMeasure, 1.0, 5.0);
    s.arrow(QPointF(232, 86), QPointF(216, 124), kMeasure, 1.0, 5.0);
    s.text(QRectF(196, 130, 64, 16), "Height", font(12, true), Qt::AlignCenter, kMeasure);
    return s.finish();
}

// ---- depths of cut (220 x 190): a pocket in section with its roughing and finishing passes

QImage depths() {
    constexpr int W = 220, H = 190;
    Sketch s(W, H);
    s.frame();
    QPainter& p = s.p();
    const int surface = 44, left = 62, right = 112;
    const int finishTop = 120; // where the finish cycle starts
    const int bottom = 150;    // the depth of cut
    filledBox(p, QRect(8, surface, W - 16, H - 8 - surface), kStock, kStockEdge);
    // Roughing passes down to the finish depth, finishing passes below it.
    for (int y = surface; y < finishTop; y += 19) {
        p.fillRect(QRect(left, y, right - left, 18), kRough);
    }
    for (int y = finishTop; y < bottom; y += 10) {
        p.fillRect(QRect(left, y, right - left, 9), kFinish);
    }
    // The cutter above the pocket.
    filledBox(p, QRect(left + 6, 8, right - left - 12, 34), kSteel, kSteelEdge);
    const QFont small = font(10, true, Face::Condensed);
    // Left: the whole depth of cut; right: where the finish cycle starts and the two passes.
    s.dimension(QPointF(40, surface), QPointF(40, bottom), "", QPointF(40, 96));
    s.text(QRectF(10, 154, 90, 28), "Depth of Cut", small, Qt::AlignLeft | Qt::AlignVCenter,
           kMeasure);
    s.dimension(QPointF(126, surface), QPointF(126, finishTop), "", QPointF(126, 80));
    s.text(QRectF(132, 8, 84, 34), "Finish Depth\nof Cut", small, Qt::AlignLeft | Qt::AlignBottom,
           kMeasure);
    s.text(QRectF(132, 46, 84, 30), "Roughing\nper Pass", small, Qt::AlignLeft | Qt::AlignTop,
           kRough.darker(140));
    s.text(QRectF(132, 122, 84, 30), "Finishing\nper Pass", small, Qt::AlignLeft | Qt::AlignTop,
           kFinish.darker(130));
    return s.finish();
}

// ---- tool diameter (210 x 112): an end mill seen from the side with its diameter

QImage toolDiameter() {
    constexpr int W = 210, H = 112;
    Sketch s(W, H);
    s.frame();
    QPainter& p = s.p();
    // Shank, then the fluted part with its helix.
    p.fillRect(QRect(40, 6, 40, 40), kSteel);
    p.fillRect(QRect(40, 46, 40, 40), QColor(150, 155, 165));
    p.setPen(kSteelEdge);
    p.drawRect(QRect(40, 6, 40, 80));
    p.setRenderHint(QPainter::Antialiasing, true);
    for (int y = 46; y < 86; y += 10) {
        p.drawLine(QPointF(40, y + 8), QPointF(80, y));
    }
    s.arrow(QPointF(60, 98), QPointF(40, 98), kMeasure, 1.0, 5.0);
    s.arrow(QPointF(60, 98), QPointF(80, 98), kMeasure, 1.0, 5.0);
    p.setPen(QPen(kMeasure, 1, Qt::DashLine));
    p.drawLine(40, 86, 40, 104);
    p.drawLine(80, 86, 80, 104);
    s.text(QRectF(92, 30, 112, 40), "Tool\nDiameter", font(13, true), Qt::AlignLeft, kMeasure);
    return s.finish();
}

// ---- tool origin (210 x 200): Z = 0 at the clearance height or at the work surface

QImage toolOrigin() {
    constexpr int W = 210, H = 200;
    Sketch s(W, H);
    s.frame();
    QPainter& p = s.p();
    const int clearance = 70, surface = 130;
    filledBox(p, QRect(8, surface, W - 16, 62), kStock, kStockEdge);
    // The cutter resting at the clearance height.
    filledBox(p, QRect(30, 10, 24, clearance - 10), kSteel, kSteelEdge);
    p.setPen(QPen(kTool, 1, Qt::DashLine));
    p.drawLine(8, clearance, W - 8, clearance);
    p.drawLine(8, surface, W - 8, surface);
    s.text(QRectF(64, clearance - 34, 140, 32), "Z = 0 at the\nClearance Height",
           font(11, true, Face::Condensed), Qt::AlignLeft | Qt::AlignBottom, kTool);
    s.text(QRectF(64, surface - 34, 140, 32), "or Z = 0 at the\nMaterial Work Surface",
           font(11, true, Face::Condensed), Qt::AlignLeft | Qt::AlignBottom, kTool);
    s.arrow(QPointF(42, 120), QPointF(42, 92), kMeasure, 1.0, 5.0);
    s.text(QRectF(14, 150, 180, 32), "Z up is positive", font(11, true, Face::Condensed),
           Qt::AlignCenter, kInk);
    return s.finish();
}

// ---- clearance (210 x 254): the tool lifted above the stock between cuts

QImage clearanceHeight() {
    constexpr int W = 210, H = 254;
    Sketch s(W, H);
    s.frame();
    QPainter& p = s.p();
    const int surface = 170, tip = 90;
    filledBox(p, QRect(8, surface, W - 16, 76), kStock, kStockEdge);
    // The cut already made, and the rapid move above it at the clearance height.
    p.fillRect(QRect(110, surface, 30, 30), Qt::white);
    filledBox(p, QRect(40, 20, 26, tip - 20), kSteel, kSteelEdge);
    p.setPen(QPen(kTool, 1, Qt::DashLine));
    p.drawLine(66, tip, 190, tip);
    s.arrow(QPointF(80, tip - 12), QPointF(180, tip - 12), kTool, 1.0, 6.0);
    s.text(QRectF(70, tip - 44, 130, 28), "Rapid Move", font(11, true, Face::Condensed),
           Qt::AlignCenter, kTool);
    s.dimension(QPointF(53, tip), QPointF(53, surface), "", QPointF(53, 130));
    s.text(QRectF(64, 112, 140, 40), "Clearance to\nMaterial", font(12, true),
           Qt::AlignLeft | Qt::AlignVCenter, kMeasure);
    return s.finish();
}

} // namespace

std::vector<Picture> configurationPagePictures() {
    return {
        {"config_flag_en.bmp", flagEnglish},       {"config_flag_fr.bmp", flagFrench},
        {"config_flag_es.bmp", flagSpanish},       {"config_units.bmp", units},
        {"config_workpiece.bmp", workPiece},       {"config_depths.bmp", depths},
        {"config_tooldiameter.bmp", toolDiameter}, {"config_toolorigin.bmp", toolOrigin},
        {"config_clearance.bmp", clearanceHeight},
    };
}

} // namespace datagen
