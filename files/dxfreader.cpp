// The DXF reader: code/value pairs read in step, the six entity kinds of the ENTITIES section
// turned into drawing objects, then the vertical mirror. Every value is checked before it is
// used, and every count is bounded, so that a damaged or hostile file is refused whole.
#include "files/dxfreader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "files/cadtext.h"
#include "files/plainfile.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"

const char* dxfReadErrorText(DxfReadError error) {
    switch (error) {
    case DxfReadError::None:
        return "read";
    case DxfReadError::NotOpen:
        return "cannot be opened";
    case DxfReadError::LongLine:
        return "line too long";
    case DxfReadError::BadCode:
        return "group code is no integer";
    case DxfReadError::BadNumber:
        return "value is no finite number";
    case DxfReadError::MissingCode:
        return "entity lacks a code that places it";
    case DxfReadError::BadValue:
        return "radius, ratio or axis out of range";
    case DxfReadError::Tilted:
        return "extrusion tilted out of the drawing plane";
    case DxfReadError::OutOfRange:
        return "coordinate outside the machine range";
    case DxfReadError::CutOff:
        return "file cut off";
    case DxfReadError::TooManyObjects:
        return "more objects than the store holds";
    }
    return "unknown";
}

namespace {

constexpr int32_t FullTurn = 1296000; // 1/3600 degree
constexpr int32_t HalfTurn = 648000;
constexpr double TwoPi = 6.283185307179586;
// Machine units per file unit.
constexpr double UnitsPerInch = 14400.0;
constexpr double UnitsPerCm = 5669.29133858;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Whole names, case ignored.
bool isName(std::string_view text, std::string_view name) {
    return text.size() == name.size() &&
           std::equal(text.begin(), text.end(), name.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) == b;
           });
}

bool fits(int64_t v) {
    return v >= INT32_MIN && v <= INT32_MAX;
}

// An angle in degrees brought into [0, 360).
double reducedDegrees(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) {
        r += 360.0;
    }
    return r >= 360.0 ? 0.0 : r;
}

double reducedParameter(double t) {
    double r = std::fmod(t, TwoPi);
    if (r < 0.0) {
        r += TwoPi;
    }
    return r >= TwoPi ? 0.0 : r;
}

// ---- code/value pairs

class PairReader {
public:
    explicit PairReader(std::istream& in) : lines(in, DxfLineLimit) {}

    // The next pair; false at the end of the text, or at a fault (then `error` is set).
    bool next() {
        if (!lines.next(codetext)) {
            return false;
        }
        codeline = lines.lineNumber();
        if (lines.tooLong()) {
            return fail(DxfReadError::LongLine, codeline);
        }
        std::string_view text = codetext;
        if (codeline == 1 && text.substr(0, 3) == "\xEF\xBB\xBF") {
            text.remove_prefix(3); // a byte-order mark some writers put first
        }
        if (!parseCadInteger(trimmed(text), code)) {
            return fail(DxfReadError::BadCode, codeline);
        }
        if (!lines.next(valuetext)) {
            return fail(DxfReadError::CutOff, codeline);
        }
        if (lines.tooLong()) {
            return fail(DxfReadError::LongLine, codeline + 1);
        }
        value = trimmed(valuetext);
        return true;
    }

    int32_t code = 0;
    std::string_view value; // trimmed, valid until the next pair
    int64_t codeline = 0;
    DxfReadError error = DxfReadError::None;
    int64_t errorline = 0;

private:
    bool fail(DxfReadError e, int64_t line) {
        error = e;
        errorline = line;
        return false;
    }

    CadLineReader lines;
    std::string codetext;
    std::string valuetext;
};

// ---- one entity's pairs

enum class Kind { None, Point, Line, Circle, Arc, LwPolyline, Ellipse };

Kind kindOf(std::string_view name) {
    if (isName(name, "POINT")) {
        return Kind::Point;
    }
    if (isName(name, "LINE")) {
        return Kind::Line;
    }
    if (isName(name, "CIRCLE")) {
        return Kind::Circle;
    }
    if (isName(name, "ARC")) {
        return Kind::Arc;
    }
    if (isName(name, "LWPOLYLINE")) {
        return Kind::LwPolyline;
    }
    if (isName(name, "ELLIPSE")) {
        return Kind::Ellipse;
    }
    return Kind::None;
}

