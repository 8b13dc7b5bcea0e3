// Colours, fonts, the canvas and the pictures of the form library. The canvas rasterises the GDI
// rules itself straight into a QImage (no antialiasing, LineTo leaves its end pixel, shapes leave
// their right and bottom edges) and clips far-off coordinates in 64 bits before drawing.
#include "vcl/graphics.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "vcl/qtbridge.h"

struct TCanvasImpl {
    QImage own;
    QImage* target = nullptr;
    std::function<void()> changed;
    TPoint penPos;

    QImage* image() { return target != nullptr ? target : &own; }
    const QImage* image() const { return target != nullptr ? target : &own; }
    void notify() {
        if (changed) {
            changed();
        }
    }
};

// The size is kept apart from the image so that Width can be set before Height.
struct TGraphicImpl {
    QImage image;
    int width = 0;
    int height = 0;
};

// ---- colours

namespace {

// Windows-7-like values for the system colours, by their Windows colour index.
const TColor kSystemPalette[] = {
    RGBColor(200, 200, 200), // scroll bar
    RGBColor(0, 0, 0),       // background (desktop)
    RGBColor(153, 180, 209), // active caption
    RGBColor(191, 205, 219), // inactive caption
    RGBColor(240, 240, 240), // menu
    RGBColor(255, 255, 255), // window
    RGBColor(100, 100, 100), // window frame
    RGBColor(0, 0, 0),       // menu text
    RGBColor(0, 0, 0),       // window text
    RGBColor(0, 0, 0),       // caption text
    RGBColor(180, 180, 180), // active border
    RGBColor(244, 247, 252), // inactive border
    RGBColor(171, 171, 171), // application work space
    RGBColor(0, 120, 215),   // highlight
    RGBColor(255, 255, 255), // highlight text
    RGBColor(240, 240, 240), // button face
    RGBColor(160, 160, 160), // button shadow
    RGBColor(109, 109, 109), // grey text
    RGBColor(0, 0, 0),       // button text
    RGBColor(67, 78, 84),    // inactive caption text
    RGBColor(255, 255, 255), // button highlight
    RGBColor(105, 105, 105), // 3D dark shadow
    RGBColor(227, 227, 227), // 3D light
    RGBColor(0, 0, 0),       // info text
    RGBColor(255, 255, 225), // info background
    RGBColor(0, 0, 0),       // (unused index)
    RGBColor(0, 102, 204),   // hot light
    RGBColor(185, 209, 234), // gradient active caption
    RGBColor(215, 228, 242), // gradient inactive caption
    RGBColor(51, 153, 255),  // menu highlight
    RGBColor(240, 240, 240), // menu bar
};

// The colour as an opaque 0xAARRGGBB pixel.
uint32_t pixelOf(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return 0xFF000000u | (uint32_t(GetRValue(rgb)) << 16) | (uint32_t(GetGValue(rgb)) << 8) |
           uint32_t(GetBValue(rgb));
}

} // namespace

TColor ColorToRGB(TColor c) {
    if (c >= 0) {
        return c;
    }
    const uint32_t index = uint32_t(c) & 0x7FFFFFFFu;
    const uint32_t count = sizeof(kSystemPalette) / sizeof(kSystemPalette[0]);
    return index < count ? kSystemPalette[index] : clBlack;
}

namespace vcl {

QColor toQColor(TColor c) {
    if (c == clNone) {
        return QColor(Qt::transparent);
    }
    const TColor rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor fromQColor(const QColor& c) {
    return RGBColor(c.red(), c.green(), c.blue());
}

QFont toQFont(const TFont& f) {
    QFont q;
    q.setFamilies({qs(TFont::FamilyFor(f.GetName(), f.GetPitch()))});
    const int h = std::abs(f.GetHeight());
    q.setPixelSize(h > 0 ? h : 11);
    const TFontStyles s = f.GetStyle();
    q.setBold(s.Contains(fsBold));
    q.setItalic(s.Contains(fsItalic));
    q.setUnderline(s.Contains(fsUnderline));
    q.setStrikeOut(s.Contains(fsStrikeOut));
    return q;
}

} // namespace vcl

// ---- fonts

TFont::TFont() = default;

std::string TFont::FamilyFor(const std::string& name, TFontPitch pitch) {
    // The forms were laid out for Windows fonts; one condensed family keeps their text widths.
    if (name.rfind("DejaVu", 0) == 0) {
        return name;
    }
    return pitch == fpFixed ? "DejaVu Sans Mono" : "DejaVu Sans Condensed";
}

void TFont::changed() {
    if (OnChange) {
        OnChange(this);
    }
}

void TFont::SetName(std::string v) {
    if (v != name_) {
        name_ = std::move(v);
        changed();
    }
}

void TFont::SetHeight(int v) {
    if (v != height_) {
        height_ = v;
        changed();
    }
}

int TFont::GetSize() const {
    // Points at PixelsPerInch, rounded half away from zero.
    const long long ppi = PixelsPerInch > 0 ? PixelsPerInch : 96;
    const long long h = std::llabs(height_);
    return int((h * 72 + ppi / 2) / ppi);
}

void TFont::SetSize(int v) {
    const long long ppi = PixelsPerInch > 0 ? std::min(PixelsPerInch, 1 << 16) : 96;
    const long long p = std::llabs(v);
    SetHeight(int(std::min<long long>((p * ppi + 36) / 72, 1 << 20)));
}

void TFont::SetPitch(TFontPitch v) {
    if (v != pitch_) {
        pitch_ = v;
        changed();
    }
}

void TFont::SetColor(TColor v) {
    if (v != color_) {
        color_ = v;
        changed();
    }
}

void TFont::SetStyle(TFontStyles v) {
    if (v != style_) {
        style_ = v;
        changed();
    }
}

void TFont::Assign(const TFont& other) {
    if (&other == this) {
        return;
    }
    const bool differs = name_ != other.name_ || height_ != other.height_ ||
                         color_ != other.color_ || style_ != other.style_ || pitch_ != other.pitch_;
    name_ = other.name_;
    height_ = other.height_;
    color_ = other.color_;
    style_ = other.style_;
    pitch_ = other.pitch_;
    if (differs) {
        changed();
    }
}

// ---- rasterising into 32-bit images

namespace {

using i64 = long long;
__extension__ typedef __int128 i128;

i128 floorDiv(i128 a, i128 b) { // b > 0
    i128 q = a / b;
    if (a % b != 0 && a < 0) {
        --q;
    }
    return q;
}

i128 ceilDiv(i128 a, i128 b) { // b > 0
    i128 q = a / b;
    if (a % b != 0 && a > 0) {
        ++q;
    }
    return q;
}

// Direct access to the pixels of an image in one of the two 32-bit formats drawn into.
struct Surface {
    uchar* bits = nullptr;
    qsizetype stride = 0;
    int w = 0;
    int h = 0;
    bool opaque = true; // RGB32: the top byte stays 0xFF

