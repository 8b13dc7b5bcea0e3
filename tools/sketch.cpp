// Drawing helpers of the picture generator: fonts, the picture and its painter, arrows, dimension
// marks and the mouse pointer.
#include "sketch.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>

namespace datagen {

QFont font(int pixels, bool bold, Face face) {
    // Indexed by the numeric value of Face, so the order must match the enum: Sans 0, Condensed 1,
    // Mono 2.
    static const char* const families[] = {"DejaVu Sans", "DejaVu Sans Condensed",
                                           "DejaVu Sans Mono"};
    QFont f(QString::fromLatin1(families[static_cast<int>(face)]));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

Sketch::Sketch(int width, int height, const QColor& background)
    : image_(width, height, QImage::Format_RGB32) {
    image_.fill(background);
    // The painter starts only once the image exists and is filled. It stays open until finish(),
    // so callers draw through p() and the helpers in any order, later strokes covering earlier
    // ones.
    painter_.begin(&image_);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    painter_.setPen(QPen(kInk, 1.0));
}

Sketch::~Sketch() {
    // After finish() the painter is already inactive; this covers a sketch dropped without it.
    if (painter_.isActive()) {
        painter_.end();
    }
}

QImage Sketch::finish() {
    // Ends painting before the image is copied out, so p() and the helpers can no longer draw
    // afterwards.
    painter_.end();
    return image_;
}

void Sketch::text(const QRectF& box, const QString& s, const QFont& f, int flags,
                  const QColor& colour) {
    // A text wider than its box is set smaller rather than cut.
    auto widest = [&s](const QFont& font) {
        qreal w = 0;
        for (const QString& line : s.split('\n')) {
            w = std::max(w, QFontMetricsF(font).horizontalAdvance(line));
        }
        return w;
    };
    QFont fitted = f;
    // Only the width is fitted, by the widest line, one pixel at a time: a 10 pixel font tries 9,
    // 8 and 7, then stops even if the text is still too wide.
    while (fitted.pixelSize() > 7 && widest(fitted) > box.width()) {
        fitted.setPixelSize(fitted.pixelSize() - 1);
    }
    // Saving and restoring keeps the caller's own pen and font, since p() exposes this same
    // painter.
    painter_.save();
    painter_.setFont(fitted);
    painter_.setPen(colour);
    painter_.drawText(box, flags, s);
    painter_.restore();
}

void Sketch::frame(const QColor& colour) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(QPen(colour, 1.0));
    painter_.setBrush(Qt::NoBrush);
    // A one-pixel outline covers one pixel more than the given size, so a 73 by 41 picture gets
    // its edges on columns 0 and 72, rows 0 and 40.
    painter_.drawRect(0, 0, width() - 1, height() - 1);
    painter_.restore();
}

void Sketch::arrow(QPointF from, QPointF to, const QColor& colour, qreal width, qreal head) {
    const qreal dx = to.x() - from.x();
    const qreal dy = to.y() - from.y();
    const qreal len = std::hypot(dx, dy);
    // Coincident points give no direction, and dividing by the length would fail.
    if (len <= 0.0) {
        return;
    }
    const QPointF u(dx / len, dy / len);
    const QPointF n(-u.y(), u.x());
    // The shaft stops at the base of the head so its flat end cannot blunt the tip. From (14, 25)
    // to (56, 25) with head 5, the base is (51, 25) and the corners lie 2.5 above and below it.
    const QPointF base = to - u * head;
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(from, base);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colour);
    painter_.drawPolygon(QPolygonF({to, base + n * (head * 0.5), base - n * (head * 0.5)}));
    painter_.restore();
}

void Sketch::dimension(QPointF a, QPointF b, const QString& label, QPointF labelAt) {
    // Two arrows run outward from the middle, putting a head at each end; if a equals b, only the
    // label is drawn.
    const QPointF mid = (a + b) / 2.0;
    arrow(mid, a, kMeasure, 1.0, 4.0);
    arrow(mid, b, kMeasure, 1.0, 4.0);
    text(QRectF(labelAt.x() - 8, labelAt.y() - 7, 16, 14), label, font(11, true), Qt::AlignCenter,
         kMeasure);
}

void Sketch::mark(QPointF at, const QColor& colour, qreal half) {
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(colour);
    // The extra 1 centres the square on the pixel at the point: half 2 at x = 40 spans 38 to 43,
    // which is pixels 38 to 42.
    painter_.drawRect(QRectF(at.x() - half, at.y() - half, 2 * half + 1, 2 * half + 1));
    painter_.restore();
}

void Sketch::pointer(QPointF tip) {
    // The classic pointer: a white arrow with a black outline, 11 pixels tall.
    const QPointF o = tip;
    QPolygonF shape({o, o + QPointF(0, 11), o + QPointF(3, 8), o + QPointF(5, 12),
                     o + QPointF(7, 11), o + QPointF(5, 7), o + QPointF(8, 7)});
    painter_.save();
    painter_.setRenderHint(QPainter::Antialiasing, false);
    painter_.setPen(QPen(Qt::black, 1.0));
    painter_.setBrush(Qt::white);
    painter_.drawPolygon(shape);
    painter_.restore();
}

} // namespace datagen
