// Clipper (libpolyclipping, tests only) as a geometric oracle: the boolean operation the pocket
// tests take of closed outlines and swept tool areas.
#pragma once

#ifdef MIVELTA_HAVE_CLIPPER
#include <polyclipping/clipper.hpp>

namespace clipperops {

// `a` `type` `b` (union, difference, intersection), both closed and filled non-zero.
inline ClipperLib::Paths clip(const ClipperLib::Paths& a, const ClipperLib::Paths& b,
                              ClipperLib::ClipType type) {
    ClipperLib::Clipper c;
    c.AddPaths(a, ClipperLib::ptSubject, true);
    c.AddPaths(b, ClipperLib::ptClip, true);
    ClipperLib::Paths out;
    c.Execute(type, out, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    return out;
}

} // namespace clipperops
#endif
