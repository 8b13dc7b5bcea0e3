// The milling G-code translator: one pass over the records, its lines written through the line
// text shared with the lathe (cnc/gcodelines.h): numbers straight into one buffer, whole lines
// handed on in chunks.
#include "cnc/millgcode.h"

#include <cmath>
#include <utility>

#include "app/Mivelta1.h"
#include "cnc/gcodelines.h"
#include "cnc/parabolasteps.h"
#include "cnc/routpoints.h"
#include "model/trace.h"
#include "model/unitconv.h"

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
    const double unit = s.metric ? 10.0 : 1.0 / 2.54;
    const bool feedsfit = s.issuefeedrate != 1 || (!FeedRateTooSlowForAWord(s.rapidrate, unit) &&
                                                   !FeedRateTooSlowForAWord(s.cuttingrate, unit) &&
                                                   !FeedRateTooSlowForAWord(s.downcutrate, unit));
    return std::isfinite(s.cmperunit) && s.cmperunit > 0.0 && std::isfinite(s.clearance) &&
           std::isfinite(s.rapidrate) && std::isfinite(s.cuttingrate) &&
           std::isfinite(s.downcutrate) && feedsfit;
}

namespace {

struct Vector {
    double x = 0.0;
    double y = 0.0;
};

class Translator {
public:
    Translator(const GCodeSettings& s, const GCodeSink& sink)
        : s_(s), out_(s, sink), unit_(s.metric ? 10.0 : 1.0 / 2.54),
          home_(s.firstroutlocation == 1),
          // The rapid rate's F word stays in force into the cuts: with the plunge or the cutting
          // rate left to the controller it would run those feeds at the rapid rate.
          rapidrate_(s.cuttingrate > 0.0 && s.downcutrate > 0.0 ? s.rapidrate : -1.0) {}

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
        finish();
        return out_.flush();
    }

private:
    const GCodeSettings& s_;
    GCodeLines out_;
    const double unit_; // G-code units per cm
    const bool home_;
    const double rapidrate_; // the rapid rate, or -1: not written

    char previous_ = 'r'; // kind letter of the last record acted on
    int64_t depth_ = 0;   // machine units below the surface
    bool spindle_ = false;
    bool firstmoveseen_ = false;
    bool endschain_ = false; // the record acted on is, as cut, the last of its blend chain
    int64_t firstx_ = 0;
    int64_t firsty_ = 0;
    // The last arc's end seen from its centre: arcs of one shape often end alike (half turns,
    // the quarter turns of rounded corners, a chain's levels), and the same radius and angle
    // give the same end.
    int32_t endradius_ = 0;
    int32_t endangle_ = 0;
    ArcEndOffset endoffset_;
    // Where the records put the tool on each axis and what the words have printed: each relative
    // word prints the rest, so the six decimals of one word do not add up along a run.
    CarriedAxis x_, y_, z_;
    double surface_ = 0.0; // the work surface's Z, G-code units

    // ---- values

    // A length in machine units as a G-code value.
    double length(double units) const { return units * s_.cmperunit * unit_; }

    // "<word> X%f Y%f" of a displacement or position already in G-code units, exchanged when asked
    // (a relative word as a whole number of millionths, or a value).
    template <class Value> void pair(const char* x, Value vx, const char* y, Value vy) {
        if (s_.invertxy == 1) {
            std::swap(vx, vy);
        }
        out_.text(x);
        out_.fixed(vx);
        out_.text(y);
        out_.fixed(vy);
    }

    // A relative move by a displacement in G-code units.
    void motion(GCodeWord w, double dx, double dy) {
        out_.begin();
        out_.word(w);
        pair(" X", x_.by(dx), " Y", y_.by(dy));
        out_.suffix();
        out_.end();
    }

    // Up to the clearance height.
    void retract() {
        out_.begin();
        out_.word(GCodeWord::Rapid);
        if (s_.zoriginsurface != 0) {
            out_.text(" Z");
            out_.fixed(s_.clearance * unit_);
        } else {
            out_.text(" Z0.0");
        }
        out_.suffix();
        out_.end();
    }

    // Where an arc of this radius ending at this angle (1/3600 degree) ends, from its centre.
    const ArcEndOffset& endOffset(int32_t radius, int32_t angle) {
        if (radius != endradius_ || angle != endangle_) {
            endoffset_ = ArcEndFromCentre(radius, angle);
            endradius_ = radius;
            endangle_ = angle;
        }
        return endoffset_;
    }

    // ---- records

