// libFuzzer target of the ".cad" reader: any bytes go through the checksum and the reader, which
// must end without a sanitizer report and give only results within the store's limits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "files/cadfile.h"
#include "files/checksum.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

static void checkRecord(const ObjectRecord& r, bool rout) {
    require(r.objtype >= ObjSpline && r.objtype <= ObjPoint);
    require(std::isfinite(r.coefa) && std::isfinite(r.coefb) && std::isfinite(r.coefc));
    require(std::isfinite(r.diameter) && std::isfinite(r.depth));
    // A rout object is never above the surface; a drawing object only as a keep-out mark.
    require(r.depth >= 0.0 || (!rout && r.depth <= RoutingKeepOutLimit));
    require(r.objtype != ObjCircle || r.radius >= 0);
}

static void readAndCheck(const std::string& text) {
    for (const CadHeaderUse use : {CadHeaderUse::Read, CadHeaderUse::Skip}) {
        std::istringstream in(text);
        const CadReadResult result = readCadProject(in, use);
        if (!result.ok()) {
            require(result.project.objects.empty() && result.project.routs.empty() &&
                    result.project.routindexes.empty());
            continue;
        }
        const CadProject& p = result.project;
        const std::size_t capacity = static_cast<std::size_t>(ObjectCapacity);
        require(p.objects.size() <= capacity && p.routs.size() <= capacity &&
                p.routindexes.size() <= capacity);
        for (const ObjectRecord& r : p.objects) {
            checkRecord(r, false);
        }
        for (const ObjectRecord& r : p.routs) {
            checkRecord(r, true);
        }
        for (const int32_t v : p.routindexes) {
            require(v == -1 || (v >= 0 && static_cast<std::size_t>(v) < p.routs.size()));
        }
        if (p.hasheader) {
            require(p.header.thickness > 0.0 && p.header.thickness <= MaxCadLengthCm);
            require(p.header.workwidth > 0.0 && p.header.workwidth <= MaxCadLengthCm);
            require(p.header.workheight > 0.0 && p.header.workheight <= MaxCadLengthCm);
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    readAndCheck(text);
    // Random bytes rarely carry their own checksum: a text that ends with a line end is also
    // read sealed, so that mutations of a project body reach the sections behind the test.
    const int32_t sum = checkSumOfText(text);
    if (!text.empty() && text.back() == '\n' && sum != CheckSumFailed) {
        readAndCheck(text + std::to_string(sum));
    }
    return 0;
}