// The single-valued codes the kinds read, each a slot of Entity::value.
enum Slot {
    X,          // 10
    Y,          // 20
    X2,         // 11
    Y2,         // 21
    Length,     // 40: radius, or an ellipse's axis ratio
    Start,      // 41: an ellipse's start parameter
    End,        // 42: its end parameter
    Angle1,     // 50
    Angle2,     // 51
    ExtrusionX, // 210
    ExtrusionY, // 220
    ExtrusionZ, // 230
    SlotCount
};

int slotOf(Kind kind, int32_t code) {
    const bool planar = kind == Kind::Circle || kind == Kind::Arc || kind == Kind::Ellipse;
    switch (code) {
    case 10:
        return X;
    case 20:
        return Y;
    case 11:
        return kind == Kind::Line || kind == Kind::Ellipse ? X2 : -1;
    case 21:
        return kind == Kind::Line || kind == Kind::Ellipse ? Y2 : -1;
    case 40:
        return planar ? Length : -1;
    case 41:
        return kind == Kind::Ellipse ? Start : -1;
    case 42:
        return kind == Kind::Ellipse ? End : -1;
    case 50:
        return kind == Kind::Arc ? Angle1 : -1;
    case 51:
        return kind == Kind::Arc ? Angle2 : -1;
    case 210:
        return planar ? ExtrusionX : -1;
    case 220:
        return planar ? ExtrusionY : -1;
    case 230:
        return planar ? ExtrusionZ : -1;
    default:
        return -1;
    }
}

struct Vertex {
    double x = 0.0, y = 0.0, bulge = 0.0;
    bool hasy = false;
};

struct Entity {
    Kind kind = Kind::None;
    int64_t line = 0; // the line of its name's code
    double value[SlotCount] = {};
    bool seen[SlotCount] = {};
    int32_t flags = 0; // LWPOLYLINE 70
    bool paperspace = false;   // 67 set: on a paper-space layout, not in the drawing
    bool nonedeclared = false; // LWPOLYLINE 90 reads 0: a polyline emptied, not damaged
    std::vector<Vertex> vertices;

    bool has(std::initializer_list<Slot> slots) const {
        return std::all_of(slots.begin(), slots.end(), [&](Slot s) { return seen[s]; });
    }
    double get(Slot s, double otherwise) const { return seen[s] ? value[s] : otherwise; }
};

// ---- the reader

class DrawingReader {
public:
    DrawingReader(std::istream& in, const DxfImportSettings& settings)
        : pairs(in), settings(settings) {
        // The store's capacity at once: a large drawing is never copied as it grows, and pages
        // are touched only as objects fill them.
        objects.reserve(std::size_t(ObjectCapacity));
    }

    DxfReadResult run();

private:
    bool fail(DxfReadError e, int64_t line) {
        error = e;
        errorline = line;
        return false;
    }

    bool header();
    bool feed();
    bool finishEntity();
    void startEntities();

    // Machine units of a length in the file's unit, as a double.
    double machine(double v) const { return inches ? v * UnitsPerInch : v * 0.1 * UnitsPerCm; }
    bool word(double v, int32_t& out) const { return RoundHalfAwayChecked(v, out); }
    bool extrusion(bool& flipped);
    bool add(ObjectRecord record);

    bool point();
    bool line();
    bool circleOrArc();
    bool polyline();
    bool segment(const Vertex& from, const Vertex& to, double bulge);
    bool ellipse();
    bool mirror();

    PairReader pairs;
    const DxfImportSettings& settings;
    DxfReadError error = DxfReadError::None;
    int64_t errorline = 0;

    enum class Section { None, Header, Entities, Other };
    Section section = Section::None;
    bool insection = false;
    bool sectionnamenext = false;
    bool measurementnext = false;
    bool measurementseen = false;
    int32_t measurement = -1;
    bool inches = false;

    Entity entity;
    std::vector<ObjectRecord> objects;
    // What lies on a paper-space layout: the sheet (frame, title block) drawn beside the drawing.
    std::vector<ObjectRecord> sheet;
    bool sheetoverflow = false;
};

