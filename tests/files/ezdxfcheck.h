// What the DXF tests need of ezdxf, the independent reader and writer of DXF: whether Debian's
// python3 has it, and running a Python script of the tests with Debian's own python3 (never
// another python3 found earlier on the PATH).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace ezdxfcheck {

constexpr const char* Python = "/usr/bin/python3";

// Runs Debian's python3 with `args`; its exit code, or -1 when it did not end normally.
inline int runPython(const std::vector<std::string>& args, bool quiet = false) {
    const pid_t child = fork();
    if (child == -1) {
        return -1;
    }
    if (child == 0) {
        if (quiet) {
            freopen("/dev/null", "w", stdout);
            freopen("/dev/null", "w", stderr);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(Python));
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        execv(Python, argv.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Whether Debian's python3 imports ezdxf (asked once per test program).
inline bool available() {
    static const bool yes = runPython({"-c", "import ezdxf"}, true) == 0;
    return yes;
}

} // namespace ezdxfcheck

#define SKIP_WITHOUT_EZDXF()                                                                       \
    do {                                                                                           \
        if (!ezdxfcheck::available()) {                                                            \
            GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (Debian package "         \
                            "python3-ezdxf, installed by scripts/install-deps): the DXF files "    \
                            "are not checked";                                                     \
        }                                                                                          \
    } while (false)
