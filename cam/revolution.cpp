#include "cam/revolution.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "interaction/routing.h"
#include "model/unitconv.h"

namespace {

bool profileObject(const ObjectRecord& r) {
    return r.objtype == ObjLine || r.objtype == ObjCircle || r.objtype == ObjSpline ||
           r.objtype == ObjRotatedSpline;
}

bool near(TPoint a, TPoint b, int32_t tol) {
    return std::llabs(int64_t(a.x) - b.x) < tol && std::llabs(int64_t(a.y) - b.y) < tol;
}

} // namespace

int32_t RevolutionJoinTolerance(double drilldiameter, int32_t parabolastep) {
    const int32_t quarter = RoundHalfAway(std::min(0.25 * drilldiameter, 0.1) * 5669.29133858);
    return std::min(quarter, parabolastep);
}

RevolutionChainResult WalkRevolutionChain(const ObjectRecord* objects, int32_t count,
                                          int32_t picked, int32_t jointol,
                                          double drilldiameter, double depthofcut) {
    RevolutionChainResult out;
    if (count <= 0 || picked < 0 || picked >= count) {
        return out;
    }
    out.marked.assign(size_t(count), false);
    auto record = [&](int32_t k) -> const ObjectRecord& {
        return k < count ? objects[k] : out.bridges[size_t(k - count)];
    };
    out.marked[size_t(picked)] = true;
    int32_t current = picked;
    // Each productive scan takes at least one object, so count scans always suffice.
    for (int32_t scan = 0; scan < count; ++scan) {
        bool took = false;
        for (int32_t i = 0; i < count; ++i) {
            const ObjectRecord& cand = objects[i];
            if (i == current || out.marked[size_t(i)] || !profileObject(cand)) {
                continue;
            }
            const ObjectEnds ce = EndsOf(record(current));
            const ObjectEnds ee = EndsOf(cand);
            const std::array<std::pair<TPoint, TPoint>, 4> pairs = {
                std::pair{ce.first, ee.first}, std::pair{ce.first, ee.second},
                std::pair{ce.second, ee.first}, std::pair{ce.second, ee.second}};
            bool anynear = false;
            bool exact = false;
            for (const auto& p : pairs) {
                anynear = anynear || near(p.first, p.second, jointol);
                exact = exact || SamePoint(p.first, p.second);
            }
            if (!anynear) {
                continue;
            }
            if (cand.depth <= -1.0) {
                out.keepoutmet = true;
                continue;
            }
            const int32_t known = count + int32_t(out.bridges.size());
            int32_t bridge = -1;
            for (const auto& p : pairs) {
                if (bridge >= 0 || !near(p.first, p.second, jointol)) {
                    continue;
                }
                for (int32_t k = 0; k < known && bridge < 0; ++k) {
                    const ObjectRecord& r = record(k);
                    if (k != current && k != i && r.x1 == p.first.x && r.y1 == p.first.y &&
                        r.x2 == p.second.x && r.y2 == p.second.y) {
                        bridge = k;
                    }
                }
            }
            if (bridge >= 0) {
                out.marked[size_t(bridge)] = true;
            } else if (!exact) {
                for (const auto& p : pairs) {
                    if (!near(p.first, p.second, jointol)) {
                        continue;
                    }
                    ObjectRecord line = EmptyObjectRecord;
                    line.x1 = p.first.x;
                    line.y1 = p.first.y;
                    line.x2 = p.second.x;
                    line.y2 = p.second.y;
                    line.objtype = ObjLine;
                    line.diameter = drilldiameter;
                    line.depth = depthofcut;
                    line.tapnumber = 0;
                    out.bridges.push_back(line);
                    out.marked.push_back(true);
                }
            }
            out.marked[size_t(i)] = true;
            current = i;
            took = true;
        }
        if (!took) {
            break;
        }
    }
    return out;
}
