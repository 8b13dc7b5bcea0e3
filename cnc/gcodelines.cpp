// G-code line text: words, numbers and feed words gathered into one buffer and handed on in
// chunks of whole lines.
#include "cnc/gcodelines.h"

#include <cfloat>
#include <charconv>
#include <cmath>

#include "cnc/fixedformat.h"
#include "files/safefile.h"
#include "model/unitconv.h"
#include "vcl/sysutils.h"

namespace {

const GCodeLines::Word LongWords[] = {{"G00", 3}, {"G01", 3}, {"G02", 3}, {"G03", 3}, {"G04", 3},
                                      {"M03", 3}, {"M04", 3}, {"M05", 3}, {"M02", 3}};
const GCodeLines::Word ShortWords[] = {{"G0", 2}, {"G1", 2}, {"G2", 2}, {"G3", 2}, {"G4", 2},
                                       {"M3", 2}, {"M4", 2}, {"M5", 2}, {"M2", 2}};

// Room kept past a chunk: the longest line the translators make (a block number, a word, four
// numbers of FixedTextMax characters and a feed word) fits several times.
constexpr std::size_t LineRoom = 8 * 1024;

// A feed word's value truncated to six decimals. A rate a whole millionth short only by the
// rounding of its way through cm per minute (20 in/min comes back as 19.999999999999996) keeps
// that millionth: the word gives what the user typed, not F19.999999.
double FeedWordValue(double value) {
    const double millionths = value * 1000000.0;
    const double nearest = std::round(millionths);
    if (std::fabs(millionths - nearest) <= 16.0 * DBL_EPSILON * std::fabs(millionths)) {
        return nearest / 1000000.0;
    }
    return std::trunc(millionths) / 1000000.0;
}

// The feed suffix's number: the value truncated to six decimals, in the general number format
// where that is plain; below 0.0001 (and from 10^15 on) the general format writes an exponent
// (3E-5), which the controller reads as an E word, so the six decimals are written out without
// their trailing zeros.
std::string FeedWordText(double value) {
    const double v = FeedWordValue(value);
    if (v >= 0.0001 && v < 1e15) {
        return FloatToStr(v);
    }
    char text[400];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 6);
    std::string t(text, r.ptr);
    t.erase(t.find_last_not_of('0') + 1);
    if (t.back() == '.') {
        t.pop_back();
    }
    return t;
}

} // namespace

bool FeedRateTooSlowForAWord(double rate, double unitpercm) {
    return rate > 0.0 && !(FeedWordValue(rate * unitpercm) > 0.0);
}

GCodeLines::GCodeLines(const GCodeSettings& settings, const GCodeSink& sink)
    : s_(settings), sink_(sink), words_(settings.shortgwords != 0 ? ShortWords : LongWords) {
    buffer_.resize(ChunkSize + LineRoom);
    at_ = buffer_.data();
}

void GCodeLines::grow(std::size_t n) {
    const std::size_t used = std::size_t(at_ - buffer_.data());
    buffer_.resize(used + n + LineRoom);
    at_ = buffer_.data() + used;
}

void GCodeLines::blockNumber() {
    // Up by 10 for every line since the last number: the tens digit and its carry.
    for (; counted_ < blocks_; ++counted_) {
        std::size_t i = blocksize_ - 3; // the tens digit, or the 'N' of "N0 "
        while (blocktext_[i] == '9') {
            blocktext_[i--] = '0';
        }
        if (blocktext_[i] == 'N') {
            // One digit more: "N990 " becomes "N1000 ".
            std::memmove(blocktext_ + i + 2, blocktext_ + i + 1, blocksize_ - i - 1);
            blocktext_[i + 1] = '1';
            ++blocksize_;
        } else {
            ++blocktext_[i];
        }
    }
    if (room() < sizeof blocktext_) {
        grow(sizeof blocktext_);
    }
    std::memcpy(at_, blocktext_, sizeof blocktext_);
    at_ += blocksize_;
}

void GCodeLines::integer(int64_t v) {
    char text[24];
    put(text, std::size_t(std::to_chars(text, text + sizeof text, v).ptr - text));
}

void GCodeLines::line(const char* t) {
    begin();
    text(t);
    end();
}

void GCodeLines::line(GCodeWord w) {
    begin();
    word(w);
    end();
}

