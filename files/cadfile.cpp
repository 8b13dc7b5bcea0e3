// The ".cad" reader: checksum first, then the header, the drawing objects, the rout objects and
// the rout indexes into a result of its own; any fault refuses the whole file.
#include "files/cadfile.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <istream>
#include <string_view>

#include "files/checksum.h"
#include "files/plainfile.h"
#include "model/arcrange.h"
#include "model/trace.h"

const char* cadReadErrorText(CadReadError error) {
    switch (error) {
    case CadReadError::None:
        return "read";
    case CadReadError::NotOpen:
        return "cannot be opened";
    case CadReadError::CheckSum:
        return "checksum does not match";
    case CadReadError::LongLine:
        return "line too long";
    case CadReadError::BadNumber:
        return "field is not a number of its kind";
    case CadReadError::MissingField:
        return "line has too few fields";
    case CadReadError::TooManyRecords:
        return "more records than the store holds";
    case CadReadError::BadRoutIndex:
        return "rout index names no rout object or a keep-out object";
    case CadReadError::BadHeaderValue:
        return "thickness or work size out of range";
    case CadReadError::BadObjectValue:
        return "object depth, tool diameter, radius or arc angle out of range";
    case CadReadError::NoChecksumAsSaved:
        return "saved again, its sum would have no checksum";
    }
    return "unknown";
}

// ---- object lines

