// The automatic-offset family's click steps: the focus point of the offset by window (step 60),
// the per-object step (61) with its dispatch on the pocket form's sub-command code and the
// keep-out checks of the pockets and the contour of revolution, and the automatic contour offset
// itself, which offsets a parabola through a temporary chain of short lines. The window step (62)
// is in interaction/offsetwindow.cpp; the other members' blocks belong to their own commands.
#include "interaction/autooffset.h"

#include "cam/autooffset.h"
#include "dialogs/Pocket.h"
#include "interaction/area.h"
#include "interaction/boxshapes.h"
#include "interaction/clicksteps.h"
#include "interaction/contourpocket.h"
#include "interaction/fillet.h"
#include "interaction/leader.h"
#include "interaction/pockets.h"
#include "interaction/revolution.h"
#include "interaction/tab.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/construct.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/dialogs.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

std::array<int32_t*, 5> OffsetChainIndices(TForm_Mivelta& f) {
    return {&f.lastoffsetobj, &f.lastoffsetobjsaved, &f.offsetnewobj, &f.offsetnewobjsaved,
            &f.firstoffsetobj};
}

namespace {

constexpr int FocusTakenTip = 505;

// The keep-out refusals (A: the option is on, B: a keep-out object picked) and the note on a
// contour holding keep-out objects (C), by sub-command code: 0 circular pocket, 1 contour pocket,
// 3 contour of revolution.
struct KeepOutTexts {
    int32_t mode;
    const char* optionon;
    const char* objectpicked;
    const char* contournote; // nullptr: a circle is one object
};

const KeepOutTexts keepOutTexts[] = {
    {0,
     "Before executing the circular pocket,\nyou must un-select 'Keep Out of Routing'.\nGo to "
     "the menu |Option|->|Keep out of Routing|\nthen click to un-select.",
     "You have selected a 'Keep Out of Routing' object.\nTo create the circular pocket, select an "
     "other\nobject that is not a 'Keep Out of Routing' object\nor change the attribute of the "
     "current object.\nGo to |Edit|->|Attributes|.",
     nullptr},
    {1,
     "Before executing the contour pocket,\nyou must un-select 'Keep Out of Routing'.\nGo to the "
     "menu |Option|->|Keep out of Routing|\nthen click to un-select.",
     "You have selected a 'Keep Out of Routing' object.\nTo create the contour pocket select an "
     "other\nobject that is not a 'Keep Out of Routing' object\nor change the attribute of the "
     "current object.\nGo to |Edit|->|Attributes|.",
     "The contour selected includes\n'Keep Out of Routing' object(s),\nthese objects will be "
     "excluded\nwhen creating the contour pocket."},
    {3,
     "Before executing the contour of revolution,\nyou must un-select 'Keep Out of Routing'.\nGo "
     "to the menu |Option|->|Keep out of Routing|\nthen click to un-select.",
     "You have selected a 'Keep Out of Routing' object.\nTo create the contour of revolution "
     "select an other\nobject that is not a 'Keep Out of Routing' object\nor change the "
     "attribute of the current object.\nGo to |Edit|->|Attributes|.",
     "The contour of revolution selected includes\n'Keep Out of Routing' object(s)\n,these "
     "objects will be excluded\nwhen creating the contour of revolution."},
};

const KeepOutTexts* keepOutTextsOf(int32_t mode) {
    for (const KeepOutTexts& t : keepOutTexts) {
        if (t.mode == mode) {
            return &t;
        }
    }
    return nullptr;
}

// Each chain index drops by one for an object removed below it.
void lowerChainIndices(TForm_Mivelta& f, int32_t removed) {
    for (int32_t* i : OffsetChainIndices(f)) {
        if (*i > removed) {
            --*i;
        }
    }
}

} // namespace

TDoublePoint LineSideVector(const ObjectRecord& line, double r) {
    const double a =
        DirectionAngle(double(line.x2) - line.x1, double(line.y2) - line.y1) * OffsetPi / 180.0;
    return TDoublePoint{r * std::sin(a), -r * std::cos(a)};
}

void AppendParabolaChainLines(TForm_Mivelta& f, const ObjectRecord& curve,
                              const std::vector<TPoint>& points) {
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        ObjectRecord line = LineRecord(points[k], points[k + 1]);
        line.diameter = curve.diameter;
        line.depth = curve.depth;
        line.tapnumber = 0;
        AppendDrawingObject(line);
        WindowSelectionArray[f.objnum - 1] = true;
    }
}

