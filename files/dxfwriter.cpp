// The DXF writer: a first pass that checks every object and takes the box and the handle seed,
// then the header and one entity per object, formatted into a buffer that goes to the sink in
// large chunks. Parabola samples are walked in 64 bits, so an x range up to the int32 limit ends.
#include "files/dxfwriter.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "cnc/parabolasteps.h"
#include "files/safefile.h"
#include "model/trace.h"
#include "model/unitconv.h"

namespace {

constexpr int64_t FullTurn = 1296000;
constexpr int64_t FirstHandle = 0x100;
// The box's values before the first point, machine units.
constexpr int64_t BoxStart = 1000000;
// Text gathered before it goes to the sink.
constexpr std::size_t ChunkSize = 1 << 16;

// An arc whose two angles are equal (a damaged or older project may hold one) has no sweep: it
// draws and cuts nothing, and an ARC with equal angles reads elsewhere as nothing or as a whole
// circle, so it is left out like an empty slot. So is a circle or arc of no radius (an older
// project may hold one): it cuts nothing, and a CIRCLE or ARC of radius 0 makes the DXF import
// refuse the whole file.
bool exported(const ObjectRecord& r) {
    switch (r.objtype) {
    case ObjSpline:
    case ObjLine:
    case ObjRotatedSpline:
    case ObjPoint:
        return true;
    case ObjCircle:
        return r.angle1 != r.angle2 && r.radius > 0;
    default:
        return false;
    }
}

// ---- parabola samples

// A parabola's vertices in its own frame: the stored start (x1, y1), x from there in steps while
// below x2 with y from the coefficients rounded half away from zero, then the stored end (x2, y2). A step whose one chord
// would leave the curve too far (a narrow, tall parabola) gets vertices between them, unrounded,
// at equal pieces of the step.
class Samples {
public:
    Samples(const ObjectRecord& r, int32_t step) : r_(r), step_(step) {}

    // Vertices written under code 90, the end vertex included.
    int64_t count() const {
        const int64_t span = int64_t(r_.x2) - r_.x1;
        if (span <= 0) {
            return 1;
        }
        const int64_t steps = (span + step_ - 1) / step_;
        const int64_t lastwidth = span - (steps - 1) * step_;
        return 1 + (steps - 1) * ParabolaStepPieces(r_.coefa, double(step_)) +
               ParabolaStepPieces(r_.coefa, double(lastwidth));
    }

    // Visits every vertex in order, `whole` for those at a step or the end; false as soon as a y
    // is not finite or leaves int32, or `visit` returns false.
    template <class Visit> bool walk(Visit&& visit) const {
        const auto y = [this](double u) { return r_.coefa * u * u + r_.coefb * u + r_.coefc; };
        // The pieces of the step from `from` to `to`, their own ends left out.
        const auto pieces = [&](int64_t from, int64_t to) {
            const double width = double(to - from);
            const int64_t n = ParabolaStepPieces(r_.coefa, width);
            for (int64_t k = 1; k < n; ++k) {
                const double u = double(from) + width * double(k) / double(n);
                const double v = y(u);
                int32_t rounded = 0;
                if (!std::isfinite(v) || !RoundHalfAwayChecked(v, rounded) || !visit(u, v, false)) {
                    return false;
                }
            }
            return true;
        };
        int64_t x = r_.x1;
        for (; x < r_.x2; x += step_) {
            if (x != r_.x1 && !pieces(x - step_, x)) {
                return false;
            }
            const double v = y(double(x));
            int32_t rounded = 0;
            if (!std::isfinite(v) || !RoundHalfAwayChecked(v, rounded)) {
                return false;
            }
            // The start as stored, like the end: a piece of a steep parabola starts where the
            // piece before it ends, which may lie beside the curve by half a unit of x.
            if (!visit(double(x), double(x == r_.x1 ? r_.y1 : rounded), true)) {
                return false;
            }
        }
        if (x != r_.x1 && !pieces(x - step_, r_.x2)) {
            return false;
        }
        return visit(double(r_.x2), double(r_.y2), true);
    }

private:
    const ObjectRecord& r_;
    int64_t step_;
};

// A rotated parabola's turn by radius/3600 degrees and its move by (angle1, angle2).
class Turn {
public:
    explicit Turn(const ObjectRecord& r) : tx_(r.angle1), ty_(r.angle2) {
        const double theta = double(r.radius) / 3600.0 * Pi / 180.0;
        c_ = std::cos(theta);
        s_ = std::sin(theta);
    }

