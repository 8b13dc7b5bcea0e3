// The configuration panel's quick-setting pictures: each material on the mill and on the lathe,
// each motor combination, and each controller with a few lines of G-code in its style.
#include "sketch.h"

#include <cstdint>

#include <QLinearGradient>
#include <QPainterPath>
#include <QStringList>

namespace datagen {
namespace {

// Picture boxes of the quick-setting page: material, motor, controller.
constexpr int kPanelW = 265;
// The drawing code uses fixed coordinates fitted to these sizes. The material captions, for
// example, start at 136 and are 124 wide, so they end at 260 inside the 265 of the panel.
constexpr int kMaterialH = 81, kMotorH = 97, kControllerH = 121;

// ---- materials ----

enum class Stock { SoftPlastic, HardPlastic, ParticleBoard, HardWood, Aluminum, Steel };

struct Material {
    const char* file; // without ".bmp"
    const char* name;
    Stock stock;
    int rpm;
};

// The table must outlive the list of pictures, whose callables refer to these entries. The file
// text is also the stem of two output names, one for the mill and one for the lathe.
const Material kMaterials[] = {
    {"config_mat_sftplast", "Soft Plastic", Stock::SoftPlastic, 24000},
    {"config_mat_hrdplast", "Hard Plastic", Stock::HardPlastic, 16500},
    {"config_mat_partwood", "Particle Board", Stock::ParticleBoard, 24000},
    {"config_mat_hardwood", "Hard Wood", Stock::HardWood, 18000},
    {"config_mat_alumi", "Aluminum", Stock::Aluminum, 7500},
    {"config_mat_steel", "Steel", Stock::Steel, 3500},
};

// Fills `shape` with the look of the stock: a base colour and its texture.
void paintStock(QPainter& p, const QPainterPath& shape, Stock stock) {
    // Gradients and textures are laid over the bounding rectangle, and the clip cuts them to the
    // shape, so the loops below may run past its edges.
    const QRectF r = shape.boundingRect();
    p.save();
    p.setClipPath(shape);
    p.setRenderHint(QPainter::Antialiasing, true);
    QLinearGradient shade(r.topLeft(), r.bottomLeft());
    switch (stock) {
    case Stock::SoftPlastic:
        shade.setColorAt(0, QColor(235, 248, 252));
        shade.setColorAt(1, QColor(170, 215, 230));
        p.fillRect(r, shade);
        break;
    case Stock::HardPlastic:
        shade.setColorAt(0, QColor(200, 220, 245));
        shade.setColorAt(0.3, QColor(120, 160, 215));
        shade.setColorAt(1, QColor(70, 105, 170));
        p.fillRect(r, shade);
        break;
    case Stock::ParticleBoard: {
        p.fillRect(r, QColor(214, 182, 132));
        // Chips: a fixed pseudo-random scatter, the same at every build.
        uint32_t seed = 12345u;
        // A linear congruential generator: the unsigned arithmetic wraps at 32 bits by definition.
        // Bits 16 to 30 are used because the low bits repeat after short periods. The first draw
        // gives 21468, which in a face 100 wide is column 68.
        auto next = [&seed] {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 16) & 0x7fffu;
        };
        // One chip for six square units: the 100 by 24 front of the slab gets 400. The remainders
        // below need a shape at least one unit wide and high, since a zero divisor is undefined.
        for (int i = 0; i < int(r.width() * r.height() / 6); ++i) {
            const double x = r.left() + next() % int(r.width());
            const double y = r.top() + next() % int(r.height());
            const int tone = int(next() % 3);
            p.fillRect(QRectF(x, y, 2, 1), tone == 0   ? QColor(160, 120, 70)
                                           : tone == 1 ? QColor(235, 210, 165)
                                                       : QColor(185, 145, 95));
        }
        break;
    }
    case Stock::HardWood:
        p.fillRect(r, QColor(150, 90, 45));
        p.setPen(QPen(QColor(105, 58, 25), 1.2));
        for (double y = r.top() + 3; y < r.bottom(); y += 5) {
            QPainterPath grain(QPointF(r.left(), y));
            grain.cubicTo(r.left() + r.width() * 0.3, y - 3, r.left() + r.width() * 0.6, y + 3,
                          r.right(), y);
            p.drawPath(grain);
        }
        break;
    case Stock::Aluminum:
        shade.setColorAt(0, QColor(240, 240, 245));
        shade.setColorAt(0.5, QColor(190, 192, 200));
        shade.setColorAt(1, QColor(150, 152, 160));
        p.fillRect(r, shade);
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        for (double y = r.top() + 2; y < r.bottom(); y += 3) {
            p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        }
        break;
    case Stock::Steel:
        shade.setColorAt(0, QColor(150, 155, 165));
        shade.setColorAt(1, QColor(70, 74, 82));
        p.fillRect(r, shade);
        p.setPen(QPen(QColor(45, 48, 55), 1));
        // A line rises to the right by the full height, so the first one starts that far left of
        // the shape; otherwise the upper left corner would stay bare.
        for (double x = r.left() - r.height(); x < r.right(); x += 6) {
            p.drawLine(QPointF(x, r.bottom()), QPointF(x + r.height(), r.top()));
        }
        break;
    }
    // The clip has to go before the outline is drawn, because half of the pen's width lies outside
    // the path and would be cut off.
    p.restore();
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    p.restore();
}

// A router bit seen from the side, its tip at `tip`.
void routerBit(QPainter& p, QPointF tip) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(190, 190, 195));
    // The parts stack upwards from the tip: the point takes 2 units, the flutes the next 16 and
    // the shank the last 18, 36 in all. With the tip at y 37 the bit just fits below the top edge
    // of the picture.
    p.drawRect(QRectF(tip.x() - 5, tip.y() - 36, 10, 18)); // shank
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(QRectF(tip.x() - 4, tip.y() - 18, 8, 16)); // flutes
    p.setPen(QPen(QColor(230, 230, 235), 1));
    for (int i = 0; i < 3; ++i) {
        // Gives 16, 11 and 6 above the tip; the strokes slope by 3 and stay inside the flutes'
        // rectangle.
        const double y = tip.y() - 16 + i * 5;
        p.drawLine(QPointF(tip.x() - 3, y + 3), QPointF(tip.x() + 3, y));
    }
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(120, 120, 130));
    p.drawPolygon(
        QPolygonF({QPointF(tip.x() - 4, tip.y() - 2), QPointF(tip.x() + 4, tip.y() - 2), tip}));
    p.restore();
}

