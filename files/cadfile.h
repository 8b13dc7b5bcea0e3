// The one reader of ".cad" project files (opening, the start-up open, merge, library insertion):
// from a path or a stream to a separate result (header, drawing objects, rout objects, rout
// indexes) that the caller copies into the document only when the file was read whole.
//
// How each field is read. The format's numbers were meant for atoi and atof, which take the
// leading digits of any text, read text without digits as 0, accept "nan", "inf" and hexadecimal,
// and find fields by counting blanks (two blanks shift every later field). Here lines are split
// at single blanks and every field must be one whole number:
// - Integer fields (line kinds, markers, coordinates, radius, angles, tap number, material code,
//   colour index, smooth edges, rout indexes): an optional sign and digits, within int32.
//   Refused: a fraction or exponent (atoi read "12.5" as 12), letters (atoi read "abc" as 0), a
//   value beyond int32 (undefined for atoi).
// - Decimal fields (thickness, work width and height, parabola coefficients, diameter, depth):
//   an optional sign, digits with an optional fraction, an optional exponent. Refused: "nan",
//   "inf", hexadecimal, values beyond the range of a double, trailing letters.
// - Missing fields are refused (atoi and atof read the line end as 0); fields beyond those a
//   line carries are ignored, as atoi and atof never reached them. An empty field (a leading
//   blank, two blanks in a row) is refused.
// - Header: the first six fields are read; fields 7 and 8 are neither read nor checked. A
//   thickness of zero or less is read as the start-up 0.635 cm; a work width or height of zero or
//   less, or a thickness or work size beyond the machine's coordinate range (by more than the
//   half of the last decimal "%f" may add), is refused.
// - Objects: a depth beyond the machine's coordinate range is refused, and so is a depth below 0
//   on a rout object or between -1 and 0 on a drawing object (keep-out marks lie at -1,000,000
//   cm; -1 or below is kept out of routing). A circle or arc of negative radius, or whose start
//   or end angle, or whose sweep between them, is more than MaxCadArcAngle is refused, and so
//   is a drawing object's arc whose start angle lies above its end angle (only a rout copy runs
//   back). An arc of a turn or less written beyond -360..360 degrees is read as the same arc with its angles
//   moved by whole turns into the usual range (ArcAnglesInUsualRange).
// - Lines: a line longer than CadLineLimit is refused (a 255-character buffer cut it into lines
//   of its own), and so is a record whose line as the writer writes it ("%.20f" and "%f" of
//   numbers given in a short form, such as "1e300") would be longer; the line after the header is
//   not examined; an empty line is skipped in the object sections and refused among the rout
//   indexes (where atoi made it rout index 0); a line whose first field is an integer but no object
//   kind or marker is skipped.
// - Rout indexes: a value below 0 or of 100,000 or more leaves its object not routed (-1); a
//   value from 0 to 99,999 must name a rout object of this file, or the file is refused.
// - Counts: more than ObjectCapacity drawing objects, rout objects or rout-index lines are
//   refused, never stored past the store's arrays.
// - Saving again: the checksum covers the numbers only up to the first one equal to the end
//   marker, so text past such a number (a header field, a skipped line) is not summed. A file whose
//   numbers, written as the saving commands write them, would sum beyond 64 bits is refused: it
//   would open but could never be saved.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "files/cadtext.h"
#include "model/objectrecord.h"
#include "model/objectstore.h"

// The material thickness a project starts with, in cm.
constexpr double StartupThickness = 0.635;
// The largest thickness or work size a file may give, in cm: the int32 range of machine units.
constexpr double MaxCadLengthCm = 2147483647.0 / 5669.29133858;
// A work size of this many cm or less is written with six decimals as 0.000000, which the reader
// refuses; every larger one is written as 0.000001 or more.
constexpr double SmallestProjectWorkCm = 0.0000005;

// The largest start or end angle of a circle or arc, and the largest sweep between them, in
// 1/3600 degree: two turns. The typed arc takes angles from -360 to 360 degrees (a sweep of two
// turns); arcs through three points, imports and offsets stay within -540 to 540 degrees, rout
// copies run the same arcs backwards. Each degree of sweep is a step of every drawing, so an arc
// of the int32 range (330 turns) made every repaint a long wait.
constexpr int32_t MaxCadArcAngle = 2 * 1296000;

// Whether a reader takes the header (opening) or passes it by unread (merge, library insertion).
enum class CadHeaderUse { Read, Skip };

// The header line, in cm.
struct CadHeader {
    int32_t materialcode = 0;
    double thickness = StartupThickness;
    int32_t colourindex = -1;
    double workwidth = 0.0;
    double workheight = 0.0;
    bool smoothedges = false;
};

// What a file holds, each list at most ObjectCapacity long.
struct CadProject {
    bool hasheader = false; // the header was read
    CadHeader header;
    std::vector<ObjectRecord> objects; // drawing objects, in file order
    std::vector<ObjectRecord> routs;   // rout objects, in cutting order
    // Entry k belongs to the file's k-th drawing object: the index of its rout object in `routs`,
    // or -1 when it is not routed. There may be fewer entries than objects (the rest are not
    // routed) or more (a writer skips objects of unknown kind but still writes their entries).
    std::vector<int32_t> routindexes;
};

// Why a file was not read. NotOpen asks for "File not open."; every other value for "File
// Corrupted !" and the path.
enum class CadReadError {
    None,
    NotOpen,        // missing, unreadable, or no plain file (a folder, a named pipe)
    CheckSum,       // the stored checksum does not match, or the checksum pass failed
    LongLine,       // a line, or a record as the writer writes it, longer than CadLineLimit
    BadNumber,      // a field that is not a whole number of its kind, or an empty field
    MissingField,   // a line with fewer fields than its kind carries
    TooManyRecords, // more than ObjectCapacity objects, rout objects or rout-index lines
    BadRoutIndex,   // a rout index that names no rout object of the file, or that routes a
                    // drawing object kept out of routing
    BadHeaderValue, // a work size of zero or less, a thickness or work size out of range
    BadObjectValue, // an object's depth or tool diameter beyond the machine's coordinate range, a
                    // depth below 0 no command stores, a negative radius, an arc's angles
                    // beyond MaxCadArcAngle, or a drawn arc running back
    NoChecksumAsSaved, // saved again, its numbers would sum beyond what a checksum holds
};

// A short English description, for traces and test messages.
const char* cadReadErrorText(CadReadError error);

struct CadReadResult {
    CadReadError error = CadReadError::None;
    int64_t line = 0;   // line of the fault, 1 for the first line; 0 when none or not one line
    CadProject project; // empty unless the file was read
    bool ok() const { return error == CadReadError::None; }
};

// Verifies the checksum, then reads the file by the shared reading rules. The stream must be
// seekable; it is read from its start.
CadReadResult readCadProject(std::istream& in, CadHeaderUse header = CadHeaderUse::Read);
// NotOpen for a path that is no plain file (missing, a folder, a named pipe or a device).
CadReadResult readCadProject(const std::string& path, CadHeaderUse header = CadHeaderUse::Read);
