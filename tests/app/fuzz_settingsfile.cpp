// libFuzzer target of the settings files' reading ("config.txt", "cost.txt"): any bytes are read
// line by line as the start-up reads them; the reader must end without a sanitizer report, keep
// every line within the settings line limit and count one line per line end, and every number it
// gives must be finite, an integer the leading digits held within int32.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>

#include "app/settingstext.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The leading integer as the C library would read it, held at the int32 limits.
static int32_t heldInteger(const std::string& text) {
    std::size_t i = text.find_first_not_of(" \t\n\v\f\r");
    if (i == std::string::npos) {
        return 0;
    }
    const bool negative = text[i] == '-';
    if (text[i] == '+' || text[i] == '-') {
        ++i;
    }
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > int64_t(1) << 40) {
            value = int64_t(1) << 40;
        }
    }
    value = negative ? -value : value;
    if (value < std::numeric_limits<int32_t>::min()) {
        return std::numeric_limits<int32_t>::min();
    }
    if (value > std::numeric_limits<int32_t>::max()) {
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(value);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::size_t lineends = 0;
    for (const char c : bytes) {
        lineends += c == '\n' ? 1 : 0;
    }
    const std::size_t expected = lineends + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);

    std::istringstream in(bytes);
    std::string line;
    std::size_t lines = 0;
    while (ReadSettingsLine(in, line)) {
        ++lines;
        require(line.size() <= SettingsLineLimit && line.find('\n') == std::string::npos);
        require(LeadingInteger(line) == heldInteger(line));
        const std::optional<double> v = LeadingDecimal(line);
        require(!v || std::isfinite(*v));
        if (lines == 1) {
            const CostLine cost = ReadCostLine(line);
            require(cost.tableid == LeadingInteger(line));
            for (const std::optional<double>& c : cost.coefficients) {
                require(!c || (*c >= 0.0 && *c <= CostCoefficientLimit));
            }
        }
    }
    require(lines == expected);
    return 0;
}