    // The own-frame point in the drawing, rounded half away from zero; false outside int32.
    bool apply(double u, double v, int32_t& X, int32_t& Y) const {
        return RoundHalfAwayChecked(u * c_ - v * s_ + tx_, X) &&
               RoundHalfAwayChecked(u * s_ + v * c_ + ty_, Y);
    }

    // The same point unrounded, for a vertex between whole units; false outside int32.
    bool apply(double u, double v, double& X, double& Y) const {
        X = u * c_ - v * s_ + tx_;
        Y = u * s_ + v * c_ + ty_;
        int32_t word = 0;
        return RoundHalfAwayChecked(X, word) && RoundHalfAwayChecked(Y, word);
    }

private:
    double c_ = 1.0;
    double s_ = 0.0;
    double tx_;
    double ty_;
};

// ---- the first pass

struct Box {
    int64_t minx = BoxStart, miny = BoxStart, maxx = -BoxStart, maxy = -BoxStart;
    void take(int64_t x, int64_t y) {
        minx = std::min(minx, x);
        miny = std::min(miny, y);
        maxx = std::max(maxx, x);
        maxy = std::max(maxy, y);
    }
};

// Takes the object into the box; false when it cannot be written exactly.
bool checkAndBox(const ObjectRecord& r, int32_t step, Box& box) {
    switch (r.objtype) {
    case ObjPoint:
        box.take(r.x1, r.y1);
        return true;
    case ObjLine:
        box.take(r.x1, r.y1);
        box.take(r.x2, r.y2);
        return true;
    case ObjCircle:
        // Only the centre's x: the box takes the circle's vertical extent alone.
        box.take(r.x3, int64_t(r.y3) - r.radius);
        box.take(r.x3, int64_t(r.y3) + r.radius);
        return true;
    default:
        break;
    }
    if (!std::isfinite(r.coefa) || !std::isfinite(r.coefb) || !std::isfinite(r.coefc)) {
        return false;
    }
    const Samples samples(r, step);
    if (samples.count() > std::numeric_limits<int32_t>::max()) {
        return false;
    }
    if (r.objtype == ObjSpline) {
        box.take(r.x1, r.y1);
        box.take(r.x3, r.y3);
        box.take(r.x2, r.y2);
        return samples.walk([](double, double, bool) { return true; });
    }
    const Turn turn(r);
    for (const auto& [x, y] : {std::pair{r.x1, r.y1}, {r.x3, r.y3}, {r.x2, r.y2}}) {
        int32_t X = 0, Y = 0;
        if (!turn.apply(x, y, X, Y)) {
            return false;
        }
        box.take(X, Y);
    }
    return samples.walk([&turn](double x, double y, bool) {
        double X = 0.0, Y = 0.0;
        return turn.apply(x, y, X, Y);
    });
}

// ---- the text

class DxfText {
public:
    DxfText(const DxfExportSettings& settings, const DxfSink& sink)
        : cmperunit_(settings.cmperunit), inchperunit_(settings.inchperunit),
          metric_(settings.metric), sink_(sink) {
        chunk_.reserve(ChunkSize + 512);
    }

    void pair(const char* code, const char* value) {
        line(code);
        line(value);
    }

    // A computed number, "%f"; a value that prints as zero is written without its sign.
    void number(const char* code, double value) {
        char text[400]; // "%f" of the largest double needs 317 characters
        const int n = std::snprintf(text, sizeof text, "%f", value);
        const char* start = text;
        if (text[0] == '-' && std::strspn(text + 1, "0.") == std::size_t(n - 1)) {
            ++start;
        }
        line(code);
        line(start);
    }

