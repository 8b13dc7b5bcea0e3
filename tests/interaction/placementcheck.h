// What the placement tests share (copy and move of one object or of a window): the check that a
// record was carried by a displacement as every placement carries it.
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "model/objectrecord.h"

namespace placementtest {

// `r` moved by (dx, dy) as a placement moves it. A parabola's coefficients are checked apart.
inline void expectMoved(const ObjectRecord& moved, const ObjectRecord& r, int32_t dx, int32_t dy) {
    ASSERT_EQ(moved.objtype, r.objtype);
    EXPECT_EQ(moved.diameter, r.diameter);
    EXPECT_EQ(moved.depth, r.depth);
    switch (r.objtype) {
    case ObjRotatedSpline:
        EXPECT_EQ(moved.angle1, r.angle1 + dx);
        EXPECT_EQ(moved.angle2, r.angle2 + dy);
        EXPECT_EQ(moved.x1, r.x1);
        EXPECT_EQ(moved.y1, r.y1);
        EXPECT_EQ(moved.x2, r.x2);
        EXPECT_EQ(moved.x3, r.x3);
        EXPECT_EQ(moved.radius, r.radius);
        EXPECT_EQ(moved.coefa, r.coefa);
        return;
    case ObjPoint:
        EXPECT_EQ(moved.x1, r.x1 + dx);
        EXPECT_EQ(moved.y1, r.y1 + dy);
        EXPECT_EQ(moved.x2, moved.x1);
        EXPECT_EQ(moved.y2, moved.y1);
        return;
    case ObjSpline:
        EXPECT_NEAR(moved.coefa, r.coefa, std::fabs(r.coefa) * 1e-6);
        EXPECT_EQ(moved.tapnumber, 0);
        break;
    case ObjCircle:
        EXPECT_EQ(moved.x3, r.x3 + dx);
        EXPECT_EQ(moved.y3, r.y3 + dy);
        EXPECT_EQ(moved.radius, r.radius);
        EXPECT_EQ(moved.angle1, r.angle1);
        EXPECT_EQ(moved.angle2, r.angle2);
        break;
    default:
        break;
    }
    EXPECT_EQ(moved.x1, r.x1 + dx);
    EXPECT_EQ(moved.y1, r.y1 + dy);
    EXPECT_EQ(moved.x2, r.x2 + dx);
    EXPECT_EQ(moved.y2, r.y2 + dy);
    if (r.objtype == ObjSpline) {
        EXPECT_EQ(moved.x3, r.x3 + dx);
        EXPECT_EQ(moved.y3, r.y3 + dy);
    }
}

} // namespace placementtest