namespace {

// One field of an object line: an integer or a decimal member of the record, the latter written
// with "%f" (six decimals) or, for a parabola's coefficients, "%.20f".
struct FieldSlot {
    int32_t ObjectRecord::*whole;
    double ObjectRecord::*decimal;
    int decimals;
};
constexpr FieldSlot W(int32_t ObjectRecord::*m) {
    return {m, nullptr, 0};
}
constexpr FieldSlot D(double ObjectRecord::*m) {
    return {nullptr, m,
            m == &ObjectRecord::coefa || m == &ObjectRecord::coefb || m == &ObjectRecord::coefc
                ? 20
                : 6};
}

using R = ObjectRecord;
constexpr FieldSlot PointFields[] = {W(&R::x1), W(&R::y1), D(&R::diameter), D(&R::depth),
                                     W(&R::tapnumber)};
constexpr FieldSlot LineFields[] = {W(&R::x1), W(&R::y1),       W(&R::x2),
                                    W(&R::y2), D(&R::diameter), D(&R::depth)};
constexpr FieldSlot CircleFields[] = {W(&R::x3),     W(&R::y3),       W(&R::x1),     W(&R::y1),
                                      W(&R::x2),     W(&R::y2),       W(&R::radius), W(&R::angle1),
                                      W(&R::angle2), D(&R::diameter), D(&R::depth)};
constexpr FieldSlot SplineFields[] = {W(&R::x1),    W(&R::y1),       W(&R::x3),    W(&R::y3),
                                      W(&R::x2),    W(&R::y2),       D(&R::coefa), D(&R::coefb),
                                      D(&R::coefc), D(&R::diameter), D(&R::depth)};
constexpr FieldSlot RotatedSplineFields[] = {
    W(&R::x1),    W(&R::y1),     W(&R::x3),       W(&R::y3),     W(&R::x2),
    W(&R::y2),    W(&R::radius), W(&R::angle1),   W(&R::angle2), D(&R::coefa),
    D(&R::coefb), D(&R::coefc),  D(&R::diameter), D(&R::depth)};

struct KindFields {
    const FieldSlot* slots;
    std::size_t count;
};

template <std::size_t N> constexpr KindFields fieldsOf(const FieldSlot (&slots)[N]) {
    return {slots, N};
}

// The fields after the kind; count 0 for a line that is no object.
KindFields objectFields(int32_t kind) {
    switch (kind) {
    case ObjPoint:
        return fieldsOf(PointFields);
    case ObjLine:
        return fieldsOf(LineFields);
    case ObjCircle:
        return fieldsOf(CircleFields);
    case ObjSpline:
        return fieldsOf(SplineFields);
    case ObjRotatedSpline:
        return fieldsOf(RotatedSplineFields);
    default:
        return {nullptr, 0};
    }
}

// The characters "%d" writes for `v`.
std::size_t wholeTextLength(int32_t v) {
    std::size_t length = v < 0 ? 2 : 1;
    for (int64_t rest = v < 0 ? -int64_t(v) : int64_t(v); rest >= 10; rest /= 10) {
        ++length;
    }
    return length;
}

CadReadError readObject(int32_t kind, const KindFields& layout,
                        const std::vector<std::string_view>& fields, bool rout,
                        ObjectRecord& record) {
    if (fields.size() < layout.count + 1) {
        return CadReadError::MissingField;
    }
    record = EmptyObjectRecord;
    record.objtype = kind;
    for (std::size_t i = 0; i < layout.count; ++i) {
        const FieldSlot& slot = layout.slots[i];
        const std::string_view text = fields[i + 1];
        const bool number = slot.whole != nullptr ? parseCadInteger(text, record.*slot.whole)
                                                  : parseCadDecimal(text, record.*slot.decimal);
        if (!number) {
            return CadReadError::BadNumber;
        }
    }
    // A number in a short form ("1e300", "-1e18") may take far more characters as the saving
    // commands write it: a record whose line would then pass the limit every reader takes made
    // the project one that opens but can never be saved again.
    std::size_t written = wholeTextLength(kind);
    for (std::size_t i = 0; i < layout.count; ++i) {
        const FieldSlot& slot = layout.slots[i];
        written +=
            1 + (slot.whole != nullptr ? wholeTextLength(record.*slot.whole)
                                       : CadFixedTextLength(record.*slot.decimal, slot.decimals));
    }
    if (written > CadLineLimit) {
        return CadReadError::LongLine;
    }
    // No depth box takes a depth the machine units cannot hold; read, such a depth became the
    // finish depth of Depth of Cut : Custom and every export after it failed. "%f" may write a
    // depth at the end of the range up to half its last decimal higher. Keep-out marks stay.
    if (record.depth > MaxCadLengthCm + 0.0000005) {
        return CadReadError::BadObjectValue;
    }
    // Every depth box takes 0 or more; the only depth below 0 a command stores is the keep-out
    // mark, which routing refuses (-1 or below) and a rout object never carries. A rout object
    // is cut at its depth, and a negative one sent the tool up above the surface instead; a
    // drawing object between -1 and 0 was routed to the same lift.
    if (record.depth < 0.0 && (rout || record.depth > RoutingKeepOutLimit)) {
        return CadReadError::BadObjectValue;
    }
    // Nor does any tool box take a diameter the machine units cannot hold; read, it became a pen
    // wider than the page, and a print of a many-turn arc drawn with it ran for minutes.
    if (std::fabs(record.diameter) > MaxCadLengthCm + 0.0000005) {
        return CadReadError::BadObjectValue;
    }
    if (kind == ObjCircle && (std::abs(int64_t(record.angle1)) > MaxCadArcAngle ||
                              std::abs(int64_t(record.angle2)) > MaxCadArcAngle ||
                              std::abs(int64_t(record.angle2) - record.angle1) > MaxCadArcAngle)) {
        return CadReadError::BadObjectValue;
    }
    // No command makes a circle of negative radius: exported, it became a DXF circle that the
    // DXF import refuses, and a routed one made the G-code export refuse the whole job.
    if (kind == ObjCircle && record.radius < 0) {
        return CadReadError::BadObjectValue;
    }
    // Every drawn arc runs towards increasing angles; only a rout copy runs back. A drawn arc
    // from 10 to 0 degrees was drawn as its chord, picked and offset as the arc of 350 degrees
    // and exported to DXF as such, while its rout copy cut the arc of 10 degrees.
    if (kind == ObjCircle && !rout && record.angle1 > record.angle2) {
        return CadReadError::BadObjectValue;
    }
    if (kind == ObjPoint) {
        record.x2 = record.x1;
        record.y2 = record.y1;
    } else {
        record.tapnumber = 0;
    }
    // Break, the crossings and the offsets found no point on an arc written a turn or two round
    // (a point at 100 degrees lay off the arc from 276 to 515 degrees).
    ArcAnglesInUsualRange(record);
    return CadReadError::None;
}

// ---- header line

CadReadError readHeader(const std::vector<std::string_view>& fields, CadHeader& header) {
    if (fields.size() < 6) {
        return CadReadError::MissingField;
    }
    int32_t smooth = 0;
    if (!parseCadInteger(fields[0], header.materialcode) ||
        !parseCadDecimal(fields[1], header.thickness) ||
        !parseCadInteger(fields[2], header.colourindex) ||
        !parseCadDecimal(fields[3], header.workwidth) ||
        !parseCadDecimal(fields[4], header.workheight) || !parseCadInteger(fields[5], smooth)) {
        return CadReadError::BadNumber;
    }
    header.smoothedges = smooth == 1;
    // A header line led by the end marker is taken for the checksum's marker line: a project
    // holding that material code would save to a file that no longer opens.
    if (header.materialcode == EndMarker) {
        return CadReadError::BadHeaderValue;
    }
    if (header.thickness <= 0.0) {
        header.thickness = StartupThickness;
    }
    // "%f" may write a size at the end of the range up to half its last decimal higher: the
    // largest thickness and work size the windows take must open again. A work size too small
    // for six decimals would be saved as 0.000000, and that file would no longer open.
    const double largest = MaxCadLengthCm + 0.0000005;
    if (header.thickness > largest || header.workwidth <= SmallestProjectWorkCm ||
        header.workwidth > largest || header.workheight <= SmallestProjectWorkCm ||
        header.workheight > largest) {
        return CadReadError::BadHeaderValue;
    }
    return CadReadError::None;
}

// ---- the sections

enum class Section { Objects, Routs, Indexes };

CadReadError readBody(std::istream& in, CadHeaderUse use, CadProject& project, int64_t& faultline) {
    CadLineReader lines(in);
    std::string line;
    std::vector<std::string_view> fields;
    auto fault = [&](CadReadError error) {
        faultline = lines.lineNumber();
        return error;
    };

    // The header, then the objects marker line, which is not examined.
    for (int i = 0; i < 2; ++i) {
        if (!lines.next(line)) {
            return CadReadError::None;
        }
        if (lines.tooLong()) {
            return fault(CadReadError::LongLine);
        }
        if (i == 0 && use == CadHeaderUse::Read) {
            if (!splitCadFields(line, fields)) {
                return fault(CadReadError::BadNumber);
            }
            const CadReadError error = readHeader(fields, project.header);
            if (error != CadReadError::None) {
                return fault(error);
            }
            project.hasheader = true;
        }
    }

    Section section = Section::Objects;
    while (lines.next(line)) {
        if (lines.tooLong()) {
            return fault(CadReadError::LongLine);
        }
        if (!splitCadFields(line, fields)) {
            return fault(CadReadError::BadNumber);
        }
        if (fields.empty()) {
            if (section == Section::Indexes) {
                return fault(CadReadError::BadNumber);
            }
            continue;
        }
        int32_t lead = 0;
        if (!parseCadInteger(fields[0], lead)) {
            return fault(CadReadError::BadNumber);
        }
        if (section == Section::Indexes) {
            if (lead == EndMarker) {
                break;
            }
            if (project.routindexes.size() >= static_cast<std::size_t>(ObjectCapacity)) {
                return fault(CadReadError::TooManyRecords);
            }
            if (lead >= ObjectCapacity || lead < 0) {
                lead = -1;
            } else if (static_cast<std::size_t>(lead) >= project.routs.size()) {
                return fault(CadReadError::BadRoutIndex);
            }
            // Routing refuses a keep-out object; routed, it was cut at its rout object's depth
            // while drawn as kept out, and no check later found it.
            const std::size_t object = project.routindexes.size();
            if (lead >= 0 && object < project.objects.size() &&
                project.objects[object].depth <= RoutingKeepOutLimit) {
                return fault(CadReadError::BadRoutIndex);
            }
            project.routindexes.push_back(lead);
            continue;
        }
        if (section == Section::Objects && lead == RoutMarker) {
            section = Section::Routs;
            continue;
        }
        if (section == Section::Routs && lead == RoutIndexMarker) {
            section = Section::Indexes;
            continue;
        }
        const KindFields layout = objectFields(lead);
        if (layout.count == 0) {
            continue; // no object kind: skipped
        }
        std::vector<ObjectRecord>& target =
            section == Section::Objects ? project.objects : project.routs;
        if (target.size() >= static_cast<std::size_t>(ObjectCapacity)) {
            return fault(CadReadError::TooManyRecords);
        }
        ObjectRecord record;
        const CadReadError error =
            readObject(lead, layout, fields, section == Section::Routs, record);
        if (error != CadReadError::None) {
            return fault(error);
        }
        target.push_back(record);
    }
    return CadReadError::None;
}

// ---- the sum as saved again

// The checksum pass over the project as the saving commands write it: every number in file order,
// each as "%d", "%f" or "%.20f" writes it, up to the first one equal to the end marker. The
// cost table's field is left out (the open program's own, a small number).
class SavedSum {
public:
    void whole(int32_t v) { add(double(v)); }
    void fixed(double v, int decimals) {
        char buffer[400];
        const auto r =
            std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals);
        double written = v;
        if (r.ec == std::errc()) {
            std::from_chars(buffer, r.ptr, written);
        }
        add(written);
    }
    // Whether the sum truncated toward zero fits 64 bits, as a checksum needs.
    bool fits() const {
        const long double t = std::trunc(sum);
        return std::isfinite(t) && t >= -9223372036854775808.0L && t <= 9223372036854775807.0L;
    }

private:
    void add(double v) {
        if (ended) {
            return;
        }
        sum += static_cast<long double>(v);
        ended = v == double(EndMarker);
    }
    long double sum = 0.0L;
    bool ended = false;
};

