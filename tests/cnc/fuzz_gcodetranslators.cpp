// libFuzzer target of the milling and lathe G-code translators fed by the rout-script reader: the
// first byte picks the G-code switches, the rest is read as a script. Each translation must end
// without a sanitizer report and give whole lines of words and fixed-point numbers, never "nan"
// or "inf", ending with the program end unless the sink stopped it at its size limit, after which
// no chunk is handed on.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cnc/lathegcode.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// A text this long is stopped by its sink, as a full disk stops the file.
constexpr std::size_t TextLimit = std::size_t(1) << 20;

static GCodeSettings settingsOf(uint8_t bits) {
    GCodeSettings s;
    s.metric = (bits & 1) == 0;
    s.invertxy = (bits >> 1) & 1;
    s.issueg61g64 = (bits >> 2) & 1;
    s.shortgwords = (bits >> 3) & 1;
    s.issuelinenumbers = ((bits >> 4) & 1) == 0;
    s.feedsameline = ((bits >> 5) & 1) != 0;
    s.issuefeedrate = (bits >> 6) & 1;
    s.firstroutlocation = (bits >> 7) != 0 ? 1 : 3;
    s.rapidrate = 254.0;
    s.cuttingrate = 25.4;
    s.clearance = 0.5;
    return s;
}

// Only letters, digits, blanks, signs and points between line ends; no word spelling a
// non-number.
static void checkText(const std::string& text) {
    for (const char c : text) {
        const unsigned char u = static_cast<unsigned char>(c);
        require(c == '\n' || c == ' ' || c == '-' || c == '.' || std::isalnum(u) != 0);
    }
    std::string lower;
    for (const char c : text) {
        lower += char(std::tolower(static_cast<unsigned char>(c)));
    }
    require(lower.find("nan") == std::string::npos && lower.find("inf") == std::string::npos);
}

using Translator = bool (*)(const std::vector<RoutRecord>&, const GCodeSettings&, const GCodeSink&);

static void translateAndCheck(Translator translate, const std::vector<RoutRecord>& records,
                              const GCodeSettings& settings) {
    std::string text;
    bool stopped = false;
    bool handedafter = false; // a chunk handed on after the sink refused one
    const bool finished = translate(records, settings, [&](const char* chunk, std::size_t n) {
        handedafter = handedafter || stopped;
        text.append(chunk, n);
        stopped = stopped || text.size() > TextLimit;
        return !stopped;
    });
    require(finished == !stopped && !handedafter);
    checkText(text);
    if (finished) {
        require(!text.empty() && text.back() == '\n');
        const std::size_t start = text.rfind('\n', text.size() - 2);
        const std::string last = text.substr(start == std::string::npos ? 0 : start + 1);
        require(last.find(settings.shortgwords != 0 ? "M2\n" : "M02\n") != std::string::npos);
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const GCodeSettings settings = settingsOf(data[0]);
    require(GCodeSettingsUsable(settings) && LatheGCodeSettingsUsable(settings));
    std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::FILE* file = fmemopen(bytes.empty() ? nullptr : &bytes[0], bytes.size(), "r");
    if (file == nullptr) {
        return 0;
    }
    std::vector<std::string> lines;
    ReadRoutScriptLines(file, lines);
    std::fclose(file);
    const std::vector<RoutRecord> records = ParseRoutLines(lines);
    translateAndCheck(TranslateMillingGCode, records, settings);
    translateAndCheck(TranslateLatheGCode, records, settings);
    return 0;
}
