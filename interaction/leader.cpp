/*
 * Takes a leader through three clicks, with firstpointplaced and the leader window's leaderstep
 * telling which one is due. The first two points wait in ObjectArray[objnum], the slot just past
 * the live objects, without objnum being raised. The third click hands them to buildMeasurement or
 * buildReference, which append the finished pieces and take one undo snapshot. Whether the builder
 * succeeds or refuses, restart then goes back to the first step, so a refused leader is picked
 * again from its first point.
 */
#include "interaction/leader.h"

#include "app/Mivelta1.h"
#include "cam/leaders.h"
#include "dialogs/Leader.h"
#include "interaction/boxshapes.h"
#include "interaction/clicksteps.h"
#include "model/capacityguard.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "render/drawobject.h"
#include "vcl/dialogs.h"
#include "vcl/graphics.h"
#include "vcl/seam.h"

namespace {

// Slots requested before a measurement is built. It must not be less than the number of segments
// MeasurementLeaderLines returns, because the append loop makes no further check.
constexpr int32_t MeasurementLines = 10;

struct LeaderTips {
    const char* first;
    const char* second;
    const char* third;
};

const LeaderTips MeasurementTips{
    "TIP : 'click to locate FIRST point of LEADER MEASUREMENT'",
    "TIP : 'click to locate SECOND point of LEADER MEASUREMENT'",
    "TIP : 'click to SELECT on which side to create the LEADER MEASUREMENT'"};
const LeaderTips ReferenceTips{"TIP : 'click to locate the point of LEADER REFERENCE'",
                               "TIP : 'click to locate ELBOW point of LEADER REFERENCE'",
                               "TIP : 'click to LOCATE the ARROW point of LEADER REFERENCE'"};

const char* const CoincideText =
    "The leader measuremnent could not be created\nbecause the two points you enter "
    "coincide.\nAfter entering the 1st point, click on a\ndifferent location for the 2nd point.";

// The window's five values are taken by position, so leaderdims and the members of
// LeaderDimensions must keep the same order. Without a window the struct's defaults are used.
LeaderDimensions dimensions() {
    LeaderDimensions d;
    if (Form_Leader != nullptr) {
        const double* v = Form_Leader->leaderdims;
        d = LeaderDimensions{v[0], v[1], v[2], v[3], v[4]};
    }
    return d;
}

void restart(TForm_Mivelta& f, const LeaderTips& tips) {
    f.StaticText4->Caption = tips.first;
    f.firstpointplaced = false;
    if (Form_Leader != nullptr) {
        Form_Leader->leaderstep = false;
    }
}

void buildMeasurement(TForm_Mivelta& f, const ClickContext& click) {
    const ObjectRecord& pending = ObjectArray[f.objnum];
    // Copied by value, because the first appended line goes into the slot that pending refers to.
    const TPoint first{pending.x1, pending.y1}, second{pending.x2, pending.y2};
    if (LeaderPointsCoincide(first, second)) {
        ShowMessage(CoincideText);
        refocusmain = true;
        return;
    }
    if (!CapacityGuard(f.objnum, MeasurementLines)) {
        return;
    }
    // This click only chooses the side, so the raw position is used instead of FamilyPointEntry,
    // then scaled by pixtomach to the units of the stored points.
    const TDoublePoint view = ClickViewPoint(f, click.X, click.Y, false);
    bool inrange = true;
    const auto lines = MeasurementLeaderLines(
        first, second, view.x * unitconv.pixtomach, view.y * unitconv.pixtomach, dimensions(),
        f.drilldiameter / 2.0 * unitconv.unitspercm, unitconv.unitspercm, &inrange);
    if (!inrange) {
        Beep(); // the leader would reach past the machine range: nothing is made
        return;
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    for (const LeaderSegment& s : lines) {
        AppendFamilyLine(f, s.from, s.to);
    }
    ErasePointMarkers(f);
    drawobject.Undo();
}

void buildReference(TForm_Mivelta& f, TPoint arrow) {
    ErasePointMarkers(f);
    const ObjectRecord& pending = ObjectArray[f.objnum];
    const TPoint centre{pending.x1, pending.y1}, elbow{pending.x2, pending.y2};
    // With no leader window the identifier counts as a rectangle, which also passes over the
    // radius test below.
    const bool rectangular = Form_Leader == nullptr || Form_Leader->RadioButton1->Checked();
    const LeaderDimensions dims = dimensions();
    // The identifier may have been switched to the circle after a rectangle's dimensions were
    // accepted: a circle of no radius cannot be cut or exported, so nothing is made.
    if (!rectangular && !ReferenceCircleHasRadius(dims.c, unitconv.unitspercm)) {
        Beep();
        return;
    }
    const ReferenceLeader made =
        ReferenceLeaderRecords(centre, elbow, arrow, rectangular, dims, unitconv.unitspercm);
    if (!made.inrange) {
        Beep(); // the reference would reach past the machine range: nothing is made
        return;
    }
    // The number of records is known only now; checking it before the first append keeps a leader
    // from being left half made.
    if (!CapacityGuard(f.objnum, int32_t(made.records.size()))) {
        return;
    }
    f.Canvas->Pen->Color = f.pencolorfunc(&f, clRed, false);
    for (size_t k = 0; k < made.records.size(); ++k) {
        // Read before the append, objnum is the index the leader line is about to get: starting at
        // 40 with leaderline 4, breakobj becomes 44.
        if (k == made.leaderline) {
            f.breakobj = f.objnum;
        }
        const ObjectRecord& rec = made.records[k];
        AppendFamilyObject(f, rec, rec.objtype == ObjLine); // the circle shows with the closing repaint
    }
    drawobject.Undo();
}

} // namespace

void LeaderClick(TForm_Mivelta& f, ClickContext& click, int32_t mode) {
    TraceScope trace("LeaderClick");
    const LeaderTips& tips = mode == 7 ? MeasurementTips : ReferenceTips;
    const bool secondplaced = Form_Leader != nullptr && Form_Leader->leaderstep;
    // Has to precede every use of the pending slot, since index ObjectCapacity lies past the end
    // of ObjectArray.
    if (f.firstpointplaced && f.objnum >= ObjectCapacity) {
        restart(f, tips); // the pending record is gone with a full drawing
        return;
    }
    if (f.firstpointplaced && secondplaced) {
        if (mode == 7) {
            buildMeasurement(f, click);
        } else {
            TPoint arrow{};
            // No restart here: both placed points stay, and the third click can be tried again.
            if (!FamilyPointEntry(f, click, arrow)) {
                return;
            }
            buildReference(f, arrow);
        }
        restart(f, tips);
        return;
    }
    TPoint p{};
    if (!FamilyPointEntry(f, click, p)) {
        return;
    }
    if (!f.firstpointplaced) {
        // The free record behind the drawing holds the points until the leader is built.
        if (!CapacityGuard(f.objnum, 1)) {
            return;
        }
        ObjectArray[f.objnum] = EmptyObjectRecord;
        ObjectArray[f.objnum].x1 = p.x;
        ObjectArray[f.objnum].y1 = p.y;
        PlacePointMarker(f, p, 0);
        f.firstpointplaced = true;
        if (Form_Leader != nullptr) {
            Form_Leader->leaderstep = false;
        }
        f.StaticText4->Caption = tips.second;
        return;
    }
    // A point equal to the first is accepted at this step; for a measurement the third click
    // detects it.
    ObjectArray[f.objnum].x2 = p.x;
    ObjectArray[f.objnum].y2 = p.y;
    PlacePointMarker(f, p, 1);
    if (Form_Leader != nullptr) {
        Form_Leader->leaderstep = true;
    }
    f.StaticText4->Caption = tips.third;
}
