// The contour of revolution's click: the adapter between the main window and the pick, working
// contour and roughing of cam/revolution and the finishing passes of cam/revolutionfinish.
#include "interaction/revolution.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "app/Mivelta1.h"
#include "cam/generated.h"
#include "cam/revolution.h"
#include "cam/revolutionfinish.h"
#include "cnc/routpoints.h"
#include "cnc/routwalk.h"
#include "dialogs/Pocket.h"
#include "interaction/autooffset.h"
#include "interaction/clicksteps.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "render/miveltaattribute.h"
#include "vcl/forms.h"
#include "vcl/seam.h"

namespace {

// Every profile object can move by `d` (and back) without leaving the machine range.
bool profileMovable(int32_t chainend, int32_t d) {
    for (int32_t i = 0; i < chainend; ++i) {
        ObjectRecord r = ObjectArray[i];
        if (RevolutionChainArray[i] && !ShiftContourObject(r, d)) {
            return false;
        }
    }
    return true;
}

void shiftProfile(int32_t chainend, int32_t d) {
    for (int32_t i = 0; i < chainend; ++i) {
        if (RevolutionChainArray[i]) {
            ShiftContourObject(ObjectArray[i], d);
        }
    }
}

} // namespace

bool RevolutionFinishing(TForm_Mivelta& f, int32_t chainend, int32_t allowance,
                         bool startatminx) {
    TraceScope trace("RevolutionFinishing");
    RevolutionSettings s;
    if (Form_Pocket == nullptr ||
        !RevolutionSettingsFromPage(Form_Pocket->roughdepthperpass,
                                    Form_Pocket->finishdepthperpass, Form_Pocket->outmatclearance,
                                    Form_Pocket->finishpasscount, s)) {
        shiftProfile(chainend, -allowance); // the drawing as it was, at least
        return true;
    }
    // The roughing left the tool at the pass-start x on the clearance line of the (lowered)
    // connected working lines, which are the marked objects from `chainend` on.
    std::vector<ObjectRecord> working;
    for (int32_t i = chainend; i < f.objnum; ++i) {
        if (WindowSelectionArray[i] && ObjectArray[i].objtype == ObjLine) {
            working.push_back(ObjectArray[i]);
        }
    }
    const PassEnvelope e =
        RevolutionEnvelope(working, std::vector<bool>(working.size(), true), startatminx);
    FinishingInput in;
    std::vector<int32_t> members;
    for (int32_t i = 0; i < chainend; ++i) {
        if (RevolutionChainArray[i]) {
            members.push_back(i);
            in.contour.push_back(ObjectArray[i]);
        }
    }
    in.towardlargerx = startatminx;
    in.finishunits = s.finishstep;
    in.allowance = allowance;
    in.outmatunits = s.outclearance;
    in.toolx = e.startx;
    in.tooly = int32_t(std::min<int64_t>(int64_t(e.maxy) + s.outclearance, INT32_MAX));
    in.depthofcut = f.depthofcut;
    in.maxcuts = int64_t(ObjectCapacity) - std::max(f.objnum, f.tracecnt);
    const FinishingResult r = RevolutionFinishingPasses(in);
    const int32_t count = int32_t(r.cuts.size());
    if (!r.fits) {
        ThreeBeeps();
        f.RollBackToLastSnapshot();
        return false;
    }
    if (r.toomany) {
        CapacityGuard(f.objnum, ObjectCapacity + 1); // the store's warning
        f.RollBackToLastSnapshot();
        return false;
    }
    if (!CapacityGuard(f.objnum, count) || !CapacityGuard(f.tracecnt, count)) {
        f.RollBackToLastSnapshot();
        return false;
    }
    for (const int32_t refused : r.refused) {
        for (int32_t k = 0; k < refused; ++k) {
            Application->MessageBox(miveltaattribute.UiTextTable[ParabolaPointsMessageSlot],
                                    miveltaattribute.UiTextTable[ParabolaPointsTitleSlot], MB_OK);
            refocusmain = true;
        }
    }
    for (size_t k = 0; k < members.size(); ++k) {
        ObjectArray[members[k]] = r.contour[k];
    }
    for (const FinishingCut& c : r.cuts) {
        if (!AppendRoutedObject(f, c.drawn)) {
            f.RollBackToLastSnapshot();
            return false;
        }
        RoutObjectArray[f.tracecnt - 1] = c.rout;
    }
    FullRepaintOfWorkArea(f);
    return true;
}

