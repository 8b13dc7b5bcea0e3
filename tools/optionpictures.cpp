// The options-panel pictures: how a rotation or move is given, the selection mode, duplicate on
// and off, and the four ways of placing a parabola. Each is drawn at the size of its picture box.
#include "sketch.h"

#include <cmath>

#include <QPainterPath>

namespace datagen {
namespace {

// Picture boxes of the options panel.
constexpr int kInputW = 73, kInputH = 41;
constexpr int kSelectW = 41, kSelectH = 41;
constexpr int kDuplicateW = 81, kDuplicateH = 41;
constexpr int kParabolaW = 77, kParabolaH = 39;

QImage typedInput() {
    Sketch s(kInputW, kInputH);
    s.frame();
    s.text(QRectF(2, 1, kInputW - 4, 13), "Typed Value", font(10, true, Face::Condensed));
    QPainter& p = s.p();
    // A sunken edit box holding a number and the text cursor.
    p.fillRect(QRect(6, 16, 61, 20), Qt::white);
    p.setPen(QColor(110, 110, 110));
    p.drawLine(6, 16, 66, 16);
    p.drawLine(6, 16, 6, 35);
    p.setPen(QColor(225, 225, 225));
    p.drawLine(7, 35, 66, 35);
    p.drawLine(66, 17, 66, 35);
    s.text(QRectF(10, 17, 54, 18), "12.50", font(12, false, Face::Mono), Qt::AlignVCenter);
    p.setPen(kInk);
    p.drawLine(49, 19, 49, 32);
    return s.finish();
}

QImage rotateByLine() {
    Sketch s(kInputW, kInputH);
    s.frame();
    s.text(QRectF(2, 1, kInputW - 4, 13), "Rotate by Line", font(10, true, Face::Condensed));
    QPainter& p = s.p();
    const QPointF pivot(10, 36);
    const double angle = 25.0 * M_PI / 180.0;
    const QPointF end(pivot.x() + 52 * std::cos(angle), pivot.y() - 52 * std::sin(angle));
    p.setPen(QPen(kGhost, 1, Qt::DashLine));
    p.drawLine(pivot, QPointF(66, 36));
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kAccent, 2));
    p.drawLine(pivot, end);
    // The turn from the old direction to the picked line.
    p.setPen(QPen(kMeasure, 1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(pivot.x() - 26, pivot.y() - 26, 52, 52), 0, 22 * 16);
    s.mark(pivot, kTool, 1.5);
    s.pointer(QPointF(50, pivot.y() - 40 * std::tan(angle)));
    return s.finish();
}

QImage moveByMouse() {
    Sketch s(kInputW, kInputH);
    s.frame();
    s.text(QRectF(2, 1, kInputW - 4, 13), "Move by Mouse", font(10, true, Face::Condensed));
    QPainter& p = s.p();
    p.setPen(QPen(kGhost, 1, Qt::DashLine));
    p.drawRect(6, 17, 16, 16);
    p.setPen(QPen(kAccent, 2));
    p.drawRect(QRectF(50, 18, 15, 15));
    s.arrow(QPointF(14, 25), QPointF(56, 25), kMeasure, 1.0, 5.0);
    s.mark(QPointF(14, 25), kTool, 1.5);
    return s.finish();
}

QImage selectByWindow() {
    Sketch s(kSelectW, kSelectH);
    s.frame();
    QPainter& p = s.p();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kAccent, 1.5));
    p.drawEllipse(QPointF(11, 16), 5, 5);
    p.drawLine(QPointF(17, 24), QPointF(26, 8));
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(kInk, 1, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(3, 3, 27, 25);
    s.pointer(QPointF(30, 28));
    return s.finish();
}

QImage selectBySegment() {
    Sketch s(kSelectW, kSelectH);
    s.frame();
    QPainter& p = s.p();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kGhost, 1.2));
    p.drawLine(QPointF(4, 30), QPointF(13, 9));
    p.drawLine(QPointF(28, 26), QPointF(37, 6));
    p.setPen(QPen(kAccent, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(13, 9), QPointF(28, 26));
    s.pointer(QPointF(20, 17));
    return s.finish();
}

QImage duplicate(bool on) {
    Sketch s(kDuplicateW, kDuplicateH);
    s.frame();
    s.text(QRectF(2, 1, kDuplicateW - 4, 13), on ? "Duplicate ON" : "Duplicate OFF",
           font(10, true, Face::Condensed), Qt::AlignCenter, on ? kAccent : kInk);
    QPainter& p = s.p();
    if (on) {
        // The source stays where it was and a copy is made.
        p.setPen(QPen(kInk, 2));
        p.drawRect(QRectF(9, 18, 15, 15));
    } else {
        p.setPen(QPen(kGhost, 1, Qt::DashLine));
        p.drawRect(8, 17, 16, 16);
    }
    s.arrow(QPointF(28, 25), QPointF(52, 25), kMeasure, 1.0, 5.0);
    p.setPen(QPen(kAccent, 2));
    p.drawRect(QRectF(57, 18, 15, 15));
    return s.finish();
}

// A parabola through its end points and its vertex, opening upward on screen (vertical) or to
// the right (horizontal), with the points or the tangent that place it.
QImage parabola(bool horizontal, bool tangent) {
    Sketch s(kParabolaW, kParabolaH);
    s.frame();
    QPainter& p = s.p();
    // The curve fills the left of the picture; the right names the way it is placed.
    auto at = [horizontal](double t) {
        // t runs from -1 to 1 along the curve; the vertex is at t = 0.
        return horizontal ? QPointF(7 + 34 * t * t, 19 + 14 * t)
                          : QPointF(24 + 17 * t, 33 - 23 * t * t);
    };
    QPainterPath path(at(-1));
    for (int i = -19; i <= 20; ++i) {
        path.lineTo(at(i / 20.0));
    }
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(kAccent, 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    if (tangent) {
        // The tangent at the last end comes from an existing object.
        const QPointF e = at(1.0);
        const QPointF d = at(1.0) - at(0.95);
        const double len = std::hypot(d.x(), d.y());
        const QPointF u(d.x() / len, d.y() / len);
        p.setPen(QPen(kMeasure, 2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(e - u * 9, e + u * 9);
        s.mark(at(-1.0));
        s.mark(e);
        s.text(QRectF(48, 2, 29, 35), "2 pts\n+ tan", font(10, true, Face::Condensed));
    } else {
        s.mark(at(-1.0));
        s.mark(at(0.0));
        s.mark(at(1.0));
        s.text(QRectF(48, 2, 29, 35), "3 pts", font(10, true, Face::Condensed));
    }
    return s.finish();
}

} // namespace

std::vector<Picture> optionPictures() {
    return {
        {"inp_num.bmp", typedInput},
        {"inp_rot_line.bmp", rotateByLine},
        {"inp_trans.bmp", moveByMouse},
        {"sel_win.bmp", selectByWindow},
        {"sel_seg.bmp", selectBySegment},
        {"dupli_on.bmp", [] { return duplicate(true); }},
        {"dupli_off.bmp", [] { return duplicate(false); }},
        {"para_hori_3pts.bmp", [] { return parabola(true, false); }},
        {"para_verti_3pts.bmp", [] { return parabola(false, false); }},
        {"para_hori_2pts_tang.bmp", [] { return parabola(true, true); }},
        {"para_verti_2pts_tang.bmp", [] { return parabola(false, true); }},
    };
}

} // namespace datagen
