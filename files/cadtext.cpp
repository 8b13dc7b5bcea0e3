// The line reader and the number grammar of ".cad" text. Numbers are parsed with from_chars, so
// neither the C numeric locale nor the leniency of atoi and atof (which read any text as a number
// by its leading digits) plays a part.
#include "files/cadtext.h"

#include <charconv>
#include <cmath>
#include <istream>
#include <streambuf>

CadLineReader::CadLineReader(std::istream& in, std::size_t limit)
    : buffer(in.rdbuf()), limit(limit) {}

bool CadLineReader::next(std::string& line) {
    line.clear();
    toolong = false;
    if (buffer == nullptr) {
        return false;
    }
    using traits = std::streambuf::traits_type;
    bool any = false;
    bool overflow = false;
    for (;;) {
        const traits::int_type c = buffer->sbumpc();
        if (traits::eq_int_type(c, traits::eof())) {
            if (!any) {
                return false;
            }
            break;
        }
        any = true;
        if (c == '\n') {
            break;
        }
        // One character beyond the limit is kept for the "\r" of a CR LF line end.
        if (line.size() <= limit) {
            line.push_back(traits::to_char_type(c));
        } else {
            overflow = true;
        }
    }
    if (!overflow && !line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    toolong = overflow || line.size() > limit;
    ++linenumber;
    return true;
}

static bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool parseCadInteger(std::string_view text, int32_t& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    const std::size_t digits = (!text.empty() && text.front() == '-') ? 1 : 0;
    if (text.size() <= digits || !isDigit(text[digits])) {
        return false;
    }
    int32_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) {
        return false;
    }
    value = v;
    return true;
}

bool parseCadDecimal(std::string_view text, double& value) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return false;
        }
    }
    // The grammar is checked here; from_chars alone would also take "inf", "nan" and "infinity".
    std::size_t i = (!text.empty() && text.front() == '-') ? 1 : 0;
    std::size_t mantissadigits = 0;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
        ++mantissadigits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            ++i;
            ++mantissadigits;
        }
    }
    if (mantissadigits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        if (i >= text.size() || !isDigit(text[i])) {
            return false;
        }
        while (i < text.size() && isDigit(text[i])) {
            ++i;
        }
    }
    if (i != text.size()) {
        return false;
    }
    double v = 0.0;
    const auto r =
        std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

std::size_t CadFixedTextLength(double value, int decimals) {
    // The largest double has 309 integer digits; sign, point and 20 decimals fit beside.
    char buffer[400];
    const auto r =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return r.ec == std::errc() ? std::size_t(r.ptr - buffer) : sizeof buffer;
}

bool splitCadFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) {
        line.remove_suffix(1);
    }
    if (line.empty()) {
        return true;
    }
    for (;;) {
        const std::size_t blank = line.find(' ');
        const std::string_view field = line.substr(0, blank);
        if (field.empty()) {
            return false;
        }
        fields.push_back(field);
        if (blank == std::string_view::npos) {
            return true;
        }
        line.remove_prefix(blank + 1);
    }
}
