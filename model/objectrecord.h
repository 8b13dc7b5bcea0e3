// ObjectRecord: one drawing object or rout object, a plain value copied and passed whole; the
// object type codes held in its objtype word and EmptyObjectRecord, the template that clears a
// slot and from which new objects start.
#pragma once

#include <cstdint>
#include <type_traits>

// Codes of ObjectRecord::objtype; 0 marks an empty slot.
enum ObjectType : int32_t {
    ObjEmpty = 0,
    ObjSpline = 2,        // parabola y = a·x² + b·x + c through (x1,y1), (x3,y3), (x2,y2)
    ObjLine = 3,          // segment (x1,y1)-(x2,y2)
    ObjCircle = 4,        // circle or arc: centre (x3,y3), radius, angles in 1/3600 degree
    ObjRotatedSpline = 5, // parabola in its own frame; radius = rotation, angle1/2 = translation
    ObjPoint = 6,         // drill point at (x1,y1)
};

// Lengths in machine units (1/14400 inch), angles in 1/3600 degree, diameter and depth in cm.
// No member initialisers: the store allocates 25 arrays of 100,000 records, and a record with
// initialisers would make every allocation write them all. Slots start from EmptyObjectRecord.
struct ObjectRecord {
    int32_t x1, y1;
    int32_t x2, y2;
    int32_t x3, y3;
    int32_t radius;
    int32_t angle1;
    int32_t angle2;
    int32_t objtype;
    double coefa, coefb, coefc;
    double diameter;
    double depth; // -1,000,000 keeps the object out of routing
    int32_t tapnumber;
};

static_assert(std::is_trivially_copyable_v<ObjectRecord>, "records are copied whole");
static_assert(std::is_trivial_v<ObjectRecord>, "records are plain values");
static_assert(std::is_standard_layout_v<ObjectRecord>, "records are plain values");
static_assert(sizeof(int32_t) == 4 && sizeof(double) == 8, "record words have fixed widths");

// Field by field (the record has padding, so its bytes are no measure of equality).
inline bool operator==(const ObjectRecord& a, const ObjectRecord& b) {
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.x3 == b.x3 &&
           a.y3 == b.y3 && a.radius == b.radius && a.angle1 == b.angle1 && a.angle2 == b.angle2 &&
           a.objtype == b.objtype && a.coefa == b.coefa && a.coefb == b.coefb &&
           a.coefc == b.coefc && a.diameter == b.diameter && a.depth == b.depth &&
           a.tapnumber == b.tapnumber;
}
inline bool operator!=(const ObjectRecord& a, const ObjectRecord& b) {
    return !(a == b);
}

// The depth a new object gets while Keep Out of Routing is on.
constexpr double KeepOutDepth = -1000000.0;
// Routing refuses an object whose depth is at or below this.
constexpr double RoutingKeepOutLimit = -1.0;

// The tab of a kept-out line stays out of routing, yet the offset that cuts round the line has to
// leave the tab standing: the tab's depth (cm) is kept below the keep-out mark. A depth of 0 is
// kept as the least the file's six decimals hold, so that it still tells a tab.
constexpr double KeptOutTabDepth(double tabdepth) {
    return KeepOutDepth - (tabdepth > 0.000001 ? tabdepth : 0.000001);
}
// The depth a kept-out tab carries for its offset (cm); 0 or more when `depth` is one.
constexpr double KeptOutTabOwnDepth(double depth) {
    return depth < KeepOutDepth ? KeepOutDepth - depth : -1.0;
}

// Every word 0 except the standard tool: diameter 0.3175 cm and depth 0.4 cm.
constexpr ObjectRecord EmptyObjectRecord = {0,        0,   0,   0, 0, 0, // points
                                            0,        0,   0,            // radius, angles
                                            ObjEmpty,                    // type
                                            0.0,      0.0, 0.0,          // coefficients
                                            0.3175,   0.4,               // diameter, depth
                                            0};                          // tapnumber
