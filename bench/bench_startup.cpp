// Start-up and resident memory of the program against an empty Qt Widgets window. Every run is a
// fresh process, timed from its spawn to the first paint of its maximised main window (the same
// path as the program: static initialisation, the application, the sixteen windows, the show
// handler and its first full repaint). The program's process then takes a project of 0 / 10,000 /
// 100,000 line objects as the project reader does (the drawing, its saved copy and all ten undo
// snapshots), repaints it and reports its resident memory. The floor is bench-bin/floor_window,
// one maximised empty QWidget, spawned the same way in the same run. "vs_floor" is the fastest
// start-up over the fastest floor; "rss_MB" and "floor_rss_MB" are resident memory.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Mivelta1.h"
#include "app/winmain.h"
#include "bench/residentkb.h"
#include "files/cadfile.h"
#include "files/projectcommands.h"
#include "vcl/forms.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- the program's side (a child process started with --program-child <objects>)

int childObjects = 0;

void say(const std::string& text) {
    (void)!::write(1, text.data(), text.size());
}

// A grid of short lines inside the work area.
CadProject projectOf(int objects) {
    CadProject project;
    project.objects.reserve(size_t(objects));
    for (int i = 0; i < objects; ++i) {
        ObjectRecord r = EmptyObjectRecord;
        r.objtype = ObjLine;
        r.x1 = 2000 + (i % 300) * 400;
        r.y1 = 2000 + (i / 300) * 40;
        r.x2 = r.x1 + 300;
        r.y2 = r.y1 + 20;
        project.objects.push_back(r);
    }
    return project;
}

// At the first paint: the start-up is over. The project is taken once the paint has finished.
class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            say("painted\n");
            QTimer::singleShot(0, [] {
                if (childObjects > 0) {
                    LoadProjectIntoDocument(*Form_Mivelta, projectOf(childObjects));
                    RepaintProject(*Form_Mivelta);
                }
                say("rss " + std::to_string(ResidentKb()) + "\n");
                ::_exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

// Called before each window is created: the application exists by then.
void watchFirstPaint(const char*) {
    static FirstPaint* watcher = nullptr;
    if (watcher == nullptr) {
        watcher = new FirstPaint;
        qApp->installEventFilter(watcher);
    }
}

int programChild(char* name, int objects) {
    childObjects = objects;
    char* args[] = {name, nullptr};
    TApplication::SetArgs(1, args);
    formcreationprobe = watchFirstPaint;
    return WinMain("");
}

// ---- the benchmark's side

struct Run {
    bool ok = false;
    double seconds = 0.0; // spawn to first paint
    double residentMb = 0.0;
};

// Reads lines from `fd` until "rss" or the time limit; false on a timeout or an early end.
bool readReport(int fd, Clock::time_point start, Run& run) {
    std::string text;
    char buffer[256];
    bool painted = false;
    while (text.find("rss ") == std::string::npos || text.back() != '\n') {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 120000) <= 0) {
            return false;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) {
            return false;
        }
        text.append(buffer, size_t(n));
        if (!painted && text.find("painted\n") != std::string::npos) {
            painted = true;
            run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
    }
    const size_t at = text.find("rss ");
    run.residentMb = std::atof(text.c_str() + at + 4) / 1024.0;
    return painted;
}

std::string configFolder() {
    static std::string folder = [] {
        char name[] = "/tmp/mivelta-bench-config-XXXXXX";
        const char* made = ::mkdtemp(name);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

// Starts `argv` in the data folder with its own settings folder and reads its report.
Run spawnAndTime(std::vector<std::string> argv) {
    Run run;
    int pipefd[2];
    if (::pipe(pipefd) != 0) {
        return run;
    }
    std::vector<char*> args;
    for (std::string& a : argv) {
        args.push_back(a.data());
    }
    args.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0 &&
            std::strncmp(*e, "QT_QPA_PLATFORM=", 16) != 0) {
            environment.push_back(*e);
        }
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    environment.push_back(std::string("QT_QPA_PLATFORM=") + (platform ? platform : "offscreen"));
    environment.push_back("XDG_CONFIG_HOME=" + configFolder());
    std::vector<char*> envp;
    for (std::string& e : environment) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, MIVELTA_DATA_DIR);
    pid_t child = -1;
    const auto start = Clock::now();
    const int spawned = ::posix_spawn(&child, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipefd[1]);
    if (spawned == 0) {
        run.ok = readReport(pipefd[0], start, run);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::close(pipefd[0]);
    return run;
}

std::string selfPath() {
    char path[4096];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, size_t(n)) : std::string();
}

// The fastest of five runs of the empty window, and its memory.
Run floorRun() {
    Run best;
    for (int i = 0; i < 5; ++i) {
        const Run r = spawnAndTime({MIVELTA_FLOOR_WINDOW});
        if (r.ok && (!best.ok || r.seconds < best.seconds)) {
            best = r;
        }
    }
    return best;
}

void BM_StartupAndMemory(benchmark::State& state) {
    const int objects = int(state.range(0));
    const Run floor = floorRun();
    if (!floor.ok) {
        state.SkipWithError("the empty window did not paint");
        return;
    }
    double fastest = 1e30;
    double resident = 0.0;
    for (auto _ : state) {
        const Run r = spawnAndTime({selfPath(), "--program-child", std::to_string(objects)});
        if (!r.ok) {
            state.SkipWithError("the program did not paint or report");
            return;
        }
        state.SetIterationTime(r.seconds);
        fastest = std::min(fastest, r.seconds);
        resident = std::max(resident, r.residentMb);
    }
    state.counters["startup_ms"] = fastest * 1000.0;
    state.counters["floor_ms"] = floor.seconds * 1000.0;
    state.counters["vs_floor"] = fastest / floor.seconds;
    state.counters["rss_MB"] = resident;
    state.counters["floor_rss_MB"] = floor.residentMb;
}

BENCHMARK(BM_StartupAndMemory)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--program-child") == 0) {
        return programChild(argv[0], std::atoi(argv[2]));
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ::rmdir((configFolder() + "/mivelta").c_str());
    ::rmdir(configFolder().c_str());
    return 0;
}
