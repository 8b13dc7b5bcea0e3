// The lathe G-code translator: one pass over the records. Every length is machine units ×
// centimetres per unit × the unit factor (10 for millimetres, 0.3937007874015748 for inches),
// printed as "%f" in the C locale.
#include "cnc/lathegcode.h"

#include <cmath>

#include "cnc/gcodelines.h"
#include "cnc/parabolasteps.h"
#include "cnc/routpoints.h"
#include "model/trace.h"
#include "model/unitconv.h"

bool LatheGCodeSettingsUsable(const GCodeSettings& s) {
    const double unit = s.metric ? 10.0 : 0.3937007874015748;
    const bool feedsfit = s.issuefeedrate != 1 || (!FeedRateTooSlowForAWord(s.rapidrate, unit) &&
                                                   !FeedRateTooSlowForAWord(s.cuttingrate, unit));
    return std::isfinite(s.cmperunit) && s.cmperunit > 0.0 && std::isfinite(s.rapidrate) &&
           std::isfinite(s.cuttingrate) && feedsfit;
}

namespace {

struct Vector {
    double x = 0.0;
    double y = 0.0;
};

class LatheTranslator {
public:
    LatheTranslator(const GCodeSettings& s, const GCodeSink& sink)
        : s_(s), out_(s, sink), unit_(s.metric ? 10.0 : 0.3937007874015748),
          home_(s.firstroutlocation == 1),
          // The rapid rate's F word stays in force into the cuts: with the cutting rate left to
          // the controller it would cut at the rapid rate.
          rapidrate_(s.cuttingrate > 0.0 ? s.rapidrate : -1.0) {}

    bool run(const std::vector<RoutRecord>& records) {
        out_.line(s_.metric ? "G21" : "G20");
        if (s_.issueg61g64 == 1) {
            out_.line("G61");
        }
        const std::vector<bool> ends = BlendChainEndsAsCut(records);
        for (std::size_t i = 0; i < records.size(); ++i) {
            if (out_.stopped()) {
                break;
            }
            endschain_ = ends[i];
            record(records[i]);
        }
        out_.line("G90");
        if (spindle_) {
            out_.line(GCodeWord::Stop);
        }
        out_.line(GCodeWord::End);
        return out_.flush();
    }

private:
    const GCodeSettings& s_;
    GCodeLines out_;
    const double unit_; // G-code units per cm
    const bool home_;
    const double rapidrate_; // the rapid rate, or -1: not written

    char previous_ = 'r'; // kind letter of the last record acted on
    bool spindle_ = false;
    bool firstmoveseen_ = false;
    bool endschain_ = false; // the record acted on is, as cut, the last of its blend chain
    int64_t firstx_ = 0;
    int64_t firsty_ = 0;
    // Where the records put the tool on the drawing's two axes and what the words have printed:
    // each relative word prints the rest, so the six decimals of one word do not add up along a
    // run.
    CarriedAxis x_, y_;

    // A length in machine units as a G-code value.
    double length(double units) const { return units * s_.cmperunit * unit_; }

    // " X<y> Z<x>" of a drawing point or displacement in G-code units (" X<x> Z<y>" with the
    // axes exchanged); the same for the centre words I and K.
    template <class Value> void axes(const char* xword, const char* zword, Value x, Value y) {
        const bool invert = s_.invertxy == 1;
        out_.text(xword);
        out_.fixed(invert ? x : y);
        out_.text(zword);
        out_.fixed(invert ? y : x);
    }

    // A relative move by a displacement in machine units.
    void motion(GCodeWord w, double x, double y) {
        out_.begin();
        out_.word(w);
        axes(" X", " Z", x_.by(length(x)), y_.by(length(y)));
        out_.suffix();
        out_.end();
    }

    void modeBefore(int32_t blend) {
        if (s_.issueg61g64 == 1 && blend == 1) {
            out_.line("G64");
        }
    }
    // Exact stop before the last move of a record that ends a blend chain: a move's own path mode
    // decides whether the controller rounds its end into the next move, and the move after a
    // chain turns away (else the chain would go on).
    void endChain() {
        if (s_.issueg61g64 == 1 && endschain_) {
            out_.line("G61");
        }
    }

