// What the DXF export tests share: the drawings they export (every kind with keep-out objects,
// and a seeded drawing of any size), the written text as code/value pairs, and the
// conversion of machine units into the file's numbers that each value is checked against.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "files/dxfwriter.h"
#include "model/objectstore.h"
#include "tests/files/projectfixture.h"

namespace dxfexporttest {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The text as its code/value line pairs.
inline Pairs pairsOf(const std::string& text) {
    std::istringstream in(text);
    Pairs pairs;
    std::string code;
    std::string value;
    while (std::getline(in, code) && std::getline(in, value)) {
        pairs.emplace_back(code, value);
    }
    return pairs;
}

// The value of `code` after the header variable `name`; empty when there is none.
inline std::string headerValue(const Pairs& pairs, const std::string& name,
                               const std::string& code) {
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (pairs[i].first == "9" && pairs[i].second == name) {
            for (std::size_t k = i + 1;
                 k < pairs.size() && pairs[k].first != "9" && pairs[k].first != "0"; ++k) {
                if (pairs[k].first == code) {
                    return pairs[k].second;
                }
            }
        }
    }
    return "";
}

// The entities of the ENTITIES section, each its pairs from its "0" on.
inline std::vector<Pairs> entitiesOf(const Pairs& pairs) {
    std::vector<Pairs> entities;
    bool inside = false;
    for (const auto& pair : pairs) {
        if (pair.first == "2" && pair.second == "ENTITIES") {
            inside = true;
        } else if (inside && pair.first == "0") {
            if (pair.second == "ENDSEC") {
                break;
            }
            entities.push_back({pair});
        } else if (inside && !entities.empty()) {
            entities.back().push_back(pair);
        }
    }
    return entities;
}

// The values of `code` in one entity, in order.
inline std::vector<std::string> valuesOf(const Pairs& entity, const std::string& code) {
    std::vector<std::string> values;
    for (const auto& pair : entity) {
        if (pair.first == code) {
            values.push_back(pair.second);
        }
    }
    return values;
}

// A machine-unit length in the file's unit.
inline double fileUnits(double units, bool metric) {
    return metric ? units / 5669.29133858 * 10.0 : units / 14400.0;
}

// A parabola's vertices in the drawing, machine units: x from x1 by `step` while below x2 with
// y from the coefficients, then the stored end; a rotated parabola's turned by radius/3600
// degrees and moved by (angle1, angle2); each rounded half away from zero.
inline std::vector<std::pair<int32_t, int32_t>> samples(const ObjectRecord& r, int32_t step) {
    std::vector<std::pair<double, double>> own;
    for (int64_t x = r.x1; x < r.x2; x += step) {
        own.emplace_back(double(x), double(RoundHalfAway(r.coefa * double(x) * double(x) +
                                                         r.coefb * double(x) + r.coefc)));
    }
    own.emplace_back(r.x2, r.y2);
    std::vector<std::pair<int32_t, int32_t>> out;
    const double t = r.radius / 3600.0 * 3.14159265359 / 180.0;
    for (const auto& [x, y] : own) {
        if (r.objtype == ObjRotatedSpline) {
            out.emplace_back(RoundHalfAway(x * std::cos(t) - y * std::sin(t) + r.angle1),
                             RoundHalfAway(x * std::sin(t) + y * std::cos(t) + r.angle2));
        } else {
            out.emplace_back(int32_t(x), int32_t(y));
        }
    }
    return out;
}

// ---- drawings

inline ObjectRecord circleAt(int32_t cx, int32_t cy, int32_t radius) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    r.x3 = cx, r.y3 = cy, r.radius = radius;
    r.x1 = r.x2 = cx + radius;
    r.y1 = r.y2 = cy;
    r.angle1 = 0, r.angle2 = 1296000;
    return r;
}

// An arc from `a1` to `a2` (1/3600 degree) with its ends where the angles put them.
inline ObjectRecord arcFromTo(int32_t cx, int32_t cy, int32_t radius, int32_t a1, int32_t a2) {
    ObjectRecord r = circleAt(cx, cy, radius);
    r.angle1 = a1, r.angle2 = a2;
    const auto at = [&](int32_t a, int32_t& x, int32_t& y) {
        const double t = a / 3600.0 * Pi / 180.0;
        x = RoundHalfAway(cx + radius * std::cos(t));
        y = RoundHalfAway(cy + radius * std::sin(t));
    };
    at(a1, r.x1, r.y1);
    at(a2, r.x2, r.y2);
    return r;
}