QImage materialPicture(const Material& m, bool lathe) {
    Sketch s(kPanelW, kMaterialH);
    s.frame();
    QPainter& p = s.p();
    if (lathe) {
        // Chuck, turning stock and the cutting insert below it.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(90, 92, 100));
        p.drawRect(QRectF(8, 14, 18, 54));
        // The two jaws are drawn before the stock, which covers 2 units of each, so they appear to
        // grip it.
        p.drawRect(QRectF(26, 24, 8, 8));
        p.drawRect(QRectF(26, 50, 8, 8));
        QPainterPath stock;
        stock.addRect(QRectF(26, 30, 86, 22));
        stock.addEllipse(QRectF(106, 30, 12, 22));
        // The end ellipse overlaps the bar between 106 and 112. The default odd-even rule would
        // treat that overlap as a hole; with the winding rule, simplified() merges both into one
        // outline with no line across the stock.
        stock.setFillRule(Qt::WindingFill);
        paintStock(p, stock.simplified(), m.stock);
        p.setPen(QPen(kMeasure, 1.2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
        // this runs from 30 to 150 degrees over the top. Its left end lies near (101.6, 32.5),
        // where the arrow is put.
        p.drawArc(QRectF(100, 24, 24, 34), 30 * 16, 120 * 16);
        s.arrow(QPointF(104, 28), QPointF(101, 31), kMeasure, 1.0, 4.0);
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(200, 170, 40));
        // The insert's point is at 53, just under the stock, whose lower edge is at 52.
        p.drawPolygon(QPolygonF({QPointF(80, 53), QPointF(74, 66), QPointF(88, 66)}));
        p.setBrush(QColor(120, 120, 130));
        p.drawRect(QRectF(72, 66, 18, 10));
    } else {
        // A slab seen from above the front edge, the bit cutting a groove into it.
        QPainterPath top(QPointF(10, 44));
        // The three faces share corners and must be changed together: the back edge is shifted 14
        // right and 14 up from the front one, and the side keeps the front's height of 24.
        top.lineTo(24, 30);
        top.lineTo(124, 30);
        top.lineTo(110, 44);
        top.closeSubpath();
        QPainterPath front;
        front.addRect(QRectF(10, 44, 100, 24));
        QPainterPath side(QPointF(110, 44));
        side.lineTo(124, 30);
        side.lineTo(124, 54);
        side.lineTo(110, 68);
        side.closeSubpath();
        // Painted face by face, so shading and texture start anew in the bounds of each and the
        // edges between them get outlined.
        paintStock(p, front, m.stock);
        paintStock(p, top, m.stock);
        paintStock(p, side, m.stock);
        p.save();
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(0, 0, 0, 150), 3, Qt::SolidLine, Qt::RoundCap));
        // The groove runs halfway between the back edge at 30 and the front edge at 44. It stops 2
        // short of the bit's tip and is drawn first, so that the bit lies over its end.
        p.drawLine(QPointF(36, 37), QPointF(70, 37));
        p.restore();
        routerBit(p, QPointF(72, 37));
    }
    s.text(QRectF(136, 8, 124, 20), m.name, font(15, true), Qt::AlignLeft | Qt::AlignVCenter);
    s.text(QRectF(136, 32, 124, 16), lathe ? "Lathe turning" : "Milling", font(12),
           Qt::AlignLeft | Qt::AlignVCenter);
    s.text(QRectF(136, 52, 124, 16), QString("Spindle %1 rpm").arg(m.rpm), font(12),
           Qt::AlignLeft | Qt::AlignVCenter, kMeasure);
    return s.finish();
}