namespace {

// A parabola is offset through a chain of short lines that exist only during the click: each is
// offset to the side clicked, the offsets join into one run, then the lines go (and, with
// DUPLICATE off, the parabola once every line has its copy).
void offsetParabola(TForm_Mivelta& f, int32_t parabola) {
    std::fill_n(WindowSelectionArray, ObjectCapacity, false);
    const ObjectRecord curve = ObjectArray[parabola];
    bool toolong = false;
    const std::vector<TPoint> points =
        ParabolaChainPoints(curve, f.parabolastep, ObjectCapacity, toolong);
    const int32_t lines = points.empty() ? 0 : int32_t(points.size()) - 1;
    // The lines, their offsets and the offset's two slots.
    if (toolong || (lines > 0 && !CapacityGuard(f.objnum, 2 * lines + 2))) {
        if (toolong) {
            CapacityGuard(f.objnum, ObjectCapacity + 1);
        }
        return;
    }
    const int32_t firstline = f.objnum;
    AppendParabolaChainLines(f, curve, points);
    const int32_t lastline = firstline + lines - 1;

    bool offset = false;
    // Every line's copy made (or passed): the curve has its copy whole.
    bool whole = true;
    if (lines > 0) {
        const TDoublePoint click = f.offsetsidepoint;
        compute.MinimumDistanceConsideringAllObjectsInWindow(RoundHalfAway(click.x),
                                                             RoundHalfAway(click.y), true);
        const int32_t near = f.nearestobj;
        if (near >= firstline && near <= lastline) {
            const double r = ToolRadius(OffsetSettingsOf(f));
            const ObjectRecord& picked = ObjectArray[near];
            const TDoublePoint o = LineSideVector(picked, r);
            const double dplus = std::hypot(picked.x1 + o.x - click.x, picked.y1 + o.y - click.y);
            const double dminus = std::hypot(picked.x1 - o.x - click.x, picked.y1 - o.y - click.y);
            const bool side = !(dplus > dminus);
            // An open chain whose last source meets the curve's last point, not its first, goes
            // on from there: the lines are offset from the last to the first, so that each copy
            // joins the one before it.
            bool backward = false;
            if (f.firstpointplaced) {
                ObjectRecord span = EmptyObjectRecord;
                span.objtype = ObjLine;
                span.x1 = points.front().x;
                span.y1 = points.front().y;
                span.x2 = points.back().x;
                span.y2 = points.back().y;
                const unsigned pairs = EndPairings(OffsetWorkRecords[PrevSourceRec], span,
                                                   EndTolerance(OffsetSettingsOf(f)));
                backward = (pairs & (PairB | PairD)) != 0 && (pairs & (PairA | PairC)) == 0;
            }
            // Offsets are appended after the lines, so the lines keep their places.
            for (int32_t j = 0; j < lines; ++j) {
                const int32_t k = backward ? lastline - j : firstline + j;
                const ObjectRecord line = ObjectArray[k];
                const TDoublePoint lo = LineSideVector(line, r);
                const double sign = side ? 1.0 : -1.0;
                f.offsetsidepoint = TDoublePoint{line.x2 + sign * lo.x, line.y2 + sign * lo.y};
                f.offsetautosegmentfunc(&f, f.offsetsidepoint.x, f.offsetsidepoint.y, k, true,
                                        false);
                whole = whole && OffsetCallTookSource();
            }
            f.offsetside = side;
            offset = true;
        }
    }
    for (int32_t k = lastline; k >= firstline; --k) {
        DeleteDrawingObject(k);
        lowerChainIndices(f, k);
    }
    std::fill(WindowSelectionArray + f.objnum, WindowSelectionArray + firstline + 2 * lines + 2,
              false);
    // A curve refused in part keeps its place, as a refused line does: no part of it is lost.
    if (offset && whole && !f.duplicate) {
        if (DeleteDrawingObject(parabola)) {
            lowerChainIndices(f, parabola);
        }
    }
    FullRepaintOfWorkArea(f);
}

void automaticOffset(TForm_Mivelta& f, ClickContext& click) {
    TPoint at{};
    // Each copy keeps clear of its whole contour, the parabola's lines' copies too.
    const OffsetContourClearance clearance;
    if (ViewToMachine(ClickViewPoint(f, click.X, click.Y, false), ObjPoint, at)) {
        f.offsetsidepoint = TDoublePoint{double(at.x), double(at.y)};
        const int32_t picked = f.nearestobj;
        const int32_t type = ObjectArray[picked].objtype;
        if (type == ObjSpline || type == ObjRotatedSpline) {
            offsetParabola(f, picked);
            RestoreTakenBackOffsetSources(f);
        } else {
            f.offsetautosegmentfunc(&f, f.offsetsidepoint.x, f.offsetsidepoint.y, picked, false,
                                    false);
        }
    }
    drawobject.Undo();
}

} // namespace

