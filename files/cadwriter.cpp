// The ".cad" writer: the lines of a project formatted without the C library's locale ("." as the
// decimal separator whatever LC_NUMERIC says), summed as they are written, sealed with the
// checksum and renamed over the target; then the adapter that gathers the live project.
#include "files/cadwriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "app/Mivelta1.h"
#include "files/checksum.h"
#include "files/safefile.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"
#include "settings/C_select.h"

const char* cadWriteErrorText(CadWriteError error) {
    switch (error) {
    case CadWriteError::None:
        return "written";
    case CadWriteError::NotOpen:
        return "cannot be created or opened";
    case CadWriteError::WriteFailed:
        return "write, flush, close or rename failed";
    case CadWriteError::LongLine:
        return "line too long for the readers";
    case CadWriteError::NotFinite:
        return "value infinite or not a number";
    case CadWriteError::CheckSum:
        return "sum has no valid checksum";
    }
    return "unknown";
}

namespace {

// ---- one line of text

// Builds a line field by field: "%d", "%f" and "%.20f" as printf writes them in the C locale
// (to_chars gives the exact decimal expansion, ties to even, as glibc's printf does).
class LineText {
public:
    void whole(int32_t value) {
        separate();
        char buffer[16];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.append(buffer, r.ptr);
    }
    void fixed(double value, int decimals) {
        separate();
        if (!std::isfinite(value)) {
            fault(CadWriteError::NotFinite);
            return;
        }
        // The largest double has 309 integer digits; sign, point and 20 decimals fit beside.
        char buffer[400];
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, value,
                                     std::chars_format::fixed, decimals);
        if (r.ec != std::errc()) {
            fault(CadWriteError::LongLine);
            return;
        }
        text.append(buffer, r.ptr);
    }
    void f(double value) { fixed(value, 6); }
    void f20(double value) { fixed(value, 20); }

    // The markers and rout indexes: "%d \n".
    void marker(int32_t value) {
        whole(value);
        text += ' ';
    }

    // Ends the line; false (with the fault set) when it is longer than the readers take.
    bool end() {
        if (text.size() > CadLineLimit) {
            fault(CadWriteError::LongLine);
        }
        text += '\n';
        return error == CadWriteError::None;
    }

    std::string text;
    CadWriteError error = CadWriteError::None;

private:
    void separate() {
        if (!text.empty()) {
            text += ' ';
        }
    }
    void fault(CadWriteError e) {
        if (error == CadWriteError::None) {
            error = e;
        }
    }
};

bool knownKind(int32_t kind) {
    return kind == ObjPoint || kind == ObjLine || kind == ObjCircle || kind == ObjSpline ||
           kind == ObjRotatedSpline;
}

// The object line of a record of a known kind: the kind, then its fields in the format's order.
void objectLine(const ObjectRecord& r, LineText& line) {
    line.whole(r.objtype);
    switch (r.objtype) {
    case ObjPoint:
        line.whole(r.x1), line.whole(r.y1);
        line.f(r.diameter), line.f(r.depth);
        line.whole(r.tapnumber);
        break;
    case ObjLine:
        line.whole(r.x1), line.whole(r.y1), line.whole(r.x2), line.whole(r.y2);
        line.f(r.diameter), line.f(r.depth);
        break;
    case ObjCircle:
        line.whole(r.x3), line.whole(r.y3), line.whole(r.x1), line.whole(r.y1);
        line.whole(r.x2), line.whole(r.y2);
        line.whole(r.radius), line.whole(r.angle1), line.whole(r.angle2);
        line.f(r.diameter), line.f(r.depth);
        break;
    case ObjSpline:
        line.whole(r.x1), line.whole(r.y1), line.whole(r.x3), line.whole(r.y3);
        line.whole(r.x2), line.whole(r.y2);
        line.f20(r.coefa), line.f20(r.coefb), line.f20(r.coefc);
        line.f(r.diameter), line.f(r.depth);
        break;
    case ObjRotatedSpline:
        line.whole(r.x1), line.whole(r.y1), line.whole(r.x3), line.whole(r.y3);
        line.whole(r.x2), line.whole(r.y2);
        line.whole(r.radius), line.whole(r.angle1), line.whole(r.angle2);
        line.f20(r.coefa), line.f20(r.coefb), line.f20(r.coefc);
        line.f(r.diameter), line.f(r.depth);
        break;
    default:
        break;
    }
}

// ---- the file

// The open file: text gathered in chunks and summed before it goes to the safe file.
class CadOutput {
public:
    explicit CadOutput(SafeFile& file) : file(file) {}

    void put(const std::string& text) {
        pending += text;
        if (pending.size() >= ChunkSize) {
            flush();
        }
    }
    bool flush() {
        scanner.feed(pending);
        const bool ok = file.write(pending);
        pending.clear();
        return ok;
    }
    // Written as is, not summed: the checksum itself.
    bool putUnsummed(const std::string& text) { return file.write(text); }
    bool good() const { return file.good(); }

    CheckSumScanner scanner;

private:
    static constexpr std::size_t ChunkSize = 1 << 16;