    bool valid() const { return bits != nullptr && w > 0 && h > 0; }
    uint32_t* row(i64 y) const { return reinterpret_cast<uint32_t*>(bits + y * stride); }
    void put(i64 x, i64 y, uint32_t px) const {
        if (x >= 0 && y >= 0 && x < w && y < h) {
            row(y)[x] = px;
        }
    }
    // Paints x0..x1 (inclusive) of row y, clipped.
    void span(i64 x0, i64 x1, i64 y, uint32_t px) const {
        if (y < 0 || y >= h) {
            return;
        }
        x0 = std::max<i64>(x0, 0);
        x1 = std::min<i64>(x1, w - 1);
        if (x0 > x1) {
            return;
        }
        std::fill(row(y) + x0, row(y) + x1 + 1, px);
    }
    // Paints the inclusive rectangle, clipped.
    void rect(i64 x0, i64 y0, i64 x1, i64 y1, uint32_t px) const {
        y0 = std::max<i64>(y0, 0);
        y1 = std::min<i64>(y1, h - 1);
        for (i64 y = y0; y <= y1; ++y) {
            span(x0, x1, y, px);
        }
    }
};

// Brings the image into a format the rasteriser writes (images loaded from files may be
// indexed) and detaches it once, so later writes go to this image alone.
Surface surfaceOf(QImage* img) {
    Surface s;
    if (img == nullptr || img->isNull()) {
        return s;
    }
    if (img->format() != QImage::Format_RGB32 &&
        img->format() != QImage::Format_ARGB32_Premultiplied) {
        *img = img->convertToFormat(img->hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                           : QImage::Format_RGB32);
    }
    s.bits = img->bits();
    s.stride = img->bytesPerLine();
    s.w = img->width();
    s.h = img->height();
    s.opaque = img->format() == QImage::Format_RGB32;
    return s;
}

// On/off runs of the styled one-pixel pens, as GDI draws them, folded into a bit mask.
struct Dashes {
    uint32_t mask = 0; // bit k: pixel k of the period is painted
    int period = 0;
};

Dashes dashesFor(TPenStyle style) {
    static const int dash[] = {18, 6};
    static const int dot[] = {3, 3};
    static const int dashDot[] = {9, 6, 3, 6};
    static const int dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const int* runs = nullptr;
    int count = 0;
    switch (style) {
    case psDash:
        runs = dash;
        count = 2;
        break;
    case psDot:
        runs = dot;
        count = 2;
        break;
    case psDashDot:
        runs = dashDot;
        count = 4;
        break;
    case psDashDotDot:
        runs = dashDotDot;
        count = 6;
        break;
    default:
        return Dashes{};
    }
    Dashes d;
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < runs[i]; ++k, ++d.period) {
            if (i % 2 == 0) {
                d.mask |= 1u << d.period;
            }
        }
    }
    return d;
}