    void record(const RoutRecord& r) {
        if (r.kind != RoutKind::Move && !spindle_) {
            // No move has placed the tool yet (a damaged script): the cut has no start point
            // and the spindle is not running.
            return;
        }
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
            out_.line("G90");
        }
        out_.feed(rapidrate_, unit_);
        retract();
        if (!spindle_) {
            out_.spindleStart();
            spindle_ = true;
        }
        out_.begin();
        out_.word(GCodeWord::Rapid);
        pair(" X", x_.place(length(double(tx))), " Y", y_.place(length(double(ty))));
        out_.suffix();
        out_.end();
        // Down to the work surface.
        out_.begin();
        out_.word(GCodeWord::Rapid);
        if (s_.zoriginsurface != 0) {
            out_.text(" Z0.0");
            surface_ = 0.0;
            z_.place(0.0);
        } else {
            out_.text(" Z");
            surface_ = -s_.clearance * unit_;
            out_.fixed(z_.place(surface_));
        }
        out_.suffix();
        out_.end();
        previous_ = 'm';
    }

    // What every cutting record does around its own lines: incremental mode after a move, and
    // the tool taken to the record's depth at the plunge feed when it is not there.
    template <class Lines> void cut(const RoutRecord& r, Lines lines) {
        if (previous_ == 'm') {
            out_.line("G91");
        }
        out_.dropSuffix();
        if (r.depth != depth_ || (s_.surfacecuts && previous_ == 'm')) {
            out_.feed(s_.downcutrate, unit_);
            out_.begin();
            out_.word(GCodeWord::Straight);
            out_.text(" Z");
            out_.fixed(z_.to(surface_ - length(double(r.depth))));
            out_.suffix();
            out_.end();
            out_.feed(s_.cuttingrate, unit_);
        }
        lines();
        depth_ = r.depth;
        previous_ = char(r.kind);
    }

    // Exact stop before the last move of a record that ends a blend chain: a move's own path mode
    // decides whether the controller rounds its end into the next move, and the move after a
    // chain turns away (else the chain would go on).
    void endChain() {
        if (s_.issueg61g64 == 1 && endschain_) {
            out_.line("G61");
        }
    }

    void straight(const RoutRecord& r) {
        if (s_.issueg61g64 == 1 && r.blend == 1) {
            out_.line("G64");
        }
        endChain();
        motion(GCodeWord::Straight, length(double(r.first)), length(double(r.second)));
    }

    void arc(const RoutRecord& r) {
        if (s_.issueg61g64 == 1 && r.blend == 1) {
            out_.line("G64");
        }
        // Where the arc starts from its centre: its stored start, or, when that lies off its
        // circle, the start angle's point, which a straight cut reaches first.
        int64_t startx = r.first;
        int64_t starty = r.second;
        if (ArcStartsOffItsCircle(r.first, r.second, r.args[0])) {
            const ArcEndOffset onto = ArcEndFromCentre(r.args[0], r.args[1]);
            motion(GCodeWord::Straight, double(onto.x - startx) * s_.cmperunit * unit_,
                   double(onto.y - starty) * s_.cmperunit * unit_);
            startx = onto.x;
            starty = onto.y;
        }
        const double sx = double(startx) * s_.cmperunit;
        const double sy = double(starty) * s_.cmperunit;
        // The end on the circle rounded to whole units, where the rout walk takes the tool on
        // from: the next record starts there, and a closed chain replayed level after level would
        // otherwise creep by the rounding at every level.
        const ArcEndOffset& end = endOffset(r.args[0], r.args[2]);
        double dx = double(end.x - startx) * s_.cmperunit;
        double dy = double(end.y - starty) * s_.cmperunit;
        const int64_t sweep = int64_t(r.args[2]) - int64_t(r.args[1]);
        // The end as the words will print it, which is what the controller turns to.
        const double px = x_.peek(dx * unit_);
        const double py = y_.peek(dy * unit_);
        if (ArcCutAsItsChord(sx * unit_, sy * unit_, px, py, sweep)) {
            // Its end lies behind its start (the controller would turn round the whole circle to
            // reach it), or its start on its centre: an arc this short is its own chord.
            endChain();
            motion(GCodeWord::Straight, dx * unit_, dy * unit_);
            return;
        }
        bool counter = sweep > 0;
        if (s_.invertxy == 1) {
            counter = !counter;
        }
        if (ArcFallsShortOfItsTurn(sx * unit_, sy * unit_, px, py, sweep)) {
            // Its end lies just past its start: the controller would cut that sliver in place of
            // the circle.
            if (end.x == startx && end.y == starty) {
                // Past it only as printed: round the whole circle to its start, which is its end.
                dx = 0.0;
                dy = 0.0;
            } else {
                // Some units past it (a start stored off its angle's point): round the whole
                // circle back to the start would leave the tool short of the end, where the next
                // record starts, and a closed chain would creep by that much at every level. It
                // is cut in two halves, each turning the way the record does.
                const ArcEndOffset half = ArcHalfwayFromCentre(r.args[0], r.args[1], r.args[2]);
                arcWords(counter, double(half.x - startx) * s_.cmperunit,
                         double(half.y - starty) * s_.cmperunit, sx, sy);
                endChain();
                arcWords(counter, double(end.x - half.x) * s_.cmperunit,
                         double(end.y - half.y) * s_.cmperunit, double(half.x) * s_.cmperunit,
                         double(half.y) * s_.cmperunit);
                return;
            }
        }
        endChain();
        arcWords(counter, dx, dy, sx, sy);
    }

    // One arc word from where the tool stands, by (dx, dy) cm, about the centre that lies
    // (-sx, -sy) cm from it.
    void arcWords(bool counter, double dx, double dy, double sx, double sy) {
        out_.begin();
        out_.word(counter ? GCodeWord::CounterClockwise : GCodeWord::Clockwise);
        pair(" X", x_.by(dx * unit_), " Y", y_.by(dy * unit_));
        pair(" I", -sx * unit_, " J", -sy * unit_);
        out_.suffix();
        out_.end();
    }

    // Equal angles sweep nothing, and a G02 ending where it starts would cut a whole circle: no
    // move, no depth change, and the previous record stays the one acted on (so a cut after a
    // move still gets its G91). Only its path-mode word is kept, so a blend chain still ends.
    void emptyArc(const RoutRecord& r) {
        if (s_.issueg61g64 == 1 && r.blend == 1) {
            out_.line("G64");
        }
        if (s_.issueg61g64 == 1 && r.blend == 3) {
            out_.line("G61");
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
        auto write = [&](const Vector& point) {
            motion(GCodeWord::Straight, length(point.x - previous.x), length(point.y - previous.y));
            previous = point;
        };
        // Each step is written once the next one is known, so that the last can be written in
        // exact stop.
        OneStepBehind<Vector, decltype(write)> step(write);

        if (modes) {
            out_.line("G64");
        }
        // y = y1 + a u² + b u with u = x - x1, through the three points: taken about the first
        // point, so that far from the origin the curve still passes through its ends (the
        // coefficients of x itself cancel to whole units there).
        const double um = xm - x1, ue = xe - x1;
        const double sm = (ym - y1) / um, se = (ye - y1) / ue;
        const double a = (sm - se) / (um - ue);
        const double b = sm - a * um;
        const bool curve = r.first != r.args[0] && r.first != r.args[2] && r.args[0] != r.args[2] &&
                           std::isfinite(a) && std::isfinite(b);
        // A turned parabola ends where the walk puts its end: the turned ends rounded to whole
        // units (the translation is whole, so it drops out). The next record starts there, and a
        // closed chain replayed level after level would otherwise creep by the rounding at
        // every level.
        auto turnedEnd = [&] {
            const Vector from = place(x1, y1);
            const Vector to = place(xe, ye);
            return Vector{from.x + (std::round(to.x) - std::round(from.x)),
                          from.y + (std::round(to.y) - std::round(from.y))};
        };
        if (!curve) {
            // No parabola passes through points that share an x: straight to the last point.
            step(rotated ? turnedEnd() : place(xe, ye));
        } else {
            // u measured from the first point; a piece of a step lies between two whole units.
            auto at = [&](double u) { return place(double(r.first) + u, y1 + (a * u + b) * u); };
            const int64_t last = r.args[2];
            WalkParabolaCut(
                r.first, last, a, rotated ? turnedEnd() : at(double(last - int64_t(r.first))), at,
                [&](const Vector& p) { step(p); }, [&] { return out_.stopped(); });
        }
        // Outside a chain or at its end the parabola's end is a corner: its last step in exact
        // stop.
        if (modes && (r.blend == 0 || endschain_)) {
            out_.line("G61");
        }
        step.flush();
    }

    void finish() {
        out_.line("G90");
        out_.feed(rapidrate_, unit_);
        retract();
        if (spindle_) {
            out_.line(GCodeWord::Stop);
        }
        out_.line(GCodeWord::End);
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
    if (!GCodeSettingsUsable(settings)) {
        GCodeResult result;
        result.status = GCodeStatus::BadSettings;
        return result;
    }
    return WriteGCodeTextFile(path, [&records, &settings](const GCodeSink& sink) {
        return TranslateMillingGCode(records, settings, sink);
    });
}
