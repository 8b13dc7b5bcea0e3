// The 200 ms housekeeping tick of the main window: the deferred full repaint counted down in the
// form's Tag, the focus request after message boxes and dialogs, the capacity warnings, the
// depth-of-single-cut caption, the trace wrap and the layout of the status line and side panels.
#include "app/timer.h"

#include "app/Mivelta1.h"
#include "model/compute.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "vcl/menus.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"
#include "vcl/sysutils.h"

namespace {

// The three capacity warnings: object count passed, text slot.
struct CapacityWarning {
    int32_t above;
    int slot;
};
constexpr CapacityWarning capacityWarnings[3] = {{90000, 413}, {95000, 414}, {99000, 415}};

constexpr double inchespercm = 0.3937007874015748;

// Width of the cursor read-out and of the snap state under it.
constexpr int readoutwidth = 216;

void FullRepaint(TForm_Mivelta* f) {
    f->repainting = true;
    miveltaattribute.UpdateFillExtArea();
    f->repainting = false;
}

std::string SingleCutCaption(const TForm_Mivelta* f) {
    const std::string& head = miveltaattribute.UiTextTable[504];
    if (unitconv.metric) {
        return head + FloatToStrF(f->depthofsinglecut, ffFixed, 4, 2) + "cm";
    }
    return head + FloatToStrF(f->depthofsinglecut * inchespercm, ffFixed, 5, 3) + "\"";
}

// The lines along the bottom and right edges of the visible canvas, which controls moved by a
// resize may have uncovered. The caller's pen is kept: a tick can run inside a command that is
// waiting in a message box with its own pen set.
void CanvasEdges(TForm_Mivelta* f) {
    TCanvas* canvas = f->Canvas;
    TPen* pen = canvas->Pen;
    const TColor colour = pen->Color;
    const int width = pen->Width;
    const TPenStyle style = pen->Style;
    pen->Color = clBtnShadow;
    pen->Width = 1;
    pen->Style = psSolid;
    const int right = f->ClientWidth - f->ScrollBar2->Width - 1;
    const int bottom = f->ClientHeight - f->ScrollBar1->Height - 1;
    canvas->MoveTo(0, bottom);
    canvas->LineTo(right, bottom);
    canvas->MoveTo(right, 0);
    canvas->LineTo(right, bottom);
    pen->Color = colour;
    pen->Width = width;
    pen->Style = style;
}

// The main window takes input: not disabled by an open dialog and no modal box open.
bool MainWindowEnabled(const TForm_Mivelta* f) {
    return f->Enabled && Application->ModalLevel == 0;
}

void LayOutStatusLine(TForm_Mivelta* f) {
    const int top = f->ClientHeight - f->ScrollBar1->Height - 35;
    f->StaticText2->Top = top;
    f->StaticText4->Top = top;
    f->StaticText3->Top = top + 17;
    f->StaticText5->Top = top + 17;
    f->StaticText2->Width = readoutwidth;
    f->StaticText3->Width = readoutwidth;
    f->StaticText4->Width = f->ClientWidth - f->ScrollBar2->Width - f->StaticText2->Width - 1;
    f->StaticText5->Width = f->StaticText4->Width;
    f->Shape1->Top = top;
    f->Shape2->Top = f->StaticText4->Top;
    f->Shape2->Width = f->StaticText4->Width + 1;
}

// The options panel against the right scroll bar; the information panel and its lines left of it.
void LayOutSidePanels(TForm_Mivelta* f) {
    const int left = f->ClientWidth - f->ScrollBar2->Width - f->Panel1->Width - 1;
    f->Panel1->Left = left;
    f->Panel2->Left = left - 144;
    for (TEdit* edit : {f->Edit1, f->Edit2, f->Edit3, f->Edit4, f->Edit5, f->Edit6, f->Edit7,
                        f->Edit8, f->Edit9, f->Edit10, f->Edit12, f->Edit13, f->Edit14, f->Edit15,
                        f->Edit16, f->Edit17, f->Edit18, f->Edit19}) {
        edit->Left = left - 142;
    }
}

} // namespace

void TForm_Mivelta::TimerEvent(TObject*) {
    TraceScope trace("TForm_Mivelta::TimerEvent");
    TimerEventfunc(this);
}

void TForm_Mivelta::TimerEventfunc(TForm_Mivelta* form) {
    TForm_Mivelta* f = form;
    if (f->Tag < 0) {
        f->Tag = 0;
    }
    f->shiftdown = false;
    f->keyhandled = false;

    f->DepthofSingleCutcm->Caption = SingleCutCaption(f);

    if (f->objnum != f->tickobjnum) {
        f->tickobjnum = f->objnum;
        f->propobj = -1;
    }

    if (!TraceBuffer.tracedisabled && TraceBuffer.tracepos >= TraceCapacity) {
        TraceBuffer.tracepos = 0;
        if (tracedumpfileset) {
            Beep();
            Beep();
            Beep();
        }
    }

    // Each flag is set before its box opens: the ticks that run while the box waits do not show
    // it again.
    for (int k = 0; k < 3; ++k) {
        if (f->objnum > capacityWarnings[k].above && !f->capacitywarned[k]) {
            f->capacitywarned[k] = true;
            ShowMessage(miveltaattribute.UiTextTable[capacityWarnings[k].slot]);
            refocusmain = true;
        }
    }

    CanvasEdges(f);
    miveltaattribute.UpdateProperties();

    // While a dialog or a box keeps the main window from input, the request waits.
    if (MainWindowEnabled(f) && refocusmain) {
        f->Panel1->Enabled = false;
        f->SetFocus();
        f->Panel1->Enabled = true;
        ++refocuscount;
        refocusmain = false;
    }

    if (!f->Panel1->Visible) {
        f->optionsshown = false;
    }
    if (f->statusshown) {
        LayOutStatusLine(f);
    }
    LayOutSidePanels(f);

    if (f->forcemousemove && !mouseactivity) {
        ++idletickcount;
    }
    f->scrolldelay = false;

    if ((idletickcount == 1 || refocuscount == 1) && f->Tag == 0) {
        FullRepaint(f);
        f->Tag = -1;
    }
    refocuscount = 0;
    if (f->forcemousemove) {
        f->forcemousemove = false;
        idletickcount = 0;
    }

    if (f->Tag == 1) {
        FullRepaint(f);
        f->Tag = -1;
    }
    if (f->Tag > 0) {
        --f->Tag;
    }

    compute.endoftimer();
}