void GCodeLines::spindleStart() {
    begin();
    word(s_.spindlerpm >= 0 ? GCodeWord::SpindleCw : GCodeWord::SpindleCcw);
    text(" S");
    integer(s_.spindlerpm);
    end();
    begin();
    word(GCodeWord::Dwell);
    text(" P2.0");
    end();
}

void GCodeLines::feed(double rate, double unit) {
    suffix_ = -1;
    if (s_.issuefeedrate != 1 || !(rate > 0.0)) {
        return;
    }
    const double value = rate * unit;
    if (s_.feedsameline) {
        // A file has three rates at most: each one's text is made once.
        for (std::size_t i = 0; i < feedwords_.size(); ++i) {
            if (feedwords_[i].first == value) {
                suffix_ = int(i);
                return;
            }
        }
        feedwords_.emplace_back(value, " F" + FeedWordText(value));
        suffix_ = int(feedwords_.size() - 1);
        return;
    }
    begin();
    text("F");
    fixed(value);
    end();
}

bool GCodeLines::flush() {
    const std::size_t used = std::size_t(at_ - buffer_.data());
    if (used > 0 && !stopped_ && !sink_(buffer_.data(), used)) {
        stopped_ = true;
    }
    at_ = buffer_.data();
    return !stopped_;
}

GCodeResult WriteGCodeTextFile(const std::string& path,
                               const std::function<bool(const GCodeSink&)>& translate) {
    GCodeResult result;
    SafeFile file(path);
    if (!file.isOpen()) {
        result.status = GCodeStatus::NotCreated;
        return result;
    }
    const GCodeSink sink = [&file](const char* chunk, std::size_t size) {
        return file.write(chunk, size);
    };
    if (!translate(sink)) {
        file.abandon();
        result.status = GCodeStatus::WriteFailed;
    } else if (!file.commit()) {
        result.status = GCodeStatus::WriteFailed;
    }
    return result;
}

namespace {

// The turn, in (0, 2π], from the start to the end of an arc as a controller reads it from its
// printed numbers, in the arc's own direction (a whole turn when the two meet).
double printedTurn(double sx, double sy, double dx, double dy, int64_t sweep) {
    // In millionths as "%f" prints them, near enough: the start seen from the centre, the end.
    const double fromx = std::nearbyint(sx * 1e6), fromy = std::nearbyint(sy * 1e6);
    const double tox = fromx + std::nearbyint(dx * 1e6);
    const double toy = fromy + std::nearbyint(dy * 1e6);
    double turn = std::atan2(fromx * toy - fromy * tox, fromx * tox + fromy * toy);
    if (sweep < 0) {
        turn = -turn;
    }
    if (turn <= 0.0) {
        turn += 2.0 * Pi;
    }
    return turn;
}

double ownTurn(int64_t sweep) {
    return double(sweep < 0 ? -sweep : sweep) / 3600.0 * Pi / 180.0;
}

} // namespace

bool ArcTurnsTheLongWay(double sx, double sy, double dx, double dy, int64_t sweep) {
    const double own = ownTurn(sweep);
    if (own >= Pi) {
        return false;
    }
    return printedTurn(sx, sy, dx, dy, sweep) - own > Pi;
}

std::vector<bool> BlendChainEndsAsCut(const std::vector<RoutRecord>& records) {
    std::vector<bool> ends(records.size(), false);
    // Whether the records after the one looked at, up to the chain's last, are arcs of no sweep;
    // taken from the end, so a long run of them costs no more than a short one.
    bool closingrun = false;
    for (std::size_t k = records.size(); k-- > 0;) {
        const RoutRecord& r = records[k];
        ends[k] = r.blend == 3 || ((r.blend == 1 || r.blend == 2) && closingrun);
        const bool empty = r.kind == RoutKind::Arc && r.args[1] == r.args[2];
        closingrun = empty && (r.blend == 3 || (r.blend == 2 && closingrun));
    }
    return ends;
}

bool ArcCutAsItsChord(double sx, double sy, double dx, double dy, int64_t sweep) {
    return (sx == 0.0 && sy == 0.0) || ArcTurnsTheLongWay(sx, sy, dx, dy, sweep);
}

bool ArcFallsShortOfItsTurn(double sx, double sy, double dx, double dy, int64_t sweep) {
    const double own = ownTurn(sweep);
    if (own <= Pi || sweep > FullTurnSteps || sweep < -FullTurnSteps) {
        return false;
    }
    return own - printedTurn(sx, sy, dx, dy, sweep) > Pi;
}
