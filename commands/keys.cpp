// The main window's keyboard: the key-down handler and its dispatcher (F1 information, Shift next
// pick, F5 status line, F7 options panel, F9 redo, Esc step-back, F3 snap, and while tracing the
// developer keys T recorder, C trace dump and I trace clear), the recorder's key records around
// every key, and the View menu items that do what F1, F5 and F7 do.
#include "app/Mivelta1.h"

#include "app/timer.h"
#include "commands/zoom.h"
#include "interaction/executer.h"
#include "model/trace.h"
#include "render/miveltaattribute.h"
#include "vcl/dialogs.h"
#include "vcl/extctrls.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"
#include "vcl/stdctrls.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <string>

namespace {

constexpr WORD KeyC = 'C';
constexpr WORD KeyI = 'I';
constexpr WORD KeyT = 'T';

constexpr int SnapOnSlot = 264;
constexpr int SnapOffSlot = 265;
constexpr int SnapTextPadding = 34;
constexpr int ReadOutWidthWithSnapText = 216;
constexpr int RecorderOnBeeps = 10;

bool tracing() {
    return !TraceBuffer.tracedisabled;
}

// One key record of the recorder (all step flags 0); an empty name writes nothing.
void recordKey(const std::string& name) {
    std::fill(std::begin(executer.stepflags), std::end(executer.stepflags), 0);
    executer.dumpfilename = name;
    executer.Assign();
}

void toggleRecorder() {
    statedumpmode = statedumpmode ? 0 : 1;
    const int beeps = statedumpmode ? RecorderOnBeeps : 1;
    for (int k = 0; k < beeps; ++k) {
        Beep();
    }
}

void toggleStatusLine(TForm_Mivelta& f) {
    const bool show = !f.statusshown;
    f.showstatusline(show);
    f.statusshown = show;
}

void toggleOptionsPanel(TForm_Mivelta& f) {
    if (f.optionsshown) {
        f.optionsshown = false;
        f.Panel1->Visible = false;
    } else {
        f.Panel1->Visible = true;
        f.optionsshown = true;
    }
}

// The snap kinds can be chosen on the panel only while snap is on; their ticks stay.
void toggleSnap(TForm_Mivelta& f) {
    f.snapon = !f.snapon;
    const int slot = f.snapon ? SnapOnSlot : SnapOffSlot;
    f.StaticText3->Caption = miveltaattribute.UiTextTable[slot] + std::string(SnapTextPadding, ' ');
    f.StaticText2->Width = ReadOutWidthWithSnapText;
    for (TCheckBox* box : {f.Nearest, f.Center, f.Grid, f.MidPoint, f.EndPoint, f.Vertex, f.Tangent,
                           f.Point, f.Intersection}) {
        box->Enabled = f.snapon;
    }
}

// The trace file is named once per run (a cancel asks again next time); false when nothing could
// be written, which ends the key's handling there.
bool dumpTrace(TForm_Mivelta& f) {
    if (!tracedumpfileset) {
        f.SaveDialog1->FileName = "tracer.txt";
        if (f.SaveDialog1->Execute()) {
            refocusmain = true;
            executer.tracefilename = f.SaveDialog1->FileName;
        }
    }
    if (executer.tracefilename.empty() || !WriteTraceFile(executer.tracefilename)) {
        return false;
    }
    if (!tracedumpfileset) {
        f.SaveDialog1->FileName = ""; // a later project save does not offer the trace's name
        tracedumpfileset = true;
    }
    return true;
}

} // namespace

// ---- the key-down handler and the dispatcher

void TForm_Mivelta::EscKeyPress(TObject*, WORD& Key, TShiftState) {
    TraceScope trace("TForm_Mivelta::EscKeyPress");
    EscKeyPressfunc(this, &Key);
}

void TForm_Mivelta::EscKeyPressfunc(TForm_Mivelta* form, WORD* key) {
    TraceScope trace("TForm_Mivelta::EscKeyPressfunc");
    TForm_Mivelta& f = form != nullptr ? *form : *this;
    const WORD k = *key;

    // T comes first, so the press that turns the recorder on is recorded already.
    if (k == KeyT && tracing()) {
        toggleRecorder();
    }
    if (statedumpmode) {
        recordKey(executer.escbeginname);
    }
    if (k == VK_F1) {
        f.MseDwnClkEventObjPropfunc(&f, f.mousepos.x, f.mousepos.y);
    }
    if (k == VK_SHIFT) {
        f.shiftdown = true;
    }
    if (k == VK_F5) {
        toggleStatusLine(f);
    }
    if (k == VK_F7) {
        toggleOptionsPanel(f);
    }
    if (k == VK_F9) {
        f.Redo1Click(&f);
    }
    if (k == VK_ESCAPE) {
        f.EscStepBack();
    }
    if (k == VK_F3) {
        toggleSnap(f);
    }
    if (k == KeyC && tracing() && !dumpTrace(f)) {
        return;
    }
    if (k == KeyI && tracing()) {
        ClearTrace();
    }

    // Every key: the markers back in green, the recorder's key end, the deferred repaint.
    RedrawMarkers(f);
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    if (statedumpmode) {
        recordKey(executer.escendname);
    }
    f.keyhandled = true;
    f.Tag = 2;
}

// ---- the View menu's twins of F1, F5 and F7 (no dispatcher tail)

void TForm_Mivelta::InfoF11Click(TObject*) {
    TraceScope trace("TForm_Mivelta::InfoF11Click");
    MseDwnClkEventObjPropfunc(this, mousepos.x, mousepos.y);
}

void TForm_Mivelta::Tip1Click(TObject*) {
    TraceScope trace("TForm_Mivelta::Tip1Click");
    toggleStatusLine(*this);
    repainting = true;
    miveltaattribute.UpdateFillExtArea();
    repainting = false;
}

void TForm_Mivelta::PropertiesF71Click(TObject*) {
    TraceScope trace("TForm_Mivelta::PropertiesF71Click");
    toggleOptionsPanel(*this);
}
