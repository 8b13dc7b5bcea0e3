// TControl and TWinControl over a QWidget; the exception boundary for every handler call; the
// mapping of Qt input to the library's key codes, shift states and mouse events.
#include "vcl/controls.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include <algorithm>

#include "vcl/qtbridge.h"

// The values here are the control's state, kept whether or not there is a widget; setters store
// first and then pass the value on. Qt may delete the widget along with its parent widget, which
// turns w null, so it is tested before each use.
struct TControlImpl {
    QPointer<QWidget> w;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool visible = true;
    bool enabled = true;
    TColor color = clBtnFace;
    std::string caption;
    std::string hint;
    bool showHint = false;
    TAlign align = alNone;
    TCursor cursor = crDefault;
    bool tabStop = true;
    QPointer<QWidget> watchedContainer; // container whose resizes re-dock the children
};

namespace vcl {

namespace {
// A depth and not a flag, so that when blocks nest, the end of an inner one does not let handlers
// run again too early.
int dispatchBlockDepth = 0;
}

// Handlers that come up while a block exists are dropped by invoke(), not kept for later.
DispatchBlock::DispatchBlock() {
    ++dispatchBlockDepth;
}

DispatchBlock::~DispatchBlock() {
    --dispatchBlockDepth;
}

void invoke(const std::function<void()>& handler) {
    if (!handler || dispatchBlockDepth > 0) {
        return;
    }
    // Handlers are mostly called from inside Qt's event delivery, which exceptions must not pass
    // through, so they are stopped here.
    try {
        handler();
    } catch (const std::exception& e) {
        // The program goes on after the box, as the original library did.
        showException(e);
    }
}

WORD virtualKey(const QKeyEvent* e) {
    const int k = e->key();
    const bool keypad = (e->modifiers() & Qt::KeypadModifier) != 0;
    // Tested before the plain digits because Qt gives both the same key and tells them apart by
    // the modifier: keypad 5 becomes 96 + 5 = 101, while 5 on the main row becomes 53.
    if (keypad && k >= Qt::Key_0 && k <= Qt::Key_9) {
        return WORD(96 + (k - Qt::Key_0)); // VK_NUMPAD0..9
    }
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) {
        return WORD(k); // same codes as the upper-case letters and digits
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24) {
        return WORD(VK_F1 + (k - Qt::Key_F1));
    }
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; handlers get VK_TAB for both and find the Shift in
    // the shift state.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Asterisk:
        // Off the keypad there is no code for the asterisk, so key() skips OnKeyDown, but the
        // character still reaches OnKeyPress.
        return keypad ? 106 : 0;
    case Qt::Key_Plus:
        return keypad ? 107 : 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    case Qt::Key_Period:
        return keypad ? 110 : 190;
    case Qt::Key_Slash:
        return keypad ? 111 : 191;
    case Qt::Key_Comma:
        return 188;
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Semicolon:
        return 186;
    default:
        // Zero means "no code": key() then calls neither OnKeyDown nor OnKeyUp.
        return 0;
    }
}

// Key events pass Qt::NoButton. For mouse events Qt gives the buttons held after the event, so a
// press includes its own button and a release does not.
TShiftState shiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons) {
    TShiftState s;
    if (mods & Qt::ShiftModifier) {
        s << ssShift;
    }
    if (mods & Qt::ControlModifier) {
        s << ssCtrl;
    }
    if (mods & Qt::AltModifier) {
        s << ssAlt;
    }
    if (buttons & Qt::LeftButton) {
        s << ssLeft;
    }
    if (buttons & Qt::RightButton) {
        s << ssRight;
    }
    if (buttons & Qt::MiddleButton) {
        s << ssMiddle;
    }
    return s;
}

namespace {

// Returns false for other buttons, such as the side buttons, and leaves out unset; callers must
// test the result before they read it.
bool toButton(Qt::MouseButton b, TMouseButton& out) {
    switch (b) {
    case Qt::LeftButton:
        out = mbLeft;
        return true;
    case Qt::RightButton:
        out = mbRight;
        return true;
    case Qt::MiddleButton:
        out = mbMiddle;
        return true;
    default:
        return false;
    }
}

// Sees a widget's events before the widget does and turns them into calls of the target's
// handlers. Returning true keeps the event from the widget, false lets the widget act on it as
// well. The filter is a child of the widget and goes with it, while target_ is a plain pointer
// that has to stay valid as long as events arrive.
class InputFilter : public QObject {
public:
    InputFilter(QWidget* w, TControl* target) : QObject(w), target_(target) {}

