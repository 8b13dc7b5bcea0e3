// The G-code scanner: one pass over the lines with the modal state carried from line to line,
// each line's words read into single-precision values and its motion applied at the line's end;
// the duplicate search finds earlier elements through an index of their words.
#include "files/gcodescan.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include "files/cadfile.h"
#include "files/plainfile.h"
#include "model/objectstore.h"
#include "model/trace.h"
#include "model/unitconv.h"

const char* gcodeScanErrorText(GCodeScanError error) {
    switch (error) {
    case GCodeScanError::None:
        return "scanned";
    case GCodeScanError::LongLine:
        return "line too long";
    case GCodeScanError::BadValue:
        return "value not finite or beyond the machine's coordinate range";
    case GCodeScanError::ArcEndOnCentre:
        return "arc ends on its centre";
    case GCodeScanError::TooManyElements:
        return "more elements than the store holds";
    }
    return "unknown";
}

bool GCodeLineCursor::next(std::string_view& line) {
    if (rest_.empty()) {
        return false;
    }
    const std::size_t end = rest_.find('\n');
    const std::size_t length = end == std::string_view::npos ? rest_.size() : end + 1;
    line = rest_.substr(0, length);
    rest_.remove_prefix(length);
    return true;
}

namespace {

// Memory taken for a file's text before it is read; a larger file grows it as it comes.
constexpr std::size_t ReserveLimit = std::size_t(64) << 20;

} // namespace