    SafeFile& file;
    std::string pending;
};

// The header's project fields: material code, thickness, colour, work width and height (cm),
// smooth edges.
void headerFields(const CadHeader& h, LineText& line) {
    line.whole(h.materialcode), line.f(h.thickness), line.whole(h.colourindex);
    line.f(h.workwidth), line.f(h.workheight), line.whole(h.smoothedges ? 1 : 0);
}

// Formats the whole project into the output, checksum last. Stops at the first fault.
CadWriteResult writeText(CadOutput& out, const CadProject& project, int32_t costtableid) {
    CadWriteResult result;
    auto emit = [&](LineText& line) {
        if (!line.end()) {
            result.error = line.error;
            return false;
        }
        out.put(line.text);
        return out.good();
    };
    auto marker = [&](int32_t value) {
        LineText line;
        line.marker(value);
        return emit(line);
    };

    LineText header;
    headerFields(project.header, header);
    header.whole(CadHeaderTag), header.whole(costtableid);
    if (!emit(header) || !marker(ObjectsMarker)) {
        return result;
    }
    for (const ObjectRecord& r : project.objects) {
        if (knownKind(r.objtype)) {
            LineText line;
            objectLine(r, line);
            if (!emit(line)) {
                return result;
            }
        }
    }
    if (!marker(RoutMarker)) {
        return result;
    }
    // Where each rout object lands in the file, -1 when it is skipped.
    std::vector<int32_t> routplace(project.routs.size(), -1);
    int32_t written = 0;
    for (std::size_t k = 0; k < project.routs.size(); ++k) {
        const ObjectRecord& r = project.routs[k];
        if (knownKind(r.objtype)) {
            LineText line;
            objectLine(r, line);
            if (!emit(line)) {
                return result;
            }
            routplace[k] = written++;
        }
    }
    if (!marker(RoutIndexMarker)) {
        return result;
    }
    for (std::size_t i = 0; i < project.objects.size(); ++i) {
        if (!knownKind(project.objects[i].objtype)) {
            continue;
        }
        const int32_t v = i < project.routindexes.size() ? project.routindexes[i] : -1;
        const bool names = v >= 0 && static_cast<std::size_t>(v) < routplace.size();
        if (!marker(names ? routplace[static_cast<std::size_t>(v)] : -1)) {
            return result;
        }
    }
    if (!marker(EndMarker) || !out.flush()) {
        return result;
    }
    out.scanner.finish();
    const int32_t sum = out.scanner.result();
    if (sum == CheckSumFailed) {
        result.error = CadWriteError::CheckSum;
        return result;
    }
    out.putUnsummed(std::to_string(sum));
    return result;
}

} // namespace

// ---- entry points

CadWriteResult writeCadProject(const std::string& path, const CadProject& project,
                               int32_t costtableid) {
    TraceScope trace("writeCadProject");
    CadWriteResult result;
    SafeFile file(path);
    if (!file.isOpen()) {
        result.error = CadWriteError::NotOpen;
        result.syserror = file.syserror();
        return result;
    }
    CadOutput out(file);
    result = writeText(out, project, costtableid);
    if (!result.ok()) {
        file.abandon();
        return result;
    }
    if (!file.commit()) {
        result.error = CadWriteError::WriteFailed;
        result.syserror = file.syserror();
    }
    return result;
}

// ---- the live project

std::string cadHeaderText(const CadHeader& header) {
    LineText line;
    headerFields(header, line);
    return line.text;
}

CadHeader cadHeaderOfDocument(const TForm_Mivelta& form) {
    CadHeader h;
    h.materialcode = designattr.materialcode;
    h.thickness = designattr.thickness;
    h.colourindex = designattr.colourindex;
    // The file always holds centimetres.
    const double tocm = unitconv.metric ? 1.0 : 2.54;
    h.workwidth = form.workwidth * tocm;
    h.workheight = form.workheight * tocm;
    h.smoothedges = form.smoothedges;
    return h;
}

CadProject cadProjectOfDocument(const TForm_Mivelta& form) {
    CadProject project;
    project.hasheader = true;
    project.header = cadHeaderOfDocument(form);

    const int32_t objnum = std::clamp(form.objnum, 0, ObjectCapacity);
    const int32_t tracecnt = std::clamp(form.tracecnt, 0, ObjectCapacity);
    project.objects.assign(ObjectArray, ObjectArray + objnum);
    project.routs.assign(RoutObjectArray, RoutObjectArray + tracecnt);
    project.routindexes.resize(static_cast<std::size_t>(objnum));
    for (int32_t i = 0; i < objnum; ++i) {
        project.routindexes[static_cast<std::size_t>(i)] =
            RoutedFlagArray[i] ? RoutIndexArray[i] : -1;
    }
    return project;
}

CadWriteResult writecadprojectfunc(const TForm_Mivelta& form, const std::string& path) {
    TraceScope trace("writecadprojectfunc");
    return writeCadProject(path, cadProjectOfDocument(form), form.costtableid);
}
