// The generators' append: the capacity guard, the drawing record, its immediate drawing and, for
// the routed generators, its rout copy.
#include "cam/generated.h"

#include "app/Mivelta1.h"
#include "model/capacityguard.h"
#include "model/compute.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "render/drawobject.h"

void DrawGeneratedObject(const ObjectRecord& object) {
    switch (object.objtype) {
    case ObjLine:
        drawobject.Line(object);
        break;
    case ObjCircle:
        drawobject.Circle(object);
        break;
    case ObjPoint:
        drawobject.Point(object);
        break;
    case ObjSpline:
    case ObjRotatedSpline:
        drawobject.Spline(object);
        break;
    default:
        break;
    }
}

bool AppendRoutedObject(TForm_Mivelta& f, ObjectRecord object) {
    TraceScope trace("AppendRoutedObject");
    if (!CapacityGuard(f.objnum, 1) || !CapacityGuard(f.tracecnt, 1)) {
        return false;
    }
    object.tapnumber = 0;
    const int32_t i = f.objnum;
    if (!AppendDrawingObject(object)) {
        return false;
    }
    DrawGeneratedObject(object);
    RoutObjectArray[f.tracecnt] = object;
    RoutIndexArray[i] = f.tracecnt;
    RoutedFlagArray[i] = true;
    ++f.tracecnt;
    return true;
}

bool AppendDrawnObject(TForm_Mivelta& f, ObjectRecord object) {
    TraceScope trace("AppendDrawnObject");
    if (!CapacityGuard(f.objnum, 1)) {
        return false;
    }
    // The store's append leaves the slot unrouted: a stale routed flag would make the
    // integrity check drop all routing.
    if (!AppendDrawingObject(object)) {
        return false;
    }
    DrawGeneratedObject(object);
    return true;
}
