// libFuzzer target of the DXF reader: any bytes, read with the program's units and with inches,
// must end without a sanitizer report and give either a refusal with no objects or objects the
// store can hold, each a point, line, circle or arc with the settings' tool, an arc's ends where
// its centre, radius and angles put them (within the rounding of units and angles).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "model/unitconv.h"

#include "files/dxfreader.h"
#include "model/objectstore.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A whole turn starts and ends at its centre plus its radius along x; an arc's ends lie at its
// angles, each within a few units and an angle step (1/3600 degree) along the circle.
static void checkArcEnds(const ObjectRecord& r) {
    const double radius = r.radius;
    const double slack = 3.0 + radius * 2e-5;
    if (int64_t(r.angle2) - r.angle1 >= 1296000) {
        require(int64_t(r.x1) == int64_t(r.x3) + r.radius && r.y1 == r.y3);
        require(r.x2 == r.x1 && r.y2 == r.y1);
        return;
    }
    const auto near = [&](int32_t x, int32_t y, int32_t angle) {
        const double a = double(angle) / 3600.0 * Pi / 180.0;
        return std::hypot(double(r.x3) + radius * std::cos(a) - double(x),
                          double(r.y3) + radius * std::sin(a) - double(y)) <= slack;
    };
    require(near(r.x1, r.y1, r.angle1) && near(r.x2, r.y2, r.angle2));
}

static void checkRecord(const ObjectRecord& r, const DxfImportSettings& s) {
    require(r.objtype == ObjPoint || r.objtype == ObjLine || r.objtype == ObjCircle);
    require(r.diameter == s.diameter && r.depth == s.depth && r.tapnumber == s.tap);
    if (r.objtype == ObjCircle) {
        const int64_t span = int64_t(r.angle2) - r.angle1;
        require(r.radius > 0 && span > 0 && span <= 1296000);
        checkArcEnds(r);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const bool metric : {true, false}) {
        DxfImportSettings settings;
        settings.metric = metric;
        settings.ellipsedelta = metric ? 5.0 : 0.1;
        settings.tap = 7;
        std::istringstream in(text);
        const DxfReadResult result = readDxfDrawing(in, settings);
        if (!result.ok()) {
            require(result.objects.empty());
            continue;
        }
        require(result.objects.size() <= std::size_t(ObjectCapacity));
        for (const ObjectRecord& r : result.objects) {
            checkRecord(r, settings);
        }
    }
    return 0;
}
