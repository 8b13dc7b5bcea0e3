// Number and text conversions in the library's names (FloatToStrF, StrToFloat, ...), all
// independent of the C locale, and the switch that forces the C numeric locale for atof and
// printf once the application object exists.
#pragma once

#include <string>

#include "vcl/types.h"

// How FloatToStrF writes a value. Every format rounds the exact decimal value of the double half
// away from zero. "NAN", "INF" and "-INF" are written for the special values, and a result that
// is zero after rounding never carries a minus sign.
//
// ffGeneral:  the shortest text with at most `precision` significant digits (trailing zeros
//             removed). Fixed-point while the decimal exponent X of d.ddd x 10^X satisfies
//             -5 < X < precision; otherwise "d.dddE<X>" with "-" for a negative exponent only and
//             no padding: 1E20, 1.5E-10. `digits` is not used.
// ffExponent: "d.dddE+XX": `precision` significant digits, "E", the exponent's sign always, and at
//             least `digits` (0..4) exponent digits: FloatToStrF(1234.5, ffExponent, 4, 2) is
//             "1.235E+03".
// ffFixed:    "-ddd.ddd" with exactly `digits` (0..18) decimals, the value rounded to at most
//             `precision` significant digits and `digits` decimals; positions past the
//             significant digits are written as zeros: (3.14159, 3, 5) is "3.14000". When the
//             rounded integer part needs more than `precision` digits the ffExponent form with
//             two exponent digits is written instead: (123456, 4, 2) is "1.235E+05".
// ffNumber:   ffFixed with "," between groups of three integer digits: "1,234,567.80".
// ffCurrency: as ffNumber (no currency sign).
// `precision` is clamped to 1..18.
enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

std::string FloatToStrF(double v, TFloatFormat format, int precision, int digits);
// ffGeneral with 15 significant digits.
std::string FloatToStr(double v);
std::string IntToStr(long long v);

// A whole decimal integer, optionally signed, blanks around allowed; throws EConvertError
// "'<text>' is not a valid integer value" otherwise or when it does not fit an int.
int StrToInt(const std::string& s);

// A whole decimal number with "." as the separator: optional sign, digits with an optional
// fraction, optional exponent ("e"/"E", optional sign, digits); blanks around it are allowed.
// Everything else is refused, with EConvertError "'<text>' is not a valid floating point value":
// empty or blank text, letters, "inf", "nan", hex, "1,5", a value too large for a double.
double StrToFloat(const std::string& s);
bool TryStrToFloat(const std::string& s, double& value);

// Removes leading and trailing blanks and control characters.
std::string Trim(const std::string& s);
// ASCII letters only, as the library does.
std::string UpperCase(const std::string& s);
std::string LowerCase(const std::string& s);
// True for an existing regular file.
bool FileExists(const std::string& path);

// The process-wide decimal separator the program may set; the conversions here always use ".".
extern char DecimalSeparator;

namespace vcl {

// Sets LC_NUMERIC to "C" so that atof, strtod and printf use ".". The application calls it after
// creating the Qt application object, whose constructor applies the user's locale.
void forceCNumericLocale();

} // namespace vcl
