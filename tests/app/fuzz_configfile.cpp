// libFuzzer target of "config.txt" as the start-up applies it: the first byte picks the lathe
// switch, the rest is the user's settings file, read by the main window's reader over the
// program's own defaults. Every setting it keeps must lie within what the configuration
// panel takes, the G-code settings must be usable and give a program without "nan" or "inf", and
// the file SAVE writes from them must read back to the same file.
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/settingstext.h"
#include "cnc/millgcode.h"
#include "cnc/routscript.h"
#include "model/unitconv.h"
#include "settings/configfile.h"
#include "tests/files/fuzzdocument.h"
#include "vcl/paths.h"

using fuzzdocument::f;
using fuzzdocument::require;

namespace {

std::string& settingsHome() {
    static std::string path;
    return path;
}

std::string shipped;         // the defaults every input is read over
std::vector<RoutRecord> job; // a small milling job of every record kind

void writeSettings(const std::string& text) {
    const std::string path = vcl::userSettingsPath("config.txt");
    require(WriteConfigFile(path, text), "config.txt written");
}

void readSettings(const std::string& text) {
    writeSettings(text);
    f().readconfigfunc();
}

bool finite(double v) {
    return std::isfinite(v);
}

void requireSettingsInRange() {
    const TForm_Mivelta& m = f();
    require(m.languageindex >= 0 && m.languageindex <= 2, "language");
    require(unitconv.metric != unitconv.imperial, "one unit");
    require(finite(m.continuoustolerance) && m.continuoustolerance < 10.0, "tolerance");
    require(finite(m.holdzdistance) && m.holdzdistance < 2.54, "hold z distance");
    require(finite(m.drilldiameter) && m.drilldiameter > 0.002 && m.drilldiameter < 26.01,
            "tool diameter");
    for (const double depth : {m.depthofsinglecut, m.depthofcut, m.depthofsinglecutfinish,
                               m.depthofcutfinish, m.clearance}) {
        require(finite(depth) && depth >= 0.0, "depths and clearance");
    }
    for (const double rate : {m.rapidrate, m.cuttingrate, m.downcutrate}) {
        require(finite(rate) && (rate >= 0.0 || rate == -1.0), "rates");
    }
    require(m.spindlerpm >= -MaxSpindleRpm && m.spindlerpm <= MaxSpindleRpm, "spindle speed");
    require(finite(m.ellipsedelta) && m.ellipsedelta >= 0.1, "ellipse step");
    require(m.wheelincrement >= 1 && m.wheelincrement <= 100, "wheel increment");
    require(m.parabolastep >= 10, "parabola step");
    require(m.arrowlength >= 2 && m.arrowlength <= 20, "arrow length");
    require(finite(m.workwidth) && m.workwidth > 0.0 && finite(m.workheight) && m.workheight > 0.0,
            "work size");
}

void requireUsableGCode() {
    const GCodeSettings settings = GCodeSettingsOf(f());
    require(GCodeSettingsUsable(settings), "usable G-code settings");
    std::string text = MillingGCodeText(job, settings);
    for (char& c : text) {
        c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    require(text.find("nan") == std::string::npos && text.find("inf") == std::string::npos,
            "finite G-code words");
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The file SAVE wrote, read again, is written alike; but for a tolerance or hold-z distance
// within half a unit of the sixth decimal below its bound (10 degrees, 2.54 cm or 1 inch), which
// is written as the bound and then refused, keeping the value read before.
void requireSameLines(const std::string& saved, const std::string& again) {
    const std::vector<std::string> a = linesOf(saved);
    const std::vector<std::string> b = linesOf(again);
    require(a.size() == b.size(), "saved settings read back alike");
    for (std::size_t k = 0; k < a.size(); ++k) {
        const bool bound =
            (k == 2 && a[k].rfind("10.000000 ", 0) == 0) ||
            (k == 3 && (a[k].rfind("2.540000 ", 0) == 0 || a[k].rfind("1.000000 ", 0) == 0));
        require(a[k] == b[k] || bound, "saved settings read back alike");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    fuzzdocument::startProgram(argc, argv);
    // The settings file is written four times an input: in memory rather than on disk, and
    // removed after each input, as libFuzzer may end the process without its exit handlers.
    settingsHome() = "/dev/shm/mivelta-fuzz-config-" + std::to_string(getpid());
    setenv("XDG_CONFIG_HOME", settingsHome().c_str(), 1);
    fuzzdocument::freshSeam();
    shipped = ConfigFileText(f(), false);
    std::vector<std::string> lines;
    require(ReadRoutScriptLines(MIVELTA_CNC_GOLDEN "/every_kind.rs", lines), "the job's script");
    job = ParseRoutLines(lines);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    fuzzdocument::freshSeam();
    lathemode = (data[0] & 1) != 0;
    unitconv.metric = true;
    unitconv.imperial = false;
    readSettings(shipped);
    readSettings(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    requireSettingsInRange();
    requireUsableGCode();
    // SAVE after the start-up: the file it writes gives the same settings when read again.
    const std::string saved = ConfigFileText(f(), unitconv.imperial);
    readSettings(shipped);
    readSettings(saved);
    requireSameLines(saved, ConfigFileText(f(), unitconv.imperial));
    std::error_code ignored;
    std::filesystem::remove_all(settingsHome(), ignored);
    return 0;
}
