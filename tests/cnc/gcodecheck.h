// What the G-code tests share: LinuxCNC's standalone interpreter rs274 run on a written file, its
// canonical calls read back, and the moves compared with the rout-script records they came from:
// displacements within 0.002 mm (0.0002 in); for milling no cut below its record's depth and
// every rapid at or above the clearance level but the descent to the surface after a move; for
// the lathe every move mapped back to the drawing (X the drawing's y, Z its x), rapids only from
// move records and arcs turning as their angles say.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cnc/millgcode.h"
#include "cnc/parabolasteps.h"
#include "cnc/routscript.h"

namespace gcodecheck {

// ---- running the interpreter

// The rs274 program on the PATH, or "" when it is not installed.
inline std::string rs274Program() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/rs274";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return "";
}

#define SKIP_WITHOUT_RS274()                                                                       \
    do {                                                                                           \
        if (gcodecheck::rs274Program().empty()) {                                                  \
            GTEST_SKIP() << "rs274 is not installed (Debian package linuxcnc-uspace, installed "   \
                            "by scripts/install-deps): the G-code is not checked";                 \
        }                                                                                          \
    } while (false)

// One canonical call of the interpreter's output, such as STRAIGHT_FEED(1.0000, 2.0000, ...).
struct Canon {
    std::string name;
    std::vector<std::string> args;
    std::string line;

    double num(size_t i) const {
        double v = std::nan("");
        if (i < args.size()) {
            std::from_chars(args[i].data(), args[i].data() + args[i].size(), v);
        }
        return v;
    }
};

struct Rs274Run {
    bool accepted = false; // exit status 0 and the program's end reached
    std::string output;    // the canonical calls
    std::string errors;    // what it said on its error output
    std::vector<Canon> calls;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rout records of script lines written without their "\n".
inline std::vector<RoutRecord> records(const std::vector<std::string>& texts) {
    std::vector<std::string> read;
    for (const std::string& t : texts) {
        read.push_back(t + "\n");
    }
    return ParseRoutLines(read);
}

// The lines of a text, without their "\n".
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

inline std::vector<Canon> parseCanon(const std::string& output) {
    std::vector<Canon> calls;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t open = line.find('(');
        const size_t close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            continue;
        }
        size_t start = line.rfind(' ', open);
        start = start == std::string::npos ? 0 : start + 1;
        // From block 100000 on, the block number the interpreter prints runs into the name
        // (N100000STRAIGHT_FEED).
        if (line.compare(start, 1, "N") == 0) {
            const size_t digits = line.find_first_not_of("0123456789", start + 1);
            start = digits > start + 1 && digits < open ? digits : start;
        }
        Canon call;
        call.name = line.substr(start, open - start);
        call.line = line;
        std::stringstream args(line.substr(open + 1, close - open - 1));
        std::string arg;
        while (std::getline(args, arg, ',')) {
            const size_t first = arg.find_first_not_of(' ');
            call.args.push_back(first == std::string::npos ? "" : arg.substr(first));
        }
        calls.push_back(call);
    }
    return calls;
}

// A run of `rs274 -g -t <tool table> <file>` under way in `folder`, which holds its one-tool
// table and its output. The interpreter keeps its tool data in "$HOME/.tool.mmap", which two runs
// at the same time would share (and crash on), so each runs with its folder as its home.
struct Rs274Process {
    pid_t pid = -1;
    std::string folder;
};

inline Rs274Process startRs274(const std::string& file, const std::string& folder = ".") {
    Rs274Process process;
    process.folder = folder;
    { std::ofstream(folder + "/rs274.tbl") << "T1 P1 D0.125 Z0 ;small end mill\n"; }
    const std::string program = rs274Program();
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::string(*e).rfind("HOME=", 0) != 0) {
            environment.push_back(*e);
        }
    }
    environment.push_back("HOME=" + std::filesystem::absolute(folder).lexically_normal().string());
    std::vector<char*> envp;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    std::vector<std::string> arguments = {"rs274", "-g", "-t", folder + "/rs274.tbl", file};
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // Spawned rather than forked: a fork copies the sanitized test process's page tables.
    const std::string out = folder + "/rs274.out";
    const std::string err = folder + "/rs274.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (::posix_spawn(&process.pid, program.c_str(), &actions, nullptr, argv.data(),
                      envp.data()) != 0) {
        process.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return process;
}

// Waits for the run to end and reads what it wrote.
inline Rs274Run finishRs274(const Rs274Process& process) {
    Rs274Run run;
    int status = 0;
    if (process.pid < 0 || ::waitpid(process.pid, &status, 0) != process.pid) {
        run.errors = "rs274 could not be started";
        return run;
    }
    run.output = readAll(process.folder + "/rs274.out");
    run.errors = readAll(process.folder + "/rs274.err");
    run.calls = parseCanon(run.output);
    run.accepted = WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
                   run.output.find("PROGRAM_END()") != std::string::npos;
    return run;
}

inline Rs274Run runRs274(const std::string& file) {
    return finishRs274(startRs274(file));
}

// rs274 writes positions in the program's units: the run with inches made millimetres.
inline Rs274Run inMillimetres(Rs274Run run) {
    for (Canon& c : run.calls) {
        const bool arc = c.name == "ARC_FEED";
        if (!arc && c.name != "STRAIGHT_TRAVERSE" && c.name != "STRAIGHT_FEED") {
            continue;
        }
        for (size_t i = 0; i < std::min<size_t>(c.args.size(), arc ? 4 : 3); ++i) {
            c.args[i] = std::to_string(c.num(i) * 25.4);
        }
    }
    return run;
}