// A one-pixel Bresenham line that paints its start pixel and leaves out its end pixel. Only the
// steps inside the image are walked: the first and last visible steps are found by division in
// 128 bits, so any int coordinates are handled at once and without overflow. `phase` continues
// a dash pattern from a previous segment.
void thinLine(const Surface& s, i64 x0, i64 y0, i64 x1, i64 y1, uint32_t px, const Dashes& dashes,
              i64 phase) {
    const i64 dx = x1 - x0;
    const i64 dy = y1 - y0;
    const i64 adx = std::llabs(dx);
    const i64 ady = std::llabs(dy);
    if (adx == 0 && ady == 0) {
        return;
    }
    const bool xMajor = adx >= ady;
    const i64 a0 = xMajor ? x0 : y0;
    const i64 b0 = xMajor ? y0 : x0;
    const i64 sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const i64 sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 da = std::max(adx, ady);
    const i64 db = std::min(adx, ady);
    const i64 aSize = xMajor ? s.w : s.h;
    const i64 bSize = xMajor ? s.h : s.w;

    // Step i (0..da-1) paints a = a0 + sa*i, b = b0 + sb*off(i), with
    // off(i) = floor((2*i*db + da - 1) / (2*da)): the nearest minor position, ties toward the
    // start.
    i64 lo = 0;
    i64 hi = da - 1;
    if (sa > 0) {
        lo = std::max(lo, -a0);
        hi = std::min(hi, aSize - 1 - a0);
    } else {
        lo = std::max(lo, a0 - (aSize - 1));
        hi = std::min(hi, a0);
    }
    if (lo > hi) {
        return;
    }
    const i64 offLo = std::max<i64>(0, sb > 0 ? -b0 : b0 - (bSize - 1));
    const i64 offHi = sb > 0 ? bSize - 1 - b0 : b0;
    if (offHi < offLo) {
        return;
    }
    if (db == 0) {
        if (offLo > 0) {
            return;
        }
    } else {
        const i128 first = ceilDiv(i128(2) * da * offLo - da + 1, i128(2) * db);
        const i128 last = floorDiv(i128(2) * da * (offHi + 1) - da, i128(2) * db);
        lo = i64(std::max<i128>(lo, first));
        hi = i64(std::min<i128>(hi, last));
        if (lo > hi) {
            return;
        }
    }

    const i128 n = i128(2) * lo * db + da - 1;
    i64 off = i64(n / (i128(2) * da));
    i64 rem = i64(n % (i128(2) * da));
    const i64 twoDa = 2 * da;
    const i64 twoDb = 2 * db;
    for (i64 i = lo; i <= hi; ++i) {
        if (dashes.period == 0 || ((dashes.mask >> ((phase + i) % dashes.period)) & 1u) != 0) {
            const i64 a = a0 + sa * i;
            const i64 b = b0 + sb * off;
            if (xMajor) {
                s.put(a, b, px);
            } else {
                s.put(b, a, px);
            }
        }
        rem += twoDb;
        if (rem >= twoDa) {
            rem -= twoDa;
            ++off;
        }
    }
}

struct PointF {
    double x;
    double y;
};

// Even-odd fill of a polygon given in pixel-edge coordinates: a pixel is painted when its centre
// is inside (left and top edges in, right and bottom edges out). Only the image's rows are walked.
void fillPolygon(const Surface& s, const PointF* p, int n, uint32_t px) {
    if (n < 3) {
        return;
    }
    double minY = p[0].y;
    double maxY = p[0].y;
    for (int i = 1; i < n; ++i) {
        minY = std::min(minY, p[i].y);
        maxY = std::max(maxY, p[i].y);
    }
    const double yFirst = std::ceil(std::clamp(minY - 0.5, -1.0, double(s.h)));
    const double yEnd = std::ceil(std::clamp(maxY - 0.5, -1.0, double(s.h)));
    // A row crosses each edge at most once. The crossings of small polygons (every wide line is
    // a quad) stay on the stack: the canvas fills one per pen step.
    constexpr int SmallPolygon = 8;
    double local[SmallPolygon];
    std::vector<double> heap;
    double* xs = local;
    if (n > SmallPolygon) {
        heap.resize(size_t(n));
        xs = heap.data();
    }
    for (i64 y = std::max<i64>(0, i64(yFirst)); y < i64(yEnd) && y < s.h; ++y) {
        const double yc = double(y) + 0.5;
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const PointF& a = p[i];
            const PointF& b = p[(i + 1) % n];
            if ((a.y <= yc && yc < b.y) || (b.y <= yc && yc < a.y)) {
                xs[count++] = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            }
        }
        if (count == 2) { // a convex row: no sort needed for two crossings
            if (xs[1] < xs[0]) {
                std::swap(xs[0], xs[1]);
            }
        } else {
            std::sort(xs, xs + count);
        }
        for (int k = 0; k + 1 < count; k += 2) {
            const double l = std::ceil(std::clamp(xs[k] - 0.5, -1.0, double(s.w)));
            const double r = std::ceil(std::clamp(xs[k + 1] - 0.5, -1.0, double(s.w))) - 1;
            s.span(i64(l), i64(r), y, px);
        }
    }
}

// A pen wider than one pixel: the band around the line between the pixel centres, flat caps
// through the start pixel and short of the end pixel.
void wideLine(const Surface& s, i64 x0, i64 y0, i64 x1, i64 y1, int width, uint32_t px) {
    if (x0 == x1 && y0 == y1) {
        return;
    }
    double ax = double(x0) + 0.5;
    double ay = double(y0) + 0.5;
    double bx = double(x1) + 0.5;
    double by = double(y1) + 0.5;
    const double len = std::hypot(bx - ax, by - ay);
    const double ux = (bx - ax) / len;
    const double uy = (by - ay) / len;
    ax -= 0.5 * ux;
    ay -= 0.5 * uy;
    bx -= 0.5 * ux;
    by -= 0.5 * uy;
    const double hx = -uy * width / 2.0;
    const double hy = ux * width / 2.0;
    const PointF quad[4] = {
        {ax + hx, ay + hy}, {bx + hx, by + hy}, {bx - hx, by - hy}, {ax - hx, ay - hy}};
    fillPolygon(s, quad, 4, px);
}

// The pixels of an ellipse row, as an inclusive span; false when the row misses it. The rows
// through the centre reach the sides and every row keeps its centre pixel, so the shape always
// touches its four edges.
struct EllipseShape {
    double cx;
    double cy;
    double ra;
    double rb;
};