void ThreeBeeps() {
    Beep();
    Beep();
    Beep();
}

bool KeepOutRefused(TForm_Mivelta& f, int32_t mode, int32_t picked) {
    const KeepOutTexts* texts = keepOutTextsOf(mode);
    if (texts == nullptr) {
        return false;
    }
    if (f.keepout) {
        ThreeBeeps();
        ShowMessage(texts->optionon);
        return true;
    }
    if (LiveObject(f, picked) && !(ObjectArray[picked].depth > -1.0)) {
        ThreeBeeps();
        ShowMessage(texts->objectpicked);
        return true;
    }
    return false;
}

void ShowKeepOutContourNote(int32_t mode) {
    const KeepOutTexts* texts = keepOutTextsOf(mode);
    if (texts != nullptr && texts->contournote != nullptr) {
        Beep();
        ShowMessage(texts->contournote);
    }
}

// ---- step 60: the focus point of the offset by window

void clicksteps::OffsetAutoFocusPoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("OffsetAutoFocusPoint");
    if (f.basepoint.x < 0) {
        return;
    }
    f.drawline = false;
    f.copyseg = false;
    f.copysegsel = true;
    f.transbase = f.basepoint;
    f.focusobj = f.nearestobj;
    f.focusrecord = LiveObject(f, f.focusobj) ? ObjectArray[f.focusobj] : EmptyObjectRecord;
    f.focuspixel = TPoint{click.X, click.Y};
    SetTip(f, FocusTakenTip);
    f.offsetside = false;
    f.prevoffsetside = false;
    f.markers[2] = -1.0;
    f.markers[3] = -1.0;
    const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, false);
    f.markers[0] = view.x;
    f.markers[1] = view.y;
    f.Canvas->Pen->Color = clGreen;
    drawobject.Marking(view.x, view.y);
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    FullRepaintOfWorkArea(f);
}

// ---- step 61: one block by sub-command code; a picked object that does not fit the code does
// nothing

void clicksteps::OffsetAutoSegment(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("OffsetAutoSegment");
    const int32_t picked = f.nearestobj;
    const int32_t type = LiveObject(f, picked) ? ObjectArray[picked].objtype : ObjEmpty;
    const int32_t mode = Form_Pocket != nullptr ? Form_Pocket->offsetautomode : -1;
    if (mode < 0) {
        if (type != ObjEmpty) {
            automaticOffset(f, click);
        }
        return;
    }
    if (mode == 5 || mode == 6) {
        BoxShapeClick(f, click, mode); // on any click: it places points
        return;
    }
    if (mode == 7 || mode == 8) {
        LeaderClick(f, click, mode); // on any click: it places points
        return;
    }
    if (mode == 9) {
        TabClick(f, click); // on any click: the nearest line however far
        return;
    }
    bool fits = false;
    switch (mode) {
    case 0:
        fits = type == ObjCircle;
        break;
    case 1:
        fits = type == ObjLine || type == ObjCircle;
        break;
    case 4:
        fits = type == ObjLine;
        break;
    case 10:
        fits = type == ObjLine; // the nearest line, however far
        break;
    case 3:
        fits =
            type == ObjLine || type == ObjCircle || type == ObjSpline || type == ObjRotatedSpline;
        break;
    default:
        // No other code picks an object here.
        return;
    }
    if (!fits || KeepOutRefused(f, mode, picked)) {
        return;
    }
    if (mode == 0) {
        CircularPocketClick(f, click, picked);
    } else if (mode == 1) {
        ContourPocketClick(f, click, picked);
    } else if (mode == 4) {
        FilletClick(f, click, picked);
    } else if (mode == 3) {
        RevolutionClick(f, click, picked);
    } else if (mode == 10) {
        AreaClick(f, click, picked);
    }
}