DxfReadResult DrawingReader::run() {
    while (pairs.next()) {
        const int32_t code = pairs.code;
        const std::string_view value = pairs.value;
        if (code == 999) {
            continue; // a comment may stand between any two pairs, even before a section's name
        }
        if (sectionnamenext) {
            sectionnamenext = false;
            if (code == 2) {
                section = isName(value, "HEADER")     ? Section::Header
                          : isName(value, "ENTITIES") ? Section::Entities
                                                      : Section::Other;
                if (section == Section::Entities) {
                    startEntities();
                }
                continue;
            }
        }
        if (code == 0) {
            measurementnext = false;
            if (!finishEntity()) {
                break;
            }
            if (isName(value, "EOF")) {
                break;
            }
            if (isName(value, "SECTION")) {
                if (insection) {
                    fail(DxfReadError::CutOff, pairs.codeline); // the section before never ended
                    break;
                }
                insection = true;
                sectionnamenext = true;
                section = Section::Other;
            } else if (isName(value, "ENDSEC")) {
                insection = false;
                section = Section::None;
            } else if (section == Section::Entities) {
                entity.kind = kindOf(value);
                entity.line = pairs.codeline;
            }
            continue;
        }
        if (section == Section::Header ? !header() : entity.kind != Kind::None && !feed()) {
            break;
        }
    }

    DxfReadResult result;
    if (error == DxfReadError::None && pairs.error != DxfReadError::None) {
        fail(pairs.error, pairs.errorline);
    }
    if (error == DxfReadError::None && insection) {
        fail(DxfReadError::CutOff, pairs.codeline + 1);
    }
    if (error == DxfReadError::None && finishEntity()) {
        // A drawing made on its sheet alone has nothing else to come in.
        if (objects.empty() && sheetoverflow) {
            fail(DxfReadError::TooManyObjects, 0);
        } else if (objects.empty()) {
            objects = std::move(sheet);
        }
    }
    if (error == DxfReadError::None) {
        mirror();
    }
    result.error = error;
    result.line = errorline;
    result.measurementseen = measurementseen;
    if (result.ok()) {
        result.objects = std::move(objects);
    }
    return result;
}

// $MEASUREMENT and the 70 right after it; every other header variable is passed over.
bool DrawingReader::header() {
    if (pairs.code == 9) {
        measurementnext = isName(pairs.value, "$MEASUREMENT");
        measurementseen = measurementseen || measurementnext;
        return true;
    }
    const bool units = measurementnext && pairs.code == 70;
    measurementnext = false;
    return !units || parseCadInteger(pairs.value, measurement) ||
           fail(DxfReadError::BadNumber, pairs.codeline + 1);
}

// The units hold from the start of the entities: the file's own, else the program's.
void DrawingReader::startEntities() {
    if (!measurementseen) {
        inches = !settings.metric;
    } else if (measurement == 0) {
        inches = true;
    } else if (measurement == 1) {
        inches = false;
    }
}

// One pair of the entity being read.
bool DrawingReader::feed() {
    const int64_t valueline = pairs.codeline + 1;
    const auto number = [&](double& out) {
        return parseCadDecimal(pairs.value, out) || fail(DxfReadError::BadNumber, valueline);
    };
    if (pairs.code == 67) {
        int32_t space = 0;
        if (!parseCadInteger(pairs.value, space)) {
            return fail(DxfReadError::BadNumber, valueline);
        }
        entity.paperspace = space != 0;
        return true;
    }
    if (entity.kind == Kind::LwPolyline) {
        std::vector<Vertex>& vertices = entity.vertices;
        switch (pairs.code) {
        case 10:
            if (!vertices.empty() && !vertices.back().hasy) {
                return fail(DxfReadError::MissingCode, pairs.codeline);
            }
            // Even open, a polyline of more than capacity + 1 vertices cannot fit the store.
            if (vertices.size() > std::size_t(ObjectCapacity)) {
                return fail(DxfReadError::TooManyObjects, pairs.codeline);
            }
            vertices.emplace_back();
            return number(vertices.back().x);
        case 20:
            if (vertices.empty() || vertices.back().hasy) {
                return fail(DxfReadError::MissingCode, pairs.codeline);
            }
            vertices.back().hasy = true;
            return number(vertices.back().y);
        case 42:
            return vertices.empty() || number(vertices.back().bulge);
        case 70:
            return parseCadInteger(pairs.value, entity.flags) ||
                   fail(DxfReadError::BadNumber, valueline);
        case 90: {
            int32_t count = -1;
            entity.nonedeclared = parseCadInteger(pairs.value, count) && count == 0;
            return true;
        }
        default:
            break;
        }
        if (pairs.code < 210 || pairs.code > 230 || pairs.code % 10 != 0) {
            return true;
        }
    }
    // A polyline's extrusion goes where a circle's does.
    const Kind kind = entity.kind == Kind::LwPolyline ? Kind::Circle : entity.kind;
    const int slot = slotOf(kind, pairs.code);
    if (slot < 0 || entity.seen[slot]) {
        return true; // not read, or read already
    }
    entity.seen[slot] = true;
    return number(entity.value[slot]);
}

