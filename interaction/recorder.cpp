// The click-state recorder's record: the main window's command and click-step flags with the two
// counts, a separator, then the 63 step flags of the recorded click by name, written over the
// file the caller named. The click state machine and the key dispatcher decide when.
#include "interaction/executer.h"

#include "app/Mivelta1.h"
#include "files/safefile.h"
#include "interaction/clicksteps.h"
#include "model/trace.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// One line: the name left-justified in a field of `width` characters, then the value.
void line(std::string& out, int width, const char* name, int value) {
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%-*s%d\n", width, name, value);
    if (n > 0) {
        out.append(text, std::min(size_t(n), sizeof text - 1));
    }
}

void modeLine(std::string& out, const char* name, int value) {
    line(out, 17, name, value);
}

void modeLines(std::string& out, const TForm_Mivelta& f) {
    modeLine(out, "breakseg", f.breakseg);
    modeLine(out, "breaksegsel", f.breaksegsel);
    modeLine(out, "copyseg", f.copyseg);
    modeLine(out, "copysegsel", f.copysegsel);
    modeLine(out, "pasteseg", f.pasteseg);
    modeLine(out, "mirrorseg", f.mirrorseg);
    modeLine(out, "mirrorsegsel", f.mirrorsegsel);
    modeLine(out, "drawpoint", f.drawpoint);
    modeLine(out, "drawline", f.drawline);
    modeLine(out, "drawcircle", f.drawcircle);
    modeLine(out, "drawarc", f.drawarc);
    modeLine(out, "drawspline", f.drawspline);
    modeLine(out, "rotateseg", f.rotateseg);
    modeLine(out, "routprof", f.routprof);
    modeLine(out, "routprofsemiauto", f.routprofsemiauto);
    modeLine(out, "tracecnt", f.tracecnt);
    modeLine(out, "objnum", f.objnum);
    modeLine(out, "mergesel", f.mergesel);
    modeLine(out, "scalesel", f.scalesel);
    modeLine(out, "eraseseg", f.eraseseg);
    modeLine(out, "oriset", f.oriset);
    modeLine(out, "snapon", f.snapon);
    modeLine(out, "snapgrid", f.snapgrid);
    modeLine(out, "pt2set", f.pt2set);
    modeLine(out, "snapintersection", f.snapintersection);
    modeLine(out, "inputtransenter", f.inputtransenter);
    modeLine(out, "winchk", f.winchk);
    modeLine(out, "winoriset", f.winoriset);
    modeLine(out, "inputrotenter", f.inputrotenter);
    modeLine(out, "zoomwin", f.zoomwin);
    modeLine(out, "modify", f.modify);
    modeLine(out, "eraserout", f.eraserout);
    modeLine(out, "protrusion", f.protrusion);
    modeLine(out, "offsetauto", f.offsetauto);
}

} // namespace

void ExecuterClass::Assign() {
    TraceScope trace("ExecuterClass::Assign");
    // A diagnostic: a name not chosen or a file that cannot be made is skipped without a word.
    if (dumpfilename.empty() || Form_Mivelta == nullptr) {
        return;
    }
    std::string record;
    modeLines(record, *Form_Mivelta);
    record += "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~\n";
    for (int k = 0; k < ClickStepCount; ++k) {
        line(record, 26, ClickStepNames[k], stepflags[k]);
    }
    // The shared writer does not wait on a named pipe that nothing reads.
    SafeFile out(dumpfilename);
    if (out.isOpen()) {
        out.write(record);
        out.commit();
    }
}
