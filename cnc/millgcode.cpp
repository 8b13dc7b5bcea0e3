// The milling G-code translator: one pass over the records, each line formatted as "%f" and "%d"
// print in the C locale (whatever LC_NUMERIC says), formatted straight into one buffer
// (cnc/fixedformat.h, std::to_chars) and handed on in chunks of whole lines.
#include "cnc/millgcode.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "app/Mivelta1.h"
#include "cnc/fixedformat.h"
#include "files/safefile.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "vcl/sysutils.h"

GCodeSettings GCodeSettingsOf(const TForm_Mivelta& form) {
    GCodeSettings s;
    s.metric = unitconv.metric;
    s.cmperunit = unitconv.cmperunit;
    s.clearance = form.clearance;
    s.firstroutlocation = form.firstroutlocation;
    s.rapidrate = form.rapidrate;
    s.cuttingrate = form.cuttingrate;
    s.downcutrate = form.downcutrate;
    s.invertxy = form.invertxy;
    s.issuefeedrate = form.issuefeedrate;
    s.issueg61g64 = form.issueg61g64;
    s.shortgwords = form.shortgwords;
    s.zoriginsurface = form.zoriginsurface;
    s.issuelinenumbers = form.issuelinenumbers;
    s.spindlerpm = form.spindlerpm;
    s.feedsameline = form.feedsameline;
    return s;
}

bool GCodeSettingsUsable(const GCodeSettings& s) {
    return std::isfinite(s.cmperunit) && s.cmperunit > 0.0 && std::isfinite(s.clearance) &&
           std::isfinite(s.rapidrate) && std::isfinite(s.cuttingrate) &&
           std::isfinite(s.downcutrate);
}

namespace {

// The words that have a short form, in the order of their table.
enum Word { Rapid, Straight, Clockwise, CounterClockwise, Dwell, SpindleCw, SpindleCcw, Stop, End };
const char* const LongWords[] = {"G00", "G01", "G02", "G03", "G04", "M03", "M04", "M05", "M02"};
const char* const ShortWords[] = {"G0", "G1", "G2", "G3", "G4", "M3", "M4", "M5", "M2"};

// Text is handed on once it reaches this size.
constexpr std::size_t ChunkSize = 1 << 16;

// The parabola's fixed x step, machine units.
constexpr int64_t ParabolaStep = 100;

struct Vector {
    double x = 0.0;
    double y = 0.0;
};

class Translator {
public:
    Translator(const GCodeSettings& s, const GCodeSink& sink)
        : s_(s), sink_(sink), unit_(s.metric ? 10.0 : 1.0 / 2.54),
          words_(s.shortgwords != 0 ? ShortWords : LongWords), home_(s.firstroutlocation == 1) {
        out_.reserve(ChunkSize + 1024);
    }

    bool run(const std::vector<RoutRecord>& records) {
        begin();
        text(s_.metric ? "G21" : "G20");
        end();
        if (s_.issueg61g64 == 1) {
            line("G61");
        }
        for (const RoutRecord& r : records) {
            if (stopped_) {
                break;
            }
            record(r);
        }
        finish();
        flush();
        return !stopped_;
    }

private:
    const GCodeSettings& s_;
    const GCodeSink& sink_;
    const double unit_; // G-code units per cm
    const char* const* words_;
    const bool home_;

    std::string out_;
    bool stopped_ = false;
    int64_t block_ = 0;
    char previous_ = 'r'; // kind letter of the last record acted on
    int64_t depth_ = 0;   // machine units below the surface
    bool spindle_ = false;
    bool firstmoveseen_ = false;
    int64_t firstx_ = 0;
    int64_t firsty_ = 0;
    std::string suffix_; // feed word appended to the motion lines of one record
    std::vector<std::pair<double, std::string>> feedwords_; // " F<rate>" by rate, made once

    // ---- line text

    void begin() {
        if (s_.issuelinenumbers) {
            out_ += 'N';
            integer(block_);
            out_ += ' ';
        }
    }
    void end() {
        out_ += '\n';
        block_ += 10;
        if (out_.size() >= ChunkSize) {
            flush();
        }
    }
    void text(const char* t) { out_ += t; }
    void word(Word w) { out_ += words_[w]; }
    void integer(int64_t v) {
        char buffer[24];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
        out_.append(buffer, r.ptr);
    }
    // "%f": six decimals, correctly rounded, a minus sign for negative values and negative zero.
    void fixed(double v) {
        char buffer[FixedTextMax];
        out_.append(buffer, FormatFixed6(v, buffer));
    }
    void line(const char* t) {
        begin();
        text(t);
        end();
    }
    void flush() {
        if (!out_.empty() && !stopped_ && !sink_(out_.data(), out_.size())) {
            stopped_ = true;
        }
        out_.clear();
    }

    // ---- values

    // A length in machine units as a G-code value.
    double length(double units) const { return units * s_.cmperunit * unit_; }