// Runs rs274 on `count` cases, a few at a time, each in a folder of its own: write(i, folder)
// writes case i into the folder and returns the file to run, check(i, run) takes the runs in
// order and returns false to stop. The interpreter's start-up is most of a run, so the cases of
// a long matrix overlap instead of waiting on each other.
inline void runRs274Cases(int count,
                          const std::function<std::string(int, const std::string&)>& write,
                          const std::function<bool(int, const Rs274Run&)>& check) {
    const int lanes = 3;
    std::vector<Rs274Process> running(lanes);
    for (int lane = 0; lane < lanes; ++lane) {
        std::filesystem::create_directories("lane" + std::to_string(lane));
    }
    bool going = true;
    for (int i = 0; i < count + lanes; ++i) {
        const int lane = i % lanes;
        if (i >= lanes && going) {
            going = check(i - lanes, finishRs274(running[size_t(lane)]));
        } else if (i >= lanes) {
            finishRs274(running[size_t(lane)]); // reaped, not checked
        }
        if (i < count && going) {
            const std::string folder = "lane" + std::to_string(lane);
            running[size_t(lane)] = startRs274(write(i, folder), folder);
        } else {
            running[size_t(lane)] = Rs274Process{};
        }
    }
}

// Cuts before the first move have no start point and no running spindle: under four settings
// (feed words off and on, on their own line or the move's, either Z origin and first location),
// for each run of them in `leads`, `translate` over the run and then `job` must give `job`'s own
// text, and over the run alone the text of an empty script.
inline void expectLeadingCutsLeftOut(
    const std::function<std::string(const std::vector<std::string>&, const GCodeSettings&)>&
        translate,
    const std::vector<std::string>& job, const std::vector<std::vector<std::string>>& leads) {
    for (int variant = 0; variant < 4; ++variant) {
        GCodeSettings s;
        s.issuefeedrate = variant % 2;
        s.feedsameline = variant == 3;
        s.rapidrate = 500.0;
        s.cuttingrate = 80.0;
        s.downcutrate = 30.0;
        s.clearance = 0.5;
        s.zoriginsurface = variant >= 2 ? 1 : 0;
        s.firstroutlocation = variant >= 2 ? 1 : 3;
        const std::string expected = translate(job, s);
        for (const std::vector<std::string>& lead : leads) {
            std::vector<std::string> damaged = lead;
            damaged.insert(damaged.end(), job.begin(), job.end());
            EXPECT_EQ(translate(damaged, s), expected) << lead.front() << ", variant " << variant;
            EXPECT_EQ(translate(lead, s), translate({}, s))
                << lead.front() << ", variant " << variant;
        }
    }
}

// A copy of a file written without feed words, with one feed word first: rs274 refuses a G1
// while no feed rate is set, which the machine's controller supplies.
inline std::string copyWithFeedWord(const std::string& file) {
    const std::string copy = file + ".fed";
    std::ofstream(copy, std::ios::binary) << "F100\n" << readAll(file);
    return copy;
}

// A lathe file as a lathe controller runs it: its start-up selects the X-Z plane, which the file
// does not, so the copy starts with "G18" (and a feed word, as above, when the file has none).
inline std::string latheCopy(const std::string& file, bool feeds) {
    const std::string copy = file + ".lathe";
    std::ofstream(copy, std::ios::binary) << "G18\n" << (feeds ? "" : "F100\n") << readAll(file);
    return copy;
}

// ---- the words as a machine adds them up

// A number word's text ("-0.006944", "0.0") in whole millionths, exactly.
inline int64_t wordMillionths(const std::string& text) {
    size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    i += negative ? 1 : 0;
    int64_t whole = 0, fraction = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        whole = whole * 10 + (text[i] - '0');
    }
    int digits = 0;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 6; ++i) {
            fraction = fraction * 10 + (text[i] - '0');
            ++digits;
        }
    }
    for (; digits < 6; ++digits) {
        fraction *= 10;
    }
    const int64_t value = whole * 1000000 + fraction;
    return negative ? -value : value;
}

// Where the words of a program put the tool after each of its motion lines (G00 to G03), in whole
// millionths of the file's unit, added up exactly as printed: in G90 a word sets its axis, in G91
// it adds to it; `letters` names the axes ("XYZ" for milling, "XZ" for the lathe). An arc's
// centre words play no part.
struct WordPosition {
    int64_t at[3] = {0, 0, 0};
    std::string line;
};

inline std::vector<WordPosition> wordPositions(const std::string& text,
                                               const std::string& letters) {
    std::vector<WordPosition> positions;
    WordPosition now;
    bool relative = false;
    for (std::string line : linesOf(text)) {
        if (!line.empty() && line[0] == 'N') {
            line = line.substr(line.find(' ') + 1);
        }
        if (line == "G90" || line == "G91") {
            relative = line == "G91";
            continue;
        }
        const bool motion = line.size() > 2 && line[0] == 'G' &&
                            (line.rfind("G0 ", 0) == 0 || line.rfind("G1 ", 0) == 0 ||
                             line.rfind("G2 ", 0) == 0 || line.rfind("G3 ", 0) == 0 ||
                             line.rfind("G00 ", 0) == 0 || line.rfind("G01 ", 0) == 0 ||
                             line.rfind("G02 ", 0) == 0 || line.rfind("G03 ", 0) == 0);
        if (!motion) {
            continue;
        }
        for (size_t a = 0; a < letters.size() && a < 3; ++a) {
            const size_t at = line.find(std::string(" ") + letters[a]);
            if (at == std::string::npos) {
                continue;
            }
            const int64_t v = wordMillionths(line.substr(at + 2));
            now.at[a] = relative ? now.at[a] + v : v;
        }
        now.line = line;
        positions.push_back(now);
    }
    return positions;
}

// ---- comparing the moves with the records

