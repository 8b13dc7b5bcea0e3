// libFuzzer target of the G-code scanner: any bytes, read with the lathe features off and on, must
// end without a sanitizer report and give either a refusal holding nothing or elements within the
// store's capacity, one mark per line, finite depths, each rout object routed in file order and
// each arc's ends where its centre, radius and angles put them (within the rounding).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/unitconv.h"

#include "files/gcodescan.h"
#include "model/objectstore.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Each end within a few units and an angle step (1/3600 degree) along the circle.
static void checkArcEnds(const ObjectRecord& r) {
    const double radius = r.radius;
    const double slack = 3.0 + radius * 2e-5;
    const auto near = [&](int32_t x, int32_t y, int32_t angle) {
        const double a = double(angle) / 3600.0 * Pi / 180.0;
        return std::hypot(double(r.x3) + radius * std::cos(a) - double(x),
                          double(r.y3) + radius * std::sin(a) - double(y)) <= slack;
    };
    require(r.radius > 0 && near(r.x1, r.y1, r.angle1) && near(r.x2, r.y2, r.angle2));
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::size_t lines = 0;
    GCodeLineCursor cursor(text);
    std::string_view line;
    while (cursor.next(line)) {
        ++lines;
    }
    for (const bool lathe : {false, true}) {
        GCodeScanSettings settings;
        settings.lathemode = lathe;
        const GCodeScanResult result = ScanGCode(text, settings);
        const CadProject& p = result.project;
        if (!result.ok()) {
            require(p.objects.empty() && p.routs.empty() && result.marks.empty());
            require(result.line >= 1 && static_cast<std::size_t>(result.line) <= lines);
            continue;
        }
        require(result.marks.size() == lines);
        require(p.objects.size() <= static_cast<std::size_t>(ObjectCapacity));
        require(p.routs.size() == p.objects.size() && p.routindexes.size() == p.objects.size());
        for (std::size_t k = 0; k < p.objects.size(); ++k) {
            const ObjectRecord& r = p.objects[k];
            require(r.objtype == ObjLine || r.objtype == ObjPoint || r.objtype == ObjCircle);
            require(std::isfinite(r.depth) && r.depth >= 0.0);
            require(p.routindexes[k] == static_cast<int32_t>(k));
            if (r.objtype == ObjCircle) {
                checkArcEnds(r);
                checkArcEnds(p.routs[k]);
            }
        }
    }
    return 0;
}