void sumRecord(const ObjectRecord& r, SavedSum& sum) {
    const KindFields layout = objectFields(r.objtype);
    sum.whole(r.objtype);
    for (std::size_t i = 0; i < layout.count; ++i) {
        const FieldSlot& slot = layout.slots[i];
        if (slot.whole != nullptr) {
            sum.whole(r.*slot.whole);
        } else {
            sum.fixed(r.*slot.decimal, slot.decimals);
        }
    }
}

bool sumFitsAsSaved(const CadProject& p) {
    SavedSum sum;
    if (p.hasheader) {
        const CadHeader& h = p.header;
        sum.whole(h.materialcode), sum.fixed(h.thickness, 6), sum.whole(h.colourindex);
        sum.fixed(h.workwidth, 6), sum.fixed(h.workheight, 6), sum.whole(h.smoothedges ? 1 : 0);
        sum.whole(CadHeaderTag);
    }
    sum.whole(ObjectsMarker);
    for (const ObjectRecord& r : p.objects) {
        sumRecord(r, sum);
    }
    sum.whole(RoutMarker);
    for (const ObjectRecord& r : p.routs) {
        sumRecord(r, sum);
    }
    sum.whole(RoutIndexMarker);
    for (std::size_t k = 0; k < p.objects.size(); ++k) {
        sum.whole(k < p.routindexes.size() ? p.routindexes[k] : -1);
    }
    sum.whole(EndMarker);
    return sum.fits();
}

} // namespace

