// What the lathe export tests share about files: the names in the test's folder, a file written
// whole, and a body run in a child process whose files may not grow past a limit (how a full disk
// is met part way through a write, also as root).
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

namespace exportkit {

inline std::set<std::string> folderNames() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

inline void writeText(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
}

// Runs `body` in a child process whose files may not grow beyond `limit` bytes (the signal
// ignored, so a write past it fails with EFBIG); returns the child's exit code (`body`'s result),
// or -1 when the child could not run or ended otherwise.
inline int inChildWithFileLimit(rlim_t limit, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == -1) {
        return -1;
    }
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit r = {limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) {
            _exit(100);
        }
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace exportkit