    // "<word> X%f Y%f" of a displacement or position already in G-code units, exchanged when asked.
    void pair(const char* x, double vx, const char* y, double vy) {
        if (s_.invertxy == 1) {
            std::swap(vx, vy);
        }
        text(x);
        fixed(vx);
        text(y);
        fixed(vy);
    }

    void motion(Word w, double vx, double vy) {
        begin();
        word(w);
        pair(" X", vx, " Y", vy);
        out_ += suffix_;
        end();
    }

    // A feed word for `rate` (cm/min): on its own line, or as the suffix of the motion lines.
    void feed(double rate) {
        if (s_.issuefeedrate != 1 || !(rate > 0.0)) {
            return;
        }
        const double value = rate * unit_;
        if (s_.feedsameline) {
            suffix_ = feedword(value);
            return;
        }
        begin();
        out_ += 'F';
        fixed(value);
        end();
    }

    // A file has three rates at most: each one's text is made once.
    const std::string& feedword(double value) {
        for (const auto& word : feedwords_) {
            if (word.first == value) {
                return word.second;
            }
        }
        feedwords_.emplace_back(value,
                                " F" + FloatToStr(std::trunc(value * 1000000.0) / 1000000.0));
        return feedwords_.back().second;
    }

    // Up to the clearance height.
    void retract() {
        begin();
        word(Rapid);
        if (s_.zoriginsurface != 0) {
            text(" Z");
            fixed(s_.clearance * unit_);
        } else {
            text(" Z0.0");
        }
        out_ += suffix_;
        end();
    }

    // ---- records

    void record(const RoutRecord& r) {
        switch (r.kind) {
        case RoutKind::Move:
            move(r);
            break;
        case RoutKind::Straight:
            cut(r, [this, &r] { straight(r); });
            break;
        case RoutKind::Arc:
            if (r.args[1] != r.args[2]) {
                cut(r, [this, &r] { arc(r); });
            } else {
                emptyArc(r);
            }
            break;
        case RoutKind::Parabola:
        case RoutKind::RotatedParabola:
            cut(r, [this, &r] { parabola(r); });
            break;
        }
    }

    void move(const RoutRecord& r) {
        int64_t tx = r.first;
        int64_t ty = r.second;
        if (home_) {
            if (!firstmoveseen_) {
                firstmoveseen_ = true;
                firstx_ = r.first;
                firsty_ = r.second;
                tx = 0;
                ty = 0;
            } else {
                tx -= firstx_;
                ty -= firsty_;
            }
        }
        depth_ = 0;
        if (previous_ != 'm') {
            line("G90");
        }
        suffix_.clear();
        feed(s_.rapidrate);
        retract();
        if (!spindle_) {
            begin();
            word(s_.spindlerpm >= 0 ? SpindleCw : SpindleCcw);
            text(" S");
            integer(s_.spindlerpm);
            end();
            begin();
            word(Dwell);
            text(" P2.0");
            end();
            spindle_ = true;
        }
        motion(Rapid, length(double(tx)), length(double(ty)));
        // Down to the work surface.
        begin();
        word(Rapid);
        if (s_.zoriginsurface != 0) {
            text(" Z0.0");
        } else {
            text(" Z");
            fixed(-s_.clearance * unit_);
        }
        out_ += suffix_;
        end();
        previous_ = 'm';
    }

    // What every cutting record does around its own lines: incremental mode after a move, and
    // the tool taken to the record's depth at the plunge feed when it is not there.
    template <class Lines> void cut(const RoutRecord& r, Lines lines) {
        if (previous_ == 'm') {
            line("G91");
        }
        suffix_.clear();
        if (r.depth != depth_) {
            feed(s_.downcutrate);
            begin();
            word(Straight);
            text(" Z");
            fixed(length(double(depth_ - r.depth)));
            out_ += suffix_;
            end();
            suffix_.clear();
            feed(s_.cuttingrate);
        }
        lines();
        depth_ = r.depth;
        previous_ = char(r.kind);
    }

    void straight(const RoutRecord& r) {
        const bool modes = s_.issueg61g64 == 1;
        if (modes && r.blend == 1) {
            line("G64");
        }
        motion(Straight, length(double(r.first)), length(double(r.second)));
        if (modes && r.blend == 3) {
            line("G61");
        }
    }

    void arc(const RoutRecord& r) {
        const bool modes = s_.issueg61g64 == 1;
        const double sx = r.first * s_.cmperunit;
        const double sy = r.second * s_.cmperunit;
        const double radius = r.args[0] * s_.cmperunit;
        const double endangle = r.args[2] / 3600.0 * (Pi / 180.0);
        const double dx = radius * std::cos(endangle) - sx;
        const double dy = radius * std::sin(endangle) - sy;
        if (modes && r.blend == 1) {
            line("G64");
        }
        bool counter = int64_t(r.args[2]) - int64_t(r.args[1]) > 0;
        if (s_.invertxy == 1) {
            counter = !counter;
        }
        begin();
        word(counter ? CounterClockwise : Clockwise);
        pair(" X", dx * unit_, " Y", dy * unit_);
        pair(" I", -sx * unit_, " J", -sy * unit_);
        out_ += suffix_;
        end();
        if (modes && r.blend == 3) {
            line("G61");
        }
    }

