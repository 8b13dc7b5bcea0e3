// The DXF writer of File > Export .DXF: from the drawing and the export settings to an ASCII DXF
// text, apart from the store and the dialogs; the command around it only gathers the settings,
// asks for the file and shows the messages.
//
// The text is a HEADER (the work size, the drawing's box, the handle seed and the unit) and an
// ENTITIES section, nothing else: points as POINT, lines as LINE, full circles as CIRCLE, arcs as
// ARC (an arc whose two angles are equal, which has no sweep, and a circle or arc of no radius
// are left out; an end lying beside its angle's point is written at its own direction, and ends
// off the circle by the rounding of the three-point construction about the nearest point of
// their perpendicular bisector, so that what joins the arc joins it in the file), parabolas and
// rotated parabolas as open LWPOLYLINEs sampled along x; every entity on layer "0" with a handle
// from 100 (hexadecimal) in steps of 2.
// Lengths in millimetres when the program works in centimetres, in inches otherwise, y negated (the
// drawing's y grows downward), each number "%f" and never "-0.000000"; lines end with "\n".
//
// Refused before anything is written (and so before a file is created): a work size, parabola
// coefficient or sampled value that is not finite, a parabola sample or turned point outside the
// machine's int32 range, a parabola with more vertices than its count field holds, and a
// sampling step below 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "model/objectrecord.h"

struct DxfExportSettings {
    bool metric = true;      // the program works in centimetres: the file in millimetres
    double workwidth = 58.7; // the work-area size in the unit shown (cm or inches)
    double workheight = 38.4;
    int32_t parabolastep = 100;             // x step of the parabola samples, machine units
    double cmperunit = 1.0 / 5669.29133858; // centimetres per machine unit
    double inchperunit = 1.0 / 14400.0;     // inches per machine unit
};

enum class DxfWriteStatus {
    Done,
    BadObject,   // nothing was written: an object that cannot be written exactly (`object`)
    BadSettings, // nothing was written: a work size that is not finite, a step below 1
    NotCreated,  // neither the file nor a temporary file beside it can be created
    WriteFailed, // a write, the flush, the close or the rename failed; the old file is kept
};

struct DxfWriteResult {
    DxfWriteStatus status = DxfWriteStatus::Done;
    int32_t object = -1;  // the drawing index refused with BadObject
    int32_t entities = 0; // entities written
    bool ok() const { return status == DxfWriteStatus::Done; }
};

// Takes the next chunk of the text; false stops the writer (a failed write).
using DxfSink = std::function<bool(const char* data, std::size_t size)>;

// Checks the drawing (objects 0 to count - 1), then hands the whole text to `sink` in order.
// WriteFailed when the sink stopped it.
DxfWriteResult WriteDxfDrawing(const ObjectRecord* objects, int32_t count,
                               const DxfExportSettings& settings, const DxfSink& sink);

// The whole text in `text` (empty when refused).
DxfWriteResult DxfDrawingText(const ObjectRecord* objects, int32_t count,
                              const DxfExportSettings& settings, std::string& text);

// The text written to `path` through the safe write: a refusal creates no file, and any failure
// leaves what `path` held.
DxfWriteResult WriteDxfFile(const std::string& path, const ObjectRecord* objects, int32_t count,
                            const DxfExportSettings& settings);
