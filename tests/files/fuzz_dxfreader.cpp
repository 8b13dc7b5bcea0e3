// libFuzzer target of the DXF reader: any bytes, read with the program's units and with inches,
// must end without a sanitizer report and give either a refusal with no objects or objects the
// store can hold, each a point, line, circle or arc with the settings' tool.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/dxfreader.h"
#include "model/objectstore.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

static void checkRecord(const ObjectRecord& r, const DxfImportSettings& s) {
    require(r.objtype == ObjPoint || r.objtype == ObjLine || r.objtype == ObjCircle);
    require(r.diameter == s.diameter && r.depth == s.depth && r.tapnumber == s.tap);
    if (r.objtype == ObjCircle) {
        const int64_t span = int64_t(r.angle2) - r.angle1;
        require(r.radius > 0 && span > 0 && span <= 1296000);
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