// ---- motors ----

struct MotorSet {
    const char* file; // without ".bmp"
    const char* name;
    // X and Y share one flag, so the two flags give four combinations, and the table below holds
    // them all.
    bool servoXY;
    bool servoZ;
};

const MotorSet kMotors[] = {
    {"config_mot_3stp0svr", "Stepper X-Y-Z", false, false},
    {"config_mot_xystp_zsvr", "Stepper X, Y, X-Y and servo Z", false, true},
    {"config_mot_zstp_xysvr", "Servo X, Y, X-Y and stepper Z", true, false},
    {"config_mot_0stp3svr", "Servo X-Y-Z", true, true},
};

// One motor centred on `c`: a square stepper with its mounting holes, or a long servo with its
// encoder cap.
void motor(QPainter& p, QPointF c, bool servo) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(200, 200, 205));
    // The shaft starts 30 left of the centre and meets the body at 21 left, in both kinds. A servo
    // reaches 27 to the right of the centre and a stepper 17.
    p.drawRect(QRectF(c.x() - 30, c.y() - 3, 9, 6)); // shaft
    if (servo) {
        p.setBrush(QColor(40, 70, 140));
        p.drawRect(QRectF(c.x() - 21, c.y() - 14, 38, 28));
        p.setBrush(QColor(230, 190, 40));
        p.drawRect(QRectF(c.x() + 17, c.y() - 11, 10, 22));
        p.setPen(QPen(QColor(255, 255, 255, 160), 1));
        p.drawLine(QPointF(c.x() - 18, c.y() - 10), QPointF(c.x() + 14, c.y() - 10));
    } else {
        p.setBrush(QColor(80, 82, 90));
        p.drawRect(QRectF(c.x() - 21, c.y() - 16, 32, 32));
        p.setBrush(QColor(150, 152, 160));
        // The stepper's body runs from 21 left to 11 right, so its middle is 5 left of the centre;
        // the holes sit 11 to either side of that middle, at -16 and 6.
        for (const QPointF& d :
             {QPointF(-16, -11), QPointF(6, -11), QPointF(-16, 11), QPointF(6, 11)}) {
            p.drawEllipse(c + d, 2, 2);
        }
        p.setBrush(QColor(55, 57, 64));
        p.drawRect(QRectF(c.x() + 11, c.y() - 13, 6, 26));
    }
    p.restore();
}