// ---- entry points

CadReadResult readCadProject(std::istream& in, CadHeaderUse header) {
    TraceScope trace("readCadProject");
    CadReadResult result;
    if (!in || in.rdbuf() == nullptr) {
        result.error = CadReadError::NotOpen;
        return result;
    }
    if (!verifyCheckSum(in)) {
        result.error = CadReadError::CheckSum;
        return result;
    }
    in.clear();
    in.seekg(0, std::ios::beg);
    if (!in) {
        result.error = CadReadError::CheckSum;
        return result;
    }
    CadProject project;
    result.error = readBody(in, header, project, result.line);
    // A number equal to the end marker that the saving commands do not write back (a header field
    // they rewrite, a skipped line) ended the checksum early: what followed was never summed.
    if (result.ok() && !sumFitsAsSaved(project)) {
        result.error = CadReadError::NoChecksumAsSaved;
    }
    if (result.ok()) {
        result.project = std::move(project);
    }
    return result;
}

CadReadResult readCadProject(const std::string& path, CadHeaderUse header) {
    // Only a plain file is a project.
    std::ifstream in;
    if (IsPlainFile(path)) {
        in.open(path, std::ios::binary);
    }
    if (!in.is_open()) {
        CadReadResult result;
        result.error = CadReadError::NotOpen;
        return result;
    }
    return readCadProject(in, header);
}
