// libFuzzer target of the registry file reader: any bytes must end without a sanitizer report and
// give either no sections (a damaged text) or sections whose names are normalised keys and whose
// entry names are lower case, trimmed and never empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vcl/registry.h"
#include "vcl/sysutils.h"

static void require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const vcl::IniSections sections = vcl::parseIni(text);
    if (text.find('\0') != std::string::npos) {
        require(sections.empty());
    }
    for (const auto& [key, entries] : sections) {
        require(vcl::normaliseKey(key) == key);
        for (const auto& [name, value] : entries) {
            require(!name.empty() && name == LowerCase(name) && Trim(name) == name);
            require(Trim(value) == value);
        }
    }
    // A key path taken from the bytes themselves normalises to a fixed point.
    const std::string once = vcl::normaliseKey(text);
    require(vcl::normaliseKey(once) == once);
    return 0;
}