bool ellipseRow(const EllipseShape& e, i64 y, i64& xl, i64& xr) {
    if (e.ra < 0.5 || e.rb < 0.5) {
        return false;
    }
    const double dy = std::fabs(double(y) - e.cy);
    if (dy > e.rb - 0.5) {
        return false;
    }
    double hw = e.ra - 0.5;
    if (dy > 0.5) {
        const double t = dy / e.rb;
        hw = std::min(hw, e.ra * std::sqrt(std::max(0.0, 1.0 - t * t)));
    }
    xl = std::min(i64(std::ceil(e.cx - hw)), i64(std::floor(e.cx)));
    xr = std::max(i64(std::floor(e.cx + hw)), i64(std::ceil(e.cx)));
    return true;
}

// Rows [first, last] of the image that an ellipse can reach.
void ellipseRows(const Surface& s, const EllipseShape& e, i64& first, i64& last) {
    first = std::max<i64>(0, i64(std::floor(e.cy - e.rb)));
    last = std::min<i64>(s.h - 1, i64(std::ceil(e.cy + e.rb)));
}

} // namespace

// ---- the canvas

TCanvas::TCanvas()
    : Pen(new TPen), Brush(new TBrush), Font(new TFont), d_(std::make_unique<TCanvasImpl>()) {}

TCanvas::~TCanvas() {
    delete Pen;
    delete Brush;
    delete Font;
}

int TCanvas::ImageWidth() const {
    return d_->image()->width();
}
int TCanvas::ImageHeight() const {
    return d_->image()->height();
}

TPoint TCanvas::GetPenPos() const {
    return d_->penPos;
}
void TCanvas::SetPenPos(TPoint p) {
    d_->penPos = p;
}

void TCanvas::MoveTo(int x, int y) {
    d_->penPos = TPoint{x, y};
}

namespace {

// One stroke of the canvas pen from a to b (end pixel left out); returns the dash phase after it.
i64 stroke(const Surface& s, const TPen& pen, TPoint a, TPoint b, i64 phase) {
    if (pen.Style == psClear || !s.valid()) {
        return phase;
    }
    const uint32_t px = pixelOf(pen.Color);
    if (pen.Width > 1) {
        // Wide pens are solid, as GDI draws its wide cosmetic pens.
        wideLine(s, a.x, a.y, b.x, b.y, pen.Width, px);
        return phase;
    }
    const Dashes d = dashesFor(pen.Style);
    thinLine(s, a.x, a.y, b.x, b.y, px, d, phase);
    const i64 steps = std::max(std::llabs(i64(b.x) - a.x), std::llabs(i64(b.y) - a.y));
    return d.period == 0 ? phase : (phase + steps) % d.period;
}

} // namespace

void TCanvas::LineTo(int x, int y) {
    const Surface s = surfaceOf(d_->image());
    stroke(s, *Pen, d_->penPos, TPoint{x, y}, 0);
    d_->penPos = TPoint{x, y};
    d_->notify();
}

void TCanvas::Polyline(const TPoint* points, int count) {
    if (points == nullptr || count < 2) {
        return;
    }
    const Surface s = surfaceOf(d_->image());
    i64 phase = 0;
    for (int i = 1; i < count; ++i) {
        phase = stroke(s, *Pen, points[i - 1], points[i], phase);
    }
    d_->notify();
}