    bool eventFilter(QObject* obj, QEvent* ev) override {
        switch (ev->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* me = static_cast<QMouseEvent*>(ev);
            // The handler may delete the widget, so it is held by a pointer that turns null and is
            // tested again afterwards.
            const QPointer<QWidget> w = qobject_cast<QWidget*>(obj);
            const bool handled = mouseDown(me, ev->type() == QEvent::MouseButtonDblClick);
            // A handler that disabled its window (to open a dialog over it) has had the press: a
            // disabled widget would pass it on to its parent, which would see a second press.
            if (w != nullptr && !w->isEnabled()) {
                me->accept();
                return true;
            }
            return handled;
        }
        case QEvent::MouseMove: {
            auto* me = static_cast<QMouseEvent*>(ev);
            if (target_->OnMouseMove) {
                // Handlers get whole pixels relative to the widget's own top left corner, not to
                // the form's.
                const QPoint p = me->position().toPoint();
                const TShiftState s = shiftState(me->modifiers(), me->buttons());
                invoke([&] { target_->OnMouseMove(target_, s, p.x(), p.y()); });
            }
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto* me = static_cast<QMouseEvent*>(ev);
            TMouseButton b;
            if (target_->OnMouseUp && toButton(me->button(), b)) {
                const QPoint p = me->position().toPoint();
                const TShiftState s = shiftState(me->modifiers(), me->buttons());
                invoke([&] { target_->OnMouseUp(target_, b, s, p.x(), p.y()); });
            }
            return false;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            if (ev->type() == QEvent::FocusOut) {
                // Done here and not in focus(), which returns early for window switches, where the
                // repeat has to stop as well.
                holdShift(false); // the release goes elsewhere now
            }
            focus(static_cast<QFocusEvent*>(ev), ev->type() == QEvent::FocusIn);
            return false;
        case QEvent::KeyPress:
            return key(static_cast<QKeyEvent*>(ev), true);
        case QEvent::KeyRelease:
            return key(static_cast<QKeyEvent*>(ev), false);
        default:
            break;
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    bool mouseDown(QMouseEvent* me, bool dbl) {
        TMouseButton b;
        if (!toButton(me->button(), b)) {
            return false;
        }
        const QPoint p = me->position().toPoint();
        TShiftState s = shiftState(me->modifiers(), me->buttons());
        if (dbl) {
            // The second press of a double click is still a press: drawing clicks must not be lost.
            s << ssDouble;
        }
        if (target_->OnMouseDown) {
            invoke([&] { target_->OnMouseDown(target_, b, s, p.x(), p.y()); });
        }
        // Qt sends the second press as a double click event in place of a press, so handlers see
        // down, up, down with ssDouble, OnDblClick, up.
        if (dbl && target_->OnDblClick) {
            invoke([&] { target_->OnDblClick(target_); });
        }
        return false;
    }

    void focus(QFocusEvent* fe, bool in) {
        // Switching windows is not entering a control.
        if (fe->reason() == Qt::ActiveWindowFocusReason || fe->reason() == Qt::PopupFocusReason) {
            return;
        }
        // Focus and key handlers belong to TWinControl; a target that is only a TControl has none
        // to call.
        auto* wc = dynamic_cast<TWinControl*>(target_);
        if (wc == nullptr) {
            return;
        }
        const TNotifyEvent& h = in ? wc->OnEnter : wc->OnExit;
        if (h) {
            invoke([&] { h(target_); });
        }
    }

    bool key(QKeyEvent* ke, bool down) {
        auto* wc = dynamic_cast<TWinControl*>(target_);
        if (wc == nullptr) {
            return false;
        }
        // Not const, because a handler sets it to 0 to consume the key, which is why it is tested
        // again after each call.
        WORD vk = virtualKey(ke);
        const TShiftState s = shiftState(ke->modifiers(), Qt::NoButton);
        // Repeated events are left out, since each one would start the timer's interval over and
        // could keep it from ever running out.
        if (ke->key() == Qt::Key_Shift && !ke->isAutoRepeat()) {
            holdShift(down);
        }
        if (!down) {
            if (wc->OnKeyUp && vk != 0) {
                invoke([&] { wc->OnKeyUp(target_, vk, s); });
                return vk == 0;
            }
            return false;
        }
        if (wc->OnKeyDown && vk != 0) {
            invoke([&] { wc->OnKeyDown(target_, vk, s); });
            if (vk == 0) {
                return true; // the handler consumed the key
            }
        }
        const QString text = ke->text();
        // Only text of one ASCII character fits the handler's char. That includes control
        // characters such as Return (13) and Escape (27); for "é" the handler is skipped and the
        // widget gets the key directly.
        if (wc->OnKeyPress && text.size() == 1 && text[0].unicode() < 128) {
            char c = char(text[0].unicode());
            invoke([&] { wc->OnKeyPress(target_, c); });
            if (c == 0) {
                // A handler that zeroes the character keeps it out of the widget, so an edit field
                // can refuse letters, for example.
                return true;
            }
        }
        return false;
    }

    // Windows repeats the key-down of a held Shift, and a handler may count on seeing it again
    // while the key stays down; X11 and Wayland do not repeat modifiers, so a held Shift repeats
    // here until it is released or its window loses the keyboard.
    void holdShift(bool down) {
        if (!down) {
            if (shiftRepeat_ != nullptr) {
                shiftRepeat_->stop();
            }
            return;
        }
        // Made at the first Shift press, so controls that never see one carry no timer. As a child
        // of the filter it cannot fire after the filter is gone.
        if (shiftRepeat_ == nullptr) {
            shiftRepeat_ = new QTimer(this);
            shiftRepeat_->setInterval(ShiftRepeatMs);
            connect(shiftRepeat_, &QTimer::timeout, this, [this] { repeatShift(); });
        }
        shiftRepeat_->start();
    }

    void repeatShift() {
        auto* wc = dynamic_cast<TWinControl*>(target_);
        QWidget* w = qobject_cast<QWidget*>(parent());
        // Checked on each tick, so the repeat also ends when the window lost the keyboard or the
        // handler was removed without a release being seen.
        if (wc == nullptr || w == nullptr || !w->isActiveWindow() || !wc->OnKeyDown) {
            shiftRepeat_->stop();
            return;
        }
        // A fresh variable for each call: no Qt event stands behind a repeat, so a handler that
        // sets it to 0 has nothing to hold back.
        WORD vk = VK_SHIFT;
        invoke([&] { wc->OnKeyDown(target_, vk, TShiftState() << ssShift); });
    }

    static constexpr int ShiftRepeatMs = 100; // well within the main window's 200 ms tick

    TControl* target_;
    QTimer* shiftRepeat_ = nullptr;
};

// Values not listed give the arrow. SetCursor does not pass crDefault here, as it removes the
// widget's own cursor instead.
Qt::CursorShape cursorShape(TCursor c) {
    switch (c) {
    case crCross:
        return Qt::CrossCursor;
    case crDrag:
        return Qt::DragMoveCursor;
    case crIBeam:
        return Qt::IBeamCursor;
    case crSizeAll:
        return Qt::SizeAllCursor;
    case crHourGlass:
        return Qt::WaitCursor;
    case crNoDrop:
        return Qt::ForbiddenCursor;
    case crHandPoint:
        return Qt::PointingHandCursor;
    case crNone:
        return Qt::BlankCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Re-docks a container's aligned children whenever the container changes size.
class ResizeWatcher : public QObject {
public:
    ResizeWatcher(QWidget* w, TWinControl* owner) : QObject(w), owner_(owner) {}
    bool eventFilter(QObject* obj, QEvent* ev) override {
        if (ev->type() == QEvent::Resize) {
            // Qt has already given the widget its new size when this event arrives, so the docking
            // can read it from the widget. The event itself still goes on to the widget.
            owner_->realignChildren();
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    TWinControl* owner_;
};

} // namespace

void installInputFilter(QWidget* w, TControl* target) {
    w->installEventFilter(new InputFilter(w, target));
}

} // namespace vcl

// ---- TControl

TControl::TControl(TComponent* owner)
    : TComponent(owner), Font(new TFont), d_(std::make_unique<TControlImpl>()) {
    // Changing a property of the font, not just replacing it, has to reach the widget, so the font
    // reports back here.
    Font->OnChange = [this](TObject*) { fontChanged(); };
}

TControl::~TControl() {
    // Leaving the parent's list first keeps a later realignChildren() from reaching a control that
    // no longer exists.
    if (parent_ != nullptr) {
        parent_->removeChild(this);
    }
    if (d_->w) {
        // Qt deletes the child widgets along with this one. The controls that wrap them then find
        // their w null and do not delete it a second time.
        delete d_->w.data();
    }
    delete Font;
}

QWidget* TControl::widget() const { return d_->w.data(); }

// Called by a derived constructor once it has made its widget. The widget's size at that moment
// becomes the control's default size, so it has to be set before: a page control resized to 289 by
// 193 starts with those bounds.
void TControl::attachWidget(QWidget* w) {
    d_->w = w;
    d_->width = w->width();
    d_->height = w->height();
    w->hide(); // no window of its own until it has a parent
    vcl::installInputFilter(w, this);
    fontChanged();
}

void TControl::fontChanged() {
    QWidget* w = widget();
    // The font can change before a widget is attached; attachWidget() calls this again, so nothing
    // is lost.
    if (w == nullptr) {
        return;
    }
    w->setFont(vcl::toQFont(*Font));
    // Starts from the current palette so that the background set by SetColor survives; SetColor
    // keeps the text colours in the same way.
    QPalette pal = w->palette();
    const QColor fg = vcl::toQColor(Font->Color);
    pal.setColor(QPalette::WindowText, fg);
    pal.setColor(QPalette::Text, fg);
    pal.setColor(QPalette::ButtonText, fg);
    w->setPalette(pal);
}

void TControl::SetParent(TWinControl* p) {
    if (p == parent_) {
        return;
    }
    if (parent_ != nullptr) {
        parent_->removeChild(this);
    }
    parent_ = p;
    QWidget* w = widget();
    if (p != nullptr) {
        // The control has to be in the parent's list before realign() below, or the docking would
        // pass it over.
        p->addChild(this);
        if (w != nullptr) {
            w->setParent(p->containerWidget());
            w->setGeometry(d_->left, d_->top, d_->width, d_->height);
            // Qt hides a widget when its parent changes, so the stored visibility is applied again
            // after the move.
            w->setVisible(d_->visible);
        }
        realign();
    } else if (w != nullptr) {
        // A widget without a parent is a window in Qt, so it is hidden before it is detached. The
        // stored visible flag stays as it was, and the next SetParent shows the control again if
        // it is set.
        w->hide();
        w->setParent(nullptr);
    }
}

int TControl::GetLeft() const { return d_->left; }
int TControl::GetTop() const { return d_->top; }
int TControl::GetWidth() const { return d_->width; }
int TControl::GetHeight() const { return d_->height; }
void TControl::SetLeft(int v) { SetBounds(v, d_->top, d_->width, d_->height); }
void TControl::SetTop(int v) { SetBounds(d_->left, v, d_->width, d_->height); }
void TControl::SetWidth(int v) { SetBounds(d_->left, d_->top, v, d_->height); }
void TControl::SetHeight(int v) { SetBounds(d_->left, d_->top, d_->width, v); }
int TControl::GetClientWidth() const { return GetWidth(); }
int TControl::GetClientHeight() const { return GetHeight(); }
void TControl::SetClientWidth(int v) { SetWidth(v); }
void TControl::SetClientHeight(int v) { SetHeight(v); }

void TControl::SetBounds(int left, int top, int width, int height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Compared before the stored size is overwritten. A pure move changes nothing for the
    // children, so only a new size leads to docking.
    const bool resized = width != d_->width || height != d_->height;
    d_->left = left;
    d_->top = top;
    d_->width = width;
    d_->height = height;
    if (QWidget* w = widget()) {
        w->setGeometry(left, top, width, height);
    }
    if (resized) {
        if (auto* wc = dynamic_cast<TWinControl*>(this)) {
            wc->realignChildren();
        }
        if (d_->align != alNone && parent_ != nullptr) {
            // A docked control that changes its size takes more or less of the parent's area, so
            // its siblings must move too. The parent may also overrule the bounds just set: a new
            // width for an alTop control is stretched back to the full width.
            parent_->realignChildren();
        }
    }
}

bool TControl::GetVisible() const { return d_->visible; }

void TControl::SetVisible(bool v) {
    d_->visible = v;
    QWidget* w = widget();
    // Without a parent only the flag is stored, since showing the widget would open it as a
    // window; SetParent applies the flag later.
    if (w != nullptr && parent_ != nullptr) {
        w->setVisible(v);
    }
    // Hidden controls take no room in the docking, so the siblings close the gap or make way
    // again.
    if (d_->align != alNone && parent_ != nullptr) {
        parent_->realignChildren();
    }
}

bool TControl::GetEnabled() const { return d_->enabled; }

void TControl::SetEnabled(bool v) {
    d_->enabled = v;
    if (QWidget* w = widget()) {
        w->setEnabled(v);
    }
}

TColor TControl::GetColor() const { return d_->color; }

void TControl::SetColor(TColor v) {
    d_->color = v;
    QWidget* w = widget();
    if (w == nullptr) {
        return;
    }
    QPalette pal = w->palette();
    const QColor c = vcl::toQColor(v);
    // Qt widgets paint their backgrounds with different roles: plain ones with Window, edits and
    // lists with Base, buttons with Button. Setting all three covers each kind.
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Base, c);
    pal.setColor(QPalette::Button, c);
    w->setPalette(pal);
    // A plain child widget does not fill its background by itself, so without this the Window
    // colour would not show.
    w->setAutoFillBackground(true);
}

std::string TControl::GetCaption() const { return d_->caption; }
// Only stores the text; a class that shows its caption overrides this and updates its widget, as
// TTabSheet does for its tab.
void TControl::SetCaption(std::string v) { d_->caption = std::move(v); }
std::string TControl::GetText() const { return GetCaption(); }
void TControl::SetText(std::string v) { SetCaption(std::move(v)); }

std::string TControl::GetHint() const { return d_->hint; }

void TControl::SetHint(std::string v) {
    d_->hint = std::move(v);
    if (QWidget* w = widget()) {
        w->setToolTip(vcl::qs(d_->hint));
    }
}

bool TControl::GetShowHint() const { return d_->showHint; }
void TControl::SetShowHint(bool v) { d_->showHint = v; }

TAlign TControl::GetAlign() const { return d_->align; }

void TControl::SetAlign(TAlign v) {
    d_->align = v;
    realign();
}

TCursor TControl::GetCursor() const { return d_->cursor; }

void TControl::SetCursor(TCursor v) {
    d_->cursor = v;
    QWidget* w = widget();
    if (w == nullptr) {
        return;
    }
    if (v == crDefault) {
        // Without a cursor of its own the widget shows its parent's, which an explicit arrow would
        // hide.
        w->unsetCursor();
    } else {
        w->setCursor(vcl::cursorShape(v));
    }
}

void TControl::BringToFront() {
    if (QWidget* w = widget()) {
        // Changes only the stacking in Qt. The order of children_, which the docking follows,
        // stays the same.
        w->raise();
    }
}

void TControl::SendToBack() {
    if (QWidget* w = widget()) {
        w->lower();
    }
}

void TControl::Repaint() {
    if (QWidget* w = widget()) {
        // Only asks for a paint; Qt does it later from the event loop and merges several requests
        // into one.
        w->update();
    }
}

void TControl::realign() {
    if (parent_ != nullptr && d_->align != alNone) {
        parent_->realignChildren();
    }
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    // Children may outlive their parent (the owner frees them later).
    for (TControl* c : children_) {
        // Runs before ~TControl deletes the widget. With parent_ cleared, a child freed later does
        // not call removeChild() on a parent that is gone.
        c->parent_ = nullptr;
    }
}

void TWinControl::SetFocus() {
    if (QWidget* w = widget()) {
        w->setFocus(Qt::OtherFocusReason);
    }
}

bool TWinControl::Focused() const {
    QWidget* w = widget();
    return w != nullptr && w->hasFocus();
}

bool TWinControl::GetTabStop() const { return impl()->tabStop; }

void TWinControl::SetTabStop(bool v) {
    impl()->tabStop = v;
    QWidget* w = widget();
    // A widget that takes no focus at all, such as a label, must not gain it through TabStop. For
    // the others, false takes them out of the Tab order but still lets a click focus them.
    if (w != nullptr && w->focusPolicy() != Qt::NoFocus) {
        w->setFocusPolicy(v ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

// Serves both as the Qt parent of the children's widgets and as the area they are docked in.
QWidget* TWinControl::containerWidget() const { return widget(); }

void TWinControl::addChild(TControl* c) {
    QWidget* cw = containerWidget();
    // Each container gets one watcher, however many children are added. If containerWidget()
    // returns another widget later, that one is watched as of the next added child.
    if (cw != nullptr && impl()->watchedContainer != cw) {
        impl()->watchedContainer = cw;
        cw->installEventFilter(new vcl::ResizeWatcher(cw, this));
    }
    // A control listed twice would be docked twice and take its edge from the free area two times.
    if (std::find(children_.begin(), children_.end(), c) == children_.end()) {
        children_.push_back(c);
    }
}

void TWinControl::removeChild(TControl* c) {
    // Does nothing when c is not in the list, and only compares the pointer, so a control can call
    // it from its own destructor.
    children_.erase(std::remove(children_.begin(), children_.end(), c), children_.end());
}

// Docks aligned children in the library's order: top, bottom, left, right, then client, each
// taking its edge of what the earlier ones left free.
void TWinControl::realignChildren() {
    QWidget* cw = containerWidget();
    if (cw == nullptr) {
        return;
    }
    // The four values hold the area still free. In a 300 by 200 container with a top child 20
    // high, a bottom child 30 high and a left child 80 wide, it shrinks to 80, 20, 300, 170, so a
    // client child is placed at 80, 20 with 220 by 150.
    int left = 0;
    int top = 0;
    int right = cw->width();
    int bottom = cw->height();
    const TAlign order[] = {alTop, alBottom, alLeft, alRight, alClient};
    for (TAlign a : order) {
        // Children with the same alignment dock in the order they were added: the first alTop
        // child is the uppermost.
        for (TControl* c : children_) {
            if (c->GetAlign() != a || !c->GetVisible()) {
                continue;
            }
            const int w = c->GetWidth();
            const int h = c->GetHeight();
            // The bounds are written directly and not through SetBounds, which would call this
            // method again for every resized child.
            TControlImpl* d = c->impl();
            switch (a) {
            case alTop:
                d->left = left, d->top = top, d->width = right - left, d->height = h;
                top += h;
                break;
            case alBottom:
                d->left = left, d->top = bottom - h, d->width = right - left, d->height = h;
                bottom -= h;
                break;
            case alLeft:
                d->left = left, d->top = top, d->width = w, d->height = bottom - top;
                left += w;
                break;
            case alRight:
                d->left = right - w, d->top = top, d->width = w, d->height = bottom - top;
                right -= w;
                break;
            default:
                // The client child leaves the free area as it is, so several of them get the same
                // rectangle and lie on top of each other.
                d->left = left, d->top = top, d->width = right - left, d->height = bottom - top;
                break;
            }
            // Edges can take more than there is: in a container 100 high, a top and a bottom child
            // of 60 each leave 40 - 60 = -20 for the rest, which becomes 0.
            d->width = std::max(d->width, 0);
            d->height = std::max(d->height, 0);
            if (QWidget* qw = c->widget()) {
                qw->setGeometry(d->left, d->top, d->width, d->height);
            }
            if (auto* wc = dynamic_cast<TWinControl*>(c)) {
                // As SetBounds was bypassed, the child's own children are docked from here. Its
                // resize event alone would not do, since Qt holds that back while a widget is
                // hidden.
                wc->realignChildren();
            }
        }
    }
}
