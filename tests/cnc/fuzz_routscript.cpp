// libFuzzer target of the rout-script reader: any bytes are split into reads and parsed; the
// reader must end without a sanitizer report, never return a read longer than 254 characters,
// and every record it takes must print as a line that reads back as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cnc/routscript.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::FILE* file = fmemopen(bytes.empty() ? nullptr : &bytes[0], bytes.size(), "r");
    if (file == nullptr) {
        return 0;
    }
    std::vector<std::string> lines;
    ReadRoutScriptLines(file, lines);
    std::fclose(file);
    size_t total = 0;
    for (const std::string& line : lines) {
        require(!line.empty() && line.size() <= size_t(RoutReadChunk));
        total += line.size();
        RoutRecord record;
        if (!ParseRoutLine(line, record)) {
            continue;
        }
        const std::string text = FormatRoutRecord(record);
        RoutRecord again;
        require(ParseRoutLine(text, again) && SameRoutText(record, again));
    }
    require(total == size);
    return 0;
}
