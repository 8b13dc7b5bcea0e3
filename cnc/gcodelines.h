// The text of G-code lines as the translators write them: the block number in front when line
// numbers are on (it advances by 10 on every line, written or not), the long or short word
// forms, "%f" numbers printed in the C locale whatever LC_NUMERIC says, feed words on their own
// line or as a suffix of the motion lines, and the text handed on in chunks of whole lines.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cnc/fixedformat.h"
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

// A relative word's value in whole millionths of a G-code unit, and its sign (a zero step may
// print as -0.000000, as "%f" printed it).
struct PrintedWord {
    uint64_t millionths = 0;
    bool negative = false;
};

class GCodeLines {
public:
    GCodeLines(const GCodeSettings& settings, const GCodeSink& sink);

    // A line is begin(), its words and numbers, end().
    void begin() {
        if (s_.issuelinenumbers) {
            blockNumber();
        }
    }
    void end() {
        if (room() == 0) {
            grow(1);
        }
        *at_++ = '\n';
        ++blocks_;
        if (size_t(at_ - buffer_.data()) >= ChunkSize) {
            flush();
        }
    }
    void text(const char* t) { put(t, std::char_traits<char>::length(t)); }
    void word(GCodeWord w) {
        put(words_[static_cast<int>(w)].text, words_[static_cast<int>(w)].size);
    }
    void integer(int64_t v);
    // "%f": six decimals, correctly rounded, a minus sign for negative values and negative zero.
    void fixed(double v) {
        if (room() < std::size_t(FixedTextMax)) {
            grow(FixedTextMax);
        }
        at_ = FormatFixed6(v, at_);
    }
    // A value already in whole millionths, as fixed() prints it.
    void fixed(const PrintedWord& w) {
        if (room() < std::size_t(FixedTextMax)) {
            grow(FixedTextMax);
        }
        at_ = FormatMillionths(w.millionths, w.negative, at_);
    }
    // The feed suffix of the current record, appended to its motion lines.
    void suffix() {
        if (suffix_ >= 0) {
            const std::string& t = feedwords_[size_t(suffix_)].second;
            put(t.data(), t.size());
        }
    }
    // Motion lines from here on carry no feed word.
    void dropSuffix() { suffix_ = -1; }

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

    struct Word {
        const char* text;
        std::size_t size;
    };

private:
    // Text is handed on once it reaches this size.
    static constexpr std::size_t ChunkSize = std::size_t(1) << 18;

    const GCodeSettings& s_;
    const GCodeSink& sink_;
    const Word* words_;
    // Lines are written straight into this buffer: there is always room for the longest line
    // the translators make, and put() makes more room for anything longer.
    std::vector<char> buffer_;
    char* at_ = nullptr;
    // The feed words made so far (" F<rate>" by rate) and the current record's, -1 for none.
    std::vector<std::pair<double, std::string>> feedwords_;
    int suffix_ = -1;
    // The block number is kept as its text "N<number> " and counted up in place, a line at a
    // time (the number advances by 10 a line, written or not).
    int64_t blocks_ = 0;  // lines ended
    int64_t counted_ = 0; // lines the text has counted
    char blocktext_[32] = {'N', '0', ' '};
    std::size_t blocksize_ = 3;
    bool stopped_ = false;

    std::size_t room() const { return std::size_t(buffer_.data() + buffer_.size() - at_); }
    void put(const char* t, std::size_t n) {
        if (n > room()) {
            grow(n);
        }
        std::memcpy(at_, t, n);
        at_ += n;
    }
    void grow(std::size_t n);
    void blockNumber();
};

// One axis of the relative (G91) words, whose printing error is carried from word to word: a
// word prints where the records put the tool less what the words before it have printed, to six
// decimals. Printed one by one, equal steps would all round the same way (a machine unit is
// 1/14400 inch, a repeating decimal) and a long run of them, or a closed chain replayed level
// after level, would drift off the drawing. An absolute word starts the axis afresh.
class CarriedAxis {
public:
    // An absolute position (G-code units): the value to print.
    double place(double value) {
        at_ = value * 1e6;
        printed_ = whole(at_);
        return std::copysign(printed_, value) * 1e-6;
    }
    // A displacement (G-code units): the millionths added to what has been printed.
    PrintedWord by(double displacement) {
        at_ += displacement * 1e6;
        const double m = whole(at_ - printed_);
        printed_ += m;
        // A zero keeps the sign of the step, as "%f" printed it.
        return word(m, m != 0.0 ? m < 0.0 : std::signbit(displacement));
    }
    // A relative word to a position (G-code units).
    PrintedWord to(double position) {
        at_ = position * 1e6;
        const double m = whole(at_ - printed_);
        printed_ += m;
        return word(m, m < 0.0);
    }
    // What by(displacement) would print, without moving.
    double peek(double displacement) const {
        const double at = at_ + displacement * 1e6;
        return whole(at - printed_) * 1e-6;
    }

private:
    // In millionths: where the records put the tool, and what the words have printed (whole).
    // The two stay within half a millionth, so their difference is exact and a displacement of
    // zero always prints as zero.
    double at_ = 0.0;
    double printed_ = 0.0;

    // Rounded half to even, as "%f" rounds; from 2^51 on left as it is.
    static double whole(double t) {
        constexpr double Shift = 0x1.8p52;
        return std::fabs(t) < 0x1p51 ? (t + Shift) - Shift : t;
    }
    // Printed straight from the millionths (far beyond any coordinate a word can hold, the most
    // a word prints).
    static PrintedWord word(double m, bool negative) {
        const double magnitude = std::fabs(m);
        return {magnitude < 0x1p63 ? uint64_t(magnitude) : UINT64_MAX, negative};
    }
};

// Writes what `translate` hands to its sink into a temporary file beside `path` and renames it
// into place only when every chunk, the flush and the close succeeded (files/safefile.h);
// `translate` returns false when the sink stopped it.
GCodeResult WriteGCodeTextFile(const std::string& path,
                               const std::function<bool(const GCodeSink&)>& translate);

// Whether an arc of less than half a turn, from (sx, sy) about the centre by (dx, dy) to its end
// (G-code units), reads as more than half a turn beyond its own sweep (in 1/3600 degree) once its
// numbers are printed with six decimals: the start is stored in whole units and the end comes
// from the end angle, so the end of an arc much shorter than a unit can lie behind the start (or
// on it, a whole circle), and the controller would turn round the circle to reach it.
bool ArcTurnsTheLongWay(double sx, double sy, double dx, double dy, int64_t sweep);

// Whether an arc is written as its chord: its end turns the long way (above), or its start lies
// on its centre (an arc of a unit or so, its start rounded onto the centre), which the controller
// refuses as an arc of no radius.
bool ArcCutAsItsChord(double sx, double sy, double dx, double dy, int64_t sweep);

// For each record, whether it is, as cut, the last of its blend chain: its flag is 3, or the
// chain's records after it are arcs of no sweep, which write no move, so its own move meets the
// corner after the chain.
std::vector<bool> BlendChainEndsAsCut(const std::vector<RoutRecord>& records);

// A whole turn in 1/3600 degree.
constexpr int64_t FullTurnSteps = 1296000;

// Whether an arc of more than half a turn and at most a whole one (a circle) reads as more than
// half a turn short of its own sweep once printed: its printed end lies just past its start (a
// circle that does not start at angle 0, or an arc a sliver short of a circle), and the
// controller would cut that sliver in place of the circle.
bool ArcFallsShortOfItsTurn(double sx, double sy, double dx, double dy, int64_t sweep);