void TCanvas::Polygon(const TPoint* points, int count) {
    if (points == nullptr || count < 2) {
        return;
    }
    const Surface s = surfaceOf(d_->image());
    if (s.valid() && Brush->Style == bsSolid && count >= 3) {
        std::vector<PointF> pts(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            pts[size_t(i)] = PointF{double(points[i].x), double(points[i].y)};
        }
        fillPolygon(s, pts.data(), count, pixelOf(Brush->Color));
    }
    i64 phase = 0;
    for (int i = 0; i < count; ++i) {
        phase = stroke(s, *Pen, points[i], points[(i + 1) % count], phase);
    }
    d_->notify();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const Surface s = surfaceOf(d_->image());
    const i64 l = std::min(x1, x2);
    const i64 t = std::min(y1, y2);
    const i64 r = i64(std::max(x1, x2)) - 1; // right and bottom edges left out
    const i64 b = i64(std::max(y1, y2)) - 1;
    if (s.valid() && l <= r && t <= b) {
        const bool pen = Pen->Style != psClear;
        const i64 w = pen ? std::max(Pen->Width, 1) : 0;
        const i64 grow = w > 0 ? (w - 1) / 2 : 0;
        // the band of the pen runs from the outer rectangle inward over w pixels
        const i64 ol = l - grow;
        const i64 ot = t - grow;
        const i64 orr = r + grow;
        const i64 ob = b + grow;
        if (Brush->Style == bsSolid) {
            s.rect(ol + w, ot + w, orr - w, ob - w, pixelOf(Brush->Color));
        }
        if (w == 1) {
            const TPoint c[4] = {
                {int(l), int(t)}, {int(r), int(t)}, {int(r), int(b)}, {int(l), int(b)}};
            i64 phase = 0;
            for (int i = 0; i < 4; ++i) {
                phase = stroke(s, *Pen, c[i], c[(i + 1) % 4], phase);
            }
            if (l == r && t == b) {
                s.put(l, t, pixelOf(Pen->Color));
            }
        } else if (w > 1) {
            const uint32_t px = pixelOf(Pen->Color);
            s.rect(ol, ot, orr, std::min(ob, ot + w - 1), px);
            s.rect(ol, std::max(ot, ob - w + 1), orr, ob, px);
            s.rect(ol, ot, std::min(orr, ol + w - 1), ob, px);
            s.rect(std::max(ol, orr - w + 1), ot, orr, ob, px);
        }
    }
    d_->notify();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    const Surface s = surfaceOf(d_->image());
    const i64 l = std::min(x1, x2);
    const i64 t = std::min(y1, y2);
    const i64 r = std::max(x1, x2);
    const i64 b = std::max(y1, y2);
    if (!s.valid() || l >= r || t >= b) {
        d_->notify();
        return;
    }
    const EllipseShape e{(double(l) + double(r) - 1) / 2, (double(t) + double(b) - 1) / 2,
                         double(r - l) / 2, double(b - t) / 2};
    const bool fill = Brush->Style == bsSolid;
    const uint32_t bx = pixelOf(Brush->Color);
    const uint32_t px = pixelOf(Pen->Color);
    const i64 w = Pen->Style == psClear ? 0 : std::max(Pen->Width, 1);

    i64 first = 0;
    i64 last = -1;
    if (w <= 1) {
        ellipseRows(s, e, first, last);
    } else {
        const double grow = double((w - 1) / 2);
        ellipseRows(s, EllipseShape{e.cx, e.cy, e.ra + grow, e.rb + grow}, first, last);
    }
    for (i64 y = first; y <= last; ++y) {
        i64 xl = 0;
        i64 xr = 0;
        if (w == 0) {
            if (fill && ellipseRow(e, y, xl, xr)) {
                s.span(xl, xr, y, bx);
            }
        } else if (w == 1) {
            if (!ellipseRow(e, y, xl, xr)) {
                continue;
            }
            // The outline is every pixel with a 4-neighbour outside: the row's ends and what
            // the rows above and below do not cover.
            i64 il = xl + 1;
            i64 ir = xr - 1;
            for (const i64 ny : {y - 1, y + 1}) {
                i64 nl = 0;
                i64 nr = 0;
                if (ellipseRow(e, ny, nl, nr)) {
                    il = std::max(il, nl);
                    ir = std::min(ir, nr);
                } else {
                    ir = il - 1;
                }
            }
            if (il > ir) {
                s.span(xl, xr, y, px);
            } else {
                if (fill) {
                    s.span(il, ir, y, bx);
                }
                s.span(xl, il - 1, y, px);
                s.span(ir + 1, xr, y, px);
            }
        } else {
            const double grow = double((w - 1) / 2);
            const double shrink = double(w - (w - 1) / 2);
            const EllipseShape outer{e.cx, e.cy, e.ra + grow, e.rb + grow};
            const EllipseShape inner{e.cx, e.cy, e.ra - shrink, e.rb - shrink};
            if (!ellipseRow(outer, y, xl, xr)) {
                continue;
            }
            i64 il = 0;
            i64 ir = 0;
            if (ellipseRow(inner, y, il, ir)) {
                if (fill) {
                    s.span(il, ir, y, bx);
                }
                s.span(xl, il - 1, y, px);
                s.span(ir + 1, xr, y, px);
            } else {
                s.span(xl, xr, y, px);
            }
        }
    }
    d_->notify();
}

void TCanvas::FillRect(const TRect& r) {
    const Surface s = surfaceOf(d_->image());
    if (s.valid() && Brush->Style == bsSolid) {
        s.rect(r.Left, r.Top, i64(r.Right) - 1, i64(r.Bottom) - 1, pixelOf(Brush->Color));
    }
    d_->notify();
}

void TCanvas::FrameRect(const TRect& r) {
    const Surface s = surfaceOf(d_->image());
    const i64 l = r.Left;
    const i64 t = r.Top;
    const i64 rr = i64(r.Right) - 1;
    const i64 b = i64(r.Bottom) - 1;
    if (s.valid() && Brush->Style == bsSolid && l <= rr && t <= b) {
        const uint32_t px = pixelOf(Brush->Color);
        s.rect(l, t, rr, t, px);
        s.rect(l, b, rr, b, px);
        s.rect(l, t, l, b, px);
        s.rect(rr, t, rr, b, px);
    }
    d_->notify();
}

TColor TCanvas::GetPixel(int x, int y) const {
    const QImage* img = d_->image();
    if (x < 0 || y < 0 || x >= img->width() || y >= img->height()) {
        return clBlack;
    }
    const QRgb p = img->pixel(x, y);
    const QRgb c = img->format() == QImage::Format_ARGB32_Premultiplied ? qUnpremultiply(p) : p;
    return RGBColor(qRed(c), qGreen(c), qBlue(c));
}

void TCanvas::SetPixel(int x, int y, TColor c) {
    QImage* img = d_->image();
    if (x >= 0 && y >= 0 && x < img->width() && y < img->height()) {
        surfaceOf(img).put(x, y, pixelOf(c));
    }
    d_->notify();
}

