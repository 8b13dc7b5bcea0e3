// Number and text conversions. Formatting works on the exact decimal expansion of a double (from
// std::to_chars), so rounding is half away from zero on the true value and never depends on the
// C locale; parsing checks the grammar itself and converts with std::from_chars.
#include "vcl/sysutils.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <system_error>

// Turns numbers into text and text into numbers, and adds ASCII case, trimming and file-test
// helpers plus a process-wide locale setting. Formatting goes from FloatToStrF through
// exactDecimal to a Decimal, which roundTo shortens in place before one of the form functions
// writes it without a sign; the sign is added last. Parsing trims first, then requires the whole
// remaining text to match. StrToFloat and TryStrToFloat share parseFloat and differ only in how
// they report failure.
char DecimalSeparator = '.';

namespace {

// ---- exact decimal values

// |v| = 0.digits x 10^exp; digits has no leading or trailing zeros and is empty for zero.
struct Decimal {
    std::string digits;
    int exp = 0;
};

// Needs a finite v, since the text is split at the 'e' of the scientific form; FloatToStrF handles
// NaN and infinity before calling. The sign is dropped here. For 12.5 the text is 1.25000...e+01,
// which gives digits "125" and exp 2, that is 0.125 x 10^2.
Decimal exactDecimal(double v) {
    // A double's exact expansion has at most 767 significant digits.
    char buf[1024];
    auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 780);
    std::string text(buf, res.ptr);
    Decimal d;
    size_t e = text.find('e');
    for (size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            d.digits += text[i];
        }
    }
    d.exp = std::atoi(text.c_str() + e + 1) + 1;
    size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last == std::string::npos ? 0 : last + 1);
    if (d.digits.empty()) {
        d.exp = 0;
    }
    return d;
}

// Keeps `keep` significant digits (none or fewer when keep <= 0), rounding half away from zero.
void roundTo(Decimal& d, int keep) {
    if (keep >= int(d.digits.size())) {
        return;
    }
    // A negative keep means the value is below a tenth of the last kept place, so it can only
    // round to zero: 0.05 with no decimals has exp -1 and keep -1.
    if (keep < 0) {
        d.digits.clear();
        d.exp = 0;
        return;
    }
    // One digit decides because the expansion is exact, with nothing cut off behind it. 2.675 is
    // stored as 2.67499..., so two decimals give 2.67, while 0.125 gives 0.13.
    bool up = d.digits[size_t(keep)] >= '5';
    d.digits.erase(size_t(keep));
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[size_t(i)] == '9') {
            d.digits[size_t(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++d.digits[size_t(i)];
        } else {
            // The carry ran past the first digit, or keep was 0. 9.99 kept to two digits becomes
            // "100" with exp 2, and the trim below leaves "1", meaning 10; 0.5 kept to none
            // becomes "1" with exp 1.
            d.digits.insert(d.digits.begin(), '1');
            ++d.exp;
        }
    }
    // Dropping digits can expose new zeros (1.04 to two digits leaves "10"). generalForm relies on
    // their removal, as it prints whatever digits remain.
    size_t last = d.digits.find_last_not_of('0');
    d.digits.erase(last == std::string::npos ? 0 : last + 1);
    if (d.digits.empty()) {
        d.exp = 0;
    }
}

// An index outside the stored digits reads as '0'. This restores trimmed trailing zeros and, for
// negative indexes, supplies the zeros after the point in values such as 0.05.
char digitAt(const Decimal& d, int i) {
    return i >= 0 && i < int(d.digits.size()) ? d.digits[size_t(i)] : '0';
}

std::string exponentText(int x, bool alwaysSign, int minDigits) {
    std::string n = std::to_string(std::abs(x));
    if (int(n.size()) < minDigits) {
        n.insert(0, size_t(minDigits) - n.size(), '0');
    }
    if (x < 0) {
        return "-" + n;
    }
    return alwaysSign ? "+" + n : n;
}

