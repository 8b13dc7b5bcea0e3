// The application object and forms. TApplication creates the Qt application, runs the event loop
// and shows exceptions through the seam; TForm is a top-level window with a menu bar and, below
// it, a client area that shows the form's persistent canvas image.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>

#include "vcl/controls.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/timers.h"

class QWidget;
class TForm;
struct TApplicationImpl;
struct TFormImpl;

// A plain object until Initialize: no Qt object exists before it.
class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The command line handed to Qt; call before Initialize (Qt keeps pointing at argv).
    static void SetArgs(int argc, char** argv);
    // Creates the Qt application once (scale-factor rounding Round), then forces the C numeric
    // locale. Calling it again does nothing.
    void Initialize();

    // Defaults to the program's file name; also the Qt application display name.
    std::string GetTitle() const;
    void SetTitle(std::string v);
    VCL_PROPERTY(TApplication, std::string, Title);

    // Constructs F(this) with *ref already pointing at the new form (so the constructor may
    // reach it through the program's variable). The first form created becomes MainForm. An
    // exception from the constructor reaches the caller, with *ref reset to null.
    template <class F> void CreateForm(F** ref);
    template <class F> void CreateForm(F*& ref) { CreateForm(&ref); }

    // Shows MainForm and runs the event loop until the main form closes or Terminate is called.
    void Run();
    void Terminate();
    bool GetTerminated() const;
    VCL_READ_PROPERTY(TApplication, bool, Terminated);
    // Handles the pending events, then returns.
    void ProcessMessages();
    // How many modal boxes and dialogs are open now (0 when none). While one is open the other
    // windows take no input, as if disabled.
    int GetModalLevel() const;
    VCL_READ_PROPERTY(TApplication, int, ModalLevel);

    // A box with the exception's text, the Title as caption, OK and the stop icon.
    void ShowException(const std::exception* e);
    // The seam's message box; the program goes on after it.
    int MessageBox(const std::string& text, const std::string& caption, int flags = MB_OK);

    TForm* MainForm = nullptr;

    // ---- layer use only
    void formCreated(TForm* f);
    void formDestroyed(TForm* f);

private:
    std::unique_ptr<TApplicationImpl> d_;
};

extern TApplication* Application;

// A top-level window. Geometry: Left/Top is the window's position, Width/Height its size with the
// menu bar (the window manager's frame excluded), ClientWidth/ClientHeight the client area below
// the menu bar. Canvas, mouse positions and child controls use client coordinates, all in logical
// pixels.
//
// OnPaint is posted (once for any number of causes before it runs) when the client area is
// resized and when the system exposes the window (first show, restore, uncovering); drawing on
// Canvas only refreshes the widget and never calls OnPaint. OnShow is posted each time code shows
// a hidden form (Show, Visible = true), never for a restore from minimised.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Paints into an image the size of the client area; on resize the image keeps its top-left
    // content and the new area takes the form's Color.
    TCanvas* const Canvas;
    // Its picture becomes the window icon when the form is shown.
    TIcon* const Icon;
    // Keys go to the form's OnKeyDown/OnKeyPress before the focused control (which gets nothing
    // when a handler sets the key to 0).
    bool KeyPreview = false;

    int GetLeft() const override;
    void SetLeft(int v) override;
    int GetTop() const override;
    void SetTop(int v) override;
    int GetWidth() const override;
    void SetWidth(int v) override;
    int GetHeight() const override;
    void SetHeight(int v) override;
    // Setting a size while the form is maximised or minimised sets the size it restores to.
    void SetBounds(int left, int top, int width, int height) override;
    int GetClientWidth() const override;
    void SetClientWidth(int v) override;
    int GetClientHeight() const override;
    void SetClientHeight(int v) override;
    bool GetVisible() const override;
    void SetVisible(bool v) override;
    // A new colour fills the whole client image (the background is erased) and posts OnPaint.
    void SetColor(TColor v) override;
    void SetCaption(std::string v) override;

    TWindowState GetWindowState() const;
    void SetWindowState(TWindowState v);
    VCL_PROPERTY(TForm, TWindowState, WindowState);

    // The menu shown in the bar; attaching or removing it keeps the client area's size.
    TMainMenu* GetMenu() const;
    void SetMenu(TMainMenu* v);
    VCL_PROPERTY(TForm, TMainMenu*, Menu);

    TWinControl* GetActiveControl() const;
    void SetActiveControl(TWinControl* v);
    VCL_PROPERTY(TForm, TWinControl*, ActiveControl);

    // Show makes the form visible and brings it to the front. A form other than the main form
    // is kept above the main window (transient) without being its Qt child.
    void Show();
    void Hide();
    // OnCloseQuery, then OnClose with caHide: caNone keeps the form; for the main form any other
    // action ends Run; otherwise caHide hides, caMinimize minimises, caFree releases the form.
    // Closing the window by hand does the same.
    void Close();
    // Deletes the form once the event loop is back (safe from the form's own handlers).
    void Release();
    // Both do nothing while a modal box of another window is open.
    void BringToFront() override;
    void SetFocus() override; // keyboard focus to the client area
    bool Focused() const override;

    TNotifyEvent OnShow;
    TNotifyEvent OnHide;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TNotifyEvent OnPaint;
    TNotifyEvent OnResize;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnCreate; // never fired: the constructors do that work
    // OnClick (inherited): the left button pressed and released on the client area itself (not on
    // a visible child control), the release still inside it.
    // One call per 120-unit notch (half notches add up); MousePos in screen coordinates.
    TMouseWheelUpDownEvent OnMouseWheelDown;
    TMouseWheelUpDownEvent OnMouseWheelUp;

    // ---- layer use only
    QWidget* containerWidget() const override; // the client area
    TFormImpl* formImpl() const { return d_.get(); }

private:
    friend struct TFormImpl;
    std::unique_ptr<TFormImpl> d_;
};

template <class F> void TApplication::CreateForm(F** ref) {
    static_assert(std::is_base_of<TForm, F>::value, "CreateForm makes forms");
    static_assert(alignof(F) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "over-aligned form");
    // Storage first, so that *ref is set while the constructor runs, as the library did.
    void* mem = ::operator new(sizeof(F));
    *ref = static_cast<F*>(mem);
    F* form = nullptr;
    try {
        form = ::new (mem) F(this);
    } catch (...) {
        *ref = nullptr;
        ::operator delete(mem);
        throw;
    }
    *ref = form;
    formCreated(form);
}