struct Report {
    std::vector<std::string> faults;
    int arcs = 0;
    double worstarc = 0.0; // mm: the largest difference between an arc's radius at start and end
    std::vector<std::string> arcsover; // arcs whose radii differ by more than 0.005 mm
    int cuts = 0;                      // feed moves compared
    int rapids = 0;                    // rapids compared (lathe)

    // An arc's radius at its start and at its end, in mm.
    void arc(const std::string& line, double rstart, double rend) {
        const double diff = std::fabs(rstart - rend);
        ++arcs;
        if (diff > worstarc) {
            worstarc = diff;
        }
        if (diff > 0.005) {
            arcsover.push_back(line + " radius " + std::to_string(rstart) + " mm at start, " +
                               std::to_string(rend) + " mm at end");
        }
    }

    std::string text() const {
        std::string all;
        for (size_t i = 0; i < faults.size() && i < 20; ++i) {
            all += faults[i] + "\n";
        }
        if (faults.size() > 20) {
            all += "... " + std::to_string(faults.size() - 20) + " more\n";
        }
        return all;
    }
};

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

// The length of an ARC_FEED from (x0, y0), in the call's units. Ending where it starts, an arc
// goes once round. A circle's start is kept in whole units and its end comes from its angle, up
// to 0.0013 mm apart, and the calls print four decimals: the end may read just ahead of the
// start. The translator cuts no arc that short.
inline double arcFeedLength(double x0, double y0, const Canon& c) {
    const double ex = c.num(0), ey = c.num(1), cx = c.num(2), cy = c.num(3);
    const int turns = int(c.num(4));
    const double r = std::hypot(x0 - cx, y0 - cy);
    const double pi = std::acos(-1.0);
    double sweep = std::atan2(ey - cy, ex - cx) - std::atan2(y0 - cy, x0 - cx);
    if (std::hypot(ex - x0, ey - y0) < 0.0015) {
        sweep = 0.0;
    }
    if (turns > 0 && sweep <= 1e-12) {
        sweep += 2 * pi;
    } else if (turns < 0 && sweep >= -1e-12) {
        sweep -= 2 * pi;
    }
    return (std::fabs(sweep) + 2 * pi * (std::abs(turns) - 1)) * r;
}

// The points a parabola record is cut through, in its own frame: every 100 units of x from the
// first point towards the last, then the last point, each step in the pieces the translators cut
// it in where the curve turns sharply; the parabola through the three points by Lagrange's form.
// Points sharing an x give the last point alone.
inline std::vector<Vec> parabolaPoints(const RoutRecord& r) {
    const double x1 = r.first, y1 = r.second;
    const double xm = r.args[0], ym = r.args[1];
    const double xe = r.args[2], ye = r.args[3];
    auto curve = [&](double x) {
        return y1 * (x - xm) * (x - xe) / ((x1 - xm) * (x1 - xe)) +
               ym * (x - x1) * (x - xe) / ((xm - x1) * (xm - xe)) +
               ye * (x - x1) * (x - xm) / ((xe - x1) * (xe - xm));
    };
    const double a =
        y1 / ((x1 - xm) * (x1 - xe)) + ym / ((xm - x1) * (xm - xe)) + ye / ((xe - x1) * (xe - xm));
    std::vector<Vec> points;
    double reached = x1;
    auto stepTo = [&](double x) {
        const int64_t pieces = ParabolaStepPieces(a, x - reached);
        for (int64_t k = 1; k < pieces; ++k) {
            const double at = reached + (x - reached) * double(k) / double(pieces);
            points.push_back({at, curve(at)});
        }
        reached = x;
    };
    if (r.first != r.args[0] && r.first != r.args[2] && r.args[0] != r.args[2]) {
        const bool up = r.args[2] >= r.first;
        for (int64_t x = r.first; up ? x < r.args[2] : x > r.args[2]; x += up ? 100 : -100) {
            stepTo(double(x));
            points.push_back({double(x), curve(double(x))});
        }
        stepTo(xe);
    }
    points.push_back({xe, ye});
    return points;
}

// A displacement in a rotated parabola's own frame as it lies in the drawing.
inline Vec turnedBy(const RoutRecord& r, double dx, double dy) {
    const double theta =
        r.kind == RoutKind::RotatedParabola ? r.args[4] / 3600.0 * std::acos(-1.0) / 180.0 : 0.0;
    return {dx * std::cos(theta) - dy * std::sin(theta),
            dx * std::sin(theta) + dy * std::cos(theta)};
}

// The interpreter's calls read in order, move by move, with what the calls between the moves set
// (feed, path mode, spindle, units, the end of the program), and the faults found.
class CanonReader {
protected:
    CanonReader(const std::vector<Canon>& calls, const GCodeSettings& s, bool checkfeeds)
        : calls_(calls), s_(s), checkfeeds_(checkfeeds), unit_(s.metric ? 10.0 : 1.0 / 2.54),
          tol_(s.metric ? 0.002 : 0.0002) {
        // The interpreter's own set-up comes before its first reset.
        while (at_ < calls_.size() && calls_[at_].name != "ON_RESET") {
            ++at_;
        }
    }

    const std::vector<Canon>& calls_;
    const GCodeSettings& s_;
    const bool checkfeeds_;
    const double unit_;
    const double tol_;

    size_t at_ = 0;
    size_t index_ = 0;
    const std::vector<RoutRecord>* records_ = nullptr; // the records compared
    double feed_ = 0.0;
    bool exact_ = true;
    bool ended_ = false;
    bool started_ = false;
    int spindle_ = 0;
    double speed_ = 0.0;
    bool homeseen_ = false;
    int64_t homex_ = 0, homey_ = 0;
    Report report_;

    double length(double units) const { return units * (1.0 / 5669.29133858) * unit_; }
    bool same(double a, double b) const { return std::fabs(a - b) <= tol_; }
    double mm(double v) const { return s_.metric ? v : v * 25.4; }

