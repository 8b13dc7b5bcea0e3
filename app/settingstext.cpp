// The settings files' lines and numbers, read byte by byte with every length and value bounded.
#include "app/settingstext.h"

#include <cmath>
#include <cstdlib>
#include <istream>
#include <limits>
#include <vector>

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blank-separated fields of a line (runs of blanks or tabs separate).
std::vector<std::string> blankFields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        if (i > start) {
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

} // namespace

bool ReadSettingsLine(std::istream& in, std::string& line) {
    line.clear();
    bool any = false;
    char c = 0;
    while (in.get(c)) {
        any = true;
        if (c == '\n') {
            break;
        }
        if (line.size() < SettingsLineLimit + 1) { // one more, for a "\r" before the line end
            line.push_back(c);
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    if (line.size() > SettingsLineLimit) {
        line.resize(SettingsLineLimit);
    }
    return any;
}

int32_t LeadingInteger(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, so that the int32 minimum fits; held at the limits.
    constexpr int64_t Low = std::numeric_limits<int32_t>::min();
    int64_t value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 - (text[i] - '0');
        if (value < Low) {
            value = Low;
        }
    }
    if (!negative) {
        value = value == Low ? std::numeric_limits<int32_t>::max() : -value;
    }
    return static_cast<int32_t>(value);
}

std::optional<double> LeadingDecimal(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && isBlank(text[i])) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && isDigit(text[i]); ++i) {
            ++digits;
        }
    }
    if (digits == 0) {
        return 0.0;
    }
    // An exponent counts only with at least one digit.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) {
                ++j;
            }
            i = j;
        }
    }
    // The number alone goes to the C conversion, so nothing after it can change its reading.
    const std::string number = text.substr(start, i - start);
    const double value = std::strtod(number.c_str(), nullptr);
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

CostLine ReadCostLine(const std::string& line) {
    CostLine cost;
    cost.tableid = LeadingInteger(line);
    const std::vector<std::string> fields = blankFields(line);
    for (std::size_t k = 0; k < CostCoefficientCount && k + 1 < fields.size(); ++k) {
        const std::optional<double> v = LeadingDecimal(fields[k + 1]);
        if (v && *v >= 0.0 && *v <= CostCoefficientLimit) {
            cost.coefficients[k] = v;
        }
    }
    return cost;
}