QImage motorPicture(const MotorSet& m, bool lathe) {
    Sketch s(kPanelW, kMotorH);
    s.frame();
    struct Axis {
        const char* name;
        bool servo;
    };
    std::vector<Axis> axes;
    QString title;
    if (lathe) {
        axes = {{"X", m.servoXY}, {"Z", m.servoZ}};
        // The table's names speak of Y, which the lathe picture does not show, so its title is put
        // together here. In the mixed case servoZ alone settles it, because X is then the other
        // kind.
        if (m.servoXY == m.servoZ) {
            title = m.servoZ ? "Lathe: servo X-Z" : "Lathe: stepper X-Z";
        } else {
            title = m.servoZ ? "Lathe: stepper X, servo Z" : "Lathe: servo X, stepper Z";
        }
    } else {
        axes = {{"X", m.servoXY}, {"Y", m.servoXY}, {"Z", m.servoZ}};
        title = m.name;
    }
    s.text(QRectF(6, 3, kPanelW - 12, 18), title, font(13, true), Qt::AlignCenter);
    // Three axes give slots of about 88.3 with centres near 44, 132 and 221; two give 132.5 with
    // centres near 66 and 199.
    const double slot = double(kPanelW) / double(axes.size());
    for (size_t i = 0; i < axes.size(); ++i) {
        const double cx = slot * (double(i) + 0.5);
        // Moved 4 right to make up for the shaft: a stepper then reaches 26 left and 21 right of
        // the slot's centre, a servo 26 left and 31 right.
        motor(s.p(), QPointF(cx + 4, 44), axes[i].servo);
        s.text(QRectF(cx - slot / 2, 63, slot, 15), QString("%1 axis").arg(axes[i].name),
               font(12, true), Qt::AlignCenter);
        s.text(QRectF(cx - slot / 2, 78, slot, 15), axes[i].servo ? "servo" : "stepper", font(12),
               Qt::AlignCenter, axes[i].servo ? QColor(40, 70, 140) : kInk);
    }
    return s.finish();
}

// ---- controllers ----

struct Controller {
    const char* file; // without ".bmp"
    const char* name;
    // When false, feed words are left out of the sample altogether and feedSameLine has no effect.
    bool issueF;
    bool g61g64;
    // Chooses between G1 and G01 for the motion words; the G61 line is not affected.
    bool shortWords;
    bool lineNumbers;
    bool feedSameLine;
    bool lathe;
};

// The six flags are given by position, so their order has to follow the struct: two swapped
// columns would still compile and only change the sample text.
const Controller kControllers[] = {
    {"config_cnc_emc2", "EMC2 Linux", true, true, true, false, false, false},
    {"config_cnc_maxnc", "MAXNC", true, false, true, true, true, false},
    {"config_cnc_elu860", "Elu 860", false, true, false, false, false, false},
    {"config_cnc_mach3", "Mach 3", true, true, false, true, true, false},
    {"config_cnc_mach4", "Mach 4", true, true, false, true, true, false},
    {"config_cnc_fanuc", "Fanuc", true, true, false, true, true, false},
    {"config_cnc_haas", "Haas", true, true, false, true, true, false},
    {"config_cnc_mazak", "Mazak", true, true, false, true, true, false},
    {"config_cnc_fendrix", "Fendrix CNC", false, true, false, true, true, false},
    {"config_cnc_fendrix_lathe", "Fendrix CNC (lathe)", false, true, false, true, true, true},
};

