// Data paths under the program folder and the executable's own folder.
#include "vcl/paths.h"

#include <unistd.h>

#include <vector>

namespace vcl {

std::string toSlashes(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (char c : path) {
        char s = c == '\\' ? '/' : c;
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
        size_t first = p.find_first_not_of('/');
        return first == std::string::npos ? std::string() : p.substr(first);
    }
    return toSlashes(programdir + "/" + name);
}

std::string executableDir() {
    std::vector<char> buf(4096);
    ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) {
        return "";
    }
    std::string exe(buf.data(), size_t(n));
    size_t slash = exe.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    return slash == 0 ? "/" : exe.substr(0, slash);
}

} // namespace vcl
