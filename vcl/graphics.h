// Pens, brushes, fonts, the canvas with the GDI drawing rules, and pictures (bitmap, icon,
// JPEG). A canvas paints at once into an image: a form's client area, a bitmap or a printer page.
#pragma once

#include <memory>
#include <string>

#include "vcl/classes.h"
#include "vcl/property.h"
#include "vcl/types.h"

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TPenMode { pmCopy };
enum TBrushStyle { bsSolid, bsClear };
enum TFillStyle { fsSurface, fsBorder };

enum TFontPitch { fpDefault, fpVariable, fpFixed };

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFontStyles {
public:
    TFontStyles() = default;
    bool Contains(TFontStyle s) const { return (bits_ & s) != 0; }
    TFontStyles& operator<<(TFontStyle s) {
        bits_ |= s;
        return *this;
    }
    TFontStyles& operator>>(TFontStyle s) {
        bits_ &= ~unsigned(s);
        return *this;
    }
    bool operator==(const TFontStyles& o) const { return bits_ == o.bits_; }
    bool operator!=(const TFontStyles& o) const { return bits_ != o.bits_; }
    unsigned Bits() const { return bits_; }

private:
    unsigned bits_ = 0;
};

// Plain state read by the canvas at each drawing call.
class TPen : public TObject {
public:
    TColor Color = clBlack;
    int Width = 1; // below 1 draws 1 pixel
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
};

class TBrush : public TObject {
public:
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
};

// A font; its owner (a control) is told of every change through OnChange.
// Windows names ("MS Sans Serif", ...) map to "DejaVu Sans Condensed", or "DejaVu Sans Mono" at a
// fixed pitch. Size is in points at PixelsPerInch: 96 on the screen, the printer's on its canvas.
class TFont : public TObject {
public:
    TFont();

    std::string GetName() const { return name_; }
    void SetName(std::string v);
    int GetHeight() const { return height_; } // character height in pixels
    void SetHeight(int v);
    int GetSize() const; // points at PixelsPerInch, from Height
    void SetSize(int v); // Height in pixels for v points at PixelsPerInch
    TColor GetColor() const { return color_; }
    void SetColor(TColor v);
    TFontStyles GetStyle() const { return style_; }
    void SetStyle(TFontStyles v);
    TFontPitch GetPitch() const { return pitch_; }
    void SetPitch(TFontPitch v);

    VCL_PROPERTY(TFont, std::string, Name);
    VCL_PROPERTY(TFont, int, Height);
    VCL_PROPERTY(TFont, int, Size);
    VCL_PROPERTY(TFont, TColor, Color);
    VCL_PROPERTY(TFont, TFontStyles, Style);
    VCL_PROPERTY(TFont, TFontPitch, Pitch);

    // The resolution Size is counted at; the device's, not a property of the text.
    int PixelsPerInch = 96;

    void Assign(const TFont& other);

    // The family actually used on this system for a given font name.
    static std::string FamilyFor(const std::string& name, TFontPitch pitch = fpDefault);

    TNotifyEvent OnChange;

private:
    void changed();
    std::string name_ = "MS Sans Serif";
    int height_ = 11;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontPitch pitch_ = fpDefault;
};

class TGraphic;
struct TCanvasImpl;

// Drawing into an image with GDI rules: no antialiasing, flat caps (LineTo leaves its end pixel
// unpainted), Rectangle/Ellipse/FillRect exclude the right and bottom edges, Pixels ignores
// points outside, far-off coordinates are clipped.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;

    TPen* Pen;
    TBrush* Brush;
    TFont* Font;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Polyline(const TPoint* points, int count);
    void Polygon(const TPoint* points, int count);
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    void FloodFill(int x, int y, TColor color, TFillStyle style);
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);

    TPoint GetPenPos() const;
    void SetPenPos(TPoint p);
    VCL_PROPERTY(TCanvas, TPoint, PenPos);

    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor c);

    // Canvas->Pixels[x][y], read and written; points outside are ignored (read: clBlack).
    class PixelRef {
    public:
        PixelRef(TCanvas* c, int x, int y) : c_(c), x_(x), y_(y) {}
        operator TColor() const { return c_->GetPixel(x_, y_); }
        PixelRef& operator=(TColor v) {
            c_->SetPixel(x_, y_, v);
            return *this;
        }
        PixelRef& operator=(const PixelRef& o) { return *this = TColor(o); }

    private:
        TCanvas* c_;
        int x_, y_;
    };
    class PixelColumn {
    public:
        PixelColumn(TCanvas* c, int x) : c_(c), x_(x) {}
        PixelRef operator[](int y) const { return PixelRef(c_, x_, y); }

    private:
        TCanvas* c_;
        int x_;
    };
    class PixelAccess {
    public:
        explicit PixelAccess(TCanvas* c) : c_(c) {}
        PixelColumn operator[](int x) const { return PixelColumn(c_, x); }

    private:
        TCanvas* c_;
    };
    PixelAccess Pixels{this};

    int ImageWidth() const;
    int ImageHeight() const;

    // Layer use only (vcl/qtbridge.h reaches it).
    TCanvasImpl* impl() const { return d_.get(); }

private:
    std::unique_ptr<TCanvasImpl> d_;
};

struct TGraphicImpl;

// A picture held as an image; loaded from a file, drawn on canvases.
class TGraphic : public TObject {
public:
    TGraphic();
    ~TGraphic() override;

    int GetWidth() const;
    void SetWidth(int v);
    int GetHeight() const;
    void SetHeight(int v);
    VCL_PROPERTY(TGraphic, int, Width);
    VCL_PROPERTY(TGraphic, int, Height);

    bool Empty() const;
    // Raises EFOpenError when the file cannot be read, EInvalidGraphic when it is not a picture.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;
    void Assign(const TGraphic* other); // nullptr empties
    void Clear();

    TGraphicImpl* impl() const { return d_.get(); }

protected:
    virtual void Load(const std::string& path);

private:
    std::unique_ptr<TGraphicImpl> d_;
};

// A bitmap with its own canvas; the image is created on first use, so static bitmaps are fine.
class TBitmap : public TGraphic {
public:
    TBitmap();
    ~TBitmap() override;
    // Paints into the bitmap's own image, whatever its size at the time of the call.
    TCanvas* const Canvas;
};

class TIcon : public TGraphic {};

// JPEG pictures, decoded with libjpeg-turbo.
class TJPEGImage : public TGraphic {
protected:
    void Load(const std::string& path) override;
};

// The picture shown by an image control: any graphic, chosen on load by the file's extension.
class TPicture : public TObject {
public:
    TPicture();
    ~TPicture() override;
    TGraphic* Graphic() const { return graphic_.get(); }
    TBitmap* Bitmap(); // the picture as a bitmap (converted when it is another kind)
    void LoadFromFile(const std::string& path);
    void Assign(const TGraphic* g);
    void Clear() { Assign(nullptr); }
    TNotifyEvent OnChange;

private:
    std::unique_ptr<TGraphic> graphic_;
};