bool DrawingReader::finishEntity() {
    bool ok = true;
    switch (entity.kind) {
    case Kind::None:
        break;
    case Kind::Point:
        ok = point();
        break;
    case Kind::Line:
        ok = line();
        break;
    case Kind::Circle:
    case Kind::Arc:
        ok = circleOrArc();
        break;
    case Kind::LwPolyline:
        ok = polyline();
        break;
    case Kind::Ellipse:
        ok = ellipse();
        break;
    }
    entity = Entity();
    return ok;
}

bool DrawingReader::add(ObjectRecord record) {
    record.diameter = settings.diameter;
    record.depth = settings.depth;
    record.tapnumber = settings.tap;
    if (entity.paperspace) {
        // Kept only for a drawing with nothing in model space; too many refuse only then.
        if (sheet.size() < std::size_t(ObjectCapacity)) {
            sheet.push_back(record);
        } else {
            sheetoverflow = true;
        }
        return true;
    }
    if (objects.size() >= std::size_t(ObjectCapacity)) {
        return fail(DxfReadError::TooManyObjects, entity.line);
    }
    objects.push_back(record);
    return true;
}

// Whether the object's plane is the drawing's, seen from above (false) or from below (true).
bool DrawingReader::extrusion(bool& flipped) {
    const double x = entity.get(ExtrusionX, 0.0);
    const double y = entity.get(ExtrusionY, 0.0);
    const double z = entity.get(ExtrusionZ, 1.0);
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length) || std::fabs(x) > 1e-9 * length ||
        std::fabs(y) > 1e-9 * length) {
        return fail(DxfReadError::Tilted, entity.line);
    }
    flipped = z < 0.0;
    return true;
}

// ---- the six kinds

bool DrawingReader::point() {
    if (!entity.has({X, Y})) {
        return fail(DxfReadError::MissingCode, entity.line);
    }
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjPoint;
    if (!word(machine(entity.value[X]), r.x1) || !word(machine(entity.value[Y]), r.y1)) {
        return fail(DxfReadError::OutOfRange, entity.line);
    }
    r.x2 = r.x1;
    r.y2 = r.y1;
    return add(r);
}

bool DrawingReader::line() {
    if (!entity.has({X, Y, X2, Y2})) {
        return fail(DxfReadError::MissingCode, entity.line);
    }
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    if (!word(machine(entity.value[X]), r.x1) || !word(machine(entity.value[Y]), r.y1) ||
        !word(machine(entity.value[X2]), r.x2) || !word(machine(entity.value[Y2]), r.y2)) {
        return fail(DxfReadError::OutOfRange, entity.line);
    }
    return add(r);
}