// "d.dddE+XX" with `precision` significant digits (d already rounded to them).
std::string exponentForm(const Decimal& d, int precision, int expDigits) {
    std::string s(1, digitAt(d, 0));
    if (precision > 1) {
        s += '.';
        for (int i = 1; i < precision; ++i) {
            s += digitAt(d, i);
        }
    }
    int x = d.digits.empty() ? 0 : d.exp - 1;
    return s + "E" + exponentText(x, true, expDigits);
}

std::string groupThousands(const std::string& integer) {
    std::string out;
    int n = int(integer.size());
    for (int i = 0; i < n; ++i) {
        // A comma goes in wherever the number of digits still to come is a multiple of three:
        // 1234567 gets one before the 2 and one before the 5. The input must carry no sign.
        if (i > 0 && (n - i) % 3 == 0) {
            out += ',';
        }
        out += integer[size_t(i)];
    }
    return out;
}

std::string fixedForm(const Decimal& d, int digits, bool grouped) {
    std::string integer;
    for (int i = 0; i < d.exp; ++i) {
        integer += digitAt(d, i);
    }
    if (integer.empty()) {
        integer = "0";
    }
    std::string s = grouped ? groupThousands(integer) : integer;
    if (digits > 0) {
        s += '.';
        for (int i = 0; i < digits; ++i) {
            s += digitAt(d, d.exp + i);
        }
    }
    return s;
}

std::string generalForm(const Decimal& d, int precision) {
    if (d.digits.empty()) {
        return "0";
    }
    int x = d.exp - 1;
    // x is the exponent with one digit before the point. With precision 15, 0.0001 (x = -4) stays
    // plain, while 0.00001 becomes 1E-5 and 1e15 becomes 1E15.
    if (x >= precision || x < -4) {
        std::string s(1, d.digits[0]);
        if (d.digits.size() > 1) {
            s += "." + d.digits.substr(1);
        }
        return s + "E" + exponentText(x, false, 1);
    }
    std::string s;
    if (d.exp <= 0) {
        s = "0." + std::string(size_t(-d.exp), '0') + d.digits;
    } else {
        for (int i = 0; i < d.exp; ++i) {
            s += digitAt(d, i);
        }
        if (int(d.digits.size()) > d.exp) {
            s += "." + d.digits.substr(size_t(d.exp));
        }
    }
    return s;
}

bool isBlank(char c) {
    // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from comparing as
    // negative where char is signed and being trimmed as blanks.
    return static_cast<unsigned char>(c) <= ' ';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the whole-number grammar on trimmed text; returns false for anything else.
bool parseFloat(const std::string& text, double& value) {
    std::string t = Trim(text);
    const char* p = t.c_str();
    const char* end = p + t.size();
    bool neg = false;
    if (p < end && (*p == '+' || *p == '-')) {
        neg = *p == '-';
        ++p;
    }
    // The number is converted from after the sign, because std::from_chars does not accept a
    // leading '+'. The sign is applied at the end.
    const char* start = p;
    int mantissaDigits = 0;
    while (p < end && isDigit(*p)) {
        ++p;
        ++mantissaDigits;
    }
    if (p < end && *p == '.') {
        ++p;
        while (p < end && isDigit(*p)) {
            ++p;
            ++mantissaDigits;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, while "." and words
    // such as "inf" fail.
    if (mantissaDigits == 0) {
        return false;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) {
            ++p;
        }
        if (p == end || !isDigit(*p)) {
            return false;
        }
        while (p < end && isDigit(*p)) {
            ++p;
        }
    }
    if (p != end) {
        return false;
    }
    double v = 0;
    auto res = std::from_chars(start, end, v, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Tiny values underflow to zero or a subnormal; huge ones are refused.
        locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
        v = strtod_l(start, nullptr, c);
        freelocale(c);
        if (std::isinf(v)) {
            return false;
        }
    } else if (res.ec != std::errc() || res.ptr != end) {
        return false;
    }
    if (std::isinf(v) || std::isnan(v)) {
        return false;
    }
    // Written only on success, so a failed parse leaves the caller's variable unchanged.
    value = neg ? -v : v;
    return true;
}

} // namespace

// ---- formatting

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits) {
    if (std::isnan(v)) {
        return "NAN";
    }
    if (std::isinf(v)) {
        return v < 0 ? "-INF" : "INF";
    }
    precision = std::clamp(precision, 1, 18);
    Decimal d = exactDecimal(v);
    std::string body;
    switch (format) {
    case ffGeneral:
        roundTo(d, precision);
        body = generalForm(d, precision);
        break;
    case ffExponent:
        roundTo(d, precision);
        body = exponentForm(d, precision, std::clamp(digits, 0, 4));
        break;
    case ffFixed:
    case ffNumber:
    case ffCurrency:
        digits = std::clamp(digits, 0, 18);
        // Precision counts all significant digits and can cut in before the decimals do: 123.456
        // with precision 4 and 3 digits gives 123.500.
        roundTo(d, std::min(precision, d.exp + digits));
        // Tested after rounding, which may have raised exp: 999.9 with precision 3 and 0 digits
        // rounds to 1000 and is written 1.00E+03.
        if (d.exp > precision) {
            body = exponentForm(d, precision, 2);
        } else {
            body = fixedForm(d, digits, format != ffFixed);
        }
        break;
    }
    // A negative value that rounds to zero loses its sign: -0.001 with two decimals gives 0.00.
    bool zero = d.digits.empty();
    return (v < 0 && !zero) ? "-" + body : body;
}