void RevolutionClick(TForm_Mivelta& f, ClickContext& click, int32_t picked) {
    TraceScope trace("RevolutionClick");
    if (Form_Pocket == nullptr || !LiveObject(f, picked)) {
        return;
    }
    RevolutionSettings s;
    if (!RevolutionSettingsFromPage(Form_Pocket->roughdepthperpass,
                                    Form_Pocket->finishdepthperpass, Form_Pocket->outmatclearance,
                                    Form_Pocket->finishpasscount, s)) {
        ThreeBeeps();
        return;
    }
    // The page's clearance is also the depth of cut the passes carry: at a travel depth the
    // lathe export would write every pass as a rapid move, straight through the part.
    if (LatheDepthClassOf(f.depthofcut) != LatheDepthClass::Cutting) {
        ThreeBeeps();
        return;
    }
    const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, false);
    const double clickx = view.x * unitconv.pixtomach;
    const double clicky = view.y * unitconv.pixtomach;
    const int32_t n = f.objnum;
    const RevolutionChainResult chain =
        WalkRevolutionChain(ObjectArray, n, picked, RevolutionJoinTolerance(f.drilldiameter,
                                                                            f.parabolastep),
                            f.drilldiameter, f.depthofcut);
    if (chain.keepoutmet) {
        ShowKeepOutContourNote(3);
    }
    // The profile as the working contour sees it: the picked object first, then the others and
    // the bridges in index order.
    std::vector<ObjectRecord> profile{ObjectArray[picked]};
    for (size_t i = 0; i < chain.marked.size(); ++i) {
        if (chain.marked[i] && int32_t(i) != picked) {
            profile.push_back(int32_t(i) < n ? ObjectArray[i] : chain.bridges[i - size_t(n)]);
        }
    }
    WorkingContour contour = BuildWorkingContour(
        profile.data(), int32_t(profile.size()), std::vector<bool>(profile.size(), true), 0,
        clickx, clicky, f.parabolastep, f.drilldiameter, f.depthofcut, ObjectCapacity);
    if (contour.toolong) {
        CapacityGuard(f.objnum, ObjectCapacity + 1);
        return;
    }
    if (contour.lines.empty()) {
        return;
    }
    const bool lower = s.finishflag && s.finishallowance >= 1;
    if (lower) {
        for (size_t i = 0; i < contour.lines.size(); ++i) {
            if (contour.connected[i] && !ShiftContourObject(contour.lines[i], s.finishallowance)) {
                ThreeBeeps();
                return;
            }
        }
    }
    // Each pass draws at least three objects: a step so small that the passes cannot fit is
    // refused before they are worked out.
    const PassEnvelope e = RevolutionEnvelope(contour.lines, contour.connected,
                                              contour.startatminx);
    if (!e.empty && RevolutionLevelCount(e.maxy, e.miny, s.roughstep) * 3 > ObjectCapacity) {
        CapacityGuard(f.objnum, ObjectCapacity + 1);
        return;
    }
    // The passes stop as soon as they pass the room left behind the bridges and working lines.
    const int64_t lines = int64_t(chain.bridges.size()) + int64_t(contour.lines.size());
    const int64_t room =
        int64_t(ObjectCapacity) - std::max(int64_t(f.objnum) + lines, int64_t(f.tracecnt));
    bool fits = true;
    bool toomany = false;
    std::vector<ObjectRecord> passes =
        RevolutionRoughing(contour, s, f.drilldiameter, f.depthofcut, room, fits, toomany);
    // After what is routed already (an earlier run, on this profile or another), the tool comes
    // over both clearance lines, not straight across the part.
    if (!passes.empty() && f.tracecnt > 0) {
        const RoutPoint end = RoutEnd(RoutObjectArray[f.tracecnt - 1]);
        const std::vector<ObjectRecord> leadin = RevolutionLeadInPoints(
            TPoint{end.x, end.y}, TPoint{passes.front().x1, passes.front().y1}, f.depthofcut,
            RevolutionCrossingReach(ObjectArray, n, end.x, passes.front().x1), s.outclearance);
        passes.insert(passes.begin(), leadin.begin(), leadin.end());
    }
    if (!fits) {
        ThreeBeeps();
        return;
    }
    if (toomany) {
        CapacityGuard(f.objnum, ObjectCapacity + 1); // the store's warning
        return;
    }
    const int64_t drawn = std::min<int64_t>(lines + int64_t(passes.size()), ObjectCapacity + 1);
    if (!CapacityGuard(f.objnum, int32_t(drawn)) ||
        !CapacityGuard(f.tracecnt, int32_t(passes.size()))) {
        return;
    }

    for (int32_t i = 0; i < n; ++i) {
        WindowSelectionArray[i] = false;
        RevolutionChainArray[i] = chain.marked[size_t(i)];
    }
    f.revolutionpickobj = picked;
    for (const ObjectRecord& bridge : chain.bridges) {
        const int32_t at = f.objnum;
        if (!AppendDrawingObject(bridge)) {
            f.RollBackToLastSnapshot();
            return;
        }
        RevolutionChainArray[at] = true;
    }
    const int32_t chainend = f.objnum;
    if (lower && !profileMovable(chainend, s.finishallowance)) {
        ThreeBeeps();
        f.RollBackToLastSnapshot();
        return;
    }
    for (size_t i = 0; i < contour.lines.size(); ++i) {
        const int32_t at = f.objnum;
        if (!AppendDrawingObject(contour.lines[i])) {
            f.RollBackToLastSnapshot();
            return;
        }
        WindowSelectionArray[at] = contour.connected[i];
    }
    const int32_t copyend = f.objnum;
    f.nearestobj = chainend + contour.startobj;
    if (lower) {
        shiftProfile(chainend, s.finishallowance);
    }
    FullRepaintOfWorkArea(f);
    for (const ObjectRecord& pass : passes) {
        if (!AppendRoutedObject(f, pass)) {
            f.RollBackToLastSnapshot();
            return;
        }
    }
    // A finishing run that is refused has rolled the whole click back: no snapshot then.
    if (lower && !RevolutionFinishing(f, chainend, s.finishallowance, contour.startatminx)) {
        return;
    }
    for (int32_t i = 0; i < copyend; ++i) {
        WindowSelectionArray[i] = false;
    }
    drawobject.Undo();
}
