// The point command: each click adds one drill point with the tool, the depth and the thread tap
// of the moment, under the cursor, on the grid node or on a snapped point of the nearest line,
// circle or parabola; drawn at once and kept with one undo snapshot.
#include "interaction/clicksteps.h"

#include "interaction/snap.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"
#include "vcl/seam.h"

namespace {

void appendPoint(TForm_Mivelta& f, TPoint p) {
    ObjectRecord point = EmptyObjectRecord;
    point.x1 = p.x;
    point.y1 = p.y;
    point.x2 = p.x;
    point.y2 = p.y;
    point.objtype = ObjPoint;
    if (AppendNewObject(f, point, f.tap)) {
        drawobject.Point(ObjectArray[f.objnum - 1]);
    }
}

void snappedPoint(TForm_Mivelta& f, ClickContext& click) {
    const SnapPoint snapped = ResolveObjectSnap(f, click.X, click.Y, nullptr);
    if (snapped.kind != 0) {
        appendPoint(f, snapped.point);
    }
}

} // namespace

void clicksteps::Point(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("Point");
    const bool grid = GridSnapOn(f);
    if (grid) {
        click.X = f.gridnode.x;
        click.Y = f.gridnode.y;
    }
    TPoint p;
    if (!ViewToMachine(ClickViewPoint(f, click.X, click.Y, grid), ObjPoint, p)) {
        Beep(); // a point the machine units cannot hold
        return;
    }
    appendPoint(f, p);
}

void clicksteps::SnapLinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapLinePoint");
    snappedPoint(f, click);
}

void clicksteps::SnapCirclePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapCirclePoint");
    snappedPoint(f, click);
}

void clicksteps::SnapSplinePoint(TForm_Mivelta& f, ClickContext& click) {
    TraceScope trace("SnapSplinePoint");
    snappedPoint(f, click);
}
