// The DXF reader of File > Import .DXF: from an ASCII DXF stream and the import settings to the
// drawing objects, apart from the store; the caller resets and fills the document only from a
// file read whole.
//
// How a file is read. The text is a sequence of group-code/value line pairs, read in step: a
// code line is an integer (blanks around it allowed, "10 " is code 10), the line after it is its
// value, so a value "0" or "70" is never taken for a code. Comments (code 999) are passed over
// wherever they stand. An entity is its pairs up to the next code 0. Only the ENTITIES section
// is looked at, and only six names, compared whole with case ignored: POINT, LINE, CIRCLE, ARC,
// LWPOLYLINE, ELLIPSE; everything else is passed over, and so is every entity of a paper-space
// layout (code 67 other than 0: a sheet's frame and title block, no part of the drawing) unless
// nothing at all comes from model space (a drawing made on its sheet). The HEADER's $MEASUREMENT
// (code 70: 0 inches, 1 millimetres) gives the units; without it the program's own unit decides
// (centimetres: millimetres, inches: inches).
//
// What is made, every object with the settings' tool diameter, depth and tap:
// - POINT: a point; LINE: a line; CIRCLE: a full circle (angles 0 and one turn).
// - ARC: an arc whose angles run counter-clockwise from start to end over (0, one turn] whatever
//   finite angles the file gives (equal angles: one whole turn).
// - LWPOLYLINE: one object per segment, every vertex read; a segment with a bulge is an arc, a
//   closed polyline's last vertex bends the closing segment; a single vertex makes nothing, and
//   so does a polyline whose vertex count (90) is 0.
// - ELLIPSE: chords at the settings' angular step, over the same (0, one turn] parameter span (a
//   whole one ends on its first point); a ratio up to 1e-6 above 1 is read as 1 (a circle), a
//   larger one exchanges the axes (the same points, as ezdxf's audit reads it).
// - Extrusion (0, 0, -1) is read as DXF defines it (the object's own x axis reversed); any other
//   tilt refuses the file.
// Then the drawing is mirrored about the line y = r, r the largest y1 or y2 of all objects (0
// when that is negative), so that what was up in the file is up on the screen; arcs are mirrored
// by formula, keeping the angle ranges the three-point construction gives.
//
// Refused (nothing of the result is kept): a code that is no integer, a needed value that is no
// finite number, an entity lacking a code that places it, a radius of zero or less, an ellipse
// ratio of zero or less, a tilted extrusion, a coordinate outside the machine's int32 range
// (before or after the mirror), a line longer than DxfLineLimit, a file cut off inside a section
// or between a code and its value, and more than ObjectCapacity objects.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "model/objectrecord.h"

// Characters a line may hold, its line end not counted.
constexpr std::size_t DxfLineLimit = 4096;

// What the import takes from the program.
struct DxfImportSettings {
    bool metric = true;        // the program's unit is the centimetre (a file without units: mm)
    double ellipsedelta = 5.0; // degrees between the sampled points of an ellipse, 0.1 at least
    double diameter = 0.3175;  // the tool every object gets, cm
    double depth = 0.4;        // cm
    int32_t tap = 0;
};

// Why a file was not read. NotOpen asks for "File not open.", TooManyObjects for the capacity
// guard, every other value for "File Corrupted !" and the path.
enum class DxfReadError {
    None,
    NotOpen,
    LongLine,       // a line longer than DxfLineLimit
    BadCode,        // a code line that is no integer
    BadNumber,      // a needed value that is no finite number (or no integer, for flags)
    MissingCode,    // an entity lacking a code that places it
    BadValue,       // a radius of zero or less, an ellipse ratio or major axis out of range
    Tilted,         // an extrusion other than (0, 0, 1) and (0, 0, -1)
    OutOfRange,     // a coordinate outside int32 machine units, before or after the mirror
    CutOff,         // the text ends inside a section or between a code and its value
    TooManyObjects, // more than ObjectCapacity objects
};

// A short English description, for traces and test messages.
const char* dxfReadErrorText(DxfReadError error);

struct DxfReadResult {
    DxfReadError error = DxfReadError::None;
    int64_t line = 0;                  // line of the fault (1 for the first line), 0 when none
    bool measurementseen = false;      // the HEADER had $MEASUREMENT
    std::vector<ObjectRecord> objects; // the mirrored drawing; empty unless the file was read
    bool ok() const { return error == DxfReadError::None; }
};

// Reads the stream from its current position to its end (or to its EOF entity).
DxfReadResult readDxfDrawing(std::istream& in, const DxfImportSettings& settings);
// NotOpen for a path that is no plain file (missing, a folder, a named pipe or a device).
DxfReadResult readDxfDrawing(const std::string& path, const DxfImportSettings& settings);

// Mirrors one object about the horizontal line y = liney: points and lines point by point, a full
// circle (one turn) by its centre, an arc by formula: centre y to 2 liney - y, angles [a1, a2] to
// [-a2, -a1] in the ranges the three-point construction gives, start and end exchanged. False
// (the record untouched) when a mirrored value would leave the int32 range.
bool mirrorImportedObject(ObjectRecord& object, int32_t liney);

// An arc's angles (1/3600 degree, a1 < a2, a2 - a1 below one turn) in the ranges the three-point
// construction gives for the same arc: each end's direction in (-180, 180] degrees, and when the
// arc passes 180 degrees the end raised by a turn (an end below 0) or the start lowered by one.
void arcAnglesInConstructionRange(int32_t& angle1, int32_t& angle2);