void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    const Surface s = surfaceOf(d_->image());
    if (!s.valid() || Brush->Style != bsSolid || x < 0 || y < 0 || x >= s.w || y >= s.h) {
        d_->notify();
        return;
    }
    const uint32_t key = pixelOf(color) & 0xFFFFFFu;
    const uint32_t fill = pixelOf(Brush->Color);
    auto inside = [&](i64 px, i64 py) {
        const bool same = (s.row(py)[px] & 0xFFFFFFu) == key;
        return style == fsSurface ? same : !same;
    };
    if (!inside(x, y)) {
        d_->notify();
        return;
    }
    // Scan-line fill with an explicit stack; the mask keeps each pixel from being taken twice
    // (the fill colour may equal the surface colour).
    std::vector<uint8_t> done(size_t(s.w) * size_t(s.h), 0);
    std::vector<std::pair<int, int>> stack;
    stack.emplace_back(x, y);
    while (!stack.empty()) {
        const auto [sx, sy] = stack.back();
        stack.pop_back();
        uint8_t* doneRow = done.data() + size_t(sy) * size_t(s.w);
        if (doneRow[sx] != 0 || !inside(sx, sy)) {
            continue;
        }
        int l = sx;
        while (l > 0 && doneRow[l - 1] == 0 && inside(l - 1, sy)) {
            --l;
        }
        int r = sx;
        while (r + 1 < s.w && doneRow[r + 1] == 0 && inside(r + 1, sy)) {
            ++r;
        }
        for (int i = l; i <= r; ++i) {
            doneRow[i] = 1;
            s.row(sy)[i] = fill;
        }
        for (const int ny : {sy - 1, sy + 1}) {
            if (ny < 0 || ny >= s.h) {
                continue;
            }
            const uint8_t* nextRow = done.data() + size_t(ny) * size_t(s.w);
            bool open = false;
            for (int i = l; i <= r; ++i) {
                const bool take = nextRow[i] == 0 && inside(i, ny);
                if (take && !open) {
                    stack.emplace_back(i, ny);
                }
                open = take;
            }
        }
    }
    d_->notify();
}

namespace {

// The canvas font for painting: no antialiasing, so text pixels have the font colour exactly.
QFont canvasFont(const TFont& f) {
    QFont q = vcl::toQFont(f);
    q.setStyleStrategy(QFont::NoAntialias);
    return q;
}

} // namespace

int TCanvas::TextWidth(const std::string& text) {
    if (qGuiApp == nullptr) {
        return 0; // fonts need the application object
    }
    return QFontMetrics(canvasFont(*Font)).horizontalAdvance(vcl::qs(text));
}

int TCanvas::TextHeight(const std::string& text) {
    (void)text;
    if (qGuiApp == nullptr) {
        return 0;
    }
    return QFontMetrics(canvasFont(*Font)).height();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    QImage* img = d_->image();
    const Surface s = surfaceOf(img);
    if (qGuiApp != nullptr) {
        const QFont font = canvasFont(*Font);
        const QFontMetrics fm(font);
        const QString q = vcl::qs(text);
        const int tw = fm.horizontalAdvance(q);
        const int th = fm.height();
        // Painted only when the text box meets the image (QPainter takes no far-off positions).
        if (s.valid() && i64(x) + tw > 0 && i64(y) + th > 0 && x < s.w && y < s.h) {
            QPainter p(img);
            if (Brush->Style == bsSolid) {
                p.fillRect(x, y, tw, th, vcl::toQColor(Brush->Color));
            }
            p.setFont(font);
            p.setPen(vcl::toQColor(Font->GetColor()));
            p.drawText(x, y + fm.ascent(), q);
        }
        d_->penPos = TPoint{int(std::clamp<i64>(i64(x) + tw, INT32_MIN, INT32_MAX)), y};
    }
    d_->notify();
}

namespace {

// Copies src scaled into the destination box [l, r) x [t, b), nearest pixel, no smoothing;
// translucent source pixels are blended over what is there.
void blit(const Surface& s, const QImage& src, i64 l, i64 t, i64 r, i64 b) {
    if (!s.valid() || src.isNull() || l >= r || t >= b) {
        return;
    }
    const QImage img =
        src.format() == QImage::Format_ARGB32_Premultiplied || src.format() == QImage::Format_RGB32
            ? src
            : src.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const bool srcOpaque = img.format() == QImage::Format_RGB32;
    const double sx = double(img.width()) / double(r - l);
    const double sy = double(img.height()) / double(b - t);
    const i64 x0 = std::max<i64>(l, 0);
    const i64 x1 = std::min<i64>(r, s.w);
    const i64 y0 = std::max<i64>(t, 0);
    const i64 y1 = std::min<i64>(b, s.h);
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    std::vector<int> cols(size_t(x1 - x0));
    for (i64 x = x0; x < x1; ++x) {
        const i64 c = i64((double(x - l) + 0.5) * sx);
        cols[size_t(x - x0)] = int(std::clamp<i64>(c, 0, img.width() - 1));
    }
    for (i64 y = y0; y < y1; ++y) {
        const i64 rIdx = std::clamp<i64>(i64((double(y - t) + 0.5) * sy), 0, img.height() - 1);
        const auto* in = reinterpret_cast<const uint32_t*>(img.constScanLine(int(rIdx)));
        uint32_t* out = s.row(y);
        for (i64 x = x0; x < x1; ++x) {
            const uint32_t p = in[cols[size_t(x - x0)]];
            const uint32_t a = srcOpaque ? 255u : p >> 24;
            if (a == 255u) {
                out[x] = p | 0xFF000000u;
            } else if (a != 0u) {
                const uint32_t d = out[x];
                uint32_t res = 0;
                for (int sh = 0; sh < 32; sh += 8) {
                    const uint32_t sc = (p >> sh) & 0xFFu;
                    const uint32_t dc = (d >> sh) & 0xFFu;
                    res |= std::min(255u, sc + (dc * (255u - a) + 127u) / 255u) << sh;
                }
                out[x] = s.opaque ? (res | 0xFF000000u) : res;
            }
        }
    }
}

} // namespace

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (graphic != nullptr && !graphic->Empty()) {
        const QImage src = *vcl::graphicImage(graphic); // taken first: a bitmap may draw itself
        const Surface s = surfaceOf(d_->image());
        blit(s, src, x, y, i64(x) + src.width(), i64(y) + src.height());
    }
    d_->notify();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (graphic != nullptr && !graphic->Empty()) {
        const QImage src = *vcl::graphicImage(graphic);
        const Surface s = surfaceOf(d_->image());
        blit(s, src, r.Left, r.Top, r.Right, r.Bottom);
    }
    d_->notify();
}

