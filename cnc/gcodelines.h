// The text of G-code lines as the translators write them: the block number in front when line
// numbers are on (it advances by 10 on every line, written or not), the long or short word
// forms, "%f" numbers printed in the C locale whatever LC_NUMERIC says, feed words on their own
// line or as a suffix of the motion lines, and the text handed on in chunks of whole lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cnc/millgcode.h"

// The words that have a short form.
enum class GCodeWord {
    Rapid,            // G00 / G0
    Straight,         // G01 / G1
    Clockwise,        // G02 / G2
    CounterClockwise, // G03 / G3
    Dwell,            // G04 / G4
    SpindleCw,        // M03 / M3
    SpindleCcw,       // M04 / M4
    Stop,             // M05 / M5
    End,              // M02 / M2
};

class GCodeLines {
public:
    GCodeLines(const GCodeSettings& settings, const GCodeSink& sink);

    // A line is begin(), its words and numbers, end().
    void begin();
    void end();
    void text(const char* t) { out_ += t; }
    void word(GCodeWord w);
    void integer(int64_t v);
    // "%f": six decimals, correctly rounded, a minus sign for negative values and negative zero.
    void fixed(double v);
    // The feed suffix of the current record, appended to its motion lines.
    void suffix() { out_ += suffix_; }
    // Motion lines from here on carry no feed word.
    void dropSuffix() { suffix_.clear(); }

    // Whole lines.
    void line(const char* t);
    void line(GCodeWord w);
    // The spindle started with the settings' speed and its sign, then the two-second dwell.
    void spindleStart();

    // The feed of one record, `rate` in cm/min times `unit` (G-code units per cm): nothing unless
    // feed words are on and the rate is above 0; with feeds on the motion lines the suffix
    // " F" and the value truncated to six decimals in the general format, else a line "F%f".
    // The previous record's suffix is dropped either way.
    void feed(double rate, double unit);

    // Hands on what is left; false once the sink has refused a chunk.
    bool flush();
    bool stopped() const { return stopped_; }

private:
    const GCodeSettings& s_;
    const GCodeSink& sink_;
    const char* const* words_;
    std::string out_;
    std::string suffix_;
    std::vector<std::pair<double, std::string>> feedwords_; // " F<rate>" by rate, made once
    int64_t block_ = 0;
    bool stopped_ = false;
};

// Writes what `translate` hands to its sink into a temporary file beside `path` and renames it
// into place only when every chunk, the flush and the close succeeded (files/safefile.h);
// `translate` returns false when the sink stopped it.
GCodeResult WriteGCodeTextFile(const std::string& path,
                               const std::function<bool(const GCodeSink&)>& translate);
