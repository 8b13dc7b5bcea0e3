// Layer-internal: what the vcl/ sources share about their Qt objects. Never included by the
// program, only by vcl/*.cpp and the layer's own tests.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <exception>
#include <functional>
#include <string>

#include "vcl/controls.h"
#include "vcl/graphics.h"

namespace vcl {

inline QString qs(const std::string& s) { return QString::fromUtf8(s.data(), int(s.size())); }
inline std::string ss(const QString& s) { return s.toUtf8().toStdString(); }

// TColor (system colours resolved) to a Qt colour.
QColor toQColor(TColor c);
TColor fromQColor(const QColor& c);

// Builds the Qt font for a library font (Windows names mapped to DejaVu Sans Condensed, pixel
// height as given).
QFont toQFont(const TFont& f);

// The exception boundary: every call from Qt into a program handler goes through here. A
// library or standard exception is shown with Application->ShowException and the program goes
// on; TestExit passes through.
void invoke(const std::function<void()>& handler);

// While a form is torn down no handler may run: the program's part of the form is already
// destroyed, yet removing its menu, controls and window still makes Qt send events.
class DispatchBlock {
public:
    DispatchBlock();
    ~DispatchBlock();
    DispatchBlock(const DispatchBlock&) = delete;
    DispatchBlock& operator=(const DispatchBlock&) = delete;
};

// Shows an exception as the application does (the seam's message box); defined with
// TApplication.
void showException(const std::exception& e);

// ---- input mapping
// The Windows virtual-key code of a key event (Return and Enter 13, Esc 27, F1 112 ... F12 123,
// letters as upper-case codes, digits as '0'..'9'); 0 for keys without one.
WORD virtualKey(const QKeyEvent* e);
TShiftState shiftState(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons);
// Maps w's mouse press/move/release/double-click, focus in/out and key presses to target's
// OnMouseDown/OnMouseMove/OnMouseUp/OnDblClick/OnEnter/OnExit/OnKeyDown/OnKeyPress (through
// invoke), with positions in w's logical coordinates. attachWidget installs it on each control.
void installInputFilter(QWidget* w, TControl* target);
// Fires target's OnClick when the left button is pressed and released over w (for controls
// without a click signal of their own: labels, panels, pictures). Defined with the standard
// controls; the filter is a child of `life`, so destroying `life` removes it.
void installClickFilter(QWidget* w, TControl* target, QObject* life);
// Fires container's OnEnter when the keyboard focus moves from outside into w or one of its
// children, and OnExit when it leaves them for another control of the same window.
void watchFocusWithin(QWidget* w, TWinControl* container, QObject* life);
// Calls f whenever the event loop is about to wait (until `life` is destroyed): where controls
// notice changes of plain objects (a shape's brush, an image's bitmap) that cannot report them.
void onIdle(QObject* life, std::function<void()> f);
// A caption as a label shows it: "&" marks the access key and is dropped, "&&" shows one "&".
QString shownCaption(const std::string& caption);

// ---- printing
struct PrinterSettings;
// The Qt page layout of the printer settings: paper, orientation and margins in points.
QPageLayout pageLayout(const PrinterSettings& settings);

// ---- canvases
// The image a canvas paints into.
QImage* canvasImage(TCanvas* c);
// Points a canvas at an image it does not own (a bitmap's, a printer page's); nullptr detaches.
void setCanvasTarget(TCanvas* c, QImage* target);
// Called after each drawing call (the form uses it to schedule a widget update, never OnPaint).
void setCanvasChanged(TCanvas* c, std::function<void()> changed);
// The image of a graphic (never null; empty when nothing is loaded).
QImage* graphicImage(TGraphic* g);

} // namespace vcl