namespace vcl {

QImage* canvasImage(TCanvas* c) {
    return c->impl()->image();
}

void setCanvasTarget(TCanvas* c, QImage* target) {
    c->impl()->target = target;
}

void setCanvasChanged(TCanvas* c, std::function<void()> changed) {
    c->impl()->changed = std::move(changed);
}

QImage* graphicImage(TGraphic* g) {
    return &g->impl()->image;
}

} // namespace vcl

// ---- pictures

namespace {

// The largest picture side read from a file; larger ones are refused before decoding.
constexpr int kMaxPictureSide = 16384;

const char* kindName(const TGraphic* g) {
    if (dynamic_cast<const TBitmap*>(g) != nullptr) {
        return "Bitmap";
    }
    if (dynamic_cast<const TIcon*>(g) != nullptr) {
        return "Icon";
    }
    if (dynamic_cast<const TJPEGImage*>(g) != nullptr) {
        return "JPEG";
    }
    return "Picture";
}

// Raises EFOpenError, as the library does, when the file cannot be opened for reading.
void checkReadable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int err = 0;
    if (fd < 0) {
        err = errno;
    } else {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            err = EISDIR;
        }
        ::close(fd);
    }
    if (err != 0) {
        throw EFOpenError("Cannot open file \"" + path + "\". " + std::strerror(err));
    }
}

// Qt's reader fills a cut bitmap with black; the library refuses it. For an uncompressed
// bitmap the file must hold every row the header announces.
bool bitmapComplete(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char h[54] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) {
        return false;
    }
    auto u32 = [&h](int at) {
        return uint32_t(h[at]) | uint32_t(h[at + 1]) << 8 | uint32_t(h[at + 2]) << 16 |
               uint32_t(h[at + 3]) << 24;
    };
    const uint32_t infoSize = u32(14);
    const uint32_t compression = u32(30);
    if (h[0] != 'B' || h[1] != 'M' || infoSize < 40 || (compression != 0 && compression != 3)) {
        return true; // another layout: left to the reader
    }
    const i64 width = int32_t(u32(18));
    const i64 height = std::llabs(i64(int32_t(u32(22))));
    const i64 bits = uint32_t(h[28]) | uint32_t(h[29]) << 8;
    if (width <= 0 || width > kMaxPictureSide || height > kMaxPictureSide || bits > 64) {
        return false;
    }
    const i64 rowBytes = (width * bits + 31) / 32 * 4;
    in.seekg(0, std::ios::end);
    const i64 size = i64(in.tellg());
    return i64(u32(10)) + rowBytes * height <= size;
}

// The formats the rasteriser draws into (files may hold indexed or 24-bit pictures).
QImage drawable(const QImage& img) {
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                     : QImage::Format_RGB32);
}

} // namespace

TGraphic::TGraphic() : d_(std::make_unique<TGraphicImpl>()) {}
TGraphic::~TGraphic() = default;

int TGraphic::GetWidth() const {
    return d_->image.isNull() ? d_->width : d_->image.width();
}
int TGraphic::GetHeight() const {
    return d_->image.isNull() ? d_->height : d_->image.height();
}

namespace {

// Resizes keeping the top-left content; the new area is white.
void resizeGraphic(TGraphicImpl& d, int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    const QImage old = d.image;
    d.width = w;
    d.height = h;
    if (w == 0 || h == 0) {
        d.image = QImage();
        return;
    }
    if (!old.isNull() && old.width() == w && old.height() == h) {
        return;
    }
    if (i64(w) * h > i64(kMaxPictureSide) * kMaxPictureSide) {
        throw EInvalidGraphic("Picture size too large (" + std::to_string(w) + " x " +
                              std::to_string(h) + ")");
    }
    const QImage::Format format = !old.isNull() && old.hasAlphaChannel()
                                      ? QImage::Format_ARGB32_Premultiplied
                                      : QImage::Format_RGB32;
    QImage img(w, h, format);
    if (img.isNull()) {
        throw Exception("Out of system resources");
    }
    img.fill(0xFFFFFFFFu);
    if (!old.isNull()) {
        const QImage src = old.convertToFormat(format);
        const int cw = std::min(w, src.width());
        const int ch = std::min(h, src.height());
        for (int y = 0; y < ch; ++y) {
            std::memcpy(img.scanLine(y), src.constScanLine(y), size_t(cw) * 4);
        }
    }
    d.image = img;
}

} // namespace

void TGraphic::SetWidth(int v) {
    resizeGraphic(*d_, v, GetHeight());
}
void TGraphic::SetHeight(int v) {
    resizeGraphic(*d_, GetWidth(), v);
}

