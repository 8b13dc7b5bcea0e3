// Start and end points of rout objects: the rotated parabola is the only kind whose stored
// points are not where the tool goes.
#include "cnc/routpoints.h"

#include <cmath>

#include "model/unitconv.h"

bool PlaceRotatedPoint(const ObjectRecord& object, int32_t x, int32_t y, RoutPoint& placed) {
    const double theta = object.radius / 3600.0 * (1.0 / 180.0) * Pi;
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    const bool xfits = RoundHalfAwayChecked(x * c - y * s + object.angle1, placed.x);
    const bool yfits = RoundHalfAwayChecked(x * s + y * c + object.angle2, placed.y);
    return xfits && yfits;
}

bool RoutStart(const ObjectRecord& object, RoutPoint& start) {
    if (object.objtype == ObjRotatedSpline) {
        return PlaceRotatedPoint(object, object.x1, object.y1, start);
    }
    start = {object.x1, object.y1};
    return true;
}

bool RoutEnd(const ObjectRecord& object, RoutPoint& end) {
    if (object.objtype == ObjRotatedSpline) {
        return PlaceRotatedPoint(object, object.x2, object.y2, end);
    }
    if (object.objtype == ObjPoint) {
        // A plunge leaves the tool where it drilled, whatever a damaged record says in x2, y2.
        end = {object.x1, object.y1};
        return true;
    }
    end = {object.x2, object.y2};
    return true;
}

RoutPoint RoutStart(const ObjectRecord& object) {
    RoutPoint start;
    RoutStart(object, start);
    return start;
}

RoutPoint RoutEnd(const ObjectRecord& object) {
    RoutPoint end;
    RoutEnd(object, end);
    return end;
}

ArcEndOffset ArcEndFromCentre(int32_t radius, int32_t endangle) {
    const double radians = endangle / 3600.0 * (Pi / 180.0);
    // std::round rounds half away from zero; |radius| fits, so the result does too.
    return {int64_t(std::round(radius * std::cos(radians))),
            int64_t(std::round(radius * std::sin(radians)))};
}

ArcEndOffset ArcHalfwayFromCentre(int32_t radius, int32_t startangle, int32_t endangle) {
    return ArcEndFromCentre(radius, int32_t((int64_t(startangle) + int64_t(endangle)) / 2));
}

bool ArcStartsOffItsCircle(int32_t sx, int32_t sy, int32_t radius) {
    return std::fabs(std::hypot(double(sx), double(sy)) - double(radius)) > 2.0;
}
