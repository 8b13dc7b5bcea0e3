// The ".cad" writer: the lines of a project formatted without the C library's locale ("." as the
// decimal separator whatever LC_NUMERIC says), summed as they are written, sealed with the
// checksum and renamed over the target; then the adapter that gathers the live project.
#include "files/cadwriter.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Mivelta1.h"
#include "files/checksum.h"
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

// The open file: text gathered in chunks, summed and written; the first failure is kept.
class CadOutput {
public:
    explicit CadOutput(int fd) : fd(fd) {}

    void put(const std::string& text) {
        pending += text;
        if (pending.size() >= ChunkSize) {
            flush();
        }
    }
    bool flush() {
        scanner.feed(pending);
        const bool ok = writeAll(pending.data(), pending.size());
        pending.clear();
        return ok;
    }
    // Written as is, not summed: the checksum itself.
    bool putUnsummed(const std::string& text) { return writeAll(text.data(), text.size()); }

    CheckSumScanner scanner;
    int syserror = 0;

private:
    static constexpr std::size_t ChunkSize = 1 << 16;

    bool writeAll(const char* data, std::size_t size) {
        while (size > 0 && syserror == 0) {
            const ssize_t n = ::write(fd, data, size);
            if (n < 0) {
                if (errno != EINTR) {
                    syserror = errno;
                }
                continue;
            }
            if (n == 0) {
                syserror = EIO;
                break;
            }
            data += n;
            size -= static_cast<std::size_t>(n);
        }
        return syserror == 0;
    }

    int fd;
    std::string pending;
};

// Formats the whole project into the output, checksum last. Stops at the first fault.
CadWriteResult writeText(CadOutput& out, const CadProject& project, int32_t costtableid) {
    CadWriteResult result;
    auto emit = [&](LineText& line) {
        if (!line.end()) {
            result.error = line.error;
            return false;
        }
        out.put(line.text);
        return out.syserror == 0;
    };
    auto marker = [&](int32_t value) {
        LineText line;
        line.marker(value);
        return emit(line);
    };

    const CadHeader& h = project.header;
    LineText header;
    header.whole(h.materialcode), header.f(h.thickness), header.whole(h.colourindex);
    header.f(h.workwidth), header.f(h.workheight), header.whole(h.smoothedges ? 1 : 0);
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

// Where the text goes: the file a symbolic link names, and whether it is replaced by renaming.
struct Target {
    std::string path;
    bool replace = true;  // a regular file or none: write beside it and rename
    bool existed = false; // a regular file: its permissions carry over
    mode_t mode = 0;
};

bool findTarget(const std::string& path, Target& target, int& syserror) {
    target.path = path;
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            target.path = real;
            std::free(real);
        }
    }
    if (::stat(target.path.c_str(), &st) == 0) {
        target.replace = S_ISREG(st.st_mode);
        target.existed = target.replace;
        target.mode = st.st_mode & 07777;
        return true;
    }
    if (errno == ENOENT) {
        return true;
    }
    syserror = errno; // e.g. a parent that is a regular file
    return false;
}

// Creates a new hidden file beside the target; -1 when that is impossible.
int createTemporary(const std::string& target, std::string& name, int& syserror) {
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    // Kept short so that a long name still leaves room for the suffix.
    const std::string base =
        (slash == std::string::npos ? target : target.substr(slash + 1)).substr(0, 100);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder + "." + base + "." + std::to_string(::getpid()) + "-" +
               std::to_string(counter++) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    syserror = errno;
    return -1;
}

} // namespace

// ---- entry points

CadWriteResult writeCadProject(const std::string& path, const CadProject& project,
                               int32_t costtableid) {
    TraceScope trace("writeCadProject");
    CadWriteResult result;
    Target target;
    if (path.empty() || !findTarget(path, target, result.syserror)) {
        result.error = CadWriteError::NotOpen;
        result.syserror = path.empty() ? ENOENT : result.syserror;
        return result;
    }
    std::string temporary;
    const int fd = target.replace ? createTemporary(target.path, temporary, result.syserror)
                                  : ::open(target.path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        result.error = CadWriteError::NotOpen;
        result.syserror = target.replace ? result.syserror : errno;
        return result;
    }

    CadOutput out(fd);
    result = writeText(out, project, costtableid);
    if (result.ok() && out.syserror != 0) {
        result.error = CadWriteError::WriteFailed;
        result.syserror = out.syserror;
    }
    auto failIo = [&](int error) {
        if (result.ok()) {
            result.error = CadWriteError::WriteFailed;
            result.syserror = error;
        }
    };
    if (result.ok() && target.replace) {
        if (target.existed && ::fchmod(fd, target.mode) != 0) {
            failIo(errno);
        }
        if (::fsync(fd) != 0) {
            failIo(errno);
        }
    }
    if (::close(fd) != 0) {
        failIo(errno);
    }
    if (target.replace) {
        if (result.ok() && ::rename(temporary.c_str(), target.path.c_str()) != 0) {
            failIo(errno);
        }
        if (!result.ok()) {
            ::unlink(temporary.c_str());
        }
    }
    return result;
}

// ---- the live project

CadProject cadProjectOfDocument(const TForm_Mivelta& form) {
    CadProject project;
    project.hasheader = true;
    CadHeader& h = project.header;
    h.materialcode = designattr.materialcode;
    h.thickness = designattr.thickness;
    h.colourindex = designattr.colourindex;
    // The file always holds centimetres.
    const double tocm = unitconv.metric ? 1.0 : 2.54;
    h.workwidth = form.workwidth * tocm;
    h.workheight = form.workheight * tocm;
    h.smoothedges = form.smoothedges;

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
