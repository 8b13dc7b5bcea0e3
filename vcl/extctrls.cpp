// Panels, shapes, bevels and images, each painted by the layer in a plain widget. Pens, brushes
// and pictures are plain objects that cannot report a change, so shapes and images compare what
// they last painted with the current values whenever the event loop is about to wait.
#include "vcl/extctrls.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <functional>

#include "vcl/qtbridge.h"

namespace {

// A widget painted by its control; it keeps the mouse events it gets, so a click on a picture
// never reaches the form behind it.
class PaintedWidget : public QWidget {
public:
    std::function<void(QPainter&)> painter;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (painter) {
            painter(p);
        }
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override { e->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { e->accept(); }
};

QColor qc(TColor c) {
    return vcl::toQColor(c);
}

// One pixel wide lines, inclusive end points.
void line(QPainter& p, const QColor& c, int x1, int y1, int x2, int y2) {
    p.setPen(QPen(c, 1));
    p.drawLine(x1, y1, x2, y2);
}

// Top and left edges in one colour, bottom and right in another, `width` times inwards; returns
// the rectangle left inside.
QRect frame3D(QPainter& p, QRect r, const QColor& top, const QColor& bottom, int width) {
    for (int i = 0; i < width && r.width() > 0 && r.height() > 0; ++i) {
        line(p, top, r.left(), r.top(), r.right(), r.top());
        line(p, top, r.left(), r.top(), r.left(), r.bottom());
        line(p, bottom, r.left(), r.bottom(), r.right(), r.bottom());
        line(p, bottom, r.right(), r.top(), r.right(), r.bottom());
        r.adjust(1, 1, -1, -1);
    }
    return r;
}

Qt::PenStyle penStyle(TPenStyle s) {
    switch (s) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

} // namespace

// ---- TPanel

struct TPanelImpl {
    QObject life;
    PaintedWidget* w = nullptr;
    TBevelCut outer = bvRaised;
    TBevelCut inner = bvNone;
    int bevelWidth = 1;
    TBorderStyle border = bsNone;
    TAlignment alignment = taCenter;
};

TPanel::TPanel(TComponent* owner) : TWinControl(owner), p_(std::make_unique<TPanelImpl>()) {
    auto* w = new PaintedWidget;
    w->painter = [this](QPainter& p) { paint(p); };
    w->setFocusPolicy(Qt::NoFocus);
    w->resize(185, 41);
    p_->w = w;
    attachWidget(w);
    SetColor(clBtnFace);
    vcl::installClickFilter(w, this, &p_->life);
    vcl::watchFocusWithin(w, this, &p_->life);
}

TPanel::~TPanel() = default;

void TPanel::SetCaption(std::string v) {
    TWinControl::SetCaption(std::move(v));
    p_->w->update();
}

TBevelCut TPanel::GetBevelOuter() const {
    return p_->outer;
}

void TPanel::SetBevelOuter(TBevelCut v) {
    p_->outer = v;
    p_->w->update();
}

TBevelCut TPanel::GetBevelInner() const {
    return p_->inner;
}

void TPanel::SetBevelInner(TBevelCut v) {
    p_->inner = v;
    p_->w->update();
}

int TPanel::GetBevelWidth() const {
    return p_->bevelWidth;
}

void TPanel::SetBevelWidth(int v) {
    p_->bevelWidth = std::max(v, 1);
    p_->w->update();
}

TBorderStyle TPanel::GetBorderStyle() const {
    return p_->border;
}

void TPanel::SetBorderStyle(TBorderStyle v) {
    p_->border = v == bsNone ? bsNone : bsSingle;
    p_->w->update();
}

TAlignment TPanel::GetAlignment() const {
    return p_->alignment;
}

void TPanel::SetAlignment(TAlignment v) {
    p_->alignment = v;
    p_->w->update();
}

// The background is the widget's own fill (Color); bevels and the caption go over it.
void TPanel::paint(QPainter& p) {
    QRect r = p_->w->rect();
    if (p_->border == bsSingle) {
        r = frame3D(p, r, qc(clWindowFrame), qc(clWindowFrame), 1);
    }
    const QColor light = qc(clBtnHighlight);
    const QColor dark = qc(clBtnShadow);
    if (p_->outer == bvRaised || p_->outer == bvLowered) {
        const bool raised = p_->outer == bvRaised;
        r = frame3D(p, r, raised ? light : dark, raised ? dark : light, p_->bevelWidth);
    }
    if (p_->inner == bvRaised || p_->inner == bvLowered) {
        const bool raised = p_->inner == bvRaised;
        r = frame3D(p, r, raised ? light : dark, raised ? dark : light, p_->bevelWidth);
    }
    const QString text = vcl::shownCaption(GetCaption());
    if (text.isEmpty()) {
        return;
    }
    Qt::Alignment align = Qt::AlignVCenter;
    align |= p_->alignment == taLeftJustify    ? Qt::AlignLeft
             : p_->alignment == taRightJustify ? Qt::AlignRight
                                               : Qt::AlignHCenter;
    p.setPen(p_->w->palette().color(QPalette::WindowText));
    p.setFont(p_->w->font());
    p.drawText(r, int(align), text);
}

// ---- TShape

struct TShapeImpl {
    QObject life;
    PaintedWidget* w = nullptr;
    TShapeType shape = stRectangle;
    // The pen and brush the widget was last asked to show (taken when the repaint is asked
    // for, not when it happens: a covered shape that never paints must not be asked again and
    // again).
    TPen pen;
    TBrush brush;
};

TShape::TShape(TComponent* owner)
    : TControl(owner), Pen(new TPen), Brush(new TBrush), p_(std::make_unique<TShapeImpl>()) {
    auto* w = new PaintedWidget;
    w->painter = [this](QPainter& p) { paint(p); };
    w->resize(65, 65);
    p_->w = w;
    attachWidget(w);
    vcl::installClickFilter(w, this, &p_->life);
    vcl::onIdle(&p_->life, [this] {
        if (takeChange()) {
            p_->w->update();
        }
    });
}

TShape::~TShape() {
    p_.reset();
    delete Pen;
    delete Brush;
}

TShapeType TShape::GetShape() const {
    return p_->shape;
}

void TShape::SetShape(TShapeType v) {
    p_->shape = v;
    p_->w->update();
}

void TShape::Changed() {
    p_->w->update();
}

bool TShape::takeChange() {
    TPen& a = p_->pen;
    TBrush& b = p_->brush;
    const bool changed = a.Color != Pen->Color || a.Width != Pen->Width || a.Style != Pen->Style ||
                         b.Color != Brush->Color || b.Style != Brush->Style;
    a.Color = Pen->Color;
    a.Width = Pen->Width;
    a.Style = Pen->Style;
    b.Color = Brush->Color;
    b.Style = Brush->Style;
    return changed;
}

// The outline is centred on the shape's edge inset by half the pen width, as the Windows shape
// draws it; with no pen the fill is one pixel smaller to the right and below.
void TShape::paint(QPainter& p) {
    takeChange();
    const int pw = std::max(Pen->Width, 1);
    int x = pw / 2;
    int y = x;
    int w = p_->w->width() - pw + 1;
    int h = p_->w->height() - pw + 1;
    const TShapeType kind = p_->shape;
    if (kind == stSquare || kind == stRoundSquare || kind == stCircle) {
        const int s = std::min(w, h);
        x += (w - s) / 2;
        y += (h - s) / 2;
        w = h = s;
    }
    if (w <= 1 || h <= 1) {
        return;
    }
    p.setRenderHint(QPainter::Antialiasing, false);
    if (Pen->Style == psClear) {
        p.setPen(Qt::NoPen);
    } else {
        QPen pen(qc(Pen->Color), pw, penStyle(Pen->Style), Qt::SquareCap, Qt::MiterJoin);
        p.setPen(pen);
    }
    p.setBrush(Brush->Style == bsClear ? QBrush(Qt::NoBrush) : QBrush(qc(Brush->Color)));
    const QRect r(x, y, w - 1, h - 1);
    switch (kind) {
    case stEllipse:
    case stCircle:
        p.drawEllipse(r);
        break;
    case stRoundRect:
    case stRoundSquare: {
        const double radius = std::min(w, h) / 8.0;
        p.drawRoundedRect(r, radius, radius);
        break;
    }
    default:
        if (Pen->Style == psClear) {
            p.fillRect(r, p.brush());
        } else {
            p.drawRect(r);
        }
        break;
    }
}

// ---- TBevel

struct TBevelImpl {
    QObject life;
    PaintedWidget* w = nullptr;
    TBevelShape shape = bsBox;
    TBevelStyle style = bsLowered;
};

TBevel::TBevel(TComponent* owner) : TControl(owner), p_(std::make_unique<TBevelImpl>()) {
    auto* w = new PaintedWidget;
    w->painter = [this](QPainter& p) { paint(p); };
    w->resize(50, 50);
    p_->w = w;
    attachWidget(w);
    vcl::installClickFilter(w, this, &p_->life);
}

TBevel::~TBevel() = default;

TBevelShape TBevel::GetShape() const {
    return p_->shape;
}

void TBevel::SetShape(TBevelShape v) {
    p_->shape = v;
    p_->w->update();
}

TBevelStyle TBevel::GetStyle() const {
    return p_->style;
}

void TBevel::SetStyle(TBevelStyle v) {
    p_->style = v;
    p_->w->update();
}

// Lowered: shadow above and left, highlight below and right; raised: the other way round.
void TBevel::paint(QPainter& p) {
    const bool lowered = p_->style == bsLowered;
    const QColor first = qc(lowered ? clBtnShadow : clBtnHighlight);
    const QColor second = qc(lowered ? clBtnHighlight : clBtnShadow);
    const int r = p_->w->width() - 1;
    const int b = p_->w->height() - 1;
    if (r < 0 || b < 0) {
        return;
    }
    switch (p_->shape) {
    case bsBox:
        frame3D(p, p_->w->rect(), first, second, 1);
        break;
    case bsFrame:
        // Two rectangles, one pixel apart: an engraved (or embossed) frame.
        frame3D(p, QRect(1, 1, r, b), second, second, 1);
        frame3D(p, QRect(0, 0, r, b), first, first, 1);
        break;
    case bsTopLine:
        line(p, first, 0, 0, r, 0);
        line(p, second, 0, 1, r, 1);
        break;
    case bsBottomLine:
        line(p, first, 0, b - 1, r, b - 1);
        line(p, second, 0, b, r, b);
        break;
    case bsLeftLine:
        line(p, first, 0, 0, 0, b);
        line(p, second, 1, 0, 1, b);
        break;
    case bsRightLine:
        line(p, first, r - 1, 0, r - 1, b);
        line(p, second, r, 0, r, b);
        break;
    default:
        break;
    }
}

// ---- TImage

struct TImageImpl {
    QObject life;
    PaintedWidget* w = nullptr;
    bool stretch = false;
    bool center = false;
    bool proportional = false;
    bool transparent = false;
    bool autoSize = false;
    // What the last paint showed, to notice a new or redrawn picture.
    const TGraphic* shownGraphic = nullptr;
    qint64 shownKey = 0;
    // The picture with its transparent colour cleared, made again when the picture changes.
    qint64 clearedKey = 0;
    QImage cleared;
};

namespace {

qint64 imageKey(TGraphic* g) {
    if (g == nullptr) {
        return 0;
    }
    const QImage* img = vcl::graphicImage(g);
    return img->isNull() ? 0 : img->cacheKey();
}

} // namespace

TImage::TImage(TComponent* owner)
    : TControl(owner), Picture(new TPicture), p_(std::make_unique<TImageImpl>()) {
    auto* w = new PaintedWidget;
    w->painter = [this](QPainter& p) { paint(p); };
    w->resize(105, 105);
    p_->w = w;
    attachWidget(w);
    vcl::installClickFilter(w, this, &p_->life);
    Picture->OnChange = [this](TObject*) { pictureChanged(); };
    vcl::onIdle(&p_->life, [this] {
        TGraphic* g = Picture->Graphic();
        if (g != p_->shownGraphic || imageKey(g) != p_->shownKey) {
            pictureChanged();
        }
    });
}

TImage::~TImage() {
    p_.reset();
    delete Picture;
}

// The picture reports drawing on its bitmap through OnChange, which repaints the image.
TCanvas* TImage::GetCanvas() {
    TGraphic* g = Picture->Graphic();
    const bool empty = g == nullptr || g->Empty();
    TBitmap* bitmap = Picture->Bitmap();
    if (empty) {
        bitmap->Width = GetWidth();
        bitmap->Height = GetHeight();
        pictureChanged();
    }
    return bitmap->Canvas;
}

bool TImage::GetStretch() const {
    return p_->stretch;
}

void TImage::SetStretch(bool v) {
    p_->stretch = v;
    p_->w->update();
}

bool TImage::GetCenter() const {
    return p_->center;
}

void TImage::SetCenter(bool v) {
    p_->center = v;
    p_->w->update();
}

bool TImage::GetProportional() const {
    return p_->proportional;
}

void TImage::SetProportional(bool v) {
    p_->proportional = v;
    p_->w->update();
}

bool TImage::GetTransparent() const {
    return p_->transparent;
}

void TImage::SetTransparent(bool v) {
    p_->transparent = v;
    p_->w->update();
}

bool TImage::GetAutoSize() const {
    return p_->autoSize;
}

void TImage::SetAutoSize(bool v) {
    p_->autoSize = v;
    pictureChanged();
}

void TImage::pictureChanged() {
    TGraphic* g = Picture->Graphic();
    p_->shownGraphic = g;
    p_->shownKey = imageKey(g);
    if (p_->autoSize && g != nullptr && !g->Empty()) {
        SetBounds(GetLeft(), GetTop(), g->GetWidth(), g->GetHeight());
    }
    p_->w->update();
}

void TImage::paint(QPainter& p) {
    TGraphic* g = Picture->Graphic();
    p_->shownGraphic = g;
    p_->shownKey = imageKey(g);
    if (p_->shownKey == 0) {
        return;
    }
    const QImage* img = vcl::graphicImage(g);
    if (p_->transparent) {
        if (p_->clearedKey != p_->shownKey) {
            QImage c = img->convertToFormat(QImage::Format_ARGB32);
            const QRgb clear = c.pixel(0, c.height() - 1);
            for (int y = 0; y < c.height(); ++y) {
                auto* row = reinterpret_cast<QRgb*>(c.scanLine(y));
                for (int x = 0; x < c.width(); ++x) {
                    if (row[x] == clear) {
                        row[x] = qRgba(0, 0, 0, 0);
                    }
                }
            }
            p_->cleared = c;
            p_->clearedKey = p_->shownKey;
        }
        img = &p_->cleared;
    }
    const int iw = img->width();
    const int ih = img->height();
    const int W = p_->w->width();
    const int H = p_->w->height();
    int tw = iw;
    int th = ih;
    // Proportional alone only shrinks a picture that does not fit; with Stretch it also grows.
    if (p_->stretch || (p_->proportional && (iw > W || ih > H))) {
        if (p_->proportional) {
            const double s = std::min(double(W) / iw, double(H) / ih);
            tw = std::max(int(iw * s), 1);
            th = std::max(int(ih * s), 1);
        } else {
            tw = W;
            th = H;
        }
    }
    const int x = p_->center ? (W - tw) / 2 : 0;
    const int y = p_->center ? (H - th) / 2 : 0;
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRect(x, y, tw, th), *img);
}