bool TGraphic::Empty() const {
    return d_->image.isNull();
}

void TGraphic::Clear() {
    d_->image = QImage();
    d_->width = 0;
    d_->height = 0;
}

void TGraphic::Assign(const TGraphic* other) {
    if (other == this) {
        return;
    }
    if (other == nullptr) {
        Clear();
        return;
    }
    d_->image = other->d_->image;
    d_->width = other->GetWidth();
    d_->height = other->GetHeight();
}

void TGraphic::LoadFromFile(const std::string& path) {
    checkReadable(path);
    Load(path);
}

void TGraphic::Load(const std::string& path) {
    // Bitmaps and icons accept only their own format; a plain graphic takes whatever Qt reads.
    const char* format = nullptr;
    if (dynamic_cast<TBitmap*>(this) != nullptr) {
        format = "bmp";
    } else if (dynamic_cast<TIcon*>(this) != nullptr) {
        format = "ico";
    }
    const std::string invalid =
        std::string(kindName(this)) + " image is not valid: \"" + path + "\"";
    QImageReader reader(vcl::qs(path), format != nullptr ? QByteArray(format) : QByteArray());
    reader.setAutoDetectImageFormat(format == nullptr);
    if (!reader.canRead()) {
        throw EInvalidGraphic(invalid);
    }
    // The size is checked before decoding where the reader knows it, and again after.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide)) {
        throw EInvalidGraphic(invalid);
    }
    if (dynamic_cast<TBitmap*>(this) != nullptr && !bitmapComplete(path)) {
        throw EInvalidGraphic(invalid);
    }
    const QImage img = reader.read();
    if (img.isNull() || img.width() > kMaxPictureSide || img.height() > kMaxPictureSide) {
        throw EInvalidGraphic(invalid);
    }
    d_->image = drawable(img);
    d_->width = d_->image.width();
    d_->height = d_->image.height();
}

void TGraphic::SaveToFile(const std::string& path) const {
    if (d_->image.isNull()) {
        throw EInvalidGraphic("Cannot save an empty picture to \"" + path + "\"");
    }
    QByteArray format;
    if (dynamic_cast<const TBitmap*>(this) != nullptr) {
        format = "bmp";
    } else if (dynamic_cast<const TIcon*>(this) != nullptr) {
        format = "ico";
    } else if (dynamic_cast<const TJPEGImage*>(this) != nullptr) {
        format = "jpg";
    }
    QImageWriter writer(vcl::qs(path), format);
    if (!writer.write(d_->image)) {
        throw Exception("Cannot create file \"" + path + "\". " + vcl::ss(writer.errorString()));
    }
}

TBitmap::TBitmap() : Canvas(new TCanvas) {
    vcl::setCanvasTarget(Canvas, &impl()->image);
}

TBitmap::~TBitmap() {
    delete Canvas;
}

// ---- the picture of an image control

namespace {

std::unique_ptr<TGraphic> sameKind(const TGraphic* g) {
    if (dynamic_cast<const TBitmap*>(g) != nullptr) {
        return std::make_unique<TBitmap>();
    }
    if (dynamic_cast<const TIcon*>(g) != nullptr) {
        return std::make_unique<TIcon>();
    }
    if (dynamic_cast<const TJPEGImage*>(g) != nullptr) {
        return std::make_unique<TJPEGImage>();
    }
    return std::make_unique<TGraphic>();
}

std::string lowerExtension(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return "";
    }
    std::string ext = path.substr(dot);
    for (char& c : ext) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return ext;
}

// Drawing on the picture's bitmap counts as a change of the picture.
void watchBitmap(TPicture* picture, TGraphic* g) {
    if (auto* bmp = dynamic_cast<TBitmap*>(g)) {
        vcl::setCanvasChanged(bmp->Canvas, [picture] {
            if (picture->OnChange) {
                picture->OnChange(picture);
            }
        });
    }
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::LoadFromFile(const std::string& path) {
    const std::string ext = lowerExtension(path);
    std::unique_ptr<TGraphic> g;
    if (ext == ".bmp") {
        g = std::make_unique<TBitmap>();
    } else if (ext == ".ico") {
        g = std::make_unique<TIcon>();
    } else if (ext == ".jpg" || ext == ".jpeg") {
        g = std::make_unique<TJPEGImage>();
    } else {
        throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
    }
    g->LoadFromFile(path); // the picture stays as it was when this throws
    graphic_ = std::move(g);
    watchBitmap(this, graphic_.get());
    if (OnChange) {
        OnChange(this);
    }
}

void TPicture::Assign(const TGraphic* g) {
    if (g == graphic_.get() && g != nullptr) {
        return;
    }
    if (g == nullptr) {
        graphic_.reset();
    } else {
        std::unique_ptr<TGraphic> copy = sameKind(g);
        copy->Assign(g);
        graphic_ = std::move(copy);
        watchBitmap(this, graphic_.get());
    }
    if (OnChange) {
        OnChange(this);
    }
}

TBitmap* TPicture::Bitmap() {
    if (auto* bmp = dynamic_cast<TBitmap*>(graphic_.get())) {
        return bmp;
    }
    auto bmp = std::make_unique<TBitmap>();
    bmp->Assign(graphic_.get());
    graphic_ = std::move(bmp);
    watchBitmap(this, graphic_.get());
    if (OnChange) {
        OnChange(this);
    }
    return static_cast<TBitmap*>(graphic_.get());
}
