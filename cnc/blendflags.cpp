// The blend pre-pass over the rout sequence, and the directions it compares: lines by their
// slope, arcs by their angles, parabolas by the slope of y = a·x² + b·x + c with the quadrant of
// a chord, rotated parabolas the same in their own frame plus the rotation.
#include "cnc/blendflags.h"

#include <cmath>

#include "cnc/routpoints.h"
#include "model/unitconv.h"

namespace {

double atanDegrees(double v) {
    return std::atan(v) * 180.0 * (1.0 / Pi);
}

// The quadrant rule of a line from (dx, dy); `degrees` is the angle of its last case.
double travelDirection(double dx, double dy, double degrees) {
    if (std::fabs(dx) < 1e-6) {
        return dy > 0 ? 90.0 : -90.0;
    }
    if (std::fabs(dy) < 1e-6) {
        return dx > 0 ? 0.0 : 180.0;
    }
    if (dx > 0 && dy > 0) {
        return degrees;
    }
    if (dx > 0 && dy < 0) {
        return -std::fabs(degrees);
    }
    if (dx < 0 && dy > 0) {
        return degrees + 180.0;
    }
    return degrees - 180.0;
}

double lineDirection(const ObjectRecord& o) {
    const double dx = double(o.x2) - double(o.x1);
    const double dy = double(o.y2) - double(o.y1);
    if (std::fabs(dx) < 1e-6 || std::fabs(dy) < 1e-6) {
        return travelDirection(dx, dy, 0.0);
    }
    return travelDirection(dx, dy, atanDegrees(dy / dx));
}

// Slope taken at x, quadrant from the chord (fromx, fromy) to (tox, toy).
double parabolaDirection(const ObjectRecord& o, double x, double fromx, double fromy, double tox,
                         double toy) {
    const double slope = 2.0 * o.coefa * x + o.coefb;
    return travelDirection(tox - fromx, toy - fromy, atanDegrees(slope));
}

double parabolaStart(const ObjectRecord& o) {
    return parabolaDirection(o, o.x1, o.x1, o.y1, o.x3, o.y3);
}

double parabolaEnd(const ObjectRecord& o) {
    return parabolaDirection(o, o.x2, o.x3, o.y3, o.x2, o.y2);
}

// Arc directions run a quarter turn ahead of the radius (behind it on a decreasing arc).
double arcDirection(const ObjectRecord& o, int32_t angle) {
    double direction = angle / 3600.0 + (o.angle2 < o.angle1 ? -90.0 : 90.0);
    if (direction > 360.0) {
        direction -= 360.0;
    } else if (direction < -360.0) {
        direction += 360.0;
    }
    return direction;
}

double rotated(const ObjectRecord& o, double local) {
    double direction = local + o.radius / 3600.0;
    if (direction > 360.0) {
        direction -= 360.0;
    } else if (direction < -360.0) {
        direction += 360.0;
    }
    return direction;
}

double fold(double direction) {
    if (direction > 180.0) {
        return direction - 360.0;
    }
    if (direction < -180.0) {
        return direction + 360.0;
    }
    return direction;
}

// A point, or a line of no length (a polyline's vertex written twice): no direction of travel,
// so nothing can run into it or out of it smoothly.
bool hasNoDirection(const ObjectRecord& o) {
    return o.objtype == ObjPoint || (o.objtype == ObjLine && o.x1 == o.x2 && o.y1 == o.y2);
}

bool continuesChain(const std::vector<int32_t>& flags, int32_t i) {
    return i > 0 && (flags[i - 1] == BlendFirst || flags[i - 1] == BlendInner);
}

} // namespace

double RoutStartDirection(const ObjectRecord& object) {
    switch (object.objtype) {
    case ObjLine:
        return lineDirection(object);
    case ObjCircle:
        return arcDirection(object, object.angle1);
    case ObjSpline:
        return parabolaStart(object);
    case ObjRotatedSpline:
        return rotated(object, parabolaStart(object));
    default:
        return 0.0;
    }
}

double RoutEndDirection(const ObjectRecord& object) {
    switch (object.objtype) {
    case ObjLine:
        return lineDirection(object);
    case ObjCircle:
        return arcDirection(object, object.angle2);
    case ObjSpline:
        return parabolaEnd(object);
    case ObjRotatedSpline:
        return rotated(object, parabolaEnd(object));
    default:
        return 0.0;
    }
}

bool DirectionsContinue(double a, double b, double tolerance) {
    a = fold(a);
    b = fold(b);
    const double d = std::fabs(b - a);
    if ((a > 0 && b > 0) || (a < 0 && b < 0)) {
        return d < tolerance;
    }
    return d < tolerance || d > 360.0 - tolerance;
}

std::vector<int32_t> ComputeBlendFlags(const ObjectRecord* routs, int32_t count,
                                       double continuoustolerance) {
    std::vector<int32_t> flags(count > 0 ? size_t(count) : 0, BlendNone);
    bool pending = true; // a blend chain may start at the current pair
    bool inchain = false;
    // The start direction of object i when the pair before it found it: a line's direction is the
    // same at both ends, so it serves again as the line's end direction (one atan a line).
    bool startknown = false;
    double start = 0.0;
    for (int32_t i = 0; i < count; ++i) {
        const ObjectRecord& here = routs[i];
        const bool reuse = startknown && here.objtype == ObjLine;
        startknown = false;
        if (i == count - 1) {
            if (inchain && continuesChain(flags, i)) {
                flags[i] = BlendLast;
            }
        } else {
            const ObjectRecord& next = routs[i + 1];
            const bool pair = std::fabs(here.depth - next.depth) < 1e-6 &&
                              RoutEnd(here) == RoutStart(next) && !hasNoDirection(here) &&
                              !hasNoDirection(next);
            if (!pair) {
                if (inchain && continuesChain(flags, i)) {
                    flags[i] = BlendLast;
                }
                inchain = false;
                pending = true;
            } else {
                if (inchain) {
                    pending = false;
                }
                const double end = reuse ? start : RoutEndDirection(here);
                start = RoutStartDirection(next);
                startknown = true;
                const bool continuous = DirectionsContinue(end, start, continuoustolerance);
                if (pending && continuous) {
                    flags[i] = BlendFirst;
                    inchain = true;
                } else if (!pending && continuous) {
                    flags[i] = BlendInner;
                } else if (!pending && continuesChain(flags, i)) {
                    flags[i] = BlendLast;
                }
                if (!continuous) {
                    inchain = false;
                    pending = true;
                }
            }
        }
        if (hasNoDirection(here)) {
            flags[i] = BlendNone;
        }
    }
    return flags;
}