// y = a x² + b x + c from x1 to x2, its three points on the curve.
inline ObjectRecord parabolaFromTo(int32_t x1, int32_t x2, double a, double b, double c) {
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjSpline;
    r.coefa = a, r.coefb = b, r.coefc = c;
    const auto y = [&](double x) { return RoundHalfAway(a * x * x + b * x + c); };
    r.x1 = x1, r.y1 = y(x1);
    r.x2 = x2, r.y2 = y(x2);
    r.x3 = int32_t((int64_t(x1) + x2) / 2), r.y3 = y(r.x3);
    return r;
}

// Every kind the export writes, with keep-out objects and a deleted slot between them; every y
// at 0 or more, every rotated sample too.
inline std::vector<ObjectRecord> everyKind() {
    using namespace projecttest;
    ObjectRecord rotated = parabolaFromTo(-3000, 4000, 1.0 / 5000.0, 0.0, -2000.0);
    rotated.objtype = ObjRotatedSpline;
    rotated.radius = 108000; // 30 degrees
    rotated.angle1 = 60000, rotated.angle2 = 50000;
    ObjectRecord deleted = EmptyObjectRecord;
    return {
        pointAt(14400, 28800, 4),
        lineAt(5669, 1000, 40000, 30000),
        keptOut(circleAt(10000, 20000, 5669)),
        arcFromTo(30000, 30000, 7200, 324000, 648000), // 90 to 180 degrees
        deleted,
        arcFromTo(50000, 40000, 3000, 0, 432000),       // from angle 0
        arcFromTo(20000, 50000, 4000, -324000, 324000), // across angle 0
        parabolaFromTo(0, 1000, -0.001, 1.0, 3000.0),
        rotated,
        parabolaFromTo(8000, 8000, 0.0, 0.0, 9000.0), // x1 not below x2: its end alone
        keptOut(lineAt(0, 0, 0, 14400)),
        keptOut(pointAt(0, 0, 0)),
    };
}

// `n` objects of every kind at seeded places, all with y at 0 or more, some kept out.
inline std::vector<ObjectRecord> seeded(int n, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int32_t> place(20000, 400000);
    std::uniform_int_distribution<int32_t> size(100, 15000);
    std::uniform_int_distribution<int32_t> angle(-648000, 648000);
    std::uniform_int_distribution<int32_t> span(100, 3000); // at most 30 samples at the default

    std::vector<ObjectRecord> objects;
    objects.reserve(std::size_t(n));
    for (int i = 0; i < n; ++i) {
        const int32_t x = place(rng), y = place(rng), s = size(rng);
        ObjectRecord r;
        switch (i % 6) {
        case 0:
            r = projecttest::pointAt(x, y, i % 19);
            break;
        case 1:
            r = projecttest::lineAt(x, y, place(rng), place(rng));
            break;
        case 2:
            r = circleAt(x, y, s);
            break;
        case 3: {
            const int32_t a = angle(rng);
            r = arcFromTo(x, y, s, a, a + 1 + int32_t(rng() % 1295999));
            break;
        }
        case 4: { // a (u - x)(u - x - w) + y: a dip of at most 60 below y
            const int32_t w = span(rng);
            const double a = 1.0 / 40000.0;
            r = parabolaFromTo(x, x + w, a, -a * (2.0 * x + w), a * x * (double(x) + w) + y);
            break;
        }
        default:
            r = parabolaFromTo(-span(rng) / 2, span(rng) / 2, 1.0 / 5000.0, 0.0, 0.0);
            r.objtype = ObjRotatedSpline;
            r.radius = int32_t(rng() % 1296000);
            r.angle1 = x, r.angle2 = y;
            break;
        }
        if (i % 7 == 3) {
            r = projecttest::keptOut(r);
        }
        objects.push_back(r);
    }
    return objects;
}

} // namespace dxfexporttest