    // A length or coordinate in machine units, in the file's unit; y values come negated.
    void length(const char* code, double units) {
        number(code, metric_ ? units * cmperunit_ * 10.0 : units * inchperunit_);
    }

    // The file's units per machine unit.
    double scale() const { return metric_ ? cmperunit_ * 10.0 : inchperunit_; }

    void hex(const char* code, int64_t value) {
        char text[24];
        std::snprintf(text, sizeof text, "%" PRIx64, value);
        pair(code, text);
    }

    void integer(const char* code, int64_t value) {
        char text[24];
        std::snprintf(text, sizeof text, "%" PRId64, value);
        pair(code, text);
    }

    // Hands the rest to the sink; false when the sink refused any chunk.
    bool finish() {
        flush();
        return ok_;
    }

private:
    void line(const char* text) {
        chunk_.append(text);
        chunk_.push_back('\n');
        if (chunk_.size() >= ChunkSize) {
            flush();
        }
    }

    void flush() {
        if (ok_ && !chunk_.empty()) {
            ok_ = sink_(chunk_.data(), chunk_.size());
        }
        chunk_.clear();
    }

    double cmperunit_;
    double inchperunit_;
    bool metric_;
    const DxfSink& sink_;
    std::string chunk_;
    bool ok_ = true;
};

void header(DxfText& out, const DxfExportSettings& s, const Box& box, int64_t handseed) {
    const double scale = s.metric ? 10.0 : 1.0;
    out.pair("0", "SECTION");
    out.pair("2", "HEADER");
    out.pair("9", "$EXTMIN");
    out.pair("10", "0.0");
    out.number("20", -(s.workheight * scale));
    out.pair("30", "0.0");
    out.pair("9", "$EXTMAX");
    out.number("10", s.workwidth * scale);
    out.pair("20", "0.0");
    out.pair("30", "0.0");
    out.pair("9", "$LIMMIN");
    out.length("10", box.minx);
    out.length("20", -box.maxy);
    out.pair("9", "$LIMMAX");
    out.length("10", box.maxx);
    out.length("20", -box.miny);
    out.pair("9", "$HANDLING");
    out.pair("70", "1");
    out.pair("9", "$HANDSEED");
    out.hex("5", handseed);
    out.pair("9", "$MEASUREMENT");
    out.pair("70", s.metric ? "1" : "0");
    out.pair("0", "ENDSEC");
    out.pair("0", "SECTION");
    out.pair("2", "ENTITIES");
}

void entityStart(DxfText& out, const char* type, int64_t handle, const char* subclass) {
    out.pair("0", type);
    out.hex("5", handle);
    out.pair("100", "AcDbEntity");
    out.pair("8", "0");
    out.pair("100", subclass);
}

// A point of the drawing at codes 1x and 2x, mirrored.
void vertex(DxfText& out, const char* xcode, const char* ycode, double x, double y) {
    out.length(xcode, x);
    out.length(ycode, -y);
}

// How far a point may lie from an arc that the three-point construction builds through it,
// machine units each way.
constexpr double ConstructionTolerance = 10.0;

// A reader puts an arc's ends where its angles point. The record's angles, in steps of 1/3600
// degree and taken about the unrounded centre of the construction, may point whole units beside
// the stored ends, which other objects join (up to 10 at a large radius); a line meeting the arc
// there would then open a gap in the file. So an end that is not its angle's point rounded, but
// lies within what the three-point construction accepts, is written at its own direction about
// the stored centre: the nearest point of the written circle. Ends that are their angles' points
// rounded keep their angles.
void arcAngles(const ObjectRecord& r, double& from, double& to) {
    from = double(r.angle1) / 3600.0;
    to = double(r.angle2) / 3600.0;
    constexpr double Rounding = 0.5;
    const auto direction = [&r](double angle, int32_t x, int32_t y) {
        const double t = angle * Pi / 180.0;
        const double dx = std::fabs(double(x) - (double(r.x3) + double(r.radius) * std::cos(t)));
        const double dy = std::fabs(double(y) - (double(r.y3) + double(r.radius) * std::sin(t)));
        const double ex = double(x) - double(r.x3), ey = double(y) - double(r.y3);
        if ((dx <= Rounding && dy <= Rounding) || dx > ConstructionTolerance + Rounding ||
            dy > ConstructionTolerance + Rounding || (ex == 0.0 && ey == 0.0)) {
            return angle;
        }
        return angle + std::remainder(std::atan2(ey, ex) * 180.0 / Pi - angle, 360.0);
    };
    const double a = direction(from, r.x1, r.y1);
    const double b = direction(to, r.x2, r.y2);
    // Never so far that the arc would turn the other way round.
    if (b - a > 0.0 && b - a < 360.0) {
        from = a;
        to = b;
    }
}

// The value "%f" writes, read back.
double asWritten(double value) {
    char text[400];
    std::snprintf(text, sizeof text, "%f", value);
    return std::strtod(text, nullptr);
}

// An ARC through both stored ends, in the file's units and directions (y up, counter-clockwise
// from `from` to `to`).
struct FileArc {
    double x, y, radius, from, to;
};

// The three-point construction rounds the centre, the radius and the ends apart, so the stored
// ends may lie up to about two units off the stored circle, where no angle reaches them. Such an
// arc is written with the ends' directions and the radius halfway between their distances about
// the stored centre when both ends come back where they are, else about the point of the ends'
// perpendicular bisector nearest the stored centre, so the written arc passes through both. False
// (the record is written as stored, with the angles `from` and `to`) when the angles already
// reach both ends within half a unit, less what the six decimals of the centre, the radius and
// the angles may move the point read back, for ends lying further off than that rounding (a
// damaged record), ends that coincide, and a centre so moved that the arc would turn the other
// way round or leave the stored circle by more than the construction accepts (10 units).
bool throughStoredEnds(const ObjectRecord& r, double from, double to, double scale, FileArc& arc) {
    constexpr double Rounding = 0.5;
    const double StoredRounding = std::sqrt(2.0) + Rounding; // centre and ends half a unit each way
    // What the six decimals may move an end read back: half the last decimal of the centre and
    // of the radius (an inch decimal is 0.0144 units), a decimal of the angle along the arc, and
    // the reader's arithmetic. Past about 206,000 units of radius the drawing's angle step (1/3600
    // degree) alone moves an end by more than half a unit, so an arc written through its ends
    // would come back with angles that miss them: such an arc keeps its stored values unless an
    // end misses by the rounding.
    const double decimals = double(r.radius) * Pi / 180.0 / 3600.0 / 2.0 < Rounding
                                ? 1e-6 / scale + double(r.radius) * 1e-6 * Pi / 180.0 + 1e-6
                                : 0.0;
    const double within = Rounding - decimals;
    const auto reached = [&r, within](double angle, double x, double y) {
        const double t = angle * Pi / 180.0;
        return std::fabs(x - (double(r.x3) + double(r.radius) * std::cos(t))) <= within &&
               std::fabs(y - (double(r.y3) + double(r.radius) * std::sin(t))) <= within;
    };
    const double x1 = r.x1, y1 = r.y1, x2 = r.x2, y2 = r.y2, cx = r.x3, cy = r.y3;
    if (reached(from, x1, y1) && reached(to, x2, y2)) {
        return false;
    }
    const double off = std::max(std::fabs(std::hypot(x1 - cx, y1 - cy) - r.radius),
                                std::fabs(std::hypot(x2 - cx, y2 - cy) - r.radius));
    const double chord = std::hypot(x2 - x1, y2 - y1);
    if (off > StoredRounding || chord == 0.0) {
        return false;
    }
    const double fx1 = x1 * scale, fy1 = -y1 * scale, fx2 = x2 * scale, fy2 = -y2 * scale;
    const double sweep = double(int64_t(r.angle2) - r.angle1) / 3600.0;
    // The arc about a centre of the drawing, with the radius halfway between the ends' distances
    // and the ends' directions, as written (y negated). False when it would turn the other way.
    const auto about = [&](double x, double y) {
        arc.x = asWritten(x * scale);
        arc.y = asWritten(-y * scale);
        arc.radius = asWritten(
            (std::hypot(fx1 - arc.x, fy1 - arc.y) + std::hypot(fx2 - arc.x, fy2 - arc.y)) / 2.0);
        // The drawing's arc from its first end to its second is the file's from the second end.
        arc.from = asWritten(std::atan2(fy2 - arc.y, fx2 - arc.x) * 180.0 / Pi);
        arc.to = asWritten(std::atan2(fy1 - arc.y, fx1 - arc.x) * 180.0 / Pi);
        if (arc.to < arc.from) {
            arc.to += 360.0;
        }
        return std::fabs(arc.to - arc.from - sweep) < 90.0;
    };
    // The written arc's point at a file angle, in the drawing.
    const auto at = [&](double angle, double& x, double& y) {
        const double t = angle * Pi / 180.0;
        x = (arc.x + arc.radius * std::cos(t)) / scale;
        y = -(arc.y + arc.radius * std::sin(t)) / scale;
    };
    // First the stored centre: the radius moves by at most the ends' rounding, and the ends may
    // come back where they are.
    if (about(cx, cy)) {
        double ax, ay, bx, by;
        at(arc.from, ax, ay);
        at(arc.to, bx, by);
        if (std::fabs(ax - x2) <= within && std::fabs(ay - y2) <= within &&
            std::fabs(bx - x1) <= within && std::fabs(by - y1) <= within) {
            return true;
        }
    }
    const double ux = (x2 - x1) / chord, uy = (y2 - y1) / chord;
    const double mx = (x1 + x2) / 2.0, my = (y1 + y2) / 2.0;
    const double along = (cx - mx) * ux + (cy - my) * uy;
    if (!about(cx - along * ux, cy - along * uy)) {
        return false;
    }
    // Along a chord much shorter than the radius (an arc of nearly a whole turn) the ends'
    // rounding turns the bisector, and the centre moves by the radius times that turn: the arc
    // would leave the stored circle by many units where it runs along the chord. Beyond what the
    // three-point construction accepts of a point on its arc, the arc keeps its stored circle; a
    // sliver, all of it near its ends, does not leave it.
    constexpr int Samples = 64;
    for (int k = 0; k <= Samples; ++k) {
        double px, py;
        at(arc.from + (arc.to - arc.from) * k / Samples, px, py);
        if (std::fabs(std::hypot(px - cx, py - cy) - double(r.radius)) > ConstructionTolerance) {
            return false;
        }
    }
    return true;
}

void entity(DxfText& out, const ObjectRecord& r, int32_t step, int64_t handle) {
    switch (r.objtype) {
    case ObjPoint:
        entityStart(out, "POINT", handle, "AcDbPoint");
        vertex(out, "10", "20", r.x1, r.y1);
        out.pair("30", "0.0");
        return;
    case ObjLine:
        entityStart(out, "LINE", handle, "AcDbLine");
        vertex(out, "10", "20", r.x1, r.y1);
        out.pair("30", "0.0");
        vertex(out, "11", "21", r.x2, r.y2);
        out.pair("31", "0.0");
        return;
    case ObjCircle: {
        const bool full = int64_t(r.angle2) - r.angle1 == FullTurn;
        entityStart(out, full ? "CIRCLE" : "ARC", handle, "AcDbCircle");
        double from = 0.0, to = 0.0;
        arcAngles(r, from, to);
        FileArc through{};
        if (!full && throughStoredEnds(r, from, to, out.scale(), through)) {
            out.number("10", through.x);
            out.number("20", through.y);
            out.pair("30", "0.0");
            out.number("40", through.radius);
            out.pair("100", "AcDbArc");
            out.number("50", through.from);
            out.number("51", through.to);
            return;
        }
        vertex(out, "10", "20", r.x3, r.y3);
        out.pair("30", "0.0");
        out.length("40", r.radius);
        if (!full) {
            // The drawing's arc from angle1 to angle2 is the file's from -angle2 to -angle1.
            out.pair("100", "AcDbArc");
            out.number("50", -to);
            out.number("51", -from);
        }
        return;
    }
    default:
        break;
    }
    const Samples samples(r, step);
    entityStart(out, "LWPOLYLINE", handle, "AcDbPolyline");
    out.integer("90", samples.count());
    out.pair("70", "0");
    out.pair("43", "0.0");
    if (r.objtype == ObjSpline) {
        samples.walk([&out](double x, double y, bool) {
            vertex(out, "10", "20", x, y);
            return true;
        });
        return;
    }
    const Turn turn(r);
    samples.walk([&out, &turn](double x, double y, bool whole) {
        // checked by the first pass
        if (whole) {
            int32_t X = 0, Y = 0;
            turn.apply(x, y, X, Y);
            vertex(out, "10", "20", X, Y);
        } else {
            double X = 0.0, Y = 0.0;
            turn.apply(x, y, X, Y);
            vertex(out, "10", "20", X, Y);
        }
        return true;
    });
}

// What the first pass found: a refusal, or the box and the handle seed.
struct Checked {
    DxfWriteResult result;
    Box box;
    int64_t handseed = FirstHandle;
};

Checked check(const ObjectRecord* objects, int32_t count, const DxfExportSettings& settings) {
    Checked checked;
    if (!std::isfinite(settings.workwidth) || !std::isfinite(settings.workheight) ||
        !std::isfinite(settings.cmperunit) || !std::isfinite(settings.inchperunit) ||
        settings.parabolastep < 1) {
        checked.result.status = DxfWriteStatus::BadSettings;
        return checked;
    }
    for (int32_t i = 0; i < count; ++i) {
        if (!exported(objects[i])) {
            continue;
        }
        if (!checkAndBox(objects[i], settings.parabolastep, checked.box)) {
            checked.result.status = DxfWriteStatus::BadObject;
            checked.result.object = i;
            return checked;
        }
        checked.handseed += 2;
    }
    return checked;
}

DxfWriteResult write(const ObjectRecord* objects, int32_t count, const DxfExportSettings& settings,
                     const Checked& checked, const DxfSink& sink) {
    DxfWriteResult result;
    DxfText out(settings, sink);
    header(out, settings, checked.box, checked.handseed);
    int64_t handle = FirstHandle;
    for (int32_t i = 0; i < count; ++i) {
        if (exported(objects[i])) {
            entity(out, objects[i], settings.parabolastep, handle);
            handle += 2;
            ++result.entities;
        }
    }
    out.pair("0", "ENDSEC");
    out.pair("0", "EOF");
    if (!out.finish()) {
        result.status = DxfWriteStatus::WriteFailed;
    }
    return result;
}

} // namespace