    void fault(const std::string& what, const Canon* call) {
        report_.faults.push_back("record " + std::to_string(index_) + ": " + what +
                                 (call != nullptr ? " [" + call->line + "]" : ""));
    }

    // The next move; the calls on the way set the feed, the path mode and the spindle.
    const Canon* next() {
        while (at_ < calls_.size()) {
            const Canon& c = calls_[at_++];
            if (c.name == "STRAIGHT_TRAVERSE" || c.name == "STRAIGHT_FEED" ||
                c.name == "ARC_FEED") {
                return &c;
            }
            if (c.name == "SET_FEED_RATE") {
                feed_ = c.num(0);
            } else if (c.name == "SET_MOTION_CONTROL_MODE") {
                exact_ = !c.args.empty() && c.args[0] == "CANON_EXACT_PATH";
            } else if (c.name == "START_SPINDLE_CLOCKWISE") {
                spindle_ = 1;
                started_ = true;
            } else if (c.name == "START_SPINDLE_COUNTERCLOCKWISE") {
                spindle_ = -1;
                started_ = true;
            } else if (c.name == "SET_SPINDLE_SPEED") {
                speed_ = c.num(1);
            } else if (c.name == "STOP_SPINDLE_TURNING") {
                spindle_ = 0;
            } else if (c.name == "PROGRAM_END") {
                ended_ = true;
            } else if (c.name == "USE_LENGTH_UNITS") {
                const bool mmunits = !c.args.empty() && c.args[0] == "CANON_UNITS_MM";
                if (mmunits != s_.metric) {
                    fault("wrong units", &c);
                }
            } else if (c.name == "COMMENT" &&
                       c.line.find("interpreter: feed mode set to") != std::string::npos &&
                       c.line.find("units per minute") == std::string::npos) {
                // The rates are per minute: per turn of the spindle or as inverse time the same
                // F words would feed at another speed.
                fault("feed mode other than units per minute", &c);
            }
        }
        return nullptr;
    }

    const Canon* expect(const char* name) {
        const Canon* c = next();
        if (c == nullptr || c->name != name) {
            fault(std::string("expected ") + name, c);
            return nullptr;
        }
        return c;
    }

    // A move record's point in machine units: in home mode the first move's point is the origin.
    void target(const RoutRecord& r, int64_t& tx, int64_t& ty) {
        tx = r.first, ty = r.second;
        if (s_.firstroutlocation == 1) {
            if (!homeseen_) {
                homeseen_ = true;
                homex_ = tx, homey_ = ty;
            }
            tx -= homex_, ty -= homey_;
        }
    }

    void checkSpindle(const Canon* c) {
        if (spindle_ != (s_.spindlerpm >= 0 ? 1 : -1) ||
            std::fabs(speed_ - std::abs(s_.spindlerpm)) > 1e-9) {
            fault("the spindle is not turning as set before the first travel", c);
        }
    }

    void checkFeed(const Canon* c, double rate) {
        if (checkfeeds_ && rate > 0.0 && std::fabs(feed_ - rate * unit_) > 1e-3) {
            fault("feed " + std::to_string(feed_) + " where " + std::to_string(rate * unit_) +
                      " was set",
                  c);
        }
    }

    void checkMode(const Canon* c, bool exact) {
        if (s_.issueg61g64 == 1 && c != nullptr && exact_ != exact) {
            fault(exact ? "continuous path where exact stop is due"
                        : "exact stop inside a blend chain or parabola",
                  c);
        }
    }

    // Towards increasing angles is counter-clockwise in the drawing's x, y.
    static int turnOf(const RoutRecord& r) {
        return int64_t(r.args[2]) - int64_t(r.args[1]) > 0 ? 1 : -1;
    }

    // Whether the record's last move ends at a corner: outside a blend chain or at its end, where
    // the chain's records after it are arcs of no sweep (they cut nothing). That move is issued
    // in exact stop, the moves before it as the chain runs.
    bool endsAtCorner(const RoutRecord& r) const {
        if (r.blend == 0 || r.blend == 3) {
            return true;
        }
        for (size_t k = index_ + 1; records_ != nullptr && k < records_->size(); ++k) {
            const RoutRecord& after = (*records_)[k];
            if (after.kind != RoutKind::Arc || after.args[1] != after.args[2]) {
                return false;
            }
            if (after.blend == 3) {
                return true;
            }
        }
        return false;
    }

    // The straight cuts of a parabola record: each expected as a feed in continuous-path mode but
    // the last, in exact stop when `lastexact`, and handed to `feed` with its displacement, turned
    // into the drawing's frame, in machine units.
    template <class Feed> void parabolaFeeds(const RoutRecord& r, bool lastexact, Feed feed) {
        Vec previous{double(r.first), double(r.second)};
        const std::vector<Vec> points = parabolaPoints(r);
        for (const Vec& p : points) {
            const Canon* c = expect("STRAIGHT_FEED");
            if (c == nullptr) {
                return;
            }
            checkMode(c, &p == &points.back() && lastexact);
            feed(c, turnedBy(r, p.x - previous.x, p.y - previous.y));
            previous = p;
        }
    }

    void checkEnd() {
        if (const Canon* extra = next()) {
            fault("a move after the end", extra);
        }
        if (!ended_) {
            fault("no end of program", nullptr);
        }
        if (spindle_ != 0 && started_) {
            fault("the spindle still turns at the end", nullptr);
        }
    }
};

// The meaning of the records (the rout-script format) on a mill, independent of how the
// translator computes it: positions in G-code units in the machine's X/Y.
class Comparer : CanonReader {
public:
    Comparer(const std::vector<Canon>& calls, const GCodeSettings& s, bool checkfeeds)
        : CanonReader(calls, s, checkfeeds),
          zclear_(s.zoriginsurface != 0 ? s.clearance * unit_ : 0.0),
          zsurface_(s.zoriginsurface != 0 ? 0.0 : -s.clearance * unit_) {}

