// The milling G-code translator: the rout script's records and the G-code settings in, the ".nc"
// text out. Moves with the tool up are absolute (G90), cuts are relative to where the previous
// record left the tool (G91). The export command around it reads the script back, asks for the
// file and shows the messages.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "cnc/routscript.h"

class TForm_Mivelta;

// What the translator reads: the main window's G-code settings and the current units.
struct GCodeSettings {
    bool metric = true;                     // millimetres (G21); false: inches (G20)
    double cmperunit = 1.0 / 5669.29133858; // centimetres per machine unit
    double clearance = 0.0;                 // cm above the work surface for moves with the tool up
    int32_t firstroutlocation = 3;          // 1: the first move goes to X0 Y0, later ones relative
    double rapidrate = -1.0;                // cm/min; a feed word only when above 0
    double cuttingrate = -1.0;
    double downcutrate = -1.0;
    int32_t invertxy = 0;         // 1: X and Y exchanged, arc directions flipped
    int32_t issuefeedrate = 0;    // 1: feed words
    int32_t issueg61g64 = 1;      // 1: G61 (exact stop) and G64 (continuous path)
    int32_t shortgwords = 0;      // not 0: "G0", "M3" instead of "G00", "M03"
    int32_t zoriginsurface = 0;   // not 0: Z zero is the work surface; 0: the clearance height
    bool issuelinenumbers = true; // "N<block> " before every line
    int32_t spindlerpm = 600;     // negative: counter-clockwise (M04), printed with its sign
    bool feedsameline = false;    // feed words appended to the motion lines
    // Some routed object lies below the surface by less than half a machine unit, so its records
    // round to depth 0: a cut at depth 0 after a move then still goes down (by nothing) at the
    // plunge feed and cuts at the cutting feed, not at the rapid rate the move left in force.
    bool surfacecuts = false;
};

// The main window's settings with the units of `unitconv`.
GCodeSettings GCodeSettingsOf(const TForm_Mivelta& form);

// False when a length, a rate or the unit scale is not a finite number (or the scale is not
// positive): such settings would print "nan" or "inf" into the file; and when feed words are on
// and a rate above 0 is too slow for its word (FeedRateTooSlowForAWord), which would print F0.
bool GCodeSettingsUsable(const GCodeSettings& settings);

// Whether a rate above 0 (cm/min) is too slow for a feed word in G-code units of `unitpercm` (10
// for millimetres, 1/2.54 for inches): the word has six decimals and would print 0, which the
// controller refuses. A rate of 0 or less writes no word.
bool FeedRateTooSlowForAWord(double rate, double unitpercm);

// The settings hold rates whatever unit the G-code is written in: a rate that has a word in
// inches has one in millimetres too.
constexpr double CoarsestFeedUnitPerCm = 1.0 / 2.54;

// Takes the text in chunks of whole lines; false stops the translation.
using GCodeSink = std::function<bool(const char* text, std::size_t size)>;

// Translates `records` in order into G-code handed to `sink`. Beyond the plain record rules:
// - cutting records before the first move are left out: nothing has placed the tool and the
//   spindle has not been started;
// - an arc whose start and end angles are equal sweeps nothing and writes no move, only the
//   path-mode word its blend flag asks for (a record with a full turn between its angles is a
//   circle and is written);
// - an arc ends on its end angle's point rounded to whole units (ArcEndFromCentre), where the
//   rout walk takes the tool on from;
// - an arc whose stored start lies off its circle by more than its rounding
//   (ArcStartsOffItsCircle) is reached by a straight cut onto the circle at its start angle's
//   point, from which it is cut, so that its two radii agree;
// - an arc of less than half a turn whose printed end would lie behind its start (an arc much
//   shorter than a machine unit: its start is stored in whole units, its end comes from its
//   angle rounded) is cut straight to that end, as the controller would otherwise turn round its
//   circle;
// - a circle, or an arc a sliver short of one, whose printed end would lie just past its start
//   is cut round the whole circle back to its start, as the controller would otherwise cut only
//   the sliver between the two; when its end lies whole units past its start, it is cut in two
//   halves ending at its end, where the next record starts;
// - a parabola whose points share an x has no curve through them and is cut as one straight
//   move from its first point to its last;
// - a parabola is stepped along x from its first point towards its last, also when its middle
//   point lies beyond an end (it only shapes the curve), which would otherwise leave no step
//   and cut the straight chord;
// - a relative word prints where the records have put the tool less what the words since the
//   last absolute word have printed, to six decimals, so that the rounding of the words does not
//   add up: a machine unit is a repeating decimal of an inch, equal steps all round the same way,
//   and a long parabola or a closed chain cut level after level would drift off the drawing.
// False when the sink stopped it.
bool TranslateMillingGCode(const std::vector<RoutRecord>& records, const GCodeSettings& settings,
                           const GCodeSink& sink);

// The whole G-code as text (for settings that are usable).
std::string MillingGCodeText(const std::vector<RoutRecord>& records, const GCodeSettings& settings);

enum class GCodeStatus {
    Written,
    NotCreated,  // neither the file nor a temporary file beside it could be created
    WriteFailed, // a write, the flush, the close or the rename failed: the name keeps its old file
    BadSettings, // refused before anything was created (GCodeSettingsUsable)
};

struct GCodeResult {
    GCodeStatus status = GCodeStatus::Written;
    bool ok() const { return status == GCodeStatus::Written; }
};

// Writes the G-code into a temporary file beside `path` and renames it into place only when
// every line, the flush and the close succeeded (files/safefile.h).
GCodeResult WriteMillingGCodeFile(const std::string& path, const std::vector<RoutRecord>& records,
                                  const GCodeSettings& settings);