// A circle, or an arc over the counter-clockwise span from its start to its end angle; equal
// angles (one whole turn) make a circle.
bool DrawingReader::circleOrArc() {
    const bool arc = entity.kind == Kind::Arc;
    if (!entity.has({X, Y, Length}) || (arc && !entity.has({Angle1, Angle2}))) {
        return fail(DxfReadError::MissingCode, entity.line);
    }
    bool flipped = false;
    if (!extrusion(flipped)) {
        return false;
    }
    if (!(entity.value[Length] > 0.0)) {
        return fail(DxfReadError::BadValue, entity.line);
    }
    // Seen from below, the object's x axis points the other way: x and the angles are mirrored.
    const double cx = machine(flipped ? -entity.value[X] : entity.value[X]);
    const double cy = machine(entity.value[Y]);
    const double radius = machine(entity.value[Length]);
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjCircle;
    if (!word(cx, r.x3) || !word(cy, r.y3) || !word(radius, r.radius)) {
        return fail(DxfReadError::OutOfRange, entity.line);
    }
    if (r.radius == 0) {
        return true; // below the machine's resolution
    }
    double start = 0.0;
    double end = 0.0;
    if (arc) {
        start = reducedDegrees(entity.value[Angle1]);
        end = reducedDegrees(entity.value[Angle2]);
        if (flipped) {
            std::swap(start, end);
            start = reducedDegrees(180.0 - start);
            end = reducedDegrees(180.0 - end);
        }
    }
    int32_t a1 = RoundHalfAway(start * 3600.0) % FullTurn;
    int32_t a2 = RoundHalfAway(end * 3600.0) % FullTurn;
    // Ends that round to one angle are a whole turn, or a sliver narrower than the angles' step
    // when the file's own angles lie just apart: that keeps its ends and the smallest span.
    const double span = reducedDegrees(end - start);
    if (a1 == a2 && span >= 1e-9 && span < 180.0) {
        a2 = a1 + 1;
    } else if (a1 == a2) {
        start = end = 0.0; // a whole turn
        a1 = 0;
        a2 = FullTurn;
    } else if (a2 < a1) {
        a1 -= FullTurn;
    }
    r.angle1 = a1;
    r.angle2 = a2;
    const double s = start * Pi / 180.0;
    const double e = end * Pi / 180.0;
    if (!word(cx + radius * std::cos(s), r.x1) || !word(cy + radius * std::sin(s), r.y1) ||
        !word(cx + radius * std::cos(e), r.x2) || !word(cy + radius * std::sin(e), r.y2)) {
        return fail(DxfReadError::OutOfRange, entity.line);
    }
    return add(r);
}

bool DrawingReader::polyline() {
    std::vector<Vertex>& v = entity.vertices;
    if (v.empty() && entity.nonedeclared) {
        return true; // places nothing, as a single vertex does
    }
    if (v.empty() || !v.back().hasy) {
        return fail(DxfReadError::MissingCode, entity.line);
    }
    bool flipped = false;
    if (!extrusion(flipped)) {
        return false;
    }
    for (Vertex& p : v) {
        p.x = machine(flipped ? -p.x : p.x);
        p.y = machine(p.y);
        p.bulge = flipped ? -p.bulge : p.bulge;
    }
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        if (!segment(v[i], v[i + 1], v[i].bulge)) {
            return false;
        }
    }
    // A single vertex has no segment to close.
    if ((entity.flags & 1) != 0 && v.size() > 1) {
        return segment(v.back(), v.front(), v.back().bulge);
    }
    return true;
}

// One segment between two vertices in machine units: a line, or with a bulge the arc that turns
// by 4 atan(bulge) from `from` to `to` (counter-clockwise when positive).
bool DrawingReader::segment(const Vertex& from, const Vertex& to, double bulge) {
    ObjectRecord r = EmptyObjectRecord;
    int32_t fx, fy, tx, ty;
    if (!word(from.x, fx) || !word(from.y, fy) || !word(to.x, tx) || !word(to.y, ty)) {
        return fail(DxfReadError::OutOfRange, entity.line);
    }
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    const double sagitta = std::fabs(bulge) * chord / 2.0;
    const double turn = 4.0 * std::atan(bulge);
    // An arc within half a unit of its chord, or too flat for a record's radius, is its chord.
    const bool flat = !(sagitta >= 0.5);
    const double radius = flat ? 0.0 : chord / (2.0 * std::fabs(std::sin(turn / 2.0)));
    if (flat || (radius >= 2147483647.0 && std::fabs(bulge) <= 1.0)) {
        r.objtype = ObjLine;
        r.x1 = fx, r.y1 = fy, r.x2 = tx, r.y2 = ty;
        return add(r);
    }
    // The centre lies on the chord's left normal, (chord / 2) / tan(turn / 2) from its middle.
    const double offset = chord / 2.0 / std::tan(turn / 2.0);
    const double cx = (from.x + to.x) / 2.0 - dy / chord * offset;
    const double cy = (from.y + to.y) / 2.0 + dx / chord * offset;
    r.objtype = ObjCircle;
    if (!word(cx, r.x3) || !word(cy, r.y3) || !word(radius, r.radius) || r.radius == 0) {
        return fail(DxfReadError::OutOfRange, entity.line);
    }
    double a = reducedDegrees(std::atan2(from.y - cy, from.x - cx) * DegreesPerRadian);
    double b = reducedDegrees(std::atan2(to.y - cy, to.x - cx) * DegreesPerRadian);
    r.x1 = fx, r.y1 = fy, r.x2 = tx, r.y2 = ty;
    if (bulge < 0.0) { // clockwise from `from`: counter-clockwise from `to`
        std::swap(a, b);
        std::swap(r.x1, r.x2);
        std::swap(r.y1, r.y2);
    }
    int32_t a1 = RoundHalfAway(a * 3600.0) % FullTurn;
    const int32_t a2 = RoundHalfAway(b * 3600.0) % FullTurn;
    if (a1 == a2) {
        return fail(DxfReadError::OutOfRange, entity.line); // cannot happen with the tests above
    }
    if (a2 < a1) {
        a1 -= FullTurn;
    }
    r.angle1 = a1;
    r.angle2 = a2;
    return add(r);
}