// A few moves written the way the controller's preset makes the G-code.
QStringList sampleCode(const Controller& c) {
    struct Move {
        int group; // 0 rapid, 1 feed, 2 arc; -1 a plain command
        const char* words;
        const char* feed;
    };
    // A null feed marks a move that takes no F word, as the rapid ones and the plain command do
    // here.
    const std::vector<Move> mill = {{-1, "G61", nullptr},
                                    {0, "Z0.200", nullptr},
                                    {0, "X1.000 Y2.000", nullptr},
                                    {1, "Z-0.125", "F30.0"},
                                    {2, "X3.000 Y2.000 I1.000 J0.000", "F45.0"}};
    const std::vector<Move> lathe = {{-1, "G61", nullptr},
                                     {0, "X1.000 Z0.100", nullptr},
                                     {1, "X0.900", "F10.0"},
                                     {1, "Z-2.000", "F20.0"},
                                     {0, "X1.200", nullptr}};
    QStringList lines;
    int number = 10;
    auto add = [&](const QString& text) {
        // The number advances only when a line is really added, so a left-out G61 makes no gap:
        // the MAXNC sample starts with "N10 G0 Z0.200" and goes on with N20.
        lines << (c.lineNumbers ? QString("N%1 %2").arg(number).arg(text) : text);
        number += 10;
    };
    for (const Move& m : c.lathe ? lathe : mill) {
        if (m.group < 0) {
            if (c.g61g64) {
                add(m.words);
            }
            continue;
        }
        const QString g = QString(c.shortWords ? "G%1" : "G0%1").arg(m.group);
        const QString motion = g + " " + m.words;
        if (m.feed == nullptr || !c.issueF) {
            add(motion);
        } else if (c.feedSameLine) {
            add(motion + " " + m.feed);
        } else {
            // Controllers with a feed line of its own get it ahead of the move it applies to: EMC2
            // shows "F30.0" and then "G1 Z-0.125".
            add(m.feed);
            add(motion);
        }
    }
    return lines;
}

QImage controllerPicture(const Controller& c) {
    Sketch s(kPanelW, kControllerH, QColor(24, 32, 42));
    QPainter& p = s.p();
    p.fillRect(QRect(0, 0, kPanelW, 22), QColor(60, 75, 95));
    s.text(QRectF(6, 2, kPanelW - 12, 18), c.name, font(13, true), Qt::AlignLeft | Qt::AlignVCenter,
           Qt::white);
    s.text(QRectF(6, 2, kPanelW - 12, 18), "G-code", font(11), Qt::AlignRight | Qt::AlignVCenter,
           QColor(200, 210, 225));
    const QStringList lines = sampleCode(c);
    for (int i = 0; i < lines.size(); ++i) {
        // The longest sample is seven lines: G61, two rapid moves, and two cuts with a feed line
        // each. The last starts at 24 + 6 * 13 = 102 and ends at 115, within the height of 121;
        // longer samples would need a smaller step.
        s.text(QRectF(6, 24 + i * 13, kPanelW - 8, 13), lines[i], font(10, false, Face::Mono),
               Qt::AlignLeft | Qt::AlignVCenter, QColor(130, 235, 150));
    }
    // Called after the title bar's fill, which starts at the upper left corner and would cover
    // what was drawn there before it.
    s.frame(QColor(60, 75, 95));
    return s.finish();
}

} // namespace

// Nothing is drawn here: an entry pairs a file name with a callable that paints the picture when
// it is run. The tables give 12 material, 8 motor and 10 controller pictures.
std::vector<Picture> configurationPictures() {
    std::vector<Picture> out;
    // Being QStrings, these turn the additions below into string joins; two plain character
    // pointers could not be added.
    const QString bmp = ".bmp", lathe = "_lathe.bmp";
    for (const Material& m : kMaterials) {
        // The callable keeps a reference to the table entry, which lives as long as the program.
        // The loop variable must stay a reference too, since a copy would be gone before the
        // callable is run.
        out.push_back({m.file + bmp, [&m] { return materialPicture(m, false); }});
        out.push_back({m.file + lathe, [&m] { return materialPicture(m, true); }});
    }
    for (const MotorSet& m : kMotors) {
        out.push_back({m.file + bmp, [&m] { return motorPicture(m, false); }});
        out.push_back({m.file + lathe, [&m] { return motorPicture(m, true); }});
    }
    for (const Controller& c : kControllers) {
        // One picture per row: the lathe controller is a row of its own with its own file name, so
        // no "_lathe" variant is added here.
        out.push_back({c.file + bmp, [&c] { return controllerPicture(c); }});
    }
    return out;
}

} // namespace datagen
