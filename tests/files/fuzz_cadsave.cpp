// libFuzzer target of a project opened and saved again: any bytes the ".cad" reader accepts must
// save (the writer refuses nothing it read), and the saved file must open to the same objects,
// rout objects, routing and header, within the six decimals the format writes its reals with;
// saving that again gives the same file.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <unistd.h>

#include "files/cadfile.h"
#include "files/cadwriter.h"
#include "files/checksum.h"

static void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The saved file, in memory rather than on disk, removed after each save is read: libFuzzer may
// end the process without its exit handlers.
static std::string savedPath() {
    return "/dev/shm/mivelta-fuzz-cadsave-" + std::to_string(getpid()) + ".cad";
}

static std::string saved(const CadProject& project, int32_t costtableid) {
    const std::string path = savedPath();
    const CadWriteResult write = writeCadProject(path, project, costtableid);
    require(write.ok(), cadWriteErrorText(write.error));
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
}

static bool nearReal(double a, double b) {
    return std::fabs(a - b) <= 5e-7 * (1.0 + std::fabs(a));
}

// Whole fields exact, reals within the written decimals (the coefficients' twenty).
static bool sameObject(const ObjectRecord& a, const ObjectRecord& b) {
    return a.objtype == b.objtype && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 &&
           a.x3 == b.x3 && a.y3 == b.y3 && a.radius == b.radius && a.angle1 == b.angle1 &&
           a.angle2 == b.angle2 && a.tapnumber == b.tapnumber && nearReal(a.diameter, b.diameter) &&
           nearReal(a.depth, b.depth) &&
           std::fabs(a.coefa - b.coefa) <= 1e-20 + 1e-12 * std::fabs(a.coefa) &&
           std::fabs(a.coefb - b.coefb) <= 1e-20 + 1e-12 * std::fabs(a.coefb) &&
           std::fabs(a.coefc - b.coefc) <= 1e-20 + 1e-12 * std::fabs(a.coefc);
}

static void checkRoundTrip(const std::string& text) {
    std::istringstream in(text);
    const CadReadResult first = readCadProject(in, CadHeaderUse::Read);
    if (!first.ok()) {
        return;
    }
    // A file without a header is saved with the open drawing's own, as the program saves it.
    CadProject p = first.project;
    if (!p.hasheader) {
        p.header.workwidth = 58.7;
        p.header.workheight = 38.4;
    }
    const std::string once = saved(p, 7);
    std::istringstream back(once);
    const CadReadResult second = readCadProject(back, CadHeaderUse::Read);
    require(second.ok(), "the saved project opens");
    const CadProject& q = second.project;
    require(q.objects.size() == p.objects.size() && q.routs.size() == p.routs.size(),
            "the same counts");
    for (std::size_t k = 0; k < p.objects.size(); ++k) {
        require(sameObject(p.objects[k], q.objects[k]), "the same drawing objects");
        const int32_t index = k < p.routindexes.size() ? p.routindexes[k] : -1;
        const int32_t again = k < q.routindexes.size() ? q.routindexes[k] : -1;
        require(index == again, "the same routing");
    }
    for (std::size_t k = 0; k < p.routs.size(); ++k) {
        require(sameObject(p.routs[k], q.routs[k]), "the same rout objects");
    }
    {
        require(q.hasheader && nearReal(p.header.thickness, q.header.thickness) &&
                    nearReal(p.header.workwidth, q.header.workwidth) &&
                    nearReal(p.header.workheight, q.header.workheight) &&
                    p.header.materialcode == q.header.materialcode &&
                    p.header.colourindex == q.header.colourindex &&
                    p.header.smoothedges == q.header.smoothedges,
                "the same header");
    }
    require(saved(q, 7) == once, "saved again alike");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkRoundTrip(text);
    const int32_t sum = checkSumOfText(text);
    if (!text.empty() && text.back() == '\n' && sum != CheckSumFailed) {
        checkRoundTrip(text + std::to_string(sum));
    }
    return 0;
}
