// Data paths under the program folder, the per-user settings folder and the executable's own
// folder.
#include "vcl/paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace vcl {

std::string toSlashes(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        char s = c == '\\' ? '/' : c;
        // Looking at the output instead of the input also joins mixed runs: a backslash followed
        // by "/" gives one "/". A leading double separator shrinks to one as well.
        if (s == '/' && !out.empty() && out.back() == '/') {
            continue;
        }
        out += s;
    }
    return out;
}

std::string dataPath(const std::string& programdir, const std::string& name) {
    if (programdir.empty()) {
        std::string p = toSlashes(name);
        // Backslashes are already converted, so leading ones are dropped too. A name made only of
        // separators gives an empty string.
        size_t first = p.find_first_not_of('/');
        return first == std::string::npos ? std::string() : p.substr(first);
    }
    return toSlashes(programdir + "/" + name);
}

std::string userSettingsDir() {
    // Only an absolute folder counts, as the desktop's base-directory rules say.
    const auto absolute = [](const char* v) { return v != nullptr && v[0] == '/'; };
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (absolute(config)) {
        return toSlashes(std::string(config) + "/mivelta");
    }
    const char* home = std::getenv("HOME");
    if (absolute(home)) {
        return toSlashes(std::string(home) + "/.config/mivelta");
    }
    return "";
}

std::string userSettingsPath(const std::string& name) {
    const std::string dir = userSettingsDir();
    return dir.empty() ? std::string() : toSlashes(dir + "/" + name);
}

std::string settingsReadPath(const std::string& programdir, const std::string& name) {
    const std::string user = userSettingsPath(name);
    std::error_code ignored;
    // With the error code argument a missing or unreadable folder counts as no file instead of
    // throwing, and the data file is used.
    if (!user.empty() && std::filesystem::is_regular_file(user, ignored)) {
        return user;
    }
    return dataPath(programdir, name);
}

std::string executableDir() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) {
        return "";
    }
    // readlink writes no terminating zero, so the string is built from the returned length.
    std::string exe(buf.data(), size_t(n));
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    // For "/opt/m/app" this is "/opt/m"; for "/app" the cut would leave nothing, so the root
    // itself is returned.
    return slash == 0 ? "/" : exe.substr(0, slash);
}

} // namespace vcl