// Chords from the start parameter to the end one, a step of `ellipsedelta` degrees apart.
bool DrawingReader::ellipse() {
    if (!entity.has({X, Y, X2, Y2, Length})) {
        return fail(DxfReadError::MissingCode, entity.line);
    }
    bool flipped = false;
    if (!extrusion(flipped)) {
        return false;
    }
    double ratio = entity.value[Length];
    if (!(ratio > 0.0) || !std::isfinite(ratio)) {
        return fail(DxfReadError::BadValue, entity.line);
    }
    const double cx = machine(entity.value[X]);
    const double cy = machine(entity.value[Y]);
    double mx = machine(entity.value[X2]);
    double my = machine(entity.value[Y2]);
    double filestart = entity.get(Start, 0.0);
    double fileend = entity.get(End, TwoPi);
    if (ratio <= 1.0 + 1e-6) {
        // Other programs write a circle drawn as an ellipse a rounding step above 1.
        ratio = std::min(ratio, 1.0);
    } else {
        // A minor axis longer than the major one: the axes exchanged as ezdxf's audit does, the
        // minor axis made the major one, so the same points are drawn a quarter turn of the
        // parameter earlier; a whole ellipse (0 to one turn) keeps its parameters.
        const double minor = flipped ? -ratio : ratio;
        const double nx = -minor * my;
        my = minor * mx;
        mx = nx;
        ratio = 1.0 / ratio;
        const bool whole = filestart == 0.0 &&
                           std::fabs(fileend - TwoPi) <= 1e-9 * std::max(std::fabs(fileend), TwoPi);
        if (!whole) {
            filestart -= TwoPi / 4.0;
            fileend -= TwoPi / 4.0;
        }
    }
    if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(mx) || !std::isfinite(my) ||
        !std::isfinite(mx * mx + my * my)) {
        return fail(DxfReadError::OutOfRange, entity.line);
    }
    if (mx == 0.0 && my == 0.0) {
        return fail(DxfReadError::BadValue, entity.line);
    }
    // Seen from below, the minor axis points the other way.
    const double minor = flipped ? -ratio : ratio;
    double start = reducedParameter(filestart);
    double end = reducedParameter(fileend);
    const bool closed = std::fabs(end - start) < 1e-9;
    if (closed) {
        end = start + TwoPi;
    } else if (end < start) {
        start -= TwoPi;
    }
    double stepdegrees = settings.ellipsedelta;
    if (!(stepdegrees >= 0.1)) {
        stepdegrees = std::isnan(stepdegrees) ? 5.0 : 0.1;
    }
    const double step = stepdegrees * Pi / 180.0;
    const int steps = std::max(1, int(std::ceil((end - start) / step - 1e-9)));

    const auto at = [&](double t, int32_t& x, int32_t& y) {
        const double c = std::cos(t);
        const double s = std::sin(t);
        return word(cx + mx * c - minor * my * s, x) && word(cy + my * c + minor * mx * s, y);
    };
    ObjectRecord r = EmptyObjectRecord;
    r.objtype = ObjLine;
    if (!at(start, r.x2, r.y2)) {
        return fail(DxfReadError::OutOfRange, entity.line);
    }
    const int32_t firstx = r.x2;
    const int32_t firsty = r.y2;
    int32_t lastx = firstx;
    int32_t lasty = firsty;
    for (int k = 1; k <= steps; ++k) {
        if (!at(k == steps ? end : start + k * step, r.x2, r.y2)) {
            return fail(DxfReadError::OutOfRange, entity.line);
        }
        if (k == steps && closed) {
            // A turn later the sine and cosine may round the same point to the next unit.
            r.x2 = firstx;
            r.y2 = firsty;
        }
        // A chord that rounds to a point is no line: the next one starts where the last one
        // kept ended, and an ellipse all of whose chords vanish comes to nothing, as a circle
        // under a unit does.
        if (r.x2 == lastx && r.y2 == lasty) {
            continue;
        }
        r.x1 = lastx;
        r.y1 = lasty;
        if (!add(r)) {
            return false;
        }
        lastx = r.x2;
        lasty = r.y2;
    }
    return true;
}

