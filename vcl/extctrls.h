// Panels, shapes, bevels and images. Shapes and images paint from the program's current pens,
// brushes and pictures, which are plain objects: a change shows once the program is idle.
#pragma once

#include <memory>
#include <string>

#include "vcl/controls.h"

class QPainter;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

struct TPanelImpl;
struct TShapeImpl;
struct TBevelImpl;
struct TImageImpl;

// A container with bevels and a centred caption, filled with its Color (clBtnFace at first).
// OnEnter/OnExit fire when the focus moves into or out of its children.
class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    ~TPanel() override;

    void SetCaption(std::string v) override;

    TBevelCut GetBevelOuter() const;
    void SetBevelOuter(TBevelCut v);
    TBevelCut GetBevelInner() const;
    void SetBevelInner(TBevelCut v);
    int GetBevelWidth() const;
    void SetBevelWidth(int v);
    TBorderStyle GetBorderStyle() const;
    void SetBorderStyle(TBorderStyle v); // bsNone or bsSingle
    TAlignment GetAlignment() const;
    void SetAlignment(TAlignment v);

    VCL_PROPERTY(TPanel, TBevelCut, BevelOuter);
    VCL_PROPERTY(TPanel, TBevelCut, BevelInner);
    VCL_PROPERTY(TPanel, int, BevelWidth);
    VCL_PROPERTY(TPanel, TBorderStyle, BorderStyle);
    VCL_PROPERTY(TPanel, TAlignment, Alignment);

private:
    void paint(QPainter& p);
    std::unique_ptr<TPanelImpl> p_;
};

// A rectangle, square, rounded box, ellipse or circle filled with Brush and outlined with Pen
// (psClear: no outline, and the fill stops one pixel short of the right and bottom edges, as
// on Windows). Each paint uses the current Pen and Brush; Changed() repaints at once, and any
// change is noticed when the program is idle.
class TShape : public TControl {
public:
    explicit TShape(TComponent* owner);
    ~TShape() override;

    TPen* const Pen;
    TBrush* const Brush;

    TShapeType GetShape() const;
    void SetShape(TShapeType v);
    VCL_PROPERTY(TShape, TShapeType, Shape);

    void Changed();

private:
    void paint(QPainter& p);
    bool takeChange();

    std::unique_ptr<TShapeImpl> p_;
};

// A sunken or raised box, frame or line, drawn in the button shadow and highlight colours.
class TBevel : public TControl {
public:
    explicit TBevel(TComponent* owner);
    ~TBevel() override;

    TBevelShape GetShape() const;
    void SetShape(TBevelShape v);
    TBevelStyle GetStyle() const;
    void SetStyle(TBevelStyle v);
    VCL_PROPERTY(TBevel, TBevelShape, Shape);
    VCL_PROPERTY(TBevel, TBevelStyle, Style);

private:
    void paint(QPainter& p);

    std::unique_ptr<TBevelImpl> p_;
};

class TImage;

// Image1->Canvas->LineTo(...): the canvas of the picture's bitmap, a bitmap of the image's
// size being made first when the picture is empty.
class TImageCanvasRef {
public:
    explicit TImageCanvasRef(TImage* owner) : owner_(owner) {}
    TImageCanvasRef(const TImageCanvasRef&) = delete;
    TImageCanvasRef& operator=(const TImageCanvasRef&) = delete;
    TCanvas* operator->() const;
    operator TCanvas*() const;

private:
    TImage* owner_;
};

// A picture shown at its natural size at the top-left corner, or stretched, centred or scaled
// down to fit (Proportional). Transparent: the bottom-left pixel's colour of the picture is
// not drawn. Loading, assigning or drawing shows at once or when the program is idle.
class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    ~TImage() override;

    TPicture* const Picture;
    const TImageCanvasRef Canvas{this};
    TCanvas* GetCanvas();

    bool GetStretch() const;
    void SetStretch(bool v);
    bool GetCenter() const;
    void SetCenter(bool v);
    bool GetProportional() const;
    void SetProportional(bool v);
    bool GetTransparent() const;
    void SetTransparent(bool v);
    bool GetAutoSize() const; // takes the picture's size when it changes
    void SetAutoSize(bool v);

    VCL_PROPERTY(TImage, bool, Stretch);
    VCL_PROPERTY(TImage, bool, Center);
    VCL_PROPERTY(TImage, bool, Proportional);
    VCL_PROPERTY(TImage, bool, Transparent);
    VCL_PROPERTY(TImage, bool, AutoSize);

private:
    void paint(QPainter& p);
    void pictureChanged();
    std::unique_ptr<TImageImpl> p_;
};

inline TCanvas* TImageCanvasRef::operator->() const {
    return owner_->GetCanvas();
}
inline TImageCanvasRef::operator TCanvas*() const {
    return owner_->GetCanvas();
}
