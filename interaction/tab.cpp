#include "interaction/tab.h"

#include <algorithm>

#include "app/Mivelta1.h"
#include "cam/tab.h"
#include "dialogs/Pocket.h"
#include "interaction/boxshapes.h"
#include "interaction/clicksteps.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/dialogs.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"

namespace {

// The two lines beside the gap and the tab itself.
constexpr int32_t TabAppends = 2;

const char* const TabTip = "TIP : 'click the point on the next OBJECT to CREATE the TAB'";
const char* const NotALineText = "Please select a pointon a line to create a tab.";
const char* const TooBigText = "The Tab could not be created,\nbecause the tab dimension is to "
                               "big\nor too close to one of the line end point.";
const char* const TooCloseText =
    "The Tab could not be created,\nbecause it is to close\nto one of the line end point.";

void drawLine(TForm_Mivelta& f, const ObjectRecord& r, TColor colour, bool background) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, colour, background);
    drawobject.Line(r);
}

void appendLine(TForm_Mivelta& f, const ObjectRecord& r) {
    AppendDrawingObject(r);
    drawLine(f, r, clRed, false);
}

// L keeps its record from s2 to its second end; the piece up to s1 and the tab follow it.
void cutTab(TForm_Mivelta& f, int32_t l, const TabPlan& plan, double tabdepth) {
    const ObjectRecord line = ObjectArray[l];
    drawLine(f, line, clBtnFace, true);
    ObjectArray[l].x1 = plan.s2.x;
    ObjectArray[l].y1 = plan.s2.y;
    drawLine(f, ObjectArray[l], clRed, false);
    ObjectRecord piece = line;
    piece.x2 = plan.s1.x;
    piece.y2 = plan.s1.y;
    appendLine(f, piece);
    ObjectRecord tab = EmptyObjectRecord;
    tab.objtype = ObjLine;
    tab.x1 = plan.s1.x;
    tab.y1 = plan.s1.y;
    tab.x2 = plan.s2.x;
    tab.y2 = plan.s2.y;
    tab.diameter = line.diameter;
    tab.depth = tabdepth;
    tab.tapnumber = 0;
    appendLine(f, tab);
    Beep();
    Beep();
}

} // namespace

void TabClick(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("TabClick");
    TPoint c{};
    if (Form_Pocket == nullptr || !FamilyPointEntry(f, click, c)) {
        return;
    }
    const TForm_Pocket& pocket = *Form_Pocket;
    const bool automatic = pocket.CheckBox1->Checked();
    f.breakobj = f.nearestobj;
    const int32_t l = f.nearestobj;
    const int32_t type = LiveObject(f, l) ? ObjectArray[l].objtype : ObjEmpty;
    // The line is cut on either side of the tab by its own tool or by the current one (an offset
    // keeps its outline's tool but was made for the current one): the gap takes the wider, so that
    // the tab keeps at least its width whichever of the two cuts it.
    const double tool =
        type == ObjLine ? std::max(ObjectArray[l].diameter, f.drilldiameter) : f.drilldiameter;
    const int32_t r = TabHalfWidth(pocket.tabwidth, tool, automatic, unitconv.unitspercm);
    TabPlan plan;
    plan.centre = c;
    if (type == ObjLine) {
        const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, false);
        plan = PlanTab(ObjectArray[l], c, r, view.x * unitconv.pixtomach,
                       view.y * unitconv.pixtomach, CrossingTolerancesOf(&f));
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    drawobject.Circle(TabCircle(plan.centre, r));

    if (type == ObjCircle || type == ObjSpline || type == ObjRotatedSpline) {
        ShowMessage(NotALineText);
        refocusmain = true;
    } else if (type == ObjLine) {
        if (plan.outcome == TabOutcome::TooBig || plan.outcome == TabOutcome::TooClose) {
            ShowMessage(plan.outcome == TabOutcome::TooBig ? TooBigText : TooCloseText);
            refocusmain = true;
            EndClickAtOnce(click);
            return;
        }
        // Counted before the line changes; a damaged rout leaves the line as it is.
        if (plan.outcome == TabOutcome::Made && CapacityGuard(f.objnum, TabAppends) &&
            (!RoutedFlagArray[l] || UnroutDrawingObject(l))) {
            // Half the line's own depth: the depth of cut may have grown since it was drawn. A
            // typed depth goes no deeper than the line: the tab would be cut below the outline
            // around it. A kept-out line's tab stays kept out, typed or not: cut, it would run
            // along the part's own edge, half the tool into the part; it keeps its depth (half
            // the depth of cut when "Automatic") for the offset that cuts round the line.
            const double depth = ObjectArray[l].depth;
            const double tabdepth =
                depth <= RoutingKeepOutLimit
                    ? KeptOutTabDepth(automatic ? f.depthofcut / 2.0 : pocket.tabdepth)
                : automatic ? depth / 2.0
                            : std::min(pocket.tabdepth, depth);
            cutTab(f, l, plan, tabdepth);
            drawobject.Undo();
        }
    }
    f.StaticText4->Caption = TabTip;
}