    Report compare(const std::vector<RoutRecord>& records) {
        records_ = &records;
        for (size_t i = 0; i < records.size(); ++i) {
            index_ = i;
            const RoutRecord& r = records[i];
            if (r.kind == RoutKind::Move) {
                move(r);
            } else if (!(r.kind == RoutKind::Arc && r.args[1] == r.args[2])) {
                cut(r);
            }
        }
        index_ = records.size();
        const Canon* last = next();
        if (last == nullptr || last->name != "STRAIGHT_TRAVERSE" || !same(last->num(0), x_) ||
            !same(last->num(1), y_) || !same(last->num(2), zclear_)) {
            fault("the end does not lift the tool to the clearance level", last);
        }
        checkEnd();
        return report_;
    }

private:
    const double zclear_;
    const double zsurface_;

    double x_ = 0.0, y_ = 0.0, z_ = 0.0;
    int32_t depth_ = 0;
    bool cutting_ = false; // the cutting feed is in force (a depth change since the last move)

    Vec machine(double x, double y) const {
        return s_.invertxy == 1 ? Vec{length(y), length(x)} : Vec{length(x), length(y)};
    }

    // A rapid: at or above the clearance level while it travels; only `descent` may go below.
    void rapid(const Canon& c, bool descent) {
        const double nx = c.num(0), ny = c.num(1), nz = c.num(2);
        const bool travels = !same(nx, x_) || !same(ny, y_);
        if (travels && (z_ < zclear_ - tol_ || nz < zclear_ - tol_)) {
            fault("a rapid travels below the clearance level", &c);
        }
        if (!travels && nz < zclear_ - tol_ && !descent) {
            fault("a rapid goes down below the clearance level", &c);
        }
        x_ = nx, y_ = ny, z_ = nz;
    }

    void move(const RoutRecord& r) {
        int64_t tx = 0, ty = 0;
        target(r, tx, ty);
        const Vec target = machine(double(tx), double(ty));
        if (const Canon* up = expect("STRAIGHT_TRAVERSE")) {
            if (!same(up->num(0), x_) || !same(up->num(1), y_) || !same(up->num(2), zclear_)) {
                fault("the move does not first lift the tool to the clearance level", up);
            }
            rapid(*up, false);
        }
        if (const Canon* over = expect("STRAIGHT_TRAVERSE")) {
            if (!same(over->num(0), target.x) || !same(over->num(1), target.y)) {
                fault("the rapid misses the move's point", over);
            }
            checkSpindle(over);
            rapid(*over, false);
        }
        if (const Canon* down = expect("STRAIGHT_TRAVERSE")) {
            if (!same(down->num(0), target.x) || !same(down->num(1), target.y) ||
                !same(down->num(2), zsurface_)) {
                fault("the move does not end on the work surface at its point", down);
            }
            rapid(*down, true);
        }
        depth_ = 0;
        cutting_ = false;
    }

    // A feed move by (dx, dy) at the depth of the record.
    void feedBy(const Canon* c, const Vec& d, double zcut) {
        if (c == nullptr) {
            return;
        }
        ++report_.cuts;
        if (!same(c->num(0) - x_, d.x) || !same(c->num(1) - y_, d.y)) {
            fault("a cut's displacement differs from the record's", c);
        }
        if (c->num(2) < zcut - tol_) {
            fault("a cut goes below its record's depth", c);
        } else if (!same(c->num(2), zcut)) {
            fault("a cut is not at its record's depth", c);
        }
        checkFeed(c, cutting_ ? s_.cuttingrate : s_.rapidrate);
        x_ = c->num(0), y_ = c->num(1), z_ = c->num(2);
    }

    void cut(const RoutRecord& r) {
        const double zcut = zsurface_ - length(double(r.depth));
        // A cut rounded to the surface still goes down (by nothing) to take the cutting feed.
        if (r.depth != depth_ || (s_.surfacecuts && !cutting_)) {
            if (const Canon* plunge = expect("STRAIGHT_FEED")) {
                if (!same(plunge->num(0), x_) || !same(plunge->num(1), y_) ||
                    !same(plunge->num(2), zcut)) {
                    fault("the change of depth is not straight down (or up) to the record's depth",
                          plunge);
                }
                checkFeed(plunge, s_.downcutrate);
                x_ = plunge->num(0), y_ = plunge->num(1), z_ = plunge->num(2);
            }
            cutting_ = true;
        }
        switch (r.kind) {
        case RoutKind::Straight: {
            const Canon* c = expect("STRAIGHT_FEED");
            checkMode(c, endsAtCorner(r));
            feedBy(c, machine(r.first, r.second), zcut);
            break;
        }
        case RoutKind::Arc:
            arc(r, zcut);
            break;
        case RoutKind::Parabola:
        case RoutKind::RotatedParabola:
            parabola(r, zcut);
            break;
        case RoutKind::Move:
            break;
        }
        depth_ = r.depth;
    }

