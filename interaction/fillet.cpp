#include "interaction/fillet.h"

#include "app/Mivelta1.h"
#include "cam/autooffset.h"
#include "cam/fillet.h"
#include "interaction/boxshapes.h"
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

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// What a fillet click may append: the construction's eight objects and the offset's spare.
constexpr int32_t FilletAppends = 9;

const char* const WarningTitle = "Warning !";
const char* const OutsideText = "The fillet could not be created!\nMove the mouse on the inside "
                                "of the line intersection and click again.";
const char* const NoTangentAText =
    "The fillet could not be created!\nThe fillet radius may be too large. Try reducing the "
    "fillet radius.\nNo intersection to snap object found.";
const char* const TooCloseAText =
    "The fillet could not be created!\nThe snap object end point is too close to the fillet end "
    "point.";
const char* const NoTangentBText =
    "The fillet could not be created!\nThe fillet radius may be too large. Try reducing the "
    "fillet radius.\nNo intersection to connected object found.";
const char* const TooCloseBText =
    "The fillet could not be created!\nThe connected object end point is too close to the fillet "
    "end point.";

const char* refusalText(FilletOutcome o) {
    switch (o) {
    case FilletOutcome::Outside:
        return OutsideText;
    case FilletOutcome::NoTangentA:
        return NoTangentAText;
    case FilletOutcome::TooCloseA:
        return TooCloseAText;
    case FilletOutcome::NoTangentB:
        return NoTangentBText;
    case FilletOutcome::TooCloseB:
        return TooCloseBText;
    default:
        return nullptr; // the arc's own refusal
    }
}

bool isLine(int32_t k, int32_t objnum) {
    return k >= 0 && k < objnum && ObjectArray[k].objtype == ObjLine;
}

// The first other line with an end at k, or -1.
int32_t connectedLine(const TForm_Mivelta& f, int32_t picked, TPoint k) {
    for (int32_t j = 0; j < f.objnum; ++j) {
        const ObjectRecord& r = ObjectArray[j];
        if (j != picked && r.objtype == ObjLine &&
            ((r.x1 == k.x && r.y1 == k.y) || (r.x2 == k.x && r.y2 == k.y))) {
            return j;
        }
    }
    return -1;
}

void drawWith(TForm_Mivelta& f, const ObjectRecord& r, TColor colour) {
    f.Canvas->Pen->Color = f.pencolorfunc(&f, colour, true);
    if (r.objtype == ObjCircle) {
        drawobject.Circle(r);
    } else {
        drawobject.Line(r);
    }
}

// The fillet itself, once the construction is known: both lines unrouted and trimmed to their
// tangent points, the arc appended, a line left without length removed.
void applyFillet(TForm_Mivelta& f, int32_t a, int32_t b, bool cornerAtFirst, const FilletPlan& p) {
    drawWith(f, ObjectArray[a], clBtnFace);
    drawWith(f, ObjectArray[b], clBtnFace);
    UnroutDrawingObject(a);
    UnroutDrawingObject(b);
    ObjectRecord& la = ObjectArray[a];
    ObjectRecord& lb = ObjectArray[b];
    if (cornerAtFirst) {
        la.x1 = p.ta.x, la.y1 = p.ta.y;
        lb.x2 = p.tb.x, lb.y2 = p.tb.y;
    } else {
        la.x2 = p.ta.x, la.y2 = p.ta.y;
        lb.x1 = p.tb.x, lb.y1 = p.tb.y;
    }
    AppendFamilyObject(f, p.arc, false);
    drawWith(f, ObjectArray[f.objnum - 1], clRed);
    drawWith(f, la, clRed);
    drawWith(f, lb, clRed);
    // A line the fillet used up whole goes (the higher index first keeps the lower one valid).
    for (const int32_t k : {std::max(a, b), std::min(a, b)}) {
        const ObjectRecord& r = ObjectArray[k];
        if (r.x1 == r.x2 && r.y1 == r.y2) {
            DeleteDrawingObject(k);
        }
    }
}

// Every click ends with a fresh offset chain and one snapshot.
void endFilletClick(TForm_Mivelta& f) {
    OffsetWorkRecords[PrevSourceRec] = EmptyObjectRecord;
    OffsetWorkRecords[PrevOffsetRec] = EmptyObjectRecord;
    f.offsetauto = true;
    f.firstpointplaced = false;
    std::fill(std::begin(f.offsetrefusedshown), std::end(f.offsetrefusedshown), false);
    drawobject.Undo();
}

} // namespace

void FilletClick(TForm_Mivelta& f, ClickContext& click, int32_t picked) {
    TraceScope trace("FilletClick");
    if (!isLine(picked, f.objnum)) {
        return;
    }
    if (!CapacityGuard(f.objnum, FilletAppends)) {
        return;
    }
    const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, false);
    TPoint c{};
    if (!ViewToMachine(view, ObjPoint, c)) {
        return;
    }
    const ObjectRecord& a = ObjectArray[picked];
    const double d1 = std::hypot(double(c.x) - a.x1, double(c.y) - a.y1);
    const double d2 = std::hypot(double(c.x) - a.x2, double(c.y) - a.y2);
    const bool cornerAtFirst = !(d1 > d2);
    const TPoint k = cornerAtFirst ? TPoint{a.x1, a.y1} : TPoint{a.x2, a.y2};
    const int32_t b = connectedLine(f, picked, k);
    if (b >= 0) {
        // The chain runs A -> B through the corner: B ends there when the corner is A's first end.
        ObjectRecord& lb = ObjectArray[b];
        const bool endsAtK = lb.x2 == k.x && lb.y2 == k.y;
        if (endsAtK != cornerAtFirst) {
            std::swap(lb.x1, lb.x2);
            std::swap(lb.y1, lb.y2);
        }
        const FilletPlan plan = PlanFillet(a, lb, cornerAtFirst, c.x, c.y, f.filletradius,
                                           OffsetSettingsOf(f), f.arcpointtolerance);
        if (plan.outcome == FilletOutcome::Made) {
            applyFillet(f, picked, b, cornerAtFirst, plan);
        } else {
            if (const char* text = refusalText(plan.outcome)) {
                Beep();
                Application->MessageBox(text, WarningTitle, MB_OK);
            } else {
                // The three points make no arc: the arc builder's own warning.
                Application->MessageBox(miveltaattribute.UiTextTable[ArcPointsMessageSlot],
                                        miveltaattribute.UiTextTable[ArcPointsTitleSlot], MB_OK);
            }
            refocusmain = true;
        }
    }
    endFilletClick(f);
}
