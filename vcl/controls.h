// TControl and TWinControl: what every control has (bounds, visibility, colour, font, hint,
// align, events) over a Qt widget kept behind a private pointer.
#pragma once

#include <memory>
#include <string>

#include "vcl/classes.h"
#include "vcl/graphics.h"

// Base layer for controls: a concrete control's constructor makes its QWidget and hands it to
// attachWidget, and outside code then works through getter and setter pairs. Virtual setters let a
// subclass add its own work, and shortcuts such as Show go through them. The parent link is held
// at both ends, parent_ in the child and children_ in the container, so the two have to change
// together.
class QWidget;
class TWinControl;
struct TControlImpl;

// Bounds, colour and text accessors are virtual; those for hint and align are not, so a subclass
// cannot change how these behave.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    TWinControl* GetParent() const { return parent_; }
    virtual void SetParent(TWinControl* p);
    VCL_PROPERTY(TControl, TWinControl*, Parent);

    virtual int GetLeft() const;
    virtual void SetLeft(int v);
    virtual int GetTop() const;
    virtual void SetTop(int v);
    virtual int GetWidth() const;
    virtual void SetWidth(int v);
    virtual int GetHeight() const;
    virtual void SetHeight(int v);
    virtual int GetClientWidth() const;
    virtual void SetClientWidth(int v);
    virtual int GetClientHeight() const;
    virtual void SetClientHeight(int v);
    virtual bool GetVisible() const;
    virtual void SetVisible(bool v);
    virtual bool GetEnabled() const;
    virtual void SetEnabled(bool v);
    virtual TColor GetColor() const;
    virtual void SetColor(TColor v);
    virtual std::string GetCaption() const;
    // A control that paints its own caption overrides this: TPanel calls the inherited setter,
    // then asks its widget to repaint.
    virtual void SetCaption(std::string v);
    virtual std::string GetText() const;
    virtual void SetText(std::string v);
    std::string GetHint() const;
    void SetHint(std::string v);
    bool GetShowHint() const;
    void SetShowHint(bool v);
    TAlign GetAlign() const;
    void SetAlign(TAlign v);
    TCursor GetCursor() const;
    virtual void SetCursor(TCursor v);

    VCL_PROPERTY(TControl, int, Left);
    VCL_PROPERTY(TControl, int, Top);
    VCL_PROPERTY(TControl, int, Width);
    VCL_PROPERTY(TControl, int, Height);
    VCL_PROPERTY(TControl, int, ClientWidth);
    VCL_PROPERTY(TControl, int, ClientHeight);
    VCL_PROPERTY(TControl, bool, Visible);
    VCL_PROPERTY(TControl, bool, Enabled);
    VCL_PROPERTY(TControl, TColor, Color);
    VCL_PROPERTY(TControl, std::string, Caption);
    VCL_PROPERTY(TControl, std::string, Text);
    VCL_PROPERTY(TControl, std::string, Hint);
    VCL_PROPERTY(TControl, bool, ShowHint);
    VCL_PROPERTY(TControl, TAlign, Align);
    VCL_PROPERTY(TControl, TCursor, Cursor);

    // Changing the font's fields restyles the control.
    TFont* const Font;

    // Takes a size, not right and bottom edges: an auto-sized TImage at 10, 20 with a 200 by 100
    // picture passes 10, 20, 200, 100.
    virtual void SetBounds(int left, int top, int width, int height);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    virtual void BringToFront();
    void SendToBack();
    void Repaint();
    void Invalidate() { Repaint(); }
    void Refresh() { Repaint(); }

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

    // ---- layer use only
    QWidget* widget() const;
    // Borrowed pointer: d_ keeps ownership, so it must not be deleted or kept beyond the control's
    // life.
    TControlImpl* impl() const { return d_.get(); }
    // Re-applies Align inside the parent (the scroll bars keep to their edges).
    void realign();

protected:
    // Each concrete control creates its widget and hands it over here once.
    void attachWidget(QWidget* w);
    // A call made while TControl's constructor runs cannot reach an override, because the derived
    // part does not exist yet.
    virtual void fontChanged();

private:
    friend class TWinControl;
    // TControlImpl is incomplete here, so the destructor has to be defined where the full type is
    // known.
    std::unique_ptr<TControlImpl> d_;
    TWinControl* parent_ = nullptr;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    virtual void SetFocus();
    virtual bool Focused() const;
    bool GetTabStop() const;
    void SetTabStop(bool v);
    VCL_PROPERTY(TWinControl, bool, TabStop);

    int ControlCount() const { return int(children_.size()); }
    // Valid indexes are 0 to ControlCount() - 1. A negative one turns into a huge size_t, so at()
    // throws std::out_of_range for it too.
    TControl* Controls(int i) const { return children_.at(size_t(i)); }

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TKeyPressEvent OnKeyPress;

    // ---- layer use only: the widget that children are placed in
    virtual QWidget* containerWidget() const;
    void addChild(TControl* c);
    void removeChild(TControl* c);
    void realignChildren();

private:
    // Plain pointers: dropping an entry or the whole vector deletes no control.
    std::vector<TControl*> children_;
};
