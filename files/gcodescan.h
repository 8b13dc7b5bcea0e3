// The G-code scanner of File > Import G-Code: a file's text and two settings in, the drawing
// objects with their rout objects and one report mark per line out, apart from the store (as the
// ".cad" reader). The command resets the document and takes the result only from a text scanned
// whole; the report and the origin offset that close the import read the table of lines.
//
// The dialect is the one the exports write, read leniently: unknown words are passed over, a
// motion word reads X only right after its G number, coordinates are incremental until a G90
// (arc centres are taken from the start, but after a G90.1 until a G91.1, where I and J are the
// centre's own coordinates), there is no modal motion, values are single precision and 999,999
// or more counts as absent. The position is summed as the machine sums it, each word's product
// unrounded, and rounded to machine units where an element reads it; an arc moves the tool to
// the end its words give.
// With the lathe features on, X is the drawing's y and Z its x (I and K the centre), every rapid
// with X or Z makes a point and nothing is dropped as a duplicate. Refused, never cut into pieces
// or wrapped round: a line longer than GCodeLineLimit, a value that is not finite or whose
// machine units leave int32, an incremental position that leaves int32, an arc whose end lies on
// its centre or whose radius rounds to 0, and more elements than the store holds. Inside a "("
// comment and after a ";" no letter counts as a word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "files/cadfile.h"
#include "model/objectrecord.h"

// Characters a line may hold, its line end ("\n" or "\r\n") not counted.
constexpr std::size_t GCodeLineLimit = 254;

// What became of one line, for the import report.
enum class GCodeLineMark : uint8_t {
    None,          // the line made no element
    LineKept,      // a linear block (or a rapid block in lathe mode) made a line or a point
    LineDuplicate, // ... equal to an earlier one, dropped
    CwKept,        // a G2 block made an arc
    CwDuplicate,   // ... equal to an earlier one, dropped
    CcwKept,       // a G3 block made an arc
    CcwDuplicate,  // ... equal to an earlier one, dropped
};

// The lines of a text in file order, as the import counts them: a line ends after its "\n", and
// a last line without one is a line too (an empty text has none).
class GCodeLineCursor {
public:
    explicit GCodeLineCursor(std::string_view text) : rest_(text) {}
    // The next line exactly as read, its "\n" included when it had one; false at the end.
    bool next(std::string_view& line);

private:
    std::string_view rest_;
};

// The text of a G-code file kept once, with the mark of each of its lines (GCodeLineCursor's
// lines, in order).
struct GCodeLineTable {
    std::string text;
    std::vector<GCodeLineMark> marks;
};

struct GCodeScanSettings {
    bool lathemode = false;
    double drilldiameter = 0.3175; // cm: the diameter of every element
    // cm: with the lathe axes, the depth of a cut (a line or arc) that the heights give none, as
    // a drawn object takes it, so that the lathe export cuts it again rather than rapid along it
    double depthofcut = 0.0;
    // The machine's X and Y (the lathe's Z and X) are the drawing's y and x, as the exports
    // write them with the axes exchanged: a file for that machine comes back as it was drawn.
    bool invertxy = false;
};

enum class GCodeScanError {
    None,
    LongLine,        // a line longer than GCodeLineLimit
    BadValue,        // a value that is not finite, a position, centre, radius or end that
                     // leaves int32 machine units, or a depth beyond the machine's range
    ArcEndOnCentre,  // an arc block whose end point lies on its centre (also every end of a
                     // radius below half a unit): no end angle
    TooManyElements, // more elements than ObjectCapacity
};

// A short English description, for traces and test messages.
const char* gcodeScanErrorText(GCodeScanError error);

struct GCodeScanResult {
    GCodeScanError error = GCodeScanError::None;
    int64_t line = 0; // the line refused, 1 for the first; 0 when none
    // Drawing objects and rout objects, both in file order: rout object k belongs to drawing
    // object k (routindexes 0, 1, ...). Empty unless the text was scanned whole.
    CadProject project;
    std::vector<GCodeLineMark> marks; // one per line; empty unless scanned whole
    bool ok() const { return error == GCodeScanError::None; }
};

GCodeScanResult ScanGCode(std::string_view text, const GCodeScanSettings& settings);

// Reads a whole file into `text` once, or up to the first line longer than GCodeLineLimit (which
// the scan refuses). False when it is no plain file (missing, a folder, a named pipe or a device)
// or cannot be opened or read to its end.
bool ReadGCodeFile(const std::string& path, std::string& text);

// The drawing objects made so far, found by the ten words the duplicate search compares (x1, y1,
// x2, y2, x3, y3, radius, angle1, angle2, objtype); diameter, depth, the coefficients and the tap
// are not compared.
class DrawingWordsIndex {
public:
    // The first object added with the candidate's ten words, or -1 when there is none.
    int32_t alreadyindwgobjfunc(const ObjectRecord& candidate) const;
    // Adds object `index`; an earlier object with the same words keeps its place.
    void add(const ObjectRecord& object, int32_t index);
    void reserve(std::size_t count) { first_.reserve(count); }

private:
    struct Words {
        int32_t w[10];
        bool operator==(const Words& o) const;
    };
    struct WordsHash {
        std::size_t operator()(const Words& k) const;
    };
    static Words wordsOf(const ObjectRecord& r);
    std::unordered_map<Words, int32_t, WordsHash> first_;
};