bool ReadGCodeFile(const std::string& path, std::string& text) {
    TraceScope trace("ReadGCodeFile");
    text.clear();
    if (!IsPlainFile(path)) {
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    // The size is only a hint: a file that grows meanwhile is read to the end it then has.
    struct stat st;
    if (::fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) {
        text.reserve(std::min(static_cast<std::size_t>(st.st_size), ReserveLimit));
    }
    // A line too long for the import refuses the file, so reading stops after it: a file
    // without line ends (a picture or an archive chosen by mistake) is not taken into memory
    // whole. A line's "\r" may come on top of the limit.
    std::size_t linelength = 0; // characters of the last line so far, its "\n" not counted
    char chunk[1 << 16];
    std::size_t got = 0;
    while (linelength <= GCodeLineLimit + 1 &&
           (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        text.append(chunk, got);
        for (std::size_t k = 0; k < got && linelength <= GCodeLineLimit + 1;) {
            const void* end = std::memchr(chunk + k, '\n', got - k);
            const std::size_t next =
                end == nullptr ? got : std::size_t(static_cast<const char*>(end) - chunk);
            linelength += next - k;
            if (end != nullptr && linelength <= GCodeLineLimit + 1) {
                linelength = 0;
            }
            k = next + 1;
        }
    }
    const bool read = std::ferror(file) == 0;
    std::fclose(file);
    if (!read) {
        text.clear();
    }
    return read;
}

// ---- the duplicate search

DrawingWordsIndex::Words DrawingWordsIndex::wordsOf(const ObjectRecord& r) {
    return {{r.x1, r.y1, r.x2, r.y2, r.x3, r.y3, r.radius, r.angle1, r.angle2, r.objtype}};
}

bool DrawingWordsIndex::Words::operator==(const Words& o) const {
    return std::equal(std::begin(w), std::end(w), std::begin(o.w));
}

std::size_t DrawingWordsIndex::WordsHash::operator()(const Words& k) const {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (const int32_t word : k.w) {
        h ^= static_cast<uint32_t>(word);
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    }
    return static_cast<std::size_t>(h);
}

int32_t DrawingWordsIndex::alreadyindwgobjfunc(const ObjectRecord& candidate) const {
    const auto found = first_.find(wordsOf(candidate));
    return found == first_.end() ? -1 : found->second;
}

void DrawingWordsIndex::add(const ObjectRecord& object, int32_t index) {
    first_.try_emplace(wordsOf(object), index);
}

// ---- the scanner

namespace {

// A word value at or above this counts as absent; Absent is what a word holds before it is read.
constexpr float AbsentLimit = 999999.0f;
constexpr float Absent = 1000000.0f;
// Machine units per centimetre in single precision (14400 / 2.54), and as depths divide by it.
constexpr float UnitsPerCmSingle = 5669.2915f;
constexpr double UnitsPerCmDepth = 5669.2915;
constexpr double TravelDepthCm = 0.000001; // the lathe export moves along an object this shallow
// Below these a displacement is no movement, an arc offset as written is none, and a vector
// component counts as zero for the angle.
constexpr double NoMovement = 1e-9;
constexpr double NoOffset = 1e-9;
constexpr double NoComponent = 1e-6;
// Below this fraction of the start's coordinates an arc's end lies where its words put the start:
// the sums of single-precision products leave no more.
constexpr double WordsNoise = 1e-6;
// An end point nearer its centre than this rounds onto it: its angle is noise.
constexpr double EndOnCentre = 0.5;
// An arc whose written end lies this near its circle ends where the tool ends, so that the cut
// after it goes on from its end: the exports turn an arc about its centre from a start that may
// lie two units off its circle, to an end rounded to whole units, and words printed to four
// decimals of an inch leave as much. One further off (the machine would cut a spiral there) ends
// on its circle.
constexpr double EndOnCircle = 4.0;

enum class Motion { None, Rapid, Linear, Clockwise, CounterClockwise };

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

char upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// `v` narrowed to single precision; false when it is not finite or beyond a float's range.
bool toSingle(double v, float& out) {
    if (!(std::fabs(v) <= double(FLT_MAX))) {
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

// Whether `s` continues at `at` with `word`, in either case.
bool startsWithWord(std::string_view s, std::size_t at, std::string_view word) {
    if (s.size() - at < word.size()) {
        return false;
    }
    for (std::size_t k = 0; k < word.size(); ++k) {
        if (upper(s[at + k]) != word[k]) {
            return false;
        }
    }
    return true;
}

// The number that starts at `at`, as the C library's atof reads it: an optional sign, digits
// with an optional fraction and exponent, or "inf" and "nan"; no digits at all read as 0. False
// when the value is not finite (also after an overflow).
bool readNumber(std::string_view s, std::size_t at, double& value) {
    std::size_t p = at;
    bool negative = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) {
        negative = s[p] == '-';
        ++p;
    }
    if (startsWithWord(s, p, "INF") || startsWithWord(s, p, "NAN")) {
        return false;
    }
    const std::size_t start = p;
    std::size_t digits = 0;
    std::size_t intdigits = 0; // integer digits after the leading zeros
    std::size_t leadzeros = 0; // zeros of the fraction before its first other digit, no integer
    bool nonzero = false;
    while (p < s.size() && isDigit(s[p])) {
        nonzero = nonzero || s[p] != '0';
        intdigits += nonzero ? 1 : 0;
        ++digits;
        ++p;
    }
    if (p < s.size() && s[p] == '.') {
        ++p;
        while (p < s.size() && isDigit(s[p])) {
            if (!nonzero) {
                nonzero = s[p] != '0';
                leadzeros += nonzero ? 0 : 1;
            }
            ++digits;
            ++p;
        }
    }
    if (digits == 0) {
        value = 0.0;
        return true;
    }
    int64_t exponent = 0;
    if (p < s.size() && (s[p] == 'e' || s[p] == 'E')) {
        std::size_t q = p + 1;
        bool expnegative = false;
        if (q < s.size() && (s[q] == '+' || s[q] == '-')) {
            expnegative = s[q] == '-';
            ++q;
        }
        if (q < s.size() && isDigit(s[q])) {
            while (q < s.size() && isDigit(s[q])) {
                exponent = std::min<int64_t>(exponent * 10 + (s[q] - '0'), 1000000);
                ++q;
            }
            exponent = expnegative ? -exponent : exponent;
            p = q;
        }
    }
    double magnitude = 0.0;
    const auto parsed =
        std::from_chars(s.data() + start, s.data() + p, magnitude, std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Out of a double's range: too large is not finite, too small is 0 (as atof).
        const int64_t decimals =
            intdigits > 0 ? int64_t(intdigits) + exponent : exponent - int64_t(leadzeros);
        if (decimals > 0) {
            return false;
        }
        magnitude = 0.0;
    } else if (parsed.ec != std::errc() || !std::isfinite(magnitude)) {
        return false;
    }
    value = negative ? -magnitude : magnitude;
    return true;
}

// The word values of one line, by their meaning in the drawing (after the lathe mapping).
struct Words {
    float x = Absent;
    float y = Absent;
    float z = Absent;
    float i = Absent;
    float j = Absent;
};

bool present(float v) {
    return v < AbsentLimit;
}

// A present word in machine units.
struct Axis {
    bool present = false;
    double units = 0.0; // the single-precision product, not rounded
};

class Scanner {
public:
    Scanner(const GCodeScanSettings& settings, GCodeScanResult& result)
        : settings_(settings), result_(result) {
        if (!settings.lathemode) {
            index_.reserve(1024);
        }
    }

    void scan(std::string_view text) {
        std::vector<GCodeLineMark>& marks = result_.marks;
        marks.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
        GCodeLineCursor lines(text);
        std::string_view line;
        int64_t number = 0;
        while (lines.next(line)) {
            ++number;
            if (!line.empty() && line.back() == '\n') {
                line.remove_suffix(1);
            }
            if (!line.empty() && line.back() == '\r') {
                line.remove_suffix(1);
            }
            if (line.size() > GCodeLineLimit) {
                fail(GCodeScanError::LongLine);
            } else {
                marks.push_back(GCodeLineMark::None);
                scanLine(line);
            }
            if (error_ != GCodeScanError::None) {
                result_.error = error_;
                result_.line = number;
                result_.project = CadProject{};
                result_.marks.clear();
                result_.marks.shrink_to_fit();
                return;
            }
        }
        CadProject& project = result_.project;
        project.routindexes.resize(project.objects.size());
        for (std::size_t k = 0; k < project.routindexes.size(); ++k) {
            project.routindexes[k] = static_cast<int32_t>(k);
        }
    }

private:
    const GCodeScanSettings& settings_;
    GCodeScanResult& result_;
    DrawingWordsIndex index_;
    GCodeScanError error_ = GCodeScanError::None;

    // ---- modal state
    bool absolute_ = false;
    bool millimetre_ = true;
    // After G90.1 an arc's I and J (lathe: I and K) give its centre itself, until a G91.1.
    bool absolutecentres_ = false;
    // Where the words put the tool, as the machine sums them (machine units, not rounded), and
    // that rounded: the coordinates every element reads. Rounding each incremental word instead
    // would drift from the machine by up to half a unit a block.
    double exactx_ = 0.0, exacty_ = 0.0, exactz_ = 0.0;
    int32_t x_ = 0, y_ = 0, z_ = 0;
    int32_t rapidheight_ = 0;
    bool referenceset_ = false;
    double reference_ = 0.0; // cm
    bool comment_ = false;

    // ---- the line being scanned: its motion, its word values, then those in machine units
    Motion motion_ = Motion::None;
    Words words_;
    Axis x, y, z, i, j;

    void fail(GCodeScanError error) {
        if (error_ == GCodeScanError::None) {
            error_ = error;
        }
    }

    // ---- words

    void scanLine(std::string_view line) {
        motion_ = Motion::None;
        words_ = Words{};
        int distance = 0; // 90, 91 or 0
        int unit = 0;     // 20, 21 or 0
        int centres = 0;  // 90 (G90.1), 91 (G91.1) or 0
        std::size_t p = 0;
        while (p < line.size() && error_ == GCodeScanError::None) {
            if (comment_) {
                const std::size_t close = line.find(')', p);
                if (close == std::string_view::npos) {
                    break; // the comment goes on in the next line
                }
                comment_ = false;
                p = close + 1;
                continue;
            }
            const std::size_t at = line.find_first_of("()NGMFngmf;", p);
            if (at == std::string_view::npos || line[at] == ';') {
                break; // a ";" comment takes the rest of the line
            }
            p = at + 1;
            const char c = upper(line[at]);
            if (c == '(') {
                comment_ = true;
            } else if (c == ')') {
                comment_ = false;
            } else if (c == 'G') {
                p = gWord(line, p, distance, unit, centres);
            }
            // N, F and M words (and the S after M03 or M04) change nothing.
        }
        if (error_ != GCodeScanError::None) {
            return;
        }
        if (distance != 0) {
            absolute_ = distance == 90;
        }
        if (unit != 0) {
            millimetre_ = unit == 21;
        }
        if (centres != 0) {
            absolutecentres_ = centres == 90;
        }
        if (motion_ == Motion::None) {
            return;
        }
        // Every coordinate word the motion reads, in this line's unit; one beyond the machine's
        // range refuses the file even where the block makes nothing.
        x = axis(words_.x);
        y = axis(words_.y);
        z = axis(words_.z);
        i = axis(words_.i);
        j = axis(words_.j);
        if (error_ != GCodeScanError::None) {
            return;
        }
        switch (motion_) {
        case Motion::None:
            break;
        case Motion::Rapid:
            rapid();
            break;
        case Motion::Linear:
            linear();
            break;
        case Motion::Clockwise:
        case Motion::CounterClockwise:
            arc();
            break;
        }
    }

    // The G word whose letter ends before `p`; returns where scanning goes on.
    std::size_t gWord(std::string_view line, std::size_t p, int& distance, int& unit,
                      int& centres) {
        while (p < line.size() && line[p] == ' ') {
            ++p;
        }
        const char c0 = p < line.size() ? line[p] : '\0';
        const char c1 = p + 1 < line.size() ? line[p + 1] : '\0';
        const bool two = c0 == '0' && isDigit(c1);
        const char code = two ? c1 : (isDigit(c1) ? '\0' : c0);
        if (c0 == '9' && (c1 == '0' || c1 == '1')) {
            // G90.1 and G91.1 set how arc centres are given, not the distance mode; other
            // decimals of G90 and G91 are passed over.
            const bool decimal = p + 3 < line.size() && line[p + 2] == '.' && isDigit(line[p + 3]);
            if (!decimal) {
                distance = c1 == '0' ? 90 : 91;
                return p + 2;
            }
            std::size_t q = p + 4;
            while (q < line.size() && line[q] == '0') {
                ++q;
            }
            if (line[p + 3] == '1' && (q == line.size() || !isDigit(line[q]))) {
                centres = c1 == '0' ? 90 : 91;
            }
            return q;
        }
        if (c0 == '2' && (c1 == '0' || c1 == '1')) {
            unit = c1 == '0' ? 20 : 21;
            return p + 2;
        }
        if (two && c1 > '4') {
            return p; // G05 ... G09: passed over
        }
        Motion motion = Motion::None;
        switch (code) {
        case '0':
            motion = Motion::Rapid;
            break;
        case '1':
            motion = Motion::Linear;
            break;
        case '2':
            motion = Motion::Clockwise;
            break;
        case '3':
            motion = Motion::CounterClockwise;
            break;
        default:
            return p; // a dwell (with its P word) or any other G word: passed over
        }
        if (motion_ != Motion::None) {
            return p; // only the first motion word of a line counts
        }
        motion_ = motion;
        const std::size_t after = p + (two ? 2 : 1);
        readCoordinates(line, after);
        return after;
    }

    // The coordinate words of the motion just taken, from `p` just after its G number.
    void readCoordinates(std::string_view line, std::size_t p) {
        const bool arc = motion_ == Motion::Clockwise || motion_ == Motion::CounterClockwise;
        std::size_t q = p;
        while (q < line.size() && line[q] == ' ') {
            ++q;
        }
        if (q < line.size() && upper(line[q]) == 'X') {
            take('X', line, q);
        }
        // The first occurrence of each other letter outside comments: a "( ... )" on the line is
        // passed over and the words after it still count; an unclosed "(" or a ";" ends them.
        const char* const letters = arc ? "YZRIJK" : "YZA";
        for (const char* l = letters; *l != '\0' && error_ == GCodeScanError::None; ++l) {
            for (std::size_t k = p; k < line.size() && line[k] != ';'; ++k) {
                if (line[k] == '(') {
                    k = line.find(')', k + 1);
                    if (k == std::string_view::npos) {
                        break;
                    }
                } else if (upper(line[k]) == *l) {
                    take(*l, line, k);
                    break;
                }
            }
        }
    }

    // Reads the value after the letter at `at` into the word it feeds.
    void take(char letter, std::string_view line, std::size_t at) {
        std::size_t p = at + 1;
        while (p < line.size() && line[p] == ' ') {
            ++p;
        }
        double value = 0.0;
        float single = 0.0f;
        if (p < line.size() &&
            (isDigit(line[p]) || line[p] == '+' || line[p] == '-' || line[p] == '.')) {
            if (!readNumber(line, p, value) || !toSingle(value, single)) {
                fail(GCodeScanError::BadValue);
                return;
            }
        }
        const bool lathe = settings_.lathemode;
        // The lathe's X axis runs along the drawing's y and its Z along x; exchanging the axes
        // swaps the drawing's x and y on either machine.
        const bool swap = lathe != settings_.invertxy;
        switch (letter) {
        case 'X':
            (swap ? words_.y : words_.x) = single;
            break;
        case 'Y':
            (lathe ? words_.z : settings_.invertxy ? words_.x : words_.y) = single;
            break;
        case 'Z':
            (lathe ? (settings_.invertxy ? words_.y : words_.x) : words_.z) = single;
            break;
        case 'I':
            (swap ? words_.j : words_.i) = single;
            break;
        case 'J':
            if (!lathe) {
                (settings_.invertxy ? words_.i : words_.j) = single;
            }
            break;
        case 'K':
            if (lathe) {
                (settings_.invertxy ? words_.j : words_.i) = single;
            }
            break;
        default:
            break; // A and R: no rotary axis, arcs only by their centre
        }
    }

    // ---- values in machine units

    Axis axis(float value) {
        Axis a;
        if (!present(value)) {
            return a;
        }
        a.present = true;
        // Each product is held in single precision, as the dialect's values are; one that a
        // float cannot hold is refused before it is narrowed.
        float units = 0.0f;
        int32_t rounded = 0;
        if (!toSingle(double(value) * (millimetre_ ? 0.1 : 2.54), units) ||
            !toSingle(double(units) * double(UnitsPerCmSingle), units) ||
            !RoundHalfAwayChecked(double(units), rounded)) {
            fail(GCodeScanError::BadValue);
        }
        a.units = double(units);
        return a;
    }

    // Where a present word puts the tool along its axis, not rounded.
    double target(const Axis& a, double exact) const {
        return absolute_ ? a.units : exact + a.units;
    }

    // Whether the word moves the rounded coordinate (one beyond the range moves; the update
    // refuses it).
    bool moves(const Axis& a, double exact, int32_t current) const {
        if (!a.present) {
            return false;
        }
        int32_t next = 0;
        if (!RoundHalfAwayChecked(target(a, exact), next)) {
            return true;
        }
        return std::fabs(double(next) - double(current)) > NoMovement;
    }

    void update(const Axis& a, double& exact, int32_t& current) {
        if (!a.present) {
            return;
        }
        const double next = target(a, exact);
        int32_t rounded = 0;
        if (!RoundHalfAwayChecked(next, rounded)) {
            fail(GCodeScanError::BadValue);
            return;
        }
        exact = next;
        current = rounded;
    }

    // ---- elements

    void startElement() {
        if (!referenceset_) {
            reference_ = rapidheight_ / UnitsPerCmDepth;
            referenceset_ = true;
        }
    }

    double depth() const { return std::fabs(z_ / UnitsPerCmDepth - reference_); }

    void mark(GCodeLineMark m) { result_.marks.back() = m; }

    // The element built in `drawing` (its rout object `rout`), with the diameter and depth.
    void complete(ObjectRecord drawing, ObjectRecord rout, GCodeLineMark kept,
                  GCodeLineMark duplicate) {
        const double d = depth();
        // Each height fits the machine units, but the depth between them need not: a drawing
        // holding it would be saved as a project that no longer opens.
        if (d > MaxCadLengthCm) {
            fail(GCodeScanError::BadValue);
            return;
        }
        drawing.diameter = rout.diameter = settings_.drilldiameter;
        drawing.depth = rout.depth = d;
        // A lathe program's heights are its Y words, which it seldom has: its cuts would come in
        // at no depth, and the lathe export turns an object at no depth into a rapid move along
        // the profile. A cut takes the depth of cut in force instead, as a drawn object does.
        if (settings_.lathemode && drawing.objtype != ObjPoint && d <= TravelDepthCm &&
            settings_.depthofcut > TravelDepthCm) {
            drawing.depth = rout.depth = settings_.depthofcut;
        }
        std::vector<ObjectRecord>& objects = result_.project.objects;
        if (!settings_.lathemode) {
            const int32_t earlier = index_.alreadyindwgobjfunc(drawing);
            if (earlier >= 0) {
                if (d > objects[size_t(earlier)].depth) {
                    objects[size_t(earlier)].depth = d;
                    result_.project.routs[size_t(earlier)].depth = d;
                }
                mark(duplicate);
                return;
            }
        }
        if (objects.size() >= static_cast<std::size_t>(ObjectCapacity)) {
            fail(GCodeScanError::TooManyElements);
            return;
        }
        if (!settings_.lathemode) {
            index_.add(drawing, int32_t(objects.size()));
        }
        objects.push_back(drawing);
        result_.project.routs.push_back(rout);
        mark(kept);
    }

    ObjectRecord pointHere() const {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjPoint;
        r.x1 = r.x2 = x_;
        r.y1 = r.y2 = y_;
        return r;
    }

    void completePoint() {
        const ObjectRecord point = pointHere();
        complete(point, point, GCodeLineMark::LineKept, GCodeLineMark::LineDuplicate);
    }

    void updatePosition() {
        update(x, exactx_, x_);
        update(y, exacty_, y_);
        update(z, exactz_, z_);
    }

    void rapid() {
        if (!(x.present || y.present || z.present)) {
            return;
        }
        const bool point = settings_.lathemode && (x.present || y.present);
        if (point) {
            startElement();
        }
        updatePosition();
        rapidheight_ = z_;
        if (point && error_ == GCodeScanError::None) {
            completePoint();
        }
    }

    void linear() {
        if (!(x.present || y.present || z.present)) {
            return;
        }
        if (moves(x, exactx_, x_) || moves(y, exacty_, y_)) {
            startElement();
            ObjectRecord line = EmptyObjectRecord;
            line.objtype = ObjLine;
            line.x1 = x_;
            line.y1 = y_;
            updatePosition();
            line.x2 = x_;
            line.y2 = y_;
            if (error_ == GCodeScanError::None) {
                complete(line, line, GCodeLineMark::LineKept, GCodeLineMark::LineDuplicate);
            }
            return;
        }
        // In milling a plunge (a move of z alone) drills a point; in lathe mode any such block
        // makes one.
        const bool point = settings_.lathemode || moves(z, exactz_, z_);
        if (point) {
            startElement();
        }
        updatePosition();
        if (point && error_ == GCodeScanError::None) {
            completePoint();
        }
    }

    // The angle of (u, v) in degrees, from -180 to 180.
    static double angleOf(double u, double v) {
        if (std::fabs(u) < NoComponent && v < 0.0) {
            return -90.0;
        }
        if (std::fabs(u) < NoComponent && v > 0.0) {
            return 90.0;
        }
        if (std::fabs(v) < NoComponent && u < 0.0) {
            return 180.0;
        }
        if (std::fabs(v) < NoComponent && u > 0.0) {
            return 0.0;
        }
        const double a = std::atan(std::fabs(v) / std::fabs(u)) * DegreesPerRadian;
        if (u > 0.0) {
            return v > 0.0 ? a : -a;
        }
        return v > 0.0 ? 180.0 - a : a - 180.0;
    }

    bool rounded(double v, int32_t& out) {
        if (!RoundHalfAwayChecked(v, out)) {
            fail(GCodeScanError::BadValue);
            return false;
        }
        return true;
    }

    void arc() {
        const bool g2 = motion_ == Motion::Clockwise;
        // Exchanged axes mirror the plane: a G2 block turns counter-clockwise in the drawing.
        const bool clockwise = g2 != settings_.invertxy;
        if (!x.present || !y.present || !i.present || !j.present) {
            return;
        }
        // (x, y) from the start S to the end, (i, j) from S to the centre, all as the machine
        // takes them: from where the words put the tool, not from its rounded coordinates.
        const double dx = absolute_ ? x.units - exactx_ : x.units;
        const double dy = absolute_ ? y.units - exacty_ : y.units;
        const double di = absolutecentres_ ? i.units - exactx_ : i.units;
        const double dj = absolutecentres_ ? j.units - exacty_ : j.units;
        // A centre on the start makes nothing: as written (from the start), or given where the
        // start lies, within what the sums of single-precision products leave.
        if (absolutecentres_
                ? std::hypot(di, dj) <=
                      WordsNoise * std::max({1.0, std::fabs(exactx_), std::fabs(exacty_)})
                : !(std::fabs(words_.i) > NoOffset || std::fabs(words_.j) > NoOffset)) {
            return;
        }
        const double u = dx - di, v = dy - dj;
        if (std::hypot(u, v) < EndOnCentre) {
            fail(GCodeScanError::ArcEndOnCentre);
            return;
        }
        const double endx = target(x, exactx_), endy = target(y, exacty_);
        int32_t wx = 0, wy = 0;
        if (!rounded(endx, wx) || !rounded(endy, wy)) {
            return;
        }
        const double r = std::sqrt(di * di + dj * dj);
        double a0 = angleOf(-di, -dj);
        double a1 = angleOf(u, v);
        // Afterwards a1 < a0 for G2 and a1 > a0 for G3: an end equal to the start is a circle.
        const auto turn = [clockwise](double& from, double& to) {
            if (clockwise && to >= from) {
                if (to >= 0.0) {
                    to -= 360.0;
                } else {
                    from += 360.0;
                }
            } else if (!clockwise && to <= from) {
                if (to <= 0.0) {
                    to += 360.0;
                } else {
                    from -= 360.0;
                }
            }
        };
        const double start0 = a0;
        turn(a0, a1);
        // An end that rounds onto the start makes a whole turn back to it when the words put it
        // there (the fractions of a unit that rounding leaves may not turn it into a sliver) or
        // just behind it. One just past the start is the sliver the machine cuts.
        // Incremental words are the displacement itself, free of the noise that coordinates as
        // large as the start's carry: only words of no displacement put the end on the start.
        const bool ontostart = wx == x_ && wy == y_;
        const double noise =
            absolute_ ? std::max({1.0, std::fabs(exactx_), std::fabs(exacty_)}) : 1.0;
        const bool samewords = std::hypot(dx, dy) <= WordsNoise * noise;
        const bool closed = ontostart && (samewords || std::fabs(a1 - a0) > 180.0);
        if (closed) {
            a0 = a1 = start0;
            turn(a0, a1);
        }
        int32_t radius = 0, cx = 0, cy = 0, ex = 0, ey = 0;
        if (!rounded(r, radius)) {
            return;
        }
        // A radius that rounds to nothing puts the computed end on the centre as well.
        if (radius == 0) {
            fail(GCodeScanError::ArcEndOnCentre);
            return;
        }
        const double centrex = exactx_ + di, centrey = exacty_ + dj;
        if (!rounded(centrex, cx) || !rounded(centrey, cy)) {
            return;
        }
        const double end = a1 * Pi / 180.0;
        if (closed || std::fabs(std::hypot(u, v) - r) <= EndOnCircle) {
            // The arc ends where the tool does, so the cut after it joins it.
            ex = wx, ey = wy;
        } else if (!rounded(centrex + r * std::cos(end), ex) ||
                   !rounded(centrey + r * std::sin(end), ey)) {
            return;
        }
        const int32_t angle0 = RoundHalfAway(a0 * 3600.0);
        int32_t angle1 = RoundHalfAway(a1 * 3600.0);
        // An arc shorter than the angles' step keeps its ends and one step: equal angles read as
        // a whole turn (DXF) or as no move at all (G-code).
        if (!closed && angle1 == angle0) {
            angle1 = clockwise ? angle0 - 1 : angle0 + 1;
        }

        startElement();
        ObjectRecord drawing = EmptyObjectRecord;
        drawing.objtype = ObjCircle;
        drawing.x3 = cx;
        drawing.y3 = cy;
        drawing.radius = radius;
        // Cut from S (a0) to E (a1); the rout object keeps that direction, the drawing object
        // runs towards increasing angles.
        ObjectRecord rout = drawing;
        rout.x1 = x_, rout.y1 = y_, rout.angle1 = angle0;
        rout.x2 = ex, rout.y2 = ey, rout.angle2 = angle1;
        if (clockwise) {
            drawing.x1 = ex, drawing.y1 = ey, drawing.angle1 = angle1;
            drawing.x2 = x_, drawing.y2 = y_, drawing.angle2 = angle0;
        } else {
            drawing = rout;
        }
        // The tool ends where the words put it, whatever the rounding of the arc: the moves after
        // it carry none of it.
        exactx_ = endx, exacty_ = endy;
        x_ = wx, y_ = wy;
        // A helical arc ends at its Z: it and the cuts after it have the depth the tool reaches.
        update(z, exactz_, z_);
        if (error_ != GCodeScanError::None) {
            return;
        }
        if (g2) {
            complete(drawing, rout, GCodeLineMark::CwKept, GCodeLineMark::CwDuplicate);
        } else {
            complete(drawing, rout, GCodeLineMark::CcwKept, GCodeLineMark::CcwDuplicate);
        }
    }
};

} // namespace

GCodeScanResult ScanGCode(std::string_view text, const GCodeScanSettings& settings) {
    TraceScope trace("ScanGCode");
    GCodeScanResult result;
    Scanner(settings, result).scan(text);
    return result;
}
