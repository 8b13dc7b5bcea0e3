// What the benchmarks of main-window work share: a seam that ends the run on any box or dialog
// nobody queued, and the application with its main window built in a temporary folder of its own
// (timer stopped, laid-out client size, metric units), as the program builds it.
#pragma once

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/Mivelta1.h"
#include "tests/support/startpictures.h"
#include "vcl/forms.h"
#include "vcl/seam.h"
#include "vcl/timers.h"

namespace benchwindow {

// No person answers: a box or dialog that nobody queued ends the run with its text.
class NoPersonSeam : public vcl::TestSeam {
public:
    explicit NoPersonSeam(std::string program) {
        OnUnexpected = [program](const std::string& what) {
            std::fprintf(stderr, "%s: unexpected %s\n", program.c_str(), what.c_str());
            std::exit(1);
        };
    }
};

// The seam in force, to queue answers on.
inline vcl::TestSeam& seam() {
    return static_cast<vcl::TestSeam&>(vcl::CurrentSeam());
}

// Takes the benchmark options, starts the application with a NoPersonSeam and builds the main
// window in a new folder under /tmp (it loads its pictures from the current folder); false when
// the arguments are wrong or the folder cannot be made.
inline bool start(int& argc, char** argv, const char* program) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    TApplication::SetArgs(argc, argv);
    Application->Initialize();
    vcl::SetSeam(new NoPersonSeam(program));
    std::string folder = std::string("/tmp/") + program + ".XXXXXX";
    if (mkdtemp(folder.data()) == nullptr || chdir(folder.c_str()) != 0) {
        std::perror(program);
        return false;
    }
    testpictures::writeStartPictures();
    Application->CreateForm(&Form_Mivelta);
    Form_Mivelta->Timer1->Enabled = false;
    Form_Mivelta->ClientWidth = 794;
    Form_Mivelta->ClientHeight = 600;
    Form_Mivelta->metricfunc(Form_Mivelta);
    return true;
}

// Runs the benchmarks, then ends as the program ends: at once, without tearing the windows down.
[[noreturn]] inline void runAndExit() {
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::fflush(stdout);
    std::_Exit(0);
}

} // namespace benchwindow