DxfWriteResult WriteDxfDrawing(const ObjectRecord* objects, int32_t count,
                               const DxfExportSettings& settings, const DxfSink& sink) {
    TraceScope trace("WriteDxfDrawing");
    Checked checked = check(objects, count, settings);
    if (!checked.result.ok()) {
        return checked.result;
    }
    return write(objects, count, settings, checked, sink);
}

DxfWriteResult DxfDrawingText(const ObjectRecord* objects, int32_t count,
                              const DxfExportSettings& settings, std::string& text) {
    text.clear();
    const DxfWriteResult result =
        WriteDxfDrawing(objects, count, settings, [&text](const char* data, std::size_t size) {
            text.append(data, size);
            return true;
        });
    if (!result.ok()) {
        text.clear();
    }
    return result;
}

DxfWriteResult WriteDxfFile(const std::string& path, const ObjectRecord* objects, int32_t count,
                            const DxfExportSettings& settings) {
    TraceScope trace("WriteDxfFile");
    const Checked checked = check(objects, count, settings);
    if (!checked.result.ok()) {
        return checked.result; // refused before any file is created
    }
    DxfWriteResult result;
    SafeFile file(path);
    if (!file.isOpen()) {
        result.status = DxfWriteStatus::NotCreated;
        return result;
    }
    result = write(objects, count, settings, checked,
                   [&file](const char* data, std::size_t size) { return file.write(data, size); });
    if (!result.ok()) {
        file.abandon();
    } else if (!file.commit()) {
        result.status = DxfWriteStatus::WriteFailed;
    }
    return result;
}
