// The object information panel's contents: the eighteen lines that describe one drawing object
// (kind, points in the unit shown, lengths, angles, slopes, tool, routing) or the project's
// material, and the depth gauge's height. Functions of the records and settings they are given.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/objectrecord.h"
#include "settings/C_select.h"

// Edit1 to Edit10 and Edit12 to Edit19, top to bottom.
constexpr int InfoLineCount = 18;
using InfoLines = std::array<std::string, InfoLineCount>;

// The tallest the depth gauge's bar gets: the whole material thickness.
constexpr int GaugeFullHeight = 57;

// What the panel shows of one drawing object.
struct ObjectInfoInput {
    ObjectRecord object;        // the drawing object
    const ObjectRecord* rout;   // its rout object (the cutting direction), nullptr when not routed
    int32_t routindex = -1;     // the rout object's place in the rout sequence
    bool metric = true;         // centimetres, else inches
    bool lathe = true;          // the lathe wording of the tool lines
};

// The lines of a point, line, parabola, rotated parabola or circle or arc; "" where unused.
InfoLines ObjectInfoLines(const ObjectInfoInput& in);

// The material summary: title, type, thickness (dashes with the lathe wording) and colour.
InfoLines MaterialSummaryLines(const DesignAttributes& material, bool metric, bool lathe);

// The gauge bar's height for a depth of cut against the material thickness (both cm), 0 to 57,
// rounded half away from zero; full for a material without thickness.
int GaugeHeight(double depth, double thickness);