    void arc(const RoutRecord& r, double zcut) {
        const double pi = std::acos(-1.0);
        // Start minus centre is (sx, sy): the centre from where the tool stands.
        Vec centre = machine(-double(r.first), -double(r.second));
        // A start stored off its circle may be left by a straight cut onto the circle at the
        // start angle's point, from which the arc is cut.
        const size_t mark = at_;
        const Canon* lead = next();
        if (lead != nullptr && lead->name == "STRAIGHT_FEED") {
            const double start = r.args[1] / 3600.0 * pi / 180.0;
            const Vec onto = machine(r.args[0] * std::cos(start), r.args[0] * std::sin(start));
            const Vec around{x_ + centre.x, y_ + centre.y};
            checkMode(lead, r.blend == 0);
            feedBy(lead, {centre.x + onto.x, centre.y + onto.y}, zcut);
            centre = {around.x - x_, around.y - y_};
        } else {
            at_ = mark;
        }
        const Canon* c = expect("ARC_FEED");
        if (c == nullptr) {
            return;
        }
        ++report_.cuts;
        const double end = r.args[2] / 3600.0 * pi / 180.0;
        // The end lies on the radius at the end angle.
        const Vec endfromcentre = machine(r.args[0] * std::cos(end), r.args[0] * std::sin(end));
        const Vec dend{centre.x + endfromcentre.x, centre.y + endfromcentre.y};
        double ex = c->num(0), ey = c->num(1);
        const double cx = c->num(2), cy = c->num(3);
        const int rotation = int(c->num(4));
        // An arc of more than half a turn may be cut in two pieces about its centre, turning the
        // same way, the second ending where the record does (its end just past its start).
        if ((!same(ex - x_, dend.x) || !same(ey - y_, dend.y)) &&
            std::llabs(int64_t(r.args[2]) - int64_t(r.args[1])) > 648000) {
            const size_t mark = at_;
            const Canon* rest = next();
            if (rest != nullptr && rest->name == "ARC_FEED" && same(rest->num(2), cx) &&
                same(rest->num(3), cy) && int(rest->num(4)) == rotation &&
                same(rest->num(5), c->num(5))) {
                report_.arc(c->line, mm(std::hypot(x_ - cx, y_ - cy)),
                            mm(std::hypot(ex - cx, ey - cy)));
                checkMode(c, r.blend == 0);
                ex = rest->num(0), ey = rest->num(1);
                c = rest;
            } else {
                at_ = mark;
            }
        }
        checkMode(c, endsAtCorner(r));
        if (!same(ex - x_, dend.x) || !same(ey - y_, dend.y)) {
            fault("an arc ends away from the record's end point", c);
        }
        if (!same(cx - x_, centre.x) || !same(cy - y_, centre.y)) {
            fault("an arc's centre differs from the record's", c);
        }
        // Exchanging the axes mirrors the turn.
        int turn = turnOf(r);
        if (s_.invertxy == 1) {
            turn = -turn;
        }
        if (rotation != turn) {
            fault("an arc turns the wrong way", c);
        }
        if (c->num(5) < zcut - tol_ || !same(c->num(5), zcut)) {
            fault("an arc is not cut at its record's depth", c);
        }
        checkFeed(c, cutting_ ? s_.cuttingrate : s_.rapidrate);
        report_.arc(c->line, mm(std::hypot(x_ - cx, y_ - cy)), mm(std::hypot(ex - cx, ey - cy)));
        x_ = ex, y_ = ey, z_ = c->num(5);
    }

    void parabola(const RoutRecord& r, double zcut) {
        parabolaFeeds(r, endsAtCorner(r), [this, zcut](const Canon* c, const Vec& d) {
            feedBy(c, machine(d.x, d.y), zcut);
        });
    }
};

inline Report compare(const Rs274Run& run, const std::vector<RoutRecord>& records,
                      const GCodeSettings& settings, bool checkfeeds) {
    return Comparer(run.calls, settings, checkfeeds).compare(records);
}

// The meaning of the records on a two-axis lathe, independent of how the translator computes it.
// The interpreter runs the file in the X-Z plane: STRAIGHT_TRAVERSE and STRAIGHT_FEED(X, Y, Z,
// ...), ARC_FEED(Z end, X end, Z centre, X centre, turn, Y, ...) with +1 for G03. Every position
// is mapped back to the drawing (x from Z and y from X, the other way round when the axes are
// exchanged) and compared in G-code units; Y never moves.
class LatheComparer : CanonReader {
public:
    LatheComparer(const std::vector<Canon>& calls, const GCodeSettings& s, bool checkfeeds)
        : CanonReader(calls, s, checkfeeds) {}

    Report compare(const std::vector<RoutRecord>& records) {
        records_ = &records;
        for (size_t i = 0; i < records.size(); ++i) {
            index_ = i;
            const RoutRecord& r = records[i];
            switch (r.kind) {
            case RoutKind::Move:
                move(r);
                break;
            case RoutKind::Straight:
                straight(r);
                break;
            case RoutKind::Arc:
                if (r.args[1] != r.args[2]) {
                    arc(r);
                }
                break;
            case RoutKind::Parabola:
            case RoutKind::RotatedParabola:
                parabola(r);
                break;
            }
        }
        index_ = records.size();
        checkEnd();
        return report_;
    }

private:
    Vec tool_{}; // where the tool stands, in the drawing's frame

    // A lathe position (X, Z) in the drawing's frame.
    Vec drawing(double x, double z) const { return s_.invertxy == 1 ? Vec{x, z} : Vec{z, x}; }
    Vec lengths(double x, double y) const { return {length(x), length(y)}; }

    bool sameAt(const Vec& a, const Vec& b) const { return same(a.x, b.x) && same(a.y, b.y); }

    void checkPlane(const Canon* c, double y) {
        if (!same(y, 0.0)) {
            fault("a move leaves the X-Z plane", c);
        }
    }

    void move(const RoutRecord& r) {
        int64_t tx = 0, ty = 0;
        target(r, tx, ty);
        const Canon* c = expect("STRAIGHT_TRAVERSE");
        if (c == nullptr) {
            return;
        }
        ++report_.rapids;
        const Vec to = drawing(c->num(0), c->num(2));
        if (!sameAt(to, lengths(double(tx), double(ty)))) {
            fault("the rapid misses the move's point", c);
        }
        checkPlane(c, c->num(1));
        checkSpindle(c);
        tool_ = to;
    }