    // Equal angles sweep nothing, and a G02 ending where it starts would cut a whole circle: no
    // move, no depth change, and the previous record stays the one acted on (so a cut after a
    // move still gets its G91). Only its path-mode word is kept, so a blend chain still ends.
    void emptyArc(const RoutRecord& r) {
        if (s_.issueg61g64 == 1 && r.blend == 1) {
            line("G64");
        }
        if (s_.issueg61g64 == 1 && r.blend == 3) {
            line("G61");
        }
    }

    void parabola(const RoutRecord& r) {
        const bool modes = s_.issueg61g64 == 1;
        const double x1 = r.first;
        const double y1 = r.second;
        const double xm = r.args[0];
        const double ym = r.args[1];
        const double xe = r.args[2];
        const double ye = r.args[3];
        const bool rotated = r.kind == RoutKind::RotatedParabola;
        const double theta = rotated ? r.args[4] / 3600.0 * (Pi / 180.0) : 0.0;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        auto place = [&](double x, double y) {
            return rotated ? Vector{x * c - y * s, x * s + y * c} : Vector{x, y};
        };
        Vector previous = place(x1, y1);
        auto step = [&](const Vector& point) {
            motion(Straight, length(point.x - previous.x), length(point.y - previous.y));
            previous = point;
        };

        if (modes) {
            line("G64");
        }
        // y = a x² + b x + c through the three points, by Cramer's rule.
        const double det =
            x1 * x1 * (xm - xe) - x1 * (xm * xm - xe * xe) + (xm * xm * xe - xe * xe * xm);
        const double deta = y1 * (xm - xe) - x1 * (ym - ye) + (ym * xe - ye * xm);
        const double detb =
            x1 * x1 * (ym - ye) - y1 * (xm * xm - xe * xe) + (xm * xm * ye - xe * xe * ym);
        const double detc = x1 * x1 * (xm * ye - xe * ym) - x1 * (xm * xm * ye - xe * xe * ym) +
                            y1 * (xm * xm * xe - xe * xe * xm);
        const double a = deta / det;
        const double b = detb / det;
        const double k = detc / det;
        const bool curve = r.first != r.args[0] && r.first != r.args[2] && r.args[0] != r.args[2] &&
                           std::isfinite(a) && std::isfinite(b) && std::isfinite(k);
        if (!curve) {
            // No parabola passes through points that share an x: straight to the last point.
            step(place(xe, ye));
        } else {
            auto at = [&](double x) { return place(x, a * x * x + b * x + k); };
            const int64_t last = r.args[2];
            if (int64_t(r.args[0]) - int64_t(r.first) >= 0) {
                for (int64_t x = r.first; x < last && !stopped_; x += ParabolaStep) {
                    step(at(double(x)));
                }
            } else {
                for (int64_t x = r.first; x > last && !stopped_; x -= ParabolaStep) {
                    step(at(double(x)));
                }
            }
            step(at(xe));
        }
        if (modes && (r.blend == 0 || r.blend == 3)) {
            line("G61");
        }
    }

    void finish() {
        line("G90");
        suffix_.clear();
        feed(s_.rapidrate);
        retract();
        if (spindle_) {
            begin();
            word(Stop);
            end();
        }
        begin();
        word(End);
        end();
    }
};

} // namespace

bool TranslateMillingGCode(const std::vector<RoutRecord>& records, const GCodeSettings& settings,
                           const GCodeSink& sink) {
    return Translator(settings, sink).run(records);
}

std::string MillingGCodeText(const std::vector<RoutRecord>& records,
                             const GCodeSettings& settings) {
    std::string text;
    TranslateMillingGCode(records, settings, [&text](const char* chunk, std::size_t size) {
        text.append(chunk, size);
        return true;
    });
    return text;
}

GCodeResult WriteMillingGCodeFile(const std::string& path, const std::vector<RoutRecord>& records,
                                  const GCodeSettings& settings) {
    TraceScope trace("WriteMillingGCodeFile");
    GCodeResult result;
    if (!GCodeSettingsUsable(settings)) {
        result.status = GCodeStatus::BadSettings;
        return result;
    }
    SafeFile file(path);
    if (!file.isOpen()) {
        result.status = GCodeStatus::NotCreated;
        return result;
    }
    const bool done =
        TranslateMillingGCode(records, settings, [&file](const char* chunk, std::size_t size) {
            return file.write(chunk, size);
        });
    if (!done) {
        file.abandon();
        result.status = GCodeStatus::WriteFailed;
    } else if (!file.commit()) {
        result.status = GCodeStatus::WriteFailed;
    }
    return result;
}