    void record(const RoutRecord& r) {
        if (r.kind == RoutKind::Move) {
            move(r);
            return;
        }
        if (!spindle_) {
            // No move has placed the tool yet (a damaged script): the cut has no start point and
            // the spindle is not running.
            return;
        }
        if (r.kind == RoutKind::Arc && r.args[1] == r.args[2]) {
            // Equal angles sweep nothing, and a G02 ending where it starts would cut a whole
            // circle: no move, and the previous record stays the one acted on (so a cut after a
            // move still gets its G91). Only its path-mode words are kept, so a blend chain still
            // ends.
            modeBefore(r.blend);
            endChain();
            return;
        }
        if (previous_ == 'm') {
            out_.line("G91");
        }
        out_.feed(s_.cuttingrate, unit_);
        if (r.kind == RoutKind::Straight) {
            modeBefore(r.blend);
            endChain();
            motion(GCodeWord::Straight, r.first, r.second);
        } else if (r.kind == RoutKind::Arc) {
            arc(r);
        } else {
            parabola(r);
        }
        previous_ = char(r.kind);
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
        if (previous_ != 'm') {
            out_.line("G90");
        }
        out_.feed(rapidrate_, unit_);
        if (!spindle_) {
            out_.spindleStart();
            spindle_ = true;
        }
        out_.begin();
        out_.word(GCodeWord::Rapid);
        axes(" X", " Z", x_.place(length(double(tx))), y_.place(length(double(ty))));
        out_.suffix();
        out_.end();
        previous_ = 'm';
    }

    void arc(const RoutRecord& r) {
        modeBefore(r.blend);
        // Where the arc starts from its centre: its stored start, or, when that lies off its
        // circle, the start angle's point, which a straight cut reaches first.
        int64_t startx = r.first;
        int64_t starty = r.second;
        if (ArcStartsOffItsCircle(r.first, r.second, r.args[0])) {
            const ArcEndOffset onto = ArcEndFromCentre(r.args[0], r.args[1]);
            motion(GCodeWord::Straight, double(onto.x - startx), double(onto.y - starty));
            startx = onto.x;
            starty = onto.y;
        }
        const double sx = double(startx);
        const double sy = double(starty);
        // The end on the circle rounded to whole units, where the rout walk takes the tool on
        // from: the relative records after the arc start there.
        const ArcEndOffset end = ArcEndFromCentre(r.args[0], r.args[2]);
        double dx = double(end.x) - sx;
        double dy = double(end.y) - sy;
        const int64_t sweep = int64_t(r.args[2]) - int64_t(r.args[1]);
        // The end as the words will print it, which is what the controller turns to.
        const double px = x_.peek(length(dx));
        const double py = y_.peek(length(dy));
        if (ArcCutAsItsChord(length(sx), length(sy), px, py, sweep)) {
            // Its end lies behind its start (the controller would turn round the whole circle to
            // reach it), or its start on its centre: an arc this short is its own chord.
            endChain();
            motion(GCodeWord::Straight, dx, dy);
            return;
        }
        bool counter = sweep > 0;
        if (s_.invertxy == 1) {
            counter = !counter;
        }
        if (ArcFallsShortOfItsTurn(length(sx), length(sy), px, py, sweep)) {
            // Its end lies just past its start: the controller would cut that sliver in place of
            // the circle.
            if (end.x == startx && end.y == starty) {
                // Past it only as printed: round the whole circle to its start, which is its end.
                dx = 0.0;
                dy = 0.0;
            } else {
                // Some units past it (a start stored off its angle's point, as a circle read from
                // G-code has): round the whole circle back to the start would leave the tool short
                // of the end, where the next record starts, and every cut after it up to the next
                // move would land that much beside its place. It is cut in two halves, each
                // turning the way the record does.
                const ArcEndOffset half = ArcHalfwayFromCentre(r.args[0], r.args[1], r.args[2]);
                arcWords(counter, double(half.x) - sx, double(half.y) - sy, sx, sy);
                endChain();
                arcWords(counter, double(end.x - half.x), double(end.y - half.y), double(half.x),
                         double(half.y));
                return;
            }
        }
        endChain();
        arcWords(counter, dx, dy, sx, sy);
    }