std::string FloatToStr(double v) {
    // Fifteen digits hide binary noise, so 0.1 + 0.2 shows as 0.3, but nearby doubles can share
    // one text and may not read back exactly.
    return FloatToStrF(v, ffGeneral, 15, 0);
}

std::string IntToStr(long long v) {
    return std::to_string(v);
}

// ---- parsing

int StrToInt(const std::string& s) {
    std::string t = Trim(s);
    const char* p = t.c_str();
    const char* end = p + t.size();
    bool neg = false;
    if (p < end && (*p == '+' || *p == '-')) {
        neg = *p == '-';
        ++p;
    }
    long long v = 0;
    auto res = std::from_chars(p, end, v);
    // The digit test refuses a second sign, as in "--5", which std::from_chars would accept. The
    // range is checked on the signed long long, so -2147483648 passes and 2147483648 does not.
    if (p == end || !isDigit(*p) || res.ec != std::errc() || res.ptr != end ||
        (neg ? -v : v) < std::numeric_limits<int>::min() ||
        (neg ? -v : v) > std::numeric_limits<int>::max()) {
        throw EConvertError("'" + s + "' is not a valid integer value");
    }
    return int(neg ? -v : v);
}

double StrToFloat(const std::string& s) {
    double v = 0;
    if (!parseFloat(s, v)) {
        throw EConvertError("'" + s + "' is not a valid floating point value");
    }
    return v;
}

bool TryStrToFloat(const std::string& s, double& value) {
    return parseFloat(s, value);
}

// ---- text and files

std::string Trim(const std::string& s) {
    size_t b = 0;
    size_t e = s.size();
    while (b < e && isBlank(s[b])) {
        ++b;
    }
    while (e > b && isBlank(s[e - 1])) {
        --e;
    }
    return s.substr(b, e - b);
}

// Changes ASCII letters only and ignores the locale; other bytes, including multi-byte UTF-8, pass
// through unchanged.
std::string UpperCase(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return r;
}

std::string LowerCase(const std::string& s) {
    std::string r = s;
    for (char& c : r) {
        if (c >= 'A' && c <= 'Z') {
            c = char(c - 'A' + 'a');
        }
    }
    return r;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts. Directories, and paths that
    // stat cannot reach, give false.
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

namespace vcl {

void forceCNumericLocale() {
    // Affects the whole process: C functions such as printf and strtod then use '.' as the decimal
    // point. The conversions above do not depend on it.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace vcl
