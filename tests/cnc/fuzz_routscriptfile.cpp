// libFuzzer target of the rout-script file reader the exports use: the bytes are written to a
// file behind a run of short lines that puts them across the reader's first block boundary, and
// the block reader must end without a sanitizer report and give exactly the records that the
// line reader and the line parser give for the same file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "cnc/routscript.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The block the reader takes at a time, and how far before its end the fuzzed bytes may start.
constexpr std::size_t ReaderBlock = std::size_t(1) << 18;
constexpr std::size_t StartSpread = 1024;

static const std::string& scriptPath() {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder != nullptr ? folder : "/tmp") + "/fuzz_routscriptfile." +
               std::to_string(::getpid()) + ".rs";
    }();
    return path;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    // Long lines of a move record, then line breaks to the chosen start before the block's end.
    const std::size_t spread = (std::size_t(data[0]) | std::size_t(data[1]) << 8) % StartSpread;
    const std::size_t start = ReaderBlock - spread;
    const std::string filler = "1 2 m" + std::string(RoutReadChunk - 6, ' ') + "\n";
    std::string text;
    text.reserve(start + size);
    while (text.size() + filler.size() <= start) {
        text += filler;
    }
    text.append(start - text.size(), '\n');
    text.append(reinterpret_cast<const char*>(data) + 2, size - 2);

    const std::string& path = scriptPath();
    std::FILE* out = std::fopen(path.c_str(), "wb");
    require(out != nullptr);
    require(std::fwrite(text.data(), 1, text.size(), out) == text.size());
    require(std::fclose(out) == 0);

    std::vector<std::string> lines;
    require(ReadRoutScriptLines(path, lines));
    const std::vector<RoutRecord> expected = ParseRoutLines(lines);
    std::vector<RoutRecord> records;
    require(ReadRoutScriptRecords(path, records));
    require(records.size() == expected.size());
    for (std::size_t k = 0; k < records.size(); ++k) {
        require(SameRoutText(records[k], expected[k]));
    }
    std::remove(path.c_str());
    return 0;
}