    // A feed move by (dx, dy) in the drawing, in G-code units.
    void feedBy(const Canon* c, const Vec& d) {
        if (c == nullptr) {
            return;
        }
        ++report_.cuts;
        const Vec to = drawing(c->num(0), c->num(2));
        if (!sameAt({to.x - tool_.x, to.y - tool_.y}, d)) {
            fault("a cut's displacement differs from the record's", c);
        }
        checkPlane(c, c->num(1));
        checkFeed(c, s_.cuttingrate);
        tool_ = to;
    }

    void straight(const RoutRecord& r) {
        const Canon* c = expect("STRAIGHT_FEED");
        checkMode(c, endsAtCorner(r));
        feedBy(c, lengths(r.first, r.second));
    }

    void arc(const RoutRecord& r) {
        const double pi = std::acos(-1.0);
        // Start minus centre is (sx, sy); the end lies on the radius at the end angle.
        const Vec centre{tool_.x - length(r.first), tool_.y - length(r.second)};
        // A start stored off its circle may be left by a straight cut onto the circle at the
        // start angle's point, from which the arc is cut.
        const size_t mark = at_;
        const Canon* lead = next();
        if (lead != nullptr && lead->name == "STRAIGHT_FEED") {
            const double start = r.args[1] / 3600.0 * pi / 180.0;
            checkMode(lead, r.blend == 0);
            feedBy(lead, {centre.x + length(r.args[0] * std::cos(start)) - tool_.x,
                          centre.y + length(r.args[0] * std::sin(start)) - tool_.y});
        } else {
            at_ = mark;
        }
        const Canon* c = expect("ARC_FEED");
        if (c == nullptr) {
            return;
        }
        ++report_.cuts;
        const double end = r.args[2] / 3600.0 * pi / 180.0;
        const Vec endpoint{centre.x + length(r.args[0] * std::cos(end)),
                           centre.y + length(r.args[0] * std::sin(end))};
        Vec to = drawing(c->num(1), c->num(0));
        const Vec around = drawing(c->num(3), c->num(2));
        // An arc of more than half a turn may be cut in two pieces about its centre, turning the
        // same way, the second ending where the record does (its end just past its start).
        if (!sameAt(to, endpoint) && std::llabs(int64_t(r.args[2]) - int64_t(r.args[1])) > 648000) {
            const size_t mark = at_;
            const Canon* rest = next();
            if (rest != nullptr && rest->name == "ARC_FEED" && same(rest->num(2), c->num(2)) &&
                same(rest->num(3), c->num(3)) && int(rest->num(4)) == int(c->num(4)) &&
                same(rest->num(5), c->num(5))) {
                report_.arc(c->line, mm(std::hypot(tool_.x - around.x, tool_.y - around.y)),
                            mm(std::hypot(to.x - around.x, to.y - around.y)));
                checkMode(c, r.blend == 0);
                tool_ = to;
                to = drawing(rest->num(1), rest->num(0));
                c = rest;
            } else {
                at_ = mark;
            }
        }
        checkMode(c, endsAtCorner(r));
        if (!sameAt(to, endpoint)) {
            fault("an arc ends away from the record's end point", c);
        }
        if (!sameAt(around, centre)) {
            fault("an arc's centre differs from the record's", c);
        }
        // The turn in the Z-X plane is the drawing's, mirrored when the axes are exchanged.
        const int turn = int(c->num(4)) * (s_.invertxy == 1 ? -1 : 1);
        if (turn != turnOf(r)) {
            fault("an arc turns the wrong way", c);
        }
        checkPlane(c, c->num(5));
        checkFeed(c, s_.cuttingrate);
        report_.arc(c->line, mm(std::hypot(tool_.x - around.x, tool_.y - around.y)),
                    mm(std::hypot(to.x - around.x, to.y - around.y)));
        tool_ = to;
    }

    void parabola(const RoutRecord& r) {
        parabolaFeeds(r, endsAtCorner(r),
                      [this](const Canon* c, const Vec& d) { feedBy(c, lengths(d.x, d.y)); });
    }
};

inline Report compareLathe(const Rs274Run& run, const std::vector<RoutRecord>& records,
                           const GCodeSettings& settings, bool checkfeeds) {
    return LatheComparer(run.calls, settings, checkfeeds).compare(records);
}

// A milling export checked whole: the `gcode` file run by rs274 (fatal when it refuses it) and its
// moves followed against the rout script file `script` it was translated from, feed words
// written; the run is left in `run` for further checks.
inline void expectExportFollowsScript(const std::string& gcode, const std::string& script,
                                      const GCodeSettings& settings, Rs274Run& run) {
    run = runRs274(gcode);
    ASSERT_TRUE(run.accepted) << run.errors << "\n" << readAll(gcode);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadRoutScriptLines(script, lines)) << script;
    const Report report = compare(run, ParseRoutLines(lines), settings, true);
    EXPECT_TRUE(report.faults.empty()) << report.text() << readAll(gcode);
}

// ---- where the words put the tool against where the records do

// The farthest, in millionths of the file's unit, that the words of a translation (added up as
// printed, wordPositions) put the tool from where its records do, over every motion line with an
// X word: a move's point, a straight's end, each step of a parabola on its curve (turned by its
// angle); for milling also the depth of every cut below the work surface. Straights and
// parabolas only, without home mode. `worst` names the line.
struct WordError {
    double millionths = 0.0;
    std::string worst;
};