// ---- the mirror

// About the largest y1 or y2 of all objects, 0 when that is negative.
bool DrawingReader::mirror() {
    if (objects.empty()) {
        return true;
    }
    int32_t top = 0;
    for (const ObjectRecord& r : objects) {
        top = std::max({top, r.y1, r.y2});
    }
    for (ObjectRecord& r : objects) {
        if (!mirrorImportedObject(r, top)) {
            return fail(DxfReadError::OutOfRange, 0);
        }
    }
    return true;
}

} // namespace

void arcAnglesInConstructionRange(int32_t& angle1, int32_t& angle2) {
    // Each end's direction in (-180, 180] degrees.
    const auto direction = [](int64_t a) {
        a %= FullTurn;
        if (a > HalfTurn) {
            a -= FullTurn;
        } else if (a <= -HalfTurn) {
            a += FullTurn;
        }
        return a;
    };
    int64_t a = direction(angle1);
    int64_t b = direction(angle2);
    if (a >= b) { // the arc passes 180 degrees
        if (b < 0) {
            b += FullTurn;
        } else {
            a -= FullTurn;
        }
    }
    angle1 = int32_t(a);
    angle2 = int32_t(b);
}

bool mirrorImportedObject(ObjectRecord& object, int32_t liney) {
    const int64_t twice = 2 * int64_t(liney);
    ObjectRecord r = object;
    switch (object.objtype) {
    case ObjPoint:
    case ObjLine:
        if (!fits(twice - object.y1) || !fits(twice - object.y2)) {
            return false;
        }
        r.y1 = int32_t(twice - object.y1);
        r.y2 = int32_t(twice - object.y2);
        break;
    case ObjCircle: {
        if (!fits(twice - object.y3)) {
            return false;
        }
        r.y3 = int32_t(twice - object.y3);
        if (int64_t(object.angle2) - object.angle1 >= FullTurn) {
            if (!fits(int64_t(object.x3) + object.radius)) {
                return false;
            }
            r.x1 = r.x2 = object.x3 + object.radius;
            r.y1 = r.y2 = r.y3;
            break;
        }
        // Mirroring turns the arc's sense: what ran from a1 to a2 runs from -a2 to -a1.
        if (!fits(twice - object.y1) || !fits(twice - object.y2)) {
            return false;
        }
        r.x1 = object.x2;
        r.y1 = int32_t(twice - object.y2);
        r.x2 = object.x1;
        r.y2 = int32_t(twice - object.y1);
        r.angle1 = int32_t(-int64_t(object.angle2) % FullTurn);
        r.angle2 = int32_t(-int64_t(object.angle1) % FullTurn);
        arcAnglesInConstructionRange(r.angle1, r.angle2);
        break;
    }
    default:
        return false;
    }
    object = r;
    return true;
}

// ---- entry points

DxfReadResult readDxfDrawing(std::istream& in, const DxfImportSettings& settings) {
    TraceScope trace("readDxfDrawing");
    if (!in || in.rdbuf() == nullptr) {
        DxfReadResult result;
        result.error = DxfReadError::NotOpen;
        return result;
    }
    return DrawingReader(in, settings).run();
}

DxfReadResult readDxfDrawing(const std::string& path, const DxfImportSettings& settings) {
    std::ifstream in;
    if (IsPlainFile(path)) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
        DxfReadResult result;
        result.error = DxfReadError::NotOpen;
        return result;
    }
    return readDxfDrawing(in, settings);
}
