// What the start-up and the command-line open share beside the main window's methods: the work
// area in canvas pixels from a size in cm, and the lenient number readings of the settings files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "vcl/types.h"

// (width × pixelspercm × zoom, height × pixelspercm × zoom), each truncated toward zero and held
// within int32 (a product that is no number gives 0).
TPoint WorkPixelsOfCm(double widthcm, double heightcm, double pixelspercm, double zoom);

// ---- settings-file numbers: the leading number of a text, as the C library's ASCII conversions
// take it, but never outside what the program can hold
// Leading white space, an optional sign, digits; 0 when there are none; held within int32.
int32_t LeadingInteger(const std::string& text);
// Leading white space, an optional sign, digits with an optional fraction and exponent; 0 when
// there are none ("nan", "inf" and hexadecimal are no numbers here). Nothing when the number
// does not fit a double: the caller judges it as a value that fails its test.
std::optional<double> LeadingDecimal(const std::string& text);