inline WordError wordError(const std::string& text, const std::vector<RoutRecord>& records,
                           const GCodeSettings& s, bool lathe) {
    const double unit = s.cmperunit * (s.metric ? 10.0 : 1.0 / 2.54) * 1e6; // millionths
    const std::vector<WordPosition> printed = wordPositions(text, lathe ? "XZ" : "XYZ");
    std::vector<WordPosition> lines;
    for (const WordPosition& p : printed) {
        if (p.line.find(" X") != std::string::npos) {
            lines.push_back(p);
        }
    }
    const double surface =
        s.zoriginsurface != 0 ? 0.0 : -s.clearance * (s.metric ? 10.0 : 1.0 / 2.54) * 1e6;
    WordError error;
    size_t k = 0;
    double x = 0.0, y = 0.0; // machine units
    auto check = [&](double depth, bool cut) {
        if (k >= lines.size()) {
            error.millionths = INFINITY;
            error.worst = "a motion line missing";
            return;
        }
        const WordPosition& p = lines[k++];
        // The drawing's x and y from the words: milling X Y (exchanged), lathe Z X (exchanged).
        double px = double(p.at[0]), py = double(p.at[1]);
        if (lathe) {
            px = double(p.at[1]), py = double(p.at[0]);
        }
        if (s.invertxy == 1) {
            std::swap(px, py);
        }
        double off = std::max(std::fabs(px - x * unit), std::fabs(py - y * unit));
        if (!lathe && cut) {
            off = std::max(off, std::fabs(double(p.at[2]) - (surface - depth * unit)));
        }
        if (off > error.millionths) {
            error.millionths = off;
            error.worst = p.line;
        }
    };
    for (const RoutRecord& r : records) {
        switch (r.kind) {
        case RoutKind::Move:
            x = r.first, y = r.second;
            check(0.0, false);
            break;
        case RoutKind::Straight:
            x += r.first, y += r.second;
            check(r.depth, true);
            break;
        case RoutKind::Parabola:
        case RoutKind::RotatedParabola: {
            const double x0 = x, y0 = y;
            for (const Vec& point : parabolaPoints(r)) {
                const Vec d = turnedBy(r, point.x - r.first, point.y - r.second);
                x = x0 + d.x, y = y0 + d.y;
                check(r.depth, true);
            }
            break;
        }
        case RoutKind::Arc:
            error.millionths = INFINITY;
            error.worst = "an arc, which this check does not follow";
            return error;
        }
    }
    if (k != lines.size()) {
        error.millionths = INFINITY;
        error.worst = "more motion lines than the records give";
    }
    return error;
}

// ---- one arc as the rout script holds it

// An arc about (ArcCaseCentre, ArcCaseCentre) with its angles in 1/3600 degree (sweep < 0:
// clockwise from angle - sweep to angle), written in the given unit and axis order.
constexpr int32_t ArcCaseCentre = 17000;
struct ArcCase {
    const char* what;
    int32_t radius, angle, sweep;
    bool metric;
    int invert;
};

// The move to the arc's start and the arc record, as rout-script lines without their line ends:
// the start rounded to whole units as the store keeps it, the end left to the end angle; t1 and
// t2 the arc's angles in radians (t1 < t2).
struct ArcCaseScript {
    std::vector<std::string> lines;
    double t1 = 0.0, t2 = 0.0;
};

inline ArcCaseScript arcCaseScript(const ArcCase& c, const std::string& depths) {
    const double pi = 3.14159265359;
    const int32_t centre = ArcCaseCentre;
    const int32_t a1 = c.sweep > 0 ? c.angle : c.angle - c.sweep;
    const int32_t a2 = c.sweep > 0 ? c.angle + c.sweep : c.angle;
    ArcCaseScript out;
    out.t1 = a1 / 3600.0 * pi / 180.0;
    out.t2 = a2 / 3600.0 * pi / 180.0;
    const int32_t sx = int32_t(std::lround(centre + c.radius * std::cos(out.t1))) - centre;
    const int32_t sy = int32_t(std::lround(centre + c.radius * std::sin(out.t1))) - centre;
    out.lines = {std::to_string(centre + sx) + " " + std::to_string(centre + sy) + " m",
                 std::to_string(sx) + " " + std::to_string(sy) + " c " +
                     std::to_string(c.radius) + " " + std::to_string(a1) + " " +
                     std::to_string(a2) + " " + depths};
    return out;
}

// A parabola whose middle point lies beyond an end, routed either way, in either unit and axis
// order: y = 1e-4·x·(x − 10000) through (0, 0) and (10000, 0), 2500 units deep in the middle of
// its ends, its middle point given at x = -10000 or 20000; plain and turned.
struct BeyondEndParabola {
    std::string what, record; // the record's rout-script line, the given depths at its end
    bool metric;
    int invert;
};

inline std::vector<BeyondEndParabola> beyondEndParabolas(const std::string& depths) {
    const std::string d = " " + depths;
    return {
        {"middle left of both ends, towards +x", "0 0 p -10000 20000 10000 0" + d, true, 0},
        {"middle left of both ends, towards -x", "10000 0 p -10000 20000 0 0" + d, true, 0},
        {"middle right of both ends, towards -x, inches", "10000 0 p 20000 20000 0 0" + d, false,
         0},
        {"middle right of both ends, towards +x, exchanged", "0 0 p 20000 20000 10000 0" + d, true,
         1},
        {"turned a quarter turn, middle left, towards +x",
         "0 0 q -10000 20000 10000 0 324000" + d, true, 0},
        {"turned by 30 degrees, middle right, towards -x, inches",
         "10000 0 q 20000 20000 0 0 108000 3" + d, false, 0},
    };
}

// The curve's length over 0 .. 10000 in machine units (11478; its chord is 10000):
// ∫ √(1 + (2e-4·x − 1)²) dx.
inline double beyondEndParabolaLength() {
    double curve = 0.0;
    for (int i = 0; i < 100000; ++i) {
        const double x = (i + 0.5) * 0.1;
        const double slope = 2e-4 * x - 1.0;
        curve += std::sqrt(1.0 + slope * slope) * 0.1;
    }
    return curve;
}

} // namespace gcodecheck
