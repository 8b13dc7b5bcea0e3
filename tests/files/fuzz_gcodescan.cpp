// libFuzzer target of the G-code scanner: any bytes, read with the lathe features off and on, must
// end without a sanitizer report and give either a refusal holding nothing or elements within the
// store's capacity, one mark per line, finite depths and each rout object routed in file order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "files/gcodescan.h"
#include "model/objectstore.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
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
        }
    }
    return 0;
}
