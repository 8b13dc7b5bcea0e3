// What the DXF tests share: DXF texts built from code/value pairs, the reader run on a text, the
// records the import makes (every one with the settings' tool), and the drawing as text for
// failure messages.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/dxfreader.h"
#include "model/objectstore.h"
#include "model/unitconv.h"
#include "tests/files/cadtestfiles.h"

namespace dxftest {

using Pairs = std::vector<std::pair<int, std::string>>;

// Pairs as a DXF writes them: codes right-aligned in three columns.
inline std::string pairsText(const Pairs& pairs) {
    std::string out;
    for (const auto& [code, value] : pairs) {
        std::string c = std::to_string(code);
        out += std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
    }
    return out;
}

// A file in millimetres holding `entities` in its ENTITIES section (and `blocks` in a BLOCKS
// section before it, when given).
inline std::string dxfFile(const Pairs& entities, const Pairs& blocks = {}) {
    Pairs all = {{0, "SECTION"}, {2, "HEADER"}, {9, "$MEASUREMENT"}, {70, "1"}, {0, "ENDSEC"}};
    if (!blocks.empty()) {
        all.insert(all.end(), {{0, "SECTION"}, {2, "BLOCKS"}});
        all.insert(all.end(), blocks.begin(), blocks.end());
        all.push_back({0, "ENDSEC"});
    }
    all.insert(all.end(), {{0, "SECTION"}, {2, "ENTITIES"}});
    all.insert(all.end(), entities.begin(), entities.end());
    all.insert(all.end(), {{0, "ENDSEC"}, {0, "EOF"}});
    return pairsText(all);
}

inline Pairs linePairs(const std::string& x1, const std::string& y1, const std::string& x2,
                       const std::string& y2) {
    return {{0, "LINE"}, {8, "0"}, {10, x1}, {20, y1},
            {30, "0.0"}, {11, x2}, {21, y2}, {31, "0.0"}};
}

inline Pairs operator+(Pairs a, const Pairs& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The tool every test import gives its objects: none of the store's defaults.
inline DxfImportSettings testSettings() {
    DxfImportSettings s;
    s.diameter = 0.47625;
    s.depth = 0.6;
    s.tap = 3;
    return s;
}

inline DxfReadResult readDxfText(const std::string& text,
                                 const DxfImportSettings& settings = testSettings()) {
    std::istringstream in(text);
    return readDxfDrawing(in, settings);
}

// ---- records as the import makes them

inline ObjectRecord tooled(ObjectRecord r) {
    const DxfImportSettings s = testSettings();
    r.diameter = s.diameter;
    r.depth = s.depth;
    r.tapnumber = s.tap;
    return r;
}

inline ObjectRecord L(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    return tooled(r);
}

inline ObjectRecord P(int32_t x, int32_t y) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    r.x1 = r.x2 = x;
    r.y1 = r.y2 = y;
    return tooled(r);
}

// An arc: centre, radius, start and end points, angles in 1/3600 degree.
inline ObjectRecord A(int32_t cx, int32_t cy, int32_t radius, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t angle1, int32_t angle2) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx, r.y3 = cy, r.radius = radius;
    r.x1 = x1, r.y1 = y1, r.x2 = x2, r.y2 = y2;
    r.angle1 = angle1, r.angle2 = angle2;
    return tooled(r);
}

// A full circle, its start and end point at angle 0.
inline ObjectRecord C(int32_t cx, int32_t cy, int32_t radius, int32_t x1) {
    return A(cx, cy, radius, x1, cy, x1, cy, 0, 1296000);
}

// One object as text: kind, ends, centre, radius and angles of arcs, then the tool.
inline std::string describe(const ObjectRecord& r) {
    std::ostringstream out;
    out << r.objtype << ": " << r.x1 << " " << r.y1 << " " << r.x2 << " " << r.y2;
    if (r.objtype == ObjCircle) {
        out << " c " << r.x3 << " " << r.y3 << " r " << r.radius << " a " << r.angle1 << " "
            << r.angle2;
    }
    out << " / " << r.diameter << " " << r.depth << " " << r.tapnumber;
    return out.str();
}

// The drawing as text, one object a line.
inline std::string describe(const std::vector<ObjectRecord>& objects) {
    std::string out;
    for (const ObjectRecord& r : objects) {
        out += describe(r) + "\n";
    }
    return out;
}

} // namespace dxftest

// How GoogleTest prints a record and an error.
inline void PrintTo(DxfReadError error, std::ostream* out) {
    *out << dxfReadErrorText(error);
}
inline void PrintTo(const ObjectRecord& r, std::ostream* out) {
    *out << dxftest::describe(r);
}