    // One arc word from where the tool stands, by (dx, dy) machine units, about the centre that
    // lies (-sx, -sy) from it.
    void arcWords(bool counter, double dx, double dy, double sx, double sy) {
        out_.begin();
        out_.word(counter ? GCodeWord::CounterClockwise : GCodeWord::Clockwise);
        axes(" X", " Z", x_.by(length(dx)), y_.by(length(dy)));
        // Negated as doubles, so a zero offset prints as -0.000000.
        axes(" I", " K", length(-sx), length(-sy));
        out_.suffix();
        out_.end();
    }

    void parabola(const RoutRecord& r) {
        const double xa = r.first;
        const double ya = r.second;
        const double xb = r.args[0];
        const double yb = r.args[1];
        const double xc = r.args[2];
        const double yc = r.args[3];
        const bool rotated = r.kind == RoutKind::RotatedParabola;
        const double theta = rotated ? r.args[4] / 3600.0 * Pi / 180.0 : 0.0;
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        auto place = [&](double x, double y) {
            return rotated ? Vector{x * c - y * s, x * s + y * c} : Vector{x, y};
        };
        Vector previous = place(xa, ya);
        auto write = [&](const Vector& point) {
            motion(GCodeWord::Straight, point.x - previous.x, point.y - previous.y);
            previous = point;
        };
        // Each step is written once the next one is known, so that the last can be written in
        // exact stop.
        OneStepBehind<Vector, decltype(write)> step(write);

        if (s_.issueg61g64 == 1) {
            out_.line("G64");
        }
        // y = ya + a u² + b u with u = x - xa, through the three points: taken about the first
        // point, so that far from the origin the curve still passes through its ends (the
        // coefficients of x itself cancel to whole units there).
        const double ub = xb - xa, uc = xc - xa;
        const double sb = (yb - ya) / ub, sc = (yc - ya) / uc;
        const double a = (sb - sc) / (ub - uc);
        const double b = sb - a * ub;
        const bool curve = r.first != r.args[0] && r.first != r.args[2] && r.args[0] != r.args[2] &&
                           std::isfinite(a) && std::isfinite(b);
        // A turned parabola ends where the rout walk puts its end: the turned ends rounded to
        // whole units (the translation is whole, so it drops out). The relative records after it
        // start there, and with several turned parabolas in one run every cut after them would
        // otherwise land further beside its place.
        auto turnedEnd = [&] {
            const Vector from = place(xa, ya);
            const Vector to = place(xc, yc);
            return Vector{from.x + (std::round(to.x) - std::round(from.x)),
                          from.y + (std::round(to.y) - std::round(from.y))};
        };
        if (!curve) {
            // No parabola passes through points that share an x: straight to the last point.
            step(rotated ? turnedEnd() : place(xc, yc));
        } else {
            // u measured from the first point; a piece of a step lies between two whole units.
            auto at = [&](double u) { return place(double(r.first) + u, ya + (a * u + b) * u); };
            const int64_t last = r.args[2];
            WalkParabolaCut(
                r.first, last, a, rotated ? turnedEnd() : at(double(last - int64_t(r.first))), at,
                [&](const Vector& p) { step(p); }, [&] { return out_.stopped(); });
        }
        // Outside a chain or at its end the parabola's end is a corner: its last step in exact
        // stop.
        if (s_.issueg61g64 == 1 && (r.blend == 0 || endschain_)) {
            out_.line("G61");
        }
        step.flush();
    }
};

} // namespace

bool TranslateLatheGCode(const std::vector<RoutRecord>& records, const GCodeSettings& settings,
                         const GCodeSink& sink) {
    return LatheTranslator(settings, sink).run(records);
}

std::string LatheGCodeText(const std::vector<RoutRecord>& records, const GCodeSettings& settings) {
    std::string text;
    TranslateLatheGCode(records, settings, [&text](const char* chunk, std::size_t size) {
        text.append(chunk, size);
        return true;
    });
    return text;
}

GCodeResult WriteLatheGCodeFile(const std::string& path, const std::vector<RoutRecord>& records,
                                const GCodeSettings& settings) {
    TraceScope trace("WriteLatheGCodeFile");
    if (!LatheGCodeSettingsUsable(settings)) {
        GCodeResult refused;
        refused.status = GCodeStatus::BadSettings;
        return refused;
    }
    return WriteGCodeTextFile(path, [&records, &settings](const GCodeSink& sink) {
        return TranslateLatheGCode(records, settings, sink);
    });
}
